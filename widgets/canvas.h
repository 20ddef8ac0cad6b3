// The GL state the toolkit draws in: the virtual canvas (x right, y down, in canvas units)
// stretched over the window's viewport, textures on, blending by alpha, nothing 3-D.
#pragma once

// The whole state, once the context is current: identity texture and model matrices, the
// canvas projection, no culling, depth test, lighting, alpha test or smoothing, textures and
// alpha blending on. The caller clears the screen.
void setCanvasState(int viewport_width, int viewport_height, int canvas_width, int canvas_height);

// The viewport and the canvas projection again, before a frame (the window may have changed).
void setCanvasProjection(int viewport_width, int viewport_height, int canvas_width,
                         int canvas_height);
