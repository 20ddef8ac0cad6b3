// The JPEG decoder (the decode step of every picture texture) on arbitrary bytes.
// The rules are those of checkPictureLoad.
#include "fuzz/picture_fuzz.h"

FUZZ_TARGET(jpeg) {
    fuzz::checkPictureLoad(
        data, size, "picture.jpg",
        [](PictureDecoder& decoder, const char* path, WorkBitmap& out, std::string& error) {
            return decoder.decodeJpeg(path, out, error);
        },
        false, 1);
    return 0;
}
