// Picture files into OpenGL textures. MainGraphic is the one loader: it decodes a JPEG or BMP
// file into its work bitmap. gTexture8 turns the work bitmap into a white texture whose alpha
// is the pixel value (the font); gTexture24 into an RGB texture (every other picture).
// Textures are created with the GL context current.
#pragma once

#include <cstdint>
#include <string>

#include "base/paths.h"
#include "pictures/picture.h"
#include "widgets/tree.h"

class MainGraphic : public CSICTL_Base {
  public:
    WorkBitmap* bitmap = nullptr;       // owned
    PictureDecoder* decoder = nullptr;  // owned

    MainGraphic();  // constructed stays false when either object cannot be created
    ~MainGraphic() override;
    void Release(bool with_siblings) override;

    // `path` is a program path (backslashes; see base/paths.h). Both read the file itself and
    // write nothing. On failure they return false, leave the work bitmap as it was, and report
    // a message naming the file through reportFrameworkError (widgets/errors.h) when the file
    // exists but cannot be decoded or is larger than kMaxPictureSide on a side.
    // A file loaded again unchanged (same path, same stamp) right after its last decoding is
    // not decoded again: the work bitmap still holds its pixels.
    bool LoadJpeg(const char* path);  // 24-bit RGB at full size
    bool LoadBmp(const char* path);   // 1 to 8 bits: palette indices unchanged; others 24-bit

    int32_t decodings = 0;  // files decoded so far (not counting the ones taken as they were)

  private:
    enum class Kind { none, jpeg, bmp };
    bool Load(Kind kind, const char* path);

    Kind heldKind = Kind::none;  // what the work bitmap holds
    std::string heldPath;
    FileStamp heldStamp;
};

// What both kinds of texture hold: the texels kept after the upload, and the GL texture.
class gTexture : public CSICTL_Base {
  public:
    uint8_t* pixels = nullptr;  // width * height texels; owned
    int32_t height = 0;
    int32_t width = 0;
    uint32_t gl_name = 0;  // 0: no texture
    MainGraphic* graphic = nullptr;

    explicit gTexture(MainGraphic* graphic);
    ~gTexture() override;
    void Release(bool with_siblings) override;
    void Bind();

  protected:
    // Turns the picture just decoded into graphic's work bitmap into `bytes`-byte texels
    // (`texel` writes the one of pixel i) and uploads them, replacing the previous image.
    bool Upload(int bytes, uint32_t format, void (*texel)(const WorkBitmap&, size_t, uint8_t*));

  private:
    void FreeImage();  // the texels and the GL texture
};

// Texels of red, green, blue, alpha.
class gTexture8 : public gTexture {
  public:
    using gTexture::gTexture;

    // Reads the BMP through graphic->LoadBmp. On a failed read the texture keeps its image.
    // Each texel is (255, 255, 255, v), v the 8-bit pixel value; a BMP that is not 8-bit is
    // turned into 8 bits by luminance (0.299 R + 0.587 G + 0.114 B, rounded).
    bool Load(const char* path);
};

// Texels of red, green, blue.
class gTexture24 : public gTexture {
  public:
    using gTexture::gTexture;

    // Reads the JPEG through graphic->LoadJpeg. On a failed read the texture keeps its image.
    bool Load(const char* path);
};
