// creaquiz-tool cards: the creature pages of the site and the list of card pictures, from a
// small questionnaire written here in Windows-1251.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
        std::ifstream in(dir.path(relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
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

TEST(ToolCards, RefusesWhatItCannotUse) {
    const Content c;
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    c.dir.write("plain.html", "<html><head><title>x</title></head></html>");
    const Case refused[] = {
        {{"--public-url", "quiz.example"}, "must start with https://"},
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
