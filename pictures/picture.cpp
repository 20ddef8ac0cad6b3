#include "pictures/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "base/cp1251.h"
#include "base/paths.h"

// libjpeg's default error handler ends the process; ours jumps back into the decoder.
struct JpegDecoder {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    std::jmp_buf escape;
    bool truncated = false;
    std::vector<uint8_t> rows;  // decoded rows; a member so longjmp never skips a destructor
};

namespace {

void jpegErrorExit(j_common_ptr cinfo) {
    auto* decoder = reinterpret_cast<JpegDecoder*>(cinfo->client_data);
    std::longjmp(decoder->escape, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level) {
    // Warnings only; a premature end of data means a truncated file.
    if (level < 0) {
        auto* decoder = reinterpret_cast<JpegDecoder*>(cinfo->client_data);
        if (cinfo->err->msg_code == JWRN_JPEG_EOF) decoder->truncated = true;
        cinfo->err->num_warnings++;
    }
}

// Program paths come from Windows-1251 data; messages are UTF-8.
bool fail(std::string& error, const char* path, const std::string& reason) {
    error = "Cannot load picture \"" + cq::cp1251ToUtf8(path) + "\": " + reason;
    return false;
}

// Sides of `least` to kMaxPictureSide pixels: a JPEG has at least one, a BMP may have none (it
// is a picture without pixels, which a texture makes one pixel wide or high).
bool sideOutOfRange(long width, long height, long least) {
    return width < least || height < least || width > kMaxPictureSide || height > kMaxPictureSide;
}

std::string sideReason(long width, long height, long least) {
    return "its size " + std::to_string(width) + " x " + std::to_string(height) + " is outside " +
           std::to_string(least) + ".." + std::to_string(kMaxPictureSide) + " pixels a side";
}

// ---- BMP ----

uint32_t le16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool readWholeFile(FILE* f, std::vector<uint8_t>& bytes) {
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    return !std::ferror(f);
}

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6 };

// What the headers of a BMP file say.
struct BmpHeader {
    uint32_t pixel_offset = 0;
    uint32_t header_size = 0;
    long width = 0, height = 0;
    bool top_down = false;
    uint32_t bits = 0;
    uint32_t compression = kRgb;
    uint32_t colours = 0;       // palette entries
    uint32_t masks[3] = {};     // red, green, blue of 16- and 32-bit pixels
    size_t palette_offset = 0;  // in the file
    size_t palette_entry = 4;   // bytes an entry: 3 in the old OS/2 header
};

// A channel of `mask` widened to 8 bits by repeating its bits, as 5-bit 31 becomes 255.
uint8_t channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0, width = 0;
    while (!((mask >> shift) & 1)) ++shift;
    while (shift + width < 32 && ((mask >> (shift + width)) & 1)) ++width;
    const uint32_t value = (pixel & mask) >> shift;
    if (width >= 8) return static_cast<uint8_t>(value >> (width - 8));
    uint32_t wide = value;
    int filled = width;
    for (; filled < 8; filled += width) wide = (wide << width) | value;
    return static_cast<uint8_t>(wide >> (filled - 8));
}

// Reads the headers; an empty reason when they describe a picture this reader can decode.
std::string readBmpHeader(const std::vector<uint8_t>& file, BmpHeader& h) {
    if (file.size() < 26 || file[0] != 'B' || file[1] != 'M') return "not a BMP file";
    h.pixel_offset = le32(&file[10]);
    h.header_size = le32(&file[14]);
    if (h.header_size == 12) {  // the old OS/2 header: 16-bit sides, 3-byte palette entries
        h.width = le16(&file[18]);
        h.height = le16(&file[20]);
        h.bits = le16(&file[24]);
        h.palette_entry = 3;
    } else {
        h.width = static_cast<int32_t>(le32(&file[18]));
        h.height = static_cast<int32_t>(le32(&file[22]));
    }
    h.top_down = h.height < 0;
    if (h.height < 0) h.height = -h.height;
    if (sideOutOfRange(h.width, h.height, 0)) return sideReason(h.width, h.height, 0);
    if (h.header_size != 12) {
        if (h.header_size < 40 || file.size() < 14 + 40) return "not a readable BMP (short header)";
        h.bits = le16(&file[28]);
        h.compression = le32(&file[30]);
        h.colours = le32(&file[46]);
    }
    h.palette_offset = 14 + static_cast<size_t>(h.header_size);
    const bool masked = h.compression == kBitfields || h.compression == kAlphaBitfields;
    if (masked) {
        // Masks follow a 40-byte header and are part of the longer ones.
        if (h.header_size == 40) h.palette_offset += h.compression == kBitfields ? 12 : 16;
        if (file.size() < 14 + 40 + 12) return "not a readable BMP (the data ends early)";
        for (int c = 0; c < 3; ++c) h.masks[c] = le32(&file[54 + 4 * c]);
    } else if (h.bits == 16) {
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.bits == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    }
    const bool depth_ok =
        h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    if (!depth_ok) return "not a readable BMP (" + std::to_string(h.bits) + " bits a pixel)";
    const bool compression_ok = h.compression == kRgb || (h.compression == kRle8 && h.bits == 8) ||
                                (h.compression == kRle4 && h.bits == 4) ||
                                (masked && (h.bits == 16 || h.bits == 32));
    if (!compression_ok)
        return "not a readable BMP (compression " + std::to_string(h.compression) + " with " +
               std::to_string(h.bits) + " bits a pixel)";
    if (h.bits <= 8) {
        const uint32_t most = 1u << h.bits;
        if (h.colours == 0) h.colours = most;
        if (h.colours > most)
            return "not a readable BMP (" + std::to_string(h.colours) + " palette colours)";
    } else {
        h.colours = 0;
    }
    return "";
}

// Run-length coded 8- or 4-bit rows, bottom row first, into one index a pixel.
bool decodeRle(const std::vector<uint8_t>& file, const BmpHeader& h, std::vector<uint8_t>& pixels) {
    const bool four = h.bits == 4;
    size_t at = h.pixel_offset;
    long x = 0, y = 0;  // y counts from the bottom row
    auto put = [&](uint8_t index) {
        if (x < h.width && y < h.height)
            pixels[static_cast<size_t>(h.height - 1 - y) * h.width + x] = index;
        ++x;
    };
    // Pixel i of a run of packed indices: with 4 bits, the high half of a byte comes first.
    auto packed = [four](const uint8_t* bytes, int i) -> uint8_t {
        return four ? (i % 2 ? bytes[i / 2] & 15 : bytes[i / 2] >> 4) : bytes[i];
    };
    while (at + 2 <= file.size()) {
        const uint8_t count = file[at], value = file[at + 1];
        at += 2;
        if (count > 0) {  // a run of `count` pixels of one (or, with 4 bits, two alternating) value
            const uint8_t pair[2] = {value, value};
            for (int i = 0; i < count; ++i) put(packed(pair, i % 2));
            continue;
        }
        if (value == 0) {  // end of the row
            x = 0, ++y;
        } else if (value == 1) {  // end of the picture
            return true;
        } else if (value == 2) {  // move right and up
            if (at + 2 > file.size()) return false;
            x += file[at], y += file[at + 1];
            at += 2;
        } else {  // `value` pixels as they stand, padded to a 16-bit boundary
            const size_t bytes = four ? (value + 1) / 2 : value;
            if (at + bytes > file.size()) return false;
            for (int i = 0; i < value; ++i) put(packed(&file[at], i));
            at += bytes + (bytes & 1);
        }
        if (y >= h.height) return true;
    }
    return false;  // the data ended before its end mark
}

bool decodeBmpBytes(const std::vector<uint8_t>& file, const BmpHeader& h, WorkBitmap& out) {
    const size_t width = static_cast<size_t>(h.width), height = static_cast<size_t>(h.height);
    const bool indexed = h.bits <= 8;
    const size_t depth = indexed ? 1 : 3;  // bytes a pixel in the work bitmap
    std::vector<uint8_t> pixels;
    if (h.palette_offset + h.colours * h.palette_entry > file.size()) return false;
    if (width == 0 || height == 0) {
        // No pixels, so no pixel data to read, however it is coded.
    } else if (h.compression == kRle8 || h.compression == kRle4) {
        pixels.assign(width * height, 0);
        if (!decodeRle(file, h, pixels)) return false;
    } else {
        const size_t stride = (width * h.bits + 31) / 32 * 4;
        if (h.pixel_offset > file.size() || (file.size() - h.pixel_offset) / stride < height)
            return false;
        pixels.resize(width * height * depth);
        for (size_t row = 0; row < height; ++row) {
            const uint8_t* in = &file[h.pixel_offset + row * stride];
            uint8_t* o = &pixels[(h.top_down ? row : height - 1 - row) * width * depth];
            for (size_t x = 0; x < width; ++x) {
                if (indexed) {
                    const size_t bit = x * h.bits;
                    o[x] = static_cast<uint8_t>((in[bit / 8] >> (8 - h.bits - bit % 8)) &
                                                ((1 << h.bits) - 1));
                } else if (h.bits == 24) {
                    o[x * 3] = in[x * 3 + 2], o[x * 3 + 1] = in[x * 3 + 1],
                          o[x * 3 + 2] = in[x * 3];
                } else {
                    const uint32_t p = h.bits == 16 ? le16(in + x * 2) : le32(in + x * 4);
                    for (int c = 0; c < 3; ++c) o[x * 3 + c] = channel(p, h.masks[c]);
                }
            }
        }
    }
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.bits = indexed ? 8 : 24;
    out.pixels.swap(pixels);
    std::memset(out.palette, 0, sizeof out.palette);
    for (uint32_t i = 0; i < h.colours; ++i) {
        const uint8_t* entry = &file[h.palette_offset + i * h.palette_entry];  // blue, green, red
        out.palette[i][0] = entry[2], out.palette[i][1] = entry[1], out.palette[i][2] = entry[0];
    }
    return true;
}

}  // namespace

PictureDecoder::PictureDecoder() {
    jpeg_ = new (std::nothrow) JpegDecoder;
    if (jpeg_ == nullptr) return;
    jpeg_->cinfo.err = jpeg_std_error(&jpeg_->err);
    jpeg_->err.error_exit = jpegErrorExit;
    jpeg_->err.emit_message = jpegEmitMessage;
    jpeg_->cinfo.client_data = jpeg_;
    if (setjmp(jpeg_->escape) != 0) {  // out of memory inside libjpeg
        delete jpeg_;
        jpeg_ = nullptr;
        return;
    }
    jpeg_create_decompress(&jpeg_->cinfo);
}

PictureDecoder::~PictureDecoder() {
    if (jpeg_ == nullptr) return;
    jpeg_destroy_decompress(&jpeg_->cinfo);
    delete jpeg_;
}

bool PictureDecoder::decodeJpeg(const char* path, WorkBitmap& out, std::string& error) {
    error.clear();
    if (jpeg_ == nullptr) return false;
    FILE* f = openFile(resolvePath(path), "rb");
    if (f == nullptr) return false;  // the caller reports a missing file

    JpegDecoder& jpeg = *jpeg_;
    jpeg_decompress_struct& cinfo = jpeg.cinfo;
    jpeg.truncated = false;
    jpeg.err.num_warnings = 0;
    jpeg.rows.clear();
    if (setjmp(jpeg.escape) != 0) {
        char reason[JMSG_LENGTH_MAX];
        jpeg.err.format_message(reinterpret_cast<j_common_ptr>(&cinfo), reason);
        jpeg_abort_decompress(&cinfo);
        std::fclose(f);
        jpeg.rows = std::vector<uint8_t>();
        return fail(error, path, std::string("not a readable JPEG (") + reason + ")");
    }
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    const long width = cinfo.image_width, height = cinfo.image_height;
    if (sideOutOfRange(width, height, 1)) {
        jpeg_abort_decompress(&cinfo);
        std::fclose(f);
        return fail(error, path, sideReason(width, height, 1));
    }
    // libjpeg converts grey and colour to RGB itself, but not CMYK: that is read as it is
    // and converted below.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const size_t in_stride = static_cast<size_t>(width) * cinfo.output_components;
    jpeg.rows.resize(in_stride * height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = jpeg.rows.data() + in_stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    const bool inverted = cinfo.saw_Adobe_marker;  // Adobe writes CMYK inverted
    jpeg_finish_decompress(&cinfo);
    std::fclose(f);
    if (jpeg.truncated) {
        jpeg.rows = std::vector<uint8_t>();
        return fail(error, path, "the JPEG data ends early (truncated file)");
    }

    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.bits = 24;
    if (cmyk) {
        const size_t count = static_cast<size_t>(width) * height;
        out.pixels.resize(count * 3);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* s = &jpeg.rows[i * 4];
            int k = inverted ? s[3] : 255 - s[3];
            for (int c = 0; c < 3; ++c) {
                int v = inverted ? s[c] : 255 - s[c];
                out.pixels[i * 3 + c] = static_cast<uint8_t>((v * k + 127) / 255);
            }
        }
    } else {
        out.pixels.swap(jpeg.rows);
    }
    jpeg.rows = std::vector<uint8_t>();
    return true;
}

bool PictureDecoder::decodeBmp(const char* path, WorkBitmap& out, std::string& error) {
    error.clear();
    FILE* f = openFile(resolvePath(path), "rb");
    if (f == nullptr) return false;  // the caller reports a missing file
    std::vector<uint8_t> file;
    const bool read = readWholeFile(f, file);
    std::fclose(f);
    if (!read) return fail(error, path, "not a readable BMP (read error)");
    BmpHeader header;
    const std::string reason = readBmpHeader(file, header);
    if (!reason.empty()) return fail(error, path, reason);
    if (!decodeBmpBytes(file, header, out))
        return fail(error, path, "not a readable BMP (the data ends early)");
    return true;
}
