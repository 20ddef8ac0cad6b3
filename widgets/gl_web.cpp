// The fixed pipeline as the browser has it: emscripten's emulation over WebGL 1. What it does
// differently from the desktop's GL is made good here, and only here.
#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace glweb {
namespace {

GLubyte current[4] = {255, 255, 255, 255};
bool drawing = false;  // between glBegin and glEnd
// Quads ended but not yet drawn, and how many vertices they hold. The emulation numbers a
// draw's vertices in 16 bits; a batch stays well below that.
bool heldBack = false;
int heldVertices = 0;
constexpr int kBatchVertices = 16000;

}  // namespace

void flush() {
    if (!heldBack) return;
    glEnd();
    heldBack = false;
    heldVertices = 0;
}

void begin(GLenum mode) {
    drawing = true;
    if (heldBack && mode == GL_QUADS && heldVertices < kBatchVertices) return;
    flush();
    glBegin(mode);
}

void end() {
    drawing = false;
    heldBack = true;
}

void color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    current[0] = r;
    current[1] = g;
    current[2] = b;
    current[3] = a;
    if (drawing) return;
    flush();
    glColor4ub(r, g, b, a);
}

void vertex2i(GLint x, GLint y) {
    glColor4ub(current[0], current[1], current[2], current[3]);
    glVertex2i(x, y);
    ++heldVertices;
}

void vertex2f(GLfloat x, GLfloat y) {
    glColor4ub(current[0], current[1], current[2], current[3]);
    glVertex2f(x, y);
    ++heldVertices;
}

void texParameteri(GLenum target, GLenum name, GLint value) {
    flush();
    glTexParameteri(target, name, value == GL_CLAMP ? GL_CLAMP_TO_EDGE : value);
}

void texGeni(GLenum, GLenum, GLint) {}

void bindTexture(GLenum target, GLuint texture) {
    flush();
    glBindTexture(target, texture);
}
void blendFunc(GLenum source, GLenum destination) {
    flush();
    glBlendFunc(source, destination);
}
void clear(GLbitfield mask) {
    flush();
    glClear(mask);
}
void clearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    flush();
    glClearColor(r, g, b, a);
}
void deleteTextures(GLsizei n, const GLuint* textures) {
    flush();
    glDeleteTextures(n, textures);
}
void disable(GLenum capability) {
    flush();
    glDisable(capability);
}
void enable(GLenum capability) {
    flush();
    glEnable(capability);
}
void finishFrame() {
    flush();
    glFlush();
}
void genTextures(GLsizei n, GLuint* textures) {
    flush();
    glGenTextures(n, textures);
}
void getIntegerv(GLenum name, GLint* values) {
    flush();
    glGetIntegerv(name, values);
}
void loadIdentity() {
    flush();
    glLoadIdentity();
}
void matrixMode(GLenum mode) {
    flush();
    glMatrixMode(mode);
}
void ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    flush();
    glOrtho(l, r, b, t, n, f);
}
void pixelStorei(GLenum name, GLint value) {
    flush();
    glPixelStorei(name, value);
}
void readPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data) {
    flush();
    glReadPixels(x, y, w, h, format, type, data);
}
void texEnvi(GLenum target, GLenum name, GLint value) {
    flush();
    glTexEnvi(target, name, value);
}
void texImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                GLenum format, GLenum type, const void* pixels) {
    flush();
    glTexImage2D(target, level, internal, w, h, border, format, type, pixels);
}
void viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    flush();
    glViewport(x, y, w, h);
}

}  // namespace glweb

namespace {

// The power of two GLU scales a side to: the nearest one, rounding up from three quarters.
GLsizei nearestPower(GLsizei value) {
    GLsizei power = 1;
    if (value <= 0) return 1;
    for (;;) {
        if (value == 1) return power;
        if (value == 3) return power * 4;
        value >>= 1;
        power *= 2;
    }
}

// Area-weighted resampling of one axis: every target cell averages the source cells it
// covers, in proportion to how much of each it covers.
std::vector<float> resampleAxis(const std::vector<float>& in, int inLen, int outLen, int lines,
                                int stride, bool alongRows) {
    // alongRows: resample x within each row (lines = rows); otherwise y within each column.
    std::vector<float> out(static_cast<size_t>(outLen) * lines * stride);
    const double step = static_cast<double>(inLen) / outLen;
    for (int line = 0; line < lines; ++line) {
        for (int o = 0; o < outLen; ++o) {
            const double from = o * step, to = from + step;
            float sum[4] = {0, 0, 0, 0};
            double weight = 0;
            for (int i = static_cast<int>(from); i < inLen && i < to; ++i) {
                const double w = std::min<double>(i + 1, to) - std::max<double>(i, from);
                if (w <= 0) continue;
                const size_t at = alongRows ? (static_cast<size_t>(line) * inLen + i) * stride
                                            : (static_cast<size_t>(i) * lines + line) * stride;
                for (int c = 0; c < stride; ++c) sum[c] += static_cast<float>(in[at + c] * w);
                weight += w;
            }
            const size_t at = alongRows ? (static_cast<size_t>(line) * outLen + o) * stride
                                        : (static_cast<size_t>(o) * lines + line) * stride;
            for (int c = 0; c < stride; ++c)
                out[at + c] = weight > 0 ? static_cast<float>(sum[c] / weight) : 0.0f;
        }
    }
    return out;
}

void upload(GLint level, GLenum format, int width, int height, const uint8_t* pixels) {
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
}

std::vector<uint8_t> toBytes(const std::vector<float>& image) {
    std::vector<uint8_t> bytes(image.size());
    for (size_t i = 0; i < image.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::clamp(image[i] + 0.5f, 0.0f, 255.0f));
    return bytes;
}

// The next smaller level as GLU makes it: each pixel the rounded mean of a 2 x 2 block, or of
// a pair where one side is already 1.
std::vector<uint8_t> halve(const std::vector<uint8_t>& in, int w, int h, int stride) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    const int dx = w > 1 ? stride : 0, dy = h > 1 ? w * stride : 0;
    const int count = (w > 1 ? 2 : 1) * (h > 1 ? 2 : 1);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * stride);
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            const uint8_t* p = &in[(static_cast<size_t>(y) * (h > 1 ? 2 : 1) * w +
                                    static_cast<size_t>(x) * (w > 1 ? 2 : 1)) *
                                   stride];
            uint8_t* q = &out[(static_cast<size_t>(y) * nw + x) * stride];
            for (int c = 0; c < stride; ++c) {
                const int sum = count == 4 ? p[c] + p[c + dx] + p[c + dy] + p[c + dx + dy]
                                           : p[c] + p[c + dx + dy];
                q[c] = static_cast<uint8_t>((sum + count / 2) / count);
            }
        }
    }
    return out;
}

}  // namespace

GLint buildMipmaps(GLint components, GLsizei width, GLsizei height, GLenum format,
                   const void* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return GL_INVALID_VALUE;
    if (format != GL_RGB && format != GL_RGBA) return GL_INVALID_ENUM;
    const int stride = format == GL_RGBA ? 4 : 3;
    (void)components;  // WebGL takes the internal format from the pixels' format
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    if (maxSide <= 0) maxSide = 2048;
    int w = std::min<GLsizei>(nearestPower(width), maxSide);
    int h = std::min<GLsizei>(nearestPower(height), maxSide);

    const auto* src = static_cast<const uint8_t*>(pixels);
    std::vector<uint8_t> image;
    if (w == width && h == height) {
        image.assign(src, src + static_cast<size_t>(width) * height * stride);
    } else {
        std::vector<float> scaled(src, src + static_cast<size_t>(width) * height * stride);
        scaled = resampleAxis(scaled, width, w, height, stride, true);
        scaled = resampleAxis(scaled, height, h, w, stride, false);
        image = toBytes(scaled);
    }
    GLint level = 0;
    upload(level, format, w, h, image.data());
    // Each smaller level halves the one above, down to one pixel.
    while (w > 1 || h > 1) {
        image = halve(image, w, h, stride);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        upload(++level, format, w, h, image.data());
    }
    return 0;
}
