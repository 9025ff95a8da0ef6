#pragma once
// A board built by the game's own scene builder, laid out and read back in
// the board-picture language of tests/support/BoardPicture.h, so that each
// test can show the board it starts from and the board it expects.
//
// Level files use the same cells: an enabled cell whose record makes no piece
// is taken as emptied (as if its piece had just been cleared), which is how a
// level file holds an empty cell with a marking.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "board/Board.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"

class BoardScene;

namespace gravity {

using Picture = boardpicture::Picture;

// The level records of a picture (holes for the cells it leaves out).
MapInfo MapFromPicture(const Picture& rows);

// A spawn-list entry: a plain candy of `color` (NONE: a random spawn colour).
MapObject SpawnCandy(OBJECT_COLOR color);
// A goal: `quantity` pieces of kind `id` (and colour), or of layer `upper`.
void AddGoal(MapInfo& map, OBJECT_ID id, OBJECT_COLOR color, int quantity,
             OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE);

// The word of one cell as the picture language writes it ("R", "box/b", ".", "#").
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
