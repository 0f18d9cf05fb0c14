// PENDING: placeholder until this subsystem is built.
#include "charts/database/person_table.h"

namespace charts {
int person_count = 0;
std::array<PersonEntry, kMaxPersons + 1> person_table{};
const PersonEntry& person(int n) { return (n < 0 || n > kMaxPersons) ? person_table[0] : person_table[static_cast<std::size_t>(n)]; }
void load_person_table() {}
void report_empty_data_base() {}
void reset_person_table() { person_count = 0; person_table = {}; }
}  // namespace charts
