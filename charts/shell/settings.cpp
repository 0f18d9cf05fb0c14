// The settings record and the reset of the whole program state.
#include "charts/shell/settings.h"

#include "charts/database/person_table.h"
#include "charts/output/report.h"
#include "charts/shell/menu.h"
#include "console/console.h"

namespace charts {

Settings settings;

void reset_charts_state() {
  console::reset_console();
  settings = Settings{};
  menu_table = MenuTable{};
  reset_person_table();
  reset_report_state();
}

}  // namespace charts
