// Keeping the board playable: the check at the end of every turn that the
// player still has a move, the one-shot reshuffle of a dead board (also the
// scramble booster), the hint group shown after a while without a move, and
// the cell swap and list shuffle that other board work shares.
#include "board/Board.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "pieces/SoundSink.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"

bool Board::HasMove() { return BoardRules::HasMove(Snapshot(), m_Scratch); }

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

void Board::SwapBO(Tile& t1, Tile& t2) { MovePiece(t1, t2); }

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
    BoardState state = Snapshot();
    BoardRules::ReshufflePlan plan;
    BoardRules::PlanScramble(state, plan);
    if (!plan.possible) {
        ShowResult(false);  // no colour has two candies: nothing to reshuffle into a move
        return;
    }
    for (const auto& [a, b] : plan.swaps) SwapBO(At(a), At(b));

    for (CellRef c : plan.candies) {
        Tile& t = At(c);
        m_NoMoveRW.AddTask();
        t.boardObject->Scramble(t.Position);
    }

    // The shuffle must leave the player a move; a board it cannot save (the
    // candies kept apart by blockers, the only pairs in baskets) loses the
    // level rather than leaving nothing to tap.
    if (BoardRules::HasMove(state, m_Scratch)) {
        UpdateCandyIcon();
        Pools::Spawn("EffectNoMove", transform().position(), gameObject());
        SoundSink::Play(SoundName::Nomove);
        return;
    }
    UpdateCandyIcon();
    ShowResult(false);
}

std::vector<Tile*> Board::FindTileSuggest() {
    const BoardState state = Snapshot();
    CellList best;
    BoardRules::FindHint(state, best, m_Scratch);
    std::vector<Tile*> hint;
    hint.reserve(size_t(best.Size()));
    for (CellRef c : best) hint.push_back(&At(c));
    return hint;
}

void Board::ShowResult(bool isWin) {
    if (m_ShowResult) {
        m_ShowResult(isWin);
        return;
    }
    Log::Info(isWin ? "Board: the level is won (no result screen to show)"
                    : "Board: the level is lost (no result screen to show)");
}
