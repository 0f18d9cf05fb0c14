// PENDING: placeholder until this subsystem is built.
#include "charts/output/report.h"

namespace charts {
int chart_width = 80;
void write_report_line(const std::string&) {}
void reset_report_state() { chart_width = 80; }
}  // namespace charts
