#pragma once
// The rules of the board as functions on a snapshot (BoardState): which
// pieces a tap takes with it, which special each group would leave, how the
// board settles (as a list of piece moves), what the refill puts in a cell,
// whether a move is left, the hint, and the reshuffle. They change nothing but
// the snapshot they are given; the board applies and animates their answers.
//
// Neighbours are always looked at in one order: right, left, up, down.
#include <vector>

#include "board/BoardState.h"
#include "level/MapInfo.h"

namespace BoardRules {

constexpr int kNeighbourDx[4] = {1, -1, 0, 0};
constexpr int kNeighbourDy[4] = {0, 0, 1, -1};

// ------------------------------------------------------------------ groups

// The kinds that form colour groups: plain, colour-changing and count-down candies.
bool IsTileCanMatch(OBJECT_ID id);

enum class JoinRule {
    Colour,   // matchable pieces of the start piece's colour (a candy group)
    Special,  // special candies of any colour and type (a special cluster)
    Card,     // cards of the start card's face value (a card group)
};

// The depth-first flood fill every group search is: from `from`, each
// neighbour holding a piece that is not yet in `group` and joins by `rule`
// is appended and followed at once. `group` already holds the start cell(s);
// the start cell itself is not tested (a cell without a piece has no group
// beyond itself).
void FloodFill(const BoardState& state, CellRef from, CellList& group, JoinRule rule);
// `group` := `start` and everything that joins it.
void FindCandyGroup(const BoardState& state, CellRef start, CellList& group);
void FindSpecialCluster(const BoardState& state, CellRef start, CellList& group);
void FindCardGroup(const BoardState& state, CellRef start, CellList& group);

// What tapping a colour group of `n` cells leaves on the tapped cell: NONE
// for 1 to 4 (1 is no move at all), `lineMark` for 5-6, BOMB for 7-9,
// RAINBOW from 10.
OBJECT_SPECIAL_TYPE SpecialForGroupSize(int n, OBJECT_SPECIAL_TYPE lineMark);

// The marking pass: every candy group is given the special it would make,
// chosen for its first-scanned cell (smallest column, then smallest row). A
// group of five or six keeps the line direction that cell already shows and
// draws a fresh one (even odds) otherwise. Every special learns whether
// another special touches it by an edge.
struct MarkPlan {
    struct Mark {
        CellRef cell;
        OBJECT_SPECIAL_TYPE mark;
    };
    struct Alert {
        CellRef cell;
        bool alert;
    };
    // In the order the pass gives them: group by group, each in discovery order.
    std::vector<Mark> marks;
    std::vector<Alert> alerts;  // the specials, x outer, y inner
};
void PlanMarks(const BoardState& state, MarkPlan& plan, CellList& scratch);

// A move exists: some cell takes a tap that plays (TappableGroupSize): a
// special, a card group, or a candy group tapped from outside a basket.
bool HasMove(const BoardState& state, CellList& scratch);
// The largest candy group of two or more, the first found of equal ones
// (cells x outer, y inner); empty when there is none.
void FindHint(const BoardState& state, CellList& best, CellList& scratch);
// The group a tap on the cell would play, the way the level bot sees it: a
// card group, a special cluster, or a candy group of an unblocked matchable
// piece; 0 for a tap that plays nothing (a lone candy or card, a basket, a
// blocker, an empty cell). A lone special plays alone (1).
int TappableGroupSize(const BoardState& state, CellRef cell, CellList& scratch);

// ---------------------------------------------------------------- settling

// One piece changing cells: a fall straight down (`rows` cells), or a passage
// through a portal (`portal`, entry `from`, exit `to`, shown as a fall of one).
struct PieceMove {
    CellRef from, to;
    int rows = 0;
    bool portal = false;
};

// Gravity for one cell: its piece drops into the lowest empty enabled cell
// below it, passing holes, stopped by blocked cells, baskets and occupied
// cells. A blocked cell, a basket or an empty cell gives nothing.
void PlanFall(BoardState& state, CellRef cell, std::vector<PieceMove>& moves);
// Gravity over the whole board (columns left to right, each from the bottom),
// then, when `portals`, the portal pass.
void PlanSettle(BoardState& state, bool portals, std::vector<PieceMove>& moves);
// The portal pass: a piece on a portal entry drops out of its exit when the
// exit is empty, enabled and not a basket, then goes on falling below it, the
// column above the entry comes down, and the pass starts again. A piece fixed
// to its cell or held by a basket stays, and a piece passes each portal at
// most once per settling, so that portals feeding each other end.
void PlanPortals(BoardState& state, std::vector<PieceMove>& moves);

// ------------------------------------------------------------------ refill

// The cells the refill fills, in its order: columns left to right, each from
// the top down to the first blocked, basket or occupied cell, holes passed over.
void RefillCells(const BoardState& state, CellList& cells);

// What the refill is short of on the board. The goal counts come from the
// goals, the board counts from the snapshot.
struct RefillNeeds {
    bool cardMode = false, dtbMode = false, balloonColorMode = false, mushroomColorMode = false, octopusMode = false;
    int cards = 0, dropToBottom = 0, balloonColor = 0, mushroomColor = 0;  // goal pieces still needed
    int bubbles = 0;                                                       // bubble layers still needed
    // Pieces collected since the last refill, for the first goal of each kind.
    int collectedDropToBottom = 0, collectedBalloonColor = 0, collectedMushroomColor = 0;
};
struct RefillQuota {
    int quota = 0;  // goal pieces to make in this refill, shared by every kind
    bool card = false, dropToBottom = false, balloonColor = false, mushroomColor = false, octopus = false;
    // The goal piece the next open cell gets while the quota lasts (the
    // first short kind in the order above); NONE for an ordinary refill.
    OBJECT_ID Next() const;
};
// Each mode that is short of its goal piece sets the one quota, later modes
// overwriting earlier ones: cards up to the goal; drop-to-bottom pieces,
// coloured balloons and mushrooms one for each collected since the last
// refill (one to start with when none is on the board), never more than the
// goal still lacks; one octopus while bubbles plus nine per octopus fall short.
RefillQuota PlanRefillQuota(const BoardState& state, const RefillNeeds& needs);

// The spawn-list index for a roll r in 0..99: the first band of percentages
// holding r, 0 when none does. Always an index of the list (0 when empty);
// without percentages every entry gets an equal share; bands beyond the
// spawn list lead nowhere.
int SpawnIndexForRoll(int entries, const std::vector<int32_t>* percent, int r);
// The ordinary refill of cell (x, y): the spawn entry of a neighbour's kind
// and colour when its group is one short of line-clearer size (3 to 5 on the
// right, exactly 4 on the left or below), else a roll of the seeded random
// source through the percentages. -1 when nothing spawns.
int ChooseRefill(const BoardState& state, int x, int y, const std::vector<MapObject>& spawn,
                 const std::vector<int32_t>* percent, CellList& scratch);

// --------------------------------------------------------------- reshuffle

// One reshuffle of the matchable candies, planned on the snapshot: two
// candies of the first colour that has two go to the first two pool cells
// that touch, the first of them outside a basket so that the pair can be
// tapped, then the rest are shuffled at random. Cards, specials and
// blockers keep their cells.
struct ReshufflePlan {
    bool possible = false;                           // some colour has two candies
    std::vector<std::pair<CellRef, CellRef>> swaps;  // in order
    CellList candies;                                // every candy cell, x outer, y inner
};
void PlanScramble(BoardState& state, ReshufflePlan& plan);

}  // namespace BoardRules
