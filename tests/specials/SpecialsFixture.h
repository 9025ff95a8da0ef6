#pragma once
// A full 9 x 9 board on the game's own board scene, with a few pieces put
// where a test wants them, taps fed through the input as a player's arrive,
// and a record of which pieces left the board and when.
//
// The board starts filled with plain candies in a pattern of blue, green,
// orange and purple in which no two neighbours share a colour (so nothing
// but what a test places forms a group). Red is kept for the candies a test
// places; every refill is yellow. A test places pieces by the words of the
// board-picture language (tests/support/BoardPicture.h): "R", "spV", "spWR"
// (a red rainbow), "box3", "card2", "iron", "R/u", "./u" (a bubble on an
// empty cell) and so on.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"
#include "platform/Render.h"
#include "ui/SoundManager.h"

class BoardScene;

namespace specials {

using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

struct Place {
    int x, y;
    std::string token;
};

// The cells of a rectangle (inclusive bounds, clipped to the board).
Cells Rect(int x0, int y0, int x1, int y1);
inline Cells Column(int x) { return Rect(x, 0, x, 8); }
inline Cells Row(int y) { return Rect(0, y, 8, y); }
Cells Union(std::initializer_list<Cells> parts);
Cells Without(Cells cells, const Cells& taken);
std::string Describe(const Cells& cells);

// The pattern colour of a cell of the filled board.
OBJECT_COLOR PatternColor(int x, int y);

// The level: the pattern with `places` over it; every refill a yellow candy.
// Its one goal (an iron box, of which there is none) keeps it in play.
MapInfo MakeLevel(const std::vector<Place>& places, int moves = 20);
void AddGoal(MapInfo& map, OBJECT_ID id, int quantity, OBJECT_COLOR color = OBJECT_COLOR::NONE);

// Every piece standing on the board when it starts watching, and the time
// (Time::time) at which it left the board, if it did: a piece leaves when
// it goes back to its pool.
class Departures {
public:
    explicit Departures(const Board& board);
    ~Departures();
    Departures(const Departures&) = delete;
    Departures& operator=(const Departures&) = delete;

    // The cells whose piece has left.
    Cells Left() const;
    bool HasLeft(int x, int y) const { return TimeOf(x, y).has_value(); }
    std::optional<double> TimeOf(int x, int y) const;

private:
    std::map<const GameObject*, Cell> m_Cells;
    std::map<Cell, double> m_Times;
    int m_Listener = 0;
};

class SpecialsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plays the level (its input open) and starts watching departures.
    void Play(MapInfo map);
    void Play(const std::vector<Place>& places) { Play(MakeLevel(places)); }
    // A level document from tests/fixtures/specials/.
    void PlayFile(const std::string& name);

    // Feeds a tap on the cell; it is taken in one of the next frames.
    void FeedTap(int x, int y);
    // Feeds the tap and runs frames until the board is at rest again (the
    // turn lock open, nothing falling or flying to the goals).
    void Tap(int x, int y);
    // Runs frames of 1/60 s for about `seconds`.
    static void RunFor(float seconds);
    // Runs frames until `done` holds; fails the test when it never does.
    static void RunUntil(const std::function<bool()>& done, float maxSeconds, const std::string& what);
    bool Quiet() const;

    BoardObject* PieceAt(int x, int y) const;
    const MapObject* RecordAt(int x, int y) const;
    OBJECT_SPECIAL_TYPE SpecialAt(int x, int y) const;
    // The cells holding a SPECIAL_CANDY right now.
    Cells SpecialCells() const;
    // The sounds played since the last call.
    std::vector<std::string> Sounds();
    static int Count(const std::vector<std::string>& list, const std::string& name);
    // How many copies of a pool are lent out now.
    static int Spawned(const std::string& pool);

    // Every waiter of the board has reported every task it registered.
    void ExpectNoWaiterHeld() const;

    BoardScene* scene = nullptr;
    Board* board = nullptr;
    std::shared_ptr<MapInfo> map;
    std::unique_ptr<Departures> departures;
    std::unique_ptr<SoundCapture> sounds;
};

}  // namespace specials
