// The readable family source: one keyword a line, the field lines belonging to the person or
// marriage line above them.
#include "tools/make_database/source_reader.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/make_database/dates.h"
#include "editing/record_codec.h"
#include "tools/make_database/source_text.h"
#include "tools/make_database/text.h"

namespace make_database {
namespace {

// Reads the source line by line into the data base and, after the last line, settles what needs
// the whole of it: place numbers, repeated person data and shared marriages. A person or marriage
// line sets the current record, and the field lines below it fill that record; 0 means there is
// none. Record and place numbers are positions in the data base's lists, counted from 1. A mistake
// is added to the problem list and reading goes on, so one run can report many.
class SourceReader {
public:
    SourceReader(DataBase& db, Problems& problems) : db_(db), problems_(problems) { }

    void read(std::istream& in)
    {
        std::string raw;
        while (std::getline(in, raw)) {
            // Counted before anything can fail, so messages carry the number of the line being
            // read, the first being 1.
            ++line_;
            // getline takes off the line feed alone, and a stream opened as binary keeps the
            // carriage return of a CR LF ending.
            if (!raw.empty() && raw.back() == '\r') {
                raw.pop_back();
            }
            std::string line;
            std::string error;
            // After conversion a character is one byte, so the size tests further down count
            // characters as the record fields do. A line that fails is still interpreted and may
            // add a second problem.
            if (!utf8_to_cp437(raw, line, error)) {
                problems_.add(line_, error);
            }
            read_line(line);
        }
        // Has to wait for the end of the input, since a line may name a place or a spouse that is
        // listed further down.
        resolve();
    }

private:
    // A place named by an event line, kept until all place lines are known. The record is held by
    // number and not by address because the list of persons is still growing; the member pointer
    // tells which of its place numbers to set.
    struct PlaceUse {
        int person;
        int Person::*field;
        std::string name;
        int line;
    };

    DataBase& db_;
    Problems& problems_;
    int line_ = 0;
    int current_ = 0;           // record the field lines belong to
    int current_principal_ = 0; // its principal record
    std::map<std::string, int> place_numbers_;
    std::vector<PlaceUse> place_uses_;

    void fail(const std::string& text) { problems_.add(line_, text); }

    void read_line(std::string_view line)
    {
        std::string_view rest;
        const std::string_view keyword = first_word(line, rest);
        // Blank and comment lines leave the current record as it is, so they may stand between the
        // field lines of a person.
        if (keyword.empty() || keyword.front() == '#') {
            return;
        }
        if (keyword == "place") {
            read_place(trim(rest));
        } else if (keyword == "person") {
            read_person(rest);
        } else if (keyword == "marriage") {
            read_marriage(rest);
        } else if (keyword == "note") {
            // The note text is passed on untrimmed, unlike the other fields, so that blanks at its
            // front are not cut here.
            read_note(rest);
        } else if (keyword == "father" || keyword == "mother" || keyword == "spouse") {
            read_link(keyword, trim(rest));
        } else if (keyword == "born" || keyword == "died" || keyword == "married") {
            read_event(keyword, trim(rest));
        } else {
            fail("unknown keyword '" + std::string(keyword) + "'");
        }
    }

    bool no_tabs(std::string_view text, std::string_view what)
    {
        if (text.find('\t') != std::string_view::npos) {
            fail(std::string(what) + " holds a tab; use blanks");
            return false;
        }
        return true;
    }

    void read_place(std::string_view name)
    {
        if (!no_tabs(name, "the place name")) {
            return;
        }
        if (name.empty() || name.size() > editing::kPlaceWidth) {
            fail("a place name must be 1 to " + std::to_string(editing::kPlaceWidth) + " characters (it has "
                + std::to_string(name.size()) + ")");
            return;
        }
        if (all_digits(name.substr(0, 1))) {
            fail("a place name must not begin with a digit (it would be taken for a date)");
            return;
        }
        // One call both tests for a duplicate and gives the number: with two places listed, the
        // next gets 3. A duplicate keeps its first number and is not appended, so the map and the
        // list stay in step.
        if (!place_numbers_.emplace(std::string(name), static_cast<int>(db_.places.size()) + 1).second) {
            fail("place '" + std::string(name) + "' is listed twice");
            return;
        }
        db_.places.emplace_back(name);
    }

    // A record number must be the next one, so the data base comes out densely numbered.
    bool next_number(std::string_view text)
    {
        const auto number = parse_number(text);
        // With four records read, the next person or marriage line must say 5; both kinds draw on
        // the same numbering.
        const int expected = db_.count() + 1;
        if (!number) {
            fail("'" + std::string(text) + "' is not a person number");
            return false;
        }
        if (*number != expected) {
            fail("record number " + std::to_string(*number) + " out of turn: the next record is "
                + std::to_string(expected));
            return false;
        }
        // The number equals the next one by now, so this limits the size of the whole data base.
        if (*number > editing::kMaxRecords) {
            fail("more than " + std::to_string(editing::kMaxRecords) + " records");
            return false;
        }
        return true;
    }

    void read_person(std::string_view text)
    {
        std::string_view rest;
        const std::string_view number = first_word(text, rest);
        const std::string_view sex = first_word(rest, rest);
        const std::string_view name = trim(rest);
        // Cleared before the number is tested. Otherwise the field lines under a refused person
        // would be written into the person before it.
        current_ = current_principal_ = 0;
        if (!next_number(number)) {
            return;
        }
        Person p;
        p.line = line_;
        if (sex == "M") {
            p.sex = 1;
        } else if (sex == "F") {
            p.sex = 2;
        } else {
            fail("sex must be M or F, not '" + std::string(sex) + "'");
            p.sex = 0;
        }
        if (no_tabs(name, "the name")) {
            p.name = name;
        } else {
            p.name = "?";
        }
        // The record is added even when its sex or name was refused, so that the numbers of the
        // following lines are still in turn.
        db_.persons.push_back(p);
        current_ = current_principal_ = db_.count();
    }

    void read_marriage(std::string_view text)
    {
        std::string_view rest;
        const std::string_view number = first_word(text, rest);
        // Surplus text is reported, but the marriage record is still made from the number.
        if (!trim(rest).empty()) {
            fail("a marriage line holds the record number alone");
        }
        if (current_principal_ == 0) {
            fail("a marriage record must follow the person it belongs to");
            current_ = 0;
            return;
        }
        // A refused number clears the current record and keeps the principal, so a later marriage
        // line can still attach to the same person.
        if (!next_number(number)) {
            current_ = 0;
            return;
        }
        Person p;
        p.line = line_;
        p.principal = current_principal_;
        // The new record's number is the count plus 1. For principal 7 with 7 records so far this
        // gives 7 + 1 - 7 + 1 = 2, and 3 for the marriage line after it.
        p.sequence = db_.count() + 1 - current_principal_ + 1;
        db_.persons.push_back(p);
        // The principal stays as it was, so further marriage lines count from the same person.
        current_ = db_.count();
    }

    // The record a field line belongs to, or null (with the problem added) when there is none,
    // the field is not one of a marriage line, or it was given already.
    Person* current_record(std::string_view keyword, bool principal_only)
    {
        if (current_ == 0) {
            fail("'" + std::string(keyword) + "' outside a person");
            return nullptr;
        }
        Person& p = db_.person(current_);
        if (principal_only && p.principal > 0) {
            fail("'" + std::string(keyword) + "' belongs to the person line, not to a marriage line");
            return nullptr;
        }
        // The insertion notes the line and detects a repeat in one step. Notes are exempt because
        // a pad has many lines. A field counts as given even if its value is refused afterwards.
        if (keyword != "note" && !p.field_lines.emplace(std::string(keyword), line_).second) {
            fail("'" + std::string(keyword) + "' given twice for record " + std::to_string(current_));
            return nullptr;
        }
        return &p;
    }

    void read_link(std::string_view keyword, std::string_view text)
    {
        // Each marriage has its own spouse, so that keyword may stand under a marriage line;
        // parents belong to the person line.
        Person* p = current_record(keyword, keyword != "spouse");
        if (p == nullptr) {
            return;
        }
        const auto number = parse_number(text);
        // 0 is refused because it stands for "none" in a record; a source leaves the line out
        // instead. The number is not held against the record count here, as a spouse may come
        // later.
        if (!number || *number == 0) {
            fail("'" + std::string(text) + "' is not a person number");
            return;
        }
        if (keyword == "father") {
            p->father = *number;
        } else if (keyword == "mother") {
            p->mother = *number;
        } else {
            p->spouse = *number;
        }
    }

    // born / died / married [DATE] [PLACE]
    void read_event(std::string_view keyword, std::string_view text)
    {
        // Birth and death belong to the person line, while a marriage line has its own date and
        // place.
        Person* p = current_record(keyword, keyword != "married");
        if (p == nullptr) {
            return;
        }
        if (text.empty()) {
            fail("'" + std::string(keyword) + "' needs a date, a place or both");
            return;
        }
        std::string_view place = text;
        std::string date;
        // "04JUL1776 Boston" gives the date 04JUL1776 and the place Boston, while "Boston" alone
        // leaves the date empty. This is why read_place refuses names that begin with a digit.
        if (all_digits(text.substr(0, 1))) {
            std::string_view rest;
            date = first_word(text, rest);
            place = trim(rest);
            if (!date_key(date)) {
                fail("'" + date + "' is not a date DDMMMYYYY such as 04JUL1776");
                return;
            }
        }
        // The marriage fields are the starting choice; born and died turn both pointers to their
        // own pair.
        std::string* date_field = &p->marriage_date;
        int Person::*place_field = &Person::marriage_place;
        if (keyword == "born") {
            date_field = &p->birth_date;
            place_field = &Person::birth_place;
        } else if (keyword == "died") {
            date_field = &p->death_date;
            place_field = &Person::death_place;
        }
        *date_field = date;
        // Only the name is kept for now, with this line number for the message should the place
        // turn out to be unknown.
        if (!place.empty()) {
            place_uses_.push_back({ current_, place_field, std::string(place), line_ });
        }
    }

    void read_note(std::string_view text)
    {
        Person* p = current_record("note", true);
        if (p == nullptr) {
            return;
        }
        // The first note line is the one remembered; for later ones the insertion changes nothing.
        p->field_lines.emplace("note", line_);
        std::string_view note = text;
        // Only the end is trimmed, so an indent survives. A note of blanks alone becomes an empty
        // line and still takes a place in the pad.
        while (!note.empty() && (note.back() == ' ' || note.back() == '\r')) {
            note.remove_suffix(1);
        }
        if (!no_tabs(note, "the note line")) {
            return;
        }
        if (note.size() > editing::kNoteWidth) {
            fail("a note line holds at most " + std::to_string(editing::kNoteWidth) + " characters (this one "
                + std::to_string(note.size()) + ")");
            return;
        }
        // Tested before the line is added, so a pad can reach the limit but not pass it. The
        // read-back holds chains to the same limit.
        if (p->notes.size() == editing::kMaxNoteLines) {
            fail("a note pad holds at most " + std::to_string(editing::kMaxNoteLines) + " lines");
            return;
        }
        p->notes.emplace_back(note);
    }

    // Places come first because the two later steps copy and compare place numbers; done earlier,
    // they would work on numbers not yet set.
    void resolve()
    {
        resolve_places();
        repeat_principal_records();
        share_marriages();
    }

    void resolve_places()
    {
        // Names are matched exactly. An unknown one is reported at the line that used it, and the
        // record's place number is left alone.
        for (const PlaceUse& use : place_uses_) {
            const auto found = place_numbers_.find(use.name);
            if (found == place_numbers_.end()) {
                problems_.add(use.line, "unknown place '" + use.name + "' (list it on a place line)");
                continue;
            }
            db_.person(use.person).*use.field = found->second;
        }
    }

    // An additional marriage record repeats its person; only its marriage is its own.
    void repeat_principal_records()
    {
        for (Person& p : db_.persons) {
            if (p.principal == 0) {
                continue;
            }
            // The principal is a person line and not itself a repeat, so its data is complete
            // whatever the order of the loop. Marriage date, marriage place and spouse are left
            // out.
            const Person& q = db_.person(p.principal);
            p.sex = q.sex;
            p.name = q.name;
            p.father = q.father;
            p.mother = q.mother;
            p.birth_date = q.birth_date;
            p.death_date = q.death_date;
            p.birth_place = q.birth_place;
            p.death_place = q.death_place;
        }
    }

    // A marriage is written down once in the source and stands in both spouses' records.
    void share_marriages()
    {
        const int count = db_.count();
        for (int n = 1; n <= count; ++n) {
            Person& p = db_.person(n);
            // Only pairs that name each other are joined. If person 7 marries again in record 8,
            // the second spouse must name 8, not 7. The range tests stand first so that person()
            // is not given a number outside the list.
            if (p.spouse < 1 || p.spouse > count || db_.person(p.spouse).spouse != n) {
                continue;
            }
            Person& s = db_.person(p.spouse);
            const bool p_has = !p.marriage_date.empty() || p.marriage_place != 0;
            const bool s_has = !s.marriage_date.empty() || s.marriage_place != 0;
            // A pair is visited from both sides, so copying one way is enough: if only the later
            // record has the marriage, its own turn copies it back. Date and place go together,
            // and having either counts as having the marriage.
            if (p_has && !s_has) {
                s.marriage_date = p.marriage_date;
                s.marriage_place = p.marriage_place;
            } else if (p_has && s_has && n < p.spouse
                && (p.marriage_date != s.marriage_date || p.marriage_place != s.marriage_place)) {
                // Reached once a pair, from the lower number. A date on one side and only a place
                // on the other counts as a difference and is not merged.
                problems_.add(s.line_of("married"), "records " + std::to_string(n) + " and "
                        + std::to_string(p.spouse) + " give different marriage dates or places");
            }
        }
    }
};

} // namespace

void read_source(std::istream& in, DataBase& db, Problems& problems)
{
    SourceReader(db, problems).read(in);
}

} // namespace make_database
