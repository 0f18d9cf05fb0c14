// The sample family (examples/sample) as the data base of a fuzzing run, and options files.
#pragma once
#include <string>

#include "fuzz/support/sandbox.h"

namespace fuzz {

// Writes the sample family's KINROL.DB1, .DB2 and .DB4 into the run's folder, guarded.
void guard_sample_family(Sandbox& box);

// An options file of version 3.02 with the files on the current drive, the given printer
// code groups and the usual colours.
std::string options_file(const std::string& printer_codes);

}  // namespace fuzz
