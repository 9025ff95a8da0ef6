#pragma once
// The goal-aware bot: plays as a thoughtful casual player would. Where the
// largest-group bot simply takes the biggest group, this one weighs every tap
// by what it does for the goals still open: candies of a goal colour, goal
// blockers next to the group (and other blockers in the way), pieces brought
// down towards their finish cells, count-down candies defused; it builds
// specials from big groups, fires specials where their blast reaches goal
// pieces, and prefers firing touching specials together as a combination.
#include <optional>
#include <utility>
#include <vector>

#include "board/BoardState.h"
#include "level/MapInfo.h"

class Scenario;

// A goal still open: its kind as the level lists it and how many it lacks.
struct GoalNeed {
    MapObject kind;
    int remaining = 0;
};

namespace GoalBot {

// The cell to tap on this board for these goals; nothing when no tap plays.
// Of equally good taps the first (x outer, y inner) wins, so the choice
// depends on the board alone.
std::optional<CellRef> Choose(const BoardState& state, const std::vector<GoalNeed>& goals);

// What a tap on `cell` is worth to the bot (0 for a tap that plays nothing).
double Value(const BoardState& state, CellRef cell, const std::vector<GoalNeed>& goals);

// The goals the level's panel still shows as open.
std::vector<GoalNeed> OpenGoals();

// The bot's tap on the scenario's board.
std::optional<std::pair<int, int>> ChooseTap(Scenario& scenario);

}  // namespace GoalBot
