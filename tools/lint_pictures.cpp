// The linter on the pictures the files name: each creature's picture, and the background,
// caption bar and glyph atlas a configuration or layout names, decoded as the program decodes
// them.
#include <filesystem>

#include "base/paths.h"
#include "data/config.h"
#include "data/creatures.h"
#include "pictures/glyphs.h"
#include "pictures/picture.h"
#include "tools/lint_state.h"

namespace cqtool {

// This works on the loaded creature table and takes the places for its messages from imageAt,
// which onCreatures fills, so it has to run after the creature file was read. Each creature gets
// at most one message.
void Linter::checkPictures() {
    State& s = *state_;
    if (!s.creatureFileSeen) return;
    PictureDecoder decoder;
    WorkBitmap picture;
    const int32_t creatureN = creaturesInUse();
    for (int32_t c = 0; c < creatureN; ++c) {
        const char* image = creatures[c].image.get();
        // Null means that no <image> was given at all, which checkLoaded reports; an empty text is
        // a different case and is reported just below.
        if (image == nullptr) continue;
        const long at = s.imageAt.count(c) ? s.imageAt[c] : -1;
        if (image[0] == 0) {
            reportIn(s.creatureFile, at, Severity::warning,
                     "creature " + shown(creatures[c].id) + " has an empty <image>");
            continue;
        }
        std::error_code ec;
        const std::string real = resolvePath(image);
        // The error_code overload returns false on a file system error instead of throwing, so an
        // unreachable path counts as a missing picture. Testing this before decoding separates a
        // wrong name from a damaged file.
        if (!std::filesystem::is_regular_file(systemPath(real), ec)) {
            reportIn(s.creatureFile, at, Severity::error,
                     "the picture " + shown(image) + " of creature " + shown(creatures[c].id) +
                         " does not exist");
            continue;
        }
        std::string error;
        if (!decoder.decodeJpeg(image, picture, error)) {
            // The decoder may fail without giving a reason, and then the colon is left out too.
            std::string why = error.empty() ? "" : ": " + error;
            reportIn(s.creatureFile, at, Severity::error,
                     "the picture " + shown(image) + " of creature " + shown(creatures[c].id) +
                         " cannot be decoded as a JPEG" + why);
        }
    }
}

// `file` is the configuration or layout the messages are placed in, and settingAt holds the
// offsets of its values.
void Linter::checkLayoutPictures(size_t file) {
    const State& s = *state_;
    PictureDecoder decoder;
    WorkBitmap picture;
    // The key is both the name looked up in settingAt and the name shown in the message, so it
    // must match the file's spelling.
    struct Named {
        const char* key;
        const char* path;
        bool jpeg;
        bool needed;  // the start stops without it
    };
    const Named named[] = {
        {"background_picture", settings.background_picture, true, true},
        {"caption_picture", settings.caption_picture, true, true},
        {"glyph_atlas", settings.glyph_atlas, false, false},
    };
    for (const Named& n : named) {
        // Only where this file names it: the built-in pictures are the program's own.
        auto at = s.settingAt.find(n.key);
        // An empty path names no picture, so there is nothing to decode.
        if (at == s.settingAt.end() || n.path[0] == 0) continue;
        const std::string what = std::string(n.key) + " " + shown(n.path);
        const std::string otherwise = n.needed
                                          ? ": the program stops at its start"
                                          : ": the letters are drawn from the font picture instead";
        // Severity and the closing words both follow from `needed`: a picture the start depends on
        // is an error, while the atlas has a fallback and only earns a warning.
        const Severity severity = n.needed ? Severity::error : Severity::warning;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(systemPath(resolvePath(n.path)), ec)) {
            reportIn(file, at->second, severity, what + " does not exist" + otherwise);
            continue;
        }
        std::string error;
        // The format is chosen by the setting, not by the file's extension, so a BMP named as
        // background goes to the JPEG decoder.
        const bool decoded = n.jpeg ? decoder.decodeJpeg(n.path, picture, error)
                                    : decoder.decodeBmp(n.path, picture, error);
        if (!decoded) {
            reportIn(file, at->second, severity,
                     what + " cannot be decoded as a " + (n.jpeg ? "JPEG" : "BMP") +
                         (error.empty() ? "" : ": " + error) + otherwise);
            continue;
        }
        const int32_t side = picture.width;
        // Only the atlas has its size checked. A width of twice kGlyphAtlasSide passes if the
        // height is equal, and one and a half times fails on the remainder. The lower bound is
        // needed because a width of 0 would leave no remainder.
        if (!n.jpeg &&
            (side < kGlyphAtlasSide || side % kGlyphAtlasSide != 0 || picture.height != side))
            reportIn(file, at->second, severity,
                     what + " is " + std::to_string(picture.width) + " x " +
                         std::to_string(picture.height) +
                         ", not a square of 256 x 256 cells times a whole number" + otherwise);
    }
}

}  // namespace cqtool
