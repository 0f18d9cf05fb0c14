// PENDING: placeholder until this subsystem is built.
#include "charts/interaction/selection.h"

namespace charts {
void select_person() {}
FoundPerson find_person(const std::string&) { return {}; }
int browse_persons(const std::string&) { return 0; }
void draw_box(int, int, int, int) {}
void show_end_marker(const std::string&) {}
WindowKey read_window_key() { return WindowKey::quit; }
void clear_window_area() {}
}  // namespace charts
