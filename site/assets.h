// The files every site holds as they are: the one stylesheet (screen, phone and paper) and
// the search script.
#pragma once

namespace site {

extern const char* const kStylesheet;    // style.css
extern const char* const kSearchScript;  // search.js

}  // namespace site
