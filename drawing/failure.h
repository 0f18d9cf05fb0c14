// A picture that cannot be made ends the run as the chart runner's failures do.
#pragma once
#include <string>

#include "console/console.h"

namespace drawing {

[[noreturn]] inline void fail(const std::string& reason) { throw console::ProgramEnd{1, reason, ""}; }

}  // namespace drawing
