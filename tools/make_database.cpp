// make_database - writes Kinroll data bases for trying out and testing the charts program.
//
//   make_database SOURCE.txt OUTDIR       KINROL.DB1, KINROL.DB2 and KINROL.DB4 built from a
//                                         readable family source (format: the comment at the
//                                         top of examples/sample/family.txt)
//   make_database --generate N OUTDIR     a synthetic data base of N persons (1 to 999), the
//                                         same for every run, for benchmarks and load tests
//   make_database --options OUTDIR        KINROL.OPT, the options file of the sample
//
// Everything is checked before a file is written, and every written file is read back and
// checked against the record layouts; any problem ends the tool with status 1, a wrong
// command line with status 2.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Person numbers are written as three digits, in the record itself and in its links, so 999 is the
// highest that fits.
constexpr int max_persons = 999;
// Place numbers and note record numbers are written as four digits, which gives the same limit for
// both.
constexpr int max_places = 9999;
constexpr int max_note_records = 9999;
// The sum of the fields person_record joins: 3+1+3+3+3+1+3 for numbers and codes, 3 times 4 for
// places, 3 times 9 for dates, 26 for the name and 4 for the note start. A change to one width has
// to be carried through here and to the positions in check_written_data_base.
constexpr std::size_t person_record_length = 86;
constexpr std::size_t place_record_length = 20;
// Four digits of link, 72 characters of text and four blanks.
constexpr std::size_t note_record_length = 80;
constexpr std::size_t option_record_length = 80;
constexpr std::size_t name_width = 26;
constexpr std::size_t place_width = 20;
constexpr std::size_t note_width = 72;
constexpr std::size_t max_note_lines = 10;
// Anyone younger than this at the birth of a child or at a marriage is taken for a slip of
// the pen in the source.
constexpr int min_parent_age = 14;

// ---------------------------------------------------------------------------------------------
// Problems: every message names the file and line it comes from, so a source can be mended
// from the list in one go.

struct Problems {
    // Printed in front of every message: the source path, or a description when there is no source
    // file.
    std::string origin;
    std::vector<std::pair<int, std::string>> messages; // source line (0 none), text

    void add(int line, const std::string& text) { messages.emplace_back(line, text); }
    [[nodiscard]] bool any() const { return !messages.empty(); }
    void print()
    {
        // Stable, so several messages about one line keep the order in which they were found.
        // Messages without a line carry 0 and therefore come first.
        std::stable_sort(messages.begin(), messages.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [line, text] : messages) {
            std::cerr << origin << (line > 0 ? ":" + std::to_string(line) : std::string()) << ": "
                      << text << '\n';
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Code page 437. The data base holds the bytes the PC wrote; the source is UTF-8.

constexpr std::array<char32_t, 128> cp437_upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// ASCII and the tab map to themselves; the rest is searched in the upper half, where index i
// stands for byte 0x80 + i. U+00F6 (ö) is at index 20 and becomes 0x94. Other control codes and
// DEL are found in neither place and give nothing.
std::optional<char> cp437_of(char32_t code)
{
    // A tab only separates words; it never reaches a record (see the text checks).
    if ((code >= 0x20 && code <= 0x7E) || code == U'\t') {
        return static_cast<char>(code);
    }
    for (std::size_t i = 0; i < cp437_upper_half.size(); ++i) {
        if (cp437_upper_half[i] == code) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string code_point_text(char32_t code)
{
    std::ostringstream text;
    text << "U+" << std::hex << std::uppercase;
    // A stream's width applies to the next output alone, so it has to be set after "U+" and right
    // before the number. 0xA9 becomes U+00A9, while a five-digit code is printed in full.
    text.width(4);
    text.fill('0');
    text << static_cast<std::uint32_t>(code);
    return text.str();
}

// Decodes one UTF-8 line into code page 437 bytes. On failure `error` says why; the rest of
// the line is still decoded, with "?" for what cannot be, so one bad letter in a name does not
// hide the lines that follow it.
bool utf8_to_cp437(std::string_view in, std::string& out, std::string& error)
{
    out.clear();
    error.clear();
    // Handles one undecodable character: keeps the first message of the line, puts out a single
    // "?", and steps past the lead byte and the continuation bytes behind it. It moves on by at
    // least one byte, which guarantees that the main loop ends.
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
        // The lead byte gives the length and the top bits. 0xC0 and 0xC1 are left out because they
        // could only begin overlong forms of ASCII, and bytes above 0xF4 because they would lead
        // past U+10FFFF; these end in the last branch together with stray continuation bytes.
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
            // Each character read so far has put exactly one byte into out, so its size plus one
            // is the column in characters, not in UTF-8 bytes.
            give_up_on(i, "byte " + std::to_string(lead) + " at column " + std::to_string(out.size() + 1)
                    + " is not UTF-8");
            continue;
        }
        // Has to be known before the loop, which reads in[i + k] and would otherwise run past the
        // end of a line that stops in mid-character.
        bool broken = i + length > in.size();
        for (std::size_t k = 1; k < length && !broken; ++k) {
            const auto next = static_cast<unsigned char>(in[i + k]);
            broken = (next & 0xC0) != 0x80;
            // Each continuation byte adds six bits. For ö, C3 B6: 0xC3 & 0x1F is 3, shifted by six
            // that is 0xC0, and with 0x36 it becomes 0xF6.
            code = (code << 6) | (next & 0x3F);
        }
        // Two-byte forms need no test here, since lead bytes from 0xC2 up cannot give a code below
        // 0x80.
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

// For text written in this program itself. A failure there is a mistake in the tool and not in the
// user's source, so it ends the program at once instead of going into a Problems list.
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

// ---------------------------------------------------------------------------------------------
// Small text helpers.

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Returns a view into the caller's text, which must outlive it. A carriage return is taken off at
// the end, not at the start.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits off the first word; `rest` keeps everything after the single separator.
std::string_view first_word(std::string_view text, std::string_view& rest)
{
    // Since text is passed by value, a caller may hand in the same view as text and rest, as
    // read_person does.
    text = trim(text);
    std::size_t end = 0;
    while (end < text.size() && !is_blank(text[end])) {
        ++end;
    }
    // Skips a single separator, so further blanks stay in rest: "note   x" leaves two blanks and
    // x, which keeps the indent of a note line.
    rest = end < text.size() ? text.substr(end + 1) : std::string_view {};
    return text.substr(0, end);
}

// Empty text counts as not numeric. Callers rely on that when they test the first character of a
// text that may be empty.
bool all_digits(std::string_view text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// At most four digits, so the value stays within 9999 and cannot overflow. Signs and blanks are
// refused; leading zeros are accepted, so "0012" gives 12.
std::optional<int> parse_number(std::string_view text)
{
    if (!all_digits(text) || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// 7 with width 3 gives "007". A number with more digits than the width is not cut and would shift
// every field behind it, which is why the ranges are checked before a record is built.
std::string zero_padded(int value, std::size_t width)
{
    std::string digits = std::to_string(value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

// Also cuts text that is too long, without a word. The length checks have to come first if nothing
// is to be lost.
std::string blank_padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// Printable code page 437: everything but the control codes and DEL.
bool printable(std::string_view text)
{
    // The comparison is made on unsigned bytes: where char is signed, the accented letters from
    // 0x80 up would be negative and fail. Empty text passes, so callers that need content test for
    // it themselves.
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F;
    });
}

// ---------------------------------------------------------------------------------------------
// Dates, DDMMMYYYY as in 04JUL1776.

constexpr std::array<std::string_view, 12> month_names = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC",
};

int days_in_month(int month, int year)
{
    constexpr std::array<int, 12> days = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Gregorian rule: 1900 has 28 days in February, 2000 has 29. The month must be 1 to 12, as it
    // is used as an index.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// The date as YYYYMMDD for comparing, or nothing when the text is not a valid date.
std::optional<int> date_key(std::string_view date)
{
    // Day at offset 0, month at 2, year at 5. The length is tested first, so the substr calls stay
    // inside the text, and the digit tests are what permits dereferencing parse_number below.
    if (date.size() != 9 || !all_digits(date.substr(0, 2)) || !all_digits(date.substr(5, 4))) {
        return std::nullopt;
    }
    // The comparison is exact, so the month must be in capitals.
    const auto found = std::find(month_names.begin(), month_names.end(), date.substr(2, 3));
    if (found == month_names.end()) {
        return std::nullopt;
    }
    const int month = static_cast<int>(found - month_names.begin()) + 1;
    const int day = *parse_number(date.substr(0, 2));
    const int year = *parse_number(date.substr(5, 4));
    if (year == 0 || day < 1 || day > days_in_month(month, year)) {
        return std::nullopt;
    }
    // 04JUL1776 becomes 17760704. These keys sort like the dates, and a difference of 10000 is one
    // year to the day, which the age checks build on.
    return year * 10000 + month * 100 + day;
}

std::string make_date(int day, int month, int year)
{
    return zero_padded(day, 2) + std::string(month_names[static_cast<std::size_t>(month - 1)])
        + zero_padded(year, 4);
}

// ---------------------------------------------------------------------------------------------
// The data base as the tool holds it before writing.

struct Person {
    // The value goes into the record as a digit. The reader sets 0 for a sex it could not
    // understand, and check_data_base refuses that.
    int sex = 1;                // 1 male, 2 female
    // Links are record numbers counted from 1, and 0 means none.
    int father = 0;
    int mother = 0;
    int spouse = 0;
    int sequence = 1;           // 1 principal record, 2, 3, ... additional marriage records
    // Stays 0 on a principal record, so a value above 0 is the test for an additional marriage
    // record used throughout.
    int principal = 0;          // on an additional marriage record: its principal record
    std::string name;           // code page 437
    std::string birth_date;     // 9 characters or empty
    std::string death_date;
    std::string marriage_date;
    // Places are positions in the place list counted from 1; 0 means not recorded.
    int birth_place = 0;
    int death_place = 0;
    int marriage_place = 0;
    std::vector<std::string> notes;

    // Where each part came from in the source (0 for a generated data base).
    int line = 0;
    // The transparent comparison lets line_of search with a string_view without building a string.
    std::map<std::string, int, std::less<>> field_lines;

    [[nodiscard]] int line_of(std::string_view field) const
    {
        // Falls back to the line that opened the record when the field was not given there, so a
        // message still points near the cause.
        const auto found = field_lines.find(field);
        return found == field_lines.end() ? line : found->second;
    }
};

struct DataBase {
    std::vector<Person> persons; // person n at index n - 1
    std::vector<std::string> places; // place k at index k - 1

    [[nodiscard]] int count() const { return static_cast<int>(persons.size()); }
    // The number must be 1 to count(); nothing is checked here. The reference becomes invalid when
    // persons grows, so it must not be kept across a push_back.
    [[nodiscard]] const Person& person(int number) const
    {
        return persons[static_cast<std::size_t>(number - 1)];
    }
    [[nodiscard]] Person& person(int number) { return persons[static_cast<std::size_t>(number - 1)]; }
    // Maps any record of a person to the one that carries birth, death and notes. Two numbers
    // belong to the same person exactly when their results are equal.
    [[nodiscard]] int principal_of(int number) const
    {
        const Person& p = person(number);
        return p.principal > 0 ? p.principal : number;
    }
};

std::string sex_word(int sex) { return sex == 2 ? "a woman" : "a man"; }

// ---------------------------------------------------------------------------------------------
// Checks of the whole data base, common to the sample source and the synthetic families.

void check_date_order(const DataBase& db, Problems& problems)
{
    // Called when check_data_base has found no problem, so links can be used as indexes and
    // additional records are known to follow their principal. A missing date gives no key, and the
    // comparisons that need it are left out.
    for (int n = 1; n <= db.count(); ++n) {
        const Person& p = db.person(n);
        if (p.principal > 0) {
            continue; // its dates are the principal record's
        }
        const auto born = date_key(p.birth_date);
        const auto died = date_key(p.death_date);
        // Birth and death on the same day are accepted.
        if (born && died && *died < *born) {
            problems.add(p.line_of("died"), "person " + std::to_string(n) + " dies before being born");
        }
        const auto check_parent = [&](int parent, std::string_view role) {
            if (parent == 0 || !born) {
                return;
            }
            const Person& q = db.person(parent);
            const auto parent_born = date_key(q.birth_date);
            const auto parent_died = date_key(q.death_date);
            // With 14 years the limit is 140000. A child of 17760704 and a parent of 17620704
            // differ by exactly that and pass; a parent born one day later gives 139999 and is
            // reported.
            if (parent_born && *born - *parent_born < min_parent_age * 10000) {
                problems.add(p.line_of(role), "person " + std::to_string(n) + " is born less than "
                        + std::to_string(min_parent_age) + " years after " + std::string(role) + " "
                        + std::to_string(parent));
            }
            // A father may die before the birth; a child cannot be born a year after that.
            const int grace = role == "father" ? 10000 : 0;
            // For a father who died on 18500310, a birth up to 18510310 passes and 18510311 is
            // reported. For a mother, birth on the day of her death is still accepted.
            if (parent_died && *born > *parent_died + grace) {
                problems.add(p.line_of(role), "person " + std::to_string(n) + " is born after the death of "
                        + std::string(role) + " " + std::to_string(parent));
            }
        };
        check_parent(p.father, "father");
        check_parent(p.mother, "mother");
    }
    // Marriages are checked in a second pass, and here additional records take part, because each
    // carries a marriage of its own.
    for (int n = 1; n <= db.count(); ++n) {
        const Person& p = db.person(n);
        const auto married = date_key(p.marriage_date);
        // Both records of a couple hold the marriage; it is checked from the lower one.
        if (!married || (p.spouse != 0 && p.spouse < n)) {
            continue;
        }
        const std::string which = p.spouse == 0 ? "the marriage of record " + std::to_string(n)
                                                : "the marriage of records " + std::to_string(n)
                + " and " + std::to_string(p.spouse);
        // The spouse may be 0, when a marriage is recorded without naming the partner; then one
        // person is checked.
        for (int who : { n, p.spouse }) {
            if (who == 0) {
                continue;
            }
            // Birth and death are taken from the principal record, the one whose dates the first
            // pass has compared.
            const Person& q = db.person(db.principal_of(who));
            const auto born = date_key(q.birth_date);
            const auto died = date_key(q.death_date);
            if (born && *married - *born < min_parent_age * 10000) {
                problems.add(p.line_of("married"), which + " is dated before person "
                        + std::to_string(who) + " is " + std::to_string(min_parent_age) + " years old");
            }
            if (died && *married > *died) {
                problems.add(p.line_of("married"), which + " is dated after the death of person "
                        + std::to_string(who));
            }
        }
        if (p.principal > 0) {
            // The record before this one is the same person's previous marriage, or the principal
            // record with the first one. Equal dates pass.
            const auto earlier = date_key(db.person(n - 1).marriage_date);
            if (earlier && *married < *earlier) {
                problems.add(p.line_of("married"), "marriage " + std::to_string(p.sequence)
                        + " of person " + std::to_string(p.principal) + " is dated before the one before it");
            }
        }
    }
}

// Collects problems instead of stopping at the first. The two early returns are the exceptions:
// without persons there is nothing to examine, and with too many the numbers no longer fit their
// fields. The order inside the loop matters, because a link is used as an index only after its
// range has been tested.
void check_data_base(const DataBase& db, Problems& problems)
{
    const int count = db.count();
    if (count == 0) {
        problems.add(0, "no persons");
        return;
    }
    if (count > max_persons) {
        problems.add(0, std::to_string(count) + " persons; a data base holds at most "
                + std::to_string(max_persons));
        return;
    }
    if (db.places.size() > static_cast<std::size_t>(max_places)) {
        problems.add(0, "more than " + std::to_string(max_places) + " places");
    }
    for (std::size_t k = 0; k < db.places.size(); ++k) {
        const std::string& place = db.places[k];
        if (place.empty() || place.size() > place_width || !printable(place)) {
            problems.add(0, "place " + std::to_string(k + 1) + " must be 1 to "
                    + std::to_string(place_width) + " printable characters");
        }
    }
    // Taken as an int so that it can be compared with the signed place numbers below.
    const int place_count = static_cast<int>(db.places.size());
    std::size_t note_records = 0;

    for (int n = 1; n <= count; ++n) {
        const Person& p = db.person(n);
        const std::string who = "person " + std::to_string(n);
        if (p.name.empty() || p.name.size() > name_width || !printable(p.name)) {
            problems.add(p.line, who + ": the name must be 1 to " + std::to_string(name_width)
                    + " printable characters (it has " + std::to_string(p.name.size()) + ")");
        }
        if (p.sex != 1 && p.sex != 2) {
            problems.add(p.line, who + ": sex must be M or F");
        }
        // True means the target may be passed to db.person(). 0 is an absent link and gives false
        // without a message; a number outside 1 to count gives false with one.
        const auto check_link = [&](int target, std::string_view role) -> bool {
            if (target == 0) {
                return false;
            }
            if (target < 0 || target > count) {
                problems.add(p.line_of(role), who + ": " + std::string(role) + " "
                        + std::to_string(target) + " is not a person of the data base (1 to "
                        + std::to_string(count) + ")");
                return false;
            }
            return true;
        };
        const auto check_parent = [&](int parent, std::string_view role, int sex) {
            if (!check_link(parent, role)) {
                return;
            }
            // Requiring smaller numbers for parents also rules out that someone is their own
            // ancestor, so charts that walk the links come to an end. It returns here, so a
            // misplaced parent is not also reported for the wrong sex.
            if (parent >= n) {
                problems.add(p.line_of(role), who + ": " + std::string(role) + " " + std::to_string(parent)
                        + " is not smaller than " + std::to_string(n)
                        + " (parents must come before their children)");
                return;
            }
            if (db.person(parent).sex != sex) {
                problems.add(p.line_of(role), who + ": " + std::string(role) + " "
                        + std::to_string(parent) + " is not " + sex_word(sex));
            }
        };
        check_parent(p.father, "father", 1);
        check_parent(p.mother, "mother", 2);
        // The range tests come first because both numbers are used as indexes. The message appears
        // when neither parent names the other; a one-sided link is left to the spouse check. If
        // person 5 has a second marriage in record 6, a child of that marriage must name 6.
        if (p.father > 0 && p.mother > 0 && p.father < n && p.mother < n
            && db.person(p.father).spouse != p.mother && db.person(p.mother).spouse != p.father) {
            problems.add(p.line_of("father"), who + ": father " + std::to_string(p.father)
                    + " and mother " + std::to_string(p.mother)
                    + " are not married in those records (a child of a further marriage names the "
                      "additional marriage record)");
        }
        if (check_link(p.spouse, "spouse")) {
            const Person& s = db.person(p.spouse);
            // Compares principals, so a link from record 5 to its own additional record 6 is
            // caught as well as a link to itself. It is tested before the sex, which would be
            // equal here and give a misleading message.
            if (db.principal_of(p.spouse) == db.principal_of(n)) {
                problems.add(p.line_of("spouse"), who + " is married to a record of the same person");
            } else if (s.sex == p.sex) {
                problems.add(p.line_of("spouse"), who + ": spouse " + std::to_string(p.spouse)
                        + " is " + sex_word(s.sex) + " too");
            } else if (s.spouse != n) {
                // The link must run both ways, since a marriage is read from either record.
                problems.add(p.line_of("spouse"), who + " names " + std::to_string(p.spouse)
                        + " as spouse, but " + std::to_string(p.spouse) + " names "
                        + (s.spouse == 0 ? std::string("no spouse") : std::to_string(s.spouse)));
            }
        }
        // The sequence is stored as a single digit.
        if (p.sequence < 1 || p.sequence > 9) {
            problems.add(p.line, who + ": marriage sequence must be 1 to 9");
        }
        if (p.principal > 0) {
            // Testing principal < n first ensures that record n - 1 exists. The records of one
            // person must be consecutive, which fixes the sequence: for principal 5, record 7 must
            // be marriage 3, that is 7 - 5 + 1.
            const bool follows = p.principal < n
                && (n - 1 == p.principal || db.person(n - 1).principal == p.principal);
            if (!follows || p.sequence != n - p.principal + 1) {
                problems.add(p.line, who + ": an additional marriage record must directly follow "
                        "its principal record " + std::to_string(p.principal) + " and its earlier marriages");
            } else {
                const Person& q = db.person(p.principal);
                // The name, sex and parents are stored twice, so they have to agree whichever
                // record a reader opens.
                if (q.name != p.name || q.father != p.father || q.mother != p.mother || q.sex != p.sex) {
                    problems.add(p.line, who + ": an additional marriage record repeats the name, "
                            "sex and parents of its principal record");
                }
            }
            if (!p.notes.empty()) {
                problems.add(p.line, who + ": the note pad belongs on the principal record");
            }
        } else if (p.sequence != 1) {
            problems.add(p.line, who + ": a principal record has marriage sequence 1");
        }
        // Pairs each date with its source keyword, so the message can name the right line. The
        // dates are held by pointer to avoid copying the strings.
        for (const auto& [date, key] : { std::pair { &p.birth_date, "born" },
                 std::pair { &p.death_date, "died" }, std::pair { &p.marriage_date, "married" } }) {
            // An empty date means unknown and is written as nine blanks.
            if (!date->empty() && !date_key(*date)) {
                problems.add(p.line_of(key), who + ": date '" + *date
                        + "' is not a date DDMMMYYYY such as 04JUL1776");
            }
        }
        for (const auto& [place, key] : { std::pair { p.birth_place, "born" },
                 std::pair { p.death_place, "died" }, std::pair { p.marriage_place, "married" } }) {
            if (place < 0 || place > place_count) {
                problems.add(p.line_of(key), who + ": place " + std::to_string(place)
                        + " is not in the place list");
            }
        }
        if (p.notes.size() > max_note_lines) {
            problems.add(p.line_of("note"), who + ": a note pad holds at most "
                    + std::to_string(max_note_lines) + " lines");
        }
        // An empty line is accepted and becomes a blank line on the note pad.
        for (const auto& note : p.notes) {
            if (note.size() > note_width || !printable(note)) {
                problems.add(p.line_of("note"), who + ": a note line must be at most "
                        + std::to_string(note_width) + " printable characters (one has "
                        + std::to_string(note.size()) + ")");
            }
        }
        // Counted over the whole data base, because all note lines share one file and one range of
        // four-digit numbers.
        note_records += p.notes.size();
    }
    if (note_records > static_cast<std::size_t>(max_note_records)) {
        problems.add(0, "more than " + std::to_string(max_note_records) + " note pad lines");
    }
    // The list may already hold problems from reading the source. Date order is compared only when
    // there are none at all, since it follows links and relies on dates that have passed the
    // checks above.
    if (!problems.any()) {
        check_date_order(db, problems);
    }
}

// ---------------------------------------------------------------------------------------------
// The readable source.

class SourceReader {
public:
    // Keeps references to both objects, so they must outlive the reader. Record numbers continue
    // from what db already holds.
    SourceReader(DataBase& db, Problems& problems) : db_(db), problems_(problems) { }

    void read(std::istream& in)
    {
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            if (!raw.empty() && raw.back() == '\r') {
                raw.pop_back();
            }
            std::string line;
            std::string error;
            // A line with a bad character is still read, with "?" in its place. Skipping a person
            // line would put every later record number out of turn and bury the real problem.
            if (!utf8_to_cp437(raw, line, error)) {
                problems_.add(line_, error);
            }
            read_line(line);
        }
        // Waits for the last line because a place may be used before it is listed and a spouse may
        // have a higher number.
        resolve();
    }

private:
    struct PlaceUse {
        // A record number and not a pointer, because the vector of persons moves its elements as
        // it grows.
        int person;
        // Pointer to the member to fill: birth_place, death_place or marriage_place.
        int Person::*field;
        std::string name;
        int line;
    };

    DataBase& db_;
    Problems& problems_;
    int line_ = 0;
    int current_ = 0;           // record the field lines belong to
    int current_principal_ = 0; // its principal record
    // Name to number, in step with db_.places: the number is the position in that list plus one.
    std::map<std::string, int> place_numbers_;
    std::vector<PlaceUse> place_uses_;

    void fail(const std::string& text) { problems_.add(line_, text); }

    void read_line(std::string_view line)
    {
        std::string_view rest;
        const std::string_view keyword = first_word(line, rest);
        // Blank lines and lines whose first word begins with # are passed over, but read() has
        // already counted them, so messages show the true line.
        if (keyword.empty() || keyword.front() == '#') {
            return;
        }
        if (keyword == "place") {
            read_place(trim(rest));
        } else if (keyword == "person") {
            read_person(rest);
        } else if (keyword == "marriage") {
            read_marriage(rest);
        } else if (keyword == "note") {
            // Handed over untrimmed, unlike the links and events, so that the indent of a note
            // line is kept.
            read_note(rest);
        } else if (keyword == "father" || keyword == "mother" || keyword == "spouse") {
            read_link(keyword, trim(rest));
        } else if (keyword == "born" || keyword == "died" || keyword == "married") {
            read_event(keyword, trim(rest));
        } else {
            fail("unknown keyword '" + std::string(keyword) + "'");
        }
    }

    // cp437_of lets tabs through as separators between words, so text that goes into a record has
    // to be tested here.
    bool no_tabs(std::string_view text, std::string_view what)
    {
        if (text.find('\t') != std::string_view::npos) {
            fail(std::string(what) + " holds a tab; use blanks");
            return false;
        }
        return true;
    }

    void read_place(std::string_view name)
    {
        if (!no_tabs(name, "the place name")) {
            return;
        }
        if (name.empty() || name.size() > place_width) {
            fail("a place name must be 1 to " + std::to_string(place_width) + " characters (it has "
                + std::to_string(name.size()) + ")");
            return;
        }
        // read_event takes text that begins with a digit for a date, so such a place could not be
        // named on its own.
        if (all_digits(name.substr(0, 1))) {
            fail("a place name must not begin with a digit (it would be taken for a date)");
            return;
        }
        // The number is one past the current end of the list. emplace refuses a name it already
        // has, and the list grows only after it succeeded, which keeps numbers and positions
        // equal.
        if (!place_numbers_.emplace(std::string(name), static_cast<int>(db_.places.size()) + 1).second) {
            fail("place '" + std::string(name) + "' is listed twice");
            return;
        }
        db_.places.emplace_back(name);
    }

    // A record number must be the next one, so the data base comes out densely numbered.
    bool next_number(std::string_view text)
    {
        const auto number = parse_number(text);
        const int expected = db_.count() + 1;
        if (!number) {
            fail("'" + std::string(text) + "' is not a person number");
            return false;
        }
        // With 4 records read, only 5 is accepted here; a gap and a repeated number get the same
        // message.
        if (*number != expected) {
            fail("record number " + std::to_string(*number) + " out of turn: the next record is "
                + std::to_string(expected));
            return false;
        }
        if (*number > max_persons) {
            fail("more than " + std::to_string(max_persons) + " records");
            return false;
        }
        return true;
    }

    void read_person(std::string_view text)
    {
        std::string_view rest;
        const std::string_view number = first_word(text, rest);
        // For "12 F Anna Lind" the first call leaves "F Anna Lind" in rest, this one leaves "Anna
        // Lind", and the remainder is the name with its inner blanks.
        const std::string_view sex = first_word(rest, rest);
        const std::string_view name = trim(rest);
        // Cleared before anything can fail, so the field lines after a refused person line are
        // reported instead of being added to the person before it.
        current_ = current_principal_ = 0;
        if (!next_number(number)) {
            return;
        }
        Person p;
        p.line = line_;
        if (sex == "M") {
            p.sex = 1;
        } else if (sex == "F") {
            p.sex = 2;
        } else {
            fail("sex must be M or F, not '" + std::string(sex) + "'");
            // The record is added all the same, as the message above already prevents any writing.
            // Leaving it out would make every following number wrong.
            p.sex = 0;
        }
        if (no_tabs(name, "the name")) {
            p.name = name;
        } else {
            p.name = "?";
        }
        db_.persons.push_back(p);
        current_ = current_principal_ = db_.count();
    }

    void read_marriage(std::string_view text)
    {
        std::string_view rest;
        const std::string_view number = first_word(text, rest);
        if (!trim(rest).empty()) {
            // Reported without returning, so the record still takes its number.
            fail("a marriage line holds the record number alone");
        }
        if (current_principal_ == 0) {
            fail("a marriage record must follow the person it belongs to");
            current_ = 0;
            return;
        }
        if (!next_number(number)) {
            // current_principal_ is kept, so a further marriage line can still be tied to the
            // person.
            current_ = 0;
            return;
        }
        Person p;
        p.line = line_;
        p.principal = current_principal_;
        // The new record will have number count + 1. For principal 5 with 5 records so far this
        // gives 6 - 5 + 1 = 2, the second marriage.
        p.sequence = db_.count() + 1 - current_principal_ + 1;
        db_.persons.push_back(p);
        current_ = db_.count();
    }

    // Finds the record a field line belongs to and notes the line for later messages; null means
    // the problem has been reported and the caller just returns. The pointer holds until the next
    // record is added.
    Person* current_record(std::string_view keyword, bool principal_only)
    {
        if (current_ == 0) {
            fail("'" + std::string(keyword) + "' outside a person");
            return nullptr;
        }
        Person& p = db_.person(current_);
        if (principal_only && p.principal > 0) {
            fail("'" + std::string(keyword) + "' belongs to the person line, not to a marriage line");
            return nullptr;
        }
        // One emplace both stores the line and detects a repeated keyword. Notes are exempt, as
        // several of them make up a note pad.
        if (keyword != "note" && !p.field_lines.emplace(std::string(keyword), line_).second) {
            fail("'" + std::string(keyword) + "' given twice for record " + std::to_string(current_));
            return nullptr;
        }
        return &p;
    }

    void read_link(std::string_view keyword, std::string_view text)
    {
        // A spouse may stand on a marriage line, since each marriage has its own; parents belong
        // to the person line.
        Person* p = current_record(keyword, keyword != "spouse");
        if (p == nullptr) {
            return;
        }
        const auto number = parse_number(text);
        // 0 would mean no link in the record, so it is refused when written out. The upper limit
        // is left to check_data_base, because records further down may not have been read yet.
        if (!number || *number == 0) {
            fail("'" + std::string(text) + "' is not a person number");
            return;
        }
        if (keyword == "father") {
            p->father = *number;
        } else if (keyword == "mother") {
            p->mother = *number;
        } else {
            p->spouse = *number;
        }
    }

    // born / died / married [DATE] [PLACE]
    void read_event(std::string_view keyword, std::string_view text)
    {
        Person* p = current_record(keyword, keyword != "married");
        if (p == nullptr) {
            return;
        }
        if (text.empty()) {
            fail("'" + std::string(keyword) + "' needs a date, a place or both");
            return;
        }
        std::string_view place = text;
        std::string date;
        // "04JUL1776 Uppsala, Sweden" is split into date and place; text without a leading digit
        // is a place as a whole.
        if (all_digits(text.substr(0, 1))) {
            std::string_view rest;
            date = first_word(text, rest);
            place = trim(rest);
            if (!date_key(date)) {
                fail("'" + date + "' is not a date DDMMMYYYY such as 04JUL1776");
                return;
            }
        }
        // Starts out set for "married" and is changed for the other two keywords, so one piece of
        // code below fills any of the three events.
        std::string* date_field = &p->marriage_date;
        int Person::*place_field = &Person::marriage_place;
        if (keyword == "born") {
            date_field = &p->birth_date;
            place_field = &Person::birth_place;
        } else if (keyword == "died") {
            date_field = &p->death_date;
            place_field = &Person::death_place;
        }
        *date_field = date;
        if (!place.empty()) {
            // The name is looked up in resolve(), when the place list is complete.
            place_uses_.push_back({ current_, place_field, std::string(place), line_ });
        }
    }

    void read_note(std::string_view text)
    {
        Person* p = current_record("note", true);
        if (p == nullptr) {
            return;
        }
        // emplace does not overwrite, so the line of the first note stays on record and later
        // problems with the pad point there.
        p->field_lines.emplace("note", line_);
        std::string_view note = text;
        // Trims the end alone; blanks at the start are part of the text.
        while (!note.empty() && (note.back() == ' ' || note.back() == '\r')) {
            note.remove_suffix(1);
        }
        if (!no_tabs(note, "the note line")) {
            return;
        }
        if (note.size() > note_width) {
            fail("a note line holds at most " + std::to_string(note_width) + " characters (this one "
                + std::to_string(note.size()) + ")");
            return;
        }
        if (p->notes.size() == max_note_lines) {
            fail("a note pad holds at most " + std::to_string(max_note_lines) + " lines");
            return;
        }
        p->notes.emplace_back(note);
    }

    // The order of the three steps matters: places are filled in first because additional records
    // copy them from their principal, and marriages are shared out last, when each record has its
    // own place number.
    void resolve()
    {
        for (const PlaceUse& use : place_uses_) {
            const auto found = place_numbers_.find(use.name);
            if (found == place_numbers_.end()) {
                problems_.add(use.line, "unknown place '" + use.name + "' (list it on a place line)");
                continue;
            }
            // Writes through the stored member pointer into the record named by its number.
            db_.person(use.person).*use.field = found->second;
        }
        // An additional marriage record repeats its person; only its marriage is its own.
        for (Person& p : db_.persons) {
            if (p.principal == 0) {
                continue;
            }
            // A principal record comes before its additional ones and is not changed in this loop,
            // so the order of copying does not matter.
            const Person& q = db_.person(p.principal);
            p.sex = q.sex;
            p.name = q.name;
            p.father = q.father;
            p.mother = q.mother;
            p.birth_date = q.birth_date;
            p.death_date = q.death_date;
            p.birth_place = q.birth_place;
            p.death_place = q.death_place;
        }
        // A marriage is written down once in the source and stands in both spouses' records.
        const int count = db_.count();
        for (int n = 1; n <= count; ++n) {
            Person& p = db_.person(n);
            // Missing, out-of-range and one-sided links are passed over here; check_data_base
            // reports those that are wrong.
            if (p.spouse < 1 || p.spouse > count || db_.person(p.spouse).spouse != n) {
                continue;
            }
            Person& s = db_.person(p.spouse);
            const bool p_has = !p.marriage_date.empty() || p.marriage_place != 0;
            const bool s_has = !s.marriage_date.empty() || s.marriage_place != 0;
            // Date and place move together. The loop reaches both spouses, so it does not matter
            // which of the two records carried the marriage in the source.
            if (p_has && !s_has) {
                s.marriage_date = p.marriage_date;
                s.marriage_place = p.marriage_place;
            } else if (p_has && s_has && n < p.spouse
                && (p.marriage_date != s.marriage_date || p.marriage_place != s.marriage_place)) {
                // Because of n < p.spouse the couple is reported once. A date on one side and a
                // place on the other also count as a difference, since the records are compared as
                // they stand.
                problems_.add(s.line_of("married"), "records " + std::to_string(n) + " and "
                        + std::to_string(p.spouse) + " give different marriage dates or places");
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------
// A synthetic family grown from founder couples, the same for every run.

class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) { }
    // Gives 0 to limit - 1; the limit must be above 0. The state wraps as unsigned arithmetic
    // does, which is well defined. The lowest eight bits are dropped because in a generator of
    // this kind they repeat after very short periods.
    int below(int limit)
    {
        state_ = state_ * 1664525U + 1013904223U;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(limit));
    }
    // Uses up one number whatever the answer. An added or removed draw anywhere changes everything
    // generated after it.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint32_t state_;
};

class SyntheticFamily {
public:
    // A fixed seed makes the result depend on the size alone. db is kept by reference and filled
    // by build(). The lists are written in UTF-8 and converted once here, so later steps handle
    // code page bytes.
    SyntheticFamily(DataBase& db, int size) : db_(db), size_(size), random_(19860225U)
    {
        for (const char* place : { "Västerås, Sweden", "Uppsala, Sweden", "Örebro, Sweden",
                 "Göteborg, Sweden", "Ängelholm, Sweden", "Åbo, Finland", "Zürich, Switzerland",
                 "Montréal, Québec", "Québec, Québec", "Lindström, Minn.", "Chisago City, Minn.",
                 "Minneapolis, Minn.", "St. Paul, Minn.", "Duluth, Minn.", "Chicago, Illinois",
                 "Rockford, Illinois", "Jamestown, N.Y.", "Brooklyn, N.Y.", "Seattle, Wash.",
                 "San Antonio, Texas" }) {
            db_.places.push_back(cp437_literal(place));
        }
        for (const char* name : { "Anders", "Nils", "Olof", "Per", "Lars", "Jonas", "Erik", "Johan",
                 "Gustaf", "Carl", "Axel", "Sven", "Oskar", "Wilhelm", "Jöns", "François", "Émile",
                 "René", "Friedrich", "Jürgen", "Gunnar", "Lennart", "Eino", "Örjan", "Håkan",
                 "Björn", "Mattias", "Josué", "Iñigo", "Robert" }) {
            male_names_.push_back(cp437_literal(name));
        }
        for (const char* name : { "Brita", "Karin", "Maria", "Elin", "Greta", "Märta", "Anna",
                 "Kajsa", "Lovisa", "Sophie", "Hanna", "Selma", "Ida", "Hulda", "Frida", "Hélène",
                 "Louise", "Margarethe", "Ingrid", "Aino", "Åsa", "Agnès", "Françoise", "Mönika",
                 "Céline", "Carmen", "Rut", "Stina", "Emma", "Ulrika" }) {
            female_names_.push_back(cp437_literal(name));
        }
        for (const char* name : { "Sjöberg", "Ekström", "Lindqvist", "Nyström", "Åberg", "Holm",
                 "Berglund", "Béranger", "Côté", "Müller", "Brändli", "Mäkinen", "Dahl", "Strand",
                 "Lund", "Hedberg", "Köhler", "Núñez", "Halvorsen", "Kowalski", "Ström", "Fält",
                 "Östlund", "Lefèvre", "Garçon", "Söderholm", "Wahlgren", "Ångström" }) {
            surnames_.push_back(cp437_literal(name));
        }
    }

    void build()
    {
        // Stops at exactly size_ records: raise_children reserves room before it adds anyone, and
        // found_family adds one person when there is space for just one.
        while (db_.count() < size_) {
            // A couple leaves the queue when its turn comes, and its children may all stay
            // unmarried, so the queue can run dry and a new founder family is needed.
            if (couples_.empty()) {
                found_family();
                continue;
            }
            // Taking now the oldest couple, now the newest, gives wide families and long
            // lines of descent both, so every chart has deep and broad cases to draw.
            Couple couple = couples_.front();
            // The couple is held as a copy, because the pop destroys the element and marry() adds
            // new ones while the children are raised.
            if (random_.chance(50)) {
                couple = couples_.back();
                couples_.pop_back();
            } else {
                couples_.pop_front();
            }
            raise_children(couple);
        }
        // Needs every birth and marriage to be in, because each can move a parent's or a spouse's
        // death.
        settle_deaths();
        add_notes();
    }

private:
    struct Couple {
        int husband;
        int wife;
        int year; // of the marriage
    };
    // A marriage that waits until the couple's children are all added.
    struct Pending {
        int record;
        int year;
    };

    DataBase& db_;
    int size_;
    Random random_;
    std::vector<std::string> male_names_;
    std::vector<std::string> female_names_;
    std::vector<std::string> surnames_;
    // Must grow with every record, additional ones included, because raise_children looks up the
    // husband by record number.
    std::vector<std::string> surname_of_; // by person number - 1
    std::deque<Couple> couples_;
    int families_ = 0;

    int room() const { return size_ - db_.count(); }

    // The list must not be empty, since below() divides by its size.
    template <typename T> const T& pick(const std::vector<T>& list)
    {
        return list[static_cast<std::size_t>(random_.below(static_cast<int>(list.size())))];
    }

    std::string random_date(int year)
    {
        // The month is drawn first, as it and the year set the limit for the day.
        const int month = 1 + random_.below(12);
        return make_date(1 + random_.below(days_in_month(month, year)), month, year);
    }

    int random_place(int percent_recorded)
    {
        // Returns 0, not recorded, in the remaining cases; otherwise a number from 1 to the count
        // of places.
        return random_.chance(percent_recorded) ? 1 + random_.below(static_cast<int>(db_.places.size())) : 0;
    }

    int add_person(int sex, const std::string& surname, int birth_year)
    {
        Person p;
        p.sex = sex;
        p.name = pick(sex == 1 ? male_names_ : female_names_) + " " + surname;
        // About 8 in 100 persons get no birth date, so the charts also meet incomplete records.
        if (!random_.chance(8)) {
            p.birth_date = random_date(birth_year);
        }
        p.birth_place = random_place(85);
        // Death years are settled at the end, once all children are known; keep the plan here.
        const int death_year = birth_year + 35 + random_.below(55);
        // The planned death lies 35 to 89 years after the birth. Someone born in 1900 gets a year
        // from 1935 to 1989, and if it falls after 1985 no death is recorded. A few others also go
        // without one, as if it were unknown.
        if (death_year <= 1985 && !random_.chance(6)) {
            p.death_date = random_date(death_year);
            p.death_place = random_place(80);
        }
        db_.persons.push_back(p);
        surname_of_.push_back(surname);
        return db_.count();
    }

    void marry(int a, int b, int year)
    {
        // Both references stay valid because nothing is added to persons in this method.
        Person& p = db_.person(a);
        Person& q = db_.person(b);
        p.spouse = b;
        q.spouse = a;
        if (!random_.chance(10)) {
            // Both records receive the same value from a single draw; check_data_base does not
            // compare them, so they have to be set together.
            p.marriage_date = q.marriage_date = random_date(year);
        }
        p.marriage_place = q.marriage_place = random_place(75);
        const int husband = p.sex == 1 ? a : b;
        // The husband is stored first whichever way round the two were passed. The numbers may be
        // those of additional marriage records, and children then link to exactly that marriage.
        couples_.push_back({ husband, husband == a ? b : a, year });
    }

    void found_family()
    {
        // Spreads the founders over 1620 to 1819 without a random draw: the first families start
        // in 1620, 1657 and 1694, and the seventh, with 222 % 200, in 1642.
        const int year = 1620 + (families_ * 37) % 200;
        ++families_;
        const std::string surname = pick(surnames_);
        // A single place left is filled with one unmarried person, so the requested size is
        // reached exactly.
        if (room() < 2) {
            add_person(1 + random_.below(2), surname, year);
            return;
        }
        const int husband = add_person(1, surname, year);
        const int wife = add_person(2, pick(surnames_), year + random_.below(5));
        // 20 to 27 years after the husband's birth year. The wife is at most 4 years younger, so
        // both stay clear of min_parent_age.
        marry(husband, wife, year + 20 + random_.below(8));
    }

    // The record of a further marriage follows the principal record at once; the spouses are
    // added when all children of the couple are in, so each child's records stay together.
    void raise_children(const Couple& couple)
    {
        const int children = 1 + random_.below(5);
        std::vector<Pending> to_marry;
        int spouses_owed = 0;
        for (int k = 0; k < children; ++k) {
            // Two years per child plus 0 or 1: the first comes 1 or 2 years after the marriage,
            // the second 3 or 4. Siblings thus come in order of birth year and never share one.
            const int birth_year = couple.year + 1 + 2 * k + random_.below(2);
            // Later children would be born later still, so the loop ends instead of skipping one.
            if (birth_year > 1975) {
                break;
            }
            const bool marries = birth_year < 1960 && random_.chance(75);
            // Of those who marry, about one in ten marries again, and a fifth of these twice more.
            const int further = marries && random_.chance(10) ? (random_.chance(20) ? 2 : 1) : 0;
            // A child who marries twice costs 4 records: its own, the first spouse, the additional
            // marriage record and the second spouse.
            const int cost = 1 + (marries ? 1 : 0) + 2 * further;
            // room() already accounts for the records added, but not for the promised spouses, so
            // these are subtracted.
            if (room() - spouses_owed < cost) {
                break;
            }
            const int sex = 1 + random_.below(2);
            const int child = add_person(sex, surname_of_[static_cast<std::size_t>(couple.husband - 1)], birth_year);
            Person& c = db_.person(child);
            c.father = couple.husband;
            c.mother = couple.wife;
            if (!marries) {
                continue;
            }
            int year = birth_year + 20 + random_.below(8);
            to_marry.push_back({ child, year });
            ++spouses_owed;
            for (int m = 1; m <= further; ++m) {
                // A full copy, taken after the parents were set, so the additional record repeats
                // them. From the push_back below on, the reference c may no longer be used, as the
                // vector can move.
                Person again = db_.person(child);
                again.sequence = 1 + m;
                again.principal = child;
                db_.persons.push_back(again);
                surname_of_.push_back(surname_of_.back());
                // The next marriage follows 12 to 17 years after the one before.
                year += 12 + random_.below(6);
                to_marry.push_back({ db_.count(), year });
                ++spouses_owed;
            }
        }
        for (const Pending& pending : to_marry) {
            const int partner_sex = db_.person(pending.record).sex == 1 ? 2 : 1;
            const bool further = db_.person(pending.record).principal > 0;
            // Normally 20 to 25 years before the marriage, but not before the year after the
            // parents' wedding. The child itself was born in that year or later and marries at
            // least 20 years on, so the spouse is 20 or more by year in either case.
            const int year = std::max(couple.year + 1, pending.year - 20 - random_.below(6));
            const int spouse = add_person(partner_sex, pick(surnames_), year);
            marry(pending.record, spouse, pending.year);
            if (further) {
                // The earlier spouse died before the further marriage.
                const int earlier = db_.person(pending.record - 1).spouse;
                if (earlier > 0) {
                    Person& e = db_.person(earlier);
                    // Dates the death in the year before the new marriage. The entries for one
                    // person are worked through in order, so the earlier spouse is already linked.
                    // settle_deaths may still move the date if a child was born later.
                    e.death_date = random_date(pending.year - 1);
                }
            }
        }
    }

    // Everyone outlives their marriages, mothers their children's births, fathers all but the
    // last year before them; a death after 1985 would lie in the future of the data base.
    void settle_deaths()
    {
        // Last date each person must live to see, as a date key, indexed by the number of the
        // principal record. Slot 0 is unused, and 0 means no dated event.
        std::vector<int> latest(static_cast<std::size_t>(db_.count() + 1), 0);
        const auto note_event = [&](int number, const std::string& date) {
            if (number > 0 && !date.empty()) {
                // Goes through principal_of because children and marriages may hang on an
                // additional record while the death is decided once per person. The dates come
                // from random_date, so date_key has a value.
                auto& slot = latest[static_cast<std::size_t>(db_.principal_of(number))];
                slot = std::max(slot, *date_key(date));
            }
        };
        for (int n = 1; n <= db_.count(); ++n) {
            const Person& p = db_.person(n);
            // A birth counts for both parents, whether or not their own dates are known.
            note_event(p.father, p.birth_date);
            note_event(p.mother, p.birth_date);
            note_event(n, p.marriage_date);
            note_event(n, p.birth_date);
        }
        for (int n = 1; n <= db_.count(); ++n) {
            Person& p = db_.person(n);
            if (p.principal > 0 || p.death_date.empty()) {
                continue;
            }
            const int must_outlive = latest[static_cast<std::size_t>(n)];
            if (*date_key(p.death_date) <= must_outlive) {
                // For a last event of 18430512 the division gives 1843, and the new death falls in
                // 1844 to 1858. Beginning a full year later keeps it after the event whatever day
                // is drawn.
                const int year = must_outlive / 10000 + 1 + random_.below(15);
                if (year > 1985) {
                    // Date and place go together, so no place of death is left for someone now
                    // taken to be living.
                    p.death_date.clear();
                    p.death_place = 0;
                } else {
                    p.death_date = random_date(year);
                }
            }
        }
        // A pass of its own, after the principals are final; copies made when the records were
        // created may be out of date by now.
        for (int n = 1; n <= db_.count(); ++n) {
            Person& p = db_.person(n);
            if (p.principal > 0) {
                p.death_date = db_.person(p.principal).death_date;
                p.death_place = db_.person(p.principal).death_place;
            }
        }
    }

    void add_notes()
    {
        static constexpr std::array<std::string_view, 8> lines = {
            "Farmer and churchwarden of the parish for many years.",
            "Emigrated with the whole household; the crossing took seven weeks.",
            "Learned the trade of a blacksmith from an uncle.",
            "Served as a soldier before settling down on the family farm.",
            "Kept the parish school in the winter months.",
            "Letters of this person are kept in the family Bible.",
            "Buried beside the parents in the old churchyard.",
            "Remembered for a fine singing voice and a long memory.",
        };
        for (Person& p : db_.persons) {
            // Additional records are left without notes, as check_data_base demands.
            if (p.principal > 0 || !random_.chance(15)) {
                continue;
            }
            // 1 to 10 lines, each drawn separately, so a pad may repeat a sentence.
            const int count = 1 + random_.below(static_cast<int>(max_note_lines));
            for (int k = 0; k < count; ++k) {
                p.notes.emplace_back(lines[static_cast<std::size_t>(random_.below(static_cast<int>(lines.size())))]);
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Records.

std::string person_record(const DataBase& db, int number, int note_start)
{
    const Person& p = db.person(number);
    std::string record;
    // The fields stand without separators, so order and widths are the format. Counted from 1 they
    // begin at 1, 4, 5, 8, 11, 14, 15, 18, 22, 26, 30, 39, 48, 57 and 83, the positions
    // check_written_data_base reads. The widths hold only for values that have passed
    // check_data_base.
    record += zero_padded(number, 3);
    record += static_cast<char>('0' + p.sex);
    record += zero_padded(p.father, 3);
    record += zero_padded(p.mother, 3);
    record += zero_padded(p.spouse, 3);
    record += static_cast<char>('0' + p.sequence);
    record += zero_padded(p.principal, 3);
    record += zero_padded(p.marriage_place, 4);
    record += zero_padded(p.birth_place, 4);
    record += zero_padded(p.death_place, 4);
    record += blank_padded(p.marriage_date, 9);
    record += blank_padded(p.birth_date, 9);
    record += blank_padded(p.death_date, 9);
    record += blank_padded(p.name, name_width);
    record += zero_padded(note_start, 4);
    return record;
}

// Complete contents of the three files in memory, so that writing and the comparison after reading
// back use the same bytes.
struct Files {
    std::string db1;
    std::string db2;
    std::string db4;
};

// Note lines of one person are numbered in sequence and linked. With next_note at 5 and three
// lines, the person record gets 0005, the note records 5, 6 and 7 link to 0006, 0007 and 0000, and
// the next pad starts at 8.
Files encode(const DataBase& db)
{
    Files files;
    int next_note = 1;
    for (int n = 1; n <= db.count(); ++n) {
        const Person& p = db.person(n);
        // 0 stands for an empty note pad, which is why note records are numbered from 1.
        const int start = p.notes.empty() ? 0 : next_note;
        files.db1 += person_record(db, n, start);
        for (std::size_t k = 0; k < p.notes.size(); ++k) {
            const bool last = k + 1 == p.notes.size();
            files.db4 += zero_padded(last ? 0 : next_note + 1, 4);
            files.db4 += blank_padded(p.notes[k], note_width);
            // Fills the record up to its 80 bytes.
            files.db4 += "    ";
            ++next_note;
        }
    }
    for (const auto& place : db.places) {
        files.db2 += blank_padded(place, place_width);
    }
    return files;
}

// The option records of the sample: version mark 3.02, no drives (all files in the working
// directory), and light grey on blue with yellow titles and white on red for the highlight.
// The printer groups suit an Epson-compatible dot-matrix printer: 1 ESC @ resets it, 2 DC2
// ends condensed print (80 columns), 3 SI starts condensed print (132 columns), 4 ESC 2 keeps
// the usual 1/6-inch line spacing, 5 FF feeds the form.
std::string options_file()
{
    std::string version(option_record_length, ' ');
    // Offset 39 is position 40 counted from 1. The rest stays blank, and that includes the drive
    // positions check_written_options tests.
    version.replace(39, 4, "3.02");
    const std::string printer = blank_padded("27,64/18/15/27,50/12/", option_record_length);
    const std::string colours = blank_padded("07 14 01 15 04", option_record_length);
    return version + printer + colours;
}

bool write_file(const fs::path& path, const std::string& bytes, Problems& problems)
{
    // Binary, because the records have a fixed length and a translated newline byte would shift
    // the rest.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so an error that shows up only when the buffer is flushed is noticed
    // too. A failed open leaves the stream in a failed state and is caught by the same test.
    out.close();
    if (!out) {
        problems.add(0, "cannot write " + path.string());
        return false;
    }
    return true;
}

std::optional<std::string> read_file(const fs::path& path, Problems& problems)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.add(0, "cannot read back " + path.string());
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file gives an empty string and not an error, which matters for KINROL.DB4 when
    // nobody has notes.
    bytes << in.rdbuf();
    return bytes.str();
}

// ---------------------------------------------------------------------------------------------
// Reading the written files back, field by field as the charts program cuts them.

std::string_view field(std::string_view record, std::size_t position, std::size_t width)
{
    // Positions count from 1, so position 4 is index 3. Below, single characters are read by
    // index, as r[3], and longer fields through this function.
    return record.substr(position - 1, width);
}

bool date_field_ok(std::string_view date)
{
    // Nine blanks stand for an unknown date; a partly filled field is refused.
    return date == "         " || date_key(date).has_value();
}

void check_written_data_base(const fs::path& dir, const Files& expected, Problems& problems)
{
    const auto db1 = read_file(dir / "KINROL.DB1", problems);
    const auto db2 = read_file(dir / "KINROL.DB2", problems);
    const auto db4 = read_file(dir / "KINROL.DB4", problems);
    if (!db1 || !db2 || !db4) {
        return;
    }
    // Comparing whole files proves that the disk holds what was encoded. The checks after it test
    // something else: that the encoding itself keeps to the record layout.
    if (*db1 != expected.db1 || *db2 != expected.db2 || *db4 != expected.db4) {
        problems.add(0, "the files read back differ from what was written");
        return;
    }
    for (const auto& [bytes, length, name] : { std::tuple { &*db1, person_record_length, "KINROL.DB1" },
             std::tuple { &*db2, place_record_length, "KINROL.DB2" },
             std::tuple { &*db4, note_record_length, "KINROL.DB4" } }) {
        // With 86-byte records three persons take 258 bytes. The sizes must divide evenly before
        // records are cut out by number.
        if (bytes->size() % length != 0) {
            problems.add(0, std::string(name) + " is " + std::to_string(bytes->size())
                    + " bytes, not a whole number of " + std::to_string(length) + "-byte records");
            return;
        }
    }
    const int persons = static_cast<int>(db1->size() / person_record_length);
    const int places = static_cast<int>(db2->size() / place_record_length);
    const int notes = static_cast<int>(db4->size() / note_record_length);
    // Returns a view into db1, which lives until the end of the function.
    const auto record_of = [&](int n) {
        return std::string_view(*db1).substr(static_cast<std::size_t>(n - 1) * person_record_length,
            person_record_length);
    };
    const auto number_at = [](std::string_view record, std::size_t position, std::size_t width) {
        const std::string_view text = field(record, position, width);
        // A blank or damaged field gives no value. The fields read this way are at most four
        // digits wide, so parse_number accepts whatever passes the digit test.
        return all_digits(text) ? std::optional<int>(*parse_number(text)) : std::nullopt;
    };
    const auto bad = [&](int n, const std::string& what) {
        problems.add(0, "KINROL.DB1 record " + std::to_string(n) + ": " + what);
    };
    for (int n = 1; n <= persons; ++n) {
        const std::string_view r = record_of(n);
        // An empty optional is unequal to every number, so a malformed field is reported here as
        // well.
        if (number_at(r, 1, 3) != n) {
            bad(n, "person number field is not the record number");
        }
        if (r[3] != '1' && r[3] != '2') {
            bad(n, "sex code is not 1 or 2");
        }
        for (const std::size_t position : { 5, 8 }) {
            const auto parent = number_at(r, position, 3);
            // 0, no parent, passes because it is smaller than every record number.
            if (!parent || *parent >= n) {
                bad(n, "a parent number is not smaller than the record number");
            }
        }
        const auto spouse = number_at(r, 11, 3);
        if (!spouse || *spouse > persons || *spouse == n) {
            bad(n, "spouse number out of range");
        }
        const auto principal = number_at(r, 15, 3);
        // Index 13 is the marriage sequence at position 14. The branches after this one require
        // that sequence 1 goes with principal 0 and higher sequences with a principal.
        if (r[13] < '1' || r[13] > '9' || !principal) {
            bad(n, "marriage sequence or principal record number malformed");
        } else if ((r[13] == '1') != (*principal == 0)) {
            bad(n, "principal record number does not match the marriage sequence");
        } else if (*principal > 0) {
            const std::string_view q = record_of(*principal);
            const bool follows = *principal < n && r[13] - '0' == n - *principal + 1;
            // Positions 5 to 10 hold father and mother side by side, so one comparison covers
            // both; position 57 is the name.
            if (!follows || field(q, 57, 26) != field(r, 57, 26) || field(q, 5, 6) != field(r, 5, 6)) {
                bad(n, "additional marriage record does not follow and repeat its principal record");
            }
        }
        for (const std::size_t position : { 18, 22, 26 }) {
            const auto place = number_at(r, position, 4);
            // Place 0 is accepted as not recorded.
            if (!place || *place > places) {
                bad(n, "place number out of range");
            }
        }
        for (const std::size_t position : { 30, 39, 48 }) {
            if (!date_field_ok(field(r, position, 9))) {
                bad(n, "date field is neither blank nor DDMMMYYYY");
            }
        }
        // An all-blank name passes printable(), so it has to be trimmed and tested for content
        // separately.
        if (trim(field(r, 57, 26)).empty() || !printable(field(r, 57, 26))) {
            bad(n, "name field empty or not printable");
        }
        const auto start = number_at(r, 83, 4);
        if (!start || *start > notes) {
            bad(n, "note pad start out of range");
        } else {
            int k = *start;
            int lines = 0;
            // Follows the links until one is 0. The limit on lines makes the walk end even if the
            // links form a circle: it stops after 11 lines, and that count is reported below.
            while (k > 0 && lines <= static_cast<int>(max_note_lines)) {
                const std::string_view note = std::string_view(*db4).substr(
                    static_cast<std::size_t>(k - 1) * note_record_length, note_record_length);
                const auto next = number_at(note, 1, 4);
                // The link is checked before it is followed, so the next substr stays inside the
                // file. Positions 77 to 80 are the filler.
                if (!next || *next > notes || field(note, 77, 4) != "    " || !printable(field(note, 5, 72))) {
                    problems.add(0, "KINROL.DB4 record " + std::to_string(k) + " malformed");
                    break;
                }
                ++lines;
                k = *next;
            }
            if (lines > static_cast<int>(max_note_lines)) {
                bad(n, "note pad longer than " + std::to_string(max_note_lines) + " lines");
            }
        }
    }
    for (int k = 0; k < places; ++k) {
        if (!printable(std::string_view(*db2).substr(static_cast<std::size_t>(k) * place_record_length,
                place_record_length))) {
            problems.add(0, "KINROL.DB2 record " + std::to_string(k + 1) + " not printable");
        }
    }
}

void check_written_options(const fs::path& dir, Problems& problems)
{
    const auto bytes = read_file(dir / "KINROL.OPT", problems);
    if (!bytes) {
        return;
    }
    // Three records of 80, so 240 bytes. The size is settled first because the third record is cut
    // out by offset.
    if (bytes->size() != 3 * option_record_length) {
        problems.add(0, "KINROL.OPT is " + std::to_string(bytes->size()) + " bytes, not three "
                + std::to_string(option_record_length) + "-byte records");
        return;
    }
    const std::string_view first = std::string_view(*bytes).substr(0, option_record_length);
    if (first.find("3.") == std::string_view::npos) {
        problems.add(0, "KINROL.OPT record 1 lacks the version mark 3.");
    }
    // Blanks at these positions mean that no drive is named and the files are looked for in the
    // working directory.
    for (const std::size_t position : { 3, 5, 9, 11 }) {
        if (first[position - 1] != ' ') {
            problems.add(0, "KINROL.OPT record 1 names a drive at position " + std::to_string(position));
        }
    }
    const std::string_view colours = std::string_view(*bytes).substr(2 * option_record_length, option_record_length);
    // Two-digit numbers with one blank between them, hence steps of three. Trimming also allows a
    // single digit padded with a blank.
    for (const std::size_t position : { 1, 4, 7, 10, 13 }) {
        if (!all_digits(trim(field(colours, position, 2)))) {
            problems.add(0, "KINROL.OPT record 3 has no colour number at position " + std::to_string(position));
        }
    }
}

// ---------------------------------------------------------------------------------------------

// Problems already found while reading are reported together with those of the whole.
int write_data_base(const DataBase& db, const fs::path& dir, Problems& problems)
{
    // Runs before the directory is created, so a source with problems leaves nothing on disk.
    check_data_base(db, problems);
    if (problems.any()) {
        problems.print();
        return 1;
    }
    const Files files = encode(db);
    std::error_code ignored;
    // The error is not looked at, because a directory that could not be made shows up as a failed
    // write right after, with the path in the message.
    fs::create_directories(dir, ignored);
    // The chain stops at the first file that fails. Files written before it stay where they are.
    if (!write_file(dir / "KINROL.DB1", files.db1, problems) || !write_file(dir / "KINROL.DB2", files.db2, problems)
        || !write_file(dir / "KINROL.DB4", files.db4, problems)) {
        problems.print();
        return 1;
    }
    check_written_data_base(dir, files, problems);
    if (problems.any()) {
        problems.print();
        return 1;
    }
    // The person count is the number of records, so a second or third marriage counts as one more.
    // Note lines are derived from the size of the file, 80 bytes each.
    std::cout << "wrote " << (dir / "KINROL.DB1").string() << ": " << db.count() << " persons, "
              << db.places.size() << " places, " << files.db4.size() / note_record_length << " note lines\n";
    return 0;
}

int usage()
{
    std::cerr << "usage: make_database SOURCE.txt OUTDIR\n"
                 "       make_database --generate N OUTDIR   (N from 1 to 999)\n"
                 "       make_database --options OUTDIR\n";
    // Sets a wrong command line apart from problems with the data, which give 1.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The forms are told apart by their number of arguments as well as the option, so "--options"
    // without a directory falls through to the usage text.
    if (args.size() == 2 && args[0] == "--options") {
        Problems problems { "KINROL.OPT", {} };
        const fs::path dir = args[1];
        std::error_code ignored;
        fs::create_directories(dir, ignored);
        if (write_file(dir / "KINROL.OPT", options_file(), problems)) {
            check_written_options(dir, problems);
        }
        if (problems.any()) {
            problems.print();
            return 1;
        }
        std::cout << "wrote " << (dir / "KINROL.OPT").string() << '\n';
        return 0;
    }
    if (args.size() == 3 && args[0] == "--generate") {
        const auto size = parse_number(args[1]);
        // parse_number gives nothing for text such as "-5" or "12345"; the range test then refuses
        // 0 and numbers from 1000 up.
        if (!size || *size < 1 || *size > max_persons) {
            return usage();
        }
        DataBase db;
        // The generator is a temporary that fills db through its reference and is gone before the
        // data base is checked.
        SyntheticFamily(db, *size).build();
        Problems problems { "generated data base", {} };
        return write_data_base(db, args[2], problems);
    }
    // A first argument beginning with -- is not taken for a file name, so a mistyped option leads
    // to the usage text and not to a failed open.
    if (args.size() == 2 && !args[0].starts_with("--")) {
        std::ifstream in(args[0], std::ios::binary);
        if (!in) {
            std::cerr << "make_database: cannot open " << args[0] << '\n';
            return 1;
        }
        DataBase db;
        Problems problems { args[0], {} };
        // The same Problems object goes on to write_data_base, so problems of reading and of the
        // whole data base are printed in one list sorted by line, and a problem from either keeps
        // the files from being written.
        SourceReader(db, problems).read(in);
        return write_data_base(db, args[1], problems);
    }
    return usage();
}
