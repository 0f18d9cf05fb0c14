// What the maintenance programs say on row 25: a problem or refusal in the charts' message
// form, with the Esc pause. A text longer than row 25 leaves room for begins on row 24.
#pragma once
#include <string>

namespace maintenance {

// Says `text` (first letter made a capital, " ... " behind it) with the Esc pause; what does
// not fit on row 25 before the pause begins on rows 23 and 24 above it, cut at blanks, and
// those rows are given back as they were after the Esc. A beginning beyond them is cut ("...").
void say_problem(const std::string& text);
// The same for a change the data base refused: the editing core's reason, and NOT STORED.
void say_refusal(const std::string& reason);

}  // namespace maintenance
