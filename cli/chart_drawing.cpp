// A file is written through the tool's one output writer (cli/output_file.h), so a failure
// leaves no half picture and an older file stays whole until the new one is complete.
#include "cli/chart_drawing.h"

#include <unistd.h>

#include <tuple>
#include <vector>

#include "cli/chart.h"
#include "cli/command.h"
#include "cli/drawing_module.h"
#include "cli/output.h"
#include "cli/output_file.h"
#include "console/cp437.h"
#include "drawing/drawing.h"

namespace cli {
namespace {

// Turns a chart request into bytes, as text lines or as a picture, and sends them to a file or
// standard output. The options are checked against each other first, then the data base is opened
// and the chart made whole in memory. Text and drawing both return their bytes and fill the same
// list of messages, and the first message ends the run before anything is written. That order
// keeps a failed chart from leaving output behind.
std::string text_lines(const charts::ChartRequest& request, Encoding encoding, std::vector<std::string>& messages) {
  std::string bytes;
  messages = charts::run_chart(request, [&](const std::string& line) {
    bytes += encoding == Encoding::utf8 ? console::cp437::to_utf8(line) : line;
    bytes += '\n';
  });
  return bytes;
}

}  // namespace

void add_drawing_options(CLI::App& command, DrawingOptions& o) {
  command.add_option("--format", o.format, "text (the default), svg, pdf or png")
      ->check(CLI::IsMember({"text", "svg", "pdf", "png"}, CLI::ignore_case))
      ->option_text("text|svg|pdf|png");
  command.add_option("-o,--output", o.output, "The file to write; - for standard output (needed for svg, pdf, png)")
      ->option_text("FILE");
  command
      .add_option("--paper", o.paper,
                  "The PDF's paper: A4 (the default), A3, A2, A1, A0, Letter, Legal, Tabloid or WIDTHxHEIGHT in mm, in "
                  "or pt (210x297mm)")
      ->check(CLI::Validator(
          [](const std::string& name) {
            // CLI11 takes an empty string as acceptance and other text as the reason for refusal.
            // Only the name is checked here; write_drawn_chart looks the paper up again.
            return drawing::paper_named(name)
                       ? std::string()
                       : "'" + name + "' is no paper: A4, A3, A2, A1, A0, Letter, Legal, Tabloid or WIDTHxHEIGHT with mm, "
                                      "in or pt, each side from 2 to 200 inches";
          },
          "", ""))
      ->option_text("SIZE");
  // Two flags, not one, so that giving neither can mean "choose the better way up".
  command.add_flag("--landscape", o.landscape, "Pages lying on their long side (default: whichever needs fewer pages)");
  command.add_flag("--portrait", o.portrait, "Pages standing up (default: whichever needs fewer pages)");
  command.add_flag("--fit", o.fit, "The tree on one PDF page, as large as the page allows, or an error saying how many pages it needs");
  command.add_flag("--poster", o.poster, "The tree at its own size as one large sheet, cut into the paper with overlaps and crop marks");
  // Only stored so that it can be said and clash with --no-compress; the drawing itself is steered
  // by no_compress alone.
  command.add_flag("--compress", o.compress, "Leave out the unrecorded ancestors beyond the first missing generation (the default)");
  command.add_flag("--no-compress", o.no_compress, "Draw every slot of the generations, unrecorded ones as empty boxes");
  command.add_option("--direction", o.direction, "The descendants tree's generations as rows down (the default) or columns to the right")
      ->check(CLI::IsMember({"down", "right"}, CLI::ignore_case))
      ->option_text("down|right");
  command.add_flag("--text", o.text, "The chart's text lines set as pages instead of its tree (with --format pdf)");
}

// Plain text counts too once -o is given, as write_text_chart knows only standard output. --text,
// --paper, --landscape and --portrait lead here even with the text format, so that
// write_drawn_chart can refuse them instead of their being dropped.
bool wants_drawing(const DrawingOptions& o) {
  return drawing::format_named(o.format).has_value() || !o.output.empty() || o.text || !o.paper.empty() || o.landscape ||
         o.portrait;
}

int write_drawn_chart(const ChartOptions& chart, const DrawingOptions& o) {
  // An empty optional stands for plain text. It compares unequal to every Format, so the "not pdf"
  // test below refuses --fit and --poster for text as well.
  const auto format = drawing::format_named(o.format);
  if (!format && o.text) throw Failure{2, "--text: sets the chart's text as pages; use it with --format pdf, svg or png"};
  // A picture is not the printer's: PRINTER YES sends a chart's own text lines.
  if (format && chart.printer) throw Failure{2, "--printer: only a text chart goes to the printer"};
  // The choices further down test one flag of a pair before the other; refusing both together
  // keeps that order from silently picking a winner.
  for (const auto& [one, other, names] : {std::tuple{o.landscape, o.portrait, "--landscape and --portrait"},
                                          std::tuple{o.fit, o.poster, "--fit and --poster"},
                                          std::tuple{o.compress, o.no_compress, "--compress and --no-compress"}})
    if (one && other) throw Failure{2, std::string(names) + ": give one of them"};
  // Fitting and cutting into sheets are of a tree's PDF pages.
  if ((o.fit || o.poster) && (format != drawing::Format::pdf || o.text))
    throw Failure{2, std::string(o.fit ? "--fit" : "--poster") + ": puts a drawn tree on PDF pages; use it with --format pdf"};
  // Text is exempt, since its lines may go to standard output without being asked for.
  if (format && o.output.empty())
    throw Failure{2, "--format " + o.format + ": name the file with -o FILE, or -o - for standard output"};
  // The lines of a text chart have no page to set.
  if (!format)
    for (const auto& [given, option] : {std::pair{!o.paper.empty(), "--paper"}, std::pair{o.landscape, "--landscape"},
                                        std::pair{o.portrait, "--portrait"}})
      if (given) throw Failure{2, std::string(option) + ": sets the pages of a drawn chart; use it with --format pdf"};
  // A PDF's or PNG's bytes would only garble the terminal.
  if ((format == drawing::Format::pdf || format == drawing::Format::png) && o.output == "-" && ::isatty(STDOUT_FILENO))
    throw Failure{2, "-o -: standard output is a terminal; send the " + std::string(format == drawing::Format::pdf ? "PDF" : "PNG") +
                         " to a file (-o FILE) or a pipe (-o - | lp)"};
  // Done before the data base is opened and the chart made, so a refused file name costs no work.
  refuse_data_folder_file(o.output, chart.data);
  const charts::ChartRequest request = chart_request_of(chart);
  std::vector<std::string> messages;
  std::string bytes;
  if (format) {
    drawing::Output output;
    output.format = *format;
    // Without --paper the lookup yields nothing and the default Paper stands in.
    output.paper = drawing::paper_named(o.paper).value_or(drawing::Paper{});
    output.orientation = o.landscape ? drawing::Orientation::landscape
                         : o.portrait ? drawing::Orientation::portrait
                                      : drawing::Orientation::best;
    output.sheets = o.fit ? drawing::Sheets::fit : o.poster ? drawing::Sheets::poster : drawing::Sheets::pages;
    // Compressing is the default, so only --no-compress changes it.
    output.tree.compress = !o.no_compress;
    // --direction is accepted in any case, so it is lowered before comparing: "RIGHT" also gives
    // columns.
    output.tree.direction = drawing::lower_name(o.direction) == "right" ? drawing::Direction::right : drawing::Direction::down;
    output.text = o.text;
    // SVG has its own set of functions, PDF and PNG share the other; both are called in the same
    // way.
    const drawing::Functions& functions = output.format == drawing::Format::svg ? svg_drawing_functions() : drawing_functions();
    bytes = functions.draw_chart(request, output, &messages);
  } else {
    // The chosen encoding shapes output bytes only here; for a picture it matters just for reading
    // PERSON and --second.
    bytes = text_lines(request, chart.encoding, messages);
  }
  // The runner met something the program would have said on row 25 instead of a chart.
  if (!messages.empty()) throw Failure{1, chart_message(messages.front())};
  if (o.output == "-") {
    write_all(STDOUT_FILENO, bytes, "standard output");
  } else {
    // The name is not empty here when wants_drawing led the way: a picture without -o was refused
    // above, and so was each other option that brings plain text to this function.
    write_output_file(o.output, bytes);
  }
  return 0;
}

}  // namespace cli
