// The SVG module's entry: the one name the kinroll program looks up in it.
#include "drawing/module/functions.h"

extern "C" const drawing::Functions* kinroll_drawing_functions() {
  static const drawing::Functions functions = drawing::svg_functions();
  return &functions;
}
