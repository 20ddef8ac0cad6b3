// The linter on the three data files of the selected set (statistics, creatures, questions):
// what the readers skip, cut or misread in them, and what the loaded tables leave out.
#include <cctype>
#include <cstring>
#include <iterator>

#include "base/numbers.h"
#include "base/strings.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "tools/lint_state.h"

namespace cqtool {
namespace {

// These are the spellings an unknown tag is compared with through suggestion(), so a tag left out
// here is never proposed for a misspelling.
const char* const kCreatureTags[] = {"<creature>", "<name>",  "<shortdesc>",
                                     "<longdesc>", "<image>", "<flipsec>"};

// parseWhole decides what counts as a number, and its value is thrown away. A null token is no
// number.
bool isWholeNumber(const char* token) {
    int32_t v;
    return token && parseWhole(token, v);
}

// Only the outer characters are judged, so "<>" and "<na me>" both pass. The length is tested
// first, with null counting as 0, so that token[n - 1] is never read for an empty token.
bool isTag(const char* token) {
    const size_t n = token ? std::strlen(token) : 0;
    return n >= 2 && token[0] == '<' && token[n - 1] == '>';
}

// The marker has to be the whole token: "-5" and "?Why" are not markers, and onQuestions deals
// with such glued forms when they are skipped.
bool isEntryMarker(const char* token) {
    return token && (std::strcmp(token, "?") == 0 || std::strcmp(token, ":") == 0 ||
                     std::strcmp(token, "-") == 0);
}

// The ranges in these texts have to agree with the tests in valueFitsCalculator. The default text
// is never shown, because there every value fits and no message is built.
std::string calculatorRange() {
    switch (settings.calculator) {
        case Calculator::tessor:
            return "tessor counts only the weights -1, 1 and 3 (0 is neutral)";
        case Calculator::kolm:
            return "kolm reads positions 0 to 3";
        case Calculator::alt_varden:
            return "alt_varden reads positions 0 to 5";
        default:
            return "";
    }
}

// Under tessor the accepted values have a gap: 2 is refused although 1 and 3 pass, while kolm
// accepts 2 and refuses -1. A calculator without a case of its own accepts every value, so no
// range warning appears for it.
bool valueFitsCalculator(int32_t v) {
    switch (settings.calculator) {
        case Calculator::tessor:
            return v == -1 || v == 0 || v == 1 || v == 3;
        case Calculator::kolm:
            return v >= 0 && v <= 3;
        case Calculator::alt_varden:
            return v >= 0 && v <= 5;
        default:
            return true;
    }
}

}  // namespace

// Besides reporting, this remembers where each creature and parameter was first recorded.
// checkLoaded runs on the finished tables and needs those offsets to place its own warnings in the
// statistics file.
void Linter::onStatistics(const ReadEvent& e) {
    State& s = *state_;
    switch (e.note) {
        case ReadNote::nameCut:
            report(e.offset, Severity::warning,
                   "this name is longer than 31 characters and is cut to " + shown(e.token));
            return;
        case ReadNote::statRecord: {
            // emplace leaves an existing entry alone, so later records of the same creature do not
            // move the remembered place. A negative index stands for no creature and is not
            // stored.
            if (e.index >= 0) s.firstRecord.emplace(e.index, e.offset);
            const int32_t p = findParameter(e.key);
            if (p >= 0) s.parameterAt.emplace(p, e.offset);
            // The no-value number is tested before the range, so that 32000 gets its own
            // explanation instead of being called out of range for the calculator as well.
            if (e.number == NO_VALUE) {
                report(e.offset2, Severity::warning, "the value 32000 reads as no value at all");
            } else if (!valueFitsCalculator(e.number)) {
                report(e.offset2, Severity::warning,
                       "the value " + std::to_string(e.number) + " of " + shown(e.key) +
                           " is outside what the calculator reads: " + calculatorRange());
            }
            return;
        }
        case ReadNote::statsStopped: {
            const std::string& bytes = files_[s.file].bytes;
            // A stop at or past the last byte leaves no word to quote, so the record is simply
            // incomplete. Returning here also keeps the offset inside the bytes for the scan
            // below.
            if (e.offset >= static_cast<long>(bytes.size())) {
                report(e.offset, Severity::error,
                       "the file ends inside a record: a record is a creature, a group, a "
                       "parameter and a whole number");
                return;
            }
            size_t end = static_cast<size_t>(e.offset);
            // The offending word is cut from the raw bytes up to the next blank or the end of the
            // file, so "12x 5" yields "12x". The cast matters because isspace is undefined for
            // negative char values, which bytes above 127 can become.
            while (end < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[end])))
                ++end;
            const std::string word =
                bytes.substr(static_cast<size_t>(e.offset), end - static_cast<size_t>(e.offset));
            report(e.offset, Severity::error,
                   shown(word.c_str()) +
                       " is not a whole number: the record ends the reading, and the rest of "
                       "the file is ignored");
            return;
        }
        case ReadNote::creatureTableFull:
            report(e.offset, Severity::error,
                   "more than 128 creatures: the record of " + shown(e.token) + " is ignored");
            return;
        case ReadNote::parameterTableFull:
            report(e.offset, Severity::error,
                   "more than 256 parameters: the record of " + shown(e.token) + " is ignored");
            return;
        case ReadNote::groupTableFull:
            report(e.offset, Severity::error,
                   "more than 64 groups: the record with group " + shown(e.token) + " is ignored");
            return;
        // In this note e.index is a group's index, unlike in statRecord, where it is the
        // creature's.
        case ReadNote::parameterOtherGroup:
            report(e.offset, Severity::warning,
                   "parameter " + shown(e.key) + " is listed under group " + shown(e.token) +
                       " here, but stays in group " + shown(groupNames[e.index]) +
                       " where it was first listed");
            return;
        default:
            return;
    }
}

// The creature selected last is kept in the state, because the tag values that follow belong to
// it. Only skipped tokens honour `suppressed`; selections and tag values are handled whatever it
// says.
void Linter::onCreatures(const ReadEvent& e, bool suppressed) {
    State& s = *state_;
    switch (e.note) {
        case ReadNote::creatureSelected:
            s.current = e.number;
            // Remembering the failed selection keeps the values after it from being reported as
            // standing before the first <creature>; the unknown name has already been reported
            // once.
            s.unknownCreature = e.number < 0;
            if (e.number >= 0) {
                // A creature entered twice keeps the place of its first entry, which is where
                // checkLoaded reports missing fields.
                s.entryAt.emplace(e.number, e.offset);
            } else {
                report(e.offset, Severity::error,
                       "unknown creature " + shown(e.token) +
                           ": the statistics file does not name it, so its entries are ignored");
            }
            return;
        case ReadNote::tagValue:
            // With "<name> <shortdesc> text", <shortdesc> becomes the name and "text" is then
            // skipped. Setting suppressNext keeps that skipped word from producing a second
            // message for the same mistake.
            if (isTag(e.token)) {
                report(e.offset, Severity::error,
                       std::string(e.key) + " has no value: the tag " + shown(e.token) +
                           " is taken as its value, and the value after it is ignored");
                s.suppressNext = true;
                return;
            }
            if (e.number == 0 && !s.unknownCreature) {
                report(e.offset, Severity::warning,
                       std::string(e.key) + " before the first <creature> is ignored");
            }
            // Plain assignment, not emplace, so the last <image> of a creature wins and
            // checkPictures points at that one. A value that was ignored, with number 0, leaves no
            // place behind.
            if (e.number != 0 && std::strcmp(e.key, "<image>") == 0)
                s.imageAt[s.current] = e.offset;
            // Only a token without any characters means the end of the file: an empty text written
            // as "" still carries its opening quote. The else keeps the <flipsec> test from also
            // complaining about that missing value.
            if (e.token[0] == 0) {
                report(e.offset, Severity::warning,
                       "the file ends where the value of " + std::string(e.key) + " should be");
            } else if (std::strcmp(e.key, "<flipsec>") == 0 &&
                       !namesEqual(skipLeadingQuote(e.token), "yes") &&
                       !namesEqual(skipLeadingQuote(e.token), "no")) {
                report(e.offset, Severity::warning,
                       "<flipsec> reads " + shown(e.token) + " as 'no': only 'yes' sets it");
            }
            return;
        case ReadNote::creatureTokenSkipped:
            if (suppressed) return;
            // This test has to come before the plain unknown-tag case, which would also match "<na
            // me>" and would offer a spelling instead of naming the blanks as the cause.
            if (isTag(e.token) && std::strpbrk(e.token, " \t") != nullptr) {
                report(e.offset, Severity::error,
                       "the tag " + shown(e.token) +
                           " has blanks inside its brackets: it is ignored, and so is its value");
                s.suppressNext = true;
            } else if (isTag(e.token)) {
                std::vector<std::string> tags(std::begin(kCreatureTags), std::end(kCreatureTags));
                report(e.offset, Severity::error,
                       "unknown tag " + shown(e.token) + " is ignored, and so is its value" +
                           suggestion(e.token, tags));
                // The value after the unknown tag will be skipped too, and would otherwise be
                // reported as following no tag.
                s.suppressNext = true;
            } else {
                report(e.offset, Severity::warning,
                       shown(e.token) + " follows no tag and is ignored");
            }
            return;
        default:
            return;
    }
}

// A skipped word is held in pendingWord until the next event tells what it was, so each call
// settles the word left by an earlier one before it looks at its own event.
void Linter::onQuestions(const ReadEvent& e, bool suppressed) {
    State& s = *state_;
    // A skipped word followed by a number is an effect on a parameter that does not exist.
    if (s.pendingWord) {
        // The pair is copied out before the reset, which destroys the stored string that the
        // messages below still need.
        const auto [offset, word] = *s.pendingWord;
        s.pendingWord.reset();
        // For "speed 3" with an unknown speed, the word was held and the number arrives now; one
        // error covers both, and the return keeps 3 from being reported again. A quoted number
        // does not count as an amount.
        if (e.note == ReadNote::questionTokenSkipped && isWholeNumber(e.token) &&
            !isQuoted(e.token)) {
            report(offset, Severity::error,
                   "unknown parameter " + shown(word.c_str()) +
                       ": the statistics file does not list it, so this effect is ignored");
            return;
        }
        // Anything else shows that the word stood alone. There is no return here, because the
        // current event still needs its own handling below.
        report(offset, Severity::warning, shown(word.c_str()) + " is not an entry and is ignored");
    }
    switch (e.note) {
        case ReadNote::questionAdded:
            s.questionAt.emplace(e.number, e.offset);
            return;
        case ReadNote::questionDropped:
            report(e.offset, Severity::error,
                   "more than 512 questions: this one is dropped with its answers and effects");
            return;
        case ReadNote::answerRead:
            // In this note e.token is the answer's text and e.key its comment. When the text is
            // really a marker, the comment is misplaced as well, so the return stops after one
            // message.
            if (isEntryMarker(e.token)) {
                report(e.offset, Severity::error,
                       "the answer has no text: the marker " + shown(e.token) +
                           " after it is taken as its text");
                return;
            }
            // In an answer "Yes" followed by speed 2, a known parameter name without quotes is
            // taken to be an effect that slid into the comment's place. In quotes the same word is
            // a legitimate comment, and the empty key is left to the last branch.
            if (!isQuoted(e.key) && e.key[0] != 0 && findParameter(e.key) >= 0) {
                report(e.offset2, Severity::error,
                       "the answer has no comment: the effect name " + shown(e.key) +
                           " is taken as its comment, and the effect is lost (write \"\" for an "
                           "empty comment)");
                s.suppressNext = true;  // the amount is then skipped as an unknown word
            } else if (isEntryMarker(e.key)) {
                report(e.offset2, Severity::error,
                       "the answer has no comment: the next entry's " + shown(e.key) +
                           " is taken as its comment, and that entry is lost (write \"\" for an "
                           "empty comment)");
                // What followed the swallowed marker no longer belongs to an entry, so its skip is
                // a consequence of this error.
                s.suppressNext = true;
            } else if (e.key[0] == 0) {
                report(e.offset, Severity::warning, "the file ends before the answer's comment");
            }
            return;
        case ReadNote::answerAdded:
            s.answerAt.emplace(e.number, e.offset);
            return;
        case ReadNote::answerDropped:
            // e.number tells why the answer was refused: nothing to attach it to, or no room left.
            // Other values are passed over in silence.
            if (e.number == kNoEntryYet)
                report(e.offset, Severity::error, "an answer before the first question is ignored");
            else if (e.number == kTableFull)
                report(e.offset, Severity::error,
                       "more than 2048 answers: this one is dropped with its effects");
            return;
        case ReadNote::effectAdded:
            // An effect goes to answer e.number, which should belong to the newest question. If
            // questionCount is 5 but the answer's questionIndex is 3, question 4 has no answer yet
            // and the effect landed one question too early. The range test comes first to protect
            // the access to answers.
            if (e.number >= 0 && e.number < answerTotal &&
                answers[e.number].questionIndex != questionCount - 1) {
                report(e.offset, Severity::error,
                       "an effect before the question's first answer: it is added to the last "
                       "answer of the previous question");
            }
            return;
        case ReadNote::effectDropped:
            if (e.number == kNoEntryYet)
                report(e.offset, Severity::error, "an effect before the first answer is ignored");
            else if (e.number == kTableFull)
                report(e.offset, Severity::error, "more than 512 effects: this one is ignored");
            return;
        case ReadNote::effectNotNumber:
            // Quotes get a message of their own, since "3" in quotes looks like a number and
            // calling it no whole number would puzzle the user.
            if (isQuoted(e.token)) {
                report(e.offset, Severity::error,
                       "quoted amount " + shown(e.token) + ": the effect on " + shown(e.key) +
                           " is ignored (write the number without quotes)");
            } else {
                report(e.offset, Severity::error,
                       shown(e.token) + " is not a whole number: the effect on " + shown(e.key) +
                           " is ignored, and " + shown(e.token) + " is consumed");
            }
            return;
        case ReadNote::questionTokenSkipped: {
            if (suppressed) return;
            const char* t = e.token;
            // The order of these tests matters: the glued markers are picked out first, and a
            // stray "-5" is exempted from the second one so that it reaches the number case
            // further down.
            if (t[0] == '?' && t[1] != 0) {
                report(e.offset, Severity::error,
                       "'?' glued to the question: it is not read as a question, and the "
                       "answers after it go to the previous question; put a blank after '?'");
            } else if (t[0] == '-' && t[1] != 0 && !isWholeNumber(t)) {
                report(e.offset, Severity::error,
                       "'-' glued to the answer: it is not read as an answer and is lost, and "
                       "its comment is ignored; put a blank after '-'");
                // The comment of the lost answer is skipped next and is already covered by this
                // message.
                s.suppressNext = true;
            } else if (isQuoted(t)) {
                report(e.offset, Severity::warning,
                       "the text " + shown(t) +
                           " belongs to no entry and is ignored (is a '?' or ':' missing?)");
            } else if (isWholeNumber(t)) {
                report(e.offset, Severity::warning,
                       "the number " + shown(t) + " follows no effect name and is ignored");
            } else {
                // It may be the name of an unknown parameter or just a stray word, and only the
                // next event can tell, so nothing is reported yet.
                s.pendingWord = std::make_pair(e.offset, std::string(t));
            }
            return;
        }
        default:
            return;
    }
}

// This needs the tables filled and the offsets gathered by the three handlers above. It looks for
// what is absent, which no single reading event can show.
void Linter::checkLoaded() {
    State& s = *state_;
    const int32_t creatureN = creaturesInUse();
    // Without a creature file that was really read, every creature would look as if it lacked an
    // entry, so the whole loop is skipped.
    const bool creatureFileRead = s.creatureFileSeen && !files_[s.creatureFile].missing;
    for (int32_t c = 0; c < creatureN && creatureFileRead; ++c) {
        const std::string id = shown(creatures[c].id);
        auto entry = s.entryAt.find(c);
        if (entry == s.entryAt.end()) {
            auto record = s.firstRecord.find(c);
            // With neither an entry nor a record there is no place in a file to point at, so the
            // creature is passed over.
            if (record == s.firstRecord.end()) continue;
            reportIn(s.statsFile, record->second, Severity::warning,
                     "creature " + id +
                         " has no entry in the creature file: no name, descriptions or picture");
            continue;
        }
        std::string missing;
        // Only a field that was never set, a null pointer, counts as missing; an empty text does
        // not. The tags are joined into one message, so a creature without name and image gives
        // "<name>, <image>".
        auto need = [&](const vstring& field, const char* tag) {
            if (field.get() == nullptr) missing += missing.empty() ? tag : std::string(", ") + tag;
        };
        need(creatures[c].name, "<name>");
        need(creatures[c].shortdesc, "<shortdesc>");
        need(creatures[c].longdesc, "<longdesc>");
        need(creatures[c].image, "<image>");
        if (!missing.empty())
            reportIn(s.creatureFile, entry->second, Severity::warning,
                     "creature " + id + " has no " + missing);
    }

    // Parameters that no answer moves tell nothing about the user.
    const int32_t parameterN = parametersInUse();
    std::vector<bool> moved(static_cast<size_t>(parameterN), false);
    for (int32_t i = 0; i < effectsInUse(); ++i) {
        const int32_t p = answerEffects[i].parameter;
        // Effects whose parameter index lies outside the table are left out, so they cannot write
        // past the end of `moved`.
        if (p >= 0 && p < parameterN) moved[static_cast<size_t>(p)] = true;
    }
    // If no question file was read there are no effects from it, and each parameter would be
    // reported as never moved.
    if (s.questionFileSeen && !files_[s.questionFile].missing) {
        for (int32_t p = 0; p < parameterN; ++p) {
            auto at = s.parameterAt.find(p);
            if (moved[static_cast<size_t>(p)] || at == s.parameterAt.end()) continue;
            reportIn(s.statsFile, at->second, Severity::warning,
                     "no answer moves parameter " + shown(parameters[p].name) +
                         ": it tells the creatures apart by nothing the user does");
        }
    }

    // Questions: answers per question, in file order.
    const int32_t questionN = questionsInUse();
    // Grouping in one pass over the answers keeps each list in ascending index order, which the
    // search for the first answer too many relies on.
    std::vector<std::vector<int32_t>> answersOf(static_cast<size_t>(questionN));
    for (int32_t a = 0; a < answersInUse(); ++a) {
        const int32_t q = answers[a].questionIndex;
        if (q >= 0 && q < questionN) answersOf[static_cast<size_t>(q)].push_back(a);
    }
    for (int32_t q = 0; q < questionN; ++q) {
        const auto& list = answersOf[static_cast<size_t>(q)];
        if (list.empty()) {
            // count() is asked before operator[], which would otherwise insert a zero offset for
            // an unknown question. The -1 stands for no known place.
            reportIn(s.questionFile, s.questionAt.count(q) ? s.questionAt[q] : -1,
                     Severity::warning, "a question without answers is never asked");
        } else if (list.size() > MAX_ROW_ANSWERS) {
            // Indexes start at 0, so list[MAX_ROW_ANSWERS] is the first answer beyond the limit:
            // of 12 answers, list[10] is the eleventh, and the message points there.
            const int32_t eleventh = list[MAX_ROW_ANSWERS];
            reportIn(s.questionFile, s.answerAt.count(eleventh) ? s.answerAt[eleventh] : -1,
                     Severity::error,
                     "the question has " + std::to_string(list.size()) +
                         " answers: only the first ten are shown, this one and the rest never");
        }
    }
}

}  // namespace cqtool
