// readCreatureBase on an arbitrary creature database, after the statistics file of the shipped
// varden set has created its ten creatures.
//
// Rules: the file introduces no creature and removes none; every text it stores is at most
// 4096 characters; a second read of the same file leaves the same texts.
#include <cstring>
#include <string>
#include <vector>

#include "data/creatures.h"
#include "data/statistics.h"
#include "fuzz/fuzz_support.h"

namespace {

const vstring Creature::*const kTexts[] = {&Creature::name, &Creature::longdesc,
                                           &Creature::shortdesc, &Creature::image};

std::vector<std::string> snapshot() {
    std::vector<std::string> texts;
    for (int32_t c = 0; c < creatureCount; ++c) {
        for (const auto field : kTexts) {
            const char* t = (creatures[c].*field).get();
            texts.push_back(t ? std::string("+") + t : std::string("-"));
        }
        texts.push_back(creatures[c].flipsec ? "yes" : "no");
    }
    return texts;
}

}  // namespace

FUZZ_TARGET(creatures) {
    static const std::string statistics = fuzz::sourcePath("content/database/varden/creastat.txt");
    resetStatistics();
    readStatistics(statistics.c_str());
    const int32_t count = creatureCount;
    FUZZ_CHECK(count > 0, "the fixed statistics file did not load: " + statistics);
    std::vector<std::string> ids;
    for (int32_t c = 0; c < count; ++c) ids.push_back(creatures[c].id);

    const std::string path = fuzz::writeInput(data, size, "creabase.txt");
    readCreatureBase(path.c_str());
    FUZZ_CHECK(creatureCount == count, "the creature base changed the number of creatures");
    for (int32_t c = 0; c < count; ++c) {
        FUZZ_CHECK(ids[c] == creatures[c].id, "creature " + std::to_string(c) + " changed its id");
        for (const auto field : kTexts) {
            const char* t = (creatures[c].*field).get();
            if (t != nullptr)
                FUZZ_CHECK(std::strlen(t) <= 4096,
                           "a text of " + std::to_string(std::strlen(t)) + " characters");
        }
    }
    const std::vector<std::string> first = snapshot();
    readCreatureBase(path.c_str());
    FUZZ_CHECK(snapshot() == first, "reading the same file twice gave other texts");
    return 0;
}
