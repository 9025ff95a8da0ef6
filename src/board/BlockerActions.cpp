// The board's side of the pieces that act on other cells: the finish line of
// the drop-to-bottom pieces, the balloons and bubbles that flyers bring, the
// octopus burst, snow spreading, the walking ghost, and the random targets
// the trees and the rickshaw aim their flyers at.
//
// Everything here keeps the end-of-move and flyer counters balanced: every
// sequence that is started holding a task completes it on every path, also
// when the piece that started it has gone in the meantime.
#include <algorithm>

#include "board/Board.h"
#include "board/GoalLedger.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "pieces/Flyer.h"
#include "pieces/PictureLists.h"
#include "platform/Pool.h"
#include "platform/Random.h"

namespace {

// Neighbours in the order the board always looks at them: right, left, up, down.
constexpr int kNeighbourDx[4] = {1, -1, 0, 0};
constexpr int kNeighbourDy[4] = {0, 0, 1, -1};

// How long a ghost's swap glide is given before its turn ends.
constexpr float kGhostSwapSeconds = 0.3f;

bool Contains(const std::vector<Tile*>& list, const Tile* tile) {
    return std::find(list.begin(), list.end(), tile) != list.end();
}

OBJECT_ID IdOf(const Tile& tile) {
    return Board::HoldsPiece(tile) ? tile.boardObject->m_MapObject->m_ID : OBJECT_ID::NONE;
}

MapObject BlockRecord(OBJECT_ID id, const Tile& tile, int hp) {
    return MapObject(tile.X, tile.Y, hp, id, OBJECT_TYPE::BLOCK, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE,
                     OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
}

// A plain candy leaves without a trace (no points, no goal, no effect): it is
// simply given back to its pool. Its record goes with it, so that nothing
// still holding the piece takes it for one on the board.
void VanishCandy(BoardObject* candy) {
    candy->TurnToBalloon();
    candy->m_MapObject.reset();
}

}  // namespace

void Board::EmptyTile(Tile& tile) {
    tile.IsNeedFill = true;
    tile.IsBlock = false;
    tile.boardObject = nullptr;
}

// ------------------------------------------------------------- finish line

void Board::ForceDestroyTile(Tile& tile) {
    if (!isActiveAndEnabled()) {
        // A board that is not shown runs no sequences: settle at once.
        EmptyTile(tile);
        listDropToBot.erase(std::remove(listDropToBot.begin(), listDropToBot.end(), &tile), listDropToBot.end());
        TaskCompleteEndMove();
        return;
    }
    StartCoroutine(coForceDestroyTile(&tile), "ForceDestroyTile");
}

Co Board::coForceDestroyTile(Tile* tile) {
    EmptyTile(*tile);
    FallEntities();
    RefillEntities();
    UpdateCandyIcon();
    co_await WaitForAllFinish(m_MainRW);

    // The finishing piece's cell is done; the other drop-to-bottom pieces of
    // this move look again at where they now stand. Only drop-to-bottom
    // pieces act here: whatever fell into a listed cell has had its own
    // end-of-move action already. A piece still falling acts when it lands.
    listDropToBot.erase(std::remove(listDropToBot.begin(), listDropToBot.end(), tile), listDropToBot.end());
    const std::vector<Tile*> cells = listDropToBot;
    for (Tile* cell : cells) {
        if (IdOf(*cell) != OBJECT_ID::DROP_TO_BOT) {
            listDropToBot.erase(std::remove(listDropToBot.begin(), listDropToBot.end(), cell), listDropToBot.end());
            continue;
        }
        BoardObject* piece = cell->boardObject;
        if (piece->m_Falling) continue;
        AddTaskEndMove();
        piece->ActionEndMove();
    }
    // The task the finishing piece was holding.
    TaskCompleteEndMove();
}

// ------------------------------------------------------------------ flyers

void Board::LaunchFlyer(const Tile& from, Tile& to, const std::string& picture, int action, bool straight) {
    GameObject* g = Pools::Spawn("Flyer", Vector3{from.Position.x, from.Position.y, 0}, gameObject());
    Flyer* flyer = g ? g->GetComponent<Flyer>() : nullptr;
    if (!flyer) {
        if (g) Pools::Despawn(g);
        return;
    }
    if (picture.empty())
        flyer->SetBalloon();
    else
        flyer->SetSprite(picture);
    m_FlyerRW.AddTask();
    flyer->Fly(to, false, action, straight);
}

Tile* Board::FindBubbleTarget() {
    // A cell that is not part of the board, or that already carries a bubble
    // the current group will not pop, is drawn again without counting. On a
    // board where every draw would be drawn again there is nothing to find.
    auto redrawn = [this](Tile& t) {
        return !t.IsEnable || (UpperOf(t) == OBJECT_UPPER_TYPE::BUBBLE && !Contains(m_TileMatches, &t));
    };
    bool anyCounted = false;
    for (int x = 0; x < m_BoardWidth && !anyCounted; ++x)
        for (int y = 0; y < m_BoardHeight && !anyCounted; ++y) anyCounted = !redrawn(At(x, y));
    if (!anyCounted) return nullptr;

    int failures = 0;
    while (failures < kTargetSearchFailures) {
        Tile& t = At(Random::Range(0, m_BoardWidth), Random::Range(0, m_BoardHeight));
        if (redrawn(t)) continue;
        const OBJECT_ID id = IdOf(t);
        if (id != OBJECT_ID::NONE && id != OBJECT_ID::BUBBLE_TREE) return &t;
        ++failures;
    }
    return nullptr;
}

Tile* Board::FindBalloonTarget() {
    bool anyEnabled = false;
    for (int x = 0; x < m_BoardWidth && !anyEnabled; ++x)
        for (int y = 0; y < m_BoardHeight && !anyEnabled; ++y) anyEnabled = At(x, y).IsEnable;
    if (!anyEnabled) return nullptr;

    int failures = 0;
    while (failures < kTargetSearchFailures) {
        Tile& t = At(Random::Range(0, m_BoardWidth), Random::Range(0, m_BoardHeight));
        if (!t.IsEnable) continue;
        if (IdOf(t) == OBJECT_ID::CANDY && !Contains(m_TileMatches, &t)) return &t;
        ++failures;
    }
    return nullptr;
}

void Board::TurnToBalloon(Tile& tileLan, int hp) {
    if (!tileLan.IsEnable) return;
    if (HoldsPiece(tileLan)) {
        // Only a plain candy makes way; anything else that came there since
        // the flyer set off keeps its cell.
        if (IdOf(tileLan) != OBJECT_ID::CANDY) return;
        VanishCandy(tileLan.boardObject);
    }
    EmptyTile(tileLan);
    CreateBoardObject(BlockRecord(OBJECT_ID::BALLOON, tileLan, hp), false, tileLan.X, tileLan.Y, false);
}

void Board::Gen3x3Bubble(int x, int y) {
    if (!InGrid(x, y)) return;
    const Tile& centre = At(x, y);
    const std::string& bubble = PictureLists::Get().At("m_ListUpperSprite", 0);
    for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) {
            if (!InGrid(i, j) || !At(i, j).IsEnable) continue;
            LaunchFlyer(centre, At(i, j), bubble, Flyer::Bubble, true);
        }
}

// -------------------------------------------------------------------- snow

void Board::SnowLan() {
    if (m_SnowLan) {
        TaskCompleteEndMove();
        return;
    }
    m_SnowLan = true;

    std::vector<Tile*> snow;
    for (int x = 0; x < int(board.size()); ++x)
        for (int y = 0; y < int(board[size_t(x)].size()); ++y) {
            const OBJECT_ID id = IdOf(At(x, y));
            if (id == OBJECT_ID::SNOW || id == OBJECT_ID::SNOW_MAN) snow.push_back(&At(x, y));
        }
    Shuffle(snow);

    for (Tile* cell : snow) {
        std::vector<Tile*> candidates;
        for (int i = 0; i < 4; ++i) {
            const int nx = cell->X + kNeighbourDx[i], ny = cell->Y + kNeighbourDy[i];
            if (!InGrid(nx, ny)) continue;
            Tile& n = At(nx, ny);
            if (IdOf(n) != OBJECT_ID::CANDY || Contains(m_ListGhostSwap, &n) || UpperOf(n) == OBJECT_UPPER_TYPE::BASKET)
                continue;
            candidates.push_back(&n);
        }
        if (candidates.empty()) continue;

        Tile& target = *candidates[size_t(Random::Range(0, int(candidates.size())))];
        VanishCandy(target.boardObject);
        EmptyTile(target);
        CreateBoardObject(BlockRecord(OBJECT_ID::SNOW, target, 1), false, target.X, target.Y, false);
        Pools::Spawn("EffectCreateCloud", Vector3{target.Position.x, target.Position.y, 0}, gameObject());
        // A snow goal has one more piece to clear.
        GoalLedger& goals = GoalLedger::Current();
        if (goals.GetOderById(EnumValue(OBJECT_ID::SNOW)) > 0) goals.AddNumForOrderById(EnumValue(OBJECT_ID::SNOW), 1);
        break;
    }
    TaskCompleteEndMove();
}

// ------------------------------------------------------------------- ghost

void Board::GhostMove(Tile& tile) {
    if (!HoldsPiece(tile) || !isActiveAndEnabled()) {
        TaskCompleteEndMove();
        return;
    }
    StartCoroutine(coGhostMove(tile.boardObject), "GhostMove");
}

Co Board::coGhostMove(BoardObject* ghost) {
    // Every ghost of the move has been asked by the time the frame ends, so
    // the swaps are made one after the other, each seeing the cells the
    // earlier ones took.
    co_await WaitForEndOfFrame();
    // The last pieces to land are still bouncing on their cells; a glide that
    // started now would be pulled back by the bounce.
    if (m_BouncingTime > 0) co_await WaitForSeconds(m_BouncingTime);
    // Both cells of a swap count as taken for the rest of the move, so that no
    // piece is made to glide twice at once: a ghost that another ghost has
    // already swapped stays where it was put. One that has left the board
    // stays gone.
    Tile* from = nullptr;
    if (ghost->m_MapObject && InGrid(ghost->m_MapObject->m_X, ghost->m_MapObject->m_Y) &&
        At(ghost->m_MapObject->m_X, ghost->m_MapObject->m_Y).boardObject == ghost)
        from = &At(ghost->m_MapObject->m_X, ghost->m_MapObject->m_Y);
    if (from && Contains(m_ListGhostSwap, from)) from = nullptr;

    if (from) {
        std::vector<Tile*> candidates;
        for (int i = 0; i < 4; ++i) {
            const int nx = from->X + kNeighbourDx[i], ny = from->Y + kNeighbourDy[i];
            if (!InGrid(nx, ny)) continue;
            Tile& n = At(nx, ny);
            if (!HoldsPiece(n) || n.IsBlock || Contains(m_ListGhostSwap, &n) ||
                UpperOf(n) == OBJECT_UPPER_TYPE::BASKET || n.boardObject->m_Falling)
                continue;
            candidates.push_back(&n);
        }
        if (!candidates.empty()) {
            Tile* to = candidates[size_t(Random::Range(0, int(candidates.size())))];
            m_ListGhostSwap.push_back(to);
            m_ListGhostSwap.push_back(from);
            BoardObject* other = to->boardObject;
            MovePiece(*from, *to);
            ghost->MoveTo(to->Position);
            other->MoveTo(from->Position);
            co_await WaitForSeconds(kGhostSwapSeconds);
        }
    }
    co_await WaitForEndOfFrame();
    TaskCompleteEndMove();
}
