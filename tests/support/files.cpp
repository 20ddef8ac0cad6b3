/*
 * Moves whole files in binary mode, so line ends and Windows-1251 bytes pass through unchanged.
 */
#include "tests/support/files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/cp1251.h"

namespace fs = std::filesystem;

namespace cqtest {

std::string w1251(const std::string& utf8) {
    return cq::utf8ToCp1251(utf8);
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // A bare file name has no parent, and there is then no folder to create.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void appendBytes(const fs::path& path, const std::string& bytes) {
    // Append mode creates a missing file but not a missing folder, which is reported by the
    // exception below.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
    if (!out) throw std::runtime_error("cannot append to " + path.string());
}

}  // namespace cqtest
