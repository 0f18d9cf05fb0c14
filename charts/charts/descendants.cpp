// PENDING: placeholder until this subsystem is built.
#include "charts/charts/descendants.h"

namespace charts {
void run_descendants_chart() {}
}  // namespace charts
