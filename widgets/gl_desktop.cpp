/*
 * Lets GLU scale byte pixels into the bound texture's mipmap chain; zero means success.
 */
#include <GL/glu.h>

#include "widgets/gl.h"

GLint buildMipmaps(GLint components, GLsizei width, GLsizei height, GLenum format,
                   const void* pixels) {
    return gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE,
                             pixels);
}
