// creaquiz-tool site and new: the site of a questionnaire from page files of the test's own
// (the real page is played in Chromium by tests/web/), the packages read back as the page reads
// them, what site refuses and what it leaves alone, and the starter that new writes.
#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using cqtest::readBytes;

std::string gunzipped(const std::string& packed) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    std::string out(1 << 20, '\0'), all;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        status = inflate(&z, Z_NO_FLUSH);
        all.append(out.data(), out.size() - z.avail_out);
    }
    inflateEnd(&z);
    EXPECT_EQ(status, Z_STREAM_END);
    return all;
}

std::string unbrotlied(const std::string& packed) {
    std::string out(8 << 20, '\0');
    size_t size = out.size();
    EXPECT_EQ(
        BrotliDecoderDecompress(packed.size(), reinterpret_cast<const uint8_t*>(packed.data()),
                                &size, reinterpret_cast<uint8_t*>(out.data())),
        BROTLI_DECODER_RESULT_SUCCESS);
    out.resize(size);
    return out;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

cqtest::ProcessRun tool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {CQ_TOOL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return cqtest::runCaptured(all);
}

// Page files as the browser build installs them, small: the page template with its markers.
struct PageFiles {
    cqtest::TempDir dir{"cq-page"};
    PageFiles() {
        for (const char* f :
             {"creaquiz.js", "creaquiz.wasm", "manifest.webmanifest", "icon.png",
              "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"})
            dir.write(f, std::string("program file ") + f);
        dir.write("page.html",
                  "<head>\n<!--@CARD@-->\n<title>t</title>\n<script>const sets = @VARIANT_SETS@; "
                  "const set = '@DEFAULT_SET@'; const build = '@BUILD@';</script>\n"
                  "<script>const sizes = @SIZES@;</script>\n</head>\n<body>\n<!--@EARLY@-->\n"
                  "<script type=\"application/json\">@EARLY_TEXTS@</script>\n</body>\n");
        // The program compressed as the page's build compresses it: copied, not made again.
        dir.write("creaquiz.wasm.gz", "gzip of the program");
        dir.write("creaquiz.wasm.br", "brotli of the program");
        dir.write("sw.js",
                  "const VERSION = '@VERSION@';\nconst CORE = @CORE@;\nconst SETS = @SETS@;\n");
    }
};

// The files of a package, by path, as the page unpacks them.
std::map<std::string, std::string> unpack(const std::string& bytes) {
    std::map<std::string, std::string> files;
    if (bytes.size() < 4) return files;
    uint32_t length = 0;
    for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(bytes[i]);
    const nlohmann::json index = nlohmann::json::parse(bytes.substr(4, length));
    size_t at = 4 + length;
    for (const auto& entry : index) {
        const size_t size = entry["size"];
        files[entry["path"]] = bytes.substr(at, size);
        at += size;
    }
    EXPECT_EQ(at, bytes.size()) << "bytes after the last file";
    return files;
}

// Files below a folder, relative, with their contents.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out[fs::relative(e.path(), root).generic_string()] = readBytes(e.path());
    return out;
}

// The shipped questionnaires: every file of a set's folders in its package, byte for byte, the
// page and worker filled in with one version, a card page per creature.
TEST(ToolSite, ShippedContentBecomesASite) {
    const PageFiles page;
    const cqtest::TempDir out{"cq-site"};
    const fs::path site = out.root() / "site";
    const cqtest::ProcessRun run = tool({"--root", CQ_CONTENT_DIR, "site", "--no-cards",
                                         "--page-files", page.dir.str(), site.string()});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const fs::path content = CQ_CONTENT_DIR;
    std::map<std::string, std::string> expected;
    for (const auto& [path, bytes] : tree(content))
        if (path.rfind("config/", 0) == 0 || path.rfind("intf_gfx/", 0) == 0)
            expected["/" + path] = bytes;
    EXPECT_EQ(unpack(readBytes(site / "common.data")), expected);
    for (const char* set : {"varden", "tessor", "kolm"}) {
        expected.clear();
        std::map<std::string, std::string> pictures;
        for (const auto& [path, bytes] : tree(content)) {
            if (path.rfind(std::string("database/") + set + "/", 0) == 0)
                expected["/" + path] = bytes;
            if (path.rfind(std::string("pics/") + set + "/", 0) == 0) pictures["/" + path] = bytes;
        }
        EXPECT_EQ(unpack(readBytes(site / ("set-" + std::string(set) + ".data"))), expected) << set;
        EXPECT_FALSE(pictures.empty()) << set;
        EXPECT_EQ(unpack(readBytes(site / ("pics-" + std::string(set) + ".data"))), pictures)
            << set;
    }
    EXPECT_EQ(readBytes(site / "icons/icon-192.png"), "program file icons/icon-192.png");

    const std::string version = run.out.substr(run.out.find("(version ") + 9, 18);
    const std::string index = readBytes(site / "index.html");
    EXPECT_TRUE(has(index, "<head>\n<base href=\"./\">\n")) << index;
    EXPECT_TRUE(has(index,
                    "const sets = {\"varden\":\"varden\",\"alt_varden\":\"varden\","
                    "\"tessor\":\"tessor\",\"kolm\":\"kolm\"}; const set = 'varden'; "
                    "const build = '" +
                        version + "';"))
        << index;
    const std::string worker = readBytes(site / "sw.js");
    EXPECT_TRUE(has(worker, "const VERSION = '" + version + "';")) << worker;
    EXPECT_TRUE(has(worker, "\"common.data?v=" + version + "\"")) << worker;
    EXPECT_TRUE(has(worker, "\"kolm\": [\"set-kolm.data?v=" + version +
                                "\", \"pics-kolm.data?v=" + version + "\", \"r/kolm/"))
        << worker;
    // The name as the questionnaire binds it, its words on one line.
    EXPECT_TRUE(
        has(readBytes(site / "r/varden/red_dragon.html"), "content=\"Красный\u00A0дракон\""));
    // No picture was asked for: the cards name none.
    EXPECT_FALSE(fs::exists(site / "r/varden/red_dragon.jpg"));
    EXPECT_FALSE(has(readBytes(site / "r/varden/red_dragon.html"), "og:image"));
    // Nothing of the making is left beside it.
    for (const auto& e : fs::directory_iterator(out.root()))
        EXPECT_EQ(e.path().filename(), "site") << e.path();

    // The same content, another address: another version; the same again: the same version.
    const cqtest::ProcessRun again =
        tool({"--root", CQ_CONTENT_DIR, "site", "--no-cards", "--force", "--page-files",
              page.dir.str(), "--public-url", "https://quiz.example/", site.string()});
    ASSERT_EQ(0, again.exitCode) << again.err;
    EXPECT_FALSE(has(again.out, version)) << again.out;
}

// The shipped questionnaires' site, without card pictures, from the test's page files.
struct ShippedSite {
    const PageFiles page;
    const cqtest::TempDir out{"cq-site"};
    const fs::path site = out.root() / "site";
    ShippedSite() {
        const cqtest::ProcessRun run = tool({"--root", CQ_CONTENT_DIR, "site", "--no-cards",
                                             "--page-files", page.dir.str(), site.string()});
        EXPECT_EQ(0, run.exitCode) << run.err;
    }
};

// A text of the configuration as the page shows it: its first line, without colour codes.
std::string firstShownLine(const nlohmann::json& text) {
    std::string line;
    for (const char c : text.get<std::string>()) {
        if (c == '\n' || c == '\r') break;
        if (c < 1 || c > 8) line += c;
    }
    return line;
}

// The page's first screen, written in by the site: the configuration's caption, intro and start
// button in their places, once for each layout; each ready configuration's own texts for
// ?variant=; a card page's creature in the intro's place. And the sizes the page counts its
// loading by.
TEST(ToolSite, PagesShowTheFirstScreenAtOnce) {
    const ShippedSite shipped;
    const fs::path& site = shipped.site;
    const cqtest::ProcessRun dumped = tool({"--root", CQ_CONTENT_DIR, "dump"});
    ASSERT_EQ(0, dumped.exitCode) << dumped.err;
    const nlohmann::json dump = nlohmann::json::parse(dumped.out);
    const std::string index = readBytes(site / "index.html");
    const std::string early = index.substr(index.find("<div id=\"cq-early\""));
    for (const char* key : {"wincaption", "txt_intro", "txtb_start"}) {
        const std::string text = firstShownLine(dump["styles"][key]["text"]);
        ASSERT_FALSE(text.empty()) << key;
        EXPECT_TRUE(has(early, ">" + text)) << key << ": " << text;
    }
    // Held upright the page reads the portrait layout, and its first screen is laid out by it.
    EXPECT_TRUE(
        has(early, "data-layout=\"landscape\" style=\"width:min(100cqw,calc(100cqh*640/352))"))
        << early;
    EXPECT_TRUE(
        has(early, "data-layout=\"portrait\" style=\"width:min(100cqw,calc(100cqh*360/720))"))
        << early;
    // The start button where the configuration puts it: x 336, y 328 of 640 units.
    EXPECT_TRUE(has(early, "class=\"cq-early-start\" style=\"left:52.500cqw;top:51.250cqw;"))
        << early;

    const std::string opening = "<script type=\"application/json\">";
    const size_t json = index.find(opening) + opening.size();
    const nlohmann::json variants =
        nlohmann::json::parse(index.substr(json, index.find("</script>", json) - json));
    for (const char* variant : {"varden", "alt_varden", "tessor", "kolm"})
        EXPECT_TRUE(variants.contains(variant)) << variant;
    // kolm's ready configuration has an intro of its own: a copy that reads it says which.
    const cqtest::TempDir kolmCopy{"cq-kolm"};
    fs::copy(CQ_CONTENT_DIR, kolmCopy.root() / "q", fs::copy_options::recursive);
    fs::copy_file(kolmCopy.root() / "q/config/variants/kolm.txt",
                  kolmCopy.root() / "q/config/config.txt", fs::copy_options::overwrite_existing);
    const cqtest::ProcessRun kolm = tool({"--root", (kolmCopy.root() / "q").string(), "dump"});
    ASSERT_EQ(0, kolm.exitCode) << kolm.err;
    const std::string kolmIntro =
        firstShownLine(nlohmann::json::parse(kolm.out)["styles"]["txt_intro"]["text"]);
    EXPECT_EQ(variants["kolm"]["intro"][0].get<std::string>(), kolmIntro);
    EXPECT_NE(variants["varden"]["intro"][0].get<std::string>(), kolmIntro);

    const size_t at = index.find("const sizes = ") + 14;
    const nlohmann::json sizes = nlohmann::json::parse(index.substr(at, index.find(';', at) - at));
    EXPECT_EQ(sizes["creaquiz.wasm"], std::string("program file creaquiz.wasm").size());
    for (const char* f : {"common.data", "set-varden.data", "set-kolm.data"})
        EXPECT_EQ(sizes[f], fs::file_size(site / f)) << f;
    EXPECT_FALSE(sizes.contains("pics-varden.data"));

    const std::string card = readBytes(site / "r/varden/red_dragon.html");
    const std::string shown = card.substr(card.find("<div id=\"cq-early\""));
    EXPECT_TRUE(has(shown, ">Красный\u00A0дракон</h2>")) << shown;
}

// Beside what a browser fetches, the same bytes compressed: each twin decompresses to its file;
// pictures, which do not compress, have none; the program's come from the page files as they are.
TEST(ToolSite, CompressedTwinsHoldTheSameBytes) {
    const ShippedSite shipped;
    const fs::path& site = shipped.site;
    for (const char* f :
         {"index.html", "common.data", "set-tessor.data", "sw.js", "r/varden/red_dragon.html"}) {
        const std::string bytes = readBytes(site / f);
        EXPECT_EQ(gunzipped(readBytes(site / (std::string(f) + ".gz"))), bytes) << f;
        EXPECT_EQ(unbrotlied(readBytes(site / (std::string(f) + ".br"))), bytes) << f;
        EXPECT_LT(fs::file_size(site / (std::string(f) + ".br")), bytes.size()) << f;
    }
    EXPECT_FALSE(fs::exists(site / "pics-varden.data.gz"));
    EXPECT_FALSE(fs::exists(site / "pics-varden.data.br"));
    EXPECT_EQ(readBytes(site / "creaquiz.wasm.gz"), "gzip of the program");
    EXPECT_EQ(readBytes(site / "creaquiz.wasm.br"), "brotli of the program");
    const std::string listed = readBytes(site / ".creaquiz-site");
    EXPECT_TRUE(has(listed, "common.data.br\n")) << listed;
}

// With --force a site is written over an earlier one: what the earlier site wrote and this one
// does not goes (a set taken away), what site never wrote stays.
TEST(ToolSite, ForceKeepsWhatSiteDidNotWrite) {
    const PageFiles page;
    const cqtest::TempDir work{"cq-site"};
    fs::copy(CQ_CONTENT_DIR, work.root() / "q", fs::copy_options::recursive);
    const fs::path site = work.root() / "site";
    work.write("site/notes/keep.txt", "the author's");
    const std::vector<std::string> args = {"--root",       (work.root() / "q").string(),
                                           "site",         "--no-cards",
                                           "--page-files", page.dir.str(),
                                           site.string()};
    const cqtest::ProcessRun refused = tool(args);
    EXPECT_EQ(1, refused.exitCode);
    EXPECT_TRUE(has(refused.err, "has files in it (notes)")) << refused.err;
    EXPECT_TRUE(has(refused.err, "--force")) << refused.err;
    EXPECT_FALSE(fs::exists(site / "index.html"));

    std::vector<std::string> forced = args;
    forced.insert(forced.end() - 1, "--force");
    ASSERT_EQ(0, tool(forced).exitCode);
    EXPECT_TRUE(fs::exists(site / "set-kolm.data"));
    EXPECT_TRUE(fs::exists(site / "set-kolm.data.br"));
    EXPECT_TRUE(fs::exists(site / "r/kolm"));
    fs::remove_all(work.root() / "q/database/kolm");
    ASSERT_EQ(0, tool(forced).exitCode);
    for (const char* gone :
         {"set-kolm.data", "set-kolm.data.gz", "set-kolm.data.br", "pics-kolm.data"})
        EXPECT_FALSE(fs::exists(site / gone)) << gone;
    EXPECT_FALSE(fs::exists(site / "r/kolm"));
    EXPECT_TRUE(fs::exists(site / "set-tessor.data"));
    EXPECT_EQ(readBytes(site / "notes/keep.txt"), "the author's");
}

// What site refuses: each named, exit status 1, and no site where it was to go.
TEST(ToolSite, RefusesBadInputAndWritesNothing) {
    const PageFiles page;
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // the questionnaire's, Windows-1251
        const char* said;
    };
    const std::string stat = "wolf pack strength 1\n";
    const std::string base = "<creature> wolf\n<name> \"W\"\n";
    const std::string ques = "? \"Q\"\n: \"A\" \"c\" strength 1\n";
    const Case cases[] = {
        {"NotAQuestionnaire", {{"notes.txt", "x"}}, "is not a questionnaire"},
        {"SetWithoutQuestions",
         {{"database/varden/creastat.txt", stat}, {"database/varden/creabase.txt", base}},
         "database/varden/creaques.txt: No such file or directory: the set varden needs"},
        {"PictureUnreadable",
         {{"database/varden/creastat.txt", stat},
          {"database/varden/creabase.txt", base + "<image> \"pics\\\\varden\\\\wolf.jpg\"\n"},
          {"database/varden/creaques.txt", ques},
          {"pics/varden/wolf.jpg", "not a picture"}},
         "database/varden/creabase.txt: the picture 'pics\\varden\\wolf.jpg' of creature wolf "
         "cannot be read as a JPEG"},
        {"IdNamesNoFile",
         {{"database/varden/creastat.txt", "wolf/2 pack strength 1\n"},
          {"database/varden/creabase.txt", "<creature> wolf/2\n"},
          {"database/varden/creaques.txt", ques}},
         "database/varden/creastat.txt: the creature id 'wolf/2' cannot name a file"},
    };
    for (const Case& c : cases) {
        const cqtest::TempDir q{"cq-site-q"};
        for (const auto& [path, bytes] : c.files) q.write(path, bytes);
        const cqtest::TempDir out{"cq-site-out"};
        const cqtest::ProcessRun run = tool({"--root", q.str(), "site", "--no-cards",
                                             "--page-files", page.dir.str(), out.path("site")});
        EXPECT_EQ(1, run.exitCode) << c.name;
        EXPECT_TRUE(has(run.err, c.said)) << c.name << ": " << run.err;
        EXPECT_TRUE(fs::is_empty(out.root())) << c.name << ": something was left";
    }

    // Page files that are not there, an output that is a file, a folder that cannot be written.
    const cqtest::TempDir out{"cq-site-out"};
    out.write("file", "x");
    const cqtest::ProcessRun noPage = tool(
        {"--root", CQ_CONTENT_DIR, "site", "--page-files", out.path("nothing"), out.path("site")});
    EXPECT_EQ(1, noPage.exitCode);
    EXPECT_TRUE(has(noPage.err, "no page files in " + out.path("nothing") + " (creaquiz.js,"))
        << noPage.err;
    const cqtest::ProcessRun onFile =
        tool({"--root", CQ_CONTENT_DIR, "site", "--page-files", page.dir.str(), out.path("file")});
    EXPECT_EQ(1, onFile.exitCode);
    EXPECT_TRUE(has(onFile.err, out.path("file") + " is a file")) << onFile.err;
    // A folder that cannot be written: one below a file always, a read-only one unless the
    // tests run as root, who writes anywhere.
    const cqtest::ProcessRun belowFile =
        tool({"--root", CQ_CONTENT_DIR, "site", "--no-cards", "--page-files", page.dir.str(),
              out.path("file/site")});
    EXPECT_EQ(1, belowFile.exitCode);
    EXPECT_TRUE(has(belowFile.err, "cannot write in " + out.path("file"))) << belowFile.err;
    if (getuid() != 0) {
        fs::create_directory(out.root() / "locked");
        fs::permissions(out.root() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        const cqtest::ProcessRun locked =
            tool({"--root", CQ_CONTENT_DIR, "site", "--no-cards", "--page-files", page.dir.str(),
                  out.path("locked/site")});
        fs::permissions(out.root() / "locked", fs::perms::owner_all);
        EXPECT_EQ(1, locked.exitCode);
        EXPECT_TRUE(has(locked.err, "cannot write in " + out.path("locked"))) << locked.err;
        EXPECT_TRUE(fs::is_empty(out.root() / "locked"));
    }
}

// new: a starter that lints clean, plays (scored by the tool), and becomes a site with cards.
TEST(ToolNew, StarterLintsAndBecomesASite) {
    const PageFiles page;
    const cqtest::TempDir work{"cq-new"};
    const std::string q = work.path("q");
    const cqtest::ProcessRun made = tool({"new", q});
    ASSERT_EQ(0, made.exitCode) << made.err;
    const cqtest::ProcessRun lint = tool({"--root", q, "lint", "--werror"});
    EXPECT_EQ(0, lint.exitCode) << lint.out << lint.err;
    EXPECT_TRUE(has(lint.err, "lint: 0 errors, 0 warnings")) << lint.err;

    // Every creature can come out best.
    const cqtest::ProcessRun reach = tool({"--root", q, "reach", "--json"});
    ASSERT_EQ(0, reach.exitCode) << reach.err;
    const nlohmann::json found = nlohmann::json::parse(reach.out);
    ASSERT_EQ(found["creatures"].size(), 3u) << reach.out;
    for (const auto& c : found["creatures"]) EXPECT_TRUE(c["best"].is_array()) << c;

    // The sources encode to what the program reads, and new refuses a folder with files in it.
    const cqtest::TempDir again{"cq-new-again"};
    ASSERT_EQ(0, tool({"encode", q + "/src", again.str()}).exitCode);
    for (const auto& [path, bytes] : tree(again.root()))
        EXPECT_EQ(readBytes(fs::path(q) / path), bytes) << path;
    const cqtest::ProcessRun twice = tool({"new", q});
    EXPECT_EQ(1, twice.exitCode);
    EXPECT_TRUE(has(twice.err, "already exists")) << twice.err;

    const cqtest::ProcessRun site =
        tool({"--root", q, "site", "--page-files", page.dir.str(), work.path("site")});
    ASSERT_EQ(0, site.exitCode) << site.err;
    for (const char* id : {"owl", "fox", "bear"}) {
        EXPECT_TRUE(fs::exists(work.root() / "site/r/varden" / (std::string(id) + ".html"))) << id;
        // Pictures where ImageMagick is, and a word where it is not.
        if (!has(site.err, "the cards carry no picture")) {
            const std::string jpeg =
                readBytes(work.root() / "site/r/varden" / (std::string(id) + ".jpg"));
            ASSERT_GT(jpeg.size(), 1000u) << id;
            EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8") << id;
        }
    }
    EXPECT_TRUE(has(readBytes(work.root() / "site/index.html"), "const set = 'varden'"));
}

}  // namespace
