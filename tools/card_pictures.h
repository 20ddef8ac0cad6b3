// The card pictures of a site (1200 x 630 JPEG): the creature's picture scaled up in a gold
// frame on the left, its name (as large as its longest word allows) and its short description
// on the right, on the page's night. ImageMagick composes them, with the PT Sans fonts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cqtool {

struct CardPicture {
    std::filesystem::path out;      // the JPEG to write
    std::filesystem::path picture;  // the creature's picture; empty: the stand-in
    std::string name, description;  // UTF-8, one line each
};

// "" when card pictures can be composed here, else what is missing, in words for the author.
std::string cardPicturesUnavailable();

// Composes every card, as many at a time as there are processors, in `work` (a private folder
// for the shared background). `standIn` is the picture for a creature without one (empty for a
// plain field). False with the first failure's message.
bool composeCardPictures(const std::vector<CardPicture>& cards, const std::filesystem::path& work,
                         const std::filesystem::path& standIn, std::string& error);

}  // namespace cqtool
