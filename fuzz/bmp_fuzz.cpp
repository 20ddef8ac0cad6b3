// The BMP loader (MainGraphic::LoadBmp, the decode step of the font texture) on arbitrary
// bytes. The rules are those of checkPictureLoad; 8-bit files keep their palette indices.
#include "fuzz/picture_fuzz.h"

FUZZ_TARGET(bmp) {
    fuzz::checkPictureLoad(
        data, size, "font.bmp",
        [](MainGraphic& graphic, const char* path) { return graphic.LoadBmp(path); }, true);
    return 0;
}
