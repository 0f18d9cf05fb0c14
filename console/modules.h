// The parts of a program loaded on first use (the kinroll tool's drawing module, its Unicode
// module), so that a run that needs none of them starts without the libraries under them.
// A module is found beside the program (build/bin) or in ../lib/kinroll from the program's
// folder (where `make install` puts it), the first that exists.
#pragma once
#include <optional>

namespace console {

// A module: the one extern "C" entry it exports returns its table of functions, which begins
// with the version of that table (an int), so that a program never calls a module of another
// build.
struct Module {
  const char* what;   // "drawing": "cannot load the drawing module ..."
  const char* file;   // "kinroll-drawing.so"
  const char* entry;  // the name of the entry
  int version;        // the table's version this program was built with
};

// The module's table, the module loaded (and kept loaded to the end: the libraries under it
// release their caches at exit). A module that cannot be loaded ends the run with
// console::ProgramEnd{1, "cannot load the WHAT module (PATH): reason"}.
const void* load_module(const Module& module);

// A module's table, loaded at the first call of functions(); or the table of the same code
// linked into the program (the in-process tests), handed over before, and then no module is
// loaded. `Table` begins with its int version.
template <typename Table>
class ModuleTable {
 public:
  explicit constexpr ModuleTable(const Module& module) : module_(module) {}
  const Table& functions() {
    if (!table_) table_ = *static_cast<const Table*>(load_module(module_));
    return *table_;
  }
  void use_linked(const Table& table) { table_ = table; }

 private:
  Module module_;
  std::optional<Table> table_;
};

}  // namespace console
