// How pieces move: falls (through portals), the landing bounce, glides and
// reshuffles, the merge flight, wobbles, depth, and what putting a piece away
// cancels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pieces/Candy.h"
#include "pieces/Card.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "PieceWorld.h"

namespace {

using ID = OBJECT_ID;
using Col = OBJECT_COLOR;

class MotionTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }

    // A candy standing on (x, y) of a fresh world.
    Candy* CandyAt(PieceWorld& w, int x, int y) {
        return w.Place<Candy>(PieceWorld::Record(ID::CANDY, x, y, 1, Col::GREEN));
    }
    static Vector2 Pos(const BoardObject* p) { return p->transform().position().xy(); }
};

TEST_F(MotionTest, AReTargetedFallCompletesExactlyOneTaskForTheAbandonedFall) {
    PieceWorld w;
    Candy* candy = CandyAt(w, 4, 8);
    RoutineWaiter& main = w.board->m_MainRW;
    main.AddTask();
    candy->Fall(w.board->At(4, 2), 6);
    Engine::RunFrames(3);
    ASSERT_TRUE(candy->m_Falling);
    EXPECT_EQ(main.GetTaskFinished(), 0);

    main.AddTask();
    candy->Fall(w.board->At(4, 0), 8);
    EXPECT_EQ(main.GetTaskFinished(), 1);  // the abandoned fall's task, at once
    ASSERT_TRUE(Engine::RunUntil([&] { return !candy->m_Falling; }, 120));
    EXPECT_EQ(main.GetTaskFinished(), 2);
    Engine::RunFrames(30);
    EXPECT_EQ(main.GetTaskFinished(), 2);
    EXPECT_TRUE(main.IsCompleted());
    EXPECT_EQ(Pos(candy), w.board->At(4, 0).Position);
}

TEST_F(MotionTest, AFallCoversFallSpeedUnitsOfHeightPerSecond) {
    PieceWorld w;
    w.board->m_FallSpeed = 6;  // six cells a second: one cell every ten frames
    Candy* candy = CandyAt(w, 3, 6);
    w.board->m_MainRW.AddTask();
    candy->Fall(w.board->At(3, 0), 6);
    int frames = 0;
    while (candy->m_Falling && frames < 200) {
        Engine::Frame();
        ++frames;
    }
    // One frame to start, then a second of travel.
    EXPECT_NEAR(frames, 61, 2);
}

// A fall through two portals: entry 1, exit 1, entry 2, exit 2, then the
// target; each exit is reached in the frame after its entry, without travel.
TEST_F(MotionTest, AFallThroughTwoPortalsVisitsEachEntryAndJumpsToEachExit) {
    PieceWorld w;
    Board* b = w.board;
    const float s = b->m_TileSize;
    Candy* candy = CandyAt(w, 1, 8);
    candy->SetPortalIn(b->At(1, 5));
    candy->SetPortalOut(b->At(3, 6));
    candy->SetPortalIn(b->At(3, 3));
    candy->SetPortalOut(b->At(6, 5));
    const Vector2 entry1 = b->At(1, 5).Position + Vector2{0, -0.5f * s};
    const Vector2 exit1 = b->At(3, 6).Position + Vector2{0, 0.5f * s};
    const Vector2 entry2 = b->At(3, 3).Position + Vector2{0, -0.5f * s};
    const Vector2 exit2 = b->At(6, 5).Position + Vector2{0, 0.5f * s};
    const Vector2 target = b->At(6, 1).Position;

    b->m_MainRW.AddTask();
    candy->Fall(b->At(6, 1), 7);
    std::vector<Vector2> seen;
    for (int i = 0; i < 300 && candy->m_Falling; ++i) {
        Engine::Frame();
        seen.push_back(Pos(candy));
    }
    ASSERT_FALSE(candy->m_Falling);
    // The frame of the first visit, and of the last (a glide may end on the
    // point itself before the piece is placed there exactly).
    auto first = [&](Vector2 p) { return long(std::find(seen.begin(), seen.end(), p) - seen.begin()); };
    auto last = [&](Vector2 p) { return long(seen.rend() - std::find(seen.rbegin(), seen.rend(), p)) - 1; };
    const long e1 = last(entry1), x1 = first(exit1), e2 = last(entry2), x2 = first(exit2);
    ASSERT_GE(e1, 0);
    ASSERT_LT(x2, long(seen.size()));
    EXPECT_EQ(x1, e1 + 1);
    EXPECT_EQ(x2, e2 + 1);
    EXPECT_LT(x1, e2);
    EXPECT_EQ(seen.back(), target);
    EXPECT_TRUE(candy->listPosIn.empty());
    EXPECT_TRUE(candy->listPosOut.empty());
    EXPECT_FALSE(candy->fallPortal);
    EXPECT_TRUE(b->m_MainRW.IsCompleted());
}

TEST_F(MotionTest, AFallThatStaysInItsColumnSkipsRecordedPortalPoints) {
    PieceWorld w;
    Board* b = w.board;
    Candy* candy = CandyAt(w, 2, 8);
    candy->SetPortalIn(b->At(5, 5));
    candy->SetPortalOut(b->At(5, 4));
    const auto path = candy->BuildFallPath(b->At(2, 3).Position);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0], b->At(2, 3).Position);

    b->m_MainRW.AddTask();
    candy->Fall(b->At(2, 3), 5);
    float minX = 99, maxX = -99;
    while (candy->m_Falling) {
        Engine::Frame();
        minX = std::min(minX, Pos(candy).x);
        maxX = std::max(maxX, Pos(candy).x);
    }
    EXPECT_EQ(minX, maxX);
}

// The bounce swings m_Bouncing below and above the rest position, twice as far
// after a fall of more than two cells.
TEST_F(MotionTest, ALandingAfterThreeCellsBouncesTwiceAsFar) {
    struct Row {
        int cells;
        float swing;
    };
    for (Row row : {Row{1, 0.1f}, Row{2, 0.1f}, Row{3, 0.2f}, Row{6, 0.2f}}) {
        SCOPED_TRACE(row.cells);
        PieceWorld w;
        Board* b = w.board;
        b->m_Bouncing = 0.1f;
        b->m_BouncingTime = 0.2f;  // twelve frames: the swing's ends fall on frames 3 and 9
        Candy* candy = CandyAt(w, 4, row.cells);
        b->m_MainRW.AddTask();
        candy->Fall(b->At(4, 0), row.cells);
        ASSERT_TRUE(Engine::RunUntil([&] { return !candy->m_Falling; }, 200));
        const float rest = b->At(4, 0).Position.y;
        float low = rest, high = rest;
        for (int i = 0; i < 20; ++i) {
            Engine::Frame();
            low = std::min(low, Pos(candy).y);
            high = std::max(high, Pos(candy).y);
        }
        EXPECT_NEAR(rest - low, row.swing, 0.01f);
        EXPECT_NEAR(high - rest, row.swing, 0.01f);
        EXPECT_EQ(Pos(candy).y, rest);
    }
}

TEST_F(MotionTest, TurningIntoABalloonMidFallCompletesTheFallsTask) {
    PieceWorld w;
    Candy* candy = CandyAt(w, 0, 8);
    w.board->m_MainRW.AddTask();
    candy->Fall(w.board->At(0, 0), 8);
    Engine::RunFrames(2);
    candy->TurnToBalloon();
    EXPECT_TRUE(w.board->m_MainRW.IsCompleted());
    EXPECT_FALSE(Pools::IsSpawned(candy->gameObject()));
    Engine::RunFrames(60);
    EXPECT_EQ(w.board->m_MainRW.GetTaskFinished(), 1);
}

TEST_F(MotionTest, PuttingAPieceAwayCancelsItsFallPortalsAndTweens) {
    PieceWorld w;
    Candy* candy = CandyAt(w, 5, 8);
    candy->SetPortalIn(w.board->At(5, 6));
    candy->SetPortalOut(w.board->At(7, 6));
    w.board->m_MainRW.AddTask();
    candy->Fall(w.board->At(7, 0), 8);
    candy->NotMatchAnim();
    Engine::RunFrames(2);
    ASSERT_TRUE(candy->m_Falling);
    Pools::Despawn(candy->gameObject());
    EXPECT_FALSE(candy->m_Falling);
    EXPECT_FALSE(candy->fallPortal);
    EXPECT_TRUE(candy->listPosIn.empty() && candy->listPosOut.empty());
    EXPECT_FALSE(Tweens::IsTweening(candy->gameObject()));
    EXPECT_FALSE(candy->m_CoFall.IsRunning());
}

TEST_F(MotionTest, ReshuffleGlidesOnLayerEffectThenReportsOnce) {
    PieceWorld w;
    Candy* candy = CandyAt(w, 0, 0);
    w.board->m_NoMoveRW.AddTask();
    const Vector2 to = w.board->At(3, 4).Position;
    candy->Scramble(to);
    EXPECT_EQ(candy->m_Sprite->sortingLayerName, "Effect");
    EXPECT_EQ(candy->m_Icon->sortingLayerName, "Effect");
    // Distance 5 at m_FallSpeed / 2 = 7 units a second: about 43 frames.
    ASSERT_TRUE(Engine::RunUntil([&] { return w.board->m_NoMoveRW.IsCompleted(); }, 120));
    EXPECT_EQ(Pos(candy), to);
    EXPECT_EQ(candy->m_Sprite->sortingLayerName, "Default");
    EXPECT_EQ(candy->m_Icon->sortingLayerName, "Default");
    EXPECT_EQ(w.board->m_NoMoveRW.GetTaskFinished(), 1);
}

// A reshuffle may start while a piece is still bouncing from its landing; the
// bounce must not pull it back, nor its end snap it to the old cell. Pieces
// put away mid-glide still report the glide, or the turn would never end.
TEST_F(MotionTest, AGlideRightAfterALandingEndsOnItsTargetAndReportsOnce) {
    PieceWorld w;
    Board* b = w.board;
    b->m_BouncingTime = 0.3f;
    Candy* candy = CandyAt(w, 0, 3);
    b->m_MainRW.AddTask();
    candy->Fall(b->At(0, 0), 3);
    ASSERT_TRUE(Engine::RunUntil([&] { return !candy->m_Falling; }, 200));
    b->m_NoMoveRW.AddTask();
    const Vector2 to = b->At(2, 0).Position;
    candy->Scramble(to);
    ASSERT_TRUE(Engine::RunUntil([&] { return b->m_NoMoveRW.IsCompleted(); }, 120));
    Engine::RunFrames(30);
    EXPECT_EQ(Pos(candy), to);

    Candy* other = CandyAt(w, 5, 5);
    b->m_NoMoveRW.AddTask();
    other->Scramble(b->At(8, 8).Position);
    Engine::RunFrames(3);
    Pools::Despawn(other->gameObject());
    EXPECT_TRUE(b->m_NoMoveRW.IsCompleted());
    EXPECT_EQ(b->m_NoMoveRW.GetTaskFinished(), 2);
}

// Merging pieces back away from the new special first (0.4 for candies, 0.24
// for cards), then gather on it in twice the time, and report once.
TEST_F(MotionTest, MergeFlightBacksAwayThenGathersAndCompletesOneTask) {
    struct Row {
        const char* name;
        ID id;
        float pullBack;
        int fromX;
    };
    for (Row row : {Row{"candy", ID::CANDY, 0.4f, 2}, Row{"card", ID::CARD, 0.24f, 2},
                    Row{"candy on the spot", ID::CANDY, 0.f, 4}}) {
        SCOPED_TRACE(row.name);
        PieceWorld w;
        Board* b = w.board;
        b->m_CombineSpeed = 0.1f;
        BoardObject* piece = w.Place(PieceWorld::Record(row.id, row.fromX, 4, 2, Col::RED));
        const Vector2 start = Pos(piece);
        const Vector2 target = b->At(4, 4).Position;
        b->m_CreateSpecialRW.AddTask();
        piece->CreateSpecial(target, 4 - row.fromX);
        EXPECT_EQ(piece->m_Sprite->sortingOrder, 30 - (4 - row.fromX));
        float leftmost = start.x;
        int frames = 0;
        while (!b->m_CreateSpecialRW.IsCompleted() && frames < 100) {
            Engine::Frame();
            ++frames;
            leftmost = std::min(leftmost, Pos(piece).x);
        }
        EXPECT_NEAR(start.x - leftmost, row.pullBack, 1e-3f);
        EXPECT_NEAR(frames, 18, 2);  // 0.1 s out, 0.2 s in
        EXPECT_EQ(Pos(piece), target);
        Engine::RunFrames(5);
        EXPECT_EQ(b->m_CreateSpecialRW.GetTaskFinished(), 1);
    }
}

TEST_F(MotionTest, AMergingCandyFlashesWhiteAndLeavesWithoutFlyingOrBreaking) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::GREEN), 10}});
    Candy* candy = CandyAt(w, 2, 2);
    w.board->m_CreateSpecialRW.AddTask();
    candy->CreateSpecial(w.board->At(3, 2).Position, 1);
    EXPECT_TRUE(candy->m_WhiteSprite->enabled());
    EXPECT_EQ(candy->m_Icon->sortingOrder, 29);
    Engine::RunUntil([&] { return w.board->m_CreateSpecialRW.IsCompleted(); }, 100);
    candy->CreateSpecialComplete();
    EXPECT_FALSE(candy->m_WhiteSprite->enabled());
    EXPECT_EQ(candy->m_Sprite->sortingOrder, 0);
    EXPECT_EQ(PieceWorld::FlightsOut(), 0);
    EXPECT_EQ(w.EffectsOut(), 0);
    EXPECT_EQ(w.order->ItemAt(1)->m_Quantity, 9);
}

TEST_F(MotionTest, NoMatchWobbleEndsAtRestAndTheRainbowWobbleRepeatsUntilPutAway) {
    PieceWorld w;
    Candy* tapped = CandyAt(w, 1, 1);
    Candy* waiting = CandyAt(w, 2, 1);
    tapped->NotMatchAnim();
    waiting->RainbowAnim();
    Engine::RunFrames(6);
    EXPECT_NE(tapped->transform().localRotation, 0.f);
    Engine::RunFrames(20);  // one wobble is 0.18 s
    EXPECT_EQ(tapped->transform().localRotation, 0.f);
    EXPECT_FALSE(Tweens::IsTweening(tapped->gameObject()));

    Engine::RunFrames(60);
    EXPECT_TRUE(Tweens::IsTweening(waiting->gameObject()));
    Pools::Despawn(waiting->gameObject());
    EXPECT_FALSE(Tweens::IsTweening(waiting->gameObject()));
}

TEST_F(MotionTest, EveryFrameAPieceTakesTheDepthOfItsPosition) {
    PieceWorld w;
    Card* card = w.Place<Card>(PieceWorld::Record(ID::CARD, 6, 2, 3));
    Engine::Frame();
    const Vector3 p = card->transform().position();
    EXPECT_FLOAT_EQ(p.z, -(p.x + p.y + 5));
    card->MoveTo(w.board->At(0, 8).Position);
    Engine::RunFrames(10);
    const Vector3 q = card->transform().position();
    EXPECT_NE(q.x, p.x);
    EXPECT_FLOAT_EQ(q.z, -(q.x + q.y + 5));
}

}  // namespace
