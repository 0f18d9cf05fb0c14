// PENDING: placeholder until this subsystem is built.
#include "charts/charts/family_group.h"

namespace charts {
void run_family_group_sheet() {}
}  // namespace charts
