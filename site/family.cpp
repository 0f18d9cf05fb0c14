// Individuals from person records: a principal record and the additional marriage records that
// point back to it are one individual; children are grouped by the marriage they came from.
#include "site/family.h"

#include <algorithm>
#include <functional>
#include <map>

#include "charts/database/person_table.h"
#include "charts/database/records.h"

namespace site {
namespace {

using charts::field_text;
using charts::field_value;
namespace field = charts::person_field;

// A person number of a link, 0 when it lies past the last person of the table.
int table_link(int n) { return n >= 1 && n <= charts::person_count ? n : 0; }

std::string trailing_trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

class PlaceNames {
 public:
  const std::string& name(int k) {
    auto found = names_.find(k);
    if (found == names_.end()) found = names_.emplace(k, charts::read_place(k)).first;
    return found->second;
  }
  std::string of(const std::string& record, charts::Field f) {
    const int k = field_value(record, f);
    return k > 0 ? name(k) : std::string();
  }

 private:
  std::map<int, std::string> names_;
};

// The note pad as the charts' note pad block reads it: a start of exactly "0000" is none,
// and no more than 10 records of a chain are read, which also ends a chain that loops.
std::vector<std::string> note_pad(const std::string& record) {
  std::vector<std::string> lines;
  if (field_text(record, field::note_start) == "0000") return lines;
  int k = field_value(record, field::note_start);
  for (int read = 0; k > 0 && read < 10; ++read) {
    const std::string note = charts::read_note_record(k);
    lines.push_back(trailing_trimmed(field_text(note, charts::note_field::text)));
    k = field_value(note, charts::note_field::next);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

struct Reader {
  Family family;
  std::vector<std::string> records;  // by person number
  std::vector<int> owner;            // person number -> individual
  PlaceNames places;

  void read_records() {
    const int count = charts::person_count;
    records.assign(static_cast<std::size_t>(count) + 1, std::string());
    for (int n = 1; n <= count; ++n) records[static_cast<std::size_t>(n)] = charts::read_person_record(n);
  }

  const std::string& record(int n) const { return records[static_cast<std::size_t>(n)]; }

  // An additional marriage record belongs to the principal record it names; one that names
  // no principal record stands as an individual of its own, so that nobody is left out.
  void find_owners() {
    const int count = charts::person_count;
    owner.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int n = 1; n <= count; ++n) {
      int principal = n;
      if (charts::is_additional_marriage(record(n))) {
        const int p = table_link(charts::person_link(record(n), field::principal));
        if (p != 0 && p != n && !charts::is_additional_marriage(record(p))) principal = p;
      }
      owner[static_cast<std::size_t>(n)] = principal;
    }
  }

  int owner_of(int n) const { return n >= 1 && n < static_cast<int>(owner.size()) ? owner[static_cast<std::size_t>(n)] : 0; }

  Individual& at(int number) { return family.by_number[static_cast<std::size_t>(number)]; }

  void make_individuals() {
    const int count = charts::person_count;
    family.by_number.assign(static_cast<std::size_t>(count) + 1, Individual{});
    for (int n = 1; n <= count; ++n) {
      const int p = owner_of(n);
      Individual& individual = at(p);
      individual.records.push_back(n);
      if (p != n) continue;
      const std::string& r = record(n);
      family.individuals.push_back(n);
      individual.number = n;
      individual.name = charts::person(n).name;
      individual.sex = field_text(r, field::sex)[0];
      individual.birth_date = field_text(r, field::birth_date);
      individual.death_date = field_text(r, field::death_date);
      individual.birth_place = places.of(r, field::birth_place);
      individual.death_place = places.of(r, field::death_place);
      individual.father = owner_of(table_link(charts::person(n).father));
      individual.mother = owner_of(table_link(charts::person(n).mother));
      individual.notes = note_pad(r);
    }
    // The principal record first, whatever number its additional marriage records have.
    for (const int number : family.individuals) {
      auto& records = at(number).records;
      std::stable_partition(records.begin(), records.end(), [number](int r) { return r == number; });
    }
    for (const int number : family.individuals) {
      Individual& individual = at(number);
      for (const int r : individual.records) {
        Marriage marriage;
        marriage.record = r;
        marriage.spouse = owner_of(table_link(charts::person(r).spouse));
        marriage.date = field_text(record(r), field::marriage_date);
        marriage.place = places.of(record(r), field::marriage_place);
        individual.marriages.push_back(marriage);
      }
    }
  }

  // The marriage of `parent` that a child naming record `link` and the other parent `other`
  // comes from: the record it names with that spouse, else any record with that spouse, else
  // a group of its own for children of that other parent without a marriage record.
  Marriage& marriage_for(Individual& parent, int link, int other) {
    for (Marriage& m : parent.marriages)
      if (m.record == link && m.spouse == other) return m;
    if (other != 0)
      for (Marriage& m : parent.marriages)
        if (m.record != 0 && m.spouse == other) return m;
    for (Marriage& m : parent.marriages)
      if (m.record == 0 && m.spouse == other) return m;
    parent.marriages.push_back(Marriage{0, other, std::string(9, ' '), std::string(), {}});
    return parent.marriages.back();
  }

  void add_children() {
    for (const int child : family.individuals) {
      const int father_link = table_link(charts::person(child).father);
      const int mother_link = table_link(charts::person(child).mother);
      const int father = owner_of(father_link), mother = owner_of(mother_link);
      if (father != 0) marriage_for(at(father), father_link, mother).children.push_back(child);
      if (mother != 0 && mother != father) marriage_for(at(mother), mother_link, father).children.push_back(child);
    }
    // A record without spouse, date, place or children records no marriage.
    for (const int number : family.individuals) {
      auto& marriages = at(number).marriages;
      std::erase_if(marriages, [](const Marriage& m) {
        const bool blank_date = m.date.find_first_not_of(' ') == std::string::npos;
        return m.spouse == 0 && blank_date && m.place.find_first_not_of(' ') == std::string::npos && m.children.empty();
      });
    }
  }

  std::vector<int> children_of(int number) {
    std::vector<int> all;
    if (number == 0) return all;
    for (const Marriage& m : at(number).marriages) all.insert(all.end(), m.children.begin(), m.children.end());
    return all;
  }

  void add_siblings() {
    for (const int number : family.individuals) {
      Individual& individual = at(number);
      std::vector<int> related = children_of(individual.father);
      const std::vector<int> mothers = children_of(individual.mother);
      related.insert(related.end(), mothers.begin(), mothers.end());
      std::sort(related.begin(), related.end());
      related.erase(std::unique(related.begin(), related.end()), related.end());
      for (const int other : related) {
        if (other == number) continue;
        const Individual& o = at(other);
        const bool full = individual.father != 0 && individual.mother != 0 && o.father == individual.father &&
                          o.mother == individual.mother;
        (full ? individual.siblings : individual.half_siblings).push_back(other);
      }
    }
  }

  // The longest line of descent; a loop of parent links (a damaged data base) counts once.
  void count_generations() {
    std::vector<int> depth(family.by_number.size(), 0);  // 0 unknown, -1 being counted
    std::function<int(int)> generation = [&](int n) -> int {
      if (n == 0) return 0;
      int& d = depth[static_cast<std::size_t>(n)];
      if (d == -1) return 0;
      if (d > 0) return d;
      d = -1;
      const int found = 1 + std::max(generation(at(n).father), generation(at(n).mother));
      depth[static_cast<std::size_t>(n)] = found;
      return found;
    };
    for (const int number : family.individuals) family.generations = std::max(family.generations, generation(number));
  }
};

}  // namespace

int Family::individual_of(int person) const {
  if (person < 1 || person >= static_cast<int>(owner.size())) return 0;
  return owner[static_cast<std::size_t>(person)];
}

const Individual& Family::individual(int number) const {
  static const Individual nobody;
  if (number < 1 || number >= static_cast<int>(by_number.size())) return nobody;
  return by_number[static_cast<std::size_t>(number)];
}

Family read_family() {
  Reader reader;
  reader.read_records();
  reader.find_owners();
  reader.make_individuals();
  reader.add_children();
  reader.add_siblings();
  reader.count_generations();
  reader.family.owner = std::move(reader.owner);
  return std::move(reader.family);
}

}  // namespace site
