// The data base the tool holds, handed to the one data base encoder of editing/.
#include "tools/make_database/records.h"

namespace make_database {

// Copies the persons into the form the shared encoder takes, in unchanged order, because the links
// between records are numbers that count positions in the lists.
RecordFiles encode(const DataBase& db)
{
    editing::DataBaseContents contents;
    contents.places = db.places;
    for (const Person& p : db.persons) {
        editing::PersonRecord record;
        // Turns 1 into the character '1' and 2 into '2', so the value must be a single digit.
        record.sex = static_cast<char>('0' + p.sex);
        record.father = p.father;
        record.mother = p.mother;
        record.spouse = p.spouse;
        record.sequence = p.sequence;
        record.principal = p.principal;
        record.name = p.name;
        record.birth_date = p.birth_date;
        record.death_date = p.death_date;
        record.marriage_date = p.marriage_date;
        record.birth_place = p.birth_place;
        record.death_place = p.death_place;
        record.marriage_place = p.marriage_place;
        record.notes = p.notes;
        // The record is rebuilt on each pass, so its strings and notes can be moved out.
        contents.persons.push_back(std::move(record));
    }
    return editing::encode_data_base(contents);
}

std::string options_file() { return editing::options_file(); }

} // namespace make_database
