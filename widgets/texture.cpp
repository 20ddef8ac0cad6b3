#include "widgets/texture.h"

#include <SDL2/SDL.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "data/cp1251.h"
#include "data/paths.h"
#include "widgets/errors.h"
#include "widgets/gl.h"

// libjpeg's default error handler ends the process; ours jumps back into the loader.
struct JpegDecoder {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    std::jmp_buf escape;
    bool truncated = false;
    std::vector<uint8_t> rows;  // decoded RGB rows; member so longjmp never skips a destructor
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
void reportPictureError(const char* path, const std::string& reason) {
    std::string message = "Cannot load picture \"" + cq::cp1251ToUtf8(path) + "\": " + reason;
    reportFrameworkError(message.c_str());
}

std::string sideReason(long width, long height) {
    return "its size " + std::to_string(width) + " x " + std::to_string(height) +
           " is outside 1.." + std::to_string(kMaxPictureSide) + " pixels a side";
}

uint32_t readLE32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Sides declared by a BMP header, read before SDL allocates anything. False when the file is
// too short to hold a header or does not start with "BM".
bool peekBmpSize(FILE* f, long& width, long& height) {
    uint8_t head[26];
    if (std::fread(head, 1, sizeof head, f) != sizeof head) return false;
    if (head[0] != 'B' || head[1] != 'M') return false;
    uint32_t header_size = readLE32(head + 14);
    if (header_size == 12) {  // the old OS/2 header: 16-bit sides
        width = head[18] | (head[19] << 8);
        height = head[20] | (head[21] << 8);
    } else {
        width = static_cast<int32_t>(readLE32(head + 18));
        height = static_cast<int32_t>(readLE32(head + 22));
    }
    if (height < 0) height = -height;  // top-down rows
    return true;
}

uint8_t luminance(const uint8_t* rgb) {
    return static_cast<uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
}

// Texture set-up shared by both kinds; leaves the new texture bound. Rows are tightly
// packed whatever the width, so the upload is told so.
GLint createAndUpload(uint32_t& gl_name, GLint components, GLenum format, int32_t width,
                      int32_t height, const uint8_t* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    gl_name = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint previous_alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous_alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint result = buildMipmaps(components, width, height, format, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previous_alignment);
    return result;
}

void freeTexture(uint32_t& gl_name, uint8_t*& pixels) {
    if (gl_name != 0) {
        GLuint name = gl_name;
        glDeleteTextures(1, &name);
        gl_name = 0;
    }
    std::free(pixels);
    pixels = nullptr;
}

// A picture of no height or width becomes 1 pixel high or wide.
void atLeastOnePixel(WorkBitmap& bitmap) {
    if (bitmap.height > 0 && bitmap.width > 0) return;
    if (bitmap.height <= 0) bitmap.height = 1;
    if (bitmap.width <= 0) bitmap.width = 1;
    bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height * bitmap.bits / 8, 0);
}

}  // namespace

// ---- MainGraphic ----

MainGraphic::MainGraphic() {
    bitmap = new (std::nothrow) WorkBitmap;
    jpeg = new (std::nothrow) JpegDecoder;
    if (bitmap == nullptr || jpeg == nullptr) return;
    jpeg->cinfo.err = jpeg_std_error(&jpeg->err);
    jpeg->err.error_exit = jpegErrorExit;
    jpeg->err.emit_message = jpegEmitMessage;
    jpeg->cinfo.client_data = jpeg;
    if (setjmp(jpeg->escape) != 0) {  // out of memory inside libjpeg
        delete jpeg;
        jpeg = nullptr;
        return;
    }
    jpeg_create_decompress(&jpeg->cinfo);
    constructed = true;
}

MainGraphic::~MainGraphic() {
    MainGraphic::Release(false);
}

void MainGraphic::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
    if (jpeg != nullptr) {
        jpeg_destroy_decompress(&jpeg->cinfo);
        delete jpeg;
        jpeg = nullptr;
    }
    delete bitmap;
    bitmap = nullptr;
}

bool MainGraphic::LoadJpeg(const char* path) {
    if (bitmap == nullptr || jpeg == nullptr) return false;
    FILE* f = std::fopen(resolvePath(path).c_str(), "rb");
    if (f == nullptr) return false;  // the caller reports a missing file

    jpeg_decompress_struct& cinfo = jpeg->cinfo;
    jpeg->truncated = false;
    jpeg->err.num_warnings = 0;
    jpeg->rows.clear();
    if (setjmp(jpeg->escape) != 0) {
        char reason[JMSG_LENGTH_MAX];
        jpeg->err.format_message(reinterpret_cast<j_common_ptr>(&cinfo), reason);
        jpeg_abort_decompress(&cinfo);
        std::fclose(f);
        jpeg->rows = std::vector<uint8_t>();
        reportPictureError(path, std::string("not a readable JPEG (") + reason + ")");
        return false;
    }
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    const long width = cinfo.image_width, height = cinfo.image_height;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
        jpeg_abort_decompress(&cinfo);
        std::fclose(f);
        reportPictureError(path, sideReason(width, height));
        return false;
    }
    // libjpeg converts grey and colour to RGB itself, but not CMYK: that is read as it is
    // and converted below.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const size_t in_stride = static_cast<size_t>(width) * cinfo.output_components;
    jpeg->rows.resize(in_stride * height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = jpeg->rows.data() + in_stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    const bool inverted = cinfo.saw_Adobe_marker;  // Adobe writes CMYK inverted
    jpeg_finish_decompress(&cinfo);
    std::fclose(f);
    if (jpeg->truncated) {
        jpeg->rows = std::vector<uint8_t>();
        reportPictureError(path, "the JPEG data ends early (truncated file)");
        return false;
    }

    bitmap->width = static_cast<int32_t>(width);
    bitmap->height = static_cast<int32_t>(height);
    bitmap->bits = 24;
    if (cmyk) {
        const size_t count = static_cast<size_t>(width) * height;
        bitmap->pixels.resize(count * 3);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* s = &jpeg->rows[i * 4];
            int k = inverted ? s[3] : 255 - s[3];
            for (int c = 0; c < 3; ++c) {
                int v = inverted ? s[c] : 255 - s[c];
                bitmap->pixels[i * 3 + c] = static_cast<uint8_t>((v * k + 127) / 255);
            }
        }
        jpeg->rows = std::vector<uint8_t>();
    } else {
        bitmap->pixels.swap(jpeg->rows);
        jpeg->rows = std::vector<uint8_t>();
    }
    return true;
}

bool MainGraphic::LoadBmp(const char* path) {
    if (bitmap == nullptr) return false;
    const std::string real = resolvePath(path);
    FILE* f = std::fopen(real.c_str(), "rb");
    if (f == nullptr) return false;  // the caller reports a missing file
    long width = 0, height = 0;
    const bool is_bmp = peekBmpSize(f, width, height);
    std::fclose(f);
    if (!is_bmp) {
        reportPictureError(path, "not a BMP file");
        return false;
    }
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
        reportPictureError(path, sideReason(width, height));
        return false;
    }
    SDL_Surface* loaded = SDL_LoadBMP(real.c_str());
    if (loaded == nullptr) {
        reportPictureError(path, std::string("not a readable BMP (") + SDL_GetError() + ")");
        return false;
    }
    SDL_Surface* surface = loaded;
    const bool indexed = loaded->format->format == SDL_PIXELFORMAT_INDEX8;
    if (!indexed) {
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        if (surface == nullptr) {
            reportPictureError(path,
                               std::string("cannot convert the BMP (") + SDL_GetError() + ")");
            return false;
        }
    }
    SDL_LockSurface(surface);
    const int bytes = indexed ? 1 : 3;
    bitmap->width = surface->w;
    bitmap->height = surface->h;
    bitmap->bits = bytes * 8;
    bitmap->pixels.resize(static_cast<size_t>(surface->w) * surface->h * bytes);
    const auto* source = static_cast<const uint8_t*>(surface->pixels);
    const size_t row_bytes = static_cast<size_t>(surface->w) * bytes;
    for (int row = 0; row < surface->h; ++row)
        std::memcpy(&bitmap->pixels[row * row_bytes],
                    source + static_cast<size_t>(row) * surface->pitch, row_bytes);
    std::memset(bitmap->palette, 0, sizeof bitmap->palette);
    if (indexed && surface->format->palette != nullptr) {
        const SDL_Palette* palette = surface->format->palette;
        for (int i = 0; i < palette->ncolors && i < 256; ++i) {
            bitmap->palette[i][0] = palette->colors[i].r;
            bitmap->palette[i][1] = palette->colors[i].g;
            bitmap->palette[i][2] = palette->colors[i].b;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

// ---- gTexture8 ----

gTexture8::gTexture8(MainGraphic* graphic_) : graphic(graphic_) {
    constructed = true;
}

gTexture8::~gTexture8() {
    gTexture8::Release(false);
}

void gTexture8::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
    freeTexture(gl_name, pixels);
}

bool gTexture8::Load(const char* path) {
    if (graphic == nullptr || !graphic->LoadBmp(path)) return false;
    freeTexture(gl_name, pixels);
    WorkBitmap& bitmap = *graphic->bitmap;
    atLeastOnePixel(bitmap);
    height = bitmap.height;
    width = bitmap.width;
    const size_t count = static_cast<size_t>(width) * height;
    pixels = static_cast<uint8_t*>(std::malloc(count * 4));
    if (pixels == nullptr) return false;
    for (size_t i = 0; i < count; ++i) {
        uint8_t v = bitmap.bits == 8 ? bitmap.pixels[i] : luminance(&bitmap.pixels[i * 3]);
        pixels[i * 4 + 0] = 255;
        pixels[i * 4 + 1] = 255;
        pixels[i * 4 + 2] = 255;
        pixels[i * 4 + 3] = v;
    }
    return createAndUpload(gl_name, 4, GL_RGBA, width, height, pixels) == 0;
}

void gTexture8::Bind() {
    glBindTexture(GL_TEXTURE_2D, gl_name);
}

// ---- gTexture24 ----

gTexture24::gTexture24(MainGraphic* graphic_) : graphic(graphic_) {
    constructed = true;
}

gTexture24::~gTexture24() {
    gTexture24::Release(false);
}

void gTexture24::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
    freeTexture(gl_name, pixels);
}

bool gTexture24::Load(const char* path) {
    if (graphic == nullptr || !graphic->LoadJpeg(path)) return false;
    freeTexture(gl_name, pixels);
    WorkBitmap& bitmap = *graphic->bitmap;
    atLeastOnePixel(bitmap);
    height = bitmap.height;
    width = bitmap.width;
    const size_t count = static_cast<size_t>(width) * height;
    pixels = static_cast<uint8_t*>(std::malloc(count * 3));
    if (pixels == nullptr) return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rgb =
            bitmap.bits == 8 ? bitmap.palette[bitmap.pixels[i]] : &bitmap.pixels[i * 3];
        std::memcpy(pixels + i * 3, rgb, 3);
    }
    return createAndUpload(gl_name, 3, GL_RGB, width, height, pixels) == 0;
}

void gTexture24::Bind() {
    glBindTexture(GL_TEXTURE_2D, gl_name);
}
