// creaquiz-tool cards: the creature pages of the site and the list of card pictures, from a
// small questionnaire written here in Windows-1251.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

const char* const kPage =
    "<!doctype html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<!--@CARD@-->\n"
    "<title>creaquiz</title>\n</head>\n<body></body>\n</html>\n";

// Two creatures with a card and one whose id cannot be an address, in the first set; the second
// set has no questions file, the third no folder.
struct Content {
    cqtest::TempDir dir{"cq-cards"};
    Content() {
        dir.write("page.html", kPage);
        dir.writeText("database/varden/creastat.txt",
                      "red_dragon temper noise 3\n"
                      "night-elf_2 temper noise 1\n"
                      "Ёж temper noise 2\n");
        // Colour codes (2 and 8), a no-break space, a line break, quotes and characters of
        // HTML's own; a picture path in other letter case than the file's.
        dir.writeText("database/varden/creabase.txt",
                      "<creature> red_dragon\n"
                      "<name> \"\\2Красный\xC2\xA0дракон\\8 <&>\"\n"
                      "<shortdesc> \"Горячий нрав,\\nзолото \\\"под\\\" хвостом.\"\n"
                      "<image> \"PICS\\\\Varden\\\\Red.JPG\"\n"
                      "<creature> night-elf_2\n"
                      "<name> \"Ночной эльф\"\n"
                      "<image> \"pics\\\\varden\\\\none.jpg\"\n"
                      "<creature> Ёж\n"
                      "<name> \"Ёж\"\n");
        dir.write("database/varden/creaques.txt", "");
        dir.write("pics/varden/red.jpg", "not read here");
        dir.write("database/tessor/creastat.txt", "orc temper noise 1\n");
        dir.write("database/tessor/creabase.txt", "<creature> orc\n");
    }
    std::string read(const std::string& relative) const {
        return cqtest::readBytes(dir.path(relative));
    }
};

cqtest::ProcessRun cards(const Content& c, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {CQ_TOOL_PATH, "--root",          c.dir.path("."),
                                     "cards",      "--page",          c.dir.path("page.html"),
                                     "--site",     c.dir.path("site")};
    args.insert(args.end(), more.begin(), more.end());
    return cqtest::runCaptured(args);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ToolCards, PagesCarryTheCreaturesTextsAndAddresses) {
    const Content c;
    const cqtest::ProcessRun run = cards(c, {"--public-url", "https://quiz.example/cq"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    // One line per card: the picture to make, the picture it is made from (as the program finds
    // it, or none), the name and the description, in UTF-8 without the colour codes.
    EXPECT_EQ(
        "r/varden/red_dragon.jpg\tpics/varden/red.jpg\tКрасный\u00A0дракон <&>\t"
        "Горячий нрав, золото \"под\" хвостом.\n"
        "r/varden/night-elf_2.jpg\t\tНочной эльф\t\n",
        run.out);
    EXPECT_TRUE(has(run.err, "'Ёж' gets no card")) << run.err;
    EXPECT_TRUE(has(run.err, "set tessor skipped")) << run.err;

    const std::string page = c.read("site/r/varden/red_dragon.html");
    const std::string name = "Красный\u00A0дракон &lt;&amp;&gt;";
    for (const std::string& tag : std::vector<std::string>{
             "<meta charset=\"utf-8\">\n<base href=\"../../\">\n",
             "<meta name=\"cq-set\" content=\"varden\">",
             "<meta property=\"og:locale\" content=\"ru_RU\">",
             "<meta property=\"og:title\" content=\"" + name + "\">",
             "<meta property=\"og:description\" content=\"Горячий нрав, золото &quot;под&quot; "
             "хвостом.\">",
             "<meta property=\"og:url\" content=\"https://quiz.example/cq/r/varden/"
             "red_dragon.html\">",
             "<meta property=\"og:image\" content=\"https://quiz.example/cq/r/varden/"
             "red_dragon.jpg\">",
             "<meta property=\"og:image:width\" content=\"1200\">",
             "<meta name=\"twitter:card\" content=\"summary_large_image\">",
             "<meta name=\"twitter:title\" content=\"" + name + "\">",
             "<meta name=\"twitter:description\" content=\"Горячий нрав, золото &quot;под&quot; "
             "хвостом.\">",
             "<meta name=\"twitter:image\" content=\"https://quiz.example/cq/r/varden/"
             "red_dragon.jpg\">",
             "<meta name=\"twitter:image:alt\" content=\"" + name + "\">",
             "<title>" + name + " — creaquiz</title>",
         })
        EXPECT_TRUE(has(page, tag)) << tag << "\n" << page;
    // The rest of the page as it was.
    EXPECT_TRUE(has(page, "\">\n<title>")) << page;
    EXPECT_TRUE(has(page, "</head>\n<body></body>\n</html>\n")) << page;
    EXPECT_FALSE(has(page, "<!--@CARD@-->"));
    // A creature without a description has no description tags.
    const std::string elf = c.read("site/r/varden/night-elf_2.html");
    EXPECT_TRUE(has(elf, "content=\"Ночной эльф\">")) << elf;
    EXPECT_FALSE(has(elf, "description")) << elf;
    EXPECT_TRUE(c.read("site/r/tessor/orc.html").empty());
}

// Without the site's public address the cards name no page and no picture: a crawler cannot
// use a relative address.
TEST(ToolCards, WithoutAPublicAddressNoAddresses) {
    const Content c;
    const cqtest::ProcessRun run = cards(c);
    ASSERT_EQ(0, run.exitCode) << run.err;
    const std::string page = c.read("site/r/varden/red_dragon.html");
    EXPECT_TRUE(has(page, "og:title")) << page;
    EXPECT_TRUE(has(page, "<meta name=\"twitter:card\" content=\"summary\">")) << page;
    for (const char* tag : {"og:url", "og:image", "twitter:image", "quiz.example"})
        EXPECT_FALSE(has(page, tag)) << tag;
}

// An address may begin with either scheme; the folder's slash is added when it is missing.
TEST(ToolCards, PublicAddressesOverHttpAndHttps) {
    const Content c;
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8640/quiz", "http://127.0.0.1:8640/quiz/r/varden/red_dragon"},
        {"https://quiz.example/", "https://quiz.example/r/varden/red_dragon"},
    };
    for (const auto& [url, card] : cases) {
        const cqtest::ProcessRun run = cards(c, {"--public-url", url});
        ASSERT_EQ(0, run.exitCode) << url << ": " << run.err;
        const std::string page = c.read("site/r/varden/red_dragon.html");
        EXPECT_TRUE(has(page, std::string("og:url\" content=\"") + card + ".html\"")) << page;
        EXPECT_TRUE(has(page, std::string("og:image\" content=\"") + card + ".jpg\"")) << page;
    }
}

// Which ids can name a page, at the edges of the letters and digits; names and descriptions
// come as one line with one blank wherever the file had several.
TEST(ToolCards, IdsThatNameAnAddressAndTextsOnOneLine) {
    cqtest::TempDir dir{"cq-cards-ids"};
    dir.write("page.html", kPage);
    const char* const fit[] = {"az", "QZ", "z09", "Z-_", "a9"};
    const char* const unfit[] = {"a{", "a`", "a@", "a[", "a/", "a:"};
    std::string stats, base;
    for (const char* id : fit) stats += std::string(id) + " g p 1\n";
    for (const char* id : unfit) stats += std::string(id) + " g p 1\n";
    dir.write("database/varden/creastat.txt", stats);
    dir.writeText("database/varden/creabase.txt",
                  "<creature> az <name> \"  Лесной \t  житель\\n  \" "
                  "<shortdesc> \"Сидит   в лесу,\n\n   и всё.  \"\n");
    dir.write("database/varden/creaques.txt", "");
    const cqtest::ProcessRun run =
        cqtest::runCaptured({CQ_TOOL_PATH, "--root", dir.path("."), "cards", "--page",
                             dir.path("page.html"), "--site", dir.path("site")});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_TRUE(has(run.out, "r/varden/az.jpg\t\tЛесной житель\tСидит в лесу, и всё.\n"))
        << run.out;
    for (const char* id : fit) {
        EXPECT_TRUE(has(run.out, std::string("r/varden/") + id + ".jpg\t")) << id;
        std::ifstream page(dir.path(std::string("site/r/varden/") + id + ".html"));
        EXPECT_TRUE(page.good()) << id << " has no card";
    }
    for (const char* id : unfit) {
        EXPECT_TRUE(has(run.err, std::string("'") + id + "' gets no card")) << id << run.err;
        EXPECT_FALSE(has(run.out, std::string("/") + id + ".jpg")) << id;
    }
    const std::string page = cqtest::readBytes(dir.path("site/r/varden/az.html"));
    EXPECT_TRUE(has(page, "<meta property=\"og:title\" content=\"Лесной житель\">")) << page;
    EXPECT_TRUE(has(page, "<meta name=\"twitter:description\" content=\"Сидит в лесу, и всё.\">"))
        << page;
}

TEST(ToolCards, RefusesWhatItCannotUse) {
    const Content c;
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    c.dir.write("plain.html", "<html><head><title>x</title></head></html>");
    const Case refused[] = {
        {{"--public-url", "quiz.example"}, "must start with https://"},
        {{"--public-url", "ftp://quiz.example/"}, "must start with https://"},
        {{"--page", c.dir.path("missing.html")}, "cannot read the page"},
        {{"--page", c.dir.path("plain.html")}, "has no line <!--@CARD@-->"},
    };
    for (const Case& r : refused) {
        const cqtest::ProcessRun run = cards(c, r.args);
        EXPECT_EQ(2, run.exitCode) << r.said;
        EXPECT_TRUE(has(run.err, r.said)) << run.err;
        EXPECT_TRUE(c.read("site/r/varden/red_dragon.html").empty()) << r.said;
    }
}

}  // namespace
