// Group detection: which pieces a tap takes with it, and the marking pass that
// shows on every candy what its group would leave behind.
//
// A group is a set of pieces connected through shared cell edges; corners
// never connect. Every search is the same depth-first flood fill and differs
// only in which neighbours may join, so the order in which a group is listed
// is fixed: each cell looks right, left, up, then down, and follows a joining
// neighbour at once before looking further.
#include <algorithm>

#include "board/Board.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "platform/Random.h"

namespace {

// The four edge neighbours, in the order every search looks at them.
constexpr int kNeighbourDx[4] = {1, -1, 0, 0};
constexpr int kNeighbourDy[4] = {0, 0, 1, -1};

}  // namespace

bool Board::IsTileCanMatch(OBJECT_ID id) {
    return id == OBJECT_ID::CANDY || id == OBJECT_ID::CANDY_CHANGE_COLOR || id == OBJECT_ID::CANDY_COOLDOWN;
}

bool Board::HoldsPiece(const Tile& tile) { return tile.boardObject && tile.boardObject->m_MapObject.has_value(); }

OBJECT_UPPER_TYPE Board::UpperOf(const Tile& tile) {
    return tile.tileObject ? tile.tileObject->m_UpperType : OBJECT_UPPER_TYPE::NONE;
}

OBJECT_BOTTOM_TYPE Board::BottomOf(const Tile& tile) {
    return tile.tileObject ? tile.tileObject->m_BottomType : OBJECT_BOTTOM_TYPE::NONE;
}

OBJECT_SPECIAL_TYPE Board::SpecialForGroupSize(int n, OBJECT_SPECIAL_TYPE lineMark) {
    if (n >= 10) return OBJECT_SPECIAL_TYPE::RAINBOW;
    if (n >= 7) return OBJECT_SPECIAL_TYPE::BOMB;
    if (n >= 5) return lineMark;
    return OBJECT_SPECIAL_TYPE::NONE;
}

void Board::FloodFill(Tile& from, std::vector<Tile*>& list, JoinRule rule) {
    const MapObject& own = *from.boardObject->m_MapObject;
    for (int i = 0; i < 4; ++i) {
        const int nx = from.X + kNeighbourDx[i], ny = from.Y + kNeighbourDy[i];
        if (!InGrid(nx, ny)) continue;
        Tile& n = At(nx, ny);
        if (!HoldsPiece(n)) continue;
        if (std::find(list.begin(), list.end(), &n) != list.end()) continue;
        const MapObject& other = *n.boardObject->m_MapObject;
        bool joins = false;
        switch (rule) {
            case JoinRule::Colour: joins = other.m_Color == own.m_Color && IsTileCanMatch(other.m_ID); break;
            case JoinRule::Special: joins = other.m_ID == OBJECT_ID::SPECIAL_CANDY; break;
            case JoinRule::Card: joins = other.m_ID == OBJECT_ID::CARD && other.m_HP == own.m_HP; break;
        }
        if (!joins) continue;
        list.push_back(&n);
        FloodFill(n, list, rule);
    }
}

// The start cell is not tested: callers start colour searches from matchable
// pieces, card searches from cards and special searches from specials. A
// start cell without a piece has no group beyond itself.
void Board::FindTileMatches(Tile& tile) {
    if (HoldsPiece(tile)) FloodFill(tile, m_TileMatches, JoinRule::Colour);
}

void Board::CheckMove(Tile& tile) {
    if (HoldsPiece(tile)) FloodFill(tile, m_NoMoveMatches, JoinRule::Colour);
}

void Board::FindSpecialCandyMatches(Tile& tile) {
    if (HoldsPiece(tile)) FloodFill(tile, m_TileMatches, JoinRule::Special);
}

void Board::FindCardMatches(Tile& tile) {
    if (HoldsPiece(tile)) FloodFill(tile, m_TileMatches, JoinRule::Card);
}

void Board::CheckMoveCard(Tile& tile) {
    if (HoldsPiece(tile)) FloodFill(tile, m_NoMoveMatches, JoinRule::Card);
}

// Every group takes the mark chosen for its first-scanned cell (smallest
// column, then smallest row), so a whole group always shows one mark. A group
// of five or six keeps the line direction that cell already carries, which is
// what makes the direction shown before the tap the one the tap creates; a
// group newly grown to five draws a fresh direction.
void Board::UpdateCandyIcon() {
    const int width = int(board.size());
    const int height = width ? int(board[0].size()) : 0;
    std::vector<char> visited(size_t(width * height), 0);
    auto seen = [&](const Tile& t) -> char& { return visited[size_t(t.X * height + t.Y)]; };
    std::vector<Tile*> specials;

    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            Tile& tile = At(x, y);
            if (!HoldsPiece(tile)) continue;
            BoardObject* piece = tile.boardObject;
            if (piece->m_MapObject->m_ID == OBJECT_ID::SPECIAL_CANDY) specials.push_back(&tile);
            if (seen(tile)) continue;
            seen(tile) = 1;
            if (!IsTileCanMatch(piece->m_MapObject->m_ID)) continue;

            m_NoMoveMatches.clear();
            m_NoMoveMatches.push_back(&tile);
            CheckMove(tile);
            const int n = int(m_NoMoveMatches.size());

            OBJECT_SPECIAL_TYPE mark = OBJECT_SPECIAL_TYPE::NONE;
            if (n >= 5 && n <= 6) {
                mark = piece->GetNextSpecial();
                if (mark != OBJECT_SPECIAL_TYPE::VERTICAL && mark != OBJECT_SPECIAL_TYPE::HORIZONTAL)
                    mark = Random::Range(0, 2) == 1 ? OBJECT_SPECIAL_TYPE::HORIZONTAL : OBJECT_SPECIAL_TYPE::VERTICAL;
            } else {
                mark = SpecialForGroupSize(n, OBJECT_SPECIAL_TYPE::NONE);
            }
            for (Tile* member : m_NoMoveMatches) {
                member->boardObject->UpdateCandyIcon(mark);
                seen(*member) = 1;
            }
        }

    // A special touching another special by an edge shows that tapping it combines them.
    for (Tile* tile : specials) {
        bool alert = false;
        for (int i = 0; i < 4 && !alert; ++i) {
            const int nx = tile->X + kNeighbourDx[i], ny = tile->Y + kNeighbourDy[i];
            alert = InGrid(nx, ny) && HoldsPiece(At(nx, ny)) &&
                    At(nx, ny).boardObject->m_MapObject->m_ID == OBJECT_ID::SPECIAL_CANDY;
        }
        tile->boardObject->ComboAlert(alert);
    }

    // Hints and idle animations count from the end of the last move.
    canMoveTime = 0;
    makeFunTime = 0;
}
