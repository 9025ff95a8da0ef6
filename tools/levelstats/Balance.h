#pragma once
// Setting a level's move limit and star thresholds from bot plays.
//
// Each level is first played with a generous move limit (the probe). From
// the probe's winning plays the balancing reads the moves the best 5 % of
// them needed: the move limit is those moves plus the slack the level's
// target difficulty names. The win rate at that limit is then checked
// against the target's band and the limit moved until it lies within. As
// long as the bot's taps do not depend on the moves left, a play that won
// with m moves under the probe wins the same way under any limit of m or
// more, so every limit can be judged from the one probe. The star
// thresholds come from the scores those wins reach at the chosen limit
// (each move left over becomes bonus points): a win is one star, a middling
// win two, a strong one three.
#include <optional>
#include <vector>

#include "CampaignPlan.h"
#include "LevelStats.h"
#include "level/MapInfo.h"

struct BalanceTarget {
    double winRate = 0.8;  // the bot's win rate the level should have
    double band = 0.1;     // how far from it the rate may lie
    double slack = 0.3;    // moves above the best-case moves, as a fraction of them
    int minMoves = 10;
    // A hand-made level keeps at least the moves it was made with: the
    // balancing may give it more, never fewer.
    int keptMoves = 0;
};

struct BalanceResult {
    bool winnable = false;  // enough probe plays won to judge the level by
    int bestMoves = 0;      // moves used by the best 5 % of the winning probe plays
    int moves = 0;          // the move limit chosen
    double winRate = 0;     // the win rate the probe predicts at that limit
    int star1 = 0, star2 = 0, star3 = 0;
};

// The points the moves left at a win bring: a star flight of 50000 for
// every five moves, and one more for a remainder.
int BonusForMovesLeft(int movesLeft);

// `plays` were made with `probeMoves` moves.
BalanceResult BalanceLevel(const std::vector<BotPlay>& plays, int probeMoves, const BalanceTarget& target);

// A play made with `probeMoves` moves as it would have gone under the
// target's move limit: won with what is left over when it won within the
// limit, lost otherwise; stars from the target's thresholds.
BotPlay PlayUnderLimit(const BotPlay& probe, int probeMoves, const MapTarget& target);

// How far the win rate at the chosen limit lies outside the target's band:
// 0 within it, negative when too hard, positive when too easy. A level too
// few plays won to balance counts as further below than any that can be.
double BandMiss(const BalanceResult& r, const BalanceTarget& target);

// The next tuning of a level's content after a round of the closed loop: a
// step easier when the level is too hard, harder when it is too easy;
// nothing when it lies within its band, at the end of the steps, or when the
// step leads back to a tuning already measured (the level lies between two
// steps, and the closer of them is kept).
std::optional<LevelTuning> NextTuning(double miss, const LevelTuning& now, const std::vector<LevelTuning>& tried);
