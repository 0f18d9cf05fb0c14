/*
 * Holds the program's single Unicode module table, shared by the lookup and by the hand-over of
 * linked code.
 */
#include "exchange/unicode_module.h"

#include "console/modules.h"

namespace exchange {
namespace {

console::ModuleTable<unicode::Functions>& module() {
  // Built on first call, because use_linked_unicode can run during another source file's static
  // initialization, as in fuzz/gedcom_import.cpp.
  static console::ModuleTable<unicode::Functions> table(
      {"Unicode", "kinroll-unicode.so", unicode::kFunctionsEntry, unicode::kFunctionsVersion});
  return table;
}

}  // namespace

const unicode::Functions& unicode_functions() { return module().functions(); }

void use_linked_unicode(const unicode::Functions& functions) { module().use_linked(functions); }

}  // namespace exchange
