// PENDING: placeholder until this subsystem is built.
#include "charts/charts/pedigree.h"

namespace charts {
void run_pedigree_chart() {}
}  // namespace charts
