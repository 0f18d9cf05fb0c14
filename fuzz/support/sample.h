// The sample family (examples/sample) as the data base of a fuzzing run, and options files.
#pragma once
#include <string>

#include "fuzz/support/sandbox.h"

namespace fuzz {

// Writes the sample family's KINROL.DB1, .DB2 and .DB4 into the run's folder (or into its
// `folder`, followed by "/"); guarded, the run must leave them as they are.
void write_sample_family(Sandbox& box, bool guarded = true, const std::string& folder = "");

// The sample family as GEDCOM (as export-gedcom writes it), for the importer to read.
const std::string& sample_gedcom();

// An options file of version 3.02 with the files on the current drive, the given printer
// code groups and the usual colours.
std::string options_file(const std::string& printer_codes);

}  // namespace fuzz
