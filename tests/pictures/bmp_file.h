// BMP files put together byte by byte, for the tests that feed the decoder and the textures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace cqtest::bmp {

using Rgb = std::array<uint8_t, 3>;

struct BmpFile {
    int header = 40;  // 12: the old OS/2 header
    int32_t width = 0;
    int32_t height = 0;  // negative: top row first
    int bits = 8;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;  // red, green, blue, after a 40-byte header
    std::vector<Rgb> palette;
    std::vector<uint8_t> data;  // the pixel data exactly as stored
};

inline void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline std::vector<uint8_t> bmpBytes(const BmpFile& b) {
    const size_t entry = b.header == 12 ? 3 : 4;
    const uint32_t offset = 14 + b.header + 4 * b.masks.size() + entry * b.palette.size();
    std::vector<uint8_t> out = {'B', 'M'};
    put32(out, offset + b.data.size());
    put32(out, 0);
    put32(out, offset);
    put32(out, b.header);
    if (b.header == 12) {
        put16(out, b.width), put16(out, b.height), put16(out, 1), put16(out, b.bits);
    } else {
        put32(out, b.width), put32(out, b.height), put16(out, 1), put16(out, b.bits);
        put32(out, b.compression), put32(out, b.data.size()), put32(out, 2835), put32(out, 2835);
        put32(out, b.palette.size()), put32(out, 0);
    }
    for (uint32_t m : b.masks) put32(out, m);
    for (const Rgb& c : b.palette) {
        out.insert(out.end(), {c[2], c[1], c[0]});  // stored blue, green, red
        if (entry == 4) out.push_back(0);
    }
    out.insert(out.end(), b.data.begin(), b.data.end());
    return out;
}

}  // namespace cqtest::bmp
