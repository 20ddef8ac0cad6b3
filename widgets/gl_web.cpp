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

}  // namespace

void begin(GLenum mode) {
    drawing = true;
    glBegin(mode);
}

void end() {
    glEnd();
    drawing = false;
}

void color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    current[0] = r;
    current[1] = g;
    current[2] = b;
    current[3] = a;
    if (!drawing) glColor4ub(r, g, b, a);
}

void vertex2i(GLint x, GLint y) {
    glColor4ub(current[0], current[1], current[2], current[3]);
    glVertex2i(x, y);
}

void vertex2f(GLfloat x, GLfloat y) {
    glColor4ub(current[0], current[1], current[2], current[3]);
    glVertex2f(x, y);
}

void texParameteri(GLenum target, GLenum name, GLint value) {
    glTexParameteri(target, name, value == GL_CLAMP ? GL_CLAMP_TO_EDGE : value);
}

void texGeni(GLenum, GLenum, GLint) {}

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

void upload(GLint level, GLenum format, int width, int height, const std::vector<float>& image) {
    std::vector<uint8_t> bytes(image.size());
    for (size_t i = 0; i < image.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::clamp(image[i] + 0.5f, 0.0f, 255.0f));
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, bytes.data());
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
    std::vector<float> image(src, src + static_cast<size_t>(width) * height * stride);
    image = resampleAxis(image, width, w, height, stride, true);
    image = resampleAxis(image, height, h, w, stride, false);
    GLint level = 0;
    upload(level, format, w, h, image);
    // Each smaller level halves the one above, down to one pixel.
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        image = resampleAxis(image, w, nw, h, stride, true);
        image = resampleAxis(image, h, nh, nw, stride, false);
        w = nw;
        h = nh;
        upload(++level, format, w, h, image);
    }
    return 0;
}
