// The drawing code of `kinroll chart --format` and `kinroll site`, loaded on first use from the
// modules beside the program (build/bin) or in ../lib/kinroll (where `make install` puts them),
// so that the runs that draw nothing start without cairo and the libraries under it, and the
// runs that write SVG without cairo too.
#pragma once
#include "drawing/module/functions.h"

namespace cli {

// The drawing functions, the module loaded at the first call (console::load_module). A module
// that cannot be loaded ends the subcommand with "cannot load the drawing module (PATH): reason".
const drawing::Functions& drawing_functions();
// The same for SVG alone (draw_chart takes Format::svg only), from kinroll-svg.so, which
// loads no cairo.
const drawing::Functions& svg_drawing_functions();

// A program that links the drawing code itself (the in-process tests) hands it over here, and
// no module is loaded.
void use_linked_drawing(const drawing::Functions& functions);

}  // namespace cli
