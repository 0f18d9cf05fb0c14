// The in-process command line draws with the drawing code, and imports with the ICU code,
// linked into the tests; the real program's modules are proved by the tests that run the
// built kinroll.
#include "cli/drawing_module.h"
#include "exchange/unicode_module.h"

namespace {
const bool linked = (cli::use_linked_drawing(drawing::linked_functions()),
                     exchange::use_linked_unicode(exchange::unicode::linked_functions()), true);
}  // namespace
