// `site OUT`: the whole static site of the questionnaire under --root, from the page files
// installed with creaquiz (share/creaquiz/web: the program built for the browser, the page, its
// service worker, manifest and icons) and the questionnaire's own files:
//   index.html, creaquiz.js, creaquiz.wasm   the page and the program (icon.png its icon)
//   common.data                              configuration, interface pictures, font
//   set-<name>.data                          one questionnaire's texts: its database folder
//   pics-<name>.data                         its pictures, which the page loads in the background
//   r/<set>/<creature>.html, .jpg            the page with the creature's preview card and the
//                                            card's picture (made with ImageMagick)
//   manifest.webmanifest, icons/             installing the page as an app
//   sw.js                                    the service worker: this build's files, offline
//   <file>.gz, <file>.br                     the page's, the program's and the packages' bytes
//                                            compressed, for hosts that send them as they are
// The page shows the questionnaire's first screen in HTML at once (tools/early.h), and each card
// page its creature's name and description, while the program is on its way.
// The site is made in a folder beside OUT and moved into it whole: a failure leaves OUT as it
// was. OUT must be empty or new, unless --force; then what an earlier `site` wrote there and
// this one does not is removed, and nothing else (OUT/.creaquiz-site lists what `site` wrote).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/cp1251.h"
#include "base/paths.h"
#include "data/config.h"
#include "data/creatures.h"
#include "pictures/picture.h"
#include "quiz/startup.h"
#include "tools/card_pictures.h"
#include "tools/cards.h"
#include "tools/commands.h"
#include "tools/compress.h"
#include "tools/early.h"
#include "tools/files.h"
#include "tools/package.h"

namespace fs = std::filesystem;

namespace cqtool {
namespace {

constexpr const char* kListName = ".creaquiz-site";

// What the page files folder holds, as the site has them.
constexpr const char* kProgramFiles[] = {
    "creaquiz.js",        "creaquiz.wasm",      "manifest.webmanifest",       "icon.png",
    "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"};
constexpr const char* kPageTemplate = "page.html";
constexpr const char* kWorkerTemplate = "sw.js";

struct SiteOptions {
    std::string out;
    std::string publicUrl;
    std::string pageFiles;
    bool force = false;
    bool noCards = false;
};

// 64-bit FNV-1a: what tells one build's files from another's.
struct Fingerprint {
    uint64_t value = 0xcbf29ce484222325ull;
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            value ^= static_cast<unsigned char>(c);
            value *= 0x100000001b3ull;
        }
        value ^= bytes.size();
        value *= 0x100000001b3ull;
    }
    std::string hex12() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return std::string(text, 12);
    }
};

std::string replaceAll(std::string text, const std::string& key, const std::string& value) {
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

std::string jsonString(const std::string& s) {
    return nlohmann::json(s).dump();
}

std::string jsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& i : items) out += (out.size() > 1 ? ", " : "") + jsonString(i);
    return out + "]";
}

// A folder of the site being made, beside OUT; removed unless kept.
// Beside each file a browser fetches as it is (the page, its program, its packages) go the same
// bytes compressed with gzip and Brotli, where that makes them a twentieth smaller.
struct Stage {
    fs::path dir;
    std::vector<std::string> files;  // relative, in the order written
    bool kept = false;
    bool twins = compressorsUnavailable().empty();
    ~Stage() {
        std::error_code ec;
        if (!kept && !dir.empty()) fs::remove_all(dir, ec);
    }
    // `ready`: a folder that may hold the file's twins made already (the program's, compressed
    // harder, once, as the page was built), which are copied instead.
    bool add(const std::string& relative, std::string_view bytes, std::string& error,
             const fs::path& ready = {}) {
        if (!writeWholeFile(dir / relative, bytes, error)) return false;
        files.push_back(relative);
        const std::string ext = fs::path(relative).extension().string();
        if (!twins || (ext != ".html" && ext != ".js" && ext != ".wasm" && ext != ".data" &&
                       ext != ".webmanifest"))
            return true;
        std::error_code ec;
        std::string packed;
        if (!ready.empty() && fs::is_regular_file(ready / (relative + ".gz"), ec) &&
            fs::is_regular_file(ready / (relative + ".br"), ec)) {
            for (const char* suffix : {".gz", ".br"})
                if (!readWholeFile(ready / (relative + suffix), packed, error) ||
                    !writeTwin(relative + suffix, packed, error))
                    return false;
            return true;
        }
        // What gzip cannot make a twentieth smaller (pictures) Brotli cannot either.
        for (const auto& [suffix, encode] : {std::pair{".gz", &gzipped}, {".br", &brotlied}}) {
            if (!encode(bytes, packed)) {
                error = relative + ": cannot be compressed";
                return false;
            }
            if (packed.size() * 20 >= bytes.size() * 19) break;
            if (!writeTwin(relative + suffix, packed, error)) return false;
        }
        return true;
    }

  private:
    bool writeTwin(const std::string& relative, std::string_view bytes, std::string& error) {
        if (!writeWholeFile(dir / relative, bytes, error)) return false;
        files.push_back(relative);
        return true;
    }
};

// Files below `folder` (a path below the current folder), sorted, as paths relative to it.
bool filesBelow(const std::string& folder, std::vector<std::string>& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return true;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) out.push_back(it->path().generic_string());
    if (ec) {
        error = folder + ": cannot be read: " + ec.message();
        return false;
    }
    std::sort(out.begin(), out.end());
    return true;
}

// A package of the files below the folders (below the current folder) that exist.
bool package(const std::vector<std::string>& folders, std::string& bytes, std::string& error) {
    std::vector<PackedFile> packed;
    for (const std::string& folder : folders) {
        std::vector<std::string> found;
        if (!filesBelow(folder, found, error)) return false;
        for (const std::string& f : found) {
            for (const char c : f)
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
                    error = f + ": a file name of letters other than ASCII cannot go into the page";
                    return false;
                }
            PackedFile p{"/" + f, {}};
            if (!readWholeFile(f, p.bytes, error)) return false;
            packed.push_back(std::move(p));
        }
    }
    bytes = writePackage(packed);
    return true;
}

// The name of a folder as it is on disk, matched without regard to letter case as the program
// matches it; "" when there is none.
std::string realFolder(const std::string& programPath) {
    const std::string real = resolvePath(programPath.c_str());
    std::error_code ec;
    return fs::is_directory(real, ec) ? real : "";
}

// The first screen of each layout the page may show (the portrait one where the questionnaire
// has it), and the texts of the configuration and of each ready configuration. The
// configuration is as it was read before, after.
struct Early {
    std::vector<EarlyLayout> layouts;
    EarlyTexts texts;
    std::vector<std::pair<std::string, EarlyTexts>> variants;
};
Early readEarly() {
    Early early;
    early.layouts.push_back(earlyLayout("landscape"));
    early.texts = earlyTexts();
    if (fileReadError(kPortraitLayoutPath) == 0) {
        rereadLayout(kConfigPath, kPortraitLayoutPath);
        early.layouts.push_back(earlyLayout("portrait"));
    }
    for (const CalculatorWord& c : calculatorWords()) {
        const std::string file = std::string("config\\variants\\") + c.word + ".txt";
        if (fileReadError(file.c_str()) != 0) continue;
        rereadLayout(file.c_str(), nullptr);
        early.variants.emplace_back(c.word, earlyTexts());
    }
    rereadLayout(kConfigPath, nullptr);
    return early;
}

int fail(const std::string& message) {
    std::cerr << "creaquiz-tool: site: " << message << "\n";
    return 1;
}

int runSite(const Context& ctx, const SiteOptions& options) {
    std::string publicUrl = options.publicUrl, urlError;
    if (!takePublicUrl(publicUrl, urlError)) return usageError(urlError);
    std::error_code ec;
    // The caller's paths, made absolute before the questionnaire's folder is entered.
    const fs::path out = fs::absolute(options.out).lexically_normal();
    const fs::path pageFiles = options.pageFiles.empty()
                                   ? installedFolder("web", "creaquiz.wasm", CQ_BUILD_PAGE_FILES)
                                   : fs::absolute(options.pageFiles);
    const fs::path root = fs::absolute(ctx.root.empty() ? "." : ctx.root).lexically_normal();

    // The page files.
    std::vector<std::string> missing;
    for (const char* f : kProgramFiles)
        if (!fs::is_regular_file(pageFiles / f, ec)) missing.push_back(f);
    for (const char* f : {kPageTemplate, kWorkerTemplate})
        if (!fs::is_regular_file(pageFiles / f, ec)) missing.push_back(f);
    if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
        return fail("no page files in " + pageFiles.string() + " (" + list +
                    " missing): this creaquiz was installed without the page built for the "
                    "browser (scripts/web-build.sh, then cmake --install or the package again), "
                    "or name the page's folder with --page-files DIR");
    }
    std::string pageTemplate, workerTemplate, error;
    if (!readWholeFile(pageFiles / kPageTemplate, pageTemplate, error) ||
        !readWholeFile(pageFiles / kWorkerTemplate, workerTemplate, error))
        return fail(error);
    if (pageTemplate.find(kCardMarker) == std::string::npos)
        return fail((pageFiles / kPageTemplate).string() + " has no line " + kCardMarker);

    // The output folder: new, empty, or (with --force) written over.
    if (fs::exists(out, ec) && !fs::is_directory(out, ec))
        return fail(out.string() + " is a file, not a folder");
    if (fs::is_directory(out, ec) && !options.force) {
        std::vector<std::string> there;
        for (const auto& e : fs::directory_iterator(out, ec)) {
            there.push_back(e.path().filename().string());
            if (there.size() == 3) break;
        }
        if (!there.empty()) {
            std::string list;
            for (const std::string& t : there) list += (list.empty() ? "" : ", ") + t;
            return fail(out.string() + " has files in it (" + list +
                        (there.size() == 3 ? ", ..." : "") +
                        "): name a new or empty folder, or give --force to write the site over "
                        "it (files the site does not write are kept)");
        }
    }
    if (out == root || root.string().rfind(out.string() + "/", 0) == 0)
        return fail(out.string() + " holds the questionnaire itself: name another folder");

    // The questionnaire: each set whose folder is there needs all three files.
    if (const int why = ctx.root.empty() ? 0 : enterFolder(ctx.root); why != 0)
        return usageError("cannot enter --root folder '" + ctx.root + "': " + std::strerror(why));
    std::vector<int32_t> sets;
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(databasePaths)); ++index) {
        const std::string set = setFolder(databasePaths[index][0]);
        if (realFolder("database\\" + set).empty()) continue;
        for (const char* path : databasePaths[index]) {
            if (const int why = fileReadError(path); why != 0)
                return fail((root / resolvePath(path)).string() + ": " + std::strerror(why) +
                            ": the set " + set +
                            " needs its statistics, creatures and questions (creastat.txt, "
                            "creabase.txt, creaques.txt)");
        }
        sets.push_back(index);
    }
    if (sets.empty())
        return fail(root.string() +
                    " is not a questionnaire: it has no database/varden/, database/tessor/ or "
                    "database/kolm/ with creastat.txt, creabase.txt and creaques.txt (see "
                    "'creaquiz-tool new')");
    loadQuizData();
    const int32_t chosen = selectedDatabaseSet();
    if (std::find(sets.begin(), sets.end(), chosen) == sets.end())
        return fail((root / resolvePath(kConfigPath)).string() + " chooses the set " +
                    setFolder(databasePaths[chosen][0]) + ", which has no folder under database/");

    const Early early = readEarly();

    // The site is made beside OUT.
    Stage stage;
    if (!stage.twins)
        std::cerr << "creaquiz-tool: site: no compressed copies of the files: missing "
                  << compressorsUnavailable() << "\n";
    stage.dir =
        out.parent_path() / ("." + out.filename().string() + ".part-" + std::to_string(getpid()));
    fs::create_directories(stage.dir, ec);
    if (ec) return fail("cannot write in " + out.parent_path().string() + ": " + ec.message());

    Fingerprint fingerprint;
    for (const char* f : kProgramFiles) {
        std::string bytes;
        if (!readWholeFile(pageFiles / f, bytes, error) || !stage.add(f, bytes, error, pageFiles))
            return fail(error);
        fingerprint.add(bytes);
    }
    std::vector<std::string> folders;
    for (const char* name : {"config", "intf_gfx"})
        if (const std::string real = realFolder(name); !real.empty()) folders.push_back(real);
    // What the first screen needs comes first (the critical path, whose sizes the page shows
    // its progress by); each set's pictures, needed only by the result, come after.
    std::map<std::string, size_t> critical;
    for (const char* f : {"creaquiz.js", "creaquiz.wasm"})
        critical[f] = fs::file_size(stage.dir / f, ec);
    std::string bytes;
    if (!package(folders, bytes, error) || !stage.add("common.data", bytes, error))
        return fail(error);
    critical["common.data"] = bytes.size();
    fingerprint.add(bytes);
    std::vector<std::string> setNames;
    for (const int32_t index : sets) {
        const std::string set = setFolder(databasePaths[index][0]);
        setNames.push_back(set);
        if (!package({realFolder("database\\" + set)}, bytes, error) ||
            !stage.add("set-" + set + ".data", bytes, error))
            return fail(error);
        critical["set-" + set + ".data"] = bytes.size();
        fingerprint.add(bytes);
        folders.clear();
        if (const std::string pics = realFolder("pics\\" + set); !pics.empty())
            folders.push_back(pics);
        if (!package(folders, bytes, error) || !stage.add("pics-" + set + ".data", bytes, error))
            return fail(error);
        fingerprint.add(bytes);
    }
    fingerprint.add(pageTemplate);
    fingerprint.add(workerTemplate);
    fingerprint.add(publicUrl);
    const std::string version = std::string(CQ_VERSION) + "-" + fingerprint.hex12();

    // Which set each ready configuration (config/variants/<word>.txt) reads, for ?variant=.
    std::string variantSets = "{";
    for (const CalculatorWord& c : calculatorWords()) {
        const std::string file = std::string("config\\variants\\") + c.word + ".txt";
        if (fileReadError(file.c_str()) != 0 ||
            std::find(sets.begin(), sets.end(), c.database_set) == sets.end())
            continue;
        variantSets += (variantSets.size() > 1 ? "," : "") + jsonString(c.word) + ":" +
                       jsonString(setFolder(databasePaths[c.database_set][0]));
    }
    variantSets += "}";
    const std::string sizes = nlohmann::json(critical).dump();
    const std::string page = replaceAll(
        replaceAll(replaceAll(replaceAll(replaceAll(pageTemplate, "@VARIANT_SETS@", variantSets),
                                         "@DEFAULT_SET@", setFolder(databasePaths[chosen][0])),
                              "@BUILD@", version),
                   "@SIZES@", sizes),
        "@EARLY_TEXTS@", earlyTextsJson(early.variants));
    if (!stage.add("index.html",
                   replaceAll(replaceAll(page, kCardMarker, "<base href=\"./\">"), kEarlyMarker,
                              earlyScreen(early.layouts, early.texts)),
                   error))
        return fail(error);

    // A card per creature of every set.
    std::string noPictures;
    if (!options.noCards) {
        noPictures = cardPicturesUnavailable();
        if (!noPictures.empty())
            std::cerr << "creaquiz-tool: site: the cards carry no picture: missing " << noPictures
                      << "\n";
    }
    const bool pictured = !options.noCards && noPictures.empty();
    std::vector<CardPicture> pictures;
    std::map<std::string, std::vector<std::string>> cardPages;
    PictureDecoder decoder;
    for (const int32_t index : sets) {
        const std::string set = setFolder(databasePaths[index][0]);
        loadDatabaseSet(index);
        std::set<std::string> ids;
        for (int32_t c = 0; c < creaturesInUse(); ++c) {
            const Creature& creature = creatures[c];
            const std::string id = cq::cp1251ToUtf8(creature.id);
            const std::string statistics = (root / resolvePath(databasePaths[index][0])).string();
            if (!fitsAnAddress(creature.id))
                return fail(statistics + ": the creature id '" + id +
                            "' cannot name a file of the site: write it with Latin letters, "
                            "digits, '_' and '-' only");
            std::string lower = id;
            for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
            if (!ids.insert(lower).second)
                return fail(statistics + ": the creature ids '" + id +
                            "' and another differ only in letter case, and would name one file");
            fs::path picture;
            if (creature.image && creature.image.get()[0] != 0) {
                WorkBitmap decoded;
                std::string why;
                if (!decoder.decodeJpeg(creature.image.get(), decoded, why))
                    return fail((root / resolvePath(databasePaths[index][1])).string() +
                                ": the picture '" + cq::cp1251ToUtf8(creature.image.get()) +
                                "' of creature " + id + " cannot be read as a JPEG" +
                                (why.empty() ? "" : ": " + why));
                picture = root / resolvePath(creature.image.get());
            }
            const Card card{set, id, oneLine(creature.name), oneLine(creature.shortdesc)};
            const std::string where = "r/" + set + "/" + id;
            if (!stage.add(where + ".html",
                           replaceAll(cardPage(page, card, publicUrl, pictured), kEarlyMarker,
                                      earlyScreen(early.layouts, early.texts, &card)),
                           error))
                return fail(error);
            cardPages[set].push_back(where + ".html");
            if (pictured)
                pictures.push_back(
                    {stage.dir / (where + ".jpg"), picture, card.name, card.description});
        }
    }
    if (!pictures.empty()) {
        const std::string standIn = resolvePath("intf_gfx\\xz.jpg");
        const bool hasStandIn = fs::is_regular_file(standIn, ec);
        if (!composeCardPictures(pictures, stage.dir, hasStandIn ? root / standIn : fs::path(),
                                 error))
            return fail(error);
        fs::remove(stage.dir / "night.mpc", ec);
        fs::remove(stage.dir / "night.cache", ec);
        for (const CardPicture& p : pictures)
            stage.files.push_back(fs::relative(p.out, stage.dir).generic_string());
    }
    if (publicUrl.empty())
        std::cerr << "creaquiz-tool: site: no public address (--public-url): the preview cards "
                     "name no page or picture\n";

    // The service worker: what every visit needs, and each set's package and card pages.
    std::vector<std::string> core = {"./"};
    for (const char* f : {"creaquiz.js", "creaquiz.wasm", "common.data"})
        core.push_back(std::string(f) + "?v=" + version);
    // The manifest's large icons are the browser's business when the page is installed: they
    // are no part of a visit.
    for (const char* f : kProgramFiles)
        if (std::string(f).rfind("creaquiz.", 0) != 0 && std::string(f).rfind("icons/", 0) != 0)
            core.push_back(f);
    std::string bySet = "{";
    for (const std::string& set : setNames) {
        std::vector<std::string> files = {"set-" + set + ".data?v=" + version,
                                          "pics-" + set + ".data?v=" + version};
        for (const std::string& p : cardPages[set]) files.push_back(p);
        bySet += (bySet.size() > 1 ? ", " : "") + jsonString(set) + ": " + jsonList(files);
    }
    bySet += "}";
    const std::string worker = replaceAll(
        replaceAll(replaceAll(workerTemplate, "@VERSION@", version), "@CORE@", jsonList(core)),
        "@SETS@", bySet);
    if (!stage.add("sw.js", worker, error)) return fail(error);
    std::string list;
    for (const std::string& f : stage.files) list += f + "\n";
    if (!stage.add(kListName, list, error)) return fail(error);

    // Into place: a new or empty OUT is the stage renamed; otherwise file by file, then what the
    // previous site wrote and this one does not goes.
    std::set<std::string> before;
    {
        std::string previous;
        std::string ignored;
        if (readWholeFile(out / kListName, previous, ignored)) {
            std::istringstream in(previous);
            for (std::string line; std::getline(in, line);)
                if (!line.empty() && line.find("..") == std::string::npos) before.insert(line);
        }
    }
    if (fs::is_directory(out, ec) && fs::is_empty(out, ec)) fs::remove(out, ec);
    if (!fs::exists(out, ec)) {
        fs::rename(stage.dir, out, ec);
        if (ec) return fail("cannot write " + out.string() + ": " + ec.message());
        stage.kept = true;
    } else {
        for (const std::string& f : stage.files) {
            fs::create_directories((out / f).parent_path(), ec);
            fs::rename(stage.dir / f, out / f, ec);
            if (ec) return fail("cannot write " + (out / f).string() + ": " + ec.message());
            before.erase(f);
        }
        for (const std::string& f : before) {
            fs::remove(out / f, ec);
            // Folders the removed files leave empty go too, up to OUT.
            for (fs::path d = (out / f).parent_path(); d != out && fs::is_empty(d, ec);
                 d = d.parent_path())
                fs::remove(d, ec);
        }
    }
    std::cout << "site: " << out.string() << " (version " << version << "): " << setNames.size()
              << (setNames.size() == 1 ? " set, " : " sets, ") << stage.files.size() - 1
              << " files\n";
    return kExitOk;
}

}  // namespace

Runner declareSite(CLI::App& command) {
    auto options = std::make_shared<SiteOptions>();
    command.add_option("OUT", options->out, "the site's folder: new or empty, unless --force")
        ->required();
    command
        .add_option("--public-url", options->publicUrl,
                    "the address the site is served from, for the cards' absolute addresses")
        ->type_name("URL");
    command.add_flag("--force", options->force,
                     "write over a folder with files in it (files the site does not write stay)");
    command.add_flag("--no-cards", options->noCards,
                     "make no card pictures (the quicker way while writing)");
    command
        .add_option("--page-files", options->pageFiles,
                    "the page built for the browser (default: installed with creaquiz, "
                    "share/creaquiz/web)")
        ->type_name("DIR");
    return [options](const Context& ctx) { return runSite(ctx, *options); };
}

}  // namespace cqtool
