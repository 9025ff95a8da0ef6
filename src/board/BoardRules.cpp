/*
 * Works out board answers on a snapshot: groups are found by a recursive flood fill, and marks,
 * moves, hints and refill choices are read from those groups. Settling and reshuffling go further
 * and change the snapshot as they plan, so each later step sees the pieces where the earlier ones
 * left them, and the recorded moves or swaps must be replayed in order. Callers lend a scratch
 * list that the group searches overwrite, so its content does not survive the next search. Row 0
 * is the bottom of the board, and falling means a smaller y.
 */
#include "board/BoardRules.h"

#include <algorithm>

#include "platform/Random.h"

namespace BoardRules {

// ------------------------------------------------------------------ groups

bool IsTileCanMatch(OBJECT_ID id) {
    return id == OBJECT_ID::CANDY || id == OBJECT_ID::CANDY_CHANGE_COLOR || id == OBJECT_ID::CANDY_COOLDOWN;
}

// Compares each neighbour with the piece at `from`, not with the original start; as joined pieces
// share its colour or face value, the result is the same. The recursion can go as deep as the
// group is large.
void FloodFill(const BoardState& state, CellRef from, CellList& group, JoinRule rule) {
    const PieceState& own = state.At(from).piece;
    for (int i = 0; i < 4; ++i) {
        const int nx = from.x + kNeighbourDx[i], ny = from.y + kNeighbourDy[i];
        if (!state.InGrid(nx, ny)) continue;
        const CellState& n = state.At(nx, ny);
        // Membership is tested before the rule, and this is what ends the recursion: two joined
        // neighbours would otherwise call each other forever.
        if (!n.hasPiece || group.Contains(state.Index(nx, ny))) continue;
        const PieceState& other = n.piece;
        bool joins = false;
        switch (rule) {
            case JoinRule::Colour: joins = other.color == own.color && IsTileCanMatch(other.id); break;
            case JoinRule::Special: joins = other.id == OBJECT_ID::SPECIAL_CANDY; break;
            // For cards, hp carries the face value, so equal hp is what makes two cards match.
            case JoinRule::Card: joins = other.id == OBJECT_ID::CARD && other.hp == own.hp; break;
        }
        if (!joins) continue;
        const CellRef next{int8_t(nx), int8_t(ny)};
        group.Add(state, next);
        FloodFill(state, next, group, rule);
    }
}

namespace {

// An empty start cell still yields a group of one, so callers check for a piece before they trust
// the size.
void FindGroup(const BoardState& state, CellRef start, CellList& group, JoinRule rule) {
    group.Clear();
    group.Add(state, start);
    if (state.At(start).hasPiece) FloodFill(state, start, group, rule);
}

CellRef Ref(int x, int y) { return CellRef{int8_t(x), int8_t(y)}; }

}  // namespace

void FindCandyGroup(const BoardState& state, CellRef start, CellList& group) {
    FindGroup(state, start, group, JoinRule::Colour);
}

void FindSpecialCluster(const BoardState& state, CellRef start, CellList& group) {
    FindGroup(state, start, group, JoinRule::Special);
}

void FindCardGroup(const BoardState& state, CellRef start, CellList& group) {
    FindGroup(state, start, group, JoinRule::Card);
}

OBJECT_SPECIAL_TYPE SpecialForGroupSize(int n, OBJECT_SPECIAL_TYPE lineMark) {
    if (n >= 10) return OBJECT_SPECIAL_TYPE::RAINBOW;
    if (n >= 7) return OBJECT_SPECIAL_TYPE::BOMB;
    if (n >= 5) return lineMark;
    return OBJECT_SPECIAL_TYPE::NONE;
}

// Each candy group is filled once, from its first-scanned cell, and its members share one mark. A
// second pass then sets the alerts, which need no group search.
void PlanMarks(const BoardState& state, MarkPlan& plan, CellList& scratch) {
    plan.marks.clear();
    plan.alerts.clear();
    std::array<uint8_t, BoardState::kMaxCells> seen{};
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) {
            const CellState& cell = state.At(x, y);
            if (!cell.hasPiece) continue;
            const int index = state.Index(x, y);
            if (seen[size_t(index)]) continue;
            seen[size_t(index)] = 1;
            if (!IsTileCanMatch(cell.piece.id)) continue;

            FindCandyGroup(state, Ref(x, y), scratch);
            const int n = scratch.Size();
            OBJECT_SPECIAL_TYPE mark = OBJECT_SPECIAL_TYPE::NONE;
            if (n >= 5 && n <= 6) {
                mark = cell.piece.mark;
                // Keeping a direction already shown stops it from changing between passes, and no
                // random number is drawn for it.
                if (mark != OBJECT_SPECIAL_TYPE::VERTICAL && mark != OBJECT_SPECIAL_TYPE::HORIZONTAL)
                    mark = Random::Range(0, 2) == 1 ? OBJECT_SPECIAL_TYPE::HORIZONTAL : OBJECT_SPECIAL_TYPE::VERTICAL;
            } else {
                // Here n is 1 to 4 or at least 7, so the line mark passed in is never the answer.
                mark = SpecialForGroupSize(n, OBJECT_SPECIAL_TYPE::NONE);
            }
            for (CellRef member : scratch) {
                plan.marks.push_back({member, mark});
                // Marking the whole group as seen makes the outer scan skip its other members;
                // without it they would be listed again, perhaps with another direction.
                seen[size_t(state.Index(member))] = 1;
            }
        }

    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) {
            const CellState& cell = state.At(x, y);
            if (!cell.hasPiece || cell.piece.id != OBJECT_ID::SPECIAL_CANDY) continue;
            bool alert = false;
            for (int i = 0; i < 4 && !alert; ++i) {
                const int nx = x + kNeighbourDx[i], ny = y + kNeighbourDy[i];
                alert = state.InGrid(nx, ny) && state.At(nx, ny).hasPiece &&
                        state.At(nx, ny).piece.id == OBJECT_ID::SPECIAL_CANDY;
            }
            plan.alerts.push_back({Ref(x, y), alert});
        }
}

bool HasMove(const BoardState& state, CellList& scratch) {
    // Only a tap that plays counts: a basket holds its candy fast, so a group
    // lying wholly in baskets is no move (a player facing only such groups
    // could do nothing, and the board would never be reshuffled).
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y)
            if (TappableGroupSize(state, Ref(x, y), scratch) > 0) return true;
    return false;
}

// A group is searched again from each of its members, but the strict comparison lets only a larger
// one replace the best, so the first of equal size stays.
void FindHint(const BoardState& state, CellList& best, CellList& scratch) {
    best.Clear();
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) {
            const CellState& cell = state.At(x, y);
            if (!cell.hasPiece || !IsTileCanMatch(cell.piece.id)) continue;
            FindCandyGroup(state, Ref(x, y), scratch);
            if (scratch.Size() > 1 && scratch.Size() > best.Size()) {
                best.Clear();
                for (CellRef c : scratch) best.Add(state, c);
            }
        }
}

int TappableGroupSize(const BoardState& state, CellRef at, CellList& scratch) {
    const CellState& cell = state.At(at);
    if (!cell.hasPiece || cell.IsBasket()) return 0;
    const OBJECT_ID id = cell.piece.id;
    if (id == OBJECT_ID::CARD) {
        FindCardGroup(state, at, scratch);
    } else if (id == OBJECT_ID::SPECIAL_CANDY) {
        FindSpecialCluster(state, at, scratch);
        // Returned before the minimum of two below, which applies to cards and candies.
        return scratch.Size();  // a special plays alone too
    } else if (IsTileCanMatch(id) && !cell.blocked) {
        FindCandyGroup(state, at, scratch);
    } else {
        return 0;
    }
    return scratch.Size() >= 2 ? scratch.Size() : 0;
}

// ---------------------------------------------------------------- settling

void PlanFall(BoardState& state, CellRef at, std::vector<PieceMove>& moves) {
    const CellState& cell = state.At(at);
    if (cell.blocked || !cell.enabled || cell.IsBasket() || !cell.hasPiece) return;
    // Scans downwards and remembers the last empty cell passed. With a piece at y 4, a hole at 3,
    // empty cells at 2 and 1 and a piece at 0, target ends at 1 and the fall is 3 rows, the hole
    // included.
    int target = -1;
    for (int y = at.y - 1; y >= 0; --y) {
        const CellState& below = state.At(at.x, y);
        if (below.blocked || below.IsBasket()) break;
        if (!below.enabled) continue;  // holes are passed through
        if (!below.needFill) break;
        target = y;
    }
    if (target < 0) return;
    const CellRef to = Ref(at.x, target);
    moves.push_back({at, to, at.y - target, false});
    state.MovePiece(at, to);
}

void PlanSettle(BoardState& state, bool portals, std::vector<PieceMove>& moves) {
    // Going from the bottom up lets a lower piece land first, so the one above sees the cell it
    // has just left. From the top down, stacked pieces would stop too early.
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) PlanFall(state, Ref(x, y), moves);
    if (portals) PlanPortals(state, moves);
}

namespace {

// A piece (by its token) that has passed a portal entry (by its cell number).
struct Passage {
    // The token travels with the piece in MovePiece, so the pair still identifies it after it has
    // fallen or passed another portal.
    int token, entry;
    bool operator==(const Passage&) const = default;
};

// Each deeper call follows a newly recorded pair of piece and entry. Those pairs are finite in
// number, so the recursion ends even when portals form a loop.
void PortalPass(BoardState& state, std::vector<PieceMove>& moves, std::vector<Passage>& passages) {
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) {
            const CellState& entry = state.At(x, y);
            if (entry.bottom != OBJECT_BOTTOM_TYPE::PORTAL_IN || !entry.hasPiece) continue;
            if (entry.blocked || entry.IsBasket()) continue;
            const int outX = entry.outX, outY = entry.outY;
            // An exit outside the grid or on the entry itself makes the portal inactive.
            if (!state.InGrid(outX, outY) || (outX == x && outY == y)) continue;
            const CellState& exit = state.At(outX, outY);
            if (!exit.needFill || !exit.enabled || exit.IsBasket()) continue;
            const Passage passage{entry.piece.token, state.Index(x, y)};
            if (std::find(passages.begin(), passages.end(), passage) != passages.end()) continue;
            // Must be recorded before the recursive call below, which would otherwise let the same
            // piece through again.
            passages.push_back(passage);

            const CellRef in = Ref(x, y), out = Ref(outX, outY);
            moves.push_back({in, out, 1, true});
            state.MovePiece(in, out);
            // On below the exit, then the column above the entry comes down,
            // then every portal is looked at again.
            PlanFall(state, out, moves);
            // Runs from the bottom row up for the same reason as PlanSettle, and covers the whole
            // entry column because a piece above may now drop into the freed entry or past it.
            for (int row = 0; row < state.Height(); ++row) PlanFall(state, Ref(x, row), moves);
            PortalPass(state, moves, passages);
        }
}

}  // namespace

void PlanPortals(BoardState& state, std::vector<PieceMove>& moves) {
    std::vector<Passage> passages;
    PortalPass(state, moves, passages);
}

// ------------------------------------------------------------------ refill

void RefillCells(const BoardState& state, CellList& cells) {
    cells.Clear();
    for (int x = 0; x < state.Width(); ++x)
        for (int y = state.Height() - 1; y >= 0; --y) {
            const CellState& cell = state.At(x, y);
            if (cell.blocked || cell.IsBasket()) break;
            // Holes are skipped before needFill is read, so a hole does not end the column as an
            // occupied cell does.
            if (!cell.enabled) continue;
            if (!cell.needFill) break;  // only the cells open to the top are refilled
            cells.Add(state, Ref(x, y));
        }
}

// Reads the quota without lowering it; counting down is left to the caller.
OBJECT_ID RefillQuota::Next() const {
    if (quota <= 0) return OBJECT_ID::NONE;
    if (card) return OBJECT_ID::CARD;
    if (dropToBottom) return OBJECT_ID::DROP_TO_BOT;
    if (balloonColor) return OBJECT_ID::BALLOON_COLOR;
    if (mushroomColor) return OBJECT_ID::MUSHROOM_COLOR;
    if (octopus) return OBJECT_ID::OCTOPUS;
    return OBJECT_ID::NONE;
}

RefillQuota PlanRefillQuota(const BoardState& state, const RefillNeeds& needs) {
    RefillQuota q;
    if (needs.cardMode) {
        const int have = state.CountPieces(OBJECT_ID::CARD);
        q.card = have < needs.cards;
        q.quota = q.card ? needs.cards - have : 0;
    }
    // Pieces come back at the pace they are collected. Needing 4 with 1 on the board and 2
    // collected gives min(3, 2) = 2. With none on the board and none collected, one is made to get
    // started; with 1 on the board and none collected, the quota is 0 and nothing is made.
    auto collectedQuota = [&](bool mode, OBJECT_ID id, int need, int collected, bool& isShort) {
        if (!mode) return;
        const int have = state.CountPieces(id);
        if (have >= need) return;
        isShort = true;
        if (collected <= 0 && have <= 0) collected = 1;
        q.quota = std::min(need - have, collected);
    };
    collectedQuota(needs.dtbMode, OBJECT_ID::DROP_TO_BOT, needs.dropToBottom, needs.collectedDropToBottom,
                   q.dropToBottom);
    collectedQuota(needs.balloonColorMode, OBJECT_ID::BALLOON_COLOR, needs.balloonColor, needs.collectedBalloonColor,
                   q.balloonColor);
    collectedQuota(needs.mushroomColorMode, OBJECT_ID::MUSHROOM_COLOR, needs.mushroomColor,
                   needs.collectedMushroomColor, q.mushroomColor);
    if (needs.octopusMode) {
        // Each octopus on the board still has nine bubbles to give.
        const int bubbles = state.CountUpper(OBJECT_UPPER_TYPE::BUBBLE);
        const int octopuses = state.CountPieces(OBJECT_ID::OCTOPUS);
        // Example: 10 bubbles and 2 octopuses count as 28, so a need of 30 asks for one more
        // octopus and a need of 28 asks for none.
        if (bubbles + 9 * octopuses < needs.bubbles) {
            q.octopus = true;
            q.quota = 1;
        }
    }
    return q;
}

int SpawnIndexForRoll(int entries, const std::vector<int32_t>* percent, int r) {
    if (entries <= 0) return 0;
    // The clamp keeps the result below `entries`: with 3 entries, roll 33 gives 0, 34 gives 1 and
    // 99 gives 2.
    if (!percent || percent->empty()) return std::clamp(r, 0, 99) * entries / 100;  // equal shares
    // Bands of percentages beyond the spawn list lead to no entry; a roll
    // that lands there is treated like one beyond every band.
    const int bands = std::min(entries, int(percent->size()));
    // s is the lower edge of the current band. With bands 50, 30 and 20, a roll of 60 misses 0..49
    // and falls in 50..79, giving index 1.
    int s = 0;
    for (int i = 0; i < bands; ++i) {
        const int p = (*percent)[size_t(i)];
        if (s <= r && r < s + p) return i;
        s += p;
    }
    return 0;
}

// The neighbours are tried right, left, below, and the first whose group size fits and whose candy
// is in the spawn list decides without a random draw. A group of 4 on the left, for example, grows
// to 5, the size at which SpecialForGroupSize gives a line mark.
int ChooseRefill(const BoardState& state, int x, int y, const std::vector<MapObject>& spawn,
                 const std::vector<int32_t>* percent, CellList& scratch) {
    struct Lean {
        int dx, dy, minSize, maxSize;
    };
    static constexpr Lean kLeans[] = {{1, 0, 3, 5}, {-1, 0, 4, 4}, {0, -1, 4, 4}};
    for (const Lean& lean : kLeans) {
        const int nx = x + lean.dx, ny = y + lean.dy;
        if (!state.InGrid(nx, ny)) continue;
        const CellState& neighbour = state.At(nx, ny);
        if (!neighbour.hasPiece || !IsTileCanMatch(neighbour.piece.id)) continue;
        FindCandyGroup(state, Ref(nx, ny), scratch);
        const int n = scratch.Size();
        if (n < lean.minSize || n > lean.maxSize) continue;
        // When the spawn list lacks that kind and colour, the search goes on to the next
        // neighbour.
        for (size_t i = 0; i < spawn.size(); ++i)
            if (spawn[i].m_ID == neighbour.piece.id && spawn[i].m_Color == neighbour.piece.color) return int(i);
    }
    if (spawn.empty()) return -1;
    const int r = Random::Range(0, 100);
    return SpawnIndexForRoll(int(spawn.size()), percent, r);
}

// --------------------------------------------------------------- reshuffle

void PlanScramble(BoardState& state, ReshufflePlan& plan) {
    plan.possible = false;
    plan.swaps.clear();
    CellList& pool = plan.candies;  // filled first, copied below
    pool.Clear();
    std::array<OBJECT_COLOR, BoardState::kMaxCells> colours{};  // in order of first appearance
    int colourCount = 0;
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) {
            const CellState& cell = state.At(x, y);
            if (!cell.hasPiece || !IsTileCanMatch(cell.piece.id)) continue;
            pool.Add(state, Ref(x, y));
            const OBJECT_COLOR c = cell.piece.color;
            if (std::find(colours.begin(), colours.begin() + colourCount, c) == colours.begin() + colourCount)
                colours[size_t(colourCount++)] = c;
        }
    // A copy, because cells are removed from it while plan.candies must keep the full list.
    CellList shuffled = pool;  // the cells still to be shuffled

    int s1 = -1, s2 = -1;  // positions in the pool
    for (int k = 0; k < colourCount && s2 < 0; ++k) {
        // Reset for each colour, so that a single candy of one colour is never paired with a candy
        // of the next.
        s1 = s2 = -1;
        for (int i = 0; i < shuffled.Size(); ++i)
            if (state.At(shuffled[i]).piece.color == colours[size_t(k)]) {
                (s1 < 0 ? s1 : s2) = i;
                if (s2 >= 0) break;
            }
    }
    if (s2 < 0) return;  // no colour has two candies: nothing to reshuffle into a move
    plan.possible = true;

    // Applies the swap to the snapshot at once, since later steps look up pieces by their current
    // cell. A swap of a cell with itself is not recorded.
    auto swap = [&](CellRef a, CellRef b) {
        if (a == b) return;
        plan.swaps.push_back({a, b});
        state.MovePiece(a, b);
    };

    // The pair: the first two pool cells that touch each other receive the
    // two candies of the chosen colour, and leave the pool so that the
    // shuffle cannot part them.
    const CellRef first = shuffled[s1], second = shuffled[s2];
    int p = -1;
    CellRef q{};
    for (int i = 0; i < shuffled.Size() && p < 0; ++i) {
        const CellRef t = shuffled[i];
        if (state.At(t).IsBasket()) continue;  // the pair is tapped from here
        for (int d = 0; d < 4; ++d) {
            const int nx = t.x + kNeighbourDx[d], ny = t.y + kNeighbourDy[d];
            // Being in the pool means the neighbour holds a matchable candy, so cards, specials
            // and blockers are never displaced.
            if (!state.InGrid(nx, ny) || !state.At(nx, ny).hasPiece || !shuffled.Contains(state.Index(nx, ny)))
                continue;
            p = i;
            q = Ref(nx, ny);
            break;
        }
    }
    // If no two pool cells touch, p stays -1 and the whole pool is simply shuffled.
    if (p >= 0) {
        const CellRef pCell = shuffled[p];
        // Taken before the first swap. If the candies stand on A and B and p is B, that swap
        // carries the second candy to A, so the next swap must start from A.
        const int secondPiece = state.At(second).piece.token;
        swap(first, pCell);
        // The first swap may have moved the second candy (when it stood on p).
        const CellRef secondAt = state.At(second).piece.token == secondPiece ? second : first;
        swap(secondAt, q);
        shuffled.Remove(state, pCell);
        shuffled.Remove(state, q);
    }

    // The drawn cell receives the candy from the front cell and is then final. The front cell
    // keeps the displaced candy and stays in the pool until it is drawn itself, so each round
    // settles one cell and the loop ends.
    while (!shuffled.Empty()) {
        const CellRef t = shuffled[Random::Range(0, shuffled.Size())];
        swap(t, shuffled[0]);
        shuffled.Remove(state, t);
    }
}

}  // namespace BoardRules
