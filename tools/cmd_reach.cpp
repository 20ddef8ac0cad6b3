// `reach`: for every creature, whether some set of answers makes it the best match, and the
// second, with one such answer set: for the best place the clearest one found, the set where the
// creature leads its nearest rival by the most. Small questionnaires are enumerated completely;
// larger ones are searched by coordinate ascent on the creature's margin over its rivals.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

#include "base/cp1251.h"
#include "data/creatures.h"
#include "tools/answer_sheet.h"
#include "tools/commands.h"
#include "tools/options.h"
#include "tools/random.h"

namespace cqtool {
namespace {

constexpr double kExactLimit = 1e6;  // answer sets enumerated completely
constexpr uint64_t kDefaultRestarts = 20;
constexpr int kMaxSweeps = 100;

enum class Method { automatic, exact, search };
enum Place { kBest = 0, kSecond = 1 };

struct Options {
    std::optional<Calculator> calculator;
    std::string variant;
    Method method = Method::automatic;
    uint64_t restarts = kDefaultRestarts;
    uint64_t seed = 1;
    bool json = false;
};

using Positions = std::vector<int32_t>;

Positions positionsOf(const AnswerSheet& sheet) {
    Positions positions(static_cast<size_t>(sheet.rows()));
    for (int32_t r = 0; r < sheet.rows(); ++r)
        positions[static_cast<size_t>(r)] = sheet.position(r);
    return positions;
}

// What was found: per creature and place, one answer set, or none; for the best place, with the
// lead it gives the creature over its nearest rival.
struct Findings {
    std::vector<std::optional<Positions>> place[2];
    std::vector<int64_t> lead;
    int32_t missing = 0;

    explicit Findings(int32_t creatures) {
        for (auto& p : place) p.assign(static_cast<size_t>(creatures), std::nullopt);
        lead.assign(static_cast<size_t>(creatures), 0);
        missing = 2 * creatures;
    }
    bool has(int32_t c, Place p) const { return place[p][static_cast<size_t>(c)].has_value(); }
    void note(int32_t c, Place p, const AnswerSheet& sheet) {
        if (c < 0 || has(c, p)) return;
        place[p][static_cast<size_t>(c)] = positionsOf(sheet);
        --missing;
    }
    // The set on the sheet makes c the best match with this lead: kept when it is the largest,
    // and of equally clear sets the first in row order (the lowest position in the first row
    // where they differ), whatever order they were found in.
    void noteLead(int32_t c, int64_t by, const AnswerSheet& sheet) {
        if (c < 0) return;
        const size_t i = static_cast<size_t>(c);
        if (!has(c, kBest)) {
            note(c, kBest, sheet);
        } else if (by > lead[i] || (by == lead[i] && positionsOf(sheet) < *place[kBest][i])) {
            place[kBest][i] = positionsOf(sheet);
        } else {
            return;
        }
        lead[i] = by;
    }
    // Records the places of a verdict the program's own scoring gave.
    void noteVerdict(const Verdict& v, const AnswerSheet& sheet) {
        note(v.best, kBest, sheet);
        note(v.second, kSecond, sheet);
    }
};

double answerSets(const AnswerSheet& sheet) {
    double n = 1;
    for (int32_t r = 0; r < sheet.rows(); ++r) n *= sheet.choices(r);
    return n;
}

// How far the best of the adjusted scores leads the next one.
int64_t leadOf(const int64_t* a, int32_t count, int32_t best) {
    int64_t next = std::numeric_limits<int64_t>::min();
    for (int32_t o = 0; o < count; ++o)
        if (o != best) next = std::max(next, a[o]);
    return next == std::numeric_limits<int64_t>::min() ? a[best] : a[best] - next;
}

// Every answer set in turn, like an odometer over the rows; each one's best match keeps the set
// that gives it the largest lead.
void enumerate(AnswerSheet& sheet, Findings& found) {
    const int32_t count = creaturesInUse();
    int64_t a[MAX_CREATURES];
    for (;;) {
        const Verdict v = sheet.verdict();
        found.noteVerdict(v, sheet);
        if (v.best >= 0) {
            sheet.adjustedScores(a);
            found.noteLead(v.best, leadOf(a, count, v.best), sheet);
        }
        int32_t r = sheet.rows() - 1;
        for (; r >= 0; --r) {
            const int32_t next = sheet.position(r) + 1;
            if (next < sheet.choices(r)) {
                sheet.choose(r, next);
                break;
            }
            sheet.choose(r, 0);
        }
        if (r < 0) return;
    }
}

// How far creature `c` is from taking `place`, as (worst margin, sum of shortfalls); the
// place is taken exactly when the worst margin is above 0. A margin of a over b is positive
// when a ranks above b: a higher score, or an equal one and an earlier place in the table.
struct Goal {
    int64_t worst;
    int64_t shortfall;
    bool operator>(const Goal& o) const {
        return worst != o.worst ? worst > o.worst : shortfall > o.shortfall;
    }
    bool reached() const { return worst > 0; }
};

int64_t margin(const int64_t* a, int32_t over, int32_t under) {
    return a[over] - a[under] + (over < under ? 1 : 0);
}

Goal goal(const int64_t* a, int32_t count, int32_t c, Place place) {
    Goal g{a[c], std::min<int64_t>(a[c], 0)};
    auto term = [&g](int64_t m) {
        g.worst = std::min(g.worst, m);
        g.shortfall += std::min<int64_t>(m, 0);
    };
    int32_t leader = -1;  // the rival that has to stay ahead for a second place
    if (place == kSecond) {
        for (int32_t o = 0; o < count; ++o)
            if (o != c && (leader < 0 || a[o] > a[leader])) leader = o;
        if (leader < 0) return Goal{std::numeric_limits<int64_t>::min(), 0};
        term(margin(a, leader, c));
    }
    for (int32_t o = 0; o < count; ++o)
        if (o != c && o != leader) term(margin(a, c, o));
    return g;
}

// Coordinate ascent from random starts: each step puts one row on the answer that serves the
// goal best, until a full sweep changes nothing. A second place is done once one is found; for
// the best place the climb goes on to the top, from every start, and the clearest lead counts.
void search(AnswerSheet& sheet, Findings& found, uint64_t restarts, uint64_t seed) {
    const int32_t count = creaturesInUse();
    Random random(seed);
    std::vector<int32_t> order(static_cast<size_t>(sheet.rows()));
    std::iota(order.begin(), order.end(), 0);
    int64_t a[MAX_CREATURES];

    auto evaluate = [&](int32_t c, Place place) {
        sheet.adjustedScores(a);
        int32_t best, second;
        rankAdjusted(a, count, best, second);
        // Any place seen on the way counts, once the program's scoring confirms it.
        if ((best >= 0 && !found.has(best, kBest)) || (second >= 0 && !found.has(second, kSecond)))
            found.noteVerdict(sheet.verdict(), sheet);
        return goal(a, count, c, place);
    };

    for (int32_t c = 0; c < count; ++c) {
        for (Place place : {kBest, kSecond}) {
            const bool clearest = place == kBest;
            auto done = [&] { return !clearest && found.has(c, place); };
            for (uint64_t start = 0; start < restarts && !done(); ++start) {
                for (int32_t r = 0; r < sheet.rows(); ++r)
                    sheet.choose(r, static_cast<int32_t>(
                                        random.below(static_cast<uint32_t>(sheet.choices(r)))));
                Goal current = evaluate(c, place);
                for (int sweep = 0; sweep < kMaxSweeps && !done(); ++sweep) {
                    for (size_t i = order.size(); i > 1; --i)
                        std::swap(order[i - 1], order[random.below(static_cast<uint32_t>(i))]);
                    bool moved = false;
                    for (int32_t r : order) {
                        const int32_t kept = sheet.position(r);
                        int32_t chosen = kept;
                        for (int32_t p = 0; p < sheet.choices(r); ++p) {
                            if (p == kept) continue;
                            sheet.choose(r, p);
                            const Goal g = evaluate(c, place);
                            if (g > current) {
                                current = g;
                                chosen = p;
                            }
                        }
                        sheet.choose(r, chosen);
                        moved = moved || chosen != kept;
                        if (done()) break;
                    }
                    if (!moved) break;
                }
                // The top of this climb, when the creature leads there.
                if (clearest && current.reached() && sheet.verdict().best == c) {
                    sheet.adjustedScores(a);
                    found.noteLead(c, leadOf(a, count, c), sheet);
                }
            }
        }
    }
}

std::string positionsText(const Positions& p) {
    std::string s;
    for (int32_t v : p) {
        if (!s.empty()) s += ' ';
        s += std::to_string(v);
    }
    return s.empty() ? "(no question rows)" : s;
}

Json positionsJson(const std::optional<Positions>& p) {
    return p ? Json(*p) : Json(nullptr);
}

int runReach(const Context& ctx, const Options& o) {
    std::string error;
    if (!loadQuestionnaire(ctx, o.variant, o.calculator, error)) return usageError(error);
    if (const std::string note = calculatorNote(o.calculator, o.variant); !note.empty())
        std::cerr << note << "\n";

    const int32_t count = creaturesInUse();
    Findings found(count);
    AnswerSheet sheet;
    const double sets = answerSets(sheet);
    const bool exact =
        o.method == Method::exact || (o.method == Method::automatic && sets <= kExactLimit);
    if (exact)
        enumerate(sheet, found);
    else
        search(sheet, found, o.restarts, o.seed);

    const int32_t rows = sheet.rows();
    if (o.json) {
        Json j;
        j["calculator"] = calculatorWordOf(settings.calculator).word;
        j["rows"] = rows;
        j["answer_sets"] = sets;
        j["method"] = exact ? "exact" : "search";
        j["restarts"] = exact ? Json(nullptr) : Json(o.restarts);
        j["seed"] = exact ? Json(nullptr) : Json(o.seed);
        Json list = Json::array();
        for (int32_t c = 0; c < count; ++c) {
            Json e;
            e["id"] = cq::cp1251ToUtf8(creatures[c].id);
            e["name"] = creatureName(c);
            e["best"] = positionsJson(found.place[kBest][static_cast<size_t>(c)]);
            e["second"] = positionsJson(found.place[kSecond][static_cast<size_t>(c)]);
            e["never_wins"] = !found.has(c, kBest);
            list.push_back(std::move(e));
        }
        j["creatures"] = std::move(list);
        printJson(j);
        return kExitOk;
    }

    std::ostream& out = std::cout;
    char setsText[32];
    std::snprintf(setsText, sizeof setsText, sets < 1e15 ? "%.0f" : "%.3g", sets);
    out << "reach: calculator " << calculatorWordOf(settings.calculator).word << ", " << rows
        << " question rows, " << count << " creatures, " << setsText << " answer sets\n";
    if (exact) {
        out << "method: exact (every answer set scored)\n\n";
    } else {
        out << "method: search (coordinate ascent on the margin over the rivals, " << o.restarts
            << " random starts per creature and place, seed " << o.seed
            << "); a place the search misses may still be reachable\n\n";
    }
    std::vector<std::string> losers;
    for (int32_t c = 0; c < count; ++c) {
        const std::string id = cq::cp1251ToUtf8(creatures[c].id);
        const std::string name = creatureName(c);
        out << id << (name.empty() ? "" : "  " + name) << "\n";
        for (Place place : {kBest, kSecond}) {
            const auto& p = found.place[place][static_cast<size_t>(c)];
            out << (place == kBest ? "  best    " : "  second  ");
            if (p)
                out << "yes  answers: " << positionsText(*p) << "\n";
            else if (place == kBest)
                out << (exact ? "no   never wins\n" : "no   never won in the search\n");
            else
                out << "no\n";
        }
        if (!found.has(c, kBest)) losers.push_back(id);
    }
    out << "\n";
    if (losers.empty()) {
        out << "every creature can be the best match\n";
    } else {
        out << (exact ? "never wins:" : "never won in the search:");
        for (const std::string& id : losers) out << " " << id;
        out << "\n";
    }
    return kExitOk;
}

}  // namespace

Runner declareReach(CLI::App& command) {
    auto o = std::make_shared<Options>();
    addJsonOption(command, o->json);
    addCalculatorOption(command, o->calculator);
    addVariantOption(command, o->variant);
    addWordOption(
        command, "--method",
        [o](const std::string& word) {
            if (word == "auto")
                o->method = Method::automatic;
            else if (word == "exact")
                o->method = Method::exact;
            else if (word == "search")
                o->method = Method::search;
            else
                return false;
            return true;
        },
        "auto, exact or search",
        "exact scores every answer set, search climbs from random starts; auto (the default) "
        "is exact up to a million answer sets");
    addCountOption(command, "--restarts", o->restarts, 1,
                   "random starts per creature and place for the search (default: " +
                       std::to_string(kDefaultRestarts) + ")");
    addSeedOption(command, o->seed);
    return [o](const Context& ctx) { return runReach(ctx, *o); };
}

}  // namespace cqtool
