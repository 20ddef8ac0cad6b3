// Compressed twins of a site's files: a static host that finds file.gz or file.br beside a file
// sends it to browsers that take that encoding, instead of compressing on every request.
#pragma once

#include <string>
#include <string_view>

namespace cqtool {

// What this build cannot compress with ("" when it has both encoders): the site then goes
// without the twins, and says so.
std::string compressorsUnavailable();

// The gzip file (RFC 1952, at its highest level) and the Brotli stream (at quality 9) of
// `bytes`; false when this build has no such encoder.
bool gzipped(std::string_view bytes, std::string& out);
bool brotlied(std::string_view bytes, std::string& out);

}  // namespace cqtool
