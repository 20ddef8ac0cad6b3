// The checks shared by the JPEG and BMP targets: a picture loader run on arbitrary bytes.
#pragma once

#include <string>

#include "fuzz/fuzz_support.h"
#include "widgets/errors.h"
#include "widgets/texture.h"

namespace fuzz {

// Counts the messages the loader reports instead of showing them.
inline int& pictureMessages() {
    static int count = 0;
    return count;
}

inline MainGraphic& pictureLoader() {
    static MainGraphic* graphic = [] {
        setFrameworkErrorHandler([](const char*) { ++pictureMessages(); });
        return new MainGraphic;  // lives for the process, as the program's does
    }();
    FUZZ_CHECK(graphic->constructed, "the loader could not be made");
    return *graphic;
}

// Rules: a load that succeeds gives a picture of 1 to kMaxPictureSide pixels a side with
// exactly its pixels, and reports nothing; a load that fails reports exactly one message and
// leaves the work bitmap as it was (a texture then keeps its picture).
template <typename Load>
void checkPictureLoad(const uint8_t* data, size_t size, const char* name, Load load,
                      bool eightBitsAllowed) {
    MainGraphic& graphic = pictureLoader();
    const std::string path = writeInput(data, size, name);
    WorkBitmap& bitmap = *graphic.bitmap;
    const WorkBitmap before = bitmap;
    pictureMessages() = 0;
    const bool loaded = load(graphic, path.c_str());
    if (!loaded) {
        FUZZ_CHECK(pictureMessages() == 1,
                   "a failed load reported " + std::to_string(pictureMessages()) + " messages");
        FUZZ_CHECK(bitmap.width == before.width && bitmap.height == before.height &&
                       bitmap.bits == before.bits && bitmap.pixels == before.pixels,
                   "a failed load changed the work bitmap");
        return;
    }
    FUZZ_CHECK(pictureMessages() == 0, "a successful load reported a message");
    FUZZ_CHECK(
        bitmap.width >= 1 && bitmap.width <= kMaxPictureSide && bitmap.height >= 1 &&
            bitmap.height <= kMaxPictureSide,
        "picture of " + std::to_string(bitmap.width) + " x " + std::to_string(bitmap.height));
    FUZZ_CHECK(bitmap.bits == 24 || (eightBitsAllowed && bitmap.bits == 8),
               std::to_string(bitmap.bits) + " bits a pixel");
    const size_t expected = static_cast<size_t>(bitmap.width) * bitmap.height * (bitmap.bits / 8);
    FUZZ_CHECK(bitmap.pixels.size() == expected,
               std::to_string(bitmap.pixels.size()) + " bytes of pixels for " +
                   std::to_string(bitmap.width) + " x " + std::to_string(bitmap.height));
}

}  // namespace fuzz
