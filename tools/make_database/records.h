// The bytes of the files the tool writes, laid out record by record: KINROL.DB1 (persons),
// KINROL.DB2 (places), KINROL.DB4 (note pads) and KINROL.OPT (the options of the sample).
#pragma once
#include <string>

#include "tools/make_database/database.h"

namespace make_database {

struct RecordFiles {
    std::string db1;
    std::string db2;
    std::string db4;
};

// The three data base files of a checked data base; its note pads are chained in person order.
RecordFiles encode(const DataBase& db);

// The three option records of the sample.
std::string options_file();

} // namespace make_database
