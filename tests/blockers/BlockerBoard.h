#pragma once
// Levels for the blocker tests, written as small pictures of the board, and a
// fixture that plays them through the scenario runner's Scenario class (the
// game's own board scene, taps through the input feed, simulated clock).
//
// The pictures are those of the board-picture language
// (tests/support/BoardPicture.h), whose words also name goal kinds ("box",
// "ballR", "cage") in fixture files.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BoardPicture.h"
#include "Scenario.h"
#include "board/Board.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"

namespace blockers {

using Picture = boardpicture::Picture;
using boardpicture::RecordOf;

// A level from a picture: every refill a purple candy unless `spawn` names
// other colours, generous moves, no goals.
MapInfo LevelFromPicture(const Picture& rows, const std::string& spawn = "P");
// A goal of `quantity` pieces of the kind a picture word names ("box",
// "ballR"), or of a layer ("/u" bubbles, "/b" baskets).
void AddGoal(MapInfo& map, const std::string& kind, int quantity);

// A level file of tests/fixtures/blockers/:
//   {"note": "...", "picture": [rows], "spawn": "P", "moves": 20,
//    "goals": [{"kind": "box", "quantity": 3}], "portals": [[[x, y], [x, y]]]}
// Nothing, with *error naming the file and the problem, when it cannot be read.
std::optional<MapInfo> LevelFromFile(const std::string& name, std::string* error);

class BlockerBoard : public ::testing::Test {
protected:
    void TearDown() override;

    // Plays a level on the board scene with the given seed; the board settles
    // and the set-up's sounds are forgotten.
    void Play(MapInfo map, uint64_t seed = 1);
    void Play(const Picture& rows, uint64_t seed = 1) { Play(LevelFromPicture(rows), seed); }
    void PlayFile(const std::string& name, uint64_t seed = 1);

    // One whole turn; fails the test when it does not end.
    void Tap(int x, int y);
    // Frames of 1/60 s for about `seconds`.
    static void RunSeconds(float seconds);
    // Frames until nothing of a turn is going on (flyers and flights included).
    void Settle();

    Board* board() const { return m_Scenario->board(); }
    Tile& Cell(int x, int y) const { return board()->At(x, y); }
    BoardObject* Piece(int x, int y) const;
    OBJECT_ID Id(int x, int y) const;
    OBJECT_COLOR Colour(int x, int y) const;
    int Hp(int x, int y) const;
    OBJECT_UPPER_TYPE Upper(int x, int y) const;
    // Takes the piece off a cell as a clear would: back to its pool, the cell
    // empty and waiting for a piece.
    void Clear(int x, int y);
    // Runs `frames` frames and gives the largest turn (degrees either way)
    // the piece showed at the end of any of them.
    static float MaxTurn(BoardObject* piece, int frames);
    // Pieces of a kind on the board.
    int Count(OBJECT_ID id) const;
    // What a goal slot still needs (slots counted from 0).
    int Remaining(int slot) const;

    // The sounds played since the last call.
    std::vector<std::string> Sounds();
    static bool Has(const std::vector<std::string>& list, const std::string& name);

    // Every waiter has reported every task it registered.
    void ExpectNoWaiterHeld() const;
    // The board as words, top row first, for failure messages.
    std::string Dump() const;

    std::unique_ptr<Scenario> m_Scenario;
};

}  // namespace blockers
