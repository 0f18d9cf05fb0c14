# Writes the demonstration script (-DSOURCE=script.txt) into a C++ source (-DOUTPUT=...) as a
# byte array, so that the program carries its script and reads no file.
file(READ "${SOURCE}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
"// Generated from demo/script.txt by demo/embed_script.cmake: edit the script, not this file.
#include <cstddef>

namespace demo::generated {
extern const unsigned char script_bytes[];
extern const std::size_t script_size;
// One byte more than the script, so that an empty script is still an array.
const unsigned char script_bytes[] = {
${bytes}0x00};
const std::size_t script_size = ${size};
}  // namespace demo::generated
")
