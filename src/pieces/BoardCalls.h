#pragma once
// The board operations that pieces and the goals panel call, gathered in one
// place: the colour picks of the refill, the count-down explosion, snow
// spreading, the ghost walk, the finish line, the octopus burst and balloons
// from flyers. Each goes straight to the board's own operation.
#include "board/Board.h"
#include "level/LevelTypes.h"

namespace BoardCalls {

// Counts DROP_TO_BOT pieces of `color` standing on the board.
inline int FindDTBValueWithColor(Board* b, OBJECT_COLOR color) { return b->FindDTBValueWithColor(color); }

// A colour of the level's plain-candy spawn colours other than `except`.
inline OBJECT_COLOR GetRandomCandyChangeCorlor(Board* b, OBJECT_COLOR except) {
    return b->GetRandomCandyChangeCorlor(except);
}

// The count-down candy on (x, y) goes off.
inline void CandyCooldownBoom(Board* b, int x, int y) { b->CandyCooldownBoom(x, y); }

// One snow spread for this move (completes the caller's end-of-move task).
inline void SnowLan(Board* b) { b->SnowLan(); }

// The moving ghost's end-of-move walk (completes its end-of-move task).
inline void GhostMove(Board* b, Tile& tile) { b->GhostMove(tile); }

// The finish line of a drop-to-bottom piece that has just left from `tile`.
inline void ForceDestroyTile(Board* b, Tile& tile) { b->ForceDestroyTile(tile); }

// The octopus burst over the 3 x 3 square around (x, y).
inline void Gen3x3Bubble(Board* b, int x, int y) { b->Gen3x3Bubble(x, y); }

// A flyer's balloon arriving on `tile`.
inline void TurnToBalloon(Board* b, Tile& tile, int hp) { b->TurnToBalloon(tile, hp); }

}  // namespace BoardCalls
