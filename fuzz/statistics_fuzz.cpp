// readStatistics on an arbitrary statistics file, with group factors normalised or not.
//
// Input: one byte (bit 0: normalize_gnf), then the file.
// Rules: the counts stay within the tables; every parameter lies in a group that exists; names
// are at most 31 characters and unique (without regard to the case of a to z; a zero byte in
// the file can make a name empty, as "%s" would);
// group factors are at least 1, are 1 or 5 without normalisation, and with it are at least the
// magnitude of every value the creature keeps in the group.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/strings.h"
#include "data/config.h"
#include "data/statistics.h"
#include "fuzz/fuzz_support.h"

namespace {

void checkName(const char* name, const std::string& what) {
    const size_t length = strnlen(name, NAME_CHARS + 1);
    FUZZ_CHECK(length <= NAME_CHARS, what + " has " + std::to_string(length) + " characters");
}

}  // namespace

FUZZ_TARGET(statistics) {
    fuzz::Input in(data, size);
    settings.normalize_gnf = (in.byte() & 1) != 0;
    const std::string path = fuzz::writeInput(in.rest(), "creastat.txt");
    resetStatistics();
    readStatistics(path.c_str());

    FUZZ_CHECK(creatureCount >= 0 && creatureCount <= MAX_CREATURES, "creature count");
    FUZZ_CHECK(parameterCount >= 0 && parameterCount <= MAX_PARAMETERS, "parameter count");
    FUZZ_CHECK(groupCount >= 0 && groupCount <= MAX_GROUPS, "group count");
    for (int32_t c = 0; c < creatureCount; ++c) {
        checkName(creatures[c].id, "creature " + std::to_string(c));
        for (int32_t d = 0; d < c; ++d)
            FUZZ_CHECK(!namesEqual(creatures[c].id, creatures[d].id), "creature listed twice");
    }
    for (int32_t c = creatureCount; c < MAX_CREATURES; ++c)
        FUZZ_CHECK(creatures[c].id[0] == 0, "an unused creature entry has an id");
    for (int32_t g = 0; g < groupCount; ++g) {
        checkName(groupNames[g], "group " + std::to_string(g));
        for (int32_t h = 0; h < g; ++h)
            FUZZ_CHECK(!namesEqual(groupNames[g], groupNames[h]), "group listed twice");
    }
    for (int32_t p = 0; p < parameterCount; ++p) {
        checkName(parameters[p].name, "parameter " + std::to_string(p));
        FUZZ_CHECK(
            parameters[p].group >= 0 && parameters[p].group < groupCount,
            "parameter " + std::to_string(p) + " in group " + std::to_string(parameters[p].group));
        for (int32_t q = 0; q < p; ++q)
            FUZZ_CHECK(!namesEqual(parameters[p].name, parameters[q].name),
                       "parameter listed twice");
    }
    for (int32_t c = 0; c < creatureCount; ++c) {
        for (int32_t g = 0; g < MAX_GROUPS; ++g) {
            const int32_t factor = creatureGroupFactor[c][g];
            FUZZ_CHECK(factor >= 1, "factor below 1");
            if (!settings.normalize_gnf)
                FUZZ_CHECK(factor == 1 || factor == 5, "factor " + std::to_string(factor));
        }
        if (!settings.normalize_gnf) continue;
        for (int32_t p = 0; p < parameterCount; ++p) {
            const int32_t v = creatureValue[c][p];
            if (v == NO_VALUE) continue;
            const int64_t magnitude = std::llabs(static_cast<int64_t>(v));
            FUZZ_CHECK(creatureGroupFactor[c][parameters[p].group] >=
                           (magnitude > INT32_MAX ? INT32_MAX : magnitude),
                       "factor below the magnitude of a value of its group");
        }
    }
    return 0;
}
