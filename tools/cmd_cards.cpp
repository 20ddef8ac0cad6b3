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
#include "tools/cards.h"
#include "tools/commands.h"

namespace fs = std::filesystem;

namespace cqtool {
namespace {

struct CardOptions {
    std::string page;
    std::string site;
    std::string publicUrl;
};

int runCards(const Context& ctx, const CardOptions& options) {
    std::string publicUrl = options.publicUrl, urlError;
    if (!takePublicUrl(publicUrl, urlError)) return usageError(urlError);
    // Both are the caller's paths: read and resolved before the data's folder is entered.
    std::ifstream in(options.page, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string page = read.str();
    if (!in || page.empty()) return usageError("cannot read the page '" + options.page + "'");
    if (page.find(kCardMarker) == std::string::npos)
        return usageError("the page '" + options.page + "' has no line " + kCardMarker);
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
