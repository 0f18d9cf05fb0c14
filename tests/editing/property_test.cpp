// Random sequences of every operation on random families: after each one the person file keeps
// the rules the charts rely on, a refused operation changes nothing, the data base check finds
// nothing but what a reorganisation mends, and every chart runs for every person.
#include <algorithm>
#include <random>
#include <set>

#include "charts/charts/chart_run.h"
#include "charts/database/data_base_check.h"
#include "editing/operations.h"
#include "editing/record_codec.h"
#include "editing/store.h"
#include "tests/editing/editing_support.h"

namespace kinroll_test {
namespace {

namespace field = charts::person_field;
using editing::DataBase;

// The rules of the person file, and the place and note links, as one list of broken ones.
std::vector<std::string> broken_rules(const DataBase& db) {
  // Problems are collected instead of asserted, so one failure lists them together; an empty list
  // means that the rules hold.
  std::vector<std::string> broken;
  auto say = [&](int n, const std::string& what) { broken.push_back("record " + std::to_string(n) + ": " + what); };
  if (db.count() > editing::kMaxRecords) broken.push_back("more than 999 records");
  for (int n = 1; n <= db.count(); ++n) {
    const std::string& r = db.record(n);
    if (r.size() != charts::kPersonRecordLength) say(n, "not 86 characters");
    if (editing::number(r, field::number) != n) say(n, "its number is not its own");
    // A link of 0 means none, so the permitted range is 0 to the number of records.
    for (const charts::Field f : {field::father, field::mother, field::spouse, field::principal})
      if (const int v = editing::number(r, f); v < 0 || v > db.count()) say(n, "a link past the last person");
    // The link must be mutual record by record: if record 16 names spouse 19, then 19 must name
    // 16, not the principal record 15.
    if (const int s = editing::number(r, field::spouse); s != 0 && editing::number(db.record(s), field::spouse) != n)
      say(n, "its spouse does not name it");
    if (charts::is_additional_marriage(r)) {
      const int p = editing::number(r, field::principal);
      const int sequence = editing::number(r, field::marriage_sequence);
      // Additional records follow their principal without a gap: for principal 15, record 17 must
      // have sequence 17 - 15 + 1 = 3. The range of p is tested first, before p is used to read a
      // record. The field {5, 6} below counts from 1 and spans the father and mother numbers.
      if (p < 1 || p >= n || sequence != n - p + 1 || charts::is_additional_marriage(db.record(p)))
        say(n, "an additional marriage record not directly behind its principal record");
      else if (editing::text(r, field::name) != editing::text(db.record(p), field::name) ||
               editing::text(r, {5, 6}) != editing::text(db.record(p), {5, 6}))
        say(n, "an additional marriage record that does not repeat its name and parents");
    } else if (editing::number(r, field::principal) != 0) {
      say(n, "a principal record naming a principal");
    }
    for (const charts::Field f : {field::marriage_place, field::birth_place, field::death_place})
      if (editing::number(r, f) > static_cast<int>(db.places.size())) say(n, "a place past the place file");
    std::set<int> seen;
    // The body tests k before the loop step uses it as an index, so a link past the note file
    // breaks out first. A number seen before fails to insert, which ends a chain that loops.
    for (int k = editing::number(r, field::note_start); k != 0; k = editing::number(db.notes[static_cast<std::size_t>(k - 1)], charts::note_field::next))
      if (k > static_cast<int>(db.notes.size()) || !seen.insert(k).second || seen.size() > editing::kMaxNoteLines) {
        say(n, "a note pad chain that is broken, loops or is too long");
        break;
      }
  }
  return broken;
}

// Gives no date, a year, a month with year or a full date with equal chance, in the years 1700 to
// 1999.
std::string random_date(std::mt19937& rng) {
  static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int year = 1700 + static_cast<int>(rng() % 300);
  switch (rng() % 4) {
    case 0: return "";
    case 1: return std::to_string(year);
    case 2: return std::string(months[rng() % 12]) + std::to_string(year);
    default: {
      // Days stop at 28, which every month has, so no date is refused for its day.
      const int day = 1 + static_cast<int>(rng() % 28);
      return (day < 10 ? "0" : "") + std::to_string(day) + months[rng() % 12] + std::to_string(year);
    }
  }
}

// One operation chosen at random, on persons chosen at random (often ones it refuses).
editing::Outcome random_operation(DataBase& db, std::mt19937& rng) {
  const int count = db.count();
  // An empty data base gives 1, which avoids a modulus by zero.
  auto anyone = [&] { return count == 0 ? 1 : 1 + static_cast<int>(rng() % static_cast<unsigned>(count)); };
  // About one draw in three gives 0, meaning no parent on that side.
  auto maybe = [&] { return rng() % 3 == 0 ? 0 : anyone(); };
  static const char* places[] = {"", "Uppsala", "Tillberga", "Lindstr\x94m, Minn.", "Hamburg"};
  const std::string place = places[rng() % 5];
  // With fewer than four persons the choice is always to add one, so the other operations have
  // somebody to work on.
  switch (count < 4 ? 0 : rng() % 12) {
    case 0:
    case 1:
      return editing::add_person(db, {.name = "Person " + std::to_string(rng() % 1000), .sex = rng() % 2 ? '1' : '2',
                                      .birth_date = random_date(rng), .birth_place = place});
    case 2: return editing::change_person(db, anyone(), {.death_date = random_date(rng), .death_place = place});
    case 3:
    case 4: return editing::marry(db, anyone(), anyone(), random_date(rng), place);
    case 5: return editing::change_marriage(db, anyone(), anyone(), random_date(rng), place);
    case 6:
    case 7: {
      // Often a couple that is married: a person and the record his spouse number names.
      const int a = anyone();
      // Two random persons are seldom a couple, and set_parents refuses parents who are not
      // married, so about half the draws try a person with the spouse its record names. The pair
      // is not sorted by sex, so a woman may come as the father and be refused.
      const int s = editing::number(db.record(a), field::spouse);
      return rng() % 2 && s != 0 ? editing::set_parents(db, anyone(), a, s) : editing::set_parents(db, anyone(), maybe(), maybe());
    }
    case 8: return editing::delete_person(db, anyone());
    // The spouse number is read from a second random person, so the two often do not belong
    // together.
    case 9: return editing::delete_marriage(db, anyone(), editing::number(db.record(anyone()), field::spouse));
    case 10: return editing::set_note_pad(db, anyone(), std::vector<std::string>(rng() % 4, "A line of notes"));
    default: return rng() % 2 ? editing::delete_parents(db, anyone()) : editing::reorganise(db);
  }
}

class PropertyTest : public KinrollTest {};

TEST_F(PropertyTest, RandomOperationsKeepTheRulesTheChecksAndTheCharts) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The fixed seed makes a failure repeatable in one build. Some calls draw several times in one
    // argument list, whose evaluation order C++ leaves open, so another compiler may give another
    // sequence.
    std::mt19937 rng(seed);
    DataBase db;
    for (int step = 0; step < 150; ++step) {
      const DataBase before = db;
      const editing::Outcome outcome = random_operation(db, rng);
      if (!outcome.ok()) {
        // The rules held after the previous step, so an unchanged data base need not be checked
        // against them again.
        ASSERT_EQ(db.persons, before.persons) << outcome.refusal;
        ASSERT_EQ(db.places, before.places) << outcome.refusal;
        ASSERT_EQ(db.notes, before.notes) << outcome.refusal;
        continue;
      }
      ASSERT_EQ(broken_rules(db), std::vector<std::string>{}) << "after " << outcome.description;
      // Both sides are truth values: there must be a notice exactly when some person is out of
      // sequence.
      ASSERT_EQ(outcome.notices.empty(), editing::first_out_of_sequence(db) == 0) << outcome.description;
    }
    // Links out of sequence are allowed during the steps, so they are put in order here, before a
    // check that must find nothing.
    editing::reorganise(db);
    ASSERT_EQ(editing::first_out_of_sequence(db), 0);
    ASSERT_EQ(broken_rules(db), std::vector<std::string>{});
    // On the disk: the check finds nothing, and every chart runs for every person.
    ASSERT_EQ(editing::commit_new_data_base("family", {editing::encode_persons(db), editing::encode_places(db), editing::encode_notes(db)}, {},
                                            "test", "random family"),
              "");
    charts::read_options_of_folder("family");
    const charts::DataBaseCheck check = charts::check_data_base("family");
    // Non-fatal, so all findings are listed and the charts still run.
    for (const auto& finding : check.findings) ADD_FAILURE() << charts::finding_line(finding);
    // The chart requests below name a person but no folder, so the data base has to be opened
    // before them.
    ASSERT_EQ(charts::open_data_base_folder("family").persons, db.count());
    for (int n = 1; n <= db.count(); ++n)
      for (const charts::ChartKind kind : {charts::ChartKind::pedigree, charts::ChartKind::descendants, charts::ChartKind::family}) {
        charts::ChartRequest request;
        request.kind = kind;
        request.person = n;
        request.dates = true;
        EXPECT_FALSE(charts::chart_lines(request).lines.empty()) << n;
      }
    // The next seed commits a new data base under the same folder name, so this one is cleared
    // away.
    std::filesystem::remove_all("family");
  }
}

}  // namespace
}  // namespace kinroll_test
