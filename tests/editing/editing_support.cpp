/*
 * Turns a harness database into the editing core's form by writing it to a scratch folder and
 * decoding the bytes read back, so expected records come from real file contents.
 */
#include "tests/editing/editing_support.h"

#include <filesystem>

#include "editing/record_codec.h"

namespace kinroll_test {

editing::DataBase editing_data_base(const Database& db) {
  const std::string folder = "built-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(&db));
  std::filesystem::create_directories(folder);
  db.write(folder);
  editing::DataBase out;
  const std::string problem =
      editing::decode_data_base(read_file(folder + "/KINROL.DB1"), read_file(folder + "/KINROL.DB2"), read_file(folder + "/KINROL.DB4"), out);
  // A fatal assertion needs a void function, so a decoding problem is reported here and the
  // scratch folder is still removed.
  EXPECT_EQ(problem, "");
  std::filesystem::remove_all(folder);
  return out;
}

void write_data_folder(const Database& db, const std::string& folder) {
  std::filesystem::create_directories(folder);
  db.write(folder);
  write_file(folder + "/KINROL.OPT", editing::options_file());
}

std::vector<std::string> person_records(const editing::DataBase& db) { return db.persons; }

}  // namespace kinroll_test
