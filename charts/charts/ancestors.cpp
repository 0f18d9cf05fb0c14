// PENDING: placeholder until this subsystem is built.
#include "charts/charts/ancestors.h"

namespace charts {
void run_ancestors_chart() {}
}  // namespace charts
