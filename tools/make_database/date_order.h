// The order of the dates in a data base whose links and dates are sound: no death before the
// birth, no child before a parent is grown or after a parent's death, no marriage of a child
// or of the dead.
#pragma once
#include "tools/make_database/database.h"
#include "tools/make_database/problems.h"

namespace make_database {

// Must be called only on a data base check_data_base found no problem in.
void check_date_order(const DataBase& db, Problems& problems);

} // namespace make_database
