// The sample family (examples/sample) as the data base of a fuzzing run.
#pragma once
#include "fuzz/support/sandbox.h"

namespace fuzz {

// Writes the sample family's KINROL.DB1, .DB2 and .DB4 into the run's folder, guarded.
void guard_sample_family(Sandbox& box);

}  // namespace fuzz
