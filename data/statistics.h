// Parameters, groups and the creatures' profiles: the statistics file "creastat.txt".
#pragma once

#include <cstdint>

#include "base/numbers.h"
#include "data/creatures.h"

constexpr int32_t NO_VALUE = 32000;
constexpr int MAX_PARAMETERS = 256;
constexpr int MAX_GROUPS = 64;

struct Parameter {
    char name[NAME_CHARS + 1] = {};
    int32_t group = 0;
};

extern char groupNames[MAX_GROUPS][NAME_CHARS + 1];
extern int32_t groupCount;
extern Parameter parameters[MAX_PARAMETERS];
extern int32_t parameterCount;
// The groups and parameters that can be read: each count within 0 .. its table's size.
inline int32_t groupsInUse() {
    return countInUse(groupCount, MAX_GROUPS);
}
inline int32_t parametersInUse() {
    return countInUse(parameterCount, MAX_PARAMETERS);
}

extern int32_t creatureValue[MAX_CREATURES][MAX_PARAMETERS];    // NO_VALUE where none given
extern int32_t creatureGroupFactor[MAX_CREATURES][MAX_GROUPS];  // at least 1
extern int32_t userValue[MAX_PARAMETERS];                       // the user's profile
extern int32_t userGroupFactor[MAX_GROUPS];

void resetStatistics();
void readStatistics(const char* path);
int32_t findOrAddGroup(const char* name);
int32_t findOrAddParameter(const char* name, const char* groupName);
// The parameter whose name equals `name` (the whole of it), or -1; never adds.
int32_t findParameter(const char* name);
void recordStatistic(const char* creatureId, const char* groupName, const char* parameterName,
                     int32_t value);
