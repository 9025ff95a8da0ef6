// Settling the board after pieces have left it: gravity pulls the remaining
// pieces straight down, portals pass pieces from their entry to their exit,
// and the refill creates new pieces for the empty cells open to the top.
//
// The rules plan each pass on a snapshot (BoardRules: the settle plan as a
// list of piece moves, the refill's quota and choice); the board then changes
// its grid at once and starts the fall animations. Each moving piece holds
// one "main" task until it lands, which is what the turn waits for.
#include <algorithm>

#include "board/Board.h"
#include "board/GoalLedger.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "platform/Random.h"

namespace {

// Colours drawn when the level spawns no plain candy.
const std::vector<OBJECT_COLOR>& DefaultColours() {
    static const std::vector<OBJECT_COLOR> colours = {OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE,
                                                      OBJECT_COLOR::PURPLE};
    return colours;
}

// A record for a piece the refill makes itself (goal pieces); the factory
// puts it on the refilled cell.
MapObject RefillRecord(OBJECT_ID id, int hp, OBJECT_TYPE type, OBJECT_COLOR color) {
    return MapObject(0, 0, hp, id, type, color, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                     OBJECT_BOTTOM_TYPE::NONE, true);
}

}  // namespace

// ----------------------------------------------------------------- gravity

void Board::MovePiece(Tile& from, Tile& to) {
    if (&from == &to) return;
    BoardObject* moving = from.boardObject;
    BoardObject* other = HoldsPiece(to) ? to.boardObject : nullptr;
    const bool movingBlocks = from.IsBlock, otherBlocks = to.IsBlock;
    to.boardObject = moving;
    to.IsBlock = movingBlocks;
    if (HoldsPiece(to)) to.IsNeedFill = false;
    from.boardObject = other;
    if (other) {
        from.IsBlock = otherBlocks;
    } else {
        from.IsNeedFill = true;
        from.IsBlock = false;
    }
    for (Tile* t : {&from, &to})
        if (HoldsPiece(*t)) {
            t->boardObject->m_MapObject->m_X = t->X;
            t->boardObject->m_MapObject->m_Y = t->Y;
        }
}

// The moves are those of the rules' settle plan, in its order; each piece
// falls (or passes its portal) as the plan moves it, so that a piece moved
// twice in one settling goes on from where its first move took it.
void Board::ApplyMoves(const std::vector<BoardRules::PieceMove>& moves) {
    for (const BoardRules::PieceMove& move : moves) {
        Tile& from = At(move.from);
        Tile& to = At(move.to);
        BoardObject* piece = from.boardObject;
        m_MainRW.AddTask();
        MovePiece(from, to);
        if (move.portal) {
            piece->SetPortalIn(from);
            piece->SetPortalOut(to);
            piece->Fall(to, 1);
        } else {
            piece->Fall(to, move.rows);
        }
    }
}

// Plans on a snapshot of the board and applies the moves. The move list is
// the board's own, lent out for the call (a settling started from inside a
// fall's landing gets a list of its own).
void Board::Settle(SettlePass pass, Tile* tile) {
    std::vector<BoardRules::PieceMove> moves = std::move(m_SettleMoves);
    moves.clear();
    BoardState state = Snapshot();
    switch (pass) {
        case SettlePass::One: BoardRules::PlanFall(state, RefOf(*tile), moves); break;
        case SettlePass::Board: BoardRules::PlanSettle(state, isPortalMode, moves); break;
        case SettlePass::Portals: BoardRules::PlanPortals(state, moves); break;
    }
    ApplyMoves(moves);
    m_SettleMoves = std::move(moves);
}

void Board::FallEntity(Tile& tile) { Settle(SettlePass::One, &tile); }

void Board::FallEntities() { Settle(SettlePass::Board, nullptr); }

void Board::FallPortal() { Settle(SettlePass::Portals, nullptr); }

// ------------------------------------------------------------------ refill

int Board::FindObjectCountOnBoard(OBJECT_ID id) const {
    int count = 0;
    for (const auto& column : board)
        for (const Tile& tile : column)
            if (HoldsPiece(tile) && tile.boardObject->m_MapObject->m_ID == id) ++count;
    return count;
}

int Board::FindUpperCountOnBoard(OBJECT_UPPER_TYPE upper) const {
    int count = 0;
    for (const auto& column : board)
        for (const Tile& tile : column)
            if (UpperOf(tile) == upper) ++count;
    return count;
}

int Board::FindDTBValueWithColor(OBJECT_COLOR color) const {
    int count = 0;
    for (const auto& column : board)
        for (const Tile& tile : column)
            if (HoldsPiece(tile) && tile.boardObject->m_MapObject->m_ID == OBJECT_ID::DROP_TO_BOT &&
                tile.boardObject->m_MapObject->m_Color == color)
                ++count;
    return count;
}

OBJECT_COLOR Board::GetRandomCandyChangeCorlor(OBJECT_COLOR except) const {
    const std::vector<OBJECT_COLOR>& listed = m_ListSpawnCandyColor.empty() ? DefaultColours() : m_ListSpawnCandyColor;
    std::vector<OBJECT_COLOR> others;
    for (OBJECT_COLOR c : listed)
        if (c != except) others.push_back(c);
    if (others.empty()) return except;
    return others[size_t(Random::Range(0, int(others.size())))];
}

int Board::GetNumFromProbability(int r) const {
    return BoardRules::SpawnIndexForRoll(m_ListSpawn ? int(m_ListSpawn->size()) : 0, m_ListSpawnPercent, r);
}

BoardObject* Board::GetRefillObject(int x, int y) {
    const BoardState state = Snapshot();
    const int entry = BoardRules::ChooseRefill(state, x, y, *m_ListSpawn, m_ListSpawnPercent, m_Scratch);
    return entry < 0 ? nullptr : CreateBoardObject((*m_ListSpawn)[size_t(entry)], true, x, y, false);
}

// Goal pieces come first: while the refill's quota lasts, the open cells get
// the goal piece the level is short of (the rules' RefillQuota), the
// leftmost open cells first, each column from the top. The other cells get
// ordinary spawns, leaning toward a neighbour's colour. Cells filled in this
// pass count as neighbours.
void Board::RefillEntities() {
    GoalLedger& order = GoalLedger::Current();
    order.ResetFlightCount();

    BoardState state = Snapshot();
    BoardRules::RefillNeeds needs;
    needs.cardMode = isCardMode;
    needs.dtbMode = isDTBMode;
    needs.balloonColorMode = isBalloonColorMode;
    needs.mushroomColorMode = isMusroomColorMode;
    needs.octopusMode = isOctopusMode;
    needs.cards = order.GetOderById(EnumValue(OBJECT_ID::CARD));
    needs.dropToBottom = order.GetOderById(EnumValue(OBJECT_ID::DROP_TO_BOT));
    needs.balloonColor = order.GetOderById(EnumValue(OBJECT_ID::BALLOON_COLOR));
    needs.mushroomColor = order.GetOderById(EnumValue(OBJECT_ID::MUSHROOM_COLOR));
    needs.bubbles = order.GetOrderByUpperType(EnumValue(OBJECT_UPPER_TYPE::BUBBLE));
    needs.collectedDropToBottom = order.CollectedLastTurn(EnumValue(OBJECT_ID::DROP_TO_BOT));
    needs.collectedBalloonColor = order.CollectedLastTurn(EnumValue(OBJECT_ID::BALLOON_COLOR));
    needs.collectedMushroomColor = order.CollectedLastTurn(EnumValue(OBJECT_ID::MUSHROOM_COLOR));
    BoardRules::RefillQuota quota = BoardRules::PlanRefillQuota(state, needs);

    CellList cells;
    BoardRules::RefillCells(state, cells);
    for (CellRef cell : cells) {
        const int x = cell.x, y = cell.y;
        BoardObject* made = nullptr;
        switch (quota.Next()) {
            case OBJECT_ID::CARD:
                made = CreateBoardObject(RefillRecord(OBJECT_ID::CARD, 2, OBJECT_TYPE::POP, OBJECT_COLOR::NONE), true,
                                         x, y, false);
                --quota.quota;
                break;
            case OBJECT_ID::DROP_TO_BOT: {
                const OBJECT_COLOR colour = OBJECT_COLOR(order.GetMissingDTBColor());
                if (colour == OBJECT_COLOR::NONE) continue;  // stays empty until the next refill
                made = CreateBoardObject(RefillRecord(OBJECT_ID::DROP_TO_BOT, 1, OBJECT_TYPE::POP, colour), true, x, y,
                                         false);
                --quota.quota;
                break;
            }
            case OBJECT_ID::BALLOON_COLOR:
                made = CreateBoardObject(RefillRecord(OBJECT_ID::BALLOON_COLOR, 1, OBJECT_TYPE::POP,
                                                      GetRandomCandyCorlor()),
                                         true, x, y, false);
                --quota.quota;
                break;
            case OBJECT_ID::MUSHROOM_COLOR:
                made = CreateBoardObject(RefillRecord(OBJECT_ID::MUSHROOM_COLOR, 1, OBJECT_TYPE::POP,
                                                      GetRandomCandyCorlor()),
                                         true, x, y, false);
                --quota.quota;
                break;
            case OBJECT_ID::OCTOPUS:
                made = CreateBoardObject(RefillRecord(OBJECT_ID::OCTOPUS, 1, OBJECT_TYPE::BLOCK, OBJECT_COLOR::NONE),
                                         true, x, y, false);
                --quota.quota;
                break;
            default: {
                const int entry = BoardRules::ChooseRefill(state, x, y, *m_ListSpawn, m_ListSpawnPercent, m_Scratch);
                if (entry >= 0) made = CreateBoardObject((*m_ListSpawn)[size_t(entry)], true, x, y, false);
                break;
            }
        }
        const Tile& tile = At(x, y);
        if (made && HoldsPiece(tile))
            state.Place(x, y, PieceStateOf(*tile.boardObject, int16_t(state.Index(x, y))), tile.IsBlock);
    }

    order.ResetEarnThisTurn();
}
