/*
 * Scores the taps a board offers as weighted sums and picks the highest, keeping nothing from one
 * turn to the next. ChooseTap takes a snapshot of the board and the goals from the panel and hands
 * both to Choose, which asks Value about the cells not already covered by a group. Value finds
 * what the tap would set off and adds up points from the helpers, which look pieces and layers up
 * in the goal list. The points have meaning relative to one another, so changing one weight shifts
 * the choice between kinds of taps.
 */
#include "GoalBot.h"

#include <algorithm>
#include <array>

#include "Scenario.h"
#include "board/Board.h"
#include "board/BoardRules.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

namespace GoalBot {

namespace {

using ID = OBJECT_ID;

bool IsSpecial(const CellState& c) { return c.hasPiece && c.piece.id == ID::SPECIAL_CANDY; }

// Folds hp and colour into the number a balloon goal carries in its m_HP: 3 hp or more gives 3, 1
// hp without a colour gives 1, and the rest give 2, a coloured balloon on its last hp among them.
int BalloonVariant(const PieceState& p) { return p.hp >= 3 ? 3 : (p.hp == 1 && p.color == OBJECT_COLOR::NONE ? 1 : 2); }

// The open goal a piece would count for when it leaves the board.
const GoalNeed* GoalFor(const PieceState& p, const std::vector<GoalNeed>& goals) {
    for (const GoalNeed& g : goals) {
        // Finished goals are passed over, and so are goals for an upper layer, which UpperGoalOpen
        // answers. The pointer returned points into `goals` and is good as long as that vector is
        // left unchanged.
        if (g.remaining <= 0 || g.kind.m_UpperType != OBJECT_UPPER_TYPE::NONE || g.kind.m_ID != p.id) continue;
        switch (p.id) {
            case ID::CANDY:
            case ID::DROP_TO_BOT:
            case ID::CANDY_CHANGE_COLOR:
            case ID::CANDY_COOLDOWN:
                if (g.kind.m_Color == p.color) return &g;
                break;
            case ID::SPECIAL_CANDY:
                // A vertical goal takes horizontal specials too, but a horizontal goal takes no
                // vertical one; Value makes up for that when it weighs building a special.
                if (g.kind.m_SpecialType == p.special || (g.kind.m_SpecialType == OBJECT_SPECIAL_TYPE::VERTICAL &&
                                                          p.special == OBJECT_SPECIAL_TYPE::HORIZONTAL))
                    return &g;
                break;
            case ID::BALLOON:
                if (g.kind.m_HP == BalloonVariant(p)) return &g;
                break;
            // For the other kinds the id alone decides, whatever the colour or hp.
            default: return &g;
        }
    }
    return nullptr;
}

bool UpperGoalOpen(OBJECT_UPPER_TYPE upper, const std::vector<GoalNeed>& goals) {
    for (const GoalNeed& g : goals)
        if (g.remaining > 0 && g.kind.m_UpperType == upper) return true;
    return false;
}

bool SpecialGoalOpen(OBJECT_SPECIAL_TYPE made, const std::vector<GoalNeed>& goals) {
    // A bare piece is enough, since GoalFor compares just the id and the special type for this
    // kind.
    PieceState p;
    p.id = ID::SPECIAL_CANDY;
    p.special = made;
    return GoalFor(p, goals) != nullptr;
}

// Whether a clear next to this piece hurts it (blasts are another matter).
bool HurtByNeighbour(const PieceState& p, OBJECT_COLOR groupColour) {
    switch (p.id) {
        case ID::WOOD_BOX:
        case ID::SNOW:
        case ID::BALLOON:
        case ID::BIRD_CAGE:
        case ID::SNOW_MAN:
        case ID::BALLOON_TREE:
        case ID::BUBBLE_TREE:
        case ID::RICKSHAW:
        case ID::CARD: return true;
        case ID::WOOD_BOX_COLOR:
        case ID::BALLOON_COLOR:
        case ID::MUSHROOM_COLOR: return p.color == groupColour;
        default: return false;
    }
}

bool IsBlocker(const PieceState& p) {
    // Works by exclusion: a piece kind added to the game counts as a blocker here until it is
    // listed.
    return p.id != ID::NONE && p.id != ID::CANDY && p.id != ID::CANDY_CHANGE_COLOR && p.id != ID::CANDY_COOLDOWN &&
           p.id != ID::SPECIAL_CANDY && p.id != ID::CARD && p.id != ID::DROP_TO_BOT;
}

// What clearing a cell by a blast gains: goal pieces, goal layers, blockers.
double BlastGain(const BoardState& s, int x, int y, const std::vector<GoalNeed>& goals) {
    // Cells off the grid give 0, so the bomb's loop needs no edge check: in a corner four of its
    // nine cells can count.
    if (!s.InGrid(x, y)) return 0;
    const CellState& c = s.At(x, y);
    if (!c.enabled) return 0;
    double v = 0;
    // Layer and piece add up: a goal candy under a goal layer gives 3 + 1 = 4.
    if (c.upper != OBJECT_UPPER_TYPE::NONE && UpperGoalOpen(c.upper, goals)) v += 3;
    if (!c.hasPiece) return v;
    if (const GoalNeed* g = GoalFor(c.piece, goals)) {
        v += c.piece.id == ID::CANDY ? 1.0 : 4.0;
        (void)g;
    } else if (IsBlocker(c.piece)) {
        v += 0.6;
    }
    return v;
}

// The reach of one special fired alone, as the cells it clears.
double SpecialReach(const BoardState& s, CellRef at, OBJECT_SPECIAL_TYPE type, const std::vector<GoalNeed>& goals) {
    // Other specials caught in the blast count at most as goal pieces; the chain they might start
    // is left out.
    double v = 0;
    switch (type) {
        case OBJECT_SPECIAL_TYPE::VERTICAL:
            for (int y = 0; y < s.Height(); ++y) v += BlastGain(s, at.x, y, goals);
            break;
        case OBJECT_SPECIAL_TYPE::HORIZONTAL:
            for (int x = 0; x < s.Width(); ++x) v += BlastGain(s, x, at.y, goals);
            break;
        case OBJECT_SPECIAL_TYPE::BOMB:
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) v += BlastGain(s, at.x + dx, at.y + dy, goals);
            break;
        case OBJECT_SPECIAL_TYPE::RAINBOW: {
            // Clears the candies of one colour: the goal colour when there is one.
            std::array<int, 7> count{};
            std::array<double, 7> gain{};
            for (int x = 0; x < s.Width(); ++x)
                for (int y = 0; y < s.Height(); ++y) {
                    const CellState& c = s.At(x, y);
                    if (!c.hasPiece || !BoardRules::IsTileCanMatch(c.piece.id)) continue;
                    const size_t k = size_t(c.piece.color);
                    // Colours outside the seven counted are skipped, which keeps the index within
                    // the arrays.
                    if (k >= count.size()) continue;
                    ++count[k];
                    gain[k] += BlastGain(s, x, y, goals);
                }
            v = *std::max_element(gain.begin(), gain.end());
            // The count gives a rainbow some worth even with no goal colour open: 20 candies of
            // the commonest colour add 1. The best gain and the largest count may belong to
            // different colours.
            v += 0.05 * *std::max_element(count.begin(), count.end());
            break;
        }
        default: break;
    }
    return v;
}

}  // namespace

double Value(const BoardState& s, CellRef cell, const std::vector<GoalNeed>& goals) {
    CellList group;
    const int n = BoardRules::TappableGroupSize(s, cell, group);
    if (n <= 0) return 0;
    const CellState& tapped = s.At(cell);
    group.Clear();
    // A tap that plays starts above 0 and no later step subtracts, which is how Choose tells it
    // from one that plays nothing.
    double v = 0.1 * n;

    if (IsSpecial(tapped)) {
        BoardRules::FindSpecialCluster(s, cell, group);
        // Every special of the cluster goes off: a combination when there
        // are two or more, worth far more than each alone.
        for (CellRef c : group) {
            // Cells reached by two specials count for both. Two specials with reaches 5 and 3 and
            // no special goal give 6.5 + 4.5 = 11 on top of the base, and the whole is then
            // multiplied by 1.8.
            v += 1.5 + SpecialReach(s, c, s.At(c).piece.special, goals);
            if (GoalFor(s.At(c).piece, goals)) v += 6;
        }
        if (group.Size() >= 2) v *= 1.8;
        return v;
    }
    if (tapped.piece.id == ID::CARD) {
        BoardRules::FindCardGroup(s, cell, group);
        // Ones leave the board (for the card goal), twos merge into a one;
        // higher faces only score.
        v += 0.8 * group.Size();
        const int face = tapped.piece.hp;
        // With a card goal open and n at 3, three ones come to 0.3 + 2.4 + 8 = 10.7 and three twos
        // to 6.7.
        if (GoalFor(tapped.piece, goals)) v += face == 1 ? 8 : face == 2 ? 4 : 0;
        return v;
    }

    BoardRules::FindCandyGroup(s, cell, group);
    const OBJECT_COLOR colour = tapped.piece.color;
    int goalCandies = 0;
    for (CellRef c : group) {
        const CellState& g = s.At(c);
        if (GoalFor(g.piece, goals)) ++goalCandies;
        // Counts whether or not a goal asks for this candy.
        if (g.piece.id == ID::CANDY_COOLDOWN) v += 4;
        if (g.upper == OBJECT_UPPER_TYPE::BUBBLE && UpperGoalOpen(OBJECT_UPPER_TYPE::BUBBLE, goals)) v += 2;
        // Clearing under a drop-to-bottom piece brings it down.
        for (int y = c.y + 1; y < s.Height(); ++y) {
            // Runs up the column and stops at a blocked cell. Three cells cleared below one goal
            // piece count it three times, 7.5 in all, so deeper drops are worth more.
            const CellState& above = s.At(c.x, y);
            if (above.blocked) break;
            if (above.hasPiece && above.piece.id == ID::DROP_TO_BOT && GoalFor(above.piece, goals)) v += 2.5;
        }
    }
    v += 1.5 * goalCandies;

    // The blockers next to the group, each once.
    CellList hurt;
    for (CellRef c : group)
        for (int k = 0; k < 4; ++k) {
            const int nx = c.x + BoardRules::kNeighbourDx[k], ny = c.y + BoardRules::kNeighbourDy[k];
            if (!s.InGrid(nx, ny)) continue;
            const CellRef nc{int8_t(nx), int8_t(ny)};
            // Cells of the group go with the tap itself and must not count as its neighbours.
            if (group.Contains(s, nc)) continue;
            const CellState& nb = s.At(nc);
            if (!nb.enabled || !hurt.Add(s, nc)) continue;
            // Has to come before the piece test below, or a basket on a cell without a piece would
            // be missed.
            if (nb.IsBasket() && UpperGoalOpen(OBJECT_UPPER_TYPE::BASKET, goals)) v += 4;
            if (!nb.hasPiece || !HurtByNeighbour(nb.piece, colour)) continue;
            v += GoalFor(nb.piece, goals) ? 5.0 : 1.0;
        }

    // A big group leaves a special: worth building, more so for a special goal.
    const OBJECT_SPECIAL_TYPE made = BoardRules::SpecialForGroupSize(n, OBJECT_SPECIAL_TYPE::VERTICAL);
    if (made != OBJECT_SPECIAL_TYPE::NONE) {
        v += made == OBJECT_SPECIAL_TYPE::RAINBOW ? 12 : made == OBJECT_SPECIAL_TYPE::BOMB ? 8 : 5;
        // The line special was asked for as vertical, so a goal for a horizontal one is checked
        // apart: GoalFor does not match it to a vertical piece. A rainbow that an open goal wants
        // adds 12 + 10 = 22.
        if (SpecialGoalOpen(made, goals) ||
            (made == OBJECT_SPECIAL_TYPE::VERTICAL && SpecialGoalOpen(OBJECT_SPECIAL_TYPE::HORIZONTAL, goals)))
            v += 10;
    }
    return v;
}

std::optional<CellRef> Choose(const BoardState& s, const std::vector<GoalNeed>& goals) {
    std::optional<CellRef> best;
    double bestValue = 0;
    // Each candy, card group and special cluster is weighed once, from its
    // first cell; a special cluster is weighed from each special, since
    // which one is tapped does not matter to the blast.
    std::array<bool, BoardState::kMaxCells> seen{};
    CellList group;
    for (int x = 0; x < s.Width(); ++x)
        for (int y = 0; y < s.Height(); ++y) {
            const CellRef c{int8_t(x), int8_t(y)};
            if (seen[size_t(s.Index(c))]) continue;
            const double v = Value(s, c, goals);
            if (v <= 0) continue;
            const CellState& cs = s.At(c);
            // For a special the group stays empty, so no cell is marked and the rest of its
            // cluster is still weighed.
            group.Clear();
            if (cs.hasPiece && cs.piece.id == ID::CARD)
                BoardRules::FindCardGroup(s, c, group);
            else if (!IsSpecial(cs))
                BoardRules::FindCandyGroup(s, c, group);
            for (CellRef g : group) seen[size_t(s.Index(g))] = true;
            // Strictly greater: with >= a tie would go to the last cell instead.
            if (v > bestValue) {
                bestValue = v;
                best = c;
            }
        }
    return best;
}

std::vector<GoalNeed> OpenGoals() {
    std::vector<GoalNeed> goals;
    // Copies finished goals as well; GoalFor and UpperGoalOpen skip those by `remaining`. The
    // panel has to exist when this is called.
    for (UIOrderItem* item : UIOrder::Instance()->m_ListUIOrderItem)
        if (item && item->m_MapObject) goals.push_back({*item->m_MapObject, item->m_Quantity});
    return goals;
}

// Board and goals are read afresh for the tap at hand. An empty result, for want of a board or of
// a tap that plays, makes BotPlayer::Play end the play as NoTap.
std::optional<std::pair<int, int>> ChooseTap(Scenario& scenario) {
    Board* board = scenario.board();
    if (!board) return std::nullopt;
    std::optional<CellRef> c = Choose(board->Snapshot(), OpenGoals());
    if (!c) return std::nullopt;
    return std::make_pair(int(c->x), int(c->y));
}

}  // namespace GoalBot
