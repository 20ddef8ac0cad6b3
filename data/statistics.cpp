#include "data/statistics.h"

#include <cstdio>
#include <cstring>

#include "base/strings.h"
#include "data/config.h"
#include "data/paths.h"
#include "data/read_observer.h"

char groupNames[MAX_GROUPS][NAME_CHARS + 1];
int32_t groupCount = 0;
Parameter parameters[MAX_PARAMETERS];
int32_t parameterCount = 0;

int32_t creatureValue[MAX_CREATURES][MAX_PARAMETERS];
int32_t creatureGroupFactor[MAX_CREATURES][MAX_GROUPS];
int32_t userValue[MAX_PARAMETERS];
int32_t userGroupFactor[MAX_GROUPS];

namespace {

// The tables hold their start values before any code runs.
[[maybe_unused]] const bool initialisedAtStart = (resetStatistics(), true);

// For an observer: where the field read last began, and the fields of the record being read
// (creature, group, parameter, value).
long fieldAt = -1;
long recordAt[4] = {-1, -1, -1, -1};

// The readers below run with the file locked once (readStatistics), so they take the bytes
// without a lock each.
int skipBlanks(FILE* file) {
    int c;
    do c = getc_unlocked(file);
    while (c != EOF && isBlank(c));
    if (observing()) fieldAt = std::ftell(file) - (c == EOF ? 0 : 1);
    return c;
}

// One "%s" field: a run of non-blank bytes, of which the first NAME_CHARS are kept.
bool readWord(FILE* file, char (&word)[NAME_CHARS + 1]) {
    int c = skipBlanks(file);
    if (c == EOF) return false;
    int n = 0;
    bool cut = false;
    for (; c != EOF && !isBlank(c); c = getc_unlocked(file)) {
        if (n < NAME_CHARS)
            word[n++] = static_cast<char>(c);
        else
            cut = true;
    }
    word[n] = 0;
    if (c != EOF) std::ungetc(c, file);
    if (cut && observing()) noteRead({ReadNote::nameCut, fieldAt, word, nullptr, NAME_CHARS});
    return true;
}

// One "%d" field; a number too large for int32 saturates.
bool readWhole(FILE* file, int32_t& value) {
    int c = skipBlanks(file);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = getc_unlocked(file);
    }
    if (c < '0' || c > '9') return false;
    int64_t v = 0;
    for (; c >= '0' && c <= '9'; c = getc_unlocked(file)) {
        v = v * 10 + (c - '0');
        if (v > int64_t{INT32_MAX} + 1) v = int64_t{INT32_MAX} + 1;
    }
    if (c != EOF) std::ungetc(c, file);
    if (negative) v = -v;
    value = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v);
    return true;
}

}  // namespace

void resetStatistics() {
    for (int c = 0; c < MAX_CREATURES; ++c) {
        Creature& creature = creatures[c];
        creature.id[0] = 0;
        // The texts belong to the creatures the previous file named; a reload starts clean.
        creature.name.release();
        creature.longdesc.release();
        creature.shortdesc.release();
        creature.image.release();
        creature.flipsec = false;
        for (int p = 0; p < MAX_PARAMETERS; ++p) creatureValue[c][p] = NO_VALUE;
        for (int g = 0; g < MAX_GROUPS; ++g) creatureGroupFactor[c][g] = 1;
    }
    for (int p = 0; p < MAX_PARAMETERS; ++p) {
        userValue[p] = NO_VALUE;
        parameters[p] = Parameter{};
    }
    for (int g = 0; g < MAX_GROUPS; ++g) {
        userGroupFactor[g] = 1;
        groupNames[g][0] = 0;
    }
    creatureCount = 0;
    parameterCount = 0;
    groupCount = 0;
}

void readStatistics(const char* path) {
    FILE* file = openDataFile(path, "r");
    if (!file) return;
    char creature[NAME_CHARS + 1], group[NAME_CHARS + 1], parameter[NAME_CHARS + 1];
    int32_t value;
    const bool observed = observing();
    flockfile(file);
    for (;;) {
        if (!readWord(file, creature)) break;  // the end of the file
        recordAt[0] = fieldAt;
        // A record that cannot be read whole ends the reading.
        int field = 1;
        bool whole = readWord(file, group);
        recordAt[1] = fieldAt;
        if (whole) {
            field = 2;
            whole = readWord(file, parameter);
            recordAt[2] = fieldAt;
        }
        if (whole) {
            field = 3;
            whole = readWhole(file, value);
            recordAt[3] = fieldAt;
        }
        if (!whole) {
            if (observed) noteRead({ReadNote::statsStopped, fieldAt, nullptr, nullptr, field});
            break;
        }
        recordStatistic(creature, group, parameter, value);
    }
    funlockfile(file);
    for (long& at : recordAt) at = -1;
    std::fclose(file);
}

int32_t findOrAddGroup(const char* name) {
    char key[NAME_CHARS + 1];
    copyName(key, name);
    for (int32_t g = 0; g < groupCount; ++g)
        if (namesEqual(groupNames[g], key)) return g;
    if (groupCount >= MAX_GROUPS) return -1;
    copyName(groupNames[groupCount], key);
    return groupCount++;
}

namespace {
// The parameter found or added last. Statistics files list the parameters of every creature
// in the same order, so the next lookup is most likely for the one after it (or the first).
// Names in the table are unique (findOrAddParameter adds only what it cannot find), so a
// match there is the one the search would find.
int32_t lastParameter = -1;
}  // namespace

int32_t findParameter(const char* name) {
    if (longerThanNames(name)) return -1;
    const int32_t next = lastParameter + 1 < parameterCount ? lastParameter + 1 : 0;
    if (next < parameterCount && namesEqual(parameters[next].name, name))
        return lastParameter = next;
    for (int32_t p = 0; p < parameterCount; ++p)
        if (namesEqual(parameters[p].name, name)) return lastParameter = p;
    return -1;
}

int32_t findOrAddParameter(const char* name, const char* groupName) {
    char key[NAME_CHARS + 1];
    copyName(key, name);
    int32_t found = findParameter(key);
    if (found >= 0) {
        if (observing()) {
            char group[NAME_CHARS + 1];
            copyName(group, groupName);
            const int32_t g = parameters[found].group;
            if (g >= 0 && g < MAX_GROUPS && !namesEqual(groupNames[g], group))
                noteRead({ReadNote::parameterOtherGroup, recordAt[1], group, parameters[found].name,
                          0, g});
        }
        return found;
    }
    int32_t group = findOrAddGroup(groupName);
    if (group < 0 || parameterCount >= MAX_PARAMETERS) return -1;
    Parameter& p = parameters[parameterCount];
    copyName(p.name, name);
    p.group = group;
    lastParameter = parameterCount;
    return parameterCount++;
}

void recordStatistic(const char* creatureId, const char* groupName, const char* parameterName,
                     int32_t value) {
    int32_t c = findOrAddCreature(creatureId);
    int32_t p = findOrAddParameter(parameterName, groupName);
    if (observing()) {
        noteRead(
            {ReadNote::statRecord, recordAt[0], creatureId, parameterName, value, c, recordAt[3]});
        if (c < 0) noteRead({ReadNote::creatureTableFull, recordAt[0], creatureId});
        // findOrAddParameter fails on a full parameter table, or else on a full group table.
        if (p < 0 && parameterCount >= MAX_PARAMETERS)
            noteRead({ReadNote::parameterTableFull, recordAt[2], parameterName});
        else if (p < 0)
            noteRead({ReadNote::groupTableFull, recordAt[1], groupName});
    }
    if (c < 0 || p < 0) return;
    int32_t g = parameters[p].group;
    if (g < 0 || g >= MAX_GROUPS) return;
    // |INT32_MIN| does not fit in int32: take the magnitude in 64 bits and cap it.
    int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    if (magnitude > INT32_MAX) magnitude = INT32_MAX;
    int32_t& factor = creatureGroupFactor[c][g];
    if (factor < magnitude) factor = settings.normalize_gnf ? static_cast<int32_t>(magnitude) : 5;
    creatureValue[c][p] = value;
}
