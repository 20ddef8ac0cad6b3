// The creature table and the creature database file "creabase.txt".
#pragma once

#include <cstdint>

#include "base/numbers.h"
#include "data/vstring.h"

constexpr int MAX_CREATURES = 128;
constexpr int NAME_CHARS = 31;  // names in the tables hold at most 31 characters

struct Creature {
    char id[NAME_CHARS + 1] = {};  // key: the first word of its statistics lines
    vstring name;
    vstring longdesc;      // shown for the best match
    vstring shortdesc;     // shown for the second match
    vstring image;         // picture path, as written
    bool flipsec = false;  // mirror the picture on the second screen
};

extern Creature creatures[MAX_CREATURES];
extern int32_t creatureCount;
// The creatures that can be read: creatureCount within 0 .. MAX_CREATURES.
inline int32_t creaturesInUse() {
    return countInUse(creatureCount, MAX_CREATURES);
}

// A name of the tables (creature id, group, parameter) cut to NAME_CHARS characters: a longer
// name is added by the part kept.
void copyName(char (&to)[NAME_CHARS + 1], const char* from);
// Whether `name` is too long for the tables: no name in them equals it.
bool longerThanNames(const char* name);

// The creature whose id equals `id` (the whole of it), or -1.
int32_t findCreature(const char* id);
// The creature with the id cut to NAME_CHARS, added when there is none and room is left; or -1.
int32_t findOrAddCreature(const char* id);
void readCreatureBase(const char* path);
