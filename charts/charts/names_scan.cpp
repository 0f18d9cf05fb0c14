// PENDING: placeholder until this subsystem is built.
#include "charts/charts/names_scan.h"

namespace charts {
void run_names_scan() {}
}  // namespace charts
