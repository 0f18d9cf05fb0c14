// The export: individuals from principal records, families from marriage records and from
// the parents of each child, written with the header and trailer of GEDCOM 5.5.1.
#include "exchange/gedcom_export.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "console/cp437.h"
#include "exchange/gedcom_dates.h"
#include "exchange/gedcom_lines.h"
#include "exchange/person_names.h"

namespace exchange {
namespace {

namespace field = charts::person_field;

std::string trimmed_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string utf8(const std::string& cp437) { return console::cp437::to_utf8(cp437); }

// The person records, copied out of the one record buffer the readers share.
std::vector<std::string> person_records() {
  std::vector<std::string> records(1);
  for (int n = 1; n <= charts::person_count; ++n) records.push_back(charts::read_person_record(n));
  return records;
}

struct Family {
  int husband = 0;  // record numbers; 0 none
  int wife = 0;
  int marriage_record = 0;  // the record whose marriage date and place are written; 0 none
  std::vector<int> children;  // principal record numbers
};

class Exporter {
 public:
  Exporter(const charts::DataBaseCheck& data_check, const std::vector<RecordIdentity>& identities)
      : data_check_(data_check), identities_(identities), records_(person_records()) {
    for (const auto& finding : data_check.findings)
      if (finding.file == charts::kPersonFile && charts::is_damaged_link(finding))
        damaged_.insert({finding.record, finding.field.position});
  }

  ExportedGedcom run(const std::string& today, const std::string& version) {
    find_individuals();
    name_individuals();
    find_marriages();
    find_parents();
    spouse_families_.assign(static_cast<std::size_t>(count()) + 1, {});
    for (std::size_t f = 0; f < families_.size(); ++f) {
      const Family& family = families_[f];
      if (family.husband > 0) spouse_families_[static_cast<std::size_t>(individual_[static_cast<std::size_t>(family.husband)])].push_back(f);
      if (family.wife > 0 && (family.husband <= 0 || individual_[static_cast<std::size_t>(family.wife)] != individual_[static_cast<std::size_t>(family.husband)]))
        spouse_families_[static_cast<std::size_t>(individual_[static_cast<std::size_t>(family.wife)])].push_back(f);
    }
    // A person's FAMS lines in the order of the person's marriage records: that order is the
    // order of the marriages, which the import gives back.
    for (int n = 1; n <= count(); ++n) {
      auto record_in = [this, n](std::size_t f) {
        const Family& family = families_[f];
        return family.husband > 0 && individual_[static_cast<std::size_t>(family.husband)] == n ? family.husband : family.wife;
      };
      auto& own = spouse_families_[static_cast<std::size_t>(n)];
      std::stable_sort(own.begin(), own.end(), [&](std::size_t a, std::size_t b) { return record_in(a) < record_in(b); });
    }
    header(today, version);
    for (int n = 1; n <= count(); ++n)
      if (individual_[static_cast<std::size_t>(n)] == n) write_individual(n);
    for (std::size_t f = 0; f < families_.size(); ++f) write_family(f);
    out_.line(0, "TRLR");
    result_.text = out_.output();
    return result_;
  }

 private:
  const charts::DataBaseCheck& data_check_;
  const std::vector<RecordIdentity>& identities_;
  std::vector<std::string> xrefs_;          // principal record -> its xref
  const std::vector<std::string> records_;  // record n at index n
  std::set<std::pair<int, int>> damaged_;   // (record, field position) of damaged person links
  std::map<int, std::string> places_;       // place number -> its text, read once
  std::vector<std::vector<std::size_t>> spouse_families_;  // principal record -> its FAMS
  GedcomWriter out_;
  ExportedGedcom result_;
  std::vector<int> individual_;  // record -> its principal record
  std::vector<Family> families_;
  std::map<std::pair<int, int>, std::size_t> family_of_pair_;
  std::map<int, std::size_t> child_family_;  // principal record -> its FAMC

  int count() const { return static_cast<int>(records_.size()) - 1; }
  const std::string& record(int n) const { return records_[static_cast<std::size_t>(n)]; }
  // A person link as the charts follow it, left out where the data base check finds it damaged.
  int link(int n, charts::Field f) const {
    if (damaged_.count({n, f.position}) > 0) return 0;
    const int value = charts::person_link(record(n), f);
    return value <= count() ? value : 0;
  }
  char sex_of(int n) const { return charts::field_text(record(individual_[static_cast<std::size_t>(n)]), field::sex)[0]; }

  void find_individuals() {
    individual_.assign(static_cast<std::size_t>(count()) + 1, 0);
    for (int n = 1; n <= count(); ++n) {
      // A marriage record behind no principal record before it stands for a person of its own.
      const int principal = charts::is_additional_marriage(record(n)) ? link(n, field::principal) : 0;
      individual_[static_cast<std::size_t>(n)] = principal > 0 && principal < n ? individual_[static_cast<std::size_t>(principal)] : n;
    }
  }

  std::size_t family(int a, int b) {
    const std::pair<int, int> key = std::minmax(a, b);
    if (const auto found = family_of_pair_.find(key); found != family_of_pair_.end()) return found->second;
    families_.push_back({a, b, 0, {}});
    family_of_pair_[key] = families_.size() - 1;
    return families_.size() - 1;
  }

  const RecordIdentity* identity(int n) const {
    if (n < 1 || static_cast<std::size_t>(n) > identities_.size()) return nullptr;
    return &identities_[static_cast<std::size_t>(n - 1)];
  }

  // Each individual's xref: the one it came with, or "I" and its record number; a name
  // taken twice (or by a number) is made unique by a suffix.
  void name_individuals() {
    xrefs_.assign(static_cast<std::size_t>(count()) + 1, "");
    std::set<std::string> taken;
    for (int n = 1; n <= count(); ++n)
      if (individual_[static_cast<std::size_t>(n)] == n && identity(n) && sound_xref(identity(n)->xref) &&
          taken.insert(identity(n)->xref).second)
        xrefs_[static_cast<std::size_t>(n)] = identity(n)->xref;
    for (int n = 1; n <= count(); ++n) {
      if (individual_[static_cast<std::size_t>(n)] != n || !xrefs_[static_cast<std::size_t>(n)].empty()) continue;
      std::string xref = "I" + std::to_string(n);
      for (int k = 2; !taken.insert(xref).second; ++k) xref = "I" + std::to_string(n) + "-" + std::to_string(k);
      xrefs_[static_cast<std::size_t>(n)] = xref;
    }
  }

  bool has_marriage_fields(int n) const {
    const int place = charts::field_value(record(n), field::marriage_place);
    return !trimmed_right(charts::field_text(record(n), field::marriage_date)).empty() ||
           (place > 0 && place <= data_check_.place_records);
  }

  // The family of one parent alone: the pair of the record and none, kept apart by side.
  std::size_t single_family(int father, int mother) {
    const std::size_t f = family(father != 0 ? father : -mother, 0);
    families_[f].husband = father;
    families_[f].wife = mother;
    return f;
  }

  // One family per pair of marriage records, whichever of the two names the other first; a
  // marriage with a date or place but no spouse recorded is a family of one spouse.
  void find_marriages() {
    for (int n = 1; n <= count(); ++n) {
      const int spouse = link(n, field::spouse);
      if (spouse == 0 && has_marriage_fields(n)) {
        const std::size_t f = sex_of(n) == '2' ? single_family(0, n) : single_family(n, 0);
        if (families_[f].marriage_record == 0) families_[f].marriage_record = n;
        continue;
      }
      if (spouse == 0 || individual_[static_cast<std::size_t>(spouse)] == individual_[static_cast<std::size_t>(n)]) continue;
      const bool known = family_of_pair_.count(std::pair<int, int>(std::minmax(n, spouse))) > 0;
      Family& f = families_[family(n, spouse)];
      if (known) continue;
      f.marriage_record = n;
      // HUSB and WIFE by sex; a couple of one sex, or of unknown sex, keeps its record order.
      if (sex_of(n) == '2' || (sex_of(n) != '1' && sex_of(spouse) == '1')) std::swap(f.husband, f.wife);
    }
  }

  void find_parents() {
    for (int n = 1; n <= count(); ++n) {
      if (individual_[static_cast<std::size_t>(n)] != n) continue;  // additional records repeat the parents
      // A person cannot be a child of a family of his own.
      int father = link(n, field::father);
      int mother = link(n, field::mother);
      if (father != 0 && individual_[static_cast<std::size_t>(father)] == n) father = 0;
      if (mother != 0 && individual_[static_cast<std::size_t>(mother)] == n) mother = 0;
      // One person as both parents is one parent: the mother when recorded as a woman.
      if (father != 0 && mother != 0 && individual_[static_cast<std::size_t>(father)] == individual_[static_cast<std::size_t>(mother)]) {
        result_.warnings.push_back("person " + std::to_string(n) + ", " + utf8(trimmed_right(charts::person(n).name)) +
                                   ", has one person as father and mother; kept as " +
                                   (sex_of(mother) == '2' ? "the mother" : "the father") + " alone");
        (sex_of(mother) == '2' ? father : mother) = 0;
      }
      if (father == 0 && mother == 0) continue;
      std::size_t f = 0;
      if (father != 0 && mother != 0) {
        f = family(father, mother);
        // The children say who is father and who is mother, whatever the sexes recorded.
        if (families_[f].children.empty()) {
          families_[f].husband = father;
          families_[f].wife = mother;
        }
      } else {
        f = single_family(father, mother);
      }
      families_[f].children.push_back(n);
      child_family_[n] = f;
    }
  }

  // The note pad lines of a chain, at most the 10 lines the charts read; a link past the end
  // of the note pad file ends it (the data base check names it).
  std::vector<std::string> note_lines(int start) const {
    std::vector<std::string> lines;
    for (int k = start; k > 0 && k <= data_check_.note_records && lines.size() < 10;) {
      const std::string note = charts::read_note_record(k);
      lines.push_back(trimmed_right(charts::field_text(note, charts::note_field::text)));
      k = charts::field_value(note, charts::note_field::next);
    }
    return lines;
  }

  const std::string& xref_of(int record) const { return xrefs_[static_cast<std::size_t>(individual_[static_cast<std::size_t>(record)])]; }
  static std::string family_xref(std::size_t f) { return "F" + std::to_string(f + 1); }

  void header(const std::string& today, const std::string& version) {
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    out_.line(0, "HEAD");
    out_.line(1, "SOUR", "KINROLL");
    out_.line(2, "VERS", version);
    out_.line(2, "NAME", "Kinroll");
    if (today.size() == 10) {
      const int month = std::stoi(today.substr(0, 2));
      const int day = std::stoi(today.substr(3, 2));
      if (month >= 1 && month <= 12) out_.line(1, "DATE", std::to_string(day) + " " + months[month - 1] + " " + today.substr(6, 4));
    }
    out_.pointer(1, "SUBM", "U1");
    out_.line(1, "GEDC");
    out_.line(2, "VERS", "5.5.1");
    out_.line(2, "FORM", "LINEAGE-LINKED");
    out_.line(1, "CHAR", "UTF-8");
    out_.line(0, "SUBM", "", "U1");
    out_.line(1, "NAME", "Kinroll");
  }

  void event(const char* tag, charts::Field date_field, int n, charts::Field place_field) {
    const std::string date = utf8(gedcom_date(charts::field_text(record(n), date_field)));
    const int place = charts::field_value(record(n), place_field);
    if (place > 0 && place <= data_check_.place_records && places_.count(place) == 0)
      places_[place] = utf8(trimmed_right(charts::read_place(place)));
    const std::string place_text = place > 0 && place <= data_check_.place_records ? places_[place] : "";
    if (date.empty() && place_text.empty()) return;
    out_.line(1, tag);
    if (!date.empty()) out_.line(2, "DATE", date);
    if (!place_text.empty()) out_.line(2, "PLAC", place_text);
  }

  void write_individual(int n) {
    ++result_.individuals;
    out_.line(0, "INDI", "", xref_of(n));
    // The surname's place, counted in the field's characters, as one in UTF-8 bytes. A name
    // whose file gave it no surname goes back without slashes.
    const std::string field_name = trimmed_right(charts::person(n).name);
    std::size_t start = 0, length = 0;
    const RecordIdentity* id = identity(n);
    if (id && id->surname_length > 0 &&
        static_cast<std::size_t>(id->surname_start - 1 + id->surname_length) <= field_name.size()) {
      start = utf8(field_name.substr(0, static_cast<std::size_t>(id->surname_start - 1))).size();
      length = utf8(field_name.substr(static_cast<std::size_t>(id->surname_start - 1), static_cast<std::size_t>(id->surname_length))).size();
    }
    GedcomName name = gedcom_name(utf8(field_name), start, length);
    if (id && !id->xref.empty() && id->surname_length == 0) name = GedcomName{utf8(field_name), utf8(field_name), ""};
    if (!name.value.empty()) {
      out_.line(1, "NAME", name.value);
      if (!name.given.empty()) out_.line(2, "GIVN", name.given);
      if (!name.surname.empty()) out_.line(2, "SURN", name.surname);
    }
    const char sex = charts::field_text(record(n), field::sex)[0];
    out_.line(1, "SEX", sex == '1' ? "M" : sex == '2' ? "F" : "U");
    event("BIRT", field::birth_date, n, field::birth_place);
    event("DEAT", field::death_date, n, field::death_place);
    // A chain that runs past the note pad file keeps the lines before the break.
    const std::vector<std::string> lines = note_lines(charts::field_value(record(n), field::note_start));
    if (!lines.empty()) {
      std::string text;
      for (const auto& line : lines) text += utf8(line) + "\n";
      text.pop_back();
      out_.text(1, "NOTE", text);
    }
    for (const std::size_t f : spouse_families_[static_cast<std::size_t>(n)]) out_.pointer(1, "FAMS", family_xref(f));
    if (const auto found = child_family_.find(n); found != child_family_.end()) out_.pointer(1, "FAMC", family_xref(found->second));
  }

  void write_family(std::size_t f) {
    const Family& family = families_[f];
    ++result_.families;
    out_.line(0, "FAM", "", family_xref(f));
    if (family.husband > 0) out_.pointer(1, "HUSB", xref_of(family.husband));
    if (family.wife > 0) out_.pointer(1, "WIFE", xref_of(family.wife));
    if (family.marriage_record > 0) event("MARR", field::marriage_date, family.marriage_record, field::marriage_place);
    for (const int child : family.children) out_.pointer(1, "CHIL", xref_of(child));
  }
};

// The findings whose links the export leaves out.
bool left_out(const charts::Finding& finding) {
  return charts::is_damaged_link(finding) || finding.kind == charts::FindingKind::place_past_end ||
         finding.kind == charts::FindingKind::note_past_end;
}

}  // namespace

ExportedGedcom export_gedcom(const charts::DataBaseCheck& data_check, const std::string& today,
                             const std::string& version, const std::vector<RecordIdentity>& identities) {
  ExportedGedcom result = Exporter(data_check, identities).run(today, version);
  for (const auto& finding : data_check.findings)
    if (left_out(finding)) {
      std::string line = console::cp437::to_utf8(charts::finding_line(finding));
      if (line.starts_with("./")) line.erase(0, 2);  // the folder is the one the user named
      result.warnings.push_back(line + "; left out of the export");
    }
  return result;
}

}  // namespace exchange
