// UNFINISHED: the maintenance programs without the editing core, which is not built yet.
// Nothing is written: every change is refused with that reason; the screens work on the data
// base as the charts program reads it. Replaced by family_store.cpp once editing/ is there.
#include "maintenance/family_store.h"

namespace maintenance {
namespace {

const std::string kNoCore = "the editing core is not built into this program yet: nothing can be stored";

Change refused() { return {kNoCore, {}, {}, {}}; }

}  // namespace

std::string open_family_store(const std::string&) { return ""; }
void close_family_store() {}
std::string date_problem(const std::string&, const std::string&) { return ""; }
std::string text_problem(const std::string&, const std::string&, std::size_t, bool) { return ""; }
Change add_person(const PersonForm&) { return refused(); }
Change change_person(int, const PersonForm&, bool) { return refused(); }
Change marry(int, int, const std::string&, const std::string&) { return refused(); }
Change change_marriage(int, int, const std::string&, const std::string&) { return refused(); }
Change set_parents(int, int, int) { return refused(); }
Change delete_person(int) { return refused(); }
Change delete_marriage(int, int) { return refused(); }
Change delete_parents(int) { return refused(); }
Change reorganise() { return refused(); }
std::vector<std::string> last_changes(int) { return {}; }

}  // namespace maintenance
