// A file is written through the tool's one output writer (cli/output_file.h), so a failure
// leaves no half picture and an older file stays whole until the new one is complete.
#include "cli/chart_drawing.h"

#include <unistd.h>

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
  command.add_option("--paper", o.paper, "The PDF's page size: A4 (the default) or Letter")
      ->check(CLI::IsMember({"A4", "Letter"}, CLI::ignore_case))
      ->option_text("A4|Letter");
  command.add_flag("--text", o.text, "The chart's text lines set as pages instead of its tree (with --format pdf)");
}

bool wants_drawing(const DrawingOptions& o) { return drawing::format_named(o.format).has_value() || !o.output.empty() || o.text; }

int write_drawn_chart(const ChartOptions& chart, const DrawingOptions& o) {
  const auto format = drawing::format_named(o.format);
  if (!format && o.text) throw Failure{2, "--text: sets the chart's text as pages; use it with --format pdf, svg or png"};
  // A picture is not the printer's: PRINTER YES sends a chart's own text lines.
  if (format && chart.printer) throw Failure{2, "--printer: only a text chart goes to the printer"};
  if (format && o.output.empty())
    throw Failure{2, "--format " + o.format + ": name the file with -o FILE, or -o - for standard output"};
  refuse_data_folder_file(o.output, chart.data);
  const charts::ChartRequest request = chart_request_of(chart);
  std::vector<std::string> messages;
  std::string bytes;
  if (format) {
    drawing::Output output;
    output.format = *format;
    output.paper = drawing::paper_named(o.paper).value_or(drawing::Paper::a4);
    output.text = o.text;
    bytes = drawing_functions().draw_chart(request, output, &messages);
  } else {
    bytes = text_lines(request, chart.encoding, messages);
  }
  // The runner met something the program would have said on row 25 instead of a chart.
  if (!messages.empty()) throw Failure{1, chart_message(messages.front())};
  if (o.output == "-") {
    write_all(STDOUT_FILENO, bytes, "standard output");
  } else {
    write_output_file(o.output, bytes);
  }
  return 0;
}

}  // namespace cli
