// The names scan: everyone whose name holds the partial name, each individual once.
#include "charts/charts/names_scan.h"

#include "charts/charts/chart_frame.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "charts/output/report.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {

void run_names_scan() {
  // With nobody selected during a scan the check always says stop: a first RUN only loads.
  if (person_count == 0 && !require_selection()) return;
  chart_width = 80;
  chart_title_block("NAMES Containing '" + settings.name_text + "'");
  for (int q = 1; q <= person_count; ++q) {
    const std::string& name = person(q).name;
    if (name.find(settings.name_text) == std::string::npos) continue;
    // An additional marriage record directly behind its principal record is the same person.
    if (name == person(q - 1).name && field_text(read_person_record(q), person_field::principal) != "000") continue;
    write_report_line(std::string(27, ' ') + name);
  }
  wait_for_escape();
  console::set_colour(settings.text_colour, settings.background_colour);
  console::set_border(settings.background_colour);
  console::clear_screen();
}

}  // namespace charts
