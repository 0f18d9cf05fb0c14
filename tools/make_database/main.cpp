// make_database - writes Kinroll data bases for trying out and testing the charts program.
// This file is its command line; tools/README lists the files of the tool and what each owns.
//
//   make_database SOURCE.txt OUTDIR       KINROL.DB1, KINROL.DB2 and KINROL.DB4 built from a
//                                         readable family source (format: the comment at the
//                                         top of examples/sample/family.txt)
//   make_database --generate N OUTDIR     a synthetic data base of N persons (1 to 999), the
//                                         same for every run, for benchmarks and load tests
//   make_database --options OUTDIR        KINROL.OPT, the options file of the sample
//
// Everything is checked before a file is written, and every written file is read back and
// checked against the record layouts; any problem ends the tool with status 1, a wrong
// command line with status 2.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/make_database/database.h"
#include "editing/record_codec.h"
#include "tools/make_database/problems.h"
#include "tools/make_database/record_files.h"
#include "tools/make_database/source_reader.h"
#include "tools/make_database/synthetic_family.h"
#include "tools/make_database/text.h"

namespace {

int usage()
{
    std::cerr << "usage: make_database SOURCE.txt OUTDIR\n"
                 "       make_database --generate N OUTDIR   (N from 1 to 999)\n"
                 "       make_database --options OUTDIR\n";
    return 2;
}

int generate(const std::string& size_text, const std::string& dir)
{
    using namespace make_database;
    const auto size = parse_number(size_text);
    if (!size || *size < 1 || *size > editing::kMaxRecords) {
        return usage();
    }
    DataBase db;
    grow_synthetic_family(db, *size);
    Problems problems { "generated data base", {} };
    return write_data_base(db, dir, problems);
}

int build_from_source(const std::string& source, const std::string& dir)
{
    using namespace make_database;
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << "make_database: cannot open " << source << '\n';
        return 1;
    }
    DataBase db;
    Problems problems { source, {} };
    read_source(in, db, problems);
    return write_data_base(db, dir, problems);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--options") {
        return make_database::write_options(args[1]);
    }
    if (args.size() == 3 && args[0] == "--generate") {
        return generate(args[1], args[2]);
    }
    if (args.size() == 2 && !args[0].starts_with("--")) {
        return build_from_source(args[0], args[1]);
    }
    return usage();
}
