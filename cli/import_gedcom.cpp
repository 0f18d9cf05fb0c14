// `kinroll import-gedcom`: a family tree from any genealogy program as a Kinroll data base.
// Everything that does not fit is said as a warning with its line; the files are written
// only when the whole import has worked, and an existing data base only with --force.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "cli/command.h"
#include "exchange/database_writer.h"
#include "exchange/gedcom_import.h"
#include "exchange/folder_files.h"

namespace cli {
namespace {

struct ImportOptions {
  std::string file;
  std::string into;
  std::string root;
  bool force = false;
};

std::string read_input(const std::string& file) {
  std::ostringstream bytes;
  if (file == "-") {
    bytes << std::cin.rdbuf();
    return bytes.str();
  }
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // A folder opens as a stream whose end lies nowhere a string could reach.
  if (std::filesystem::is_directory(status)) throw Failure{1, file + ": " + std::strerror(EISDIR)};
  const bool regular = std::filesystem::is_regular_file(status);
  // A pipe (a file given as <(gunzip -c tree.ged.gz)) has no end to seek to: it is read as it comes.
  errno = 0;
  std::ifstream in(file, regular ? std::ios::binary | std::ios::ate : std::ios::binary);
  if (!in) {
    const int error = status.type() == std::filesystem::file_type::not_found ? ENOENT : errno;
    throw Failure{1, file + ": cannot be opened" + (error != 0 ? std::string(": ") + std::strerror(error) : "")};
  }
  if (!regular) {
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Read in one piece: a family tree file is read whole anyway.
  std::string whole(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(whole.data(), static_cast<std::streamsize>(whole.size()));
  if (in.bad() || in.gcount() != static_cast<std::streamsize>(whole.size())) throw Failure{1, file + ": cannot be read"};
  return whole;
}

// The name a data base file is written under: the one it already has in DIR, in whatever
// case, so that replacing it never leaves two of them.
std::string file_name(const std::filesystem::path& dir, const std::string& name) {
  const auto existing = exchange::find_file(dir, name);
  return existing ? existing->filename().string() : name;
}

int run_import(const ImportOptions& options) {
  const std::filesystem::path dir(options.into);
  for (const char* name : {"KINROL.DB1", "KINROL.DB2", "KINROL.DB4"}) {
    if (const auto existing = exchange::find_file(dir, name); existing && !options.force)
      throw Failure{1, existing->string() + ": a data base is already there; --force replaces it"};
  }
  const std::string bytes = read_input(options.file);
  const exchange::ImportedGedcom imported = exchange::import_gedcom(bytes, options.root);
  if (!imported.error.empty()) {
    const std::string where = imported.error_line > 0 ? options.file + ":" + std::to_string(imported.error_line) : options.file;
    throw Failure{1, where + ": " + imported.error + "; nothing was written"};
  }
  for (const auto& warning : imported.warnings) {
    std::cerr << "kinroll: " << options.file;
    if (warning.line > 0) std::cerr << ':' << warning.line;
    std::cerr << ": warning: " << warning.text << '\n';
  }
  const exchange::RecordFiles files = exchange::encode_data_base(imported.contents);
  std::vector<std::pair<std::string, std::string>> written = {{file_name(dir, "KINROL.DB1"), files.db1},
                                                               {file_name(dir, "KINROL.DB2"), files.db2},
                                                               {file_name(dir, "KINROL.DB4"), files.db4}};
  std::error_code ignored;
  if (!std::filesystem::is_directory(dir, ignored) || !exchange::find_file(dir, "KINROL.OPT"))
    written.emplace_back("KINROL.OPT", exchange::options_file());
  if (const std::string error = exchange::write_files(dir, written); !error.empty()) throw Failure{1, error + "; nothing was replaced"};
  std::cout << "wrote " << (dir / written[0].first).string() << ": " << imported.persons << (imported.persons == 1 ? " person, " : " persons, ")
            << imported.marriages << (imported.marriages == 1 ? " marriage, " : " marriages, ") << imported.contents.places.size() << " places, "
            << imported.note_lines << " note lines";
  if (imported.left_out > 0)
    std::cout << "; " << imported.left_out << " persons left out (the " << exchange::kMaxRecords
              << " records nearest @" << imported.root << "@ are kept)";
  std::cout << "; " << imported.warnings.size() << (imported.warnings.size() == 1 ? " warning" : " warnings") << '\n';
  return 0;
}

Runner add_import_gedcom_command(CLI::App& app) {
  auto options = std::make_shared<ImportOptions>();
  CLI::App* command = app.add_subcommand("import-gedcom", "Make a data base from a GEDCOM 5.5 or 5.5.1 file");
  command->add_option("FILE", options->file, "The GEDCOM file (- for standard input)")->required();
  command->add_option("--into", options->into, "The folder of the data base to write")->required()->type_name("DIR");
  command->add_option("--root", options->root,
                      "The person (INDI xref, e.g. @I12@) nearest whom records are kept when the tree "
                      "holds more than 999 (default: the first INDI)")
      ->type_name("XREF");
  command->add_flag("--force", options->force, "Replace a data base already in the folder");
  command->footer("Example: kinroll import-gedcom tree.ged --into family --root @I12@");
  return [options] { return run_import(*options); };
}

const bool registered = register_command(70, add_import_gedcom_command);

}  // namespace
}  // namespace cli
