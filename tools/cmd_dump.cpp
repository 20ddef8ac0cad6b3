// `dump`: every table the start-up data sequence fills, as one JSON document.
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "tools/commands.h"

namespace cqtool {
namespace {

// Always four elements in the order r, g, b, a; a reader tells the channels apart by position
// alone.
Json colorJson(const ColorRGBA& c) {
    return Json::array({c.r, c.g, c.b, c.a});
}

Json lookJson(const TextLook& look) {
    Json j;
    j["color"] = colorJson(look.color);
    j["shadow_color"] = colorJson(look.shadow_color);
    j["shadow_dx"] = look.shadow_dx;
    j["shadow_dy"] = look.shadow_dy;
    j["top_slant"] = look.top_slant;
    j["xscale"] = floatJson(look.xscale);
    j["yscale"] = floatJson(look.yscale);
    j["lspace"] = floatJson(look.lspace);
    return j;
}

// Reads the global settings, so it shows loaded values only after loadDataUnder has run. The
// calculator is written as its word, not as the number of the enum.
Json settingsJson() {
    Json j;
    j["window_width"] = settings.window_width;
    j["window_height"] = settings.window_height;
    j["undefined_delta"] = settings.undefined_delta;
    j["normalize_gnf"] = settings.normalize_gnf;
    j["round_stats"] = settings.round_stats;
    j["analyse_answers"] = settings.analyse_answers;
    j["calculator"] = calculatorWordOf(settings.calculator).word;
    j["database_set"] = settings.database_set;
    j["background_picture"] = textJson(settings.background_picture);
    j["caption_picture"] = textJson(settings.caption_picture);
    j["glyph_atlas"] = textJson(settings.glyph_atlas);
    return j;
}

// Keyed by styleKey instead of by position, so a reader need not know the numbering of StyleId.
// The keys must differ from one another, since a repeated one would replace the earlier style.
Json stylesJson() {
    Json j = Json::object();
    for (int id = 0; id < STYLE_COUNT; ++id) {
        const TextStyle& s = styles[id];
        Json one;
        one["primary"] = lookJson(s.primary);
        one["secondary"] = lookJson(s.secondary);
        one["x"] = s.x;
        one["y"] = s.y;
        one["width"] = s.width;
        one["height"] = s.height;
        one["text_indent"] = s.text_indent;
        one["wspace"] = s.wspace;
        one["tap_height"] = s.tap_height;
        one["text_capacity"] = s.text_capacity;
        one["text"] = textJson(s.text);
        j[styleKey(static_cast<StyleId>(id))] = std::move(one);
    }
    return j;
}

// Element c is creature c, the same order as the rows of creature_values and
// creature_group_factors. Starting from Json::array() makes an empty table print as [] and not as
// null.
Json creaturesJson(int32_t count) {
    Json j = Json::array();
    for (int32_t c = 0; c < count; ++c) {
        const Creature& cr = creatures[c];
        Json one;
        one["id"] = textJson(cr.id);
        one["name"] = textJson(cr.name.get());
        one["shortdesc"] = textJson(cr.shortdesc.get());
        one["longdesc"] = textJson(cr.longdesc.get());
        one["image"] = textJson(cr.image.get());
        one["flipsec"] = cr.flipsec;
        j.push_back(std::move(one));
    }
    return j;
}

// The caller answers for count not exceeding the array behind values; a count of 0 gives [].
Json intRow(const int32_t* values, int32_t count) {
    Json row = Json::array();
    for (int32_t i = 0; i < count; ++i) row.push_back(values[i]);
    return row;
}

// Each row carries its question as text but its answers as the stored index numbers. Only the rows
// in use, and in each row only the answers in use, are written, so the answer lists can differ in
// length.
Json questionTableJson() {
    Json j = Json::array();
    const int32_t rows = QuestionTable.rowsInUse();
    for (int32_t r = 0; r < rows; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        Json indices = Json::array();
        const int32_t n = row.answersInUse();
        for (int32_t i = 0; i < n; ++i) indices.push_back(row.answerIndex[i]);
        Json one;
        one["question"] = textJson(row.question);
        one["answers"] = std::move(indices);
        j.push_back(std::move(one));
    }
    return j;
}

// Loads the data first, then gathers every table into one document in memory and prints it at the
// very end. When loading fails it returns before any JSON is printed, so output is never cut off
// halfway by a load error.
int runDump(const Context& ctx) {
    std::string error;
    if (!loadDataUnder(ctx, error)) return usageError(error);

    // The counts are taken after the load, because they describe the tables it fills. Each is read
    // once and reused, so tables that belong together agree in size: creatureN sets the length of
    // creatures, creature_values and creature_group_factors alike.
    const int32_t creatureN = creaturesInUse();
    const int32_t groupN = groupsInUse();
    const int32_t parameterN = parametersInUse();
    const int32_t questionN = questionsInUse();
    const int32_t answerN = answersInUse();
    const int32_t effectN = effectsInUse();

    Json doc;
    doc["settings"] = settingsJson();
    doc["styles"] = stylesJson();
    doc["creatures"] = creaturesJson(creatureN);

    // The position in this array is the group's index, so no entry may be skipped or sorted
    // without breaking what refers to groups by number.
    Json groups = Json::array();
    for (int32_t g = 0; g < groupN; ++g) groups.push_back(textJson(groupNames[g]));
    doc["groups"] = std::move(groups);

    Json params = Json::array();
    for (int32_t p = 0; p < parameterN; ++p) {
        Json one;
        one["name"] = textJson(parameters[p].name);
        // The group is written as its stored number, not as its name.
        one["group"] = parameters[p].group;
        params.push_back(std::move(one));
    }
    doc["parameters"] = std::move(params);

    // Both tables are filled in one loop, so row c of each belongs to creature c. With 2
    // creatures, 3 parameters and 4 groups, values gets 2 rows of 3 cells and factors 2 rows of 4.
    Json values = Json::array();
    Json factors = Json::array();
    for (int32_t c = 0; c < creatureN; ++c) {
        Json row = Json::array();
        for (int32_t p = 0; p < parameterN; ++p) {
            const int32_t v = creatureValue[c][p];
            // A missing value becomes null, so a reader cannot take the NO_VALUE marker for a real
            // number. Both branches are wrapped in Json because nullptr and an integer have no
            // common type for the conditional.
            row.push_back(v == NO_VALUE ? Json(nullptr) : Json(v));
        }
        values.push_back(std::move(row));
        factors.push_back(intRow(creatureGroupFactor[c], groupN));
    }
    doc["creature_values"] = std::move(values);
    doc["creature_group_factors"] = std::move(factors);

    Json questionTexts = Json::array();
    for (int32_t q = 0; q < questionN; ++q) questionTexts.push_back(textJson(questions[q].get()));
    doc["questions"] = std::move(questionTexts);

    Json answerList = Json::array();
    for (int32_t a = 0; a < answerN; ++a) {
        Json one;
        // Links the answer to its question by number; the question's text is not repeated here.
        one["question"] = answers[a].questionIndex;
        one["text"] = textJson(answers[a].text.get());
        one["comment"] = textJson(answers[a].comment.get());
        answerList.push_back(std::move(one));
    }
    doc["answers"] = std::move(answerList);

    // Effects stay a flat list of number triples in table order, not grouped under their answers.
    Json effects = Json::array();
    for (int32_t e = 0; e < effectN; ++e) {
        Json one;
        one["answer"] = answerEffects[e].answer;
        one["parameter"] = answerEffects[e].parameter;
        one["value"] = answerEffects[e].value;
        effects.push_back(std::move(one));
    }
    doc["effects"] = std::move(effects);

    // One entry per parameter, in the same order as the parameters array.
    doc["parameter_min_sum"] = intRow(parameterMinSum, parameterN);
    doc["parameter_max_sum"] = intRow(parameterMaxSum, parameterN);
    doc["question_table"] = questionTableJson();
    // What the letters measure, for laying texts out as the program does.
    GlyphMetrics font;
    // When the font cannot be measured the entry is null and the dump still succeeds, so a reader
    // must check it before asking for line_height.
    doc["font"] = measureFont(font) ? Json{{"line_height", floatJson(font.line_height)}} : Json();

    printJson(doc);
    return kExitOk;
}

}  // namespace

// The plain function serves as the Runner; there are no parsed options that a lambda would have to
// keep alive until the command runs.
Runner declareDump(CLI::App&) {
    return runDump;  // no options, no arguments
}

}  // namespace cqtool
