// The checks of a whole data base before anything is written: sizes, field widths, the links
// between records and the form of the dates. The order of the dates is date_order's.
#include "tools/make_database/checks.h"

#include <string>
#include <string_view>
#include <utility>

#include "tools/make_database/date_order.h"
#include "tools/make_database/dates.h"
#include "editing/record_codec.h"
#include "tools/make_database/text.h"

namespace make_database {
namespace {

std::string sex_word(int sex) { return sex == 2 ? "a woman" : "a man"; }

// False when the data base is empty or too large to check any further.
bool check_size(const DataBase& db, Problems& problems)
{
    const int count = db.count();
    if (count == 0) {
        problems.add(0, "no persons");
        return false;
    }
    if (count > editing::kMaxRecords) {
        problems.add(0, std::to_string(count) + " persons; a data base holds at most "
                + std::to_string(editing::kMaxRecords));
        return false;
    }
    return true;
}

// Place numbers start at 1, so entry k is reported as k + 1. Too long a list does not end the
// check; its entries are still examined one by one.
void check_places(const DataBase& db, Problems& problems)
{
    if (db.places.size() > static_cast<std::size_t>(editing::kMaxPlaces)) {
        problems.add(0, "more than " + std::to_string(editing::kMaxPlaces) + " places");
    }
    for (std::size_t k = 0; k < db.places.size(); ++k) {
        const std::string& place = db.places[k];
        if (place.empty() || place.size() > editing::kPlaceWidth || !printable(place)) {
            problems.add(0, "place " + std::to_string(k + 1) + " must be 1 to "
                    + std::to_string(editing::kPlaceWidth) + " printable characters");
        }
    }
}

// The checks of one record, each reported at the source line of the field it concerns.
class RecordCheck {
public:
    // The number must be 1 to count(), since the record is looked up here at index number - 1. The
    // data base and the problem list are held by reference and must outlive the check.
    RecordCheck(const DataBase& db, int number, Problems& problems)
        : db_(db), n_(number), p_(db.person(number)), who_("person " + std::to_string(number)),
          problems_(problems)
    {
    }

    // No step stops the later ones, so a step that follows a link has to cope with one already
    // reported as bad. The order of the calls decides only the order of the messages.
    void run()
    {
        name_and_sex();
        parent(p_.father, "father", 1);
        parent(p_.mother, "mother", 2);
        parents_married();
        spouse();
        marriage_sequence();
        dates();
        places();
        notes();
    }

private:
    const DataBase& db_;
    const int n_;
    const Person& p_;
    const std::string who_;
    Problems& problems_;

    void name_and_sex()
    {
        if (p_.name.empty() || p_.name.size() > editing::kNameWidth || !printable(p_.name)) {
            problems_.add(p_.line, who_ + ": the name must be 1 to " + std::to_string(editing::kNameWidth)
                    + " printable characters (it has " + std::to_string(p_.name.size()) + ")");
        }
        if (p_.sex != 1 && p_.sex != 2) {
            problems_.add(p_.line, who_ + ": sex must be M or F");
        }
    }

    // True when the record names a person there, false for none or one out of range.
    bool link(int target, std::string_view role)
    {
        // Zero means that no such person is given, which is allowed and adds no problem.
        if (target == 0) {
            return false;
        }
        if (target < 0 || target > db_.count()) {
            problems_.add(p_.line_of(role), who_ + ": " + std::string(role) + " "
                    + std::to_string(target) + " is not a person of the data base (1 to "
                    + std::to_string(db_.count()) + ")");
            return false;
        }
        return true;
    }

    // A parent's number must be strictly smaller than the child's, which rules out a person being
    // their own ancestor: record 5 may name 4, but not 5 or 7. A link that fails here is not
    // tested for sex as well, so it yields one message.
    void parent(int number, std::string_view role, int sex)
    {
        if (!link(number, role)) {
            return;
        }
        if (number >= n_) {
            problems_.add(p_.line_of(role), who_ + ": " + std::string(role) + " " + std::to_string(number)
                    + " is not smaller than " + std::to_string(n_)
                    + " (parents must come before their children)");
            return;
        }
        if (db_.person(number).sex != sex) {
            problems_.add(p_.line_of(role), who_ + ": " + std::string(role) + " "
                    + std::to_string(number) + " is not " + sex_word(sex));
        }
    }

    void parents_married()
    {
        // Parents that are missing, out of range or not before the child are passed over, as
        // parent() has dealt with them; this also keeps the lookups within the list. One direction
        // is enough: with father 3 and mother 4, either 3 naming 4 or 4 naming 3 will do. A
        // one-sided link is left to spouse() on the parent's own record.
        if (p_.father > 0 && p_.mother > 0 && p_.father < n_ && p_.mother < n_
            && db_.person(p_.father).spouse != p_.mother && db_.person(p_.mother).spouse != p_.father) {
            problems_.add(p_.line_of("father"), who_ + ": father " + std::to_string(p_.father)
                    + " and mother " + std::to_string(p_.mother)
                    + " are not married in those records (a child of a further marriage names the "
                      "additional marriage record)");
        }
    }

    void spouse()
    {
        if (!link(p_.spouse, "spouse")) {
            return;
        }
        const Person& s = db_.person(p_.spouse);
        // Comparing principal records catches a record married to itself and also to another
        // marriage record of the same person: if record 5 has principal 4 and names 4 as spouse,
        // both sides give 4. Only the first failing test of this chain is reported.
        if (db_.principal_of(p_.spouse) == db_.principal_of(n_)) {
            problems_.add(p_.line_of("spouse"), who_ + " is married to a record of the same person");
        } else if (s.sex == p_.sex) {
            problems_.add(p_.line_of("spouse"), who_ + ": spouse " + std::to_string(p_.spouse)
                    + " is " + sex_word(s.sex) + " too");
        } else if (s.spouse != n_) {
            problems_.add(p_.line_of("spouse"), who_ + " names " + std::to_string(p_.spouse)
                    + " as spouse, but " + std::to_string(p_.spouse) + " names "
                    + (s.spouse == 0 ? std::string("no spouse") : std::to_string(s.spouse)));
        }
    }

    // Additional marriage records stand directly behind their principal record, in turn.
    void marriage_sequence()
    {
        if (p_.sequence < 1 || p_.sequence > 9) {
            problems_.add(p_.line, who_ + ": marriage sequence must be 1 to 9");
        }
        if (p_.principal == 0) {
            if (p_.sequence != 1) {
                problems_.add(p_.line, who_ + ": a principal record has marriage sequence 1");
            }
            return;
        }
        // The record before must be either the principal itself or another marriage of the same
        // principal, so a person's records form one unbroken run. The sequence then follows from
        // the position: with principal 4, record 5 must have sequence 2 and record 6 must have 6 -
        // 4 + 1 = 3.
        const bool follows = p_.principal < n_
            && (n_ - 1 == p_.principal || db_.person(n_ - 1).principal == p_.principal);
        if (!follows || p_.sequence != n_ - p_.principal + 1) {
            problems_.add(p_.line, who_ + ": an additional marriage record must directly follow "
                    "its principal record " + std::to_string(p_.principal) + " and its earlier marriages");
        } else {
            const Person& q = db_.person(p_.principal);
            // Compared only when the position is right, so a misplaced record does not also bring
            // a message about differing names. Dates and places are not compared.
            if (q.name != p_.name || q.father != p_.father || q.mother != p_.mother || q.sex != p_.sex) {
                problems_.add(p_.line, who_ + ": an additional marriage record repeats the name, "
                        "sex and parents of its principal record");
            }
        }
        if (!p_.notes.empty()) {
            problems_.add(p_.line, who_ + ": the note pad belongs on the principal record");
        }
    }

    void dates()
    {
        // Each date is paired with the keyword whose source line a problem is reported at. The
        // pairs hold pointers, so the strings are not copied. An empty date is accepted as not
        // given.
        for (const auto& [date, key] : { std::pair { &p_.birth_date, "born" },
                 std::pair { &p_.death_date, "died" }, std::pair { &p_.marriage_date, "married" } }) {
            if (!date->empty() && !date_key(*date)) {
                problems_.add(p_.line_of(key), who_ + ": date '" + *date
                        + "' is not a date DDMMMYYYY such as 04JUL1776");
            }
        }
    }

    void places()
    {
        // The cast keeps the comparison signed, so a negative place is seen as negative. Place 0
        // stands for none given: with 3 places in the list, 0 to 3 pass, while -1 and 4 are
        // reported.
        const int place_count = static_cast<int>(db_.places.size());
        for (const auto& [place, key] : { std::pair { p_.birth_place, "born" },
                 std::pair { p_.death_place, "died" }, std::pair { p_.marriage_place, "married" } }) {
            if (place < 0 || place > place_count) {
                problems_.add(p_.line_of(key), who_ + ": place " + std::to_string(place)
                        + " is not in the place list");
            }
        }
    }

    void notes()
    {
        if (p_.notes.size() > editing::kMaxNoteLines) {
            problems_.add(p_.line_of("note"), who_ + ": a note pad holds at most "
                    + std::to_string(editing::kMaxNoteLines) + " lines");
        }
        // Unlike a name or a place, a note line has no minimum length. field_lines keeps one line
        // number per keyword, so all bad note lines of a record are reported at the same source
        // line.
        for (const auto& note : p_.notes) {
            if (note.size() > editing::kNoteWidth || !printable(note)) {
                problems_.add(p_.line_of("note"), who_ + ": a note line must be at most "
                        + std::to_string(editing::kNoteWidth) + " printable characters (one has "
                        + std::to_string(note.size()) + ")");
            }
        }
    }
};

} // namespace

void check_data_base(const DataBase& db, Problems& problems)
{
    if (!check_size(db, problems)) {
        return;
    }
    check_places(db, problems);
    std::size_t note_records = 0;
    for (int n = 1; n <= db.count(); ++n) {
        RecordCheck(db, n, problems).run();
        note_records += db.person(n).notes.size();
    }
    // This limit is on the sum over all records, which can be exceeded even when each record keeps
    // within its own limit.
    if (note_records > static_cast<std::size_t>(editing::kMaxNoteRecords)) {
        problems.add(0, "more than " + std::to_string(editing::kMaxNoteRecords) + " note pad lines");
    }
    if (!problems.any()) {
        check_date_order(db, problems);
    }
}

} // namespace make_database
