// `cards`: the page's preview cards, one per creature of every questionnaire set there is: a copy
// of the page at r/<set>/<id>.html that carries the creature's name and short description as
// Open Graph and Twitter card tags, for the crawlers of messengers and social sites (they run no
// script and never see the address's '#'). The card pictures themselves are the site script's
// work (scripts/web-site.sh, with ImageMagick): for each one this prints a line
//   r/<set>/<id>.jpg <TAB> picture <TAB> name <TAB> short description
// with the picture's path below --root as the program finds it (empty when it has none it can
// read) and the texts in UTF-8, the colour codes gone, one line each.
//
// The page given with --page is the site's own page with the line <!--@CARD@--> in its head,
// right after the character set: the card's tags take its place, with a <base> that makes the
// copy load everything from the site's root and the set the copy belongs to. Its <title> becomes
// the creature's. With --public-url the tags carry absolute addresses (og:url, og:image); without
// it they carry none, since a crawler cannot use a relative one.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "base/cp1251.h"
#include "base/paths.h"
#include "data/config.h"
#include "data/creatures.h"
#include "quiz/startup.h"
#include "tools/commands.h"

namespace fs = std::filesystem;

namespace cqtool {
namespace {

constexpr const char* kMarker = "<!--@CARD@-->";
constexpr const char* kSiteName = "creaquiz";

struct CardOptions {
    std::string page;
    std::string site;
    std::string publicUrl;
};

// The folder a set's files are in: "varden" of "database\varden\creabase.txt".
std::string setFolder(const char* path) {
    const std::string p = path;
    const size_t from = p.find('\\') + 1;
    return p.substr(from, p.find('\\', from) - from);
}

// A creature's id names its page and picture in addresses: Latin letters, digits, '_' and '-'
// only (the page checks the same before it points the address at a card).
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

// A text of the data files as one line of UTF-8: the colour codes (1 to 8) dropped, tabs and
// line breaks as blanks, runs of blanks as one, none at the ends. No-break spaces stay.
std::string oneLine(const vstring& text) {
    std::string kept;
    for (const char c : cq::shownTextUtf8(text.get())) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!kept.empty() && kept.back() != ' ') kept += ' ';
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            kept += c;
        }
    }
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept;
}

// Text for HTML, in an element or in a quoted attribute.
std::string escaped(const std::string& text) {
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

std::string property(const char* key, const std::string& value) {
    return std::string("<meta property=\"") + key + "\" content=\"" + escaped(value) + "\">\n";
}
std::string named(const char* key, const std::string& value) {
    return std::string("<meta name=\"") + key + "\" content=\"" + escaped(value) + "\">\n";
}

struct Card {
    std::string set, id, name, description;
};

// The tags that take the marker's place.
std::string cardTags(const Card& card, const std::string& publicUrl) {
    const std::string title = card.name.empty() ? kSiteName : card.name;
    const std::string where = "r/" + card.set + "/" + card.id;
    std::string tags = "<base href=\"../../\">\n" + named("cq-set", card.set);
    tags += property("og:type", "website");
    tags += property("og:site_name", kSiteName);
    tags += property("og:locale", "ru_RU");
    tags += property("og:title", title);
    if (!card.description.empty()) tags += property("og:description", card.description);
    if (!publicUrl.empty()) {
        tags += property("og:url", publicUrl + where + ".html");
        tags += property("og:image", publicUrl + where + ".jpg");
        tags += property("og:image:type", "image/jpeg");
        tags += property("og:image:width", "1200");
        tags += property("og:image:height", "630");
        tags += property("og:image:alt", title);
    }
    tags += named("twitter:card", publicUrl.empty() ? "summary" : "summary_large_image");
    tags += named("twitter:title", title);
    if (!card.description.empty()) tags += named("twitter:description", card.description);
    if (!publicUrl.empty()) {
        tags += named("twitter:image", publicUrl + where + ".jpg");
        tags += named("twitter:image:alt", title);
    }
    tags.pop_back();  // the marker's own line break ends the last tag
    return tags;
}

// The page with the card's tags in place of the marker's line and the creature's title.
std::string cardPage(const std::string& page, const Card& card, const std::string& publicUrl) {
    std::string out = page;
    const size_t at = out.find(kMarker);
    out.replace(at, std::string(kMarker).size(), cardTags(card, publicUrl));
    const size_t open = out.find("<title>"), close = out.find("</title>");
    if (open != std::string::npos && close != std::string::npos && open < close) {
        const std::string title =
            card.name.empty() ? kSiteName : card.name + " \u2014 " + kSiteName;
        out.replace(open + 7, close - open - 7, escaped(title));
    }
    return out;
}

int runCards(const Context& ctx, const CardOptions& options) {
    std::string publicUrl = options.publicUrl;
    if (!publicUrl.empty()) {
        if (publicUrl.rfind("https://", 0) != 0 && publicUrl.rfind("http://", 0) != 0)
            return usageError("--public-url must start with https:// or http://: '" + publicUrl +
                              "'");
        if (publicUrl.back() != '/') publicUrl += '/';
    }
    // Both are the caller's paths: read and resolved before the data's folder is entered.
    std::ifstream in(options.page, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string page = read.str();
    if (!in || page.empty()) return usageError("cannot read the page '" + options.page + "'");
    if (page.find(kMarker) == std::string::npos)
        return usageError("the page '" + options.page + "' has no line " + kMarker);
    const fs::path site = fs::absolute(options.site);

    std::string error;
    if (!loadDataUnder(ctx, error)) return usageError(error);

    for (int32_t index = 0; index < static_cast<int32_t>(std::size(databasePaths)); ++index) {
        const auto& paths = databasePaths[index];
        const std::string set = setFolder(paths[1]);
        bool readable = true;
        for (const char* path : paths) readable = readable && fileReadError(path) == 0;
        if (!readable) {
            std::error_code ec;
            if (fs::is_directory(fs::path("database") / set, ec))
                std::cerr << "creaquiz-tool: cards: set " << set
                          << " skipped: some of its three files cannot be read\n";
            continue;
        }
        // The creature table as the program has it for this set.
        loadDatabaseSet(index);
        const fs::path folder = site / "r" / set;
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            return usageError("cannot make the folder '" + folder.string() + "': " + ec.message());
        for (int32_t c = 0; c < std::clamp(creatureCount, 0, MAX_CREATURES); ++c) {
            const Creature& creature = creatures[c];
            if (!fitsAnAddress(creature.id)) {
                std::cerr << "creaquiz-tool: cards: set " << set << ": creature '"
                          << cq::cp1251ToUtf8(creature.id)
                          << "' gets no card: an id in an address is made of Latin letters, "
                             "digits, '_' and '-'\n";
                continue;
            }
            const Card card{set, creature.id, oneLine(creature.name), oneLine(creature.shortdesc)};
            const fs::path file = folder / (card.id + ".html");
            std::ofstream out(file, std::ios::binary);
            out << cardPage(page, card, publicUrl);
            if (!out.flush()) return usageError("cannot write '" + file.string() + "'");
            // The picture as the program finds it (any letter case), or none.
            const bool drawn = creature.image && fileReadError(creature.image.get()) == 0;
            std::cout << "r/" << set << "/" << card.id << ".jpg\t"
                      << (drawn ? resolvePath(creature.image.get()) : "") << "\t" << card.name
                      << "\t" << card.description << "\n";
        }
    }
    return kExitOk;
}

}  // namespace

Runner declareCards(CLI::App& command) {
    auto options = std::make_shared<CardOptions>();
    command.add_option("--page", options->page, "the site's page, with the line <!--@CARD@-->")
        ->type_name("FILE")
        ->required();
    command.add_option("--site", options->site, "the site's folder: the cards go to r/<set>/")
        ->type_name("DIR")
        ->required();
    command
        .add_option("--public-url", options->publicUrl,
                    "the site's public address, for the cards' absolute addresses")
        ->type_name("URL");
    return [options](const Context& ctx) { return runCards(ctx, *options); };
}

}  // namespace cqtool
