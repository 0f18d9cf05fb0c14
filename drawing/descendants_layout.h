// The descendants chart as a tree drawn top down: the person at the top, under each person
// their marriages, each with its spouse, and under each marriage its children in birth order.
// The persons are those the text chart lists, met by the same walk; a person
// the walk meets again is drawn in full once, where the tree first reaches them at their
// shallowest depth, and elsewhere as a small box that names them.
#pragma once
#include <string>

#include "drawing/drawing.h"
#include "drawing/person_text.h"
#include "drawing/picture.h"
#include "drawing/typesetter.h"

namespace drawing {

// `generations` is the GENERATIONS text, read as the text chart reads it. Down, each
// generation is a row, the marriages' spouses in a row under it; right, each is a column, the
// spouses in a column beside it.
Picture descendants_picture(int person, const std::string& generations, const PersonText& text,
                            const Typesetter& type, Direction direction);

}  // namespace drawing
