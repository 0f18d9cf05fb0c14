// The data base as the tool holds it before writing: the persons, one entry per record of
// KINROL.DB1, and the place list.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace make_database {

struct Person {
    int sex = 1;                // 1 male, 2 female
    int father = 0;
    int mother = 0;
    int spouse = 0;
    int sequence = 1;           // 1 principal record, 2, 3, ... additional marriage records
    int principal = 0;          // on an additional marriage record: its principal record
    std::string name;           // code page 437
    std::string birth_date;     // 9 characters or empty
    std::string death_date;
    std::string marriage_date;
    int birth_place = 0;
    int death_place = 0;
    int marriage_place = 0;
    std::vector<std::string> notes;

    // Where each part came from in the source (0 for a generated data base).
    int line = 0;
    std::map<std::string, int, std::less<>> field_lines;

    // The source line of a field's keyword; the person line when the field was not given.
    [[nodiscard]] int line_of(std::string_view field) const
    {
        const auto found = field_lines.find(field);
        return found == field_lines.end() ? line : found->second;
    }
};

struct DataBase {
    std::vector<Person> persons; // person n at index n - 1
    std::vector<std::string> places; // place k at index k - 1

    [[nodiscard]] int count() const { return static_cast<int>(persons.size()); }
    // number 1 to count().
    [[nodiscard]] const Person& person(int number) const
    {
        return persons[static_cast<std::size_t>(number - 1)];
    }
    [[nodiscard]] Person& person(int number) { return persons[static_cast<std::size_t>(number - 1)]; }
    // The person's principal record: the number itself unless it is an additional marriage record.
    [[nodiscard]] int principal_of(int number) const
    {
        const Person& p = person(number);
        return p.principal > 0 ? p.principal : number;
    }
};

} // namespace make_database
