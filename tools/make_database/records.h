// The bytes of the files the tool writes, laid out by the one data base writer: KINROL.DB1 (persons),
// KINROL.DB2 (places), KINROL.DB4 (note pads) and KINROL.OPT (the options of the sample).
#pragma once
#include <string>

#include "editing/record_codec.h"
#include "tools/make_database/database.h"

namespace make_database {

using editing::RecordFiles;

// The three data base files of a checked data base; its note pads are chained in person order.
RecordFiles encode(const DataBase& db);

// The three option records of the sample.
std::string options_file();

} // namespace make_database
