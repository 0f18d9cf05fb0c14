// Whole lines to standard output, with write(2) so that nothing is held back half a line.
#include "cli/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cli/command.h"
#include "console/cp437.h"

namespace cli {
namespace {

// Large enough that a chart of 999 persons goes out in a few writes.
constexpr std::size_t kFlushAt = 1 << 16;
// Room for the lines up to a flush, made once instead of grown line by line.
constexpr std::size_t kPendingRoom = kFlushAt + (1 << 12);

}  // namespace

void add_encoding_option(CLI::App& command, Encoding& encoding) {
  command
      .add_option_function<std::string>(
          "--encoding", [&encoding](const std::string& name) { encoding = name == "cp437" ? Encoding::cp437 : Encoding::utf8; },
          "Output text as utf-8 (the default) or cp437 (the Diskette-File's bytes)")
      ->check(CLI::IsMember({"utf-8", "cp437"}))
      ->option_text("utf-8|cp437");
}

std::string data_base_text(const std::string& text, Encoding encoding, const std::string& argument) {
  if (encoding == Encoding::cp437) return text;
  bool all_mapped = true;
  std::string bytes = console::cp437::from_utf8(text, &all_mapped);
  if (!all_mapped) throw Failure{2, argument + " '" + text + "': holds a character the data base cannot hold"};
  return bytes;
}

LineOutput::~LineOutput() {
  // A failure here has no one to tell: the subcommand has already ended.
  try {
    flush();
  } catch (const Failure&) {
  }
}

void LineOutput::line(const std::string& cp437) {
  if (pending_.empty()) pending_.reserve(kPendingRoom);
  if (encoding_ == Encoding::utf8)
    console::cp437::append_as_utf8(pending_, cp437);
  else
    pending_ += cp437;
  pending_ += '\n';
  if (pending_.size() >= kFlushAt) flush();
}

void LineOutput::raw_line(const std::string& bytes) {
  if (pending_.empty()) pending_.reserve(kPendingRoom);
  pending_ += bytes;
  pending_ += '\n';
  if (pending_.size() >= kFlushAt) flush();
}

void write_all(int fd, std::string_view bytes, const std::string& name) {
  std::size_t from = 0;
  while (from < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + from, bytes.size() - from);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      const int error = errno;
      if (error == EPIPE && fd == STDOUT_FILENO) throw Failure{0, ""};
      throw Failure{1, name + ": " + std::strerror(error)};
    }
    from += static_cast<std::size_t>(written);
  }
}

void LineOutput::flush() {
  // Taken first, so that a failure leaves nothing for the destructor to try again.
  const std::string bytes = std::exchange(pending_, {});
  write_all(STDOUT_FILENO, bytes, "standard output");
}

}  // namespace cli
