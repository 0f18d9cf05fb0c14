// What the editing tests share: a data base built with the harness's writer turned into the
// editing core's data base, and its person records for comparing whole.
#pragma once
#include <string>
#include <vector>

#include "editing/data_base.h"
#include "tests/support/harness.h"

namespace kinroll_test {

// The editing core's data base of what `db` writes.
editing::DataBase editing_data_base(const Database& db);
// `db` written into `folder` with an options file, ready for the store.
void write_data_folder(const Database& db, const std::string& folder = ".");
// The bytes of each record, for a comparison that shows the record that differs.
std::vector<std::string> person_records(const editing::DataBase& db);

}  // namespace kinroll_test
