// The written files read back and cut into records and fields by their 1-based positions,
// each field checked against the range the charts program accepts.
#include "tools/make_database/read_back.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "tools/make_database/dates.h"
#include "tools/make_database/file_io.h"
#include "editing/record_codec.h"
#include "tools/make_database/text.h"

namespace make_database {
namespace {

namespace pf = charts::person_field;

std::string_view field(std::string_view record, std::size_t position, std::size_t width)
{
    // Position 1 is offset 0. substr throws when the start lies beyond the record, so the view
    // passed in must be a whole record.
    return record.substr(position - 1, width);
}

std::string_view field(std::string_view record, charts::Field f)
{
    return field(record, static_cast<std::size_t>(f.position), static_cast<std::size_t>(f.width));
}

// The digit test comes first because the result of parse_number is used without a look. A
// malformed field gives no number, which the callers keep apart from 0, the number that stands for
// "none".
std::optional<int> number_at(std::string_view record, charts::Field f)
{
    const std::string_view text = field(record, f);
    return all_digits(text) ? std::optional<int>(*parse_number(text)) : std::nullopt;
}

// A date not given is nine blanks, the width of DDMMMYYYY; a partly blank field goes to date_key
// like any other text.
bool date_field_ok(std::string_view date)
{
    return date == "         " || date_key(date).has_value();
}

// The three data base files as read back, known to be of whole records.
struct WrittenFiles {
    // Views into strings held by check_written_data_base, which must outlive this object and every
    // view cut from it.
    std::string_view db1;
    std::string_view db2;
    std::string_view db4;
    int persons = 0;
    int places = 0;
    int notes = 0;

    // n 1 to persons.
    [[nodiscard]] std::string_view person(int n) const
    {
        // Record 1 starts at offset 0. With n of 0 the offset would wrap to a huge number and
        // substr would throw, so callers test a number from a file before using it here.
        return db1.substr(static_cast<std::size_t>(n - 1) * charts::kPersonRecordLength, charts::kPersonRecordLength);
    }
    // k 1 to notes.
    [[nodiscard]] std::string_view note(int k) const
    {
        return db4.substr(static_cast<std::size_t>(k - 1) * charts::kNoteRecordLength, charts::kNoteRecordLength);
    }
    // k 1 to places.
    [[nodiscard]] std::string_view place(int k) const
    {
        return db2.substr(static_cast<std::size_t>(k - 1) * charts::kPlaceRecordLength, charts::kPlaceRecordLength);
    }
};

// Stops at the first file of a wrong size. An empty file passes as one of no records, as 0 leaves
// no remainder.
bool whole_records(const std::string& db1, const std::string& db2, const std::string& db4, Problems& problems)
{
    for (const auto& [bytes, length, name] : { std::tuple { &db1, charts::kPersonRecordLength, "KINROL.DB1" },
             std::tuple { &db2, charts::kPlaceRecordLength, "KINROL.DB2" },
             std::tuple { &db4, charts::kNoteRecordLength, "KINROL.DB4" } }) {
        if (bytes->size() % length != 0) {
            problems.add(0, std::string(name) + " is " + std::to_string(bytes->size())
                    + " bytes, not a whole number of " + std::to_string(length) + "-byte records");
            return false;
        }
    }
    return true;
}

// The checks of one person record, in the order of its fields.
class PersonRecordCheck {
public:
    // Cuts the record at once, so n must already lie within 1 to persons.
    PersonRecordCheck(const WrittenFiles& files, int n, Problems& problems)
        : files_(files), n_(n), r_(files.person(n)), problems_(problems)
    {
    }

    // A failed check does not hold back the later ones, so one record can add several problems.
    void run()
    {
        number_and_sex();
        parents();
        spouse();
        marriage_sequence();
        places();
        dates();
        name();
        note_pad();
    }

private:
    const WrittenFiles& files_;
    const int n_;
    const std::string_view r_;
    Problems& problems_;

    void bad(const std::string& what)
    {
        problems_.add(0, "KINROL.DB1 record " + std::to_string(n_) + ": " + what);
    }

    void number_and_sex()
    {
        // An empty optional is unequal to any number, so a malformed field is reported here too.
        if (number_at(r_, pf::number) != n_) {
            bad("person number field is not the record number");
        }
        if (field(r_, pf::sex) != "1" && field(r_, pf::sex) != "2") {
            bad("sex code is not 1 or 2");
        }
    }

    void parents()
    {
        for (const charts::Field f : { pf::father, pf::mother }) {
            const auto parent = number_at(r_, f);
            // Parents stand before their children: record 5 may name 0 (none) to 4. This also
            // rules out a person as their own ancestor.
            if (!parent || *parent >= n_) {
                bad("a parent number is not smaller than the record number");
            }
        }
    }

    void spouse()
    {
        const auto spouse = number_at(r_, pf::spouse);
        // Unlike a parent, a spouse may stand before or after this record, so the bound is the
        // number of persons. 0 means none and passes.
        if (!spouse || *spouse > files_.persons || *spouse == n_) {
            bad("spouse number out of range");
        }
    }

    void marriage_sequence()
    {
        const auto principal = number_at(r_, pf::principal);
        const char sequence = field(r_, pf::marriage_sequence)[0];
        if (sequence < '1' || sequence > '9' || !principal) {
            bad("marriage sequence or principal record number malformed");
        } else if ((sequence == '1') != (*principal == 0)) {
            // Sequence 1 and principal 0 go together and mark the principal record itself.
            // Sequence 1 with principal 5 fails, and so does sequence 2 with principal 0.
            bad("principal record number does not match the marriage sequence");
        } else if (*principal > 0) {
            // The principal record is cut only once it is known to stand before this one.
            const bool follows = *principal < n_ && sequence - '0' == n_ - *principal + 1;
            // With principal record 7, record 8 must carry sequence 2 and record 9 sequence 3, as
            // 9 - 7 + 1 = 3. Of the repeated fields, the name and the parents are compared.
            if (!follows || field(files_.person(*principal), pf::name) != field(r_, pf::name)
                || field(files_.person(*principal), pf::father) != field(r_, pf::father)
                || field(files_.person(*principal), pf::mother) != field(r_, pf::mother)) {
                bad("additional marriage record does not follow and repeat its principal record");
            }
        }
    }

    void places()
    {
        for (const charts::Field f : { pf::marriage_place, pf::birth_place, pf::death_place }) {
            const auto place = number_at(r_, f);
            // 0 stands for no place, so it passes even when KINROL.DB2 is empty.
            if (!place || *place > files_.places) {
                bad("place number out of range");
            }
        }
    }

    void dates()
    {
        for (const charts::Field f : { pf::marriage_date, pf::birth_date, pf::death_date }) {
            if (!date_field_ok(field(r_, f))) {
                bad("date field is neither blank nor DDMMMYYYY");
            }
        }
    }

    void name()
    {
        if (trim(field(r_, pf::name)).empty() || !printable(field(r_, pf::name))) {
            bad("name field empty or not printable");
        }
    }

    // The chain of note records from the start field; a chain longer than a note pad is
    // cut off there, so a loop in the chain cannot hold the tool.
    void note_pad()
    {
        const auto start = number_at(r_, pf::note_start);
        // A start of 0 is a person without notes; the loop below is then not entered.
        if (!start || *start > files_.notes) {
            bad("note pad start out of range");
            return;
        }
        int k = *start;
        int lines = 0;
        // A well-formed chain ends at a next number of 0. The loop lets one record more than the
        // limit through, and that extra one is what shows the pad to be too long.
        while (k > 0 && lines <= static_cast<int>(editing::kMaxNoteLines)) {
            const std::string_view note = files_.note(k);
            const auto next = number_at(note, charts::note_field::next);
            // The next number is tested before it becomes k, so note() is not asked for a record
            // beyond the file. Positions 77 to 80 must be blank.
            if (!next || *next > files_.notes || field(note, 77, 4) != "    " || !printable(field(note, charts::note_field::text))) {
                problems_.add(0, "KINROL.DB4 record " + std::to_string(k) + " malformed");
                break;
            }
            ++lines;
            k = *next;
        }
        // After a malformed record the count is still within the limit, so a broken chain is not
        // also reported as too long.
        if (lines > static_cast<int>(editing::kMaxNoteLines)) {
            bad("note pad longer than " + std::to_string(editing::kMaxNoteLines) + " lines");
        }
    }
};

} // namespace

void check_written_data_base(const std::filesystem::path& dir, const RecordFiles& expected, Problems& problems)
{
    // All three reads are tried before the results are tested, so trouble with one file does not
    // keep the others from being read.
    const auto db1 = read_file(dir / "KINROL.DB1", problems);
    const auto db2 = read_file(dir / "KINROL.DB2", problems);
    const auto db4 = read_file(dir / "KINROL.DB4", problems);
    if (!db1 || !db2 || !db4) {
        return;
    }
    // Once the bytes agree, whatever the field checks below find lies in the encoded data and not
    // in the writing to disk.
    if (*db1 != expected.db1 || *db2 != expected.db2 || *db4 != expected.db4) {
        problems.add(0, "the files read back differ from what was written");
        return;
    }
    if (!whole_records(*db1, *db2, *db4, problems)) {
        return;
    }
    // The sizes divide without remainder after whole_records, so these counts take in every byte.
    const WrittenFiles files { *db1, *db2, *db4, static_cast<int>(db1->size() / charts::kPersonRecordLength),
        static_cast<int>(db2->size() / charts::kPlaceRecordLength), static_cast<int>(db4->size() / charts::kNoteRecordLength) };
    for (int n = 1; n <= files.persons; ++n) {
        PersonRecordCheck(files, n, problems).run();
    }
    for (int k = 1; k <= files.places; ++k) {
        if (!printable(files.place(k))) {
            problems.add(0, "KINROL.DB2 record " + std::to_string(k) + " not printable");
        }
    }
}

void check_written_options(const std::filesystem::path& dir, Problems& problems)
{
    const auto bytes = read_file(dir / "KINROL.OPT", problems);
    if (!bytes) {
        return;
    }
    // The cuts and the indexing below rely on this exact size, so a wrong one ends the check.
    if (bytes->size() != 3 * editing::kOptionRecordLength) {
        problems.add(0, "KINROL.OPT is " + std::to_string(bytes->size()) + " bytes, not three "
                + std::to_string(editing::kOptionRecordLength) + "-byte records");
        return;
    }
    const std::string_view first = std::string_view(*bytes).substr(0, editing::kOptionRecordLength);
    if (first.find("3.") == std::string_view::npos) {
        problems.add(0, "KINROL.OPT record 1 lacks the version mark 3.");
    }
    // Positions count from 1, hence the step back by one for the index. A blank means that no
    // drive is named there.
    for (const std::size_t position : { 3, 5, 9, 11 }) {
        if (first[position - 1] != ' ') {
            problems.add(0, "KINROL.OPT record 1 names a drive at position " + std::to_string(position));
        }
    }
    const std::string_view colours = std::string_view(*bytes).substr(2 * editing::kOptionRecordLength, editing::kOptionRecordLength);
    // The numbers are two characters wide and start three apart. Trimming lets a one-digit number
    // padded with a blank pass.
    for (const std::size_t position : { 1, 4, 7, 10, 13 }) {
        if (!all_digits(trim(field(colours, position, 2)))) {
            problems.add(0, "KINROL.OPT record 3 has no colour number at position " + std::to_string(position));
        }
    }
}

} // namespace make_database
