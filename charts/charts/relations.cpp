// The relationship chart: a marriage, a common ancestor within six generations of both, or an
// in-law link through the parents of one person's spouse, stated in both directions. One
// individual is known by its principal number, whichever of its records a link reaches.
#include "charts/charts/relations.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "charts/charts/chart_frame.h"
#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "charts/interaction/messages.h"
#include "charts/interaction/selection.h"
#include "charts/output/report.h"
#include "charts/shell/settings.h"
#include "console/console.h"

namespace charts {
namespace {

constexpr int kMaxDistance = 6;
// Generations 0 to 6: slots 1 to 2^7 - 1.
constexpr int kSearchSlots = 127;
constexpr int kSpouseSlots = 3;

using SearchTable = std::array<int, kSearchSlots + 1>;  // index 0 unused
using InLawTable = std::array<int, kSpouseSlots + 1>;   // index 0 unused

constexpr const char* kSameIndividual = "Same Individual for 1st and 2nd SELECT ... ";
constexpr const char* kInLawMark = "-in-law";

struct RoleWords {
  const char* spouse;
  const char* parent;
  const char* child;
  const char* sibling;
  const char* uncle;
  const char* nephew;
};

constexpr RoleWords kMaleWords{"Husband", "Father", "Son", "Brother", "Uncle", "Nephew"};
constexpr RoleWords kFemaleWords{"Wife", "Mother", "Daughter", "Sister", "Aunt", "Niece"};
// A person record whose sex code is neither "1" nor "2" still gets a whole name.
constexpr RoleWords kNeutralWords{"Spouse", "Parent", "Child", "Sibling", "Uncle/Aunt", "Nephew/Niece"};

constexpr std::array<const char*, 6> kCousinDegrees{"", "First", "Second", "Third", "Fourth", "Fifth"};
constexpr std::array<const char*, 5> kRemovals{"", "Once", "Twice", "Thrice", "Four Times"};

const RoleWords& words_for(char sex) {
  if (sex == '1') return kMaleWords;
  if (sex == '2') return kFemaleWords;
  return kNeutralWords;
}

std::string greats(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "Great-";
  return text;
}

// A direct line of `distance` generations: Father, Grand Father, Great-Grand Father, ...
std::string line_name(int distance, const char* word) {
  std::string text = greats(distance - 2);
  if (distance >= 2) text += "Grand ";
  return text + word;
}

char sex_code(int person_number) {
  return field_text(read_person_record(person_number), person_field::sex)[0];
}

// Generations 1 to 6 come from the person table as its links stand; only then is every
// slot turned into the individual it stands for, so a parent linked by an additional
// marriage record meets the same parent linked by the principal record.
SearchTable ancestor_search_table(int person_number) {
  SearchTable table{};
  table[1] = person_number;
  for (int k = 1; 2 * k + 1 <= kSearchSlots; ++k) {
    const PersonEntry& entry = person(table[static_cast<std::size_t>(k)]);
    table[static_cast<std::size_t>(2 * k)] = entry.father;
    table[static_cast<std::size_t>(2 * k + 1)] = entry.mother;
  }
  for (int& slot : table) slot = principal_number(slot);
  return table;
}

// The spouse named in the selected record and that spouse's parents, as that spouse's own
// record gives them.
InLawTable spouse_table(int person_number) {
  const int spouse = person(person_number).spouse;
  InLawTable table{};
  table[1] = spouse;
  table[2] = person(spouse).father;
  table[3] = person(spouse).mother;
  for (int& slot : table) slot = principal_number(slot);
  return table;
}

// True when any record of the individual whose principal record is `principal` names a
// spouse who is the individual `other`. Those records are the principal record, the
// additional marriage records directly behind it, and the record that was selected.
bool married_to(int selected, int principal, int other) {
  if (principal_number(person(selected).spouse) == other) return true;
  if (principal_number(person(principal).spouse) == other) return true;
  for (int r = principal + 1; r <= std::min(person_count, kMaxPersons); ++r) {
    const std::string& record = read_person_record(r);
    if (!is_additional_marriage(record) || person_link(record, person_field::principal) != principal) break;
    if (principal_number(person(r).spouse) == other) return true;
  }
  return false;
}

struct Distances {
  int g1;
  int g2;
};

std::optional<Distances> common_ancestor(const SearchTable& first, const SearchTable& second) {
  for (int i = 1; i <= kSearchSlots; ++i) {
    const int ancestor = first[static_cast<std::size_t>(i)];
    if (ancestor == 0) continue;
    for (int j = 1; j <= kSearchSlots; ++j) {
      if (second[static_cast<std::size_t>(j)] == ancestor) return Distances{slot_generation(i), slot_generation(j)};
    }
  }
  return std::nullopt;
}

// A parent of the 1st individual's spouse who is the 2nd individual or one of its parents.
std::optional<Distances> through_first_spouse(const InLawTable& in_law, const SearchTable& second) {
  for (int i = 2; i <= kSpouseSlots; ++i) {
    const int parent = in_law[static_cast<std::size_t>(i)];
    if (parent == 0) continue;
    for (int j = 1; j <= kSpouseSlots; ++j) {
      if (second[static_cast<std::size_t>(j)] == parent) return Distances{1, slot_generation(j)};
    }
  }
  return std::nullopt;
}

std::optional<Distances> through_second_spouse(const InLawTable& in_law, const SearchTable& first) {
  for (int j = 2; j <= kSpouseSlots; ++j) {
    const int parent = in_law[static_cast<std::size_t>(j)];
    if (parent == 0) continue;
    for (int i = 1; i <= kSpouseSlots; ++i) {
      if (first[static_cast<std::size_t>(i)] == parent) return Distances{slot_generation(i), 1};
    }
  }
  return std::nullopt;
}

// Names are those of the principal records; the sex codes those of the selected records.
void write_statement(const std::string& name1, const std::string& name2, char sex1, Distances d,
                     const std::string& in_law_mark) {
  write_report_line(name1 + " is " + name2 + "'s " + relationship_name(d.g1, d.g2, sex1) + in_law_mark);
  const char sex2 = sex_code(settings.second_person);
  write_report_line(name2 + " is " + name1 + "'s " + relationship_name(d.g2, d.g1, sex2) + in_law_mark);
  write_report_line(" ");
}

void write_not_related(const std::string& name1, const std::string& name2) {
  write_report_line(name1 + " and " + name2 + " ...");
  write_report_line("   are not related ... or relationship exceeds 6 generations.");
}

void end_relations_chart() {
  wait_for_escape();
  console::set_colour(settings.text_colour, settings.background_colour);
  console::set_border(settings.background_colour);
  console::clear_screen();
}

}  // namespace

int principal_number(int person_number) {
  if (person_number <= 0 || person_number > kMaxPersons) return 0;
  const int principal = person_link(read_person_record(person_number), person_field::principal);
  return principal > 0 ? principal : person_number;
}

int slot_generation(int slot) {
  int generation = 0;
  for (int s = std::clamp(slot, 1, kSearchSlots); s > 1; s /= 2) ++generation;
  return generation;
}

std::string relationship_name(int g1, int g2, char sex) {
  g1 = std::clamp(g1, 0, kMaxDistance);
  g2 = std::clamp(g2, 0, kMaxDistance);
  const RoleWords& words = words_for(sex);
  if (g1 == 0 && g2 == 0) return words.spouse;
  if (g1 == 0) return line_name(g2, words.parent);
  if (g2 == 0) return line_name(g1, words.child);
  if (g1 == 1 && g2 == 1) return words.sibling;
  if (g1 == 1) return greats(g2 - 2) + words.uncle;
  if (g2 == 1) return greats(g1 - 2) + words.nephew;
  // A cousin name without a removal keeps the blank behind "Cousin".
  std::string name = std::string(kCousinDegrees[static_cast<std::size_t>(std::min(g1, g2) - 1)]) + " Cousin ";
  if (g1 != g2) name += std::string(kRemovals[static_cast<std::size_t>(std::abs(g1 - g2))]) + " Removed";
  return name;
}

void run_relations_chart() {
  clear_window_area();
  if (!require_selection()) return;
  if (settings.second_person == 0) {
    show_message("Use ", "SELECT", " option before RUN ... ");
    return;
  }
  if (settings.second_person == settings.selected_person) {
    show_message(kSameIndividual, "", "");
    return;
  }

  chart_width = 80;
  chart_title_block("RELATIONSHIPS to ");

  const char sex1 = sex_code(settings.selected_person);
  const SearchTable first = ancestor_search_table(settings.selected_person);
  const SearchTable second = ancestor_search_table(settings.second_person);
  // A principal record and one of its additional marriage records: the heading stands,
  // the message's own pause is the only one, and the screen is left as it is.
  if (first[1] == second[1]) {
    show_message(kSameIndividual, "", "");
    return;
  }

  const std::string& name1 = person(first[1]).name;
  const std::string& name2 = person(second[1]).name;

  // A marriage may be recorded in any record of either individual: a man selected by his
  // principal record is still the husband of the wife of his second marriage.
  if (married_to(settings.selected_person, first[1], second[1]) ||
      married_to(settings.second_person, second[1], first[1])) {
    write_statement(name1, name2, sex1, Distances{0, 0}, "");
  } else if (const auto blood = common_ancestor(first, second)) {
    write_statement(name1, name2, sex1, *blood, "");
  } else if (const auto in_law = through_first_spouse(spouse_table(settings.selected_person), second)) {
    write_statement(name1, name2, sex1, *in_law, kInLawMark);
  } else if (const auto other_in_law = through_second_spouse(spouse_table(settings.second_person), first)) {
    write_statement(name1, name2, sex1, *other_in_law, kInLawMark);
  } else {
    write_not_related(name1, name2);
  }
  end_relations_chart();
}

}  // namespace charts
