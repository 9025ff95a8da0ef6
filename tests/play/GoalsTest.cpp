// The goals panel: which leaving piece counts for which goal, the two counts
// (logical now, shown on landing), and the queries the turn asks.
#include <gtest/gtest.h>

#include "../pieces/PieceWorld.h"
#include "pieces/DropToBot.h"
#include "platform/UI.h"

namespace {

using ID = OBJECT_ID;
using Col = OBJECT_COLOR;
using Sp = OBJECT_SPECIAL_TYPE;
using Up = OBJECT_UPPER_TYPE;

// Checks the bookkeeping of the goals panel: matching a leaving piece to a slot, counting it off,
// and answering questions about what is still needed. Each slot keeps two numbers: m_Quantity
// drops when a piece is reported, m_QuantityText only when EatText runs at the end of a flight.
// Tests that call ReportOrder directly launch no flight, so there the shown number stays behind.
// Slots are numbered from 1, and a report that answers 0 counted for no goal.
class GoalsTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

// The HP defaults to 0, as for a piece already used up, while PieceWorld::Goal defaults to 1. Rows
// that care about HP pass it themselves.
MapObject Piece(ID id, Col color = Col::NONE, int hp = 0, Sp special = Sp::NONE, Up upper = Up::NONE) {
    return MapObject(3, 3, hp, id, OBJECT_TYPE::POP, color, special, upper, OBJECT_BOTTOM_TYPE::NONE, true);
}

// Each row: the goals (kind, quantity), then a series of reports and the slot
// each should count for (0: none).
TEST_F(GoalsTest, WhichLeavingPieceCountsForWhichGoal) {
    // The kind goes to the panel beside the piece and matters for balloons: kind 3 counts for the
    // HP 3 goal, kind 1 for the HP 1 goal and kind 2 for neither.
    struct Report {
        MapObject piece;
        int kind;
        int slot;
    };
    struct Row {
        const char* name;
        std::vector<std::pair<MapObject, int>> goals;
        std::vector<Report> reports;
    };
    const MapObject red = Piece(ID::CANDY, Col::RED, 0);
    // Reports within a row build on each other. In the first row three reds use up slot 1, the
    // next three use up slot 2, and the seventh finds no open goal and gets 0.
    const std::vector<Row> rows = {
        {"two slots of three red candies fill one after the other",
         {{PieceWorld::Goal(ID::CANDY, Col::RED), 3}, {PieceWorld::Goal(ID::CANDY, Col::RED), 3}},
         {{red, 1, 1}, {red, 1, 1}, {red, 1, 1}, {red, 1, 2}, {red, 1, 2}, {red, 1, 2}, {red, 1, 0}}},
        {"a candy counts by colour only",
         {{PieceWorld::Goal(ID::CANDY, Col::RED), 3}},
         {{Piece(ID::CANDY, Col::BLUE), 1, 0}, {Piece(ID::CANDY_COOLDOWN, Col::RED), 1, 0}, {red, 1, 1}}},
        {"a vertical goal also takes horizontal specials",
         {{PieceWorld::Goal(ID::SPECIAL_CANDY, Col::NONE, 1, Sp::VERTICAL), 5}},
         {{Piece(ID::SPECIAL_CANDY, Col::NONE, 0, Sp::HORIZONTAL), 1, 1},
          {Piece(ID::SPECIAL_CANDY, Col::NONE, 0, Sp::VERTICAL), 1, 1},
          {Piece(ID::SPECIAL_CANDY, Col::NONE, 0, Sp::BOMB), 1, 0}}},
        {"a horizontal goal takes no vertical specials",
         {{PieceWorld::Goal(ID::SPECIAL_CANDY, Col::NONE, 1, Sp::HORIZONTAL), 5}},
         {{Piece(ID::SPECIAL_CANDY, Col::NONE, 0, Sp::VERTICAL), 1, 0},
          {Piece(ID::SPECIAL_CANDY, Col::NONE, 0, Sp::HORIZONTAL), 1, 1}}},
        {"balloon goals by kind: candles only for a HP 3 goal",
         {{PieceWorld::Goal(ID::BALLOON, Col::NONE, 3), 2}, {PieceWorld::Goal(ID::BALLOON, Col::NONE, 1), 2}},
         {{Piece(ID::BALLOON), 1, 2},
          {Piece(ID::BALLOON), 2, 0},
          {Piece(ID::BALLOON), 3, 1},
          {Piece(ID::BALLOON, Col::NONE, 1), 3, 0}}},
        {"a bird cage counts on every hit, whatever its HP",
         {{PieceWorld::Goal(ID::BIRD_CAGE), 2}},
         {{Piece(ID::BIRD_CAGE, Col::NONE, 5), 1, 1},
          {Piece(ID::BIRD_CAGE, Col::NONE, 5), 1, 1},
          {Piece(ID::BIRD_CAGE, Col::NONE, 5), 1, 0}}},
        {"a wood box counts only once its HP is gone",
         {{PieceWorld::Goal(ID::WOOD_BOX), 3}},
         {{Piece(ID::WOOD_BOX, Col::NONE, 2), 1, 0},
          {Piece(ID::WOOD_BOX, Col::NONE, 1), 1, 0},
          {Piece(ID::WOOD_BOX, Col::NONE, 0), 1, 1},
          {Piece(ID::WOOD_BOX, Col::NONE, -1), 1, 1}}},
        {"a piece whose own record carries an upper type never counts",
         {{PieceWorld::Goal(ID::CANDY, Col::RED), 3},
          {PieceWorld::Goal(ID::NONE, Col::NONE, 1, Sp::NONE, Up::BUBBLE), 3}},
         {{Piece(ID::CANDY, Col::RED, 0, Sp::NONE, Up::BUBBLE), 1, 0}, {red, 1, 1}}},
        {"drop-to-bottom goals by colour",
         {{PieceWorld::Goal(ID::DROP_TO_BOT, Col::GREEN), 1}, {PieceWorld::Goal(ID::DROP_TO_BOT, Col::RED), 1}},
         {{Piece(ID::DROP_TO_BOT, Col::RED, 1), 1, 2}, {Piece(ID::DROP_TO_BOT, Col::GREEN, 1), 1, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world for each row, so that no quantity counted down by one row reaches the next.
        PieceWorld w;
        w.SetGoals(row.goals);
        for (size_t i = 0; i < row.reports.size(); ++i) {
            SCOPED_TRACE("report " + std::to_string(i + 1));
            const Report& r = row.reports[i];
            // Asked before the report, because ReportOrder takes one off the goal: after the last
            // open unit is reported, the same question would be answered with false.
            EXPECT_EQ(w.order->IsCollect(r.piece, r.kind), r.slot != 0);
            EXPECT_EQ(w.order->ReportOrder(r.piece, r.kind), r.slot);
        }
    }
}

// One report changes the logical count and the turn's collection together. Resetting the turn
// clears only the collection, and an id without a goal has collected 0.
TEST_F(GoalsTest, ReportsCountDownTheLogicalCountAndTheTurnsCollection) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::RED), 2}, {PieceWorld::Goal(ID::SNOW), 4}});
    UIOrderItem* slot = w.order->ItemAt(1);
    EXPECT_EQ(w.order->ReportOrder(Piece(ID::CANDY, Col::RED), 1), 1);
    EXPECT_EQ(slot->m_Quantity, 1);
    EXPECT_EQ(slot->m_QuantityText, 2);  // shown only when its flight lands
    EXPECT_EQ(w.order->CollectedLastTurn(EnumValue(ID::CANDY)), 1);
    EXPECT_EQ(w.order->GetOderById(EnumValue(ID::CANDY)), 1);
    EXPECT_EQ(w.order->GetOderById(EnumValue(ID::SNOW)), 4);
    w.order->ResetEarnThisTurn();
    EXPECT_EQ(w.order->CollectedLastTurn(EnumValue(ID::CANDY)), 0);
    EXPECT_EQ(w.order->CollectedLastTurn(EnumValue(ID::WOOD_BOX)), 0);
}

// IsOrderUpper names the first upper-layer goal still open, so it moves from basket to bubble once
// the basket is counted, and to NONE after both bubbles. A second basket is refused with 0
// although the bubble goal is still open.
TEST_F(GoalsTest, UpperLayerGoalsCountLayersNotPieces) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::NONE, Col::NONE, 1, Sp::NONE, Up::BASKET), 1},
                {PieceWorld::Goal(ID::NONE, Col::NONE, 1, Sp::NONE, Up::BUBBLE), 2}});
    EXPECT_EQ(w.order->IsOrderUpper(), EnumValue(Up::BASKET));
    EXPECT_EQ(w.order->ReportOrderUpper(EnumValue(Up::BASKET)), 1);
    EXPECT_EQ(w.order->ReportOrderUpper(EnumValue(Up::BASKET)), 0);
    EXPECT_EQ(w.order->IsOrderUpper(), EnumValue(Up::BUBBLE));
    // This 2 is the quantity still needed; the 2 expected from the reports below is the slot
    // number.
    EXPECT_EQ(w.order->GetOrderByUpperType(EnumValue(Up::BUBBLE)), 2);
    EXPECT_EQ(w.order->ReportOrderUpper(EnumValue(Up::BUBBLE)), 2);
    EXPECT_EQ(w.order->ReportOrderUpper(EnumValue(Up::BUBBLE)), 2);
    EXPECT_EQ(w.order->IsOrderUpper(), EnumValue(Up::NONE));
    EXPECT_TRUE(w.order->IsAllComplete());
}

// The level is complete the moment the last piece leaves; its slot still
// shows 1 until the flight lands, then the tick replaces the number.
TEST_F(GoalsTest, AllCompleteBeforeTheLastFlightLands) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::YELLOW), 1}});
    UIOrderItem* slot = w.order->ItemAt(1);
    // The tick is added by hand and starts hidden, so that its appearance can be put down to the
    // landing.
    slot->m_Tick = GameObject::Create("Tick", slot->gameObject());
    slot->m_Tick->SetActive(false);
    w.Place(PieceWorld::Record(ID::CANDY, 4, 4, 1, Col::YELLOW));
    EXPECT_FALSE(w.order->IsAllComplete());

    // The hit reports the candy and launches its flight in the same call, so completion can be
    // checked before a single frame has run.
    w.Hit(4, 4);
    EXPECT_TRUE(w.order->IsAllComplete());
    EXPECT_EQ(slot->m_QuantityText, 1);
    EXPECT_EQ(PieceWorld::FlightsOut(), 1);
    EXPECT_FALSE(slot->m_Tick->activeSelf());

    // A first candy flight takes about 60 frames, so 120 leaves ample room while still ending the
    // wait if it never lands.
    ASSERT_TRUE(Engine::RunUntil([] { return PieceWorld::FlightsOut() == 0; }, 120));
    EXPECT_EQ(slot->m_QuantityText, 0);
    EXPECT_TRUE(slot->m_Tick->activeSelf());
}

// GetOderById adds up the slots with that id, 2 + 2 = 4, while AddNumForOrderById raises just the
// first of them. It raises the logical and the shown count together, since no flight will bring
// the shown one up to date.
TEST_F(GoalsTest, AddingToAGoalByIdTouchesOnlyTheFirstSlotOfThatId) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::SNOW), 2}, {PieceWorld::Goal(ID::SNOW), 2}});
    w.order->AddNumForOrderById(EnumValue(ID::WOOD_BOX), 1);  // no such goal: nothing changes
    EXPECT_EQ(w.order->GetOderById(EnumValue(ID::SNOW)), 4);
    EXPECT_EQ(w.order->GetOderById(EnumValue(ID::WOOD_BOX)), 0);
    w.order->AddNumForOrderById(EnumValue(ID::SNOW), 5);  // one more, whatever the number says
    EXPECT_EQ(w.order->ItemAt(1)->m_Quantity, 3);
    EXPECT_EQ(w.order->ItemAt(1)->m_QuantityText, 3);
    EXPECT_EQ(w.order->ItemAt(2)->m_Quantity, 2);
}

// A colour is covered when the board holds as many of its pieces as its goal still needs. Blue
// needs one and is covered by the first piece; red needs two, so it stays missing until the second
// is placed, and then the answer is NONE.
TEST_F(GoalsTest, MissingDropColourIsTheFirstOpenGoalTheBoardDoesNotCover) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::DROP_TO_BOT, Col::BLUE), 1}, {PieceWorld::Goal(ID::DROP_TO_BOT, Col::RED), 2}});
    EXPECT_EQ(w.order->GetMissingDTBColor(), EnumValue(Col::BLUE));
    w.Place(PieceWorld::Record(ID::DROP_TO_BOT, 0, 8, 1, Col::BLUE));
    EXPECT_EQ(w.order->GetMissingDTBColor(), EnumValue(Col::RED));
    w.Place(PieceWorld::Record(ID::DROP_TO_BOT, 1, 8, 1, Col::RED));
    EXPECT_EQ(w.order->GetMissingDTBColor(), EnumValue(Col::RED));  // one on the board, two needed
    w.Place(PieceWorld::Record(ID::DROP_TO_BOT, 2, 8, 1, Col::RED));
    EXPECT_EQ(w.order->GetMissingDTBColor(), EnumValue(Col::NONE));
}

TEST_F(GoalsTest, SetupShowsOneSlotPerGoalAndClearsTheRest) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::RED), 3},
                {PieceWorld::Goal(ID::SNOW), 2},
                {PieceWorld::Goal(ID::CARD), 1}});
    // Plants a value in a slot the next setup leaves empty, so the check for 0 below proves that
    // the slot was cleared.
    w.order->ItemAt(3)->m_EarnThisTurn = 4;
    w.SetGoals({{PieceWorld::Goal(ID::BALLOON, Col::NONE, 3), 7}});
    // Showing and hiding is done on the slot's parent object, not on the object that carries the
    // UIOrderItem.
    EXPECT_TRUE(w.order->ItemAt(1)->gameObject()->parent()->activeSelf());
    EXPECT_EQ(w.order->ItemAt(1)->m_HP, 3);
    EXPECT_EQ(w.order->ItemAt(1)->m_Quantity, 7);
    // Slots count from 1, so the last one is kMaxGoals itself. An empty slot goes back to no goal,
    // quantity 0 and HP 1, not HP 0.
    for (int slot = 2; slot <= kMaxGoals; ++slot) {
        SCOPED_TRACE(slot);
        UIOrderItem* item = w.order->ItemAt(slot);
        EXPECT_FALSE(item->gameObject()->parent()->activeSelf());
        EXPECT_FALSE(item->m_MapObject.has_value());
        EXPECT_EQ(item->m_Quantity, 0);
        EXPECT_EQ(item->m_HP, 1);
        EXPECT_EQ(item->m_EarnThisTurn, 0);
    }
    EXPECT_EQ(w.order->GetOderById(EnumValue(ID::SNOW)), 0);
}

// The slot's effect object doubles as the mark for a recent landing: EatText plays the collect
// sound only when it finds the effect hidden, and shows it. Landings close together therefore make
// one sound.
TEST_F(GoalsTest, ALandingWhileTheSlotEffectStillShowsIsSilent) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::RED), 5}});
    UIOrderItem* slot = w.order->ItemAt(1);
    slot->m_EffectCollect = GameObject::Create("Effect", slot->gameObject());
    slot->m_EffectCollect->SetActive(false);
    SoundCapture sounds;
    slot->EatText();
    slot->EatText();
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), SoundName::Collect), 1);
    // Hides the effect by hand in place of waiting for it to end, which makes the next landing
    // audible again.
    slot->m_EffectCollect->SetActive(false);  // the effect has run its course
    slot->EatText();
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), SoundName::Collect), 2);
    // All three landings took one off the shown count, 5 - 3 = 2, the silent one included.
    EXPECT_EQ(slot->m_QuantityText, 2);
}

TEST_F(GoalsTest, LevelAndMovesLabels) {
    PieceWorld w;
    // Both labels are attached by hand before the setters are called, so that there is text to
    // read back.
    w.order->m_TextLevel = GameObject::Create("Level", w.order->gameObject())->AddComponent<UIText>();
    w.order->m_TextMoves = GameObject::Create("Moves", w.order->gameObject())->AddComponent<UIText>();
    w.order->SetLevel(12);
    w.order->SetMoves(25);
    EXPECT_EQ(w.order->m_TextLevel->text, "LV. 12");
    EXPECT_EQ(w.order->m_TextMoves->text, "25");
    // The moves label squashes to (1.15, 0.85) in 0.2 s and back in 0.2 s.
    GameObject* label = w.order->m_TextMoves->gameObject();
    // Twelve frames are 0.2 s at 60 frames a second, the point where the squash is deepest.
    Engine::RunFrames(12);
    EXPECT_NEAR(label->transform.localScale.x, 1.15f, 0.01f);
    EXPECT_NEAR(label->transform.localScale.y, 0.85f, 0.01f);
    // The whole movement lasts 24 frames; with 26 run it has ended, and the scale must be exactly
    // one, so that repeated squashes cannot drift.
    Engine::RunFrames(14);
    EXPECT_EQ(label->transform.localScale, Vector3::One());
}

}  // namespace

namespace {

// The board reports to whichever panel is there, and to a bare one when the
// scene has none, so that goals always count.
TEST(GoalLedgerTest, TheBoardReportsToThePanelOrToABareOne) {
    // With a panel in the scene, Current must hand out that very panel and not make another.
    UIOrder* panel = UIOrder::CreateBare();
    EXPECT_EQ(&GoalLedger::Current(), static_cast<GoalLedger*>(panel));
    GameObject::DestroyImmediate(panel->gameObject());
    // Destroying the panel at once must also drop it as the instance; otherwise Current would go
    // on returning a destroyed object.
    EXPECT_FALSE(UIOrder::HasInstance());

    // Asking for the ledger is what creates the bare panel. It is marked as a temporary instance,
    // which tells it apart from a panel the scene set up.
    GoalLedger& fallback = GoalLedger::Current();
    ASSERT_TRUE(UIOrder::HasInstance());
    EXPECT_EQ(&fallback, static_cast<GoalLedger*>(UIOrder::Instance()));
    EXPECT_TRUE(UIOrder::Instance()->isTemporaryInstance);
    // This test uses no fixture, so it has to remove the bare panel itself or the next test would
    // find it.
    Engine::Reset();
}

}  // namespace
