// OpenGL as the program draws with it: version 1.1, the fixed pipeline, immediate mode.
// Include this instead of <GL/gl.h>. On the desktop it is the system's GL and GLU. In the
// browser it is emscripten's emulation of the fixed pipeline over WebGL 1, which needs a few
// things done its own way; gl_web.cpp does them, and the macros below send the program's
// calls there, so the drawing code reads the same for both.
#pragma once

#include <GL/gl.h>

// gluBuild2DMipmaps for GL_TEXTURE_2D with GL_UNSIGNED_BYTE pixels: the image is scaled to
// sides that are powers of two and every smaller level is made from the one above.
// 0 on success, as GLU returns.
GLint buildMipmaps(GLint components, GLsizei width, GLsizei height, GLenum format,
                   const void* pixels);

#ifdef __EMSCRIPTEN__
namespace glweb {
void begin(GLenum mode);
void end();
void color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void vertex2i(GLint x, GLint y);
void vertex2f(GLfloat x, GLfloat y);
void texParameteri(GLenum target, GLenum name, GLint value);
void texGeni(GLenum coord, GLenum name, GLint value);
}  // namespace glweb

// The emulation lays out every vertex by the attribute calls of the first one, so a glColor
// given once for several vertices inside glBegin garbles them all: there the colour is held
// back and sent before every vertex instead.
#define glBegin glweb::begin
#define glEnd glweb::end
#define glColor4ub glweb::color4ub
#define glVertex2i glweb::vertex2i
#define glVertex2f glweb::vertex2f
// WebGL knows no GL_CLAMP, and the emulation has no texture coordinate generation (which the
// program sets up but never enables).
#define glTexParameteri glweb::texParameteri
#define glTexGeni glweb::texGeni
#endif
