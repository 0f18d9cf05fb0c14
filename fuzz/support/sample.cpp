// The sample family's files, read once from the source tree.
#include "fuzz/support/sample.h"

#include <array>
#include <string>

namespace fuzz {
namespace {

// A sample file that cannot be opened comes back as an empty string, with no error raised here.
std::string sample_file(const std::string& name) { return file_bytes(std::string(KINROLL_SAMPLE_DIR) + "/" + name); }

}  // namespace

const std::string& sample_gedcom() {
  static const std::string bytes = file_bytes(std::string(KINROLL_FUZZ_DIR) + "/corpus/gedcom_import/sample_family_export.ged");
  return bytes;
}

void write_sample_family(Sandbox& box, bool guarded, const std::string& folder) {
  static const std::array<std::string, 3> names = {"KINROL.DB1", "KINROL.DB2", "KINROL.DB4"};
  // Must follow names, since each entry is read through it; the array is filled on the first call
  // and serves both the guarded and the writable case.
  static const std::array<std::string, 3> files = {sample_file(names[0]), sample_file(names[1]), sample_file(names[2])};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (guarded) {
      box.guard(folder + names[i], files[i]);
    } else {
      box.write(folder + names[i], files[i]);
    }
  }
}

std::string options_file(const std::string& printer_codes) {
  const auto record = [](std::string text) {
    text.resize(80, ' ');
    return text;
  };
  // Three records of 80 bytes, 240 in all: record() pads with blanks or cuts, and the 38 blanks
  // put the version at offset 38 of the first.
  return record(std::string(38, ' ') + "3.02") + record(printer_codes) + record(" 7 14  1 15  4");
}

}  // namespace fuzz
