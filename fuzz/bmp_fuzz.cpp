// The BMP decoder (the decode step of the font texture) on arbitrary bytes.
// The rules are those of checkPictureLoad; 1- to 8-bit files keep their palette indices.
#include "fuzz/picture_fuzz.h"

FUZZ_TARGET(bmp) {
    fuzz::checkPictureLoad(
        data, size, "font.bmp",
        [](PictureDecoder& decoder, const char* path, WorkBitmap& out, std::string& error) {
            return decoder.decodeBmp(path, out, error);
        },
        true, 0);
    return 0;
}
