// The GEDCOM importer on arbitrary bytes. A file it takes must come out as a sound data
// base: at most 999 records, parents before their children, further marriage records right
// behind their principal record, links and places inside the files; and the charts' own
// loader, reading the written files, must take every record without a warning of order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "charts/charts/chart_run.h"
#include "exchange/database_writer.h"
#include "exchange/gedcom_import.h"
#include "fuzz/support/sandbox.h"

namespace {

void fail(const char* what, std::size_t record) {
  std::fprintf(stderr, "gedcom import: %s (record %zu)\n", what, record);
  std::abort();
}

void check_contents(const exchange::DataBaseContents& db) {
  const std::size_t count = db.persons.size();
  const std::size_t places = db.places.size();
  if (count > static_cast<std::size_t>(exchange::kMaxRecords)) fail("more records than a data base holds", count);
  if (places > static_cast<std::size_t>(exchange::kMaxPlaces)) fail("more places than a data base holds", places);
  for (std::size_t i = 0; i < count; ++i) {
    const exchange::PersonRecord& p = db.persons[i];
    const int n = static_cast<int>(i) + 1;
    if (p.father < 0 || p.father >= n || p.mother < 0 || p.mother >= n) fail("a parent not before the child", i + 1);
    if (p.spouse < 0 || p.spouse > static_cast<int>(count)) fail("a spouse outside the data base", i + 1);
    for (const int place : {p.birth_place, p.death_place, p.marriage_place})
      if (place < 0 || place > static_cast<int>(places)) fail("a place outside the place file", i + 1);
    if (p.notes.size() > exchange::kMaxNoteLines) fail("a note pad longer than the charts read", i + 1);
    if (p.sequence < 1 || p.sequence > exchange::kMaxMarriageRecords) fail("a marriage sequence out of range", i + 1);
    if (p.sequence == 1) continue;
    // Record n - 1 is the principal record itself, or the marriage record before this one.
    if (i == 0 || p.principal < 1 || p.principal >= n) fail("a further marriage record without its principal", i + 1);
    const exchange::PersonRecord& before = db.persons[i - 1];
    const bool behind = before.sequence == p.sequence - 1 && (n - 1 == p.principal || before.principal == p.principal);
    if (!behind) fail("a further marriage record not right behind its principal", i + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const exchange::ImportedGedcom imported = exchange::import_gedcom(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!imported.error.empty()) return 0;
  check_contents(imported.contents);
  const exchange::RecordFiles files = exchange::encode_data_base(imported.contents);
  if (files.db1.size() != imported.contents.persons.size() * charts::kPersonRecordLength)
    fail("a person file of another length", imported.contents.persons.size());

  fuzz::Sandbox& box = fuzz::sandbox();
  box.begin_run();
  box.guard("KINROL.DB1", files.db1);
  box.guard("KINROL.DB2", files.db2);
  box.guard("KINROL.DB4", files.db4);
  box.guard("KINROL.OPT", exchange::options_file());
  const charts::DataBaseLoad load = charts::open_data_base_folder(box.folder().string());
  if (load.persons != static_cast<int>(imported.contents.persons.size())) fail("the charts loaded another number of persons", static_cast<std::size_t>(load.persons));
  if (!load.warnings.empty()) fail("the charts warned on loading the imported data base", 0);
  box.end_run();
  return 0;
}
