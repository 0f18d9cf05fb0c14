// Printing the problem list.
#include "tools/make_database/problems.h"

#include <algorithm>
#include <iostream>

namespace make_database {

void Problems::print()
{
    std::stable_sort(messages.begin(), messages.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, text] : messages) {
        std::cerr << origin << (line > 0 ? ":" + std::to_string(line) : std::string()) << ": "
                  << text << '\n';
    }
}

} // namespace make_database
