// Keeping the board playable: the check at the end of every turn that the
// player still has a move, the one-shot reshuffle of a dead board (also the
// scramble booster), the hint group shown after a while without a move, and
// the cell swap and list shuffle that other board work shares.
#include <algorithm>

#include "board/Board.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "pieces/SoundSink.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"

namespace {

constexpr int kNeighbourDx[4] = {1, -1, 0, 0};
constexpr int kNeighbourDy[4] = {0, 0, 1, -1};

bool Contains(const std::vector<Tile*>& list, const Tile* tile) {
    return std::find(list.begin(), list.end(), tile) != list.end();
}

void Remove(std::vector<Tile*>& list, const Tile* tile) {
    auto it = std::find(list.begin(), list.end(), tile);
    if (it != list.end()) list.erase(it);
}

}  // namespace

bool Board::HasMove() {
    for (const auto& column : board)
        for (const Tile& tile : column)
            if (HoldsPiece(tile) && tile.boardObject->m_MapObject->m_ID == OBJECT_ID::SPECIAL_CANDY) return true;
    for (auto& column : board)
        for (Tile& tile : column) {
            if (!HoldsPiece(tile)) continue;
            const OBJECT_ID id = tile.boardObject->m_MapObject->m_ID;
            if (id != OBJECT_ID::CARD && !IsTileCanMatch(id)) continue;
            m_NoMoveMatches.clear();
            m_NoMoveMatches.push_back(&tile);
            if (id == OBJECT_ID::CARD)
                CheckMoveCard(tile);
            else
                CheckMove(tile);
            if (m_NoMoveMatches.size() > 1) return true;
        }
    return false;
}

// Candies in baskets count here like any others, although a basket cell
// cannot be tapped.
Co Board::CheckNoMove() {
    m_NoMoveRW.AddTask();
    if (!HasMove()) {
        Log::Info("NO MOVE! REORDER");
        Scramble();
    }
    m_NoMoveRW.OnTaskComplete();
    // Every candy the reshuffle sends off holds a task until it arrives.
    co_await WaitForAllFinish(m_NoMoveRW);
}

void Board::SwapBO(Tile& t1, Tile& t2) {
    if (&t1 == &t2) return;
    std::swap(t1.boardObject, t2.boardObject);
    std::swap(t1.IsBlock, t2.IsBlock);
    for (Tile* t : {&t1, &t2})
        if (HoldsPiece(*t)) {
            t->boardObject->m_MapObject->m_X = t->X;
            t->boardObject->m_MapObject->m_Y = t->Y;
        }
}

void Board::Shuffle(std::vector<Tile*>& list) {
    for (size_t k = list.size(); k >= 2; --k) {
        const size_t j = size_t(Random::Range(0, int(k)));
        std::swap(list[j], list[k - 1]);
    }
}

// Only matchable candies move; cards, specials and blockers keep their cells.
// There is exactly one attempt: a board that has no group afterwards, or that
// never had two candies of one colour, loses the level.
void Board::Scramble() {
    std::vector<Tile*> pool;
    std::vector<OBJECT_COLOR> colours;  // in order of first appearance
    for (auto& column : board)
        for (Tile& tile : column) {
            if (!HoldsPiece(tile) || !IsTileCanMatch(tile.boardObject->m_MapObject->m_ID)) continue;
            pool.push_back(&tile);
            const OBJECT_COLOR c = tile.boardObject->m_MapObject->m_Color;
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    const std::vector<Tile*> candies = pool;

    auto colourOf = [](const Tile* t) { return t->boardObject->m_MapObject->m_Color; };
    Tile* s1 = nullptr;
    Tile* s2 = nullptr;
    for (OBJECT_COLOR c : colours) {
        s1 = s2 = nullptr;
        for (Tile* t : pool)
            if (colourOf(t) == c) {
                (s1 ? s2 : s1) = t;
                if (s2) break;
            }
        if (s2) break;
    }
    if (!s2) {
        ShowResult(false);  // no colour has two candies: nothing to reshuffle into a move
        return;
    }

    // The pair: the first two pool cells that touch each other receive the
    // two candies of the chosen colour, and leave the pool so that the
    // shuffle cannot part them.
    Tile* p = nullptr;
    Tile* q = nullptr;
    for (Tile* t : pool) {
        for (int i = 0; i < 4 && !q; ++i) {
            const int nx = t->X + kNeighbourDx[i], ny = t->Y + kNeighbourDy[i];
            if (!InGrid(nx, ny)) continue;
            Tile& n = At(nx, ny);
            if (HoldsPiece(n) && Contains(pool, &n)) q = &n;
        }
        if (q) {
            p = t;
            break;
        }
    }
    if (p) {
        BoardObject* second = s2->boardObject;
        SwapBO(*s1, *p);
        // The first swap may have moved the second candy (when it stood on p).
        Tile* secondAt = s2->boardObject == second ? s2 : s1;
        SwapBO(*secondAt, *q);
        Remove(pool, p);
        Remove(pool, q);
    }

    while (!pool.empty()) {
        Tile* t = pool[size_t(Random::Range(0, int(pool.size())))];
        SwapBO(*t, *pool.front());
        Remove(pool, t);
    }

    for (Tile* t : candies) {
        m_NoMoveRW.AddTask();
        t->boardObject->Scramble(t->Position);
    }

    // The check after the shuffle searches from every piece: a coloured piece
    // next to a candy of its colour counts as a group here.
    for (auto& column : board)
        for (Tile& tile : column) {
            if (!HoldsPiece(tile)) continue;
            m_NoMoveMatches.clear();
            m_NoMoveMatches.push_back(&tile);
            if (tile.boardObject->m_MapObject->m_ID == OBJECT_ID::CARD)
                CheckMoveCard(tile);
            else
                CheckMove(tile);
            if (m_NoMoveMatches.size() > 1) {
                UpdateCandyIcon();
                Pools::Spawn("EffectNoMove", transform().position(), gameObject());
                SoundSink::Play(SoundName::Nomove);
                return;
            }
        }
    UpdateCandyIcon();
    ShowResult(false);
}

std::vector<Tile*> Board::FindTileSuggest() {
    std::vector<Tile*> best;
    for (auto& column : board)
        for (Tile& tile : column) {
            if (!HoldsPiece(tile) || !IsTileCanMatch(tile.boardObject->m_MapObject->m_ID)) continue;
            m_NoMoveMatches.clear();
            m_NoMoveMatches.push_back(&tile);
            CheckMove(tile);
            if (m_NoMoveMatches.size() > 1 && m_NoMoveMatches.size() > best.size()) best = m_NoMoveMatches;
        }
    return best;
}

void Board::ShowResult(bool isWin) {
    if (m_ShowResult) {
        m_ShowResult(isWin);
        return;
    }
    Log::Info(isWin ? "Board: the level is won (no result screen to show)"
                    : "Board: the level is lost (no result screen to show)");
}
