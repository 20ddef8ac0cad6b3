// Runs the real creaquiz-tool binary on small Windows-1251 questionnaires and reads its JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using ToolRun = cqtest::ProcessRun;

// Runs creaquiz-tool with `args` from the fixtures folder, capturing stdout and stderr.
ToolRun runTool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {CQ_TOOL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return cqtest::runCaptured(all, CQ_FIXTURES_DIR);
}

json runJson(const std::vector<std::string>& args) {
    const ToolRun run = runTool(args);
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("", run.err);
    return json::parse(run.out);
}

json score(const std::string& folder, const std::vector<std::string>& positions) {
    std::vector<std::string> args = {"--root", folder, "score"};
    args.insert(args.end(), positions.begin(), positions.end());
    return runJson(args);
}

// ---------------------------------------------------------------------------------------------
// dump

TEST(ToolDump, SettingsAndStylesFromTheConfiguration) {
    const json d = runJson({"--root", "texts", "dump"});
    const json& s = d["settings"];
    EXPECT_EQ(800, s["window_width"]);
    EXPECT_EQ(600, s["window_height"]);  // a quoted top-level key
    EXPECT_EQ(0, s["undefined_delta"]);
    EXPECT_EQ(true, s["normalize_gnf"]);
    EXPECT_EQ(false, s["round_stats"]);  // "1" is not "yes"
    EXPECT_EQ(true, s["analyse_answers"]);
    EXPECT_EQ("varden", s["calculator"]);
    EXPECT_EQ(0, s["database_set"]);

    const json& styles = d["styles"];
    ASSERT_EQ(22u, styles.size());
    const json& start = styles["txtb_start"];
    EXPECT_EQ("Начать заново", start["text"]);
    EXPECT_EQ(128, start["text_capacity"]);
    EXPECT_EQ(json::parse("[44,255,255,255]"), start["primary"]["color"]);   // 300 wraps
    EXPECT_EQ(json::parse("[255,0,255,255]"), start["secondary"]["color"]);  // 256 wraps
    EXPECT_EQ(2.5, start["primary"]["xscale"]);
    EXPECT_EQ(2.5, start["secondary"]["xscale"]);
    EXPECT_EQ(1.2, start["primary"]["lspace"]);  // a float printed as written, not 1.2000000476
    // Untouched styles keep their defaults.
    EXPECT_EQ("Ещё раз?", styles["txtb_restart"]["text"]);
    EXPECT_EQ(-1, styles["txtb_restart"]["x"]);
    EXPECT_EQ(0, styles["txtb_restart"]["width"]);
    const json& vars = styles["txtb_vars"];
    EXPECT_TRUE(vars["text"].is_null());  // no buffer: null, not ""
    EXPECT_EQ(0, vars["text_capacity"]);
    EXPECT_EQ(2.0, vars["primary"]["xscale"]);  // its "text" key was skipped
    for (const char* key : {"primary", "secondary"}) {
        const json& look = start[key];
        for (const char* field : {"color", "shadow_color", "shadow_dx", "shadow_dy", "top_slant",
                                  "xscale", "yscale", "lspace"})
            EXPECT_TRUE(look.contains(field)) << key << "." << field;
    }
}

TEST(ToolDump, KeysInTheDocumentedOrder) {
    const ToolRun run = runTool({"--root", "texts", "dump"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const auto doc = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> top, styles;
    for (auto it = doc.begin(); it != doc.end(); ++it) top.push_back(it.key());
    for (auto it = doc["styles"].begin(); it != doc["styles"].end(); ++it)
        styles.push_back(it.key());
    EXPECT_EQ((std::vector<std::string>{"settings", "styles", "creatures", "groups", "parameters",
                                        "creature_values", "creature_group_factors", "questions",
                                        "answers", "effects", "parameter_min_sum",
                                        "parameter_max_sum", "question_table", "font"}),
              top);
    // The start-up table's order.
    EXPECT_EQ((std::vector<std::string>{
                  "wincaption",   "txtb_start",  "txtb_restart",  "txtb_more",    "txtb_result",
                  "txtb_exit",    "txtb_vars",   "txt_aquestion", "txt_aanswer",  "txt_acomment",
                  "ScreenA",      "ScreenB",     "txt_intro",     "txtb_copy",    "txtb_nocopy",
                  "txt_copy_cap", "txt_authors", "txt_res_cap",   "txt_res_capA", "txt_res_capB",
                  "txt_comm_A",   "txt_comm_B"}),
              styles);
}

// The shipped portrait layout on top of the configuration: its canvas, pictures and places; the
// questionnaire's own settings as the configuration gives them. The font's measures come too.
TEST(ToolDump, ALayoutOnTopOfTheConfiguration) {
    const std::string content = CQ_CONTENT_DIR;
    const json plain = runJson({"--root", content, "dump"});
    const json tall =
        runJson({"--root", content, "--layout", "config/layouts/portrait.txt", "dump"});
    EXPECT_EQ(640, plain["settings"]["window_width"]);
    EXPECT_EQ("intf_gfx\\backgr.jpg", plain["settings"]["background_picture"]);
    EXPECT_EQ("", plain["settings"]["glyph_atlas"]);
    EXPECT_EQ(360, tall["settings"]["window_width"]);
    EXPECT_EQ(720, tall["settings"]["window_height"]);
    EXPECT_EQ("intf_gfx\\backgr_portrait.jpg", tall["settings"]["background_picture"]);
    EXPECT_EQ("intf_gfx\\font_4x.bmp", tall["settings"]["glyph_atlas"]);
    EXPECT_EQ(37, tall["styles"]["txtb_vars"]["tap_height"]);
    EXPECT_EQ(0, plain["styles"]["txtb_vars"]["tap_height"]);
    for (const char* same : {"calculator", "analyse_answers", "undefined_delta"})
        EXPECT_EQ(plain["settings"][same], tall["settings"][same]) << same;
    EXPECT_EQ(plain["styles"]["txtb_vars"]["primary"]["color"],
              tall["styles"]["txtb_vars"]["primary"]["color"]);
    EXPECT_EQ(13.0, plain["font"]["line_height"]);
}

// Where the program puts each question's answers: one below the other from the style's y, each
// box its text or the tap height (the text in its middle), 5 apart; every row of the table.
TEST(ToolPlaces, AnswersStackAsTheProgramStacksThem) {
    const std::string content = CQ_CONTENT_DIR;
    for (const bool upright : {false, true}) {
        std::vector<std::string> args = {"--root", content};
        if (upright) args.insert(args.end(), {"--layout", "config/layouts/portrait.txt"});
        args.push_back("places");
        const json p = runJson(args);
        args.back() = "dump";
        const json d = runJson(args);
        const json& vars = d["styles"]["txtb_vars"];
        const int tap = vars["tap_height"];
        ASSERT_EQ(d["question_table"].size(), p["answers"].size());
        for (const json& row : p["answers"]) {
            int top = vars["y"];
            for (const json& a : row) {
                const int height = a["height"];
                EXPECT_EQ(top, a["tap_top"]);
                EXPECT_EQ(top + std::max(height, tap), a["tap_bottom"]);
                EXPECT_EQ(a["tap_top"].get<int>() + (std::max(height, tap) - height) / 2, a["y"]);
                EXPECT_EQ(0, height % (upright ? 17 : 14)) << "whole lines";
                top = a["tap_bottom"].get<int>() + 5;
            }
        }
        EXPECT_EQ(upright ? 360 : 640, p["canvas"]["width"]);
        EXPECT_EQ(upright ? 37 : 14, p["buttons"]["txtb_exit"]["tap_bottom"].get<int>() -
                                         p["buttons"]["txtb_exit"]["tap_top"].get<int>());
    }
}

TEST(ToolDump, CreatureTextsNullVersusEmpty) {
    const json d = runJson({"--root", "texts", "dump"});
    const json& cs = d["creatures"];
    ASSERT_EQ(3u, cs.size());
    EXPECT_EQ("Ёж", cs[0]["id"]);
    EXPECT_EQ("Ёжик\rв тумане", cs[0]["name"]);  // \n in the file is byte 13
    EXPECT_EQ("", cs[0]["shortdesc"]);           // assigned an empty text
    EXPECT_EQ("Колючий, \x02но\x08 добрый.", cs[0]["longdesc"]);
    EXPECT_EQ("", cs[0]["image"]);
    EXPECT_EQ(true, cs[0]["flipsec"]);

    EXPECT_EQ("beaver", cs[1]["id"]);               // named BEAVER in the creature file
    EXPECT_EQ("Бобр \xEF\xBF\xBD", cs[1]["name"]);  // byte 0x98 has no character: U+FFFD
    EXPECT_EQ("pics\\beaver.jpg", cs[1]["image"]);
    EXPECT_TRUE(cs[1]["shortdesc"].is_null());
    EXPECT_EQ(false, cs[1]["flipsec"]);

    EXPECT_EQ("ghost", cs[2]["id"]);  // not in the creature file at all
    for (const char* field : {"name", "shortdesc", "longdesc", "image"})
        EXPECT_TRUE(cs[2][field].is_null()) << field;

    // 32000 is "no value"; no question file means empty question tables.
    EXPECT_EQ(json::parse("[[2,null,null,null],[null,null,-3,null],[null,null,null,1]]"),
              d["creature_values"]);
    EXPECT_EQ(json::parse(R"(["лес","river","void"])"), d["groups"]);
    EXPECT_EQ(json::parse(R"([{"name":"иглы","group":0},{"name":"скорость","group":0},
                              {"name":"teeth","group":1},{"name":"nothing","group":2}])"),
              d["parameters"]);
    for (const char* empty : {"questions", "answers", "effects", "question_table"})
        EXPECT_EQ(json::array(), d[empty]) << empty;
    EXPECT_EQ(json::parse("[0,0,0,0]"), d["parameter_max_sum"]);
}

TEST(ToolDump, QuestionnaireTables) {
    const json d = runJson({"--root", "tessor", "dump"});
    EXPECT_EQ("tessor", d["settings"]["calculator"]);  // written TESSOR
    EXPECT_EQ(1, d["settings"]["database_set"]);
    EXPECT_EQ(false, d["settings"]["normalize_gnf"]);
    // Without normalize_gnf a group's factor is 5 once a value leaves -1..1.
    // knight virtue {3, 1}, vice {-1}; thief virtue {1, -1}, vice {3}; monk virtue {3, 2},
    // vice {-1}; rock vice {0}.
    EXPECT_EQ(json::parse("[[5,1],[1,5],[5,1],[1,1]]"), d["creature_group_factors"]);
    EXPECT_EQ(json::parse("[[3,1,-1],[1,-1,3],[2,3,-1],[null,null,0]]"), d["creature_values"]);
    EXPECT_EQ(json::parse(R"(["Нашли кошелёк.","Дракон у ворот.","Вопрос без ответов",
                              "Последний вопрос"])"),
              d["questions"]);
    ASSERT_EQ(7u, d["answers"].size());
    EXPECT_EQ(json::parse(R"({"question":0,"text":"Пройду мимо","comment":"Равнодушие."})"),
              d["answers"][2]);
    EXPECT_EQ(json::parse(R"({"question":3,"text":"Да","comment":""})"), d["answers"][5]);
    // parameters: 0 courage, 1 honesty, 2 greed
    EXPECT_EQ(json::parse(R"([{"answer":0,"parameter":1,"value":2},
                              {"answer":0,"parameter":2,"value":-1},
                              {"answer":1,"parameter":2,"value":2},
                              {"answer":3,"parameter":0,"value":3},
                              {"answer":4,"parameter":1,"value":-1},
                              {"answer":4,"parameter":0,"value":1},
                              {"answer":5,"parameter":2,"value":1}])"),
              d["effects"]);
    // courage: q1 {3, 1} -> 0..3; honesty: q0 {2, 0, 0} -> 0..2, q1 {0, -1} -> -1..0;
    // greed: q0 {-1, 2, 0} -> -1..2, last question {1, 0} -> 0..1.
    EXPECT_EQ(json::parse("[0,-1,-1]"), d["parameter_min_sum"]);
    EXPECT_EQ(json::parse("[3,2,3]"), d["parameter_max_sum"]);
    // The question without answers gets no row; the last question takes row 2.
    EXPECT_EQ(json::parse(R"([{"question":"Нашли кошелёк.","answers":[0,1,2]},
                              {"question":"Дракон у ворот.","answers":[3,4]},
                              {"question":"Последний вопрос","answers":[5,6]}])"),
              d["question_table"]);
}

TEST(ToolDump, RootMayFollowTheCommandAndDefaultsToTheCurrentFolder) {
    const json a = runJson({"dump", "--root=kolm"});
    EXPECT_EQ("kolm", a["settings"]["calculator"]);
    // The fixtures folder itself has no configuration and no database: all defaults, empty.
    const json b = runJson({"dump"});
    EXPECT_EQ("varden", b["settings"]["calculator"]);
    EXPECT_EQ(640, b["settings"]["window_width"]);
    EXPECT_EQ(json::array(), b["creatures"]);
    EXPECT_EQ("Поехали! (c)", b["styles"]["txtb_start"]["text"]);
}

// ---------------------------------------------------------------------------------------------
// score: one questionnaire per variant, results worked out by hand

struct ScoreCase {
    const char* what;
    const char* folder;
    std::vector<std::string> positions;
    const char* expected;  // the whole JSON document
};

void PrintTo(const ScoreCase& k, std::ostream* os) {
    *os << k.what;
}

class ToolScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ToolScore, MatchesTheHandComputation) {
    const ScoreCase& k = GetParam();
    const json got = score(k.folder, k.positions);
    EXPECT_EQ(json::parse(k.expected), got) << got.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ToolScore,
    ::testing::Values(
        // varden, undefined_delta 1. Parameters смелость, ловкость (group сила), хитрость,
        // память (group ум). Creatures: Волк [4,-2,1,-] factors сила 4, ум 1; Лиса [1,-,5,3]
        // factors 1, 5; Ёж [-,3,-,-1] factors 3, 1.
        // "0 0" = Нападаю + Читаю: user [3,1,1,2], user factors сила 3, ум 2,
        //   uv = [floor(15/3)=5, floor(5/3)=1, floor(5/2)=2, floor(10/2)=5].
        //   Волк: cv 5,-3(floor(-10/4)),5 -> 5 + (5-4) + (5-3) + 1 = 9
        //   Лиса: cv 5,-,5,3 -> 5 + 1 + 2 + (5-2) = 11
        //   Ёж: cv -,5,-,-5 -> 1 + (5-4) + 1 + (5-10) = -2
        //   P = 20, mean 6: 3, 5, -8 -> Лиса 500/8 = 62, Волк 300/8 = 37, accuracy 100.
        ScoreCase{"varden",
                  "varden",
                  {"0", "0"},
                  R"({"bestIndex":1,"bestPercent":62,"secondIndex":0,"secondPercent":37,
                      "accuracy":100,"bestId":"Лиса","secondId":"Волк","scores":[9,11,-2]})"},
        // "1 2" = Прячусь + Сплю: user [-2,-,2,-], factors сила 2, ум 2; uv смелость 0 (a
        //   negative total counts 0), хитрость 5.
        //   Волк: (5-5) + 1 + (5-0) + 1 = 7; Лиса: 0 + 1 + 5 + 1 = 7; Ёж: 1 + 1 + 1 + 1 = 4.
        //   P = 18, mean 6: 1, 1, -2 -> the tie goes to Волк, 50/50.
        ScoreCase{"vardenTie",
                  "varden",
                  {"1", "2"},
                  R"({"bestIndex":0,"bestPercent":50,"secondIndex":1,"secondPercent":50,
                      "accuracy":100,"bestId":"Волк","secondId":"Лиса","scores":[7,7,4]})"},
        // alt_varden, round_stats on, undefined_delta 2. boldness -2..2, wit -1..2, memory
        // -1..3. Creatures wolf [5,1,-], fox [2,5,3], owl [-,4,5], hare [0,-,1].
        // "0 0 1": boldness 2-1 = 1, wit -1, memory -1:
        //   uv = floor(3*5/4 + .5) = 4, floor(0 + .5) = 0, floor(0 + .5) = 0.
        //   wolf 4 + 4 + 2 = 10; fox 3 + 0 + 2 = 5; owl 2 + 1 + 0 = 3; hare 1 + 2 + 4 = 7.
        //   P = 25, mean 6: 4, -1, -3, 1 -> wolf 400/5 = 80, hare 20.
        ScoreCase{"altVarden",
                  "alt_varden",
                  {"0", "0", "1"},
                  R"({"bestIndex":0,"bestPercent":80,"secondIndex":3,"secondPercent":20,
                      "accuracy":100,"bestId":"wolf","secondId":"hare","scores":[10,5,3,7]})"},
        // "0 1 0": boldness 2, wit 2, memory 1+2 = 3:
        //   uv = floor(4*5/4 + .5) = 5, floor(3*5/3 + .5) = 5, floor(4*5/4 + .5) = 5.
        //   wolf 5 + 1 + 2 = 8; fox 2 + 5 + 3 = 10; owl 2 + 4 + 5 = 11; hare 0 + 2 + 1 = 3.
        //   P = 32, mean 8: 0, 2, 3, -5 -> owl 300/5 = 60, fox 40.
        ScoreCase{"altVarden2",
                  "alt_varden",
                  {"0", "1", "0"},
                  R"({"bestIndex":2,"bestPercent":60,"secondIndex":1,"secondPercent":40,
                      "accuracy":100,"bestId":"owl","secondId":"fox","scores":[8,10,11,3]})"},
        // tessor. Weights knight [3,1,-1], thief [1,-1,3], monk [2,3,-1], rock [-,-,0]
        // (courage, honesty, greed). "0 0 0" = Верну + В бой! + Да: courage 3, honesty 2,
        // greed -1+1 = 0.
        //   knight 9 + 2 - 0 = 11; thief 3 - 2 + 0 = 1; monk 0 (weight 2) + 6 - 0 = 6; rock 0.
        //   P = 18, mean 4: 7, -3, 2, -4 -> knight 700/9 = 77, monk 200/9 = 22.
        ScoreCase{"tessor",
                  "tessor",
                  {"0", "0", "0"},
                  R"({"bestIndex":0,"bestPercent":77,"secondIndex":2,"secondPercent":22,
                      "accuracy":100,"bestId":"knight","secondId":"monk","scores":[11,1,6,0]})"},
        // "1 1 0" = Оставлю + Договорюсь + Да: greed 2+1 = 3, honesty -1, courage 1.
        //   knight 3 - 1 - 3 = -1; thief 1 + 1 + 9 = 11; monk 0 - 3 - 3 = -6; rock 0.
        //   P = 11, mean 2: -3, 9, -8, -2 -> thief alone.
        ScoreCase{"tessorAlone",
                  "tessor",
                  {"1", "1", "0"},
                  R"({"bestIndex":1,"bestPercent":100,"secondIndex":0,"secondPercent":0,
                      "accuracy":100,"bestId":"thief","secondId":null,"scores":[-1,11,-6,0]})"},
        // kolm, undefined_delta 5. strength -1..5, speed 0..5, cunning 0..5, patience 0..0.
        // Targets for hi 5: 0, 1, 3, 5. bear [3,1,0,2], lynx [1,3,2,-], crow [-1,2,3,-],
        // mole [2,0,7,-].
        // "1 1" = Хитростью + Засада: strength 0, speed 1, cunning 5:
        //   bear: 100-(5*200)/6 = -66; 100; 100-(5*200)/5 = -100; 5 -> -61
        //   lynx: 100-200/6 = 67; 100-800/5 = -60; 100-400/5 = 20; 5 -> 32
        //   crow (-1 -> target 0): 100; 100-400/5 = 20; 100; 5 -> 225
        //   mole: 100-600/6 = 0; 100-200/5 = 60; value 7 -> 5; 5 -> 70
        //   No mean: crow 22500/295 = 76, mole 7000/295 = 23, accuracy 29500/327 = 90.
        ScoreCase{"kolm",
                  "kolm",
                  {"1", "1"},
                  R"({"bestIndex":2,"bestPercent":76,"secondIndex":3,"secondPercent":23,
                      "accuracy":90,"bestId":"crow","secondId":"mole","scores":[-61,32,225,70]})"},
        // "2 2" = Бегом + Сон: strength -1, speed 3, cunning 0:
        //   bear: 100-1200/6 = -100; 100-400/5 = 20; 100; 5 -> 25
        //   lynx: 100-400/6 = 34; 100-400/5 = 20; 100-600/5 = -20; 5 -> 39
        //   crow: 100-200/6 = 67; 100; 100-1000/5 = -100; 5 -> 72
        //   mole: 100-800/6 = -33; 100-600/5 = -20; 5; 5 -> -43
        //   crow 7200/111 = 64, lynx 3900/111 = 35, accuracy 11100/136 = 81.
        ScoreCase{"kolm2",
                  "kolm",
                  {"2", "2"},
                  R"({"bestIndex":2,"bestPercent":64,"secondIndex":1,"secondPercent":35,
                      "accuracy":81,"bestId":"crow","secondId":"lynx","scores":[25,39,72,-43]})"},
        // No questions at all: every parameter has no value, undefined_delta 0 -> all 0.
        ScoreCase{"noQuestions",
                  "texts",
                  {},
                  R"({"bestIndex":0,"bestPercent":0,"secondIndex":0,"secondPercent":0,
                      "accuracy":0,"bestId":null,"secondId":null,"scores":[0,0,0]})"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ToolScoreOutput, FieldsInTheDocumentedOrder) {
    const ToolRun run = runTool({"--root", "kolm", "score", "1", "1"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ((std::vector<std::string>{"bestIndex", "bestPercent", "secondIndex", "secondPercent",
                                        "accuracy", "bestId", "secondId", "scores"}),
              keys);
}

// ---------------------------------------------------------------------------------------------
// Usage errors

struct UsageCase {
    const char* what;
    std::vector<std::string> args;
    const char* mentions;  // a word the message must contain
};

void PrintTo(const UsageCase& k, std::ostream* os) {
    *os << k.what;
}

class ToolUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ToolUsage, ExitsWithTwoAndSaysWhy) {
    const UsageCase& k = GetParam();
    const ToolRun run = runTool(k.args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find(k.mentions)) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ToolUsage,
    ::testing::Values(
        UsageCase{"noCommand", {}, "usage"},
        UsageCase{"unknownCommand", {"frobnicate"}, "frobnicate"},
        UsageCase{"unknownOption", {"--verbose", "dump"}, "--verbose"},
        UsageCase{"rootWithoutFolder", {"dump", "--root"}, "--root"},
        UsageCase{"rootTwice", {"--root", "kolm", "--root", "tessor", "dump"}, "--root"},
        UsageCase{"missingRoot", {"--root", "no-such-folder", "dump"}, "no-such-folder"},
        UsageCase{"dumpWithArgument", {"--root", "kolm", "dump", "extra"}, "extra"},
        UsageCase{"tooFewPositions", {"--root", "kolm", "score", "0"}, "2 rows"},
        UsageCase{"tooManyPositions", {"--root", "kolm", "score", "0", "0", "0"}, "2 rows"},
        UsageCase{"positionPastTheRow", {"--root", "kolm", "score", "0", "3"}, "'3'"},
        UsageCase{"negativePosition", {"--root", "kolm", "score", "-1", "0"}, "'-1'"},
        UsageCase{"notANumber", {"--root", "kolm", "score", "0", "x"}, "'x'"},
        UsageCase{"trailingJunk", {"--root", "kolm", "score", "1a", "0"}, "'1a'"},
        UsageCase{"fraction", {"--root", "kolm", "score", "0", "1.0"}, "'1.0'"},
        UsageCase{"positionsWhereNoRows", {"--root", "texts", "score", "0"}, "0 rows"},
        UsageCase{"missingLayout", {"--root", "kolm", "--layout", "tall.txt", "dump"}, "tall.txt"},
        UsageCase{"layoutWithoutFile", {"--root", "kolm", "dump", "--layout"}, "--layout"},
        // Each command takes its own options only, whichever side of the command they are on.
        UsageCase{"unknownReachOption", {"--root", "kolm", "reach", "--fast"}, "'--fast'"},
        UsageCase{"unknownLintOption", {"--root", "kolm", "lint", "--strict"}, "'--strict'"},
        UsageCase{
            "anotherCommandsOption", {"--root", "kolm", "score", "--json", "0", "0"}, "'--json'"},
        UsageCase{"commandOptionBeforeTheCommand",
                  {"--runs", "5", "--root", "kolm", "simulate"},
                  "'--runs'"},
        // "--name=value" and "--name value" both give a value; the last option lacks one.
        UsageCase{
            "valueMissingAtTheEnd",
            {"--root", "kolm", "simulate", "--runs=5", "--seed", "9", "--json", "--calculator"},
            "--calculator needs a value"},
        UsageCase{"valueRefused", {"--root", "kolm", "reach", "--seed", "-1"}, "'-1'"}),
    [](const auto& info) { return std::string(info.param.what); });

// The shipped questionnaires as the tool dumps them under each ready configuration: every
// creature has a name, both descriptions and a picture; every question, answer and comment has
// its text. Blanks alone count as empty.
class ToolDumpShipped : public ::testing::TestWithParam<const char*> {};

bool blank(const json& text) {
    return !text.is_string() ||
           text.get<std::string>().find_first_not_of(" \t\r\n") == std::string::npos;
}

TEST_P(ToolDumpShipped, NoEmptyNameDescriptionCommentOrPicture) {
    const std::string variant = GetParam();
    const cqtest::TempDir temp("cq-tool-shipped-" + variant);
    const fs::path& root = temp.root();
    fs::create_directories(root / "config");
    fs::copy_file(fs::path(CQ_CONTENT_DIR) / "config" / "variants" / (variant + ".txt"),
                  root / "config" / "config.txt");
    fs::create_directory_symlink(fs::path(CQ_CONTENT_DIR) / "database", root / "database");
    const json d = runJson({"--root", root.string(), "dump"});

    EXPECT_EQ(variant, d["settings"]["calculator"]);
    ASSERT_FALSE(d["creatures"].empty());
    for (const json& c : d["creatures"])
        for (const char* field : {"name", "shortdesc", "longdesc", "image"})
            EXPECT_FALSE(blank(c[field])) << c["id"] << " has no " << field;
    ASSERT_FALSE(d["questions"].empty());
    for (size_t i = 0; i < d["questions"].size(); ++i)
        EXPECT_FALSE(blank(d["questions"][i])) << "question " << i;
    ASSERT_FALSE(d["answers"].empty());
    for (size_t i = 0; i < d["answers"].size(); ++i)
        for (const char* field : {"text", "comment"})
            EXPECT_FALSE(blank(d["answers"][i][field])) << "answer " << i << " has no " << field;
}

INSTANTIATE_TEST_SUITE_P(Variants, ToolDumpShipped,
                         ::testing::Values("varden", "alt_varden", "tessor", "kolm"));

// Each command's own help: exit 0, on stdout, under the command's name, with every option of
// that command and none of another's.
struct CommandHelpCase {
    const char* command;
    std::vector<std::string> options;
};

void PrintTo(const CommandHelpCase& k, std::ostream* os) {
    *os << k.command;
}

const CommandHelpCase kCommandHelp[] = {
    {"dump", {}},
    {"score", {"POS", "--variant"}},
    {"lint", {"--werror"}},
    {"reach", {"--json", "--calculator", "--variant", "--method", "--restarts", "--seed"}},
    {"simulate",
     {"--runs", "--seed", "--calculator", "--variant", "--json", "--progress", "--no-progress",
      "--timing"}},
};

class ToolCommandHelp : public ::testing::TestWithParam<CommandHelpCase> {};

TEST_P(ToolCommandHelp, ExitsWithZeroAndNamesTheCommandsOwnOptions) {
    const CommandHelpCase& k = GetParam();
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const ToolRun run = runTool({"--root", "kolm", k.command, help});
        EXPECT_EQ(0, run.exitCode);
        EXPECT_EQ("", run.err);
        EXPECT_NE(std::string::npos, run.out.find("creaquiz-tool " + std::string(k.command)))
            << run.out;
        EXPECT_EQ(std::string::npos, run.out.find('{')) << "the command ran: " << run.out;
        for (const CommandHelpCase& other : kCommandHelp) {
            for (const std::string& option : other.options) {
                const bool own =
                    std::find(k.options.begin(), k.options.end(), option) != k.options.end();
                // A help line starts with the option and a blank.
                const bool listed = run.out.find("\n  " + option + " ") != std::string::npos;
                EXPECT_EQ(own, listed) << option << " in\n" << run.out;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolCommandHelp, ::testing::ValuesIn(kCommandHelp),
                         [](const auto& info) { return std::string(info.param.command); });

TEST(ToolHelp, ListsTheCommands) {
    const ToolRun run = runTool({"--help"});
    EXPECT_EQ(0, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("dump"));
    EXPECT_NE(std::string::npos, run.out.find("score POS"));
}

}  // namespace
