/*
 * Keeps one function table for each of the two drawing modules and hands out the functions of the
 * one asked for.
 */
#include "cli/drawing_module.h"

#include "console/modules.h"

namespace cli {
namespace {

// Every format through cairo, and SVG alone without it.
console::ModuleTable<drawing::Functions>& module() {
  // A static inside the function is made at the first call, so it does not depend on the order of
  // initialisers across files.
  static console::ModuleTable<drawing::Functions> table(
      {"drawing", "kinroll-drawing.so", drawing::kFunctionsEntry, drawing::kFunctionsVersion});
  return table;
}

console::ModuleTable<drawing::Functions>& svg_module() {
  static console::ModuleTable<drawing::Functions> table(
      {"drawing", "kinroll-svg.so", drawing::kFunctionsEntry, drawing::kFunctionsVersion});
  return table;
}

}  // namespace

const drawing::Functions& drawing_functions() { return module().functions(); }

const drawing::Functions& svg_drawing_functions() { return svg_module().functions(); }

// Both tables take the same functions, so neither accessor needs its module.
void use_linked_drawing(const drawing::Functions& functions) {
  module().use_linked(functions);
  svg_module().use_linked(functions);
}

}  // namespace cli
