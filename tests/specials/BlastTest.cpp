// A tapped special on its own: the line clearers, the bomb and the rainbow,
// the areas they reach and the order in which they reach them.
#include "SpecialsFixture.h"

#include "board/TileObject.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Time.h"

using namespace specials;

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

// A vertical line clearer on the bottom row: the special goes first, its
// whole column 0.2 s later, and nothing else.
TEST_F(SpecialsTest, LineClearerOnTheBottomRowClearsItsColumnAMomentAfterItself) {
    Play({{4, 0, "spV"}, {4, 5, "box2"}, {4, 7, "R/u"}});
    FeedTap(4, 0);
    RunUntil([&] { return departures->HasLeft(4, 0); }, 1, "the line clearer leaving");
    const double own = *departures->TimeOf(4, 0);
    // Nothing of the column has gone yet.
    for (int y = 1; y < 9; ++y) EXPECT_FALSE(departures->HasLeft(4, y)) << "row " << y;
    EXPECT_EQ(Spawned("EffectV"), 1);

    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    for (int y = 1; y < 9; ++y) {
        if (y == 5) continue;  // the box
        ASSERT_TRUE(departures->HasLeft(4, y)) << "row " << y;
        EXPECT_NEAR(*departures->TimeOf(4, y) - own, Board::kLineBeat, kFrame + 1e-6) << "row " << y;
    }
    // The box took one hit and stayed; the bubble went with its candy.
    EXPECT_EQ(departures->Left(), Without(Column(4), {{4, 5}})) << Describe(departures->Left());
    ASSERT_NE(RecordAt(4, 5), nullptr);
    EXPECT_EQ(RecordAt(4, 5)->m_ID, OBJECT_ID::WOOD_BOX);
    EXPECT_EQ(RecordAt(4, 5)->m_HP, 1);
    EXPECT_EQ(Board::UpperOf(board->At(4, 7)), OBJECT_UPPER_TYPE::NONE);
    const std::vector<std::string> played = Sounds();
    EXPECT_EQ(Count(played, "VH"), 1);
    EXPECT_EQ(Count(played, "BubbleBreak"), 1);
    ExpectNoWaiterHeld();
}

// The area each lone special reaches, clipped to the board.
struct AreaCase {
    const char* name;
    int x, y;
    const char* token;
    Cells (*area)();
};
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class SpecialAreaTest : public SpecialsTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(SpecialAreaTest, ReachesExactlyItsArea) {
    const AreaCase& c = GetParam();
    Play({{c.x, c.y, c.token}});
    Tap(c.x, c.y);
    EXPECT_EQ(departures->Left(), c.area()) << "left:" << Describe(departures->Left());
    ExpectNoWaiterHeld();
}

INSTANTIATE_TEST_SUITE_P(
    LoneSpecials, SpecialAreaTest,
    ::testing::Values(AreaCase{"VerticalInTheMiddle", 4, 4, "spV", [] { return Column(4); }},
                      AreaCase{"HorizontalOnTheTopRow", 0, 8, "spH", [] { return Row(8); }},
                      AreaCase{"HorizontalOnTheBottomRow", 6, 0, "spH", [] { return Row(0); }},
                      AreaCase{"BombInTheBottomLeftCorner", 0, 0, "spB", [] { return Rect(0, 0, 1, 1); }},
                      AreaCase{"BombInTheTopRightCorner", 8, 8, "spB", [] { return Rect(7, 7, 8, 8); }},
                      AreaCase{"BombOnTheBottomEdge", 4, 0, "spB", [] { return Rect(3, 0, 5, 1); }},
                      AreaCase{"BombInTheMiddle", 4, 4, "spB", [] { return Rect(3, 3, 5, 5); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The corner bomb's own leaving comes with its effect and sound; the three
// candies around it go in the same frame.
TEST_F(SpecialsTest, BombInACornerGoesOffAtOnceWithItsThreeNeighbours) {
    Play({{0, 0, "spB"}});
    FeedTap(0, 0);
    RunUntil([&] { return departures->HasLeft(0, 0); }, 1, "the bomb going off");
    for (Cell c : Cells{{1, 0}, {0, 1}, {1, 1}}) {
        ASSERT_TRUE(departures->HasLeft(c.first, c.second));
        EXPECT_EQ(*departures->TimeOf(c.first, c.second), *departures->TimeOf(0, 0));
    }
    EXPECT_EQ(Spawned("EffectBomb"), 1);
    EXPECT_EQ(Count(Sounds(), "Bomb"), 1);
    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    EXPECT_EQ(departures->Left().size(), 4u);
}

// A special reached by two blasts of one move fires only once: the line hits
// the bomb, the bomb sets off the line clearer above it, whose column passes
// over the bomb again.
TEST_F(SpecialsTest, SpecialReachedTwiceFiresOnce) {
    Play({{0, 4, "spH"}, {5, 4, "spB"}, {5, 5, "spV"}, {5, 8, "box3"}});
    Tap(0, 4);
    const std::vector<std::string> played = Sounds();
    EXPECT_EQ(Count(played, "Bomb"), 1);
    EXPECT_EQ(Count(played, "VH"), 2);  // the row and the column, each once
    EXPECT_EQ(departures->Left(), Union({Row(4), Rect(4, 3, 6, 5), Without(Column(5), {{5, 8}})}))
        << Describe(departures->Left());
    // The box at the top of the column took the column's one hit.
    bool found = false;
    for (int y = 0; y < 9; ++y)
        if (const MapObject* m = RecordAt(5, y); m && m->m_ID == OBJECT_ID::WOOD_BOX) {
            EXPECT_EQ(m->m_HP, 2);
            found = true;
        }
    EXPECT_TRUE(found);
    ExpectNoWaiterHeld();
}

// A tapped lone special is a move worth 800 points, and every piece its blast
// takes adds its own 80.
TEST_F(SpecialsTest, TappedLoneSpecialIsAMoveWorth800) {
    PlayFile("lone_line.json");
    const int moves = board->m_Moves;
    ASSERT_EQ(SpecialAt(2, 3), OBJECT_SPECIAL_TYPE::HORIZONTAL);
    Tap(2, 3);
    EXPECT_EQ(board->m_Moves, moves - 1);
    EXPECT_EQ(departures->Left(), Row(3));
    EXPECT_EQ(board->m_Score, 800 + 9 * 80);
    ExpectNoWaiterHeld();
}

// ------------------------------------------------------------------ rainbow

// A rainbow alone sends a line to each candy of its colour, one after the
// other over 1.9 s, then takes them all and itself.
TEST_F(SpecialsTest, RainbowSendsOneLinePerCandyOfItsColourThenTakesThemAll) {
    Play({{4, 4, "spWR"}, {0, 0, "R"}, {8, 8, "R/u"}, {2, 6, "R"}, {6, 1, "box"}, {3, 3, "./u"}});
    FeedTap(4, 4);
    Engine::RunFrames(3);
    // The burst plays in the rainbow's colour; the rainbow draws over the board.
    ASSERT_EQ(Spawned("RainbowCombine"), 1);
    SkeletonAnimation* burst = nullptr;
    for (const auto& c : board->gameObject()->children())
        if (c->activeSelf() && c->name.rfind("RainbowCombine", 0) == 0) burst = c->GetComponent<SkeletonAnimation>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetSkin(), "red");
    EXPECT_EQ(burst->GetCurrentAnimationName(0), "explode");
    ASSERT_NE(PieceAt(4, 4), nullptr);
    EXPECT_EQ(PieceAt(4, 4)->m_Sprite->sortingLayerName, "Effect");
    // The empty cell met in the scan lost its bubble at once.
    EXPECT_EQ(Board::UpperOf(board->At(3, 3)), OBJECT_UPPER_TYPE::NONE);

    RunFor(1.5f);
    EXPECT_EQ(Spawned("EffectRainbowLine"), 3);
    EXPECT_TRUE(departures->Left().empty()) << "nothing goes while the rainbow chooses";
    RunUntil([&] { return departures->HasLeft(4, 4); }, 3, "the rainbow leaving");
    EXPECT_EQ(Spawned("EffectRainbowLine"), 0);
    EXPECT_EQ(Spawned("RainbowCombine"), 0);
    EXPECT_EQ(departures->Left(), (Cells{{0, 0}, {8, 8}, {2, 6}, {4, 4}}));
    const std::vector<std::string> played = Sounds();
    EXPECT_EQ(Count(played, "Lighting"), 3);
    EXPECT_EQ(Count(played, "Rainbow"), 1);
    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    ExpectNoWaiterHeld();
}

TEST_F(SpecialsTest, RainbowWithoutCandiesOfItsColourLeavesAfterHalfASecond) {
    Play({{4, 4, "spWR"}});
    FeedTap(4, 4);
    RunUntil([&] { return Spawned("RainbowCombine") == 1; }, 1, "the rainbow firing");
    const double start = Time::time;
    RunUntil([&] { return departures->HasLeft(4, 4); }, 2, "the rainbow leaving");
    EXPECT_NEAR(*departures->TimeOf(4, 4) - start, 0.5, 2 * kFrame);
    EXPECT_EQ(departures->Left(), (Cells{{4, 4}}));
    const std::vector<std::string> played = Sounds();
    EXPECT_EQ(Count(played, "Lighting"), 0);
    EXPECT_EQ(Count(played, "Rainbow"), 1);
}

struct SkinCase {
    OBJECT_COLOR color;
    const char* skin;
};

TEST(RainbowSkin, OneSkinPerColourAndBlueForNone) {
    const SkinCase cases[] = {{OBJECT_COLOR::BLUE, "blue"},     {OBJECT_COLOR::GREEN, "green"},
                              {OBJECT_COLOR::ORANGE, "orange"}, {OBJECT_COLOR::PURPLE, "purple"},
                              {OBJECT_COLOR::RED, "red"},       {OBJECT_COLOR::YELLOW, "yellow"},
                              {OBJECT_COLOR::NONE, "blue"}};
    for (const SkinCase& c : cases) EXPECT_EQ(Board::GetRainbowSkin(c.color), c.skin) << EnumText(c.color);
}
