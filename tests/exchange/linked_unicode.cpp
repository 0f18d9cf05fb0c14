// The import's ICU code is linked into the tests; the kinroll program's Unicode module is
// proved by the tests that run the built kinroll.
#include "exchange/unicode_module.h"

namespace {
const bool linked = (exchange::use_linked_unicode(exchange::unicode::linked_functions()), true);
}  // namespace
