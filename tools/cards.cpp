/*
 * Builds the text of one creature's preview page: the small helpers make the inputs fit, and
 * cardPage sets them into a copy of the site's page. A caller such as runCards first passes the
 * address through takePublicUrl, then takes the set from setFolder, drops ids that fail
 * fitsAnAddress and flattens the texts with oneLine. cardPage gets its tag block from cardTags,
 * where values are escaped as they enter a tag, so a Card holds plain, unescaped UTF-8. Nothing
 * here touches files or keeps state between calls.
 */
#include "tools/cards.h"

#include "base/cp1251.h"

namespace cqtool {

// An empty address is accepted and stays empty, which cardTags reads as "write no absolute
// addresses". The closing slash matters because cardTags appends "r/..." directly.
bool takePublicUrl(std::string& url, std::string& error) {
    if (url.empty()) return true;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        error = "--public-url must start with https:// or http://: '" + url + "'";
        return false;
    }
    if (url.back() != '/') url += '/';
    return true;
}

// In "database\varden\creabase.txt" the first backslash is at 8, so from is 9; the next is at 15,
// and the 6 characters between are "varden".
std::string setFolder(const char* path) {
    const std::string p = path;
    const size_t from = p.find('\\') + 1;
    return p.substr(from, p.find('\\', from) - from);
}

bool fitsAnAddress(const char* id) {
    if (id[0] == 0) return false;
    for (const char* p = id; *p != 0; ++p) {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    }
    return true;
}

std::string oneLine(const vstring& text) {
    std::string kept;
    for (const char c : cq::shownTextUtf8(text.get())) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!kept.empty() && kept.back() != ' ') kept += ' ';
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            // The cast keeps UTF-8 bytes from 0x80 up, which would be negative where char is
            // signed and so fail the comparison.
            kept += c;
        }
    }
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept;
}

// One pass over the input, so the '&' of an entity just written is not escaped again. Apostrophes
// pass unchanged, so attributes must use double quotes.
std::string escapedHtml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

constexpr const char* kSiteName = "creaquiz";

std::string property(const char* key, const std::string& value) {
    return std::string("<meta property=\"") + key + "\" content=\"" + escapedHtml(value) + "\">\n";
}
std::string named(const char* key, const std::string& value) {
    return std::string("<meta name=\"") + key + "\" content=\"" + escapedHtml(value) + "\">\n";
}

// The tags that take the marker's place.
std::string cardTags(const Card& card, const std::string& publicUrl, bool pictured) {
    const std::string title = card.name.empty() ? kSiteName : card.name;
    const std::string where = "r/" + card.set + "/" + card.id;
    // The card lies two folders down, in r/<set>/, so "../../" leads its relative addresses back
    // to the site's root.
    std::string tags = "<base href=\"../../\">\n" + named("cq-set", card.set);
    tags += property("og:type", "website");
    tags += property("og:site_name", kSiteName);
    tags += property("og:locale", "ru_RU");
    tags += property("og:title", title);
    if (!card.description.empty()) tags += property("og:description", card.description);
    if (!publicUrl.empty()) {
        tags += property("og:url", publicUrl + where + ".html");
    }
    if (!publicUrl.empty() && pictured) {
        tags += property("og:image", publicUrl + where + ".jpg");
        tags += property("og:image:type", "image/jpeg");
        tags += property("og:image:width", "1200");
        tags += property("og:image:height", "630");
        tags += property("og:image:alt", title);
    }
    // The large card is asked for under the same condition that writes the image tags.
    tags +=
        named("twitter:card", publicUrl.empty() || !pictured ? "summary" : "summary_large_image");
    tags += named("twitter:title", title);
    if (!card.description.empty()) tags += named("twitter:description", card.description);
    if (!publicUrl.empty() && pictured) {
        tags += named("twitter:image", publicUrl + where + ".jpg");
        tags += named("twitter:image:alt", title);
    }
    tags.pop_back();  // the marker's own line break ends the last tag
    return tags;
}

// The page with the card's tags in place of the marker's line and the creature's title.
}  // namespace

// The page must contain kCardMarker: without it, at is npos and replace throws std::out_of_range.
// runCards checks this beforehand.
std::string cardPage(const std::string& page, const Card& card, const std::string& publicUrl,
                     bool pictured) {
    std::string out = page;
    const size_t at = out.find(kCardMarker);
    out.replace(at, std::string(kCardMarker).size(), cardTags(card, publicUrl, pictured));
    // Searched after the tags are in, which is harmless because escaped values cannot contain
    // "<title>". The 7 is that tag's length: in "<title>Old</title>" open is 0 and close 10, so 3
    // characters are replaced.
    const size_t open = out.find("<title>"), close = out.find("</title>");
    if (open != std::string::npos && close != std::string::npos && open < close) {
        const std::string title =
            card.name.empty() ? kSiteName : card.name + " \u2014 " + kSiteName;
        out.replace(open + 7, close - open - 7, escapedHtml(title));
    }
    return out;
}

}  // namespace cqtool
