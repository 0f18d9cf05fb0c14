// `kinroll persons [TEXT]`: the person table as scripts want it, one line a person record:
// number, sex, name, birth and death date, father, mother and spouse numbers.
#include <algorithm>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "charts/database/person_table.h"
#include "charts/database/records.h"
#include "cli/command.h"
#include "cli/data_base.h"
#include "cli/output.h"
#include "console/cp437.h"

namespace cli {
namespace {

enum class Format { text, tsv, json };

struct PersonsOptions {
  std::string text;
  Format format = Format::text;
  std::string data = ".";
  Encoding encoding = Encoding::utf8;
};

struct PersonLine {
  int number;
  std::string sex;  // M, F, or U for a code that is neither
  std::string name;
  std::string born;  // the date field without its blanks; empty when blank
  std::string died;
  int father;  // 0 for none
  int mother;
  int spouse;
};

std::string trimmed(const std::string& field) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

PersonLine person_line(int n) {
  const charts::PersonEntry& entry = charts::person(n);
  const std::string& record = charts::read_person_record(n);
  const char sex = charts::field_text(record, charts::person_field::sex)[0];
  return PersonLine{n,
                    sex == '1' ? "M" : sex == '2' ? "F" : "U",
                    entry.name,
                    trimmed(charts::field_text(record, charts::person_field::birth_date)),
                    trimmed(charts::field_text(record, charts::person_field::death_date)),
                    entry.father,
                    entry.mother,
                    entry.spouse};
}

// `text` cut or filled with blanks to `width` characters, appended to `line`.
void append_left(std::string& line, const std::string& text, std::size_t width) {
  line.append(text, 0, std::min(text.size(), width));
  if (text.size() < width) line.append(width - text.size(), ' ');
}

void append_right(std::string& line, int value, std::size_t width) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto size = static_cast<std::size_t>(end - digits);
  if (size < width) line.append(width - size, ' ');
  line.append(digits, size);
}

// Columns as wide as the fields of the person record, so that the lines align; a longer
// value (a name never is) widens its own line only.
std::string text_line(const PersonLine& p) {
  std::string line;
  line.reserve(80);
  append_right(line, p.number, 3);
  line += ' ';
  line += p.sex;
  line += ' ';
  append_left(line, p.name, std::max<std::size_t>(26, p.name.size()));
  line += ' ';
  append_left(line, p.born, 9);
  line += ' ';
  append_left(line, p.died, 9);
  for (const int link : {p.father, p.mother, p.spouse}) {
    line += ' ';
    append_right(line, link, 3);
  }
  return line;
}

// The texts turned one by one: the tabs between them must stay tabs, not become the glyph a
// code page 437 line shows for code 9.
std::string tsv_line(const PersonLine& p, Encoding encoding) {
  auto text = [encoding](const std::string& cp437) {
    return encoding == Encoding::utf8 ? console::cp437::to_utf8(cp437) : cp437;
  };
  return std::to_string(p.number) + "\t" + p.sex + "\t" + text(p.name) + "\t" + text(p.born) + "\t" + text(p.died) +
         "\t" + std::to_string(p.father) + "\t" + std::to_string(p.mother) + "\t" + std::to_string(p.spouse);
}

// Keys stay in the order of the text columns, so a person reads the same in every format.
nlohmann::ordered_json json_of(const PersonLine& p) {
  auto link = [](int n) { return n == 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(n); };
  // A date field may hold any byte of the code page, as a name may.
  auto date = [](const std::string& d) {
    return d.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(console::cp437::to_utf8(d));
  };
  return {{"number", p.number},
          {"sex", p.sex},
          {"name", console::cp437::to_utf8(p.name)},
          {"born", date(p.born)},
          {"died", date(p.died)},
          {"father", link(p.father)},
          {"mother", link(p.mother)},
          {"spouse", link(p.spouse)}};
}

int list_persons(const PersonsOptions& o) {
  const std::string text = data_base_text(o.text, o.encoding, "TEXT");
  open_data(o.data);
  const std::vector<int> listed = records_named(text);
  // As for a chart's PERSON: a script learns from the status that nobody is there.
  if (listed.empty() && !text.empty()) throw Failure{1, "TEXT '" + o.text + "': fits nobody in the data base"};
  LineOutput out(o.encoding);
  if (o.format == Format::text) out.line("No. S Name                       Born      Died      Fa. Mo. Sp.");
  if (o.format == Format::tsv) out.raw_line("number\tsex\tname\tborn\tdied\tfather\tmother\tspouse");
  // JSON is UTF-8 whatever the encoding; it goes out in one piece, as one array.
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const int n : listed) {
    const PersonLine p = person_line(n);
    switch (o.format) {
      case Format::text: out.line(text_line(p)); break;
      case Format::tsv: out.raw_line(tsv_line(p, o.encoding)); break;
      case Format::json: all.push_back(json_of(p)); break;
    }
  }
  if (o.format == Format::json) out.raw_line(all.dump(2));
  out.flush();
  return 0;
}

Runner setup_persons_command(CLI::App* command) {
  auto o = std::make_shared<PersonsOptions>();
  command->footer(
      "Columns: number, sex (M, F, U), name, birth and death date, father, mother, spouse (0 for none).\n"
      "Examples:\n"
      "  kinroll persons Sjöberg\n"
      "  kinroll persons --format tsv | cut -f1,3");
  command->add_option("TEXT", o->text, "Part of the name; capitals and accents may differ")->type_name("NAME");
  command
      ->add_option_function<std::string>(
          "--format",
          [o](const std::string& name) { o->format = name == "tsv" ? Format::tsv : name == "json" ? Format::json : Format::text; },
          "text (aligned, the default), tsv or json")
      ->check(CLI::IsMember({"text", "tsv", "json"}))
      ->option_text("text|tsv|json");
  add_data_option(*command, o->data);
  add_encoding_option(*command, o->encoding);
  return [o] { return list_persons(*o); };
}

const bool registered = register_command(
    {20, "persons", "List the persons whose name holds TEXT (all without it)", setup_persons_command});

}  // namespace
}  // namespace cli
