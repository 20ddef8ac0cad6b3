/*
 * Builds the package in memory in two passes over the files: one for the index and total size, one
 * appending the bytes in the same order.
 */
#include "tools/package.h"

#include <nlohmann/json.hpp>

namespace cqtool {

std::string writePackage(const std::vector<PackedFile>& files) {
    nlohmann::json index = nlohmann::json::array();
    size_t total = 0;
    for (const PackedFile& f : files) {
        index.push_back({{"path", f.path}, {"size", f.bytes.size()}});
        total += f.bytes.size();
    }
    const std::string head = index.dump();
    std::string out;
    out.reserve(4 + head.size() + total);
    // Lowest byte first: an index of 300 bytes starts with 44, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((head.size() >> shift) & 0xFF);
    out += head;
    for (const PackedFile& f : files) out += f.bytes;
    return out;
}

}  // namespace cqtool
