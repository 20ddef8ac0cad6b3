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
// Draws what is held back (see begin); every call below does so first.
void flush();
void bindTexture(GLenum target, GLuint texture);
void blendFunc(GLenum source, GLenum destination);
void clear(GLbitfield mask);
void clearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a);
void deleteTextures(GLsizei n, const GLuint* textures);
void disable(GLenum capability);
void enable(GLenum capability);
void finishFrame();
void genTextures(GLsizei n, GLuint* textures);
void getIntegerv(GLenum name, GLint* values);
void loadIdentity();
void matrixMode(GLenum mode);
void ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f);
void pixelStorei(GLenum name, GLint value);
void readPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data);
void texEnvi(GLenum target, GLenum name, GLint value);
void texImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                GLenum format, GLenum type, const void* pixels);
void viewport(GLint x, GLint y, GLsizei w, GLsizei h);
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
// The emulation makes one WebGL draw of every glBegin..glEnd, and a line of text is a quad a
// letter: quads that follow each other with nothing changed in between are drawn as one.
// Whatever may change what is drawn draws the held-back quads first.
#define glBindTexture glweb::bindTexture
#define glBlendFunc glweb::blendFunc
#define glClear glweb::clear
#define glClearColor glweb::clearColor
#define glDeleteTextures glweb::deleteTextures
#define glDisable glweb::disable
#define glEnable glweb::enable
#define glFlush glweb::finishFrame
#define glGenTextures glweb::genTextures
#define glGetIntegerv glweb::getIntegerv
#define glLoadIdentity glweb::loadIdentity
#define glMatrixMode glweb::matrixMode
#define glOrtho glweb::ortho
#define glPixelStorei glweb::pixelStorei
#define glReadPixels glweb::readPixels
#define glTexEnvi glweb::texEnvi
#define glTexImage2D glweb::texImage2D
#define glViewport glweb::viewport
#endif
