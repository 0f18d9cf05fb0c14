// The GEDCOM importer on arbitrary bytes. A file it takes must come out as a sound data
// base: at most 999 records, parents before their children, further marriage records right
// behind their principal record, links and places inside the files; the charts' own loader,
// reading the written files, must take every record without a warning of order; the data
// base check must find nothing in them; exported (with its record identities) and imported
// again, it must hold the same persons with the same names, sexes and dates; and
// from there on export then import is a fixed point, record for record. (The first import
// numbers the persons in the order the other program wrote them, as far as the sequence rule
// allows; Kinroll's own export may put persons of one generation in another order.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "charts/charts/chart_run.h"
#include "charts/database/data_base_check.h"
#include "console/cp437.h"
#include "exchange/database_writer.h"
#include "exchange/gedcom_export.h"
#include "exchange/gedcom_import.h"
#include "exchange/unicode_module.h"
#include "fuzz/support/sandbox.h"

namespace {

// The ICU code is linked in, as the kinroll tool's Unicode module would load it.
const bool linked_unicode = (exchange::use_linked_unicode(exchange::unicode::linked_functions()), true);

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

// Each person as the text of its name, sex and dates, in order: what a round trip must keep
// whatever numbers the persons get. (A note pad may go with another of a person's records.)
std::vector<std::string> persons_of(const exchange::DataBaseContents& db) {
  std::vector<std::string> persons;
  for (const exchange::PersonRecord& p : db.persons) {
    // Every sex code but "1" and "2" is one: not recorded.
    const char sex = p.sex == '1' || p.sex == '2' ? p.sex : ' ';
    std::string text = p.name + '|' + sex + '|' + p.birth_date + '|' + p.death_date;
    persons.push_back(std::move(text));
  }
  std::sort(persons.begin(), persons.end());
  return persons;
}

// A run of the sandbox over the data base of `files`, which no reader may change.
fuzz::Sandbox& data_base_run(const exchange::RecordFiles& files) {
  fuzz::Sandbox& box = fuzz::sandbox();
  box.begin_run();
  box.guard("KINROL.DB1", files.db1);
  box.guard("KINROL.DB2", files.db2);
  box.guard("KINROL.DB4", files.db4);
  box.guard("KINROL.OPT", exchange::options_file());
  return box;
}

exchange::ImportedGedcom exported_and_imported(const exchange::ImportedGedcom& imported, const exchange::RecordFiles& files) {
  fuzz::Sandbox& box = data_base_run(files);
  // The export reads the person table the charts load.
  charts::open_data_base_folder(box.folder().string());
  const charts::DataBaseCheck data_check = charts::check_data_base(box.folder().string());
  const exchange::ExportedGedcom exported = exchange::export_gedcom(data_check, "02-25-1986", "3.02", imported.identities);
  box.end_run();
  exchange::ImportedGedcom again = exchange::import_gedcom(exported.text);
  if (!again.error.empty()) fail(("the export does not import again: " + again.error).c_str(), 0);
  return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const exchange::ImportedGedcom imported = exchange::import_gedcom(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!imported.error.empty()) return 0;
  check_contents(imported.contents);
  const exchange::RecordFiles files = exchange::encode_data_base(imported.contents);
  if (files.db1.size() != imported.contents.persons.size() * charts::kPersonRecordLength)
    fail("a person file of another length", imported.contents.persons.size());

  fuzz::Sandbox& box = data_base_run(files);
  const charts::DataBaseLoad load = charts::open_data_base_folder(box.folder().string());
  if (load.persons != static_cast<int>(imported.contents.persons.size())) fail("the charts loaded another number of persons", static_cast<std::size_t>(load.persons));
  if (!load.warnings.empty()) fail("the charts warned on loading the imported data base", 0);
  const charts::DataBaseCheck data_check = charts::check_data_base(box.folder().string());
  for (const auto& finding : data_check.findings) {
    // An empty tree is an empty data base; a date text comes back only from Kinroll's own
    // files, whose data base held it (and whose check said so there).
    if (finding.kind == charts::FindingKind::empty_data_base && imported.contents.persons.empty()) continue;
    if (finding.kind == charts::FindingKind::date_form && imported.from_kinroll) continue;
    std::fprintf(stderr, "%s\n", console::cp437::to_utf8(charts::finding_line(finding)).c_str());
    fail("the data base check found a problem in the imported data base", static_cast<std::size_t>(finding.record));
  }
  box.end_run();
  const exchange::ImportedGedcom first = exported_and_imported(imported, files);
  if (const std::vector<std::string> before = persons_of(imported.contents), after = persons_of(first.contents);
      after != before) {
    const auto differ = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    std::fprintf(stderr, "imported:  %s\nagain:     %s\n", differ.first == before.end() ? "" : differ.first->c_str(),
                 differ.second == after.end() ? "" : differ.second->c_str());
    fail("export then import gave other persons", 0);
  }
  std::vector<std::string> places_before = imported.contents.places, places_after = first.contents.places;
  std::sort(places_before.begin(), places_before.end());
  std::sort(places_after.begin(), places_after.end());
  if (places_after != places_before) fail("export then import gave other places", 0);
  const exchange::RecordFiles files_first = exchange::encode_data_base(first.contents);
  const exchange::ImportedGedcom again = exported_and_imported(first, files_first);
  const exchange::RecordFiles files_again = exchange::encode_data_base(again.contents);
  if (files_again.db1 != files_first.db1) {
    // The first record that differs, both ways, for the one who mends it.
    std::size_t at = 0;
    while (at < files_first.db1.size() && at < files_again.db1.size() && files_first.db1[at] == files_again.db1[at]) ++at;
    at -= at % charts::kPersonRecordLength;
    std::fprintf(stderr, "imported:  %s\nagain:     %s\n", files_first.db1.substr(at, charts::kPersonRecordLength).c_str(),
                 files_again.db1.substr(at, charts::kPersonRecordLength).c_str());
    fail("export then import gave other person records", at / charts::kPersonRecordLength + 1);
  }
  if (files_again.db2 != files_first.db2) fail("export then import gave other places", 0);
  if (files_again.db4 != files_first.db4) fail("export then import gave other note pads", 0);
  for (std::size_t n = 0; n < first.identities.size(); ++n) {
    // A record without an identity (an xref that cannot be written back) has nothing to keep.
    const exchange::RecordIdentity& a = first.identities[n];
    const exchange::RecordIdentity& b = again.identities[n];
    if (!a.xref.empty() && (a.xref != b.xref || a.surname_start != b.surname_start || a.surname_length != b.surname_length))
      fail("export then import changed a record identity", n + 1);
  }
  return 0;
}
