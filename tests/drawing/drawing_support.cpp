/*
 * Fills in chart requests, builds the 999-person data base on disk and reads the words of a PDF
 * back with their places and sizes. The facts come from outside programs: installed and pdf_words
 * go through run_command, while the data base is made by a generator run with std::system.
 * pdf_words captures the output of pdftotext and takes it apart line by line with attribute and
 * unescaped.
 */
#include "tests/drawing/drawing_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace kinroll_test {

charts::ChartRequest tree_request(charts::ChartKind kind, int person, const std::string& generations, bool dates,
                                  bool ids) {
  charts::ChartRequest request;
  request.kind = kind;
  request.person = person;
  request.generations = generations;
  request.dates = dates;
  request.ids = ids;
  return request;
}

void write_database_999(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const std::string command = std::string(KINROLL_BIN_DIR) + "/make_database --generate 999 '" + folder.string() + "' >/dev/null";
  // On failure ASSERT_EQ leaves this function before the options file is copied, but the calling
  // test runs on.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::filesystem::copy_file(std::filesystem::path(KINROLL_SAMPLE_DIR) / "KINROL.OPT", folder / "KINROL.OPT",
                             std::filesystem::copy_options::overwrite_existing);
}

bool installed(const std::string& program) {
  return run_command("command -v '" + program + "' >/dev/null 2>&1") == 0;
}

int run_command(const std::string& command, std::string* out) {
  // The redirection is added to the end of the command text, so in a pipeline it silences the last
  // program's errors.
  FILE* pipe = ::popen((command + (out == nullptr ? "" : " 2>/dev/null")).c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  // Reads to the end even without `out`, so the program is not cut off while still writing.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    if (out != nullptr) out->append(buffer.data(), n);
  const int status = ::pclose(pipe);
  // A program ended by a signal gives -1, the same as a pipe that could not be opened.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

std::string attribute(const std::string& line, const std::string& name) {
  // Takes the first match in the line. A missing attribute gives an empty string, on which the
  // std::stod calls in pdf_words throw.
  const std::size_t at = line.find(name + "=\"");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return line.substr(from, line.find('"', from) - from);
}

std::string unescaped(std::string text) {
  // The ampersand comes last, so "&amp;lt;" ends as "&lt;" and is not decoded a second time to
  // "<".
  for (const auto& [entity, plain] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                      {"&apos;", "'"}, {"&amp;", "&"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + plain.size()))
      text.replace(at, entity.size(), plain);
  }
  return text;
}

}  // namespace

std::vector<PdfWord> pdf_words(const std::string& pdf_file) {
  std::string html;
  EXPECT_EQ(run_command("pdftotext -bbox '" + pdf_file + "' -", &html), 0) << pdf_file;
  std::vector<PdfWord> words;
  int page = 0;
  double page_height = 0;
  std::size_t start = 0;
  for (std::size_t end = html.find('\n'); start < html.size(); start = end + 1, end = html.find('\n', start)) {
    // A last line without a newline runs to the end of the text; the next start then lies past it
    // and ends the loop.
    if (end == std::string::npos) end = html.size();
    const std::string line = html.substr(start, end - start);
    if (line.find("<page ") != std::string::npos) {
      ++page;
      page_height = std::stod(attribute(line, "height"));
      continue;
    }
    const std::size_t open = line.find("<word ");
    if (open == std::string::npos) continue;
    PdfWord word;
    word.page = page;
    word.page_height = page_height;
    word.top = std::stod(attribute(line, "yMin"));
    word.bottom = std::stod(attribute(line, "yMax"));
    // A box 9.312 high gives 9.312 / 1.164 = 8 points.
    word.size = (word.bottom - word.top) / kDejaVuHeightPerPoint;
    const std::size_t text = line.find('>', open) + 1;
    word.text = unescaped(line.substr(text, line.find("</word>", text) - text));
    words.push_back(word);
  }
  return words;
}

}  // namespace kinroll_test
