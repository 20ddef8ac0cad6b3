/*
 * Fills in the questionnaire from code and asks the scoring for the outcome, with a repeatable
 * random generator beside it. An AnswerSheet starts by choosing the first answer of each row, and
 * choose() then swaps one row at a time. The choices live in the program's shared answer tables,
 * not in the sheet alone, so two sheets alive at once would disturb each other.
 */
#include "tools/outcomes.h"

#include <algorithm>
#include <charconv>

#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"

namespace cqtool {
namespace {

// Each call moves the state on by a fixed step and then scrambles it, so one seed yields a series
// of unrelated-looking words.
uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k has to be between 1 and 63, since a shift by 64 is undefined.
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

bool parseCalculator(const std::string& word, Calculator& out) {
    const CalculatorWord* c = findCalculatorWord(word.c_str());
    if (c != nullptr) out = c->calculator;
    return c != nullptr;
}

int32_t calculatorSet(Calculator calculator) {
    return calculatorWordOf(calculator).database_set;
}

const char* calculatorWord(Calculator calculator) {
    return calculatorWordOf(calculator).word;
}

// Old choices are cleared before the first answers are recorded. The count is clamped so that the
// loop stays within the table.
AnswerSheet::AnswerSheet() : rows_(std::clamp(QuestionTable.count, 0, MAX_QUESTIONS)) {
    resetAnswerState();
    for (int32_t r = 0; r < rows_; ++r) recordAnswer(r, QuestionTable.rows[r].answerIndex[0]);
}

AnswerSheet::~AnswerSheet() {
    resetAnswerState();
}

int32_t AnswerSheet::choices(int32_t row) const {
    return QuestionTable.rows[row].answerCount;
}

void AnswerSheet::choose(int32_t row, int32_t position) {
    const QuestionRow& r = QuestionTable.rows[row];
    // positions_ still holds the old choice here, so the old mark must be cleared before the new
    // position is stored; otherwise the row would keep two chosen answers.
    answers[r.answerIndex[positions_[row]]].chosen = 0;
    positions_[row] = position;
    recordAnswer(row, r.answerIndex[position]);
}

Verdict AnswerSheet::verdict() {
    return computePlacing();
}

void AnswerSheet::adjustedScores(int64_t* out) {
    // The user's values are gathered anew from the current choices first, because the scores are
    // computed from them.
    accumulateUserValues();
    ::adjustedScores(out);
}

void rankAdjusted(const int64_t* scores, int32_t count, int32_t& best, int32_t& second) {
    const Placing placing = placeScores(scores, count);
    best = placing.best;
    second = placing.second;
}

Random::Random(uint64_t seed) {
    // splitmix64 advances `seed` itself, so the words differ even for seed 0. An all-zero state
    // would make the generator return 0 forever.
    for (uint64_t& s : s_) s = splitmix64(seed);
}

uint64_t Random::next() {
    // The result is taken from the old state, before the steps below change it.
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

uint32_t Random::below(uint32_t bound) {
    // Multiply-and-shift, rejecting the few low products that would favour some results.
    uint64_t product = (next() >> 32) * bound;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < bound) {
        // This is 2^32 modulo bound, computed in 32 bits. For bound 6 it is 4, so low parts 0 to 3
        // are drawn again and each result keeps an equal share. It is always below bound, so the
        // outer test spares most calls the division.
        const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
        while (low < threshold) {
            product = (next() >> 32) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

bool parseCount(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, out);
    return ec == std::errc{} && end == last;
}

}  // namespace cqtool
