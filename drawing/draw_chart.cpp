// Every format of a chart: SVG written by hand (drawing.cpp), PDF and PNG set through cairo.
#include <optional>

#include "drawing/drawing.h"
#include "drawing/render.h"
#include "drawing/text_pages.h"
#include "drawing/tree_picture.h"

namespace drawing {

std::string draw_chart(const charts::ChartRequest& request, const Output& output, std::vector<std::string>* messages) {
  if (output.format == Format::svg) return draw_svg_chart(request, output, messages);
  if (drawn_as_tree(request, output)) return render_picture(chart_picture(request, output.tree), output);
  const std::optional<ChartText> text = chart_text(request, messages);
  return text ? render_text(text->lines, text->title, output) : std::string();
}

}  // namespace drawing
