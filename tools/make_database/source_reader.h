// Reading the readable family source (its format: the comment at the top of
// examples/sample/family.txt) into the data base the tool writes.
#pragma once
#include <istream>

#include "tools/make_database/database.h"
#include "tools/make_database/problems.h"

namespace make_database {

// Reads the whole source, adding a problem for every line that cannot be taken as it stands
// and going on with the next. Places are resolved by name at the end; an additional marriage
// record then repeats its person, and a marriage given on one spouse stands in both records.
void read_source(std::istream& in, DataBase& db, Problems& problems);

} // namespace make_database
