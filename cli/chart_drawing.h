// `kinroll chart ... --format svg|pdf|png`: the chart drawn, or its text set as pages, and
// written to the file -o names (or to standard output for -o -).
#pragma once
#include <CLI/CLI.hpp>
#include <string>

namespace cli {

struct ChartOptions;

struct DrawingOptions {
  std::string format = "text";
  std::string output;  // -o FILE; "-" standard output; empty: none given
  std::string paper;  // --paper SIZE; empty: none given (A4)
  bool landscape = false;
  bool portrait = false;
  bool fit = false;
  bool poster = false;
  bool compress = false;     // --compress, the default said
  bool no_compress = false;
  std::string direction = "down";
  bool text = false;
};

// Adds --format, -o, --paper, its way up and size, --compress, --direction and --text to the
// chart command.
void add_drawing_options(CLI::App& command, DrawingOptions& options);

// Whether the options ask for something other than the text to standard output.
bool wants_drawing(const DrawingOptions& options);

// Makes the chart of `chart` in the asked format and writes it; the status to exit with.
int write_drawn_chart(const ChartOptions& chart, const DrawingOptions& options);

}  // namespace cli
