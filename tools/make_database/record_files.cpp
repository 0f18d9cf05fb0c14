// Putting the files into a folder: check, write, read back, report.
#include "tools/make_database/record_files.h"

#include <iostream>
#include <system_error>

#include "tools/make_database/checks.h"
#include "tools/make_database/file_io.h"
#include "editing/record_codec.h"
#include "tools/make_database/read_back.h"
#include "tools/make_database/records.h"

namespace make_database {

// Takes a data base through check, encoding, writing and read-back, ending with the printed list
// and status 1 at the first stage that leaves a problem. Entries already in the list from reading
// the source stop it too, before the folder is made. The options file has no data base to check
// and starts at the writing.
int write_data_base(const DataBase& db, const std::filesystem::path& dir, Problems& problems)
{
    check_data_base(db, problems);
    if (problems.any()) {
        problems.print();
        return 1;
    }
    const RecordFiles files = encode(db);
    std::error_code ignored;
    // The error-code form does not throw; a folder that could not be made shows as a failed write
    // below.
    std::filesystem::create_directories(dir, ignored);
    // The first failed write skips the rest, while files already written stay in the folder.
    if (!write_file(dir / "KINROL.DB1", files.db1, problems) || !write_file(dir / "KINROL.DB2", files.db2, problems)
        || !write_file(dir / "KINROL.DB4", files.db4, problems)) {
        problems.print();
        return 1;
    }
    check_written_data_base(dir, files, problems);
    if (problems.any()) {
        problems.print();
        return 1;
    }
    std::cout << "wrote " << (dir / "KINROL.DB1").string() << ": " << db.count() << " persons, "
              << db.places.size() << " places, " << files.db4.size() / charts::kNoteRecordLength << " note lines\n";
    return 0;
}

int write_options(const std::filesystem::path& dir)
{
    Problems problems { "KINROL.OPT", {} };
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    if (write_file(dir / "KINROL.OPT", options_file(), problems)) {
        check_written_options(dir, problems);
    }
    if (problems.any()) {
        problems.print();
        return 1;
    }
    std::cout << "wrote " << (dir / "KINROL.OPT").string() << '\n';
    return 0;
}

} // namespace make_database
