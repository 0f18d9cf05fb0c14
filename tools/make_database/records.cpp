// The record layouts of the person, place, note pad and option files, filled from the data
// base the tool holds.
#include "tools/make_database/records.h"

#include "tools/make_database/layout.h"
#include "tools/make_database/text.h"

namespace make_database {
namespace {

std::string person_record(const DataBase& db, int number, int note_start)
{
    const Person& p = db.person(number);
    std::string record;
    record += zero_padded(number, 3);
    record += static_cast<char>('0' + p.sex);
    record += zero_padded(p.father, 3);
    record += zero_padded(p.mother, 3);
    record += zero_padded(p.spouse, 3);
    record += static_cast<char>('0' + p.sequence);
    record += zero_padded(p.principal, 3);
    record += zero_padded(p.marriage_place, 4);
    record += zero_padded(p.birth_place, 4);
    record += zero_padded(p.death_place, 4);
    record += blank_padded(p.marriage_date, 9);
    record += blank_padded(p.birth_date, 9);
    record += blank_padded(p.death_date, 9);
    record += blank_padded(p.name, name_width);
    record += zero_padded(note_start, 4);
    return record;
}

} // namespace

RecordFiles encode(const DataBase& db)
{
    RecordFiles files;
    int next_note = 1;
    for (int n = 1; n <= db.count(); ++n) {
        const Person& p = db.person(n);
        const int start = p.notes.empty() ? 0 : next_note;
        files.db1 += person_record(db, n, start);
        for (std::size_t k = 0; k < p.notes.size(); ++k) {
            const bool last = k + 1 == p.notes.size();
            files.db4 += zero_padded(last ? 0 : next_note + 1, 4);
            files.db4 += blank_padded(p.notes[k], note_width);
            files.db4 += "    ";
            ++next_note;
        }
    }
    for (const auto& place : db.places) {
        files.db2 += blank_padded(place, place_width);
    }
    return files;
}

// The option records of the sample: version mark 3.02, no drives (all files in the working
// directory), and light grey on blue with yellow titles and white on red for the highlight.
// The printer groups suit an Epson-compatible dot-matrix printer: 1 ESC @ resets it, 2 DC2
// ends condensed print (80 columns), 3 SI starts condensed print (132 columns), 4 ESC 2 keeps
// the usual 1/6-inch line spacing, 5 FF feeds the form.
std::string options_file()
{
    std::string version(option_record_length, ' ');
    version.replace(39, 4, "3.02");
    const std::string printer = blank_padded("27,64/18/15/27,50/12/", option_record_length);
    const std::string colours = blank_padded("07 14 01 15 04", option_record_length);
    return version + printer + colours;
}

} // namespace make_database
