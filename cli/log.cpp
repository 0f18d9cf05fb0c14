// `kinroll log [-n N]`: the change log, one line a change with its time.
#include <iostream>
#include <memory>

#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/output.h"
#include "console/cp437.h"
#include "editing/store.h"

namespace cli {
namespace {

struct LogOptions {
  // 0 stands for no -n given: PositiveNumber refuses a typed 0, so the two cannot be confused.
  int lines = 0;
  std::string data = ".";
};

int show_log(const LogOptions& o) {
  std::string problem;
  const editing::DataFolder files = editing::data_folder(o.data, problem);
  if (!problem.empty()) throw Failure{1, console::cp437::to_utf8(problem)};
  // Lines gather in memory and go out once 65536 bytes are pending; the rest is written when this
  // object is destroyed at the return.
  LineOutput out(Encoding::utf8);
  // raw_line adds the bytes as they are, without the conversion from code page 437 that line()
  // makes.
  for (const std::string& line : editing::change_log(files, o.lines)) out.raw_line(line);
  return 0;
}

Runner add_log_command(CLI::App* command) {
  auto o = std::make_shared<LogOptions>();
  command->add_option("-n", o->lines, "Only the last N changes")->option_text("N")->check(CLI::PositiveNumber);
  add_data_option(*command, o->data);
  command->footer("Example:\n  kinroll log -n 5 --data ~/family");
  return [o] { return show_log(*o); };
}

const bool registered = register_command(
    {200, "log", "List the changes made to the data base, oldest first", add_log_command});

}  // namespace
}  // namespace cli
