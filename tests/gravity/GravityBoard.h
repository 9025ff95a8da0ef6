#pragma once
// A board built by the game's own scene builder, plus a small picture
// language for laying out and reading back cells, so that each test can show
// the board it starts from and the board it expects.
//
// A picture is a list of rows, the top row first; the last row is row 0.
// Cells are separated by blanks. Cells outside the picture are holes.
//
//   .    an enabled cell with nothing on it (waiting for a piece)
//   #    a hole (disabled cell)
//   R G B O P Y   a candy of that colour (red, green, blue, orange, purple, yellow)
//   cR   a count-down candy        xR   a colour-changing candy
//   dR   a drop-to-bottom piece    k2   a card of face value 2
//   sV sH sB sW   a vertical / horizontal line clearer, a bomb, a rainbow
//   W    a wooden box              I    an iron box        @  an octopus
//   ?    (expected pictures only) any piece        *  anything at all
// A cell may carry its layers after slashes: /b basket, /u bubble (upper);
// /i portal entry, /o portal exit, /f finish line (bottom). "R/b" is a red
// candy in a basket, "./o" an empty portal exit.
//
// Level files use the same cells: an enabled cell whose record makes no piece
// is taken as emptied (as if its piece had just been cleared), which is how a
// level file holds an empty cell with a marking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"

class BoardScene;

namespace gravity {

using Picture = std::vector<std::string>;

// The level records of a picture (holes for the cells it leaves out).
MapInfo MapFromPicture(const Picture& rows);

// A spawn-list entry: a plain candy of `color` (NONE: a random spawn colour).
MapObject SpawnCandy(OBJECT_COLOR color);
// A goal: `quantity` pieces of kind `id` (and colour), or of layer `upper`.
void AddGoal(MapInfo& map, OBJECT_ID id, OBJECT_COLOR color, int quantity,
             OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE);

// The token of one cell as the picture language writes it ("R", "W/b", ".", "#").
std::string CellToken(const Board& board, int x, int y);

class GravityBoard : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plays `map` on the board (level 1 unless told otherwise), then empties
    // every enabled cell that got no piece.
    void Play(MapInfo map, int level = 1);
    void Play(const Picture& rows) { Play(MapFromPicture(rows)); }
    // A level file from tests/fixtures/gravity/.
    void PlayFile(const std::string& name);

    // The piece standing on a cell (nullptr when none).
    BoardObject* At(int x, int y) const { return board->At(x, y).boardObject; }
    OBJECT_ID IdAt(int x, int y) const;
    OBJECT_COLOR ColorAt(int x, int y) const;
    // Takes the piece off a cell as a clear would: back to its pool, the cell
    // empty and waiting for a piece.
    void Clear(int x, int y);
    // Runs frames until the "main" waiter is complete (falls landed).
    void Settle(int maxFrames = 600);
    // FallEntities, RefillEntities, then frames until everything has landed.
    void SettleAndRefill();

    // The whole board as text (top row first), for failure messages.
    std::string Dump() const;
    // Every cell of the picture matches the board ('?' any piece, '*' anything).
    void ExpectPicture(const Picture& expected) const;
    // Every piece stands where its record says and its object sits on its cell.
    void ExpectPiecesOnTheirCells() const;

    BoardScene* scene = nullptr;
    Board* board = nullptr;
    std::shared_ptr<MapInfo> map;
};

}  // namespace gravity
