// A build without zlib and Brotli (the Windows one): sites go without compressed twins.
#include "tools/compress.h"

namespace cqtool {

std::string compressorsUnavailable() {
    return "zlib and Brotli (this creaquiz-tool was built without them)";
}

bool gzipped(std::string_view, std::string&) {
    return false;
}

bool brotlied(std::string_view, std::string&) {
    return false;
}

}  // namespace cqtool
