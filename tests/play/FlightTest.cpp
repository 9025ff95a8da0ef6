// Collection flights: their speeds by launch order, their shapes, and the
// landing that lowers the shown count.
#include <gtest/gtest.h>

#include <cmath>

#include "../pieces/PieceWorld.h"
#include "platform/Render.h"

namespace {

using ID = OBJECT_ID;
using Col = OBJECT_COLOR;

// Flies collected items from a board position to goal slot 1 and checks their speed, path, scale
// and landing. The tests that fly build a PieceWorld, set the goals, launch, and then step the
// engine, because a landing shows only as the flight going back to its pool and the slot's shown
// count dropping. Launch order is carried by order->count, so a test that wants a later flight
// writes that count before it launches. The path tests call the static path functions of
// OrderCollect directly and need neither a world nor frames.
class FlightTest : public ::testing::Test {
protected:
    // A PieceWorld declared in a test body is destroyed, and resets the engine, before this runs;
    // the reset here also holds for the tests that build no world.
    void TearDown() override { Engine::Reset(); }

    // A flight from the board's corner to slot 1, placed 4 units away.
    static OrderCollect* Launch(PieceWorld& w, const char* pool, int id) {
        // The slot is moved before Fly, which is given it as the target. The way from (-2, -3) to
        // (4, 6) is (6, 9), about 10.82 units long.
        w.order->ItemAt(1)->transform().SetPosition(Vector3{4, 6, 0});
        GameObject* g = Pools::Spawn(pool, Vector3{-2, -3, 0}, w.board->gameObject());
        auto* flight = g->GetComponent<OrderCollect>();
        flight->Fly(w.order->ItemAt(1), id);
        return flight;
    }
    static int FramesToLand(OrderCollect* flight) {
        int frames = 0;
        // Landing is seen as the flight leaving the spawned set of its pool. The cap of 1000
        // frames lets a flight that never lands fail the caller's range check instead of hanging
        // the run.
        while (Pools::IsSpawned(flight->gameObject()) && frames < 1000) {
            Engine::Frame();
            ++frames;
        }
        return frames;
    }
};

// The later a flight starts within one refill, the slower it goes, down to a floor.
TEST_F(FlightTest, SpeedsByLaunchOrder) {
    struct Row {
        const char* name;
        const char* pool;
        ID id;
        int count;
        float speed;
    };
    // Candies launched at counts 6 and 9 both get 0.6, which pins the floor; the firefly pool has
    // its own, slower scale, from 0.65 down to 0.4.
    const Row rows[] = {
        {"first candy", "OrderCollect", ID::CANDY, 0, 1.f},
        {"third candy", "OrderCollect", ID::CANDY, 3, 0.8f},
        {"seventh candy", "OrderCollect", ID::CANDY, 6, 0.6f},
        {"tenth candy", "OrderCollect", ID::CANDY, 9, 0.6f},
        {"first firefly", "OrderCollectFireFly", ID::BIRD_CAGE, 0, 0.65f},
        {"fifth firefly", "OrderCollectFireFly", ID::BIRD_CAGE, 4, 0.4f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PieceWorld w;
        w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::RED), 9}});
        // Stands in for the flights already launched in this refill. The flight takes the old
        // value as myZ and raises the count by one, so it must be written before Launch.
        w.order->count = row.count;
        OrderCollect* flight = Launch(w, row.pool, EnumValue(row.id));
        EXPECT_NEAR(flight->speedMove, row.speed, 1e-6f);
        EXPECT_EQ(flight->myZ, row.count);
        EXPECT_EQ(w.order->count, row.count + 1);
        // Flight time is one second divided by the speed, at 60 frames a second: 60 frames at 1,
        // 75 at 0.8, 100 at 0.6 and 150 at 0.4, give or take two.
        EXPECT_NEAR(FramesToLand(flight), 60.f / row.speed, 2.f);
    }
}

TEST_F(FlightTest, TheShownCountDropsWhenTheFlightLands) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::RED), 4}});
    UIOrderItem* slot = w.order->ItemAt(1);
    OrderCollect* flight = Launch(w, "OrderCollect", EnumValue(ID::CANDY));
    // At speed 1 the flight needs about 60 frames, so 59 is just before the landing and the three
    // further frames are just after it.
    Engine::RunFrames(59);
    EXPECT_EQ(slot->m_QuantityText, 4);
    Engine::RunFrames(3);
    EXPECT_EQ(slot->m_QuantityText, 3);
    EXPECT_FALSE(Pools::IsSpawned(flight->gameObject()));
}

// The three-point path dips 1.2 below the start halfway; the flight shrinks on
// its second half, not below 0.75, and flies at the depth of its launch order.
TEST_F(FlightTest, ThreePointPathDipsThenShrinksOnItsSecondHalf) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::RED), 4}});
    w.order->count = 2;
    OrderCollect* flight = Launch(w, "OrderCollect", EnumValue(ID::CANDY));
    ASSERT_EQ(flight->vectorData.size(), 3u);
    // The middle point lies halfway across, (-2 + 4) / 2 = 1, and 1.2 below the start, -3 - 1.2 =
    // -4.2.
    EXPECT_EQ(flight->vectorData[1], (Vector3{1, -4.2f, 0}));
    float lowest = 99;
    while (true) {
        Engine::Frame();
        // Leaves before the checks, since from half the flight time on the scale is no longer
        // exactly 1.
        if (flight->flyTime >= 0.5f) break;
        lowest = std::min(lowest, flight->transform().position().y);
        EXPECT_EQ(flight->transform().localScale.x, 1.f);
        EXPECT_EQ(flight->transform().position().z, 2.f);
    }
    EXPECT_LT(lowest, -4.1f);
    while (Pools::IsSpawned(flight->gameObject())) {
        Engine::Frame();
        // The frame just run may have landed the flight; once it is back in the pool its scale
        // says nothing about the flight.
        if (!Pools::IsSpawned(flight->gameObject())) break;
        EXPECT_LT(flight->transform().localScale.x, 1.f);
        EXPECT_GE(flight->transform().localScale.x, 0.75f);
    }
}

TEST_F(FlightTest, TheFireflyLoopRunsForwardWithASidewaysLoop) {
    const Vector3 s{0, 0, 0}, t{10, 0, 0};
    const auto p = OrderCollect::BirdCagePath(s, t);
    ASSERT_EQ(p.size(), 8u);
    // L = 2 and the side is to the right of the way forward (clockwise on screen).
    const Vector3 expected[8] = {{0, 0}, {2, 0}, {6, -0.4f}, {6, -1.6f}, {4, -1.6f}, {4, -0.4f}, {8, 0}, {10, 0}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p[size_t(i)].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(p[size_t(i)].y, expected[i].y, 1e-5f);
    }
}

// Four points make three equal segments, so time 0.5 is 1.5 segments in: segment 1 at u = 0.5.
// Time 1 would be segment 3 and is held at the last one, 2.
TEST_F(FlightTest, PathPointsFollowTheUniformCatmullRomSegments) {
    const std::vector<Vector3> p = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
    EXPECT_EQ(OrderCollect::PathPoint(p, 0), p[0]);
    EXPECT_EQ(OrderCollect::PathPoint(p, 1), p[3]);
    EXPECT_EQ(OrderCollect::SegmentOf(p.size(), 0.5f), 1);
    EXPECT_EQ(OrderCollect::SegmentOf(p.size(), 0.2f), 0);
    EXPECT_EQ(OrderCollect::SegmentOf(p.size(), 1.f), 2);
    // Segment 1 at u = 0.5 with tangents (p2 - p0)/2 and (p3 - p1)/2.
    const Vector3 mid = OrderCollect::PathPoint(p, 0.5f);
    // The points average to (2, 2) and the tangents are (1.5, 1) and (1.5, -1); an eighth of their
    // difference, (0, 0.25), is added at the middle.
    EXPECT_NEAR(mid.x, 2.f, 1e-5f);
    EXPECT_NEAR(mid.y, 2.25f, 1e-5f);
}

TEST_F(FlightTest, SideArcBendsAwayFromTheScreenCentre) {
    // From the right half the arc turns counter-clockwise, from the left clockwise.
    const auto right = OrderCollect::SideArcPath({2, 0, 0}, {2, 8, 0}, 2.f);
    // The mirror of the path above: q, a quarter of the way, is turned clockwise to (2, 0) and
    // doubled, so the arc point moves from x = -2 to x = 2.
    const auto left = OrderCollect::SideArcPath({-2, 0, 0}, {-2, 8, 0}, 2.f);
    ASSERT_EQ(right.size(), 6u);
    EXPECT_EQ(right[0], right[1]);
    EXPECT_EQ(right[4], right[5]);
    EXPECT_NEAR(right[2].x, 2 - 4.f, 1e-5f);  // q = (0, 2); r = (-2, 0) * 2
    EXPECT_NEAR(left[2].x, -2 + 4.f, 1e-5f);
    EXPECT_NEAR(right[3].y, (2 + 8) / 2.f, 1e-5f);
}

// A ghost flight leaves isMoving false and order->count at 0, so it neither takes a launch place
// nor slows the flights after it. Its landing still lowers the shown count, here from 2 to 1.
TEST_F(FlightTest, GhostsFlyTheSideArcInOneSecondWithoutRaisingTheCount) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::GHOST), 2}});
    OrderCollect* flight = Launch(w, "OrderCollect", EnumValue(ID::GHOST));
    EXPECT_FALSE(flight->isMoving);
    EXPECT_EQ(w.order->count, 0);
    const int frames = FramesToLand(flight);
    EXPECT_NEAR(frames, 61, 2);
    EXPECT_EQ(w.order->ItemAt(1)->m_QuantityText, 1);
}

TEST_F(FlightTest, DropToBottomFlightsGrowThenSpinAndShrink) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::DROP_TO_BOT, Col::RED), 2}});
    OrderCollect* flight = Launch(w, "OrderCollect", EnumValue(ID::DROP_TO_BOT));
    ASSERT_EQ(flight->vectorData.size(), 4u);
    EXPECT_EQ(flight->vectorData[1], (Vector3{-2, -3 - w.board->m_TileSize, 0}));
    const float distance = (Vector3{4, 6, 0} - Vector3{-2, -3, 0}).Length();
    // Unlike the candy flights, the speed here grows with the distance, which is measured from the
    // launch point to the slot.
    EXPECT_NEAR(flight->speedMove, 0.01f * distance * OrderCollect::kPanelUnitsPerWorldUnit, 1e-5f);
    float biggest = 0;
    bool spun = false;
    while (Pools::IsSpawned(flight->gameObject())) {
        Engine::Frame();
        if (!Pools::IsSpawned(flight->gameObject())) break;
        biggest = std::max(biggest, flight->transform().localScale.x);
        // Remembers a turn seen in any frame, because the rotation is not checked frame by frame.
        spun = spun || flight->transform().localRotation != 0;
    }
    EXPECT_GT(biggest, 1.5f);
    EXPECT_LE(biggest, 2.f);
    EXPECT_TRUE(spun);
    EXPECT_EQ(w.order->ItemAt(1)->m_QuantityText, 1);
}

TEST_F(FlightTest, ACountedBubbleFliesWithTheBubblePicture) {
    PieceWorld w;
    // The goal names only the upper layer and no piece kind, so the red candy under the bubble
    // counts for nothing and the single flight must be the bubble's.
    w.SetGoals({{PieceWorld::Goal(ID::NONE, Col::NONE, 1, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::BUBBLE), 3}});
    w.Place(PieceWorld::Record(ID::CANDY, 2, 2, 1, Col::RED));
    w.Cell(2, 2)->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);
    w.Hit(2, 2);
    ASSERT_EQ(PieceWorld::FlightsOut(), 1);
    std::vector<OrderCollect*> all;
    w.board->gameObject()->GetComponentsInChildren<OrderCollect>(all);
    ASSERT_EQ(all.size(), 1u);
    OrderCollect* flight = all[0];
    EXPECT_EQ(flight->m_Sprite->sprite, "upper_bubble");
    EXPECT_FALSE(flight->m_Icon->enabled());
    // A bubble that counts leaves as a flight in place of its breaking effect, so no such effect
    // may be out.
    EXPECT_EQ(PieceWorld::Spawned("EffectBubble"), 0);
}

}  // namespace
