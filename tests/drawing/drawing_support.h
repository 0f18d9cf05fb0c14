// For the drawing tests: the sample family and the 999-person data base opened as the chart
// runner opens them, and the real programs that prove the files.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "charts/charts/chart_run.h"
#include "tests/support/harness.h"

namespace kinroll_test {

// A request for a tree, IDs and dates off unless given.
charts::ChartRequest tree_request(charts::ChartKind kind, int person, const std::string& generations, bool dates = false,
                                  bool ids = false);

// A synthetic data base of 999 persons (make_database --generate 999) in `folder`, with the
// sample family's options file.
void write_database_999(const std::filesystem::path& folder);

// Whether a program is on PATH.
bool installed(const std::string& program);
// Runs a shell command line; returns its exit status, its standard output in `out`.
int run_command(const std::string& command, std::string* out = nullptr);

// A word of a PDF as pdftotext -bbox finds it: its page (from 1), where it stands and its font
// size. A word's box is as high as its font's ascent and descent, 1.164 of the size in the
// DejaVu fonts the pictures are set in.
struct PdfWord {
  int page = 0;
  double page_height = 0;
  double top = 0, bottom = 0;
  double size = 0;
  std::string text;  // UTF-8
};
inline constexpr double kDejaVuHeightPerPoint = 1.164;
std::vector<PdfWord> pdf_words(const std::string& pdf_file);

class DrawingTest : public KinrollTest {};

}  // namespace kinroll_test
