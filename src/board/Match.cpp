// Group detection on the board: which pieces a tap takes with it, and the
// marking pass that shows on every candy what its group would leave behind.
// The searches themselves are the rules' (BoardRules): a group is a set of
// pieces connected through shared cell edges, found by one depth-first flood
// fill that lists it in a fixed order. Here the board takes the snapshot they
// read and turns their answers back into its cells and pieces.
#include "board/Board.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"

bool Board::IsTileCanMatch(OBJECT_ID id) { return BoardRules::IsTileCanMatch(id); }

bool Board::HoldsPiece(const Tile& tile) { return tile.boardObject && tile.boardObject->m_MapObject.has_value(); }

OBJECT_UPPER_TYPE Board::UpperOf(const Tile& tile) {
    return tile.tileObject ? tile.tileObject->m_UpperType : OBJECT_UPPER_TYPE::NONE;
}

OBJECT_BOTTOM_TYPE Board::BottomOf(const Tile& tile) {
    return tile.tileObject ? tile.tileObject->m_BottomType : OBJECT_BOTTOM_TYPE::NONE;
}

OBJECT_SPECIAL_TYPE Board::SpecialForGroupSize(int n, OBJECT_SPECIAL_TYPE lineMark) {
    return BoardRules::SpecialForGroupSize(n, lineMark);
}

PieceState Board::PieceStateOf(const BoardObject& piece, int16_t token) {
    const MapObject& m = *piece.m_MapObject;
    PieceState p;
    p.id = m.m_ID;
    p.color = m.m_Color;
    p.hp = m.m_HP;
    p.special = m.m_SpecialType;
    p.mark = piece.GetNextSpecial();
    p.token = token;
    return p;
}

BoardState Board::Snapshot() const {
    const int width = int(board.size());
    const int height = width ? int(board[0].size()) : 0;
    BoardState state(width, height);
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) {
            const Tile& tile = At(x, y);
            CellState& cell = state.At(x, y);
            cell.enabled = tile.IsEnable;
            cell.blocked = tile.IsBlock;
            cell.needFill = tile.IsNeedFill;
            if (const TileObject* look = tile.tileObject) {
                cell.upper = look->m_UpperType;
                cell.bottom = look->m_BottomType;
                // An exit off the grid leads nowhere (and must not wrap onto it).
                const bool exitOnGrid = InGrid(look->m_OutX, look->m_OutY);
                cell.outX = int8_t(exitOnGrid ? look->m_OutX : -1);
                cell.outY = int8_t(exitOnGrid ? look->m_OutY : -1);
            }
            if (HoldsPiece(tile)) {
                cell.hasPiece = true;
                cell.piece = PieceStateOf(*tile.boardObject, int16_t(state.Index(x, y)));
            }
        }
    return state;
}

void Board::SearchInto(Tile& from, std::vector<Tile*>& list, Search search) {
    if (!HoldsPiece(from)) return;
    const BoardState state = Snapshot();
    CellList& group = m_Scratch;
    group.Clear();
    for (const Tile* t : list)
        if (t) group.Add(state, RefOf(*t));
    const int known = group.Size();
    const BoardRules::JoinRule rule = search == Search::Colour    ? BoardRules::JoinRule::Colour
                                      : search == Search::Special ? BoardRules::JoinRule::Special
                                                                  : BoardRules::JoinRule::Card;
    BoardRules::FloodFill(state, RefOf(from), group, rule);
    for (int i = known; i < group.Size(); ++i) list.push_back(&At(group[i]));
}

// The start cell is not tested: callers start colour searches from matchable
// pieces, card searches from cards and special searches from specials. A
// start cell without a piece has no group beyond itself.
void Board::FindTileMatches(Tile& tile) { SearchInto(tile, m_TileMatches, Search::Colour); }

void Board::CheckMove(Tile& tile) { SearchInto(tile, m_NoMoveMatches, Search::Colour); }

void Board::FindSpecialCandyMatches(Tile& tile) { SearchInto(tile, m_TileMatches, Search::Special); }

void Board::FindCardMatches(Tile& tile) { SearchInto(tile, m_TileMatches, Search::Card); }

void Board::CheckMoveCard(Tile& tile) { SearchInto(tile, m_NoMoveMatches, Search::Card); }

// Every group takes the mark chosen for its first-scanned cell (smallest
// column, then smallest row), so a whole group always shows one mark. A group
// of five or six keeps the line direction that cell already carries, which is
// what makes the direction shown before the tap the one the tap creates; a
// group newly grown to five draws a fresh direction.
void Board::UpdateCandyIcon() {
    const BoardState state = Snapshot();
    BoardRules::PlanMarks(state, m_MarkPlan, m_Scratch);
    for (const BoardRules::MarkPlan::Mark& m : m_MarkPlan.marks) At(m.cell).boardObject->UpdateCandyIcon(m.mark);
    // A special touching another special by an edge shows that tapping it combines them.
    for (const BoardRules::MarkPlan::Alert& a : m_MarkPlan.alerts) At(a.cell).boardObject->ComboAlert(a.alert);

    // Hints and idle animations count from the end of the last move.
    canMoveTime = 0;
    makeFunTime = 0;
}
