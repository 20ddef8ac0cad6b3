/*
 * Maps canvas units to the window through the projection alone; setCanvasState() leaves the other
 * matrices at identity and calls setCanvasProjection() for the mapping.
 */
#include "widgets/canvas.h"

#include "widgets/gl.h"

void setCanvasProjection(int viewport_width, int viewport_height, int canvas_width,
                         int canvas_height) {
    glViewport(0, 0, viewport_width, viewport_height);
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies the current matrix, so without this the projections of successive frames
    // would pile up.
    glLoadIdentity();
    // Bottom before top turns y downwards: on an 800 x 600 canvas, (0, 600) is the lower left
    // corner.
    glOrtho(0, canvas_width, canvas_height, 0, -100, 100);
}

void setCanvasState(int viewport_width, int viewport_height, int canvas_width, int canvas_height) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setCanvasProjection(viewport_width, viewport_height, canvas_width, canvas_height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Texture coordinates are given with every vertex; generation stays off, set up plainly.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
}
