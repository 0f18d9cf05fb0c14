// The checks of a whole data base before anything is written, common to the readable source
// and the synthetic families: sizes, field widths, links between records, dates.
#pragma once
#include "tools/make_database/database.h"
#include "tools/make_database/problems.h"

namespace make_database {

// Adds every problem of the data base to `problems`. The order of the dates is checked only
// when nothing else is wrong, since it needs sound links and dates to mean anything.
void check_data_base(const DataBase& db, Problems& problems);

} // namespace make_database
