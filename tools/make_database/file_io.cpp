// Whole files written and read as bytes, a failure going to the problem list.
#include "tools/make_database/file_io.h"

#include <fstream>
#include <sstream>

namespace make_database {

// Both functions hold the whole file in memory and use binary mode, so line endings are not
// translated.
bool write_file(const std::filesystem::path& path, const std::string& bytes, Problems& problems)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also sees a write that fails only
    // then.
    out.close();
    if (!out) {
        problems.add(0, "cannot write " + path.string());
        return false;
    }
    return true;
}

std::optional<std::string> read_file(const std::filesystem::path& path, Problems& problems)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.add(0, "cannot read back " + path.string());
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file sets the fail bit of bytes here, but str() still returns an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace make_database
