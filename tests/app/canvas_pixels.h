// The window pixel that input routing turns into a given canvas position: the inverse of
// pixelsToCanvas, for tests that click on canvas coordinates.
#pragma once

#include <cmath>
#include <cstdint>

#include "app/form.h"

inline int pixelForCanvas(int32_t canvas, float scale) {
    int p = static_cast<int>(std::ceil(canvas / scale));
    while (pixelsToCanvas(p, scale) < canvas) ++p;
    while (pixelsToCanvas(p, scale) > canvas) --p;
    return p;
}
