// `kinroll sample DIR`: the sample family installed with the programs, copied into a folder
// of the user's, so that every example of the manual pages can be tried on it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "cli/output_file.h"
#include "exchange/folder_files.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSampleFiles[] = {"KINROL.OPT", "KINROL.DB1", "KINROL.DB2", "KINROL.DB4", "family.txt"};

struct SampleOptions {
  std::string folder;
  bool force = false;
};

// share/kinroll/sample beside the program's bin folder: where `make install` puts it, and
// where the build puts its copy.
fs::path sample_folder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) throw Failure{1, "the sample family cannot be found: the program's own folder is not known: " + error.message()};
  return (program.parent_path().parent_path() / "share" / "kinroll" / "sample").lexically_normal();
}

std::string read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{1, path.string() + ": the sample family is not installed there"};
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw Failure{1, path.string() + ": cannot be read"};
  return bytes;
}

int copy_sample(const SampleOptions& o) {
  const fs::path dir(o.folder);
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : kSampleFiles) {
    const auto existing = exchange::find_file(dir, name);
    if (existing && !o.force) throw Failure{1, existing->string() + ": exists; --force replaces it"};
    // Replaced under the name it has, so that no second file differing in case is left.
    files.emplace_back(existing ? existing->filename().string() : name, read_whole(sample_folder() / name));
  }
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) throw Failure{1, "cannot make the folder " + o.folder + ": " + error.message()};
  // Every file is written whole before the first replaces anything; in a shared folder no
  // planted name is followed (cli/output_file.h).
  std::vector<std::unique_ptr<OutputFile>> outputs;
  for (const auto& [name, bytes] : files) {
    outputs.push_back(std::make_unique<OutputFile>((dir / name).string()));
    outputs.back()->write(bytes);
  }
  for (const auto& output : outputs) output->commit();
  std::cout << "kinroll sample: the sample family is in " << o.folder << "; try: kinroll chart pedigree 68 --data "
            << o.folder << '\n';
  return 0;
}

Runner add_sample_command(CLI::App* command) {
  auto o = std::make_shared<SampleOptions>();
  command->add_option("DIR", o->folder, "The folder to copy it into (made when missing)")->required();
  command->add_flag("--force", o->force, "Replace the sample's files where DIR already has them");
  command->footer(
      "Copies KINROL.OPT, KINROL.DB1, KINROL.DB2, KINROL.DB4 and family.txt, the readable source.\n"
      "Examples:\n"
      "  kinroll sample ~/family\n"
      "  cd ~/family && kinroll chart descendants 11 -g 9");
  return [o] { return copy_sample(*o); };
}

const bool registered = register_command(
    {90, "sample", "Copy the sample family into DIR, to try every example on", add_sample_command});

}  // namespace
}  // namespace cli
