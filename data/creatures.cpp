#include "data/creatures.h"

#include <cstring>
#include <vector>

#include "base/strings.h"
#include "data/paths.h"
#include "data/read_observer.h"
#include "data/token.h"

Creature creatures[MAX_CREATURES];
int32_t creatureCount = 0;

namespace {

constexpr int TOKEN_CHARS = 4096;

// The creature found or added last: a statistics file gives all lines of a creature together.
// Ids in the table are unique (findOrAddCreature adds only what it cannot find), so a match
// there is the one the search would find.
int32_t lastCreature = -1;
}  // namespace

void copyName(char (&to)[NAME_CHARS + 1], const char* from) {
    copyLimited(to, from, NAME_CHARS);
}

bool longerThanNames(const char* name) {
    return std::strlen(name) > static_cast<size_t>(NAME_CHARS);
}

int32_t findCreature(const char* id) {
    if (longerThanNames(id)) return -1;
    if (lastCreature >= 0 && lastCreature < creatureCount &&
        namesEqual(creatures[lastCreature].id, id))
        return lastCreature;
    for (int32_t i = 0; i < creatureCount; ++i)
        if (namesEqual(creatures[i].id, id)) return lastCreature = i;
    return -1;
}

int32_t findOrAddCreature(const char* id) {
    char key[NAME_CHARS + 1];
    copyName(key, id);
    int32_t found = findCreature(key);
    if (found >= 0) return found;
    if (creatureCount >= MAX_CREATURES) return -1;
    copyName(creatures[creatureCount].id, key);
    lastCreature = creatureCount;
    return creatureCount++;
}

void readCreatureBase(const char* path) {
    FILE* file = openDataFile(path, "rb");
    if (!file) return;
    std::vector<char> token(TOKEN_CHARS + 1);
    char* t = token.data();
    Creature* current = nullptr;
    const bool observed = observing();
    // Tells an observer about the value just read after `tag`, before its quote goes.
    auto noteValue = [&](const char* tag) {
        if (observed)
            noteRead({ReadNote::tagValue, lastTokenOffset, t, tag, current != nullptr ? 1 : 0});
    };
    for (;;) {
        readToken(t, file, TOKEN_CHARS);
        if (t[0] == 0) break;

        vstring Creature::*field = nullptr;
        const char* tag = nullptr;
        if (namesEqual(t, "<creature>")) {
            readToken(t, file, TOKEN_CHARS);
            const long idAt = lastTokenOffset;
            int32_t c = findCreature(removeLeadingQuote(t));
            current = c >= 0 ? &creatures[c] : nullptr;
            if (observed) noteRead({ReadNote::creatureSelected, idAt, t, nullptr, c});
        } else if (namesEqual(t, "<flipsec>")) {
            // The value is read even without a current creature, so it is never taken for a tag.
            readToken(t, file, TOKEN_CHARS);
            noteValue("<flipsec>");
            removeLeadingQuote(t);
            if (current) current->flipsec = namesEqual(t, "yes");
        } else if (namesEqual(t, "<name>")) {
            field = &Creature::name;
            tag = "<name>";
        } else if (namesEqual(t, "<shortdesc>")) {
            field = &Creature::shortdesc;
            tag = "<shortdesc>";
        } else if (namesEqual(t, "<longdesc>")) {
            field = &Creature::longdesc;
            tag = "<longdesc>";
        } else if (namesEqual(t, "<image>")) {
            field = &Creature::image;
            tag = "<image>";
        } else if (observed) {
            noteRead({ReadNote::creatureTokenSkipped, lastTokenOffset, t});
        }
        if (field) {
            readToken(t, file, TOKEN_CHARS);
            noteValue(tag);
            removeLeadingQuote(t);
            if (current) (current->*field).assign(t);
        }
    }
    std::fclose(file);
}
