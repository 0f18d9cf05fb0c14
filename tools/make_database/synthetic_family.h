// A synthetic data base for benchmarks and load tests: families grown from founder couples,
// the same for every run of the same size.
#pragma once
#include "tools/make_database/database.h"

namespace make_database {

// Fills an empty `db` with `size` persons (1 to 999) and the place list they use.
void grow_synthetic_family(DataBase& db, int size);

} // namespace make_database
