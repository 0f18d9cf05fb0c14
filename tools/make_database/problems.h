// The list of problems found in a source or a written file. Every message names the file and
// line it comes from, so a source can be mended from the list in one go.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace make_database {

struct Problems {
    std::string origin;
    std::vector<std::pair<int, std::string>> messages; // source line (0 none), text

    void add(int line, const std::string& text) { messages.emplace_back(line, text); }
    [[nodiscard]] bool any() const { return !messages.empty(); }
    // Lists the messages on stderr in the order of the source lines, those of one line in
    // the order they were found.
    void print();
};

} // namespace make_database
