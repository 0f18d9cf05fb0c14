// The in-process command line draws with the drawing code linked into the tests; the real
// program's module is proved by the tests that run the built kinroll.
#include "cli/drawing_module.h"

namespace {
const bool linked = (cli::use_linked_drawing(drawing::linked_functions()), true);
}  // namespace
