/*
 * Turns bot plays made under a generous probe limit into a move limit and star thresholds, then
 * steers the level's tuning. BalanceLevel picks the limit from the wins, and PlayUnderLimit
 * restates a probe play as if that limit had applied. BandMiss gives the win rate's signed
 * distance from the target band, whose sign tells NextTuning whether to ask for an easier or a
 * harder level.
 */
#include "Balance.h"

#include <algorithm>
#include <cmath>

#include "LevelGen.h"
#include "level/MapInfoOp.h"

// Each started group of five moves left pays 50000, so 5 left give 50000 and 6 give 100000.
int BonusForMovesLeft(int movesLeft) { return movesLeft <= 0 ? 0 : 50000 * ((movesLeft + 4) / 5); }

namespace {

struct Win {
    int used;       // moves the win took
    int baseScore;  // its score without the bonus for moves left
};

// The rate is over all plays, so losses in the probe count against it.
double WinRateAt(const std::vector<Win>& wins, size_t plays, int moves) {
    size_t n = 0;
    for (const Win& w : wins) n += w.used <= moves;
    return plays ? double(n) / double(plays) : 0.0;
}

int RoundedDown(double score) { return std::max(500, int(score / 500.0) * 500); }

}  // namespace

BalanceResult BalanceLevel(const std::vector<BotPlay>& plays, int probeMoves, const BalanceTarget& target) {
    BalanceResult r;
    std::vector<Win> wins;
    for (const BotPlay& p : plays)
        if (p.end == BotPlay::End::Won) {
            // Keeps the moves used between 1 and probeMoves.
            const int left = std::clamp(p.movesLeft, 0, probeMoves - 1);
            wins.push_back({probeMoves - left, p.score - BonusForMovesLeft(left)});
        }
    // At least a tenth of the plays must win to say anything about the level.
    if (wins.size() * 10 < plays.size() || wins.empty()) return r;
    r.winnable = true;
    std::sort(wins.begin(), wins.end(), [](const Win& a, const Win& b) { return a.used < b.used; });
    // The quickest twentieth sets the pace, so one lucky win among many doesn't: of 30 wins,
    // ceil(1.5) takes the second quickest.
    const size_t rank = std::max<size_t>(1, size_t(std::ceil(0.05 * double(wins.size()))));
    r.bestMoves = wins[rank - 1].used;

    const int fewest = std::max(target.minMoves, std::min(target.keptMoves, probeMoves));
    int moves = std::max(fewest, int(std::ceil(r.bestMoves * (1.0 + target.slack))));
    moves = std::min(moves, probeMoves);
    const double lo = target.winRate - target.band, hi = target.winRate + target.band;
    while (moves < probeMoves && WinRateAt(wins, plays.size(), moves) < lo) ++moves;
    while (moves > std::max(fewest, r.bestMoves) && WinRateAt(wins, plays.size(), moves - 1) > hi) --moves;
    // The loop above stops once one move fewer is no longer over the band. This takes that last
    // step only if it lands inside: with a band of 0.5 to 0.6, a rate of 0.7 falling to 0.55 is
    // taken, to 0.45 is not.
    while (moves > std::max(fewest, r.bestMoves) && WinRateAt(wins, plays.size(), moves) > hi &&
           WinRateAt(wins, plays.size(), moves - 1) >= lo)
        --moves;
    r.moves = std::clamp(moves, 1, kMaxMoves);
    r.winRate = WinRateAt(wins, plays.size(), r.moves);

    // The scores of the wins at that limit, the moves left turned to points.
    std::vector<int> scores;
    for (const Win& w : wins)
        if (w.used <= r.moves) scores.push_back(w.baseScore + BonusForMovesLeft(r.moves - w.used));
    std::sort(scores.begin(), scores.end());
    auto at = [&](double f) {
        const size_t k = std::min(scores.size() - 1, size_t(std::floor(f * double(scores.size() - 1))));
        return double(scores[k]);
    };
    // Two stars for a win better than the weaker 40 %, three for one among
    // the best fifth; the bar ends a little past the best win.
    r.star1 = RoundedDown(at(0.40));
    r.star2 = std::max(r.star1 + 500, RoundedDown(at(0.80)));
    r.star3 = std::max(r.star2 + 500, RoundedDown(at(1.0) * 1.05));
    // Capping from the top down keeps the three thresholds strictly rising.
    r.star3 = std::min(r.star3, kMaxStarScore);
    r.star2 = std::min(r.star2, r.star3 - 1);
    r.star1 = std::min(r.star1, r.star2 - 1);
    return r;
}

BotPlay PlayUnderLimit(const BotPlay& probe, int probeMoves, const MapTarget& target) {
    BotPlay p = probe;
    if (probe.end == BotPlay::End::Won) {
        const int left = std::clamp(probe.movesLeft, 0, probeMoves - 1);
        const int used = probeMoves - left;
        if (used <= target.m_Moves) {
            p.movesLeft = target.m_Moves - used;
            p.score = probe.score - BonusForMovesLeft(left) + BonusForMovesLeft(p.movesLeft);
            // A win earns one star by itself, so m_Star1 is the bar for the second star.
            p.stars = 1 + (p.score >= target.m_Star1) + (p.score >= target.m_Star2);
            return p;
        }
    }
    if (p.end == BotPlay::End::Won || p.end == BotPlay::End::Lost) {
        p.end = BotPlay::End::Lost;
        p.turns = std::min(p.turns, target.m_Moves);
        p.movesLeft = 0;
        p.stars = 0;
    }
    return p;
}

double BandMiss(const BalanceResult& r, const BalanceTarget& target) {
    const double lo = target.winRate - target.band, hi = target.winRate + target.band;
    // Lower than any miss a measured rate can give, so an unwinnable level ranks as the worst.
    if (!r.winnable) return -1.0 - lo;
    if (r.winRate < lo - 1e-9) return r.winRate - lo;
    if (r.winRate > hi + 1e-9) return r.winRate - hi;
    return 0.0;
}

std::optional<LevelTuning> NextTuning(double miss, const LevelTuning& now, const std::vector<LevelTuning>& tried) {
    if (miss == 0.0) return std::nullopt;
    const LevelTuning next = miss < 0 ? LevelGen::Easier(now) : LevelGen::Harder(now);
    // Refusing tunings already tried stops the search from swinging between two neighbours
    // forever.
    if (next == now || std::find(tried.begin(), tried.end(), next) != tried.end()) return std::nullopt;
    return next;
}
