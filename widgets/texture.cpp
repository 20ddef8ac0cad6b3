/*
 * Turns picture files into mipmapped textures by way of a work bitmap that textures with the same
 * MainGraphic share. A texture's Load has the file decoded into that bitmap, and Upload at once
 * converts it to the texture's own texels, before another load can overwrite it. MainGraphic
 * remembers which file the bitmap holds and skips decoding when the same one is asked for again.
 * Releasing a texture calls GL, so the context must still be current then.
 */
#include "widgets/texture.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "pictures/glyphs.h"
#include "widgets/errors.h"
#include "widgets/gl.h"

namespace {

// Texture set-up shared by both kinds; leaves the new texture bound. Rows are tightly
// packed whatever the width, so the upload is told so.
GLint createAndUpload(uint32_t& gl_name, GLint components, GLenum format, int32_t width,
                      int32_t height, const uint8_t* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // Stored before the upload, so that FreeImage can delete the texture even when the upload
    // fails.
    gl_name = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // This filter reads the smaller levels, so the texture is usable only with the full chain that
    // buildMipmaps uploads.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint previous_alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous_alignment);
    // An RGB row 5 pixels wide has 15 bytes; with an alignment of 4, GL would step 16 and skew the
    // picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint result = buildMipmaps(components, width, height, format, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previous_alignment);
    return result;
}

// A picture of no height or width becomes 1 pixel high or wide.
void atLeastOnePixel(WorkBitmap& bitmap) {
    if (bitmap.height > 0 && bitmap.width > 0) return;
    if (bitmap.height <= 0) bitmap.height = 1;
    if (bitmap.width <= 0) bitmap.width = 1;
    // A 24-bit bitmap of width 0 and height 5 becomes 1 x 5, that is 15 zero bytes.
    bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height * bitmap.bits / 8, 0);
}

// The decoder's message, if any, goes to the framework's error handler; a missing file has
// none and is the caller's to report.
bool reported(bool decoded, const std::string& error) {
    if (!decoded && !error.empty()) reportFrameworkError(error.c_str());
    return decoded;
}

}  // namespace

// ---- MainGraphic ----

MainGraphic::MainGraphic() {
    bitmap = new (std::nothrow) WorkBitmap;
    decoder = new (std::nothrow) PictureDecoder;
    constructed = bitmap != nullptr && decoder != nullptr && decoder->ready();
}

MainGraphic::~MainGraphic() {
    MainGraphic::Release(false);
}

// The pointers are cleared because the destructor runs this again after an explicit Release; a
// later Load then returns false.
void MainGraphic::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
    delete decoder;
    decoder = nullptr;
    delete bitmap;
    bitmap = nullptr;
}

bool MainGraphic::LoadJpeg(const char* path) {
    return Load(Kind::jpeg, path);
}

bool MainGraphic::LoadBmp(const char* path) {
    return Load(Kind::bmp, path);
}

bool MainGraphic::Load(Kind kind, const char* path) {
    if (bitmap == nullptr || decoder == nullptr) return false;
    FileStamp stamp;
    // The stamp is taken before decoding, so a file replaced meanwhile differs from the held stamp
    // and is decoded again next time.
    const bool stamped = fileStamp(path, stamp);
    if (stamped && kind == heldKind && heldPath == path && stamp == heldStamp) return true;
    std::string error;
    const bool decoded = kind == Kind::jpeg ? decoder->decodeJpeg(path, *bitmap, error)
                                            : decoder->decodeBmp(path, *bitmap, error);
    if (decoded) {
        ++decodings;
        // Without a stamp a later change could not be noticed, so Kind::none, which no request
        // matches, forces a new decoding. After a failure the record stays, as the bitmap still
        // holds the earlier picture.
        heldKind = stamped ? kind : Kind::none;
        heldPath = path;
        heldStamp = stamp;
    }
    return reported(decoded, error);
}

// ---- gTexture ----

gTexture::gTexture(MainGraphic* graphic_) : graphic(graphic_) {
    constructed = true;
}

gTexture::~gTexture() {
    gTexture::Release(false);
}

void gTexture::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
    FreeImage();
}

void gTexture::FreeImage() {
    if (gl_name != 0) {
        GLuint name = gl_name;
        glDeleteTextures(1, &name);
        gl_name = 0;
    }
    std::free(pixels);
    pixels = nullptr;
}

void gTexture::Bind() {
    glBindTexture(GL_TEXTURE_2D, gl_name);
}

bool gTexture::Upload(int bytes, uint32_t format,
                      void (*texel)(const WorkBitmap&, size_t, uint8_t*)) {
    // The old image goes only now, after a successful decoding, which also guarantees that
    // graphic->bitmap exists. If the allocation or the GL upload then fails, the old image is
    // already gone.
    FreeImage();
    WorkBitmap& bitmap = *graphic->bitmap;
    atLeastOnePixel(bitmap);
    height = bitmap.height;
    width = bitmap.width;
    const size_t count = static_cast<size_t>(width) * height;
    // FreeImage releases this with std::free, so it has to come from malloc. A 64 x 32 picture of
    // 4-byte texels takes 8192 bytes.
    pixels = static_cast<uint8_t*>(std::malloc(count * bytes));
    if (pixels == nullptr) return false;
    for (size_t i = 0; i < count; ++i) texel(bitmap, i, pixels + i * bytes);
    return createAndUpload(gl_name, bytes, format, width, height, pixels) == 0;
}

// ---- gTexture8 and gTexture24 ----

bool gTexture8::Load(const char* path) {
    if (graphic == nullptr || !graphic->LoadBmp(path)) return false;
    return Upload(4, GL_RGBA, [](const WorkBitmap& bitmap, size_t i, uint8_t* out) {
        // Under GL_MODULATE white texels take on the current colour, and the coverage in alpha
        // scales its opacity.
        out[0] = out[1] = out[2] = 255;
        out[3] = glyphCoverage(bitmap, i);
    });
}

bool gTexture24::Load(const char* path) {
    if (graphic == nullptr || !graphic->LoadJpeg(path)) return false;
    return Upload(3, GL_RGB, [](const WorkBitmap& bitmap, size_t i, uint8_t* out) {
        // An 8-bit pixel is an index into the palette; otherwise pixel i starts at byte 3 * i, so
        // pixel 2 at byte 6.
        const uint8_t* rgb =
            bitmap.bits == 8 ? bitmap.palette[bitmap.pixels[i]] : &bitmap.pixels[i * 3];
        std::memcpy(out, rgb, 3);
    });
}
