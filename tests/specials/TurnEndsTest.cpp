// Every turn ends, whatever carries a special type and whatever a rainbow
// picks: a piece that survives its own blast does not go off again in the
// same turn, a blast's task is released however its sequence ends, and a
// piece picked by rainbows wobbles once and stops at its hit.
//
// These boards are built in code, past the level reader (which refuses a
// special type on anything but a special candy), with the type set on the
// standing piece itself.
#include "SpecialsFixture.h"

#include "platform/Engine.h"
#include "platform/Tween.h"

using namespace specials;

namespace {

struct StrayCase {
    const char* name;
    const char* token;  // the kind carrying the type
    OBJECT_SPECIAL_TYPE type;
    std::vector<Cell> carriers;
    Cell tapped;  // a line clearer there sets off the first carrier
    const char* trigger;
};
void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.name; }

using S = OBJECT_SPECIAL_TYPE;

class StrayTypeTest : public SpecialsTest, public ::testing::WithParamInterface<StrayCase> {};

// Two pieces that no blast takes away, each in the other's blast: each goes
// off once, then takes later blasts as a plain hit, and the turn ends.
TEST_P(StrayTypeTest, EachCarrierGoesOffOnceAndTheTurnEnds) {
    const StrayCase& c = GetParam();
    std::vector<Place> places{{c.tapped.first, c.tapped.second, c.trigger}};
    for (const Cell& at : c.carriers) places.push_back({at.first, at.second, c.token});
    Play(places);
    for (const Cell& at : c.carriers) {
        BoardObject* piece = PieceAt(at.first, at.second);
        ASSERT_NE(piece, nullptr) << at.first << "," << at.second;
        piece->m_MapObject->m_SpecialType = c.type;
    }
    Tap(c.tapped.first, c.tapped.second);
    ExpectNoWaiterHeld();
    // The line clearer that was tapped and each carrier once; a carrier hit
    // again later registers a task it finishes at once.
    EXPECT_LE(board->m_DestroySpecialRW.GetTaskCount(), 1 + 2 * int(c.carriers.size()));
}

INSTANTIATE_TEST_SUITE_P(
    NeverLeavingCarriers, StrayTypeTest,
    ::testing::Values(StrayCase{"SnowmenStackedInAColumn", "sman", S::VERTICAL, {{4, 4}, {4, 5}}, {4, 0}, "spV"},
                      StrayCase{"DropPiecesStackedInAColumn", "dtbR", S::VERTICAL, {{4, 4}, {4, 5}}, {4, 0}, "spV"},
                      StrayCase{"BirdCagesStackedInAColumn", "cage", S::VERTICAL, {{4, 4}, {4, 5}}, {4, 0}, "spV"},
                      StrayCase{"BubbleTreesStackedInAColumn", "btree", S::VERTICAL, {{4, 4}, {4, 5}}, {4, 0}, "spV"},
                      StrayCase{"RickshawsSideBySideInARow", "rick", S::HORIZONTAL, {{3, 4}, {5, 4}}, {0, 4}, "spH"},
                      StrayCase{"BalloonTreesStackedOverABomb", "ltree", S::VERTICAL, {{4, 4}, {4, 5}}, {4, 3}, "spB"},
                      StrayCase{"SnowmenInOneRow", "sman", S::HORIZONTAL, {{4, 4}, {6, 4}}, {4, 0}, "spV"}),
    [](const auto& info) { return std::string(info.param.name); });

// A blast whose sequence is stopped part-way (its object put away, an error
// inside it) still gives its task back; a blast of a cell that holds nothing
// gives it back at once.
TEST_F(SpecialsTest, ABlastStoppedPartWayOrWithNothingToFireReleasesItsTask) {
    Play({{4, 4, "spV"}, {6, 6, "spB"}});
    RoutineWaiter& waiter = board->m_DestroySpecialRW;

    Coroutine line = board->StartCoroutine(board->DestroySpecial(board->At(4, 4)), "DestroySpecial");
    ASSERT_TRUE(line.IsRunning());
    EXPECT_FALSE(waiter.IsCompleted());
    line.Stop();
    EXPECT_TRUE(waiter.IsCompleted()) << waiter.GetTaskFinished() << "/" << waiter.GetTaskCount();

    // An empty cell: nothing fires, nothing is held.
    board->At(2, 2).boardObject = nullptr;
    board->StartCoroutine(board->DestroySpecial(board->At(2, 2)), "DestroySpecial");
    EXPECT_TRUE(waiter.IsCompleted());

    // A blast that runs to its end reports once, not again when its sequence goes.
    board->StartCoroutine(board->DestroySpecial(board->At(6, 6)), "DestroySpecial");
    RunUntil([&] { return waiter.IsCompleted(); }, 5, "the bomb's blast");
    RunFor(1);
    EXPECT_EQ(waiter.GetTaskFinished(), waiter.GetTaskCount());
}

// Count-down candies with hit points to spare survive the rainbow that
// picked them: each rainbow takes one hit point, and they stop wobbling at
// their hit however many rainbows have picked them.
TEST_F(SpecialsTest, CandiesThatSurviveARainbowStopWobblingAtTheirHit) {
    // (The yellow pair keeps a move on the board, so that no reshuffle moves
    // the candies watched.)
    Play({{0, 0, "spWR"}, {8, 0, "spWR"}, {2, 4, "cdR5"}, {6, 6, "cdR5"}, {4, 8, "cdR5"}, {8, 8, "Y"}, {8, 7, "Y"}});
    const Cells survivors{{2, 4}, {6, 6}, {4, 8}};
    for (const Cell& rainbow : std::vector<Cell>{{0, 0}, {8, 0}}) {
        const auto [rx, ry] = rainbow;
        ASSERT_EQ(SpecialAt(rx, ry), OBJECT_SPECIAL_TYPE::RAINBOW);
        Tap(rx, ry);
        RunFor(2);
        for (const auto& [x, y] : survivors) {
            BoardObject* piece = PieceAt(x, y);
            ASSERT_NE(piece, nullptr) << "the count-down candy at " << x << "," << y;
            EXPECT_EQ(piece->m_MapObject->m_ID, OBJECT_ID::CANDY_COOLDOWN);
            EXPECT_EQ(piece->m_MapObject->m_HP, rx == 0 ? 4 : 3) << "one hit per rainbow, at " << x << "," << y;
            EXPECT_FALSE(Tweens::IsTweening(piece->gameObject())) << x << "," << y;
            EXPECT_EQ(piece->transform().localRotation, 0.f) << x << "," << y;
        }
    }
    ExpectNoWaiterHeld();
}

}  // namespace
