/*
 * Turns a chart request into a laid-out tree picture or into lines of text, and writes either as
 * SVG. A tree request goes through chart_picture, which picks the layout, and then picture_svg;
 * any other goes through chart_text and svg_of_text. drawn_as_tree makes that choice from the
 * chart kind and the output's text flag.
 */
#include "drawing/drawing.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "charts/charts/ancestors.h"
#include "charts/charts/pedigree.h"
#include "charts/database/person_table.h"
#include "console/console.h"
#include "drawing/failure.h"
#include "drawing/ancestor_layout.h"
#include "drawing/descendants_layout.h"
#include "drawing/svg_picture.h"
#include "drawing/text_pages.h"
#include "drawing/tree_picture.h"

namespace drawing {
namespace {

std::string upper_name(charts::ChartKind kind) {
  std::string name = charts::chart_kind_name(kind);
  // The unsigned char parameter matters: std::toupper is undefined for negative values other than
  // EOF, which a plain char may hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

}  // namespace

Picture chart_picture(const charts::ChartRequest& request, const TreeOptions& options) {
  // Checked before any layout, because the number is used to look up person records; valid numbers
  // run from 1 to person_count inclusive.
  if (request.person < 1 || request.person > charts::person_count)
    fail("no person " + std::to_string(request.person) + " in the data base (it has " +
                                     std::to_string(charts::person_count) + ")");
  const PersonText text{request.dates, request.ids};
  const Typesetter type;
  // Descendants leave before the number is parsed below: their layout takes the generations text
  // itself and applies no cap from here.
  if (request.kind == charts::ChartKind::descendants)
    return descendants_picture(request.person, request.generations, text, type, options.direction);
  const bool pedigree = request.kind == charts::ChartKind::pedigree;
  int generations = console::whole(console::number_of(request.generations));
  // Asking for more generations than the chart kind's limit gives the limit, without a message.
  generations = std::min(generations, pedigree ? charts::kPedigreeGenerations : charts::kAncestorsGenerations);
  return ancestor_picture(pedigree ? AncestorChart::pedigree : AncestorChart::ancestors, request.person, generations, text, type,
                         options.compress);
}

bool drawn_as_tree(const charts::ChartRequest& request, const Output& output) {
  return !output.text && (request.kind == charts::ChartKind::pedigree || request.kind == charts::ChartKind::ancestors ||
                          request.kind == charts::ChartKind::descendants);
}

std::optional<ChartText> chart_text(const charts::ChartRequest& request, std::vector<std::string>* messages) {
  charts::ChartLines chart = charts::chart_lines(request);
  if (messages != nullptr) {
    // Appended, so messages already in the caller's list stay. With a null list, the chart's
    // messages are dropped and its lines are still returned.
    messages->insert(messages->end(), chart.messages.begin(), chart.messages.end());
    // The caller says the message instead of writing the chart: it is not set at all.
    if (!chart.messages.empty()) return std::nullopt;
  }
  // The title is taken from the lines before the next statement moves them away.
  std::string title = text_title(chart.lines, upper_name(request.kind));
  return ChartText{std::move(chart.lines), std::move(title)};
}

// A tree as SVG is written as text of its own, with its names as real text, and so are a
// chart's lines: no cairo.
std::string draw_svg_chart(const charts::ChartRequest& request, const Output& output, std::vector<std::string>* messages) {
  if (output.format != Format::svg) fail("the SVG drawing code draws no PDF or PNG");
  if (drawn_as_tree(request, output)) return picture_svg(chart_picture(request, output.tree), SvgKind::document);
  const std::optional<ChartText> text = chart_text(request, messages);
  // An empty string means the chart gave messages instead of a drawing.
  return text ? svg_of_text(text->lines, text->title) : std::string();
}

std::string pedigree_svg(int person, int generations, bool dates, bool ids) {
  charts::ChartRequest request;
  request.kind = charts::ChartKind::pedigree;
  request.person = person;
  // Passed as text because chart_picture parses and caps it like any other request.
  request.generations = std::to_string(generations);
  request.dates = dates;
  request.ids = ids;
  return picture_svg(chart_picture(request), SvgKind::document);
}

std::string tree_svg_element(const charts::ChartRequest& request, const BoxLinks& links) {
  return picture_svg(chart_picture(request), SvgKind::element, links);
}

std::string picture_style() { return svg_style(font_family(FontStyle::proportional)); }

}  // namespace drawing
