/*
 * Generates a full-size questionnaire set as text and writes it to disk; it also copies shipped
 * data and measures files for the benchmarks. Three generators build the statistics, creature and
 * question files in memory, each with its own seeded number sequence, so a change in one does not
 * shift the values in another. The files fit together through their names: creatures and
 * parameters are named from their index by shared functions, so the same index gives the same name
 * in every file. Conversion to Windows-1251 comes last, on the finished text.
 */
#include "bench/limit_set.h"

#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

// The benchmarks check the loaded counts against these sizes, data_bench.cpp with literal numbers
// and scoring_bench.cpp with the MAX_ constants, so a change here alone makes those checks fail.
constexpr int kCreatures = 128;
constexpr int kParameters = 256;
constexpr int kGroups = 64;
constexpr int kQuestions = 512;
constexpr int kAnswersPerQuestion = 4;  // 2048 answers
constexpr int kEffects = 512;

// A fixed sequence, so every run reads the same bytes.
struct Lcg {
    uint32_t state = 12345;
    // bound must not be 0; the result lies in 0 .. bound - 1. The state wraps modulo 2^32, and the
    // shift drops the low 8 bits, which repeat with short periods in this kind of generator.
    uint32_t next(uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

const char* const kWords[] = {
    "дракон",  "пещера",  "золото", "лес",       "ночью",   "мудрость", "хитрость", "огонь",
    "мост",    "путник",  "старый", "быстро",    "никогда", "всегда",   "вдруг",    "магия",
    "камень",  "река",    "гора",   "сокровище", "друг",    "враг",     "песня",    "тень",
    "утром",   "вечером", "книга",  "меч",       "щит",     "замок",    "туман",    "ветер",
    "вы",      "ваш",     "аватар", "думает",    "говорит", "идёт",     "ищет",     "прячет",
    "считает", "помнит",  "любит",  "боится",    "смеётся", "молчит",   "спорит",   "летит",
};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

const char* const kAdjectives[] = {"red",   "green",  "gold",  "silver", "black", "white",
                                   "stone", "storm",  "frost", "ember",  "swamp", "cloud",
                                   "iron",  "shadow", "sand",  "moon"};
const char* const kNouns[] = {"dragon", "golem", "harpy", "imp", "hydra", "wyvern", "troll", "elf"};
const char* const kFirst[] = {"ka", "lo", "mi", "ru", "te", "vo", "zi", "ba",
                              "de", "fa", "gu", "ho", "ni", "po", "sa", "ye"};
const char* const kSecond[] = {"rin", "dal", "mek", "sor", "tan", "vil", "gor", "nesh",
                               "lum", "pat", "quo", "ras", "fel", "dun", "kir", "wen"};

// Whole words are added until the target is reached, then a full stop, so the result can run past
// maxChars by part of a word. Lengths count bytes before conversion; in UTF-8 a Cyrillic letter
// takes two.
std::string sentence(Lcg& rng, int minChars, int maxChars) {
    const size_t target = minChars + rng.next(static_cast<uint32_t>(maxChars - minChars + 1));
    std::string s;
    while (s.size() < target) {
        if (!s.empty()) s += rng.next(9) == 0 ? ", " : " ";
        s += kWords[rng.next(kWordCount)];
    }
    return s + ".";
}

// Distinct for c in 0 .. 127, as 16 adjectives combine with 8 nouns: 17 gives "green_golem". A
// larger c would index past kNouns.
std::string creatureId(int c) {
    return std::string(kAdjectives[c % 16]) + "_" + kNouns[c / 16];
}

// Distinct for p in 0 .. 255: 17 gives "lodal".
std::string parameterName(int p) {
    return std::string(kFirst[p % 16]) + kSecond[p / 16];
}

// g / 16 * 4 takes every fourth ending, so the 64 groups use "rin", "tan", "lum" and "fel": 17
// gives "grp_lotan". The prefix keeps group names apart from parameter names.
std::string groupName(int g) {
    return std::string("grp_") + kFirst[g % 16] + kSecond[g / 16 * 4];
}

std::string statistics() {
    Lcg rng;
    std::string s;
    for (int c = 0; c < kCreatures; ++c) {
        // Parameter p falls into group p % 64 for every creature, so each group holds four: group
        // 5 has parameters 5, 69, 133 and 197.
        for (int p = 0; p < kParameters; ++p) {
            // Values that mean something in every variant: -1 .. 3.
            const int value = static_cast<int>(rng.next(5)) - 1;
            s += creatureId(c) + "  " + groupName(p % kGroups) + "  " + parameterName(p) + "  " +
                 std::to_string(value) + "\n";
        }
        s += "\n";
    }
    return s;
}

std::string creatureBase() {
    Lcg rng{777};
    std::string s;
    for (int c = 0; c < kCreatures; ++c) {
        s += "<creature> " + creatureId(c) + "\n";
        s += "<name> \"" + sentence(rng, 12, 24) + "\"\n";
        // The file gets a backslash and the letter n here, not a line break, so the quoted text
        // stays on one line. The image path below likewise gets doubled backslashes.
        s += "<longdesc> \"" + sentence(rng, 300, 500) + "\\n" + sentence(rng, 100, 200) + "\"\n";
        s += "<shortdesc> \"" + sentence(rng, 80, 120) + "\"\n";
        s += "<image> \"pics\\\\limit\\\\" + creatureId(c) + ".jpg\"\n";
        s += std::string("<flipsec> \"") + (c % 2 == 0 ? "yes" : "no") + "\"\n\n";
    }
    return s;
}

// The effect of question q sits on answer q % 4, and answerEveryRow in scoring_bench.cpp picks its
// answers by that rule; moving it would leave effects uncounted there.
std::string questionFile() {
    Lcg rng{4242};
    std::string s;
    int effects = 0;
    for (int q = 0; q < kQuestions; ++q) {
        s += "? \"" + sentence(rng, 70, 140) + "\"\n";
        for (int a = 0; a < kAnswersPerQuestion; ++a) {
            s += ": \"" + sentence(rng, 30, 80) + "\"\n";
            s += "  \"" + sentence(rng, 60, 160) + "\"\n";
            // One answer of every question moves one parameter: 512 effects in all, each
            // parameter touched twice.
            if (a == q % kAnswersPerQuestion && effects < kEffects) {
                // Questions 5 and 261 both move parameter 5, "vorin", each on answer 1, by 1 to 3.
                s += "  " + parameterName(q % kParameters) + " " +
                     std::to_string(1 + static_cast<int>(rng.next(3))) + "\n";
                ++effects;
            }
        }
        s += "\n";
    }
    return s;
}

}  // namespace

// Can be repeated on the same folder, since the configuration copy replaces an existing one.
void writeLimitSet(const fs::path& dir, const fs::path& config) {
    fs::create_directories(dir / "config");
    fs::copy_file(config, dir / "config" / "config.txt", fs::copy_options::overwrite_existing);
    const fs::path set = dir / "database" / "varden";
    // The files as an author writes them: Russian texts in Windows-1251.
    cqtest::writeBytes(set / "creastat.txt", cqtest::w1251(statistics()));
    cqtest::writeBytes(set / "creabase.txt", cqtest::w1251(creatureBase()));
    cqtest::writeBytes(set / "creaques.txt", cqtest::w1251(questionFile()));
}

void copyShippedData(const fs::path& content, const fs::path& dir, const std::string& variant) {
    fs::create_directories(dir);
    // These two copies do not overwrite, so they fail on files already in dir; it has to be a
    // fresh folder. The variant's config.txt goes last because it replaces the one copied here.
    fs::copy(content / "config", dir / "config", fs::copy_options::recursive);
    fs::copy(content / "database", dir / "database", fs::copy_options::recursive);
    fs::copy_file(content / "config" / "variants" / (variant + ".txt"),
                  dir / "config" / "config.txt", fs::copy_options::overwrite_existing);
}

uint64_t fileBytes(const fs::path& path) {
    // With an error code, file_size reports failure without throwing and returns the largest value
    // of its type, so ec has to be checked before n is used.
    std::error_code ec;
    const auto n = fs::file_size(path, ec);
    return ec ? 0 : static_cast<uint64_t>(n);
}

}  // namespace bench
