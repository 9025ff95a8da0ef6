// What a cleared group does to the blockers around it, played as real taps:
// which kinds an adjacent clear hurts, that a blocker touched by several
// cells of one group is hit once, the colour rules, the bird cage's
// fireflies, a box under a bubble, and a tap on a blocker itself.
#include "BlockerBoard.h"
#include "pieces/WoodBox.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

using namespace blockers;

namespace {

class NeighbourDamageTest : public BlockerBoard {};

TEST_F(NeighbourDamageTest, AWoodBoxTouchedThreeTimesByOneGroupLosesOneHP) {
    PlayFile("three_touches.json");
    ASSERT_EQ(Id(1, 1), OBJECT_ID::WOOD_BOX);
    ASSERT_EQ(Hp(1, 1), 3);
    Tap(0, 1);
    EXPECT_EQ(Id(1, 1), OBJECT_ID::WOOD_BOX) << Dump();
    EXPECT_EQ(Hp(1, 1), 2);
    // One iron layer left to show.
    auto* box = dynamic_cast<WoodBox*>(Piece(1, 1));
    ASSERT_TRUE(box);
    int shown = 0;
    for (GameObject* layer : box->m_ListIron) shown += layer->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Remaining(0), 1) << "the box has not left";
    ExpectNoWaiterHeld();
}

// A blocker on (0, 0) next to a vertical pair of one colour in column 1.
struct NearbyCase {
    const char* blocker;
    char groupColour;
    // The blocker's HP after the move; 0: it has left its cell.
    int hpAfter;
};

TEST_F(NeighbourDamageTest, OnlyTheKindsAndColoursTheRulesNameAreHurtByAnAdjacentClear) {
    const NearbyCase cases[] = {
        // Plain blockers: any colour hurts them.
        {"box2", 'R', 1},
        {"box2", 'B', 1},
        {"ball", 'B', 1},
        {"candle", 'G', 1},
        {"snow", 'B', 0},
        {"mball", 'R', 0},
        // Coloured ones only by their own colour.
        {"boxR2", 'R', 1},
        {"boxR2", 'B', 2},
        {"mushR2", 'R', 1},
        {"mushR2", 'G', 2},
        {"ballR", 'B', 1},
        // Only blasts reach these.
        {"iron2", 'R', 2},
        {"ghost2", 'R', 2},
        {"octo2", 'R', 2},
        {"cdG", 'R', 1},
        {"card2", 'R', 2},
        // Never hurt at all.
        {"sman", 'R', 1},
        {"dtbG", 'R', 1},
        {"cage", 'R', 1},
        {"btree", 'R', 1},
        {"ltree", 'R', 1},
        {"rick", 'R', 1},
    };
    for (const NearbyCase& c : cases) {
        SCOPED_TRACE(std::string(c.blocker) + " next to a group of " + c.groupColour);
        const std::string g(1, c.groupColour);
        // The cell above the blocker is a hole, so that nothing falls onto it.
        Play(LevelFromPicture({"#  " + g + "  Y", std::string(c.blocker) + "  " + g + "  O"}));
        const OBJECT_ID kind = Id(0, 0);
        ASSERT_NE(kind, OBJECT_ID::NONE);
        Tap(1, 0);
        if (c.hpAfter == 0) {
            EXPECT_NE(Id(0, 0), kind) << Dump();
        } else {
            EXPECT_EQ(Id(0, 0), kind) << Dump();
            EXPECT_EQ(Hp(0, 0), c.hpAfter);
        }
        ExpectNoWaiterHeld();
        m_Scenario.reset();
    }
}

TEST_F(NeighbourDamageTest, AColouredBalloonHitByItsColourIsReplacedOnItsCell) {
    Play(LevelFromPicture({"#  R  Y", "ballR  R  O"}));
    Tap(1, 0);
    EXPECT_NE(Id(0, 0), OBJECT_ID::NONE) << "a replacement stands where the balloon was\n" << Dump();
    EXPECT_NE(Id(0, 0), OBJECT_ID::BALLOON_COLOR);
    EXPECT_EQ(Count(OBJECT_ID::BALLOON_COLOR), 0);
}

// Bird cages: a cage of no colour lets a firefly out for a group of any
// colour, a green one only for green groups; neither ever leaves.
struct CageCase {
    const char* cage;
    char groupColour;
    bool releases;
};

TEST_F(NeighbourDamageTest, BirdCagesReleaseAFireflyForTheirColourAndStay) {
    const CageCase cases[] = {
        {"cage", 'R', true}, {"cage", 'G', true}, {"cageG", 'G', true}, {"cageG", 'R', false}, {"cageG", 'B', false},
    };
    for (const CageCase& c : cases) {
        SCOPED_TRACE(std::string(c.cage) + " next to a group of " + c.groupColour);
        const std::string g(1, c.groupColour);
        MapInfo map = LevelFromPicture({"#  " + g + "  Y", std::string(c.cage) + "  " + g + "  O"});
        AddGoal(map, "cage", 5);
        Play(std::move(map));
        m_Scenario->FeedTap(1, 0);
        Engine::RunFrames(3);
        EXPECT_EQ(Pools::CountSpawned("OrderCollectFireFly"), c.releases ? 1 : 0) << "fireflies on their way";
        EXPECT_EQ(Remaining(0), c.releases ? 4 : 5);
        Settle();
        EXPECT_EQ(Id(0, 0), OBJECT_ID::BIRD_CAGE) << "a cage is never cleared";
        EXPECT_TRUE(Cell(0, 0).IsBlock);
        EXPECT_FALSE(Piece(0, 0)->m_DestroyCalled) << "a later blast can reach it again";
        EXPECT_EQ(UIOrder::Instance()->m_ListUIOrderItem[0]->m_QuantityText, c.releases ? 4 : 5)
            << "the firefly lowers the shown count when it lands";
        m_Scenario.reset();
    }
}

TEST_F(NeighbourDamageTest, ACageWhoseGoalIsMetLetsNoMoreFirefliesOut) {
    MapInfo map = LevelFromPicture({"#  R  Y", "cage  R  O"});
    AddGoal(map, "cage", 1);
    AddGoal(map, "Y", 50);
    Play(std::move(map));
    Tap(1, 0);
    EXPECT_EQ(Remaining(0), 0);
    m_Scenario->FeedTap(1, 0);  // the refill brought a purple pair
    Engine::RunFrames(3);
    EXPECT_EQ(Pools::CountSpawned("OrderCollectFireFly"), 0);
    Settle();
    EXPECT_EQ(Id(0, 0), OBJECT_ID::BIRD_CAGE);
}

TEST_F(NeighbourDamageTest, ABoxUnderABubbleKeepsItAndTheCandyThatFallsInThenFreesIt) {
    PlayFile("box_under_bubble.json");
    Tap(1, 0);
    EXPECT_EQ(Hp(0, 0), 1);
    EXPECT_EQ(Upper(0, 0), OBJECT_UPPER_TYPE::BUBBLE) << "a hit on a box leaves the bubble";
    EXPECT_EQ(Remaining(0), 1);
    Tap(1, 0);
    EXPECT_EQ(Id(0, 0), OBJECT_ID::CANDY) << "the box has gone and a candy fell in\n" << Dump();
    EXPECT_EQ(Upper(0, 0), OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_EQ(Remaining(0), 1) << "the box took no bubble with it";
    // Now the purple candy under the bubble is part of a purple group.
    Tap(1, 0);
    EXPECT_EQ(Upper(0, 0), OBJECT_UPPER_TYPE::NONE);
    EXPECT_EQ(Remaining(0), 0);
    EXPECT_EQ(board()->m_Outcome, Board::LevelOutcome::Won);
}

TEST_F(NeighbourDamageTest, TappingABlockerIsRefusedWithAWobbleAndCostsNothing) {
    const char* blockers[] = {"box", "iron", "ball", "snow", "cage", "btree", "octo", "walker", "dtbR", "mushR"};
    for (const char* word : blockers) {
        SCOPED_TRACE(word);
        Play(LevelFromPicture({"#  P  Y", std::string(word) + "  P  O"}));
        const int score = board()->m_Score;
        m_Scenario->FeedTap(0, 0);
        EXPECT_GT(MaxTurn(Piece(0, 0), 20), 10.f) << "the refusal wobble";
        Settle();
        EXPECT_EQ(Piece(0, 0)->transform().localRotation, 0.f) << "the wobble ends upright";
        EXPECT_TRUE(Has(Sounds(), "NoMatch"));
        EXPECT_EQ(board()->m_Moves, 50);
        EXPECT_EQ(board()->m_Score, score);
        EXPECT_EQ(Hp(0, 0), RecordOf(word, 0, 0)->m_HP) << "nothing was hit";
        ExpectNoWaiterHeld();
        m_Scenario.reset();
    }
}

}  // namespace
