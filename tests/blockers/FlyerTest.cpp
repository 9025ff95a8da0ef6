// The flyers: what the trees, the rickshaw and the octopus send, where they
// may land, how long a flight takes, and that every flight gives back its
// task of the flyer counter.
#include "BlockerBoard.h"
#include "board/TileObject.h"
#include "pieces/Balloon.h"
#include "pieces/Flyer.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Render.h"

using namespace blockers;

namespace {

class FlyerTest : public BlockerBoard {
protected:
    int Bubbles() const { return board()->FindUpperCountOnBoard(OBJECT_UPPER_TYPE::BUBBLE); }
    int FlyersLaunched() const { return board()->m_FlyerRW.GetTaskCount(); }
    // Bubbles, or candies with the given kind, over the whole board.
    int BalloonsWithHp(int hp) const {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Id(x, y) == OBJECT_ID::BALLOON && Hp(x, y) == hp) ++n;
        return n;
    }
};

TEST_F(FlyerTest, ABubbleTreeHitByAGroupAndByABlastInOneMoveSendsTwoBubbles) {
    Play(LevelFromPicture({"P  G  P", "R  btree  O", "R  Y  B"}));
    ASSERT_EQ(Bubbles(), 0);
    // The group's neighbour damage, then a blast on the tree, as when a
    // special fired by the same tap reaches it.
    board()->m_TileMatches = {&Cell(0, 1), &Cell(0, 0)};
    board()->StartCoroutine(board()->NearbyCheck(), "NearbyCheck");
    board()->DestroyBoardObject(Cell(1, 1));
    EXPECT_EQ(FlyersLaunched(), 2);
    EXPECT_EQ(Id(1, 1), OBJECT_ID::BUBBLE_TREE);
    EXPECT_FALSE(Piece(1, 1)->m_DestroyCalled) << "the tree can be hit again";
    Settle();
    // Both flyers may have picked the same cell; every one of them landed.
    EXPECT_GE(Bubbles(), 1);
    EXPECT_LE(Bubbles(), 2);
    EXPECT_EQ(Upper(1, 1), OBJECT_UPPER_TYPE::NONE) << "a tree is never its own target";
    ExpectNoWaiterHeld();
}

TEST_F(FlyerTest, AGroupNextToABubbleTreeSendsOneBubbleOntoAPiece) {
    Play(LevelFromPicture({"P  G  P", "R  btree  O", "R  Y  B"}), 3);
    Tap(0, 0);
    EXPECT_EQ(FlyersLaunched(), 1);
    EXPECT_EQ(Bubbles(), 1) << Dump();
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (Upper(x, y) == OBJECT_UPPER_TYPE::BUBBLE) {
                EXPECT_NE(Piece(x, y), nullptr) << x << "," << y;
            }
    ExpectNoWaiterHeld();
}

// The balloon tree puts a one-hit (mushroom) balloon on a candy, the
// rickshaw a two-hit balloon; neither ever hits a candy of the group itself.
struct BalloonSender {
    const char* word;
    int balloonHp;
};

TEST_F(FlyerTest, TreesAndTheRickshawTurnARandomCandyOutsideTheGroupIntoABalloon) {
    for (const BalloonSender s : {BalloonSender{"ltree", 1}, BalloonSender{"rick", 2}}) {
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(s.word) + ", seed " + std::to_string(seed));
            Play(LevelFromPicture({"G  B  Y  O", "R  " + std::string(s.word) + "  O  B", "R  Y  G  O"}), seed);
            Tap(0, 0);
            EXPECT_EQ(FlyersLaunched(), 1);
            EXPECT_EQ(BalloonsWithHp(s.balloonHp), 1) << Dump();
            EXPECT_EQ(Count(OBJECT_ID::BALLOON), 1);
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 3; ++y)
                    if (Id(x, y) == OBJECT_ID::BALLOON) {
                        auto* balloon = dynamic_cast<Balloon*>(Piece(x, y));
                        ASSERT_TRUE(balloon);
                        EXPECT_EQ(balloon->isMusroom, s.balloonHp == 1);
                        EXPECT_FALSE(balloon->m_Falling) << "it stands where the candy was";
                        EXPECT_NEAR(balloon->transform().position().y, Cell(x, y).Position.y, 1e-3);
                    }
            ExpectNoWaiterHeld();
            m_Scenario.reset();
        }
    }
}

TEST_F(FlyerTest, ATreeWithNothingToAimAtShakesAndSendsNothing) {
    // Only its own group's candies and blockers are on the board.
    Play(LevelFromPicture({"box   box", "ltree R", "box   R"}, "R"));
    BoardObject* tree = Piece(0, 1);
    m_Scenario->FeedTap(1, 0);
    EXPECT_GT(MaxTurn(tree, 20), 5.f) << "it has still shaken";
    EXPECT_EQ(FlyersLaunched(), 0);
    Settle();
    EXPECT_EQ(tree->transform().localRotation, 0.f);
    ExpectNoWaiterHeld();
}

TEST_F(FlyerTest, TheTargetSearchesTakeOnlyTheCellsTheirRulesAllow) {
    // Bubbles: any piece but a bubble tree, never a cell that already has a
    // bubble unless the group will pop it. Balloons: plain candies outside the group.
    Play(LevelFromPicture({"btree/u  R/u  box", "G  #  ."}));
    board()->m_TileMatches.clear();
    for (int i = 0; i < 50; ++i) {
        Tile* bubble = board()->FindBubbleTarget();
        ASSERT_TRUE(bubble);
        EXPECT_TRUE((bubble->X == 2 && bubble->Y == 1) || (bubble->X == 0 && bubble->Y == 0))
            << "took " << bubble->X << "," << bubble->Y;
        // A bubble does not keep a balloon off a candy.
        Tile* balloon = board()->FindBalloonTarget();
        ASSERT_TRUE(balloon);
        EXPECT_TRUE((balloon->X == 0 && balloon->Y == 0) || (balloon->X == 1 && balloon->Y == 1))
            << "took " << balloon->X << "," << balloon->Y;
    }
    // The candy under a bubble becomes a bubble target once it is in the group;
    // the group's candies are no balloon targets.
    board()->m_TileMatches = {&Cell(1, 1), &Cell(0, 0)};
    bool tookGroupCell = false;
    for (int i = 0; i < 80; ++i) {
        Tile* bubble = board()->FindBubbleTarget();
        ASSERT_TRUE(bubble);
        tookGroupCell |= bubble->X == 1 && bubble->Y == 1;
        EXPECT_EQ(board()->FindBalloonTarget(), nullptr);
    }
    EXPECT_TRUE(tookGroupCell);
    board()->m_TileMatches.clear();
}

TEST_F(FlyerTest, ASearchOnABoardOfBubblesEverywhereEndsWithoutATarget) {
    Play(LevelFromPicture({"R/u  G/u", "btree/u  B/u"}));
    board()->m_TileMatches.clear();
    EXPECT_EQ(board()->FindBubbleTarget(), nullptr);
    m_Scenario.reset();
    // Holes and empty cells only count as misses: the search gives up. (The
    // baskets keep the empty cells from being refilled.)
    Play(LevelFromPicture({"./b  ./b", "btree  ./b"}));
    EXPECT_EQ(board()->FindBubbleTarget(), nullptr);
    EXPECT_EQ(board()->FindBalloonTarget(), nullptr);
}

// A bubble flyer is hidden for 0.25 s and lands 0.4 s later; a balloon
// flyer lands 0.65 s after it set off.
struct Timing {
    int action;
    float hiddenFor;  // 0: visible from the start
    float landsAfter;
};

TEST_F(FlyerTest, FlightsTakeTheirTimesAndShowTheirPictureWhenTheyShould) {
    const Timing timings[] = {{Flyer::Bubble, 0.25f, 0.65f},
                              {Flyer::OneHitBalloon, 0.f, 0.65f},
                              {Flyer::TwoHitBalloon, 0.f, 0.65f}};
    for (const Timing& t : timings) {
        SCOPED_TRACE("action " + std::to_string(t.action));
        Play(LevelFromPicture({"G  B  Y", "R  O  P"}));
        const std::string picture = t.action == Flyer::OneHitBalloon ? "" : "upper_bubble";
        board()->LaunchFlyer(Cell(0, 0), Cell(2, 1), picture, t.action, false);
        ASSERT_EQ(Pools::CountSpawned("Flyer"), 1);
        Flyer* flyer = nullptr;
        for (const auto& child : board()->gameObject()->children())
            if (Pools::IsSpawned(child.get()) && child->GetComponent<Flyer>()) flyer = child->GetComponent<Flyer>();
        ASSERT_TRUE(flyer);
        auto landed = [&] {
            return t.action == Flyer::Bubble ? Upper(2, 1) == OBJECT_UPPER_TYPE::BUBBLE
                                             : Id(2, 1) == OBJECT_ID::BALLOON;
        };
        auto visible = [&] {
            if (t.action == Flyer::OneHitBalloon) return flyer->m_Balloon->activeInHierarchy();
            return flyer->m_SR->enabled();
        };
        RunSeconds(0.1f);
        EXPECT_EQ(visible(), t.hiddenFor == 0);
        if (t.hiddenFor > 0) {
            RunSeconds(t.hiddenFor);
            EXPECT_TRUE(visible());
        }
        Engine::RunFrames(int(t.landsAfter * 60) - 6 - int(t.hiddenFor * 60));
        EXPECT_FALSE(landed()) << "too early";
        EXPECT_EQ(board()->m_FlyerRW.GetTaskFinished(), 0);
        RunSeconds(0.1f);
        EXPECT_TRUE(landed()) << "too late";
        EXPECT_EQ(board()->m_FlyerRW.GetTaskFinished(), 1);
        EXPECT_EQ(Pools::CountSpawned("Flyer"), 0);
        m_Scenario.reset();
    }
}

TEST_F(FlyerTest, ABalloonLandsOnACandyOrAnEmptyCellButNeverOnAnotherPiece) {
    Play(LevelFromPicture({"box  ball  G", "R  ghost  mushG"}));
    Clear(2, 1);
    // What stands there keeps its cell.
    for (auto [x, y] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{1, 0}, std::pair{2, 0}}) {
        const OBJECT_ID before = Id(x, y);
        BoardObject* piece = Piece(x, y);
        board()->TurnToBalloon(Cell(x, y), 2);
        EXPECT_EQ(Id(x, y), before) << x << "," << y;
        EXPECT_EQ(Piece(x, y), piece);
    }
    const int score = board()->m_Score;
    board()->TurnToBalloon(Cell(0, 0), 1);
    board()->TurnToBalloon(Cell(2, 1), 2);
    EXPECT_EQ(Id(0, 0), OBJECT_ID::BALLOON);
    EXPECT_EQ(Hp(0, 0), 1);
    EXPECT_TRUE(dynamic_cast<Balloon*>(Piece(0, 0))->isMusroom);
    EXPECT_EQ(Id(2, 1), OBJECT_ID::BALLOON);
    EXPECT_EQ(Hp(2, 1), 2);
    EXPECT_FALSE(Cell(2, 1).IsNeedFill);
    EXPECT_EQ(board()->m_Score, score) << "the candy left without points";
    EXPECT_EQ(Pools::CountSpawned("CANDY_RED"), 0) << "and without its break effect";
}

TEST_F(FlyerTest, AnOctopusInACornerBurstsIntoBubblesOverItsClippedSquareBeforeItLeaves) {
    MapInfo map = LevelFromPicture({"#  .  .", "G  #  .", "octo  B  ."});
    Play(std::move(map));
    const int scoreBefore = board()->m_Score;
    board()->DestroyBoardObject(Cell(0, 0));
    // Its own cell, the one above and the one to the right; the hole gets none.
    EXPECT_EQ(FlyersLaunched(), 3);
    EXPECT_EQ(Count(OBJECT_ID::OCTOPUS), 0);
    EXPECT_GT(board()->m_Score, scoreBefore);
    Settle();
    EXPECT_EQ(Upper(0, 0), OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_EQ(Upper(0, 1), OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_EQ(Upper(1, 0), OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_EQ(Upper(1, 1), OBJECT_UPPER_TYPE::NONE);
    EXPECT_EQ(Bubbles(), 3);
    ExpectNoWaiterHeld();
}

TEST_F(FlyerTest, ABalloonWaitsForAReshuffleToEndBeforeItTakesACandysPlace) {
    Play(LevelFromPicture({"G  B  Y", "R  O  P"}));
    board()->m_NoMoveRW.AddTask();  // candies gliding to their new cells
    board()->LaunchFlyer(Cell(0, 0), Cell(2, 1), "", Flyer::OneHitBalloon, false);
    RunSeconds(1.f);
    EXPECT_EQ(Id(2, 1), OBJECT_ID::CANDY);
    EXPECT_FALSE(board()->m_FlyerRW.IsCompleted());
    board()->ScrambleTaskComplete();
    RunSeconds(0.1f);
    EXPECT_EQ(Id(2, 1), OBJECT_ID::BALLOON);
    EXPECT_TRUE(board()->m_FlyerRW.IsCompleted());
}

TEST_F(FlyerTest, AFlyerTakenOffTheBoardMidFlightStillGivesItsTaskBack) {
    Play(LevelFromPicture({"G  B  Y", "R  O  P"}));
    board()->LaunchFlyer(Cell(0, 0), Cell(2, 1), "upper_bubble", Flyer::Bubble, true);
    RunSeconds(0.2f);
    m_Scenario->board()->ResetMap();
    EXPECT_EQ(Pools::CountSpawned("Flyer"), 0);
    EXPECT_TRUE(board()->m_FlyerRW.IsCompleted());
    RunSeconds(1.f);
    EXPECT_EQ(board()->m_FlyerRW.GetTaskFinished(), board()->m_FlyerRW.GetTaskCount());
}

}  // namespace
