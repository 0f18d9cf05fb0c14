// Start-up on an arbitrary options file, then the whole command loop driven by keys, on the
// sample family. An input is the bytes of KINROL.OPT up to the first "#KEYS#", then the key
// script (a 0 byte and the next byte are one extended key). The run ends where the program
// waits for a key the script does not hold, or where the program ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "charts/shell/startup.h"
#include "fuzz/support/sample.h"
#include "fuzz/support/sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto pieces = fuzz::split_input(input, "#KEYS#", 2);

  fuzz::Sandbox& box = fuzz::sandbox();
  box.begin_run();
  box.guard("KINROL.OPT", pieces[0]);
  fuzz::write_sample_family(box);
  fuzz::append_keys(box.backend, pieces[1]);
  fuzz::run_program_part(charts::start_charts);

  box.end_run();
  return 0;
}
