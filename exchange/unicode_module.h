// The ICU functions of the GEDCOM import (exchange/unicode/functions.h), from the Unicode
// module loaded on first use, beside the program (build/bin) or in ../lib/kinroll, or from ICU
// code linked into the program.
#pragma once
#include "exchange/unicode/functions.h"

namespace exchange {

// The Unicode functions, the module loaded at the first call (console::load_module). A module
// that cannot be loaded ends the run with console::ProgramEnd{1, "cannot load the Unicode
// module (PATH): reason"}.
const unicode::Functions& unicode_functions();

// A program that links the ICU code itself (the in-process tests, the fuzz targets) hands it
// over here, and no module is loaded.
void use_linked_unicode(const unicode::Functions& functions);

}  // namespace exchange
