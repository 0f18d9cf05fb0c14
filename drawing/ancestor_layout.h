// The pedigree and ancestors charts as a tree drawn left to right: the person at the left,
// each generation a column further right, father above mother, each child joined to its
// parents. The slots are the charts' own ancestor table.
#pragma once
#include "drawing/person_text.h"
#include "drawing/picture.h"
#include "drawing/typesetter.h"

namespace drawing {

enum class AncestorChart { pedigree, ancestors };

// `generations` is the chart's whole number of generations, already cut to the chart's
// maximum. Compressed, a tree shows the recorded ancestors and, dashed, the parents they lack;
// otherwise it shows every slot of its generations, unrecorded ones as empty dashed boxes, as
// the pedigree's text shows every slot. The title is the text chart's title line.
Picture ancestor_picture(AncestorChart chart, int person, int generations, const PersonText& text,
                         const Typesetter& type, bool compress);

}  // namespace drawing
