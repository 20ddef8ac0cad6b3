// The JPEG loader (MainGraphic::LoadJpeg, the decode step of every picture texture) on
// arbitrary bytes. The rules are those of checkPictureLoad.
#include "fuzz/picture_fuzz.h"

FUZZ_TARGET(jpeg) {
    fuzz::checkPictureLoad(
        data, size, "picture.jpg",
        [](MainGraphic& graphic, const char* path) { return graphic.LoadJpeg(path); }, false);
    return 0;
}
