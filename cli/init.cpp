// `kinroll init [DIR]`: an empty data base to add the first person to.
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/command.h"
#include "console/cp437.h"
#include "editing/store.h"

namespace cli {
namespace {

// Checks first that the folder holds no data base, so that a refusal can name the file in the way,
// then commits one with no records and no identities. Both editing calls report failure as text,
// empty when all went well.
int make_data_base(const std::string& folder) {
  std::string problem;
  const editing::DataFolder files = editing::data_folder(folder, problem);
  if (problem.empty() && !editing::holds_no_data_base(files)) {
    // Named by the file that makes it one: the person file, else the place or note pad file.
    editing::Path named = files.db1;
    // file_size answers with the largest integer when it fails, which is above 0, so !ec must be
    // tested after it. With no DB1, no DB2 and a DB4 of 200 bytes, DB2 is passed over and DB4
    // named; when both hold bytes, DB4, tested last, is named.
    std::error_code ec;
    for (const editing::Path& file : {files.db2, files.db4})
      if (!std::filesystem::exists(files.db1, ec) && std::filesystem::file_size(file, ec) > 0 && !ec) named = file;
    throw Failure{1, named.string() + ": a data base is there already; init makes one only in a folder without one"};
  }
  problem = editing::commit_new_data_base(folder, {}, {}, "kinroll init", "init: an empty data base");
  if (!problem.empty()) throw Failure{1, console::cp437::to_utf8(problem)};
  std::cout << "kinroll init: an empty data base is in " << folder << "; add the first person with: kinroll add NAME --sex M|F"
            << (folder == "." ? "" : " --data " + folder) << '\n';
  return 0;
}

Runner add_init_command(CLI::App* command) {
  // CLI11 keeps a reference to this string and fills it while parsing, after this function has
  // returned; the runner's copy of the pointer keeps it alive.
  auto folder = std::make_shared<std::string>(".");
  command->add_option("DIR", *folder, "The folder (made when missing); it must hold no data base yet");
  command->footer(
      "Writes KINROL.OPT with the standard settings (where there is none) and empty KINROL.DB1, .DB2, .DB4.\n"
      "Example:\n"
      "  kinroll init ~/family && cd ~/family && kinroll add 'Axel Sjöberg' --sex M --born 09JAN1879");
  return [folder] { return make_data_base(*folder); };
}

const bool registered = register_command(
    {100, "init", "Make an empty data base in DIR (default: the current folder)", add_init_command});

}  // namespace
}  // namespace cli
