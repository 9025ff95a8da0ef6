#pragma once
// The one check of a board at rest that the turn, blocker and soak tests
// share: whatever was tapped, once a turn is over every piece stands on
// exactly one enabled cell that its record names, at rest on that cell and
// lent out by its pool; no goal count has gone below zero; every waiter has
// reported every task it took; and the per-move bookkeeping is cleared.
#include <string>

class Board;

namespace boardcheck {

struct Expect {
    // Each piece's object sits on its cell (no fall, glide or bounce left).
    bool piecesOnTheirCells = true;
    // Every piece lent out by the piece pools stands on a cell, and no
    // collection flight or flyer is still in the air; the goal slots show
    // what they count.
    bool nothingInTheAir = true;
    // No loose piece hangs over an empty cell, and an empty cell open to the
    // top has been refilled (a drop-to-bottom level may keep one empty until
    // a later refill, when no colour is missing).
    bool columnsSettled = false;
};

// Adds a failure naming `where` (and the cell) for everything that does not hold.
void ExpectBoardConsistent(const Board& board, const std::string& where, const Expect& expect = {});
// The part of it that holds after any turn, also one in the middle of an
// animation test: every waiter of the board has reported every task it took.
void ExpectNoWaiterHeld(const Board& board, const std::string& where = "");

}  // namespace boardcheck
