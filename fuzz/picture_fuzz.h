// The checks shared by the JPEG and BMP targets: the picture decoder run on arbitrary bytes.
#pragma once

#include <string>

#include "fuzz/fuzz_support.h"
#include "pictures/picture.h"

namespace fuzz {

// Rules: a decode that succeeds gives a picture of `leastSide` (1 for a JPEG, 0 for a BMP) to
// kMaxPictureSide pixels a side with exactly its pixels, and no message; a decode that fails gives
// a message (the file exists) and leaves the work bitmap as it was (a texture then keeps its
// picture).
template <typename Decode>
void checkPictureLoad(const uint8_t* data, size_t size, const char* name, Decode decode,
                      bool eightBitsAllowed, int32_t leastSide) {
    static PictureDecoder decoder;  // lives for the process, as the program's does
    static WorkBitmap bitmap;
    FUZZ_CHECK(decoder.ready(), "the decoder could not be made");
    const std::string path = writeInput(data, size, name);
    const WorkBitmap before = bitmap;
    std::string error;
    const bool loaded = decode(decoder, path.c_str(), bitmap, error);
    if (!loaded) {
        FUZZ_CHECK(!error.empty(), "a failed decode gave no message");
        FUZZ_CHECK(bitmap.width == before.width && bitmap.height == before.height &&
                       bitmap.bits == before.bits && bitmap.pixels == before.pixels,
                   "a failed decode changed the work bitmap");
        return;
    }
    FUZZ_CHECK(error.empty(), "a successful decode gave a message: " + error);
    FUZZ_CHECK(
        bitmap.width >= leastSide && bitmap.width <= kMaxPictureSide &&
            bitmap.height >= leastSide && bitmap.height <= kMaxPictureSide,
        "picture of " + std::to_string(bitmap.width) + " x " + std::to_string(bitmap.height));
    FUZZ_CHECK(bitmap.bits == 24 || (eightBitsAllowed && bitmap.bits == 8),
               std::to_string(bitmap.bits) + " bits a pixel");
    const size_t expected = static_cast<size_t>(bitmap.width) * bitmap.height * (bitmap.bits / 8);
    FUZZ_CHECK(bitmap.pixels.size() == expected,
               std::to_string(bitmap.pixels.size()) + " bytes of pixels for " +
                   std::to_string(bitmap.width) + " x " + std::to_string(bitmap.height));
}

}  // namespace fuzz
