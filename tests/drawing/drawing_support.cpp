#include "tests/drawing/drawing_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace kinroll_test {

charts::ChartRequest tree_request(charts::ChartKind kind, int person, const std::string& generations, bool dates,
                                  bool ids) {
  charts::ChartRequest request;
  request.kind = kind;
  request.person = person;
  request.generations = generations;
  request.dates = dates;
  request.ids = ids;
  return request;
}

void write_database_999(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::string command = std::string(KINROLL_BIN_DIR) + "/make_database --generate 999 '" + folder.string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::filesystem::copy_file(std::filesystem::path(KINROLL_SAMPLE_DIR) / "KINROL.OPT", folder / "KINROL.OPT",
                             std::filesystem::copy_options::overwrite_existing);
}

bool installed(const std::string& program) {
  return run_command("command -v '" + program + "' >/dev/null 2>&1") == 0;
}

int run_command(const std::string& command, std::string* out) {
  FILE* pipe = ::popen((command + (out == nullptr ? "" : " 2>/dev/null")).c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    if (out != nullptr) out->append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kinroll_test
