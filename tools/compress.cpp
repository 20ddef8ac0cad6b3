#include "tools/compress.h"

#include <brotli/encode.h>
#include <zlib.h>

namespace cqtool {
namespace {
// Within a few percent of the highest quality (11), at a tenth of its time.
constexpr int kBrotliQuality = 9;
}  // namespace

std::string compressorsUnavailable() {
    return "";
}

bool gzipped(std::string_view bytes, std::string& out) {
    z_stream z{};
    // 15 window bits, plus 16: a gzip header and trailer around the deflate stream.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return status == Z_STREAM_END;
}

bool brotlied(std::string_view bytes, std::string& out) {
    size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
    if (size == 0) size = bytes.size() + 1024;
    out.resize(size);
    // A window no larger than the input: the encoder's tables (and its time) follow its size.
    int window = BROTLI_MIN_WINDOW_BITS;
    while (window < BROTLI_DEFAULT_WINDOW && (size_t{1} << window) < bytes.size() + 16) ++window;
    if (!BrotliEncoderCompress(kBrotliQuality, window, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return false;
    out.resize(size);
    return true;
}

}  // namespace cqtool
