// A way to watch the readers at work. The readers report nothing to the user; a checker that
// wants to tell an author what a file really says installs an observer here and is told, with
// the file offset of the token concerned, wherever a reader cuts, skips, ignores or stops.
// The program installs none: the readers then only test a null pointer.
#pragma once

#include <cstdint>

enum class ReadNote {
    // Files (token: the program path; key: the path opened).
    fileOpened,
    fileMissing,
    // Token reader.
    tokenCut,    // characters past the limit were dropped (number: the limit; token: what was kept)
    escapeLost,  // a backslash before a byte that is no escape (number: that byte, which is lost)

    // Configuration (key: the key the value belongs to).
    configUnknownKey,   // token: the key, ignored
    configValue,        // token: the value of a top-level key, as read
    configStopped,      // token: "}" or "" read as a value: the rest of the file is not read
    blockUnknownKey,    // token: the block key, ignored
    blockValue,         // token: the value of a block key, as read
    blockEnd,           // token: what ended the block; number: kClosed, kEndOfFile, kAtValue
    styleTextIgnored,   // "text" in a style without a text buffer: the key is ignored
    valueNotNumber,     // token: the value; the field keeps its value
    channelWrapped,     // token: the value; number: the whole number read (outside 0..255)
    unknownCalculator,  // token: the word

    // Statistics file.
    nameCut,              // token: the name as kept; number: the limit
    statRecord,           // offset: creature field; offset2: value field; token: creature id;
                          // key: parameter; number: value; index: creature index or -1
    statsStopped,         // number: the field (1 to 3) that could not be read, at offset
    creatureTableFull,    // token: creature id of the ignored record
    parameterTableFull,   // token: parameter name of the ignored record
    groupTableFull,       // token: group name of the ignored record
    parameterOtherGroup,  // token: the group of this record; key: the parameter, which keeps
                          // the group it was first listed under (index)

    // Creature database file.
    creatureSelected,  // token: the id; number: the creature index, or -1 when unknown
    tagValue,          // key: the tag; token: its value as read; number: 1 with a current creature
    creatureTokenSkipped,  // token: skipped as unknown

    // Question file (offset: the entry's first token).
    questionAdded,         // number: the question's index
    questionDropped,       // the question table is full
    answerRead,            // token: answer text, key: comment, both as read; offset2: the comment
    answerAdded,           // number: the answer's index
    answerDropped,         // number: kTableFull, kNoEntryYet or kEntryDropped
    effectAdded,           // number: the answer the effect is attached to; index: the parameter
    effectDropped,         // number: kTableFull, kNoEntryYet or kEntryDropped
    effectNotNumber,       // token: the amount as read; key: the parameter
    questionTokenSkipped,  // token: skipped as unknown
};

// Values of `number` for blockEnd.
constexpr int32_t kClosed = 0;     // a "}" where a key was expected
constexpr int32_t kEndOfFile = 1;  // the file ended where a key was expected
constexpr int32_t kAtValue = 2;    // "}" or the end of the file where a value was expected
// Values of `number` for answerDropped and effectDropped.
constexpr int32_t kTableFull = 0;
constexpr int32_t kNoEntryYet = 1;    // no question (for an answer) or no answer (for an effect)
constexpr int32_t kEntryDropped = 2;  // it follows a question or answer that was dropped

struct ReadEvent {
    ReadNote note;
    long offset = -1;  // file offset of the token concerned, -1 when unknown
    const char* token = nullptr;
    const char* key = nullptr;
    int32_t number = 0;
    int32_t index = 0;
    long offset2 = -1;
};

class ReadObserver {
  public:
    virtual ~ReadObserver() = default;
    virtual void notice(const ReadEvent& event) = 0;
};

// Null in the program.
extern ReadObserver* readObserver;

// Where the token that readToken returned last began; kept only while an observer is
// installed.
extern long lastTokenOffset;

inline bool observing() {
    return readObserver != nullptr;
}

// Hands the event to the observer, if there is one.
void noteRead(const ReadEvent& event);
