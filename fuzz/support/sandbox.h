// What every fuzz target shares: a private folder for the files of one run, a fixed
// environment, the headless console with a key script, and the guard that aborts when a run
// changed a data base file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless/headless_backend.h"

namespace fuzz {

// The bytes of a file, empty when it cannot be read; `found`, when given, says whether it
// could be opened.
std::string file_bytes(const std::filesystem::path& path, bool* found = nullptr);

// The pieces of one input cut at every `separator`; pieces past the last separator stay
// one, and missing pieces are empty, so every input gives `count` pieces.
std::vector<std::string> split_input(std::string_view input, std::string_view separator, std::size_t count);

// Bytes as a key script: a 0 byte and the byte after it are one extended key (0 + scan
// code), every other byte is the key of that character.
void append_keys(console::HeadlessBackend& backend, std::string_view bytes);

// One fuzzing process's sandbox. Created once; every run happens inside begin_run/end_run
// with the sandbox folder as the current folder, emptied before and after.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Enters the emptied folder, resets the charts and console state and installs the backend
  // with an empty key script.
  void begin_run();
  // Writes a file the run must never change (a data base file or the options file). Names
  // may lead through folders, which are made.
  void guard(const std::string& name, const std::string& bytes);
  // Writes a file the run may change or remove.
  void write(const std::string& name, const std::string& bytes) const;
  // Closes every file and the printer, aborts if a guarded file differs from what was
  // written, then empties the folder and goes back to the folder the process started in.
  void end_run();

  const std::filesystem::path& folder() const { return folder_; }
  console::HeadlessBackend backend;

 private:
  std::filesystem::path folder_;
  std::filesystem::path home_;
  std::map<std::string, std::string> guarded_;
};

// The sandbox of this process, made on first use.
Sandbox& sandbox();

// Runs `body` until it waits for a key the script does not hold or the program ends, as
// the program itself would stop there. Any other exception escapes: it is a finding.
void run_program_part(const std::function<void()>& body);

// Sends standard output and standard error to /dev/null, and reads standard input from it,
// until destroyed; sanitizer reports still reach the real standard error.
class QuietOutput {
 public:
  QuietOutput();
  ~QuietOutput();
  QuietOutput(const QuietOutput&) = delete;
  QuietOutput& operator=(const QuietOutput&) = delete;

 private:
  int saved_in_;
  int saved_out_;
  int saved_err_;
};

}  // namespace fuzz
