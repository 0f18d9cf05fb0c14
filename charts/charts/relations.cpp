// PENDING: placeholder until this subsystem is built.
#include "charts/charts/relations.h"

namespace charts {
void run_relations_chart() {}
int principal_number(int p) { return p; }
int slot_generation(int) { return 0; }
std::string relationship_name(int, int, char) { return {}; }
}  // namespace charts
