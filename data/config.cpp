/*
 * Reads the configuration text into two global tables, the settings record and the text styles.
 * readConfig walks the file as key and value tokens: a setting key hands its value to a setter
 * from a table, while a style key passes the open file to readStyleBlock, which consumes tokens up
 * to the block's end. Nothing is cleared before a read, so a later file or a repeated key
 * overrides what came earlier, and resetSettingsAndStyles must run first where a fresh start is
 * wanted. It runs once by itself during static initialisation. When an observer is active, the
 * readers also report what they took, skipped or stopped at.
 */
#include "data/config.h"

#include <array>
#include <cstring>

#include "base/cp1251.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "data/paths.h"
#include "data/read_observer.h"
#include "data/token.h"

Settings settings;
// Indexed by StyleId. The entries that carry a text point into the static buffers below, so a new
// text is written in place and the pointer stays the same across resets.
TextStyle styles[STYLE_COUNT];

// The row is Settings::database_set, so the rows must keep the order of the set numbers in
// kCalculatorWords: 0 varden, 1 tessor, 2 kolm.
const char* const databasePaths[3][3] = {
    {"database\\varden\\creastat.txt", "database\\varden\\creabase.txt",
     "database\\varden\\creaques.txt"},
    {"database\\tessor\\creastat.txt", "database\\tessor\\creabase.txt",
     "database\\tessor\\creaques.txt"},
    {"database\\kolm\\creastat.txt", "database\\kolm\\creabase.txt",
     "database\\kolm\\creaques.txt"},
};

namespace {

// Both limits leave out the terminating zero, hence the + 1 on the buffers that are read into. 63
// value characters are just what a 64-byte picture path in Settings can hold; a style's text is
// not bound by this limit, since it is read straight into its own buffer.
constexpr int KEY_CHARS = 127;
constexpr int VALUE_CHARS = 63;

const char* const introDefault = cp1251<
    " Данный тест предназначается для того, чтобы выяснить, насколько соответствует "
    "тестируемая личность аватару, под который она косит в мире Орвании."
    "\n"
    " Вашему вниманию предлагается некоторое количество несложных вопросов сравнительно "
    "разнообразного характера. Отвечать нужно \"с позиции вашего аватара\", и притом, "
    "желательно, честно и правдиво."
    "\n \x02"
    "Помните!\x08 Необходимым условием успеха предприятия является \x06"
    "максимально серьёзное отношение к тесту\x08! :|  ">;

// The writable text buffers of the styles that carry a text.
char wincaptionText[128];
char startText[128];
char restartText[128];
char moreText[128];
char resultText[128];
char exitText[128];
char introText[4096];
char copyText[128];
char nocopyText[128];

// Start values of one style. The capacity counts the whole buffer, terminating zero included, so
// at most capacity - 1 characters of text fit.
struct StyleDefault {
    const char* key;
    char* buffer;  // null: the style has no text
    int32_t capacity;
    const char* text;
};

template <size_t N>
constexpr StyleDefault withText(const char* key, char (&buffer)[N], const char* text) {
    return {key, buffer, static_cast<int32_t>(N), text};
}
constexpr StyleDefault noText(const char* key) {
    return {key, nullptr, 0, nullptr};
}

// Entry i belongs to the StyleId of value i: findStyleKey returns the position here as the index
// into styles. A new style therefore needs its entry at the same place in both lists.
const StyleDefault styleDefaults[STYLE_COUNT] = {
    withText("wincaption", wincaptionText,
             cp1251<"Предупреждал вас, товарищи? Теперь ужасайтесь.">),
    withText("txtb_start", startText, cp1251<"Поехали! (c)">),
    withText("txtb_restart", restartText, cp1251<"Ещё раз?">),
    withText("txtb_more", moreText, cp1251<"Ну и чё?">),
    withText("txtb_result", resultText, cp1251<"Короче!..">),
    withText("txtb_exit", exitText, cp1251<"Конец связи">),
    noText("txtb_vars"),
    noText("txt_aquestion"),
    noText("txt_aanswer"),
    noText("txt_acomment"),
    noText("ScreenA"),
    noText("ScreenB"),
    withText("txt_intro", introText, introDefault),
    withText("txtb_copy", copyText, cp1251<"Автора, блин, сюда!">),
    withText("txtb_nocopy", nocopyText, cp1251<"Понял, претензий нет...">),
    noText("txt_copy_cap"),
    noText("txt_authors"),
    noText("txt_res_cap"),
    noText("txt_res_capA"),
    noText("txt_res_capB"),
    noText("txt_comm_A"),
    noText("txt_comm_B"),
};

// The tables hold their start values before any code runs.
[[maybe_unused]] const bool initialisedAtStart = (resetSettingsAndStyles(), true);

// Reads a value token; false when it ends what is being read (end of file, or "}").
bool readValue(char* buffer, FILE* file, int maxChars) {
    readToken(buffer, file, maxChars);
    // The test comes before the callers remove a leading quote, so a brace written with a quote in
    // front is an ordinary value and ends nothing.
    return buffer[0] != 0 && std::strcmp(buffer, "}") != 0;
}

// The setters run right after their value was read, so lastTokenOffset is the value's.
void noteValue(ReadNote note, const char* value, int32_t number = 0) {
    if (observing()) noteRead({note, lastTokenOffset, value, nullptr, number});
}

// A value that does not parse leaves the field as it was, at its default or at what an earlier
// line gave it; setFraction does the same.
void setWhole(const char* value, int32_t& field) {
    int32_t v;
    if (parseWhole(value, v))
        field = v;
    else
        noteValue(ReadNote::valueNotNumber, value);
}

// A number outside 0..255 is still stored, reduced modulo 256: 300 becomes 44 and -1 becomes 255.
// The observer gets the number as written, so that it can tell the wrap happened. Only a value
// that is no whole number leaves the channel alone.
void setChannel(const char* value, uint8_t& channel) {
    int32_t v;
    if (!parseWhole(value, v)) {
        noteValue(ReadNote::valueNotNumber, value);
        return;
    }
    channel = static_cast<uint8_t>(static_cast<uint32_t>(v));
    if (v < 0 || v > 255) noteValue(ReadNote::channelWrapped, value, v);
}

void setFraction(const char* value, float& field) {
    float v;
    if (parseFraction(value, v))
        field = v;
    else
        noteValue(ReadNote::valueNotNumber, value);
}

// The parameter is a reference to an array of exactly the size of background_picture, so the other
// picture fields must keep that size too or their setters stop compiling.
void setPath(const char* value, char (&field)[sizeof Settings::background_picture]) {
    copyLimited(field, value, sizeof field - 1);
}

// There is no error case: "1" or "true" turns a switch off just as "no" does.
bool isYes(const char* value) {
    return namesEqual(value, "yes");
}

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// SettingKey; they write to the global settings directly.
const SettingKey settingKeyTable[] = {
    {"window_width", false, [](const char* v) { setWhole(v, settings.window_width); }},
    {"window_height", false, [](const char* v) { setWhole(v, settings.window_height); }},
    {"undefined_delta", false, [](const char* v) { setWhole(v, settings.undefined_delta); }},
    {"normalize_gnf", true, [](const char* v) { settings.normalize_gnf = isYes(v); }},
    {"round_stats", true, [](const char* v) { settings.round_stats = isYes(v); }},
    {"analyse_answers", true, [](const char* v) { settings.analyse_answers = isYes(v); }},
    {"use_calculator", false,
     [](const char* v) {
         if (const CalculatorWord* c = findCalculatorWord(v)) {
             // Variant and database set change together, so the scoring never points at another
             // variant's data. An unknown word leaves both untouched.
             settings.calculator = c->calculator;
             settings.database_set = c->database_set;
         } else {
             noteValue(ReadNote::unknownCalculator, v);
         }
     }},
    {"background_picture", false, [](const char* v) { setPath(v, settings.background_picture); }},
    {"caption_picture", false, [](const char* v) { setPath(v, settings.caption_picture); }},
    {"glyph_atlas", false, [](const char* v) { setPath(v, settings.glyph_atlas); }},
};

// The block keys that take a number, each with where the number goes.
struct BlockKey {
    const char* key;
    void (*apply)(TextStyle& s, const char* value);
};

const BlockKey blockKeys[] = {
    {"primary.color.r", [](TextStyle& s, const char* v) { setChannel(v, s.primary.color.r); }},
    {"primary.color.g", [](TextStyle& s, const char* v) { setChannel(v, s.primary.color.g); }},
    {"primary.color.b", [](TextStyle& s, const char* v) { setChannel(v, s.primary.color.b); }},
    {"primary.color.a", [](TextStyle& s, const char* v) { setChannel(v, s.primary.color.a); }},
    {"secondary.color.r", [](TextStyle& s, const char* v) { setChannel(v, s.secondary.color.r); }},
    {"secondary.color.g", [](TextStyle& s, const char* v) { setChannel(v, s.secondary.color.g); }},
    {"secondary.color.b", [](TextStyle& s, const char* v) { setChannel(v, s.secondary.color.b); }},
    {"secondary.color.a", [](TextStyle& s, const char* v) { setChannel(v, s.secondary.color.a); }},
    {"shadow.r", [](TextStyle& s, const char* v) { setChannel(v, s.primary.shadow_color.r); }},
    {"shadow.g", [](TextStyle& s, const char* v) { setChannel(v, s.primary.shadow_color.g); }},
    {"shadow.b", [](TextStyle& s, const char* v) { setChannel(v, s.primary.shadow_color.b); }},
    {"shadow.a", [](TextStyle& s, const char* v) { setChannel(v, s.primary.shadow_color.a); }},
    {"shadow.dx", [](TextStyle& s, const char* v) { setWhole(v, s.primary.shadow_dx); }},
    {"shadow.dy", [](TextStyle& s, const char* v) { setWhole(v, s.primary.shadow_dy); }},
    {"top_slant", [](TextStyle& s, const char* v) { setWhole(v, s.primary.top_slant); }},
    {"xscale", [](TextStyle& s, const char* v) { setFraction(v, s.primary.xscale); }},
    {"yscale", [](TextStyle& s, const char* v) { setFraction(v, s.primary.yscale); }},
    {"lspace", [](TextStyle& s, const char* v) { setFraction(v, s.primary.lspace); }},
    {"x", [](TextStyle& s, const char* v) { setWhole(v, s.x); }},
    {"y", [](TextStyle& s, const char* v) { setWhole(v, s.y); }},
    {"width", [](TextStyle& s, const char* v) { setWhole(v, s.width); }},
    {"height", [](TextStyle& s, const char* v) { setWhole(v, s.height); }},
    {"text_indent", [](TextStyle& s, const char* v) { setWhole(v, s.text_indent); }},
    {"wspace", [](TextStyle& s, const char* v) { setWhole(v, s.wspace); }},
    {"tap_height", [](TextStyle& s, const char* v) { setWhole(v, s.tap_height); }},
};

// Names of different lengths never match, so only the keys of the wanted length are compared.
constexpr size_t kBlockKeys = sizeof blockKeys / sizeof blockKeys[0];
// One slot longer than blockKeys, because "text" has no entry there and would otherwise be missing
// from the list given out by blockKeyNames.
const auto blockKeyNameList = [] {
    std::array<const char*, kBlockKeys + 1> names{};
    for (size_t i = 0; i < kBlockKeys; ++i) names[i] = blockKeys[i].key;
    names[kBlockKeys] = "text";  // read apart from the numbers: it fills the style's buffer
    return names;
}();
// Runs parallel to blockKeys: entry i is the length of key i, measured once at start-up instead of
// at every lookup.
const auto blockKeyLengths = [] {
    std::array<size_t, kBlockKeys> lengths{};
    for (size_t i = 0; i < kBlockKeys; ++i) lengths[i] = std::strlen(blockKeys[i].key);
    return lengths;
}();

// The block keys of one length mostly differ in their last character ("primary.color.r",
// "primary.color.g", ...): that is looked at before the whole name is.
char lastFolded(const char* name, size_t length) {
    // The length must be at least 1, or this reads before the name. Upper case is folded because
    // namesEqual ignores case as well; without that, "PRIMARY.COLOR.G" would be turned away before
    // the real comparison.
    const char c = name[length - 1];
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Three tests from cheap to dear. For "primary.color.g" the length 15 leaves the four primary
// colour keys, the last letter leaves one of them, and only that one is compared in full.
const BlockKey* findBlockKey(const char* key) {
    const size_t length = std::strlen(key);
    if (length == 0) return nullptr;  // every block key has a name
    const char last = lastFolded(key, length);
    for (size_t i = 0; i < kBlockKeys; ++i)
        if (blockKeyLengths[i] == length && lastFolded(blockKeys[i].key, length) == last &&
            namesEqual(key, blockKeys[i].key))
            return &blockKeys[i];
    return nullptr;
}

// Both looks of a configured style differ only in colour.
void alignSecondary(TextStyle& s) {
    // The secondary colour has its own keys, so it is set aside while the whole primary look is
    // copied over the secondary one.
    ColorRGBA color = s.secondary.color;
    s.secondary = s.primary;
    s.secondary.color = color;
}

// As for the block keys: only names of the key's length are compared.
const auto styleKeyLengths = [] {
    std::array<size_t, STYLE_COUNT> lengths{};
    for (int i = 0; i < STYLE_COUNT; ++i) lengths[i] = std::strlen(styleDefaults[i].key);
    return lengths;
}();

// Returns the index into styles, or -1 when the key names no style, in which case readConfig goes
// on to try the setting keys.
int findStyleKey(const char* key) {
    const size_t length = std::strlen(key);
    for (int i = 0; i < STYLE_COUNT; ++i)
        if (styleKeyLengths[i] == length && namesEqual(key, styleDefaults[i].key)) return i;
    return -1;
}

}  // namespace

std::span<const SettingKey> settingKeys() {
    return settingKeyTable;
}

const SettingKey* findSettingKey(const char* key) {
    for (const SettingKey& k : settingKeyTable)
        if (namesEqual(key, k.key)) return &k;
    return nullptr;
}

std::span<const char* const> blockKeyNames() {
    return blockKeyNameList;
}

// An id out of range, STYLE_COUNT included, gives an empty string rather than null.
const char* styleKey(StyleId id) {
    return id >= 0 && id < STYLE_COUNT ? styleDefaults[id].key : "";
}

// Works during static initialisation because it needs only styleDefaults, whose contents are
// constants, and the two tables defined above it.
void resetSettingsAndStyles() {
    settings = Settings{};
    for (int i = 0; i < STYLE_COUNT; ++i) {
        const StyleDefault& d = styleDefaults[i];
        styles[i] = TextStyle(d.buffer, d.capacity);
        if (!d.buffer) continue;
        // Clears the whole buffer, so nothing of a longer text read earlier remains behind the
        // default.
        std::memset(d.buffer, 0, d.capacity);
        copyLimited(d.buffer, d.text, d.capacity - 1);
    }
}

// Expects the file to stand just after the block's opener and leaves it just after the token that
// ended the block. Keys that do not appear keep the style's present values. For the tokens x, 10,
// y, } the x becomes 10, then the brace in place of a value ends the block and y stays as it was.
void readStyleBlock(FILE* file, TextStyle& style) {
    char key[KEY_CHARS + 1];
    char value[VALUE_CHARS + 1];
    // Asked once per block, so the notes cost one test each when nobody listens.
    const bool observed = observing();
    for (;;) {
        readToken(key, file, KEY_CHARS);
        if (key[0] == 0 || std::strcmp(key, "}") == 0) {
            if (observed)
                noteRead({ReadNote::blockEnd, lastTokenOffset, key, nullptr,
                          key[0] == 0 ? kEndOfFile : kClosed});
            break;
        }
        // Kept now because the next readToken moves lastTokenOffset on to another token.
        const long keyAt = observed ? lastTokenOffset : -1;
        if (namesEqual(key, "text")) {
            // Without a buffer the key is ignored and the next token is read as a key.
            if (!style.text || style.text_capacity <= 0) {
                if (observed) noteRead({ReadNote::styleTextIgnored, keyAt, key});
                continue;
            }
            readToken(style.text, file, style.text_capacity - 1);
            if (observed) noteRead({ReadNote::blockValue, lastTokenOffset, style.text, "text"});
            if (style.text[0] == 0 || std::strcmp(style.text, "}") == 0) {
                if (observed)
                    noteRead({ReadNote::blockEnd, lastTokenOffset, style.text, "text", kAtValue});
                break;
            }
            removeLeadingQuote(style.text);
            continue;
        }
        const BlockKey* blockKey = findBlockKey(key);
        if (!blockKey) {
            if (observed) noteRead({ReadNote::blockUnknownKey, keyAt, key});
            // Only the key is skipped. Its value comes round as the next key and, unless it
            // happens to match one, is skipped the same way.
            continue;
        }
        const bool read = readValue(value, file, VALUE_CHARS);
        if (observed) {
            noteRead({ReadNote::blockValue, lastTokenOffset, value, blockKey->key});
            if (!read)
                noteRead({ReadNote::blockEnd, lastTokenOffset, value, blockKey->key, kAtValue});
        }
        if (!read) break;
        blockKey->apply(style, removeLeadingQuote(value));
    }
    // Every way out of the loop leads here, the end of the file included, and the copy waits until
    // then so that the order of the keys within a block does not matter.
    alignSecondary(style);
}

// A file that cannot be opened changes nothing, and what was set before stays in force.
void readConfig(const char* path) {
    FILE* file = openDataFile(path, "rb");
    if (!file) return;
    char key[KEY_CHARS + 1];
    char value[VALUE_CHARS + 1];
    const bool observed = observing();
    for (;;) {
        readToken(key, file, KEY_CHARS);
        if (key[0] == 0) break;
        const long keyAt = observed ? lastTokenOffset : -1;
        removeLeadingQuote(key);

        // Style keys are looked up first, and the setting keys only when no style matched.
        const int styleIndex = findStyleKey(key);
        const SettingKey* setting = styleIndex >= 0 ? nullptr : findSettingKey(key);
        if (styleIndex < 0 && !setting) {
            if (observed) noteRead({ReadNote::configUnknownKey, keyAt, key});
            // The value of an unknown key is not consumed; it is tried as a key in the next round.
            // A stray "}" at this level is passed over here too.
            continue;
        }
        const bool read = readValue(value, file, VALUE_CHARS);
        // Reported before the quote is removed, so the observer sees the token as it stands in the
        // file.
        if (observed)
            noteRead({read ? ReadNote::configValue : ReadNote::configStopped, lastTokenOffset,
                      value, key});
        if (!read) break;  // "}" or the end stops the whole file
        removeLeadingQuote(value);

        if (styleIndex >= 0) {
            // The value just read is the block's opener, whatever it says.
            readStyleBlock(file, styles[styleIndex]);
        } else {
            setting->apply(value);
        }
    }
    std::fclose(file);
}

// Lets readConfig write whatever the file says, then puts back every setting but the canvas size
// and the pictures. A "use_calculator kolm" in a layout thus has no lasting effect. The styles are
// not put back, so the layout's blocks stay. Fields the layout leaves out still hold their earlier
// values and are copied unchanged.
void readLayout(const char* path) {
    const Settings before = settings;
    readConfig(path);
    Settings kept = before;
    kept.window_width = settings.window_width;
    kept.window_height = settings.window_height;
    std::memcpy(kept.background_picture, settings.background_picture,
                sizeof kept.background_picture);
    std::memcpy(kept.caption_picture, settings.caption_picture, sizeof kept.caption_picture);
    std::memcpy(kept.glyph_atlas, settings.glyph_atlas, sizeof kept.glyph_atlas);
    settings = kept;
}

// The reset comes first so that nothing of a layout read earlier survives, and the layout comes
// last so that it wins over the configuration. A null layoutPath gives the configuration alone.
void rereadLayout(const char* configPath, const char* layoutPath) {
    resetSettingsAndStyles();
    readConfig(configPath);
    if (layoutPath != nullptr) readLayout(layoutPath);
}

namespace {
// The one list of the variants: the reader, creaquiz-tool's --calculator and the page's choice
// of questionnaire set (written into the page by creaquiz-tool site) all read it.
const CalculatorWord kCalculatorWords[] = {
    {"varden", Calculator::varden, 0},
    {"alt_varden", Calculator::alt_varden, 0},
    {"tessor", Calculator::tessor, 1},
    {"kolm", Calculator::kolm, 2},
};
}  // namespace

std::span<const CalculatorWord> calculatorWords() {
    return kCalculatorWords;
}

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed.
const CalculatorWord* findCalculatorWord(const char* word) {
    for (const CalculatorWord& c : kCalculatorWords)
        if (namesEqual(word, c.word)) return &c;
    return nullptr;
}

const CalculatorWord& calculatorWordOf(Calculator calculator) {
    for (const CalculatorWord& c : kCalculatorWords)
        if (c.calculator == calculator) return c;
    // A value outside the enumeration falls back to the first entry, varden, so the reference
    // returned always names a real entry.
    return kCalculatorWords[0];
}
