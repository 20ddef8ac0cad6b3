// The page's packages: the files of a questionnaire in one file that the page fetches and writes
// into the program's file system before the program starts (app/backends/web.html, cqUnpack).
// A package is a 4-byte little-endian length, that many bytes of a JSON index
// [{"path": "/config/config.txt", "size": 1234}, ...], then the files' bytes in the index's order.
#pragma once

#include <string>
#include <vector>

namespace cqtool {

struct PackedFile {
    std::string path;   // in the program's file system: "/database/varden/creastat.txt"
    std::string bytes;  // its content
};

std::string writePackage(const std::vector<PackedFile>& files);

}  // namespace cqtool
