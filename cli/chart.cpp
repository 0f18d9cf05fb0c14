// `kinroll chart`: the charts program's own chart code, run unattended, with the lines the
// Diskette-File would get written to standard output.
#include "cli/chart.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include "charts/charts/ancestors.h"
#include "charts/charts/pedigree.h"
#include "cli/chart_drawing.h"
#include "cli/command.h"
#include "charts/shell/settings.h"
#include "cli/data_base.h"
#include "console/console.h"
#include "console/cp437.h"

namespace cli {
namespace {

// The GENERATIONS prompt takes two characters and asks again for a value not above 0.
constexpr int kMaxGenerations = 99;

// A pedigree and an ancestors chart stop at their last generation, and a family group
// sheet, a relationship and a scan have none: a request beyond that is said, not dropped.
void say_generations_shown(charts::ChartKind kind, const ChartOptions& o) {
  // The default of 4 was not asked for, so a family sheet without -g draws no notice.
  if (!o.generations_given) return;
  // chart_request_of runs check_generations first, so the text is one or two digits here and stoi
  // cannot throw.
  const int asked = std::stoi(o.generations);
  auto notice = [](const std::string& text) { std::cerr << "kinroll: notice: " << text << '\n'; };
  switch (kind) {
    case charts::ChartKind::pedigree:
    case charts::ChartKind::ancestors: {
      const bool pedigree = kind == charts::ChartKind::pedigree;
      const int most = pedigree ? charts::kPedigreeGenerations : charts::kAncestorsGenerations;
      // With the limit of 8 that the help text gives for a pedigree, -g 9 brings the notice and -g
      // 8 does not. The request still carries the 9: this function only reports, and the chart
      // does the cutting.
      if (asked > most)
        notice("--generations " + o.generations + ": " + (pedigree ? "a pedigree" : "an ancestors") + " chart has " +
               std::to_string(most) + " generations at most; it shows " + std::to_string(most));
      return;
    }
    // No limit is announced for descendants; any number that passed the check goes through
    // unremarked.
    case charts::ChartKind::descendants: return;
    case charts::ChartKind::family:
    case charts::ChartKind::relations:
    case charts::ChartKind::scan:
      notice("--generations: a " + std::string(kind == charts::ChartKind::family ? "family group sheet" : kind == charts::ChartKind::relations ? "relationship" : "names scan") +
             " has no generations; it is left aside");
      return;
  }
}

void check_generations(const std::string& text) {
  // The length is tested before stoi, so a long row of digits is refused here and cannot overflow
  // it. "07" passes as 7, "00" is all digits but falls below 1, and "-1", "4a" and "007" fail this
  // line.
  const bool digits = !text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoi(text) < 1 || std::stoi(text) > kMaxGenerations)
    throw Failure{2, "--generations " + text + ": must be a whole number from 1 to 99"};
}

// Lines go to the output as the chart run hands them over, not collected first as
// write_drawn_chart does, so a run that ends in a message may already have written part of a
// chart.
int write_text_chart(const ChartOptions& options) {
  const charts::ChartRequest request = chart_request_of(options);
  LineOutput out(options.encoding);
  const std::vector<std::string> messages =
      charts::run_chart(request, [&out](const std::string& line) { out.line(line); });
  // Flushed before the messages are looked at, so the lines made so far come out ahead of the
  // error and its status 1.
  out.flush();
  // The runner met something the program would have said on row 25.
  if (!messages.empty()) throw Failure{1, chart_message(messages.front())};
  return 0;
}

Runner setup_chart_command(CLI::App* command) {
  // Both objects are bound by reference to CLI11 options and read by the runner after parsing, so
  // they must outlive this function; the lambda's copies of the pointers see to that.
  auto options = std::make_shared<ChartOptions>();
  auto drawing = std::make_shared<DrawingOptions>();
  command->footer(
      "PERSON is a person number or a piece of a name that fits one person; for scan it is the\n"
      "partial name. Examples:\n"
      "  kinroll chart descendants 11 -g 9 --dates\n"
      "  kinroll chart relations Ingrid --second 40\n"
      "  kinroll chart scan Sj --data ~/family\n"
      "  kinroll chart pedigree 68 --dates --format svg -o ingrid.svg\n"
      "  kinroll chart family 40 --format pdf --paper Letter -o gustav.pdf");
  add_chart_options(*command, *options);
  add_drawing_options(*command, *drawing);
  // The choice between the two writers waits until the runner is called, since the options still
  // hold their defaults during setup.
  return [options, drawing] {
    return wants_drawing(*drawing) ? write_drawn_chart(*options, *drawing) : write_text_chart(*options);
  };
}

const bool registered = register_command({10, "chart", "Write a chart as the Diskette-File gets it", setup_chart_command});

}  // namespace

void add_chart_options(CLI::App& command, ChartOptions& o) {
  command.add_option("KIND", o.kind, "pedigree, ancestors, descendants, family, relations or scan")
      ->required()
      ->check(CLI::IsMember({"pedigree", "ancestors", "descendants", "family", "relations", "scan"}));
  command.add_option("PERSON", o.person, "Person number or name text (scan: the partial name)")->required();
  // The callback runs only when the option is on the command line. The text alone could not tell a
  // typed `-g 4` from the default, and say_generations_shown needs to know.
  command.add_option("-g,--generations", o.generations, "Generations to chart (default 4; pedigree 8 at most, ancestors 11)")
      ->option_text("N")
      ->each([&o](const std::string&) { o.generations_given = true; });
  command.add_flag("--dates", o.dates, "Birth and death dates");
  command.add_flag("--ids", o.ids, "Person numbers");
  command.add_flag("--notes", o.notes, "The note pad of the person");
  command.add_option("--second", o.second, "The 2nd individual of a relations chart")->option_text("PERSON");
  command.add_flag("--printer", o.printer, "Send the chart to the printer too, as PRINTER YES does");
  add_data_option(command, o.data);
  add_encoding_option(command, o.encoding);
}

charts::ChartRequest chart_request_of(const ChartOptions& o) {
  // Dereferenced without a test: the IsMember list in add_chart_options lets only known words
  // through. A kind added to that list must be known to chart_kind_named as well.
  const charts::ChartKind kind = *charts::chart_kind_named(o.kind);
  check_generations(o.generations);
  // The option checks come before open_data, so wrong usage gives status 2 whatever state the data
  // base is in.
  if (kind == charts::ChartKind::relations && o.second.empty())
    throw Failure{2, "relations: --second PERSON names the 2nd individual"};
  if (kind != charts::ChartKind::relations && !o.second.empty())
    throw Failure{2, "--second: only a relations chart has a 2nd individual"};
  const std::string person_text = data_base_text(o.person, o.encoding, "PERSON");
  const std::string second_text = data_base_text(o.second, o.encoding, "--second");

  const charts::DataBaseLoad load = open_data(o.data);
  // An empty data base is a problem in the data, hence status 1. Caught here, it is not reported
  // as a PERSON who fits nobody.
  if (load.persons == 0) throw Failure{1, charts::settings.db1_file_name + ": the data base holds nobody"};

  charts::ChartRequest request;
  request.kind = kind;
  // A scan keeps its text as a partial name that may fit many or none; the other kinds need
  // exactly one person. The name as typed goes along with the converted text.
  if (kind == charts::ChartKind::scan) {
    request.scan_text = person_text;
  } else {
    request.person = resolve_person(person_text, "PERSON", o.person);
  }
  if (kind == charts::ChartKind::relations) request.second_person = resolve_person(second_text, "--second", o.second);
  request.generations = o.generations;
  // Comes after both persons are resolved, so a request that fails on a name shows that error
  // without a notice before it.
  say_generations_shown(kind, o);
  request.dates = o.dates;
  request.ids = o.ids;
  request.notes = o.notes;
  request.printer = o.printer;
  return request;
}

// Takes the dots off first, then rewrites a printer failure, then converts to UTF-8. With
// KINROLL_PRINTER unset, "Printer error: no paper ..." becomes "Printer error: no paper" and then
// "Printer (LPT1.PRN): no paper".
std::string chart_message(std::string message) {
  constexpr std::string_view kDots = " ...";
  // The size test must come first: for a message under four characters the unsigned subtraction
  // would wrap round and compare would throw.
  if (message.size() >= kDots.size() && message.compare(message.size() - kDots.size(), kDots.size(), kDots) == 0)
    message.erase(message.size() - kDots.size());
  constexpr std::string_view kPrinterError = "Printer error: ";
  // rfind with position 0 can match only at the start, so the same words further inside a message
  // are left alone.
  if (message.rfind(kPrinterError, 0) == 0) {
    const char* printer = std::getenv("KINROLL_PRINTER");
    // A variable that is set but empty counts as unset.
    message = std::string("Printer (") + (printer && *printer ? printer : "LPT1.PRN") + "): " +
              message.substr(kPrinterError.size());
  }
  return console::cp437::to_utf8(message);
}

}  // namespace cli
