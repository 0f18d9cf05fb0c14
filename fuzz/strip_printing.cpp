// PRINT of an arbitrary Diskette-File at any width. An input is the keys typed at the width
// prompt (up to the first line feed; Enter follows them), then the bytes of KINROL.RPT.
#include <cstddef>
#include <cstdint>
#include <string>

#include "charts/output/diskette.h"
#include "charts/shell/menu.h"
#include "charts/shell/settings.h"
#include "console/console.h"
#include "fuzz/support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto pieces = fuzz::split_input(input, "\n", 2);

  fuzz::Sandbox& box = fuzz::sandbox();
  box.begin_run();
  // The data base lies beside the Diskette-File; printing only reads it.
  box.guard("KINROL.DB1", std::string(86, '0'));
  box.write("KINROL.RPT", pieces[1]);
  charts::load_menu_table();
  charts::settings.printer_codes = "27,64/18/15/18/12/";

  fuzz::append_keys(box.backend, pieces[0].substr(0, 8));
  box.backend.keys.push_back(console::char_key(console::kEnter));
  fuzz::run_program_part(charts::print_diskette_file);

  box.end_run();
  return 0;
}
