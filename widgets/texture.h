// Picture files into OpenGL textures. MainGraphic is the one loader: it decodes a JPEG or BMP
// file into its work bitmap. gTexture8 turns the work bitmap into a white texture whose alpha
// is the pixel value (the font); gTexture24 into an RGB texture (every other picture).
// Textures are created with the GL context current.
#pragma once

#include <cstdint>
#include <vector>

#include "widgets/tree.h"

// Largest side of a picture the loader accepts; bigger headers are refused before decoding.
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

class MainGraphic : public CSICTL_Base {
  public:
    WorkBitmap* bitmap = nullptr;  // owned
    JpegDecoder* jpeg = nullptr;   // owned

    MainGraphic();  // constructed stays false when either object cannot be created
    ~MainGraphic() override;
    void Release(bool with_siblings) override;

    // `path` is a program path (backslashes; see data/paths.h). Both read the file itself and
    // write nothing. On failure they return false, leave the work bitmap as it was, and report
    // a message naming the file through reportFrameworkError (widgets/errors.h) when the file
    // exists but cannot be decoded or is larger than kMaxPictureSide on a side.
    bool LoadJpeg(const char* path);  // 24-bit RGB at full size
    bool LoadBmp(const char* path);   // 8-bit files: palette indices unchanged; others 24-bit
};

class gTexture8 : public CSICTL_Base {
  public:
    uint8_t* pixels = nullptr;  // width * height texels of red, green, blue, alpha; owned
    int32_t height = 0;
    int32_t width = 0;
    uint32_t gl_name = 0;  // 0: no texture
    MainGraphic* graphic = nullptr;

    explicit gTexture8(MainGraphic* graphic);
    ~gTexture8() override;
    void Release(bool with_siblings) override;

    // Reads the BMP through graphic->LoadBmp. On a failed read the texture keeps its image.
    // Each texel is (255, 255, 255, v), v the 8-bit pixel value; a BMP that is not 8-bit is
    // turned into 8 bits by luminance (0.299 R + 0.587 G + 0.114 B, rounded).
    bool Load(const char* path);
    void Bind();
};

class gTexture24 : public CSICTL_Base {
  public:
    uint8_t* pixels = nullptr;  // width * height texels of red, green, blue; owned
    int32_t height = 0;
    int32_t width = 0;
    uint32_t gl_name = 0;
    MainGraphic* graphic = nullptr;

    explicit gTexture24(MainGraphic* graphic);
    ~gTexture24() override;
    void Release(bool with_siblings) override;

    // Reads the JPEG through graphic->LoadJpeg. On a failed read the texture keeps its image.
    bool Load(const char* path);
    void Bind();
};
