// The page's preview cards, shared by `cards` and `site`: for a creature of a questionnaire set,
// the copy of the page at r/<set>/<id>.html that carries its name and short description as Open
// Graph and Twitter card tags.
#pragma once

#include <string>

#include "data/vstring.h"

namespace cqtool {

// The line of the page the card's tags take the place of.
inline constexpr const char* kCardMarker = "<!--@CARD@-->";

struct Card {
    std::string set, id, name, description;
};

// The folder a set's files are in: "varden" of "database\varden\creabase.txt".
std::string setFolder(const char* path);

// A creature's id names its page and picture in addresses: Latin letters, digits, '_' and '-'
// only (the page checks the same before it points the address at a card).
bool fitsAnAddress(const char* id);

// A text of the data files as one line of UTF-8: the colour codes (1 to 8) dropped, tabs and
// line breaks as blanks, runs of blanks as one, none at the ends. No-break spaces stay.
std::string oneLine(const vstring& text);

// The site's public address as the cards write it: it must begin with https:// or http://, and
// gets the folder's closing slash. False with the message for the author.
bool takePublicUrl(std::string& url, std::string& error);

// Text for HTML, in an element or in a quoted attribute.
std::string escapedHtml(const std::string& text);

// The page with the card's tags in place of the marker's line and the creature's title. With a
// public address the tags carry the absolute addresses of the page and, when `pictured`, of its
// picture r/<set>/<id>.jpg.
std::string cardPage(const std::string& page, const Card& card, const std::string& publicUrl,
                     bool pictured = true);

}  // namespace cqtool
