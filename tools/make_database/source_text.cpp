// UTF-8 source lines to code page 437 bytes, character by character, so a refusal can name
// the column and the character. The code page itself is console/cp437.
#include "tools/make_database/source_text.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include "console/cp437.h"

namespace make_database {
namespace {

// Only what a record can hold is taken: printable ASCII and the code page's upper half.
// Its glyphs for the control codes and DEL, and the look-alike letters it merely stood for
// (Greek beta for sharp s), are refused, so such a letter in a name is reported rather than
// written as another. A tab only separates words; it never reaches a record (see the text
// checks).
std::optional<char> cp437_of(char32_t code)
{
    if (code == U'\t') {
        return '\t';
    }
    const auto byte = console::cp437::from_unicode(code);
    if (!byte || *byte < 0x20 || *byte == 0x7F || console::cp437::to_unicode(*byte) != code) {
        return std::nullopt;
    }
    return static_cast<char>(*byte);
}

std::string code_point_text(char32_t code)
{
    std::ostringstream text;
    text << "U+" << std::hex << std::uppercase;
    text.width(4);
    text.fill('0');
    text << static_cast<std::uint32_t>(code);
    return text.str();
}

} // namespace

bool utf8_to_cp437(std::string_view in, std::string& out, std::string& error)
{
    out.clear();
    error.clear();
    const auto give_up_on = [&](std::size_t& at, const std::string& why) {
        if (error.empty()) {
            error = why;
        }
        out += '?';
        ++at;
        while (at < in.size() && (static_cast<unsigned char>(in[at]) & 0xC0) == 0x80) {
            ++at;
        }
    };
    std::size_t i = 0;
    while (i < in.size()) {
        const auto lead = static_cast<unsigned char>(in[i]);
        char32_t code = 0;
        std::size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            code = lead & 0x07;
            length = 4;
        } else {
            give_up_on(i, "byte " + std::to_string(lead) + " at column " + std::to_string(out.size() + 1)
                    + " is not UTF-8");
            continue;
        }
        bool broken = i + length > in.size();
        for (std::size_t k = 1; k < length && !broken; ++k) {
            const auto next = static_cast<unsigned char>(in[i + k]);
            broken = (next & 0xC0) != 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (broken || overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            give_up_on(i, "invalid UTF-8 sequence at column " + std::to_string(out.size() + 1));
            continue;
        }
        const auto byte = cp437_of(code);
        if (!byte) {
            give_up_on(i, "character " + code_point_text(code) + " at column " + std::to_string(out.size() + 1)
                    + " has no code page 437 equivalent");
            continue;
        }
        out += *byte;
        i += length;
    }
    return error.empty();
}

std::string cp437_literal(std::string_view utf8)
{
    std::string out;
    std::string error;
    if (!utf8_to_cp437(utf8, out, error)) {
        std::cerr << "make_database: built-in text: " << error << '\n';
        std::exit(1);
    }
    return out;
}

} // namespace make_database
