// Picture files decoded into pixels: JPEG through libjpeg, BMP read here. No window, no GL: the
// textures, the authoring tool's picture checks and the fuzz targets all decode with this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Largest side of a picture the decoder accepts; bigger headers are refused before decoding.
inline constexpr int32_t kMaxPictureSide = 8192;

// The work image: rows top first, no gap between rows.
struct WorkBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;              // 8: palette indices; 24: red, green, blue
    std::vector<uint8_t> pixels;   // width * height * bits / 8 bytes
    uint8_t palette[256][3] = {};  // red, green, blue of each index, for 8 bits
};

struct JpegDecoder;  // libjpeg's decompressor and its error manager

// One decoder serves any number of files; libjpeg's decompressor is made once, with it.
class PictureDecoder {
  public:
    PictureDecoder();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // False when libjpeg's decompressor could not be made (out of memory).
    bool ready() const { return jpeg_ != nullptr; }

    // `path` is a program path (backslashes; see base/paths.h). On success `out` holds the
    // picture. On failure `out` is left as it was and `error` says why, naming the file in
    // UTF-8 ("Cannot load picture ..."), or is empty when the file cannot be opened at all:
    // a missing file is the caller's to report.
    bool decodeJpeg(const char* path, WorkBitmap& out, std::string& error);  // 24-bit RGB
    // 1-, 4- and 8-bit files give 8-bit palette indices unchanged; all others 24-bit RGB.
    bool decodeBmp(const char* path, WorkBitmap& out, std::string& error);

  private:
    JpegDecoder* jpeg_ = nullptr;
};
