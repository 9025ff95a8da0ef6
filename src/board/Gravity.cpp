// Settling the board after pieces have left it: gravity pulls the remaining
// pieces straight down, portals pass pieces from their entry to their exit,
// and the refill creates new pieces for the empty cells open to the top.
//
// The passes change the grid at once and only start the fall animations; each
// moving piece holds one "main" task until it lands, which is what the turn
// waits for.
#include <algorithm>

#include "board/Board.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "platform/Random.h"
#include "play/UIOrder.h"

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

void Board::FallEntity(Tile& tile) {
    if (tile.IsBlock || !tile.IsEnable || UpperOf(tile) == OBJECT_UPPER_TYPE::BASKET || !HoldsPiece(tile)) return;
    const int x = tile.X, from = tile.Y;
    int target = -1;
    for (int y = from - 1; y >= 0; --y) {
        const Tile& below = At(x, y);
        if (below.IsBlock || UpperOf(below) == OBJECT_UPPER_TYPE::BASKET) break;
        if (!below.IsEnable) continue;  // holes are passed through
        if (!below.IsNeedFill) break;
        target = y;
    }
    if (target < 0) return;

    Tile& into = At(x, target);
    BoardObject* piece = tile.boardObject;
    m_MainRW.AddTask();
    piece->m_MapObject->m_X = x;
    piece->m_MapObject->m_Y = target;
    tile.boardObject = nullptr;
    tile.IsNeedFill = true;
    into.boardObject = piece;
    into.IsNeedFill = false;
    into.IsBlock = tile.IsBlock;
    tile.IsBlock = false;
    piece->Fall(into, from - target);
}

void Board::FallEntities() {
    for (int x = 0; x < int(board.size()); ++x)
        for (int y = 0; y < int(board[size_t(x)].size()); ++y) FallEntity(At(x, y));
    if (isPortalMode) FallPortal();
}

// A portal passes the piece on its entry when the exit cell is empty and
// open. The piece then goes on falling below the exit, the column above the
// entry comes down, and the whole pass starts again, so that one settling can
// carry a piece through several portals. A piece fixed to its cell (a
// blocker) or held by a basket stays where it is, as it does for gravity.
void Board::FallPortal() {
    if (m_PortalDepth == 0) m_PortalPassages.clear();
    ++m_PortalDepth;
    const int width = int(board.size());
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < int(board[size_t(x)].size()); ++y) {
            Tile& entry = At(x, y);
            if (BottomOf(entry) != OBJECT_BOTTOM_TYPE::PORTAL_IN || !HoldsPiece(entry)) continue;
            if (entry.IsBlock || UpperOf(entry) == OBJECT_UPPER_TYPE::BASKET) continue;
            const int outX = entry.tileObject->m_OutX, outY = entry.tileObject->m_OutY;
            if (!InGrid(outX, outY)) continue;
            Tile& exit = At(outX, outY);
            if (&exit == &entry || !exit.IsNeedFill || !exit.IsEnable || UpperOf(exit) == OBJECT_UPPER_TYPE::BASKET)
                continue;
            BoardObject* piece = entry.boardObject;
            const std::pair<const BoardObject*, const Tile*> passage{piece, &entry};
            if (std::find(m_PortalPassages.begin(), m_PortalPassages.end(), passage) != m_PortalPassages.end())
                continue;
            m_PortalPassages.push_back(passage);

            m_MainRW.AddTask();
            piece->m_MapObject->m_X = outX;
            piece->m_MapObject->m_Y = outY;
            entry.boardObject = nullptr;
            entry.IsNeedFill = true;
            entry.IsBlock = false;
            exit.boardObject = piece;
            exit.IsNeedFill = false;
            piece->SetPortalIn(entry);
            piece->SetPortalOut(exit);
            piece->Fall(exit, 1);

            FallEntity(exit);
            for (int row = 0; row < int(board[size_t(x)].size()); ++row) FallEntity(At(x, row));
            FallPortal();
        }
    --m_PortalDepth;
}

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
    const int entries = m_ListSpawn ? int(m_ListSpawn->size()) : 0;
    if (entries <= 0) return 0;
    const std::vector<int32_t>* percent = m_ListSpawnPercent;
    if (!percent || percent->empty()) return std::clamp(r, 0, 99) * entries / 100;  // equal shares
    // Bands of percentages beyond the spawn list lead to no entry; a roll
    // that lands there is treated like one beyond every band.
    const int bands = std::min(entries, int(percent->size()));
    int s = 0;
    for (int i = 0; i < bands; ++i) {
        const int p = (*percent)[size_t(i)];
        if (s <= r && r < s + p) return i;
        s += p;
    }
    return 0;
}

// The ordinary refill leans toward the colour of a neighbouring group that one
// more piece would bring to line-clearer size: a group of three to five on
// the right, a group of exactly four on the left or below. Cells already
// filled in this pass count as neighbours.
BoardObject* Board::GetRefillObject(int x, int y) {
    struct Lean {
        int dx, dy, minSize, maxSize;
    };
    static constexpr Lean kLeans[] = {{1, 0, 3, 5}, {-1, 0, 4, 4}, {0, -1, 4, 4}};
    const std::vector<MapObject>& spawn = *m_ListSpawn;
    for (const Lean& lean : kLeans) {
        const int nx = x + lean.dx, ny = y + lean.dy;
        if (!InGrid(nx, ny)) continue;
        Tile& neighbour = At(nx, ny);
        if (!HoldsPiece(neighbour) || !IsTileCanMatch(neighbour.boardObject->m_MapObject->m_ID)) continue;
        m_NoMoveMatches.clear();
        m_NoMoveMatches.push_back(&neighbour);
        CheckMove(neighbour);
        const int n = int(m_NoMoveMatches.size());
        if (n < lean.minSize || n > lean.maxSize) continue;
        const MapObject& like = *neighbour.boardObject->m_MapObject;
        for (const MapObject& entry : spawn)
            if (entry.m_ID == like.m_ID && entry.m_Color == like.m_Color)
                return CreateBoardObject(entry, true, x, y, false);
    }
    if (spawn.empty()) return nullptr;
    const int r = Random::Range(0, 100);
    return CreateBoardObject(spawn[size_t(GetNumFromProbability(r))], true, x, y, false);
}

// Goal pieces come first. Each level mode that is short of its goal piece on
// the board sets the one shared quota, later modes overwriting earlier ones,
// while the pieces made are those of the first short mode in the same order
// (cards, drop-to-bottom pieces, coloured balloons, coloured mushrooms,
// octopuses). The quota is spent on the leftmost open cells, top first.
void Board::RefillEntities() {
    UIOrder* order = UIOrder::Instance();
    order->count = 0;

    int quota = 0;
    bool cardShort = false, dtbShort = false, balloonShort = false, mushroomShort = false, octopusShort = false;
    if (isCardMode) {
        const int need = order->GetOderById(EnumValue(OBJECT_ID::CARD));
        const int have = FindObjectCountOnBoard(OBJECT_ID::CARD);
        cardShort = have < need;
        quota = cardShort ? need - have : 0;
    }
    // Drop-to-bottom pieces, coloured balloons and coloured mushrooms come one
    // for each collected since the last refill (one to start with when none is
    // on the board), never more than the goal still lacks on the board.
    auto collectedQuota = [&](bool mode, OBJECT_ID id, bool& isShort) {
        if (!mode) return;
        const int need = order->GetOderById(EnumValue(id));
        const int have = FindObjectCountOnBoard(id);
        if (have >= need) return;
        isShort = true;
        int collected = order->CollectedLastTurn(EnumValue(id));
        if (collected <= 0 && have <= 0) collected = 1;
        quota = std::min(need - have, collected);
    };
    collectedQuota(isDTBMode, OBJECT_ID::DROP_TO_BOT, dtbShort);
    collectedQuota(isBalloonColorMode, OBJECT_ID::BALLOON_COLOR, balloonShort);
    collectedQuota(isMusroomColorMode, OBJECT_ID::MUSHROOM_COLOR, mushroomShort);
    if (isOctopusMode) {
        // Each octopus on the board still has nine bubbles to give.
        const int bubbles = FindUpperCountOnBoard(OBJECT_UPPER_TYPE::BUBBLE);
        const int octopuses = FindObjectCountOnBoard(OBJECT_ID::OCTOPUS);
        if (bubbles + 9 * octopuses < order->GetOrderByUpperType(EnumValue(OBJECT_UPPER_TYPE::BUBBLE))) {
            octopusShort = true;
            quota = 1;
        }
    }

    for (int x = 0; x < int(board.size()); ++x)
        for (int y = int(board[size_t(x)].size()) - 1; y >= 0; --y) {
            Tile& tile = At(x, y);
            if (tile.IsBlock || UpperOf(tile) == OBJECT_UPPER_TYPE::BASKET) break;
            if (!tile.IsEnable) continue;
            if (!tile.IsNeedFill) break;  // only the cells open to the top are refilled

            const bool open = quota > 0;
            if (cardShort && open) {
                CreateBoardObject(RefillRecord(OBJECT_ID::CARD, 2, OBJECT_TYPE::POP, OBJECT_COLOR::NONE), true, x, y,
                                  false);
                --quota;
            } else if (dtbShort && open) {
                const OBJECT_COLOR colour = OBJECT_COLOR(order->GetMissingDTBColor());
                if (colour == OBJECT_COLOR::NONE) continue;  // stays empty until the next refill
                CreateBoardObject(RefillRecord(OBJECT_ID::DROP_TO_BOT, 1, OBJECT_TYPE::POP, colour), true, x, y, false);
                --quota;
            } else if (balloonShort && open) {
                CreateBoardObject(RefillRecord(OBJECT_ID::BALLOON_COLOR, 1, OBJECT_TYPE::POP, GetRandomCandyCorlor()),
                                  true, x, y, false);
                --quota;
            } else if (mushroomShort && open) {
                CreateBoardObject(RefillRecord(OBJECT_ID::MUSHROOM_COLOR, 1, OBJECT_TYPE::POP, GetRandomCandyCorlor()),
                                  true, x, y, false);
                --quota;
            } else if (octopusShort && open) {
                CreateBoardObject(RefillRecord(OBJECT_ID::OCTOPUS, 1, OBJECT_TYPE::BLOCK, OBJECT_COLOR::NONE), true, x,
                                  y, false);
                --quota;
            } else {
                GetRefillObject(x, y);
            }
        }

    order->ResetEarnThisTurn();
}
