// The card pictures where this build of creaquiz-tool cannot start ImageMagick (the Windows
// build): the card pages are written without a picture, and `site` says why.
#include "tools/card_pictures.h"

namespace cqtool {

std::string cardPicturesUnavailable() {
    return "ImageMagick, which this build of creaquiz-tool cannot start (build the site with "
           "creaquiz-tool on Linux for card pictures)";
}

bool composeCardPictures(const std::vector<CardPicture>&, const std::filesystem::path&,
                         const std::filesystem::path&, std::string& error) {
    error = "card pictures cannot be composed here: " + cardPicturesUnavailable();
    return false;
}

}  // namespace cqtool
