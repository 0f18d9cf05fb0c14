// Failures of the printer and the Diskette-File are the session's to recover from, as the
// user can: the setting goes off, the reason is said, nothing already written is lost.
#include "charts/output/device_failures.h"

#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {

bool printer_failed() {
  const std::string reason = console::take_printer_failure();
  if (reason.empty()) return false;
  settings.printer_reports = false;
  show_device_failure("Printer", reason);
  return true;
}

void diskette_file_failed() {
  settings.diskette_file_open = false;
  console::close(kReportFile);
  show_device_failure("Diskette-File", console::file_failure());
}

}  // namespace charts
