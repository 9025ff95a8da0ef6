// What a piece does when it is hit and when it leaves the board: the bubble
// over its cell, the goal report, the collection flight or the break effect,
// the sound and the score.
#include <gtest/gtest.h>

#include "pieces/Balloon.h"
#include "pieces/Candle.h"
#include "pieces/SpecialCandy.h"
#include "platform/Render.h"
#include "PieceWorld.h"

namespace {

using ID = OBJECT_ID;
using Col = OBJECT_COLOR;
using Sp = OBJECT_SPECIAL_TYPE;

class LeavingTest : public ::testing::Test {
protected:
    // Clears the engine between tests, once the world built inside the test body is gone.
    void TearDown() override { Engine::Reset(); }
};

// A hit on a piece under a bubble: balloons and wooden boxes only squeeze it,
// every other piece frees it on its first hit.
TEST_F(LeavingTest, BubbleOverAPieceStaysOnlyForBalloonsAndWoodenBoxes) {
    struct Row {
        const char* name;
        ID id;
        int hp;
        // bubbleStays and pieceStays are independent: the iron box loses its bubble to the first
        // hit but stays itself, since it has a second HP.
        bool bubbleStays;
        bool pieceStays;
    };
    const Row rows[] = {
        {"wood box", ID::WOOD_BOX, 3, true, true},  {"coloured wood box", ID::WOOD_BOX_COLOR, 2, true, true},
        {"balloon", ID::BALLOON, 2, true, true},    {"candy", ID::CANDY, 1, false, false},
        {"iron box", ID::IRON_BOX, 2, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PieceWorld w;
        // Only the candy and the coloured box get a colour; the other kinds are placed with NONE.
        const Col color = row.id == ID::CANDY || row.id == ID::WOOD_BOX_COLOR ? Col::RED : Col::NONE;
        w.Place(PieceWorld::Record(row.id, 4, 4, row.hp, color));
        w.Cell(4, 4)->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);
        // Created after the piece and bubble are set up and directly before the hit, so the hit is
        // what the capture is there to record.
        SoundCapture sounds;
        w.Hit(4, 4);
        EXPECT_EQ(w.Cell(4, 4)->m_UpperType == OBJECT_UPPER_TYPE::BUBBLE, row.bubbleStays);
        EXPECT_EQ(w.board->At(4, 4).boardObject != nullptr, row.pieceStays);
        // A freed bubble that no goal asks for pops with its own effect and sound.
        EXPECT_EQ(PieceWorld::Spawned("EffectBubble"), row.bubbleStays ? 0 : 1);
        bool popped = std::count(sounds.played.begin(), sounds.played.end(), SoundName::BubbleBreak) == 1;
        EXPECT_EQ(popped, !row.bubbleStays);
    }
}

// The bubble belongs to the cell and not to the box, so it is still there after the box has gone
// through 3, 2 and 1 HP and left.
TEST_F(LeavingTest, WoodBoxUnderABubbleLosesOneHPPerHitAndLeavesWithItsThirdHit) {
    PieceWorld w;
    BoardObject* box = w.Place(PieceWorld::Record(ID::WOOD_BOX, 2, 2, 3));
    w.Cell(2, 2)->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);
    w.Hit(2, 2);
    EXPECT_EQ(box->m_MapObject->m_HP, 2);
    w.Hit(2, 2);
    EXPECT_EQ(box->m_MapObject->m_HP, 1);
    EXPECT_EQ(w.Cell(2, 2)->m_UpperType, OBJECT_UPPER_TYPE::BUBBLE);
    w.Hit(2, 2);
    // The box pointer can still be read here, because a piece that leaves goes back to its pool
    // and is not destroyed.
    EXPECT_FALSE(box->m_MapObject.has_value());
    EXPECT_FALSE(Pools::IsSpawned(box->gameObject()));
    EXPECT_EQ(w.Cell(2, 2)->m_UpperType, OBJECT_UPPER_TYPE::BUBBLE);
}

// Despawn's flags under both settings of GlobalConfig::isCollect. The piece
// always counts for its goal here; what differs is whether it flies there
// (the shown count waits for the landing), is counted on the spot (the shown
// count drops now) and whether its break effect plays.
TEST_F(LeavingTest, DespawnFlagsUnderBothCollectSettings) {
    struct Row {
        const char* name;
        ID id;
        Sp special;
        bool globalCollect;
        // These three are passed to Despawn as they stand; the three fields below are what should
        // come of them.
        bool isEffect, isCollect, forceFalse;
        bool flies, countedNow, effect;
    };
    // The flags are requests that the kind of piece can overrule. A special candy asked to
    // collect, with forceFalse false, breaks instead of flying; with forceFalse true the same
    // request is honoured and it flies. Boxes and snow with collecting off break even though
    // isEffect is false. A flight replaces the break effect: the first row asks for both and gets
    // only the flight.
    const Row rows[] = {
        {"candy flies", ID::CANDY, Sp::NONE, true, true, true, false, true, false, false},
        {"candy without collect breaks", ID::CANDY, Sp::NONE, true, true, false, false, false, true, true},
        {"candy keeps its flags when collecting is off", ID::CANDY, Sp::NONE, false, true, true, false, true, false,
         false},
        {"wood box never flies when collecting is off", ID::WOOD_BOX, Sp::NONE, false, false, true, false, false, true,
         true},
        {"snow never flies when collecting is off", ID::SNOW, Sp::NONE, false, false, true, false, false, true, true},
        {"iron box never flies when collecting is off", ID::IRON_BOX, Sp::NONE, false, false, true, false, false, true,
         true},
        {"special hit breaks", ID::SPECIAL_CANDY, Sp::VERTICAL, true, true, true, false, false, true, true},
        {"special merged leaves quietly", ID::SPECIAL_CANDY, Sp::VERTICAL, true, false, false, true, false, true,
         false},
        {"special forced to collect flies", ID::SPECIAL_CANDY, Sp::VERTICAL, true, false, true, true, true, false,
         false},
        {"special merged, collecting off", ID::SPECIAL_CANDY, Sp::VERTICAL, false, false, false, true, false, true,
         false},
        {"special hit, collecting off", ID::SPECIAL_CANDY, Sp::VERTICAL, false, false, true, false, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PieceWorld w;
        GlobalConfig::isCollect = row.globalCollect;
        const Col color = row.id == ID::CANDY ? Col::RED : Col::NONE;
        // The goal is built from the same id, colour and special type as the piece, so the piece
        // counts for it and 5 becomes 4.
        w.SetGoals({{PieceWorld::Goal(row.id, color, 1, row.special), 5}});
        BoardObject* piece = w.Place(PieceWorld::Record(row.id, 3, 3, 1, color, row.special));
        piece->m_MapObject->m_HP = 0;  // blockers count once their HP is gone
        const int scoreBefore = w.board->m_Score;

        piece->Despawn(row.isEffect, row.isCollect, row.forceFalse);

        UIOrderItem* slot = w.order->ItemAt(1);
        // Slots are numbered from 1. m_Quantity is the true remainder and drops at once in all
        // rows, while m_QuantityText is the number shown and stays at 5 as long as a flight is on
        // its way.
        EXPECT_EQ(slot->m_Quantity, 4);
        EXPECT_EQ(PieceWorld::FlightsOut(), row.flies ? 1 : 0);
        EXPECT_EQ(slot->m_QuantityText, row.countedNow ? 4 : 5);
        EXPECT_EQ(w.EffectsOut(), row.effect ? 1 : 0);
        // The 80 points do not depend on the flags: flying, breaking and leaving quietly score the
        // same.
        EXPECT_EQ(w.board->m_Score, scoreBefore + 80);
        EXPECT_FALSE(piece->m_MapObject.has_value());
        // The object will be lent out again, so it must not go back still marked as being
        // destroyed.
        EXPECT_FALSE(piece->m_DestroyCalled);
    }
}

TEST_F(LeavingTest, SpecialMergedIntoANewSpecialReportsAndScoresButNeitherFliesNorBreaks) {
    PieceWorld w;
    w.SetGoals({{PieceWorld::Goal(ID::SPECIAL_CANDY, Col::NONE, 1, Sp::BOMB), 2}});
    auto* bomb = w.Place<SpecialCandy>(PieceWorld::Record(ID::SPECIAL_CANDY, 5, 5, 1, Col::NONE, Sp::BOMB));
    SoundCapture sounds;
    // Ends a merge, with the same outcome as the "special merged leaves quietly" row above. The
    // goal of 2 falls to 1 in both the true and the shown count, since no flight has to land
    // first.
    bomb->CreateSpecialComplete();
    EXPECT_EQ(w.order->ItemAt(1)->m_Quantity, 1);
    EXPECT_EQ(w.order->ItemAt(1)->m_QuantityText, 1);
    EXPECT_EQ(w.board->m_Score, 80);
    EXPECT_EQ(PieceWorld::FlightsOut(), 0);
    EXPECT_EQ(w.EffectsOut(), 0);
    // Counted on the spot, so the slot's collect sound plays; no break sound.
    EXPECT_EQ(sounds.played, (std::vector<SoundName>{SoundName::Collect}));
    EXPECT_FALSE(Pools::IsSpawned(bomb->gameObject()));
}

TEST_F(LeavingTest, ARainbowLeavesWithoutEffectOrSoundAndMovesItsPictureToDefaultOrderTwo) {
    PieceWorld w;
    auto* rainbow = w.Place<SpecialCandy>(PieceWorld::Record(ID::SPECIAL_CANDY, 1, 1, 1, Col::RED, Sp::RAINBOW));
    // Puts the picture on the layer used during animations. If leaving did not reset it, the next
    // piece to borrow this object would be drawn on the wrong layer.
    rainbow->m_Sprite->sortingLayerName = "Effect";
    SoundCapture sounds;
    w.Hit(1, 1);
    EXPECT_FALSE(rainbow->m_MapObject.has_value());
    EXPECT_EQ(w.EffectsOut(), 0);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(rainbow->m_Sprite->sortingLayerName, "Default");
    EXPECT_EQ(rainbow->m_Sprite->sortingOrder, 2);
}

// The effect and sound names that are easy to get wrong.
TEST_F(LeavingTest, BreakEffectsAndSoundsByKind) {
    struct Row {
        const char* name;
        ID id;
        Col color;
        Sp special;
        // Matters for ID::BALLOON, where one id gives three different looks: 1 is the mushroom, 2
        // the plain balloon and 3 the candle.
        int kind;
        const char* pool;
        // nullopt means that leaving makes no sound.
        std::optional<SoundName> sound;
    };
    // Several kinds share a look: the count-down candy and the coloured mushroom use the plain
    // candy effect of their colour, and the octopus uses the bomb's effect and sound.
    const Row rows[] = {
        {"red candy", ID::CANDY, Col::RED, Sp::NONE, 1, "CANDY_RED", SoundName::CandyBreak},
        {"horizontal", ID::SPECIAL_CANDY, Col::NONE, Sp::HORIZONTAL, 1, "EffectH", SoundName::VH},
        {"bomb", ID::SPECIAL_CANDY, Col::NONE, Sp::BOMB, 1, "EffectBomb", SoundName::Bomb},
        {"rainbow", ID::SPECIAL_CANDY, Col::BLUE, Sp::RAINBOW, 1, "", std::nullopt},
        {"mushroom balloon", ID::BALLOON, Col::NONE, Sp::NONE, 1, "EffectBalloonBreak", SoundName::BalloonBreak},
        {"plain balloon", ID::BALLOON, Col::NONE, Sp::NONE, 2, "EffectBeerBox", SoundName::WoodBoxBreak},
        {"candle", ID::BALLOON, Col::NONE, Sp::NONE, 3, "EffectCandleBreak", SoundName::WoodBoxBreak},
        {"coloured balloon", ID::BALLOON_COLOR, Col::GREEN, Sp::NONE, 1, "", SoundName::BalloonBreak},
        {"coloured wood box", ID::WOOD_BOX_COLOR, Col::RED, Sp::NONE, 1, "EffectWoodboxBreakRED",
         SoundName::WoodBoxBreak},
        {"moving ghost", ID::GHOST_MOVING, Col::NONE, Sp::NONE, 1, "EffectOwl", SoundName::GhostBreak},
        {"count-down candy", ID::CANDY_COOLDOWN, Col::YELLOW, Sp::NONE, 1, "CANDY_YELLOW", SoundName::CandyBreak},
        {"coloured mushroom", ID::MUSHROOM_COLOR, Col::PURPLE, Sp::NONE, 1, "CANDY_PURPLE", SoundName::CandyBreak},
        {"octopus", ID::OCTOPUS, Col::NONE, Sp::NONE, 1, "EffectBomb", SoundName::Bomb},
        {"card", ID::CARD, Col::NONE, Sp::NONE, 1, "", std::nullopt},
        {"drop-to-bottom", ID::DROP_TO_BOT, Col::RED, Sp::NONE, 1, "", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The look is worked out from the record and the kind alone, so no world is built; the
        // position and HP of 0 are only fillers.
        auto look = BoardObject::BreakLookOf(PieceWorld::Record(row.id, 0, 0, 0, row.color, row.special), row.kind);
        EXPECT_EQ(look.pool, row.pool);
        EXPECT_EQ(look.sound, row.sound);
    }
}

// The goal kind a balloon piece reports: 1 mushroom, 2 other balloon, 3 candle.
TEST_F(LeavingTest, BalloonGoalsAreMetOnlyByTheirOwnKind) {
    PieceWorld w;
    // Three goals for the same id that differ only in kind, so a piece reporting the wrong kind
    // would lower a neighbouring slot.
    w.SetGoals({{PieceWorld::Goal(ID::BALLOON, Col::NONE, 1), 1},
                {PieceWorld::Goal(ID::BALLOON, Col::NONE, 2), 1},
                {PieceWorld::Goal(ID::BALLOON, Col::NONE, 3), 1}});
    // The fourth value of the record sets the kind here: placed with 1 the balloon is a mushroom,
    // with 2 it is a plain one. The candle is placed with 3 but starts with 2 HP.
    auto* mushroom = w.Place<Balloon>(PieceWorld::Record(ID::BALLOON, 1, 1, 1));
    auto* plain = w.Place<Balloon>(PieceWorld::Record(ID::BALLOON, 2, 1, 2));
    auto* candle = w.Place<Candle>(PieceWorld::Record(ID::BALLOON, 3, 1, 3));
    ASSERT_TRUE(mushroom && plain && candle);
    EXPECT_TRUE(mushroom->isMusroom);
    EXPECT_FALSE(plain->isMusroom);
    EXPECT_EQ(candle->m_MapObject->m_HP, 2);  // lit with two hits left

    w.Hit(3, 1);
    w.Hit(3, 1);  // the candle's second hit takes it
    EXPECT_EQ(w.order->ItemAt(3)->m_Quantity, 0);
    EXPECT_EQ(w.order->ItemAt(1)->m_Quantity, 1);

    // This leaves the plain balloon with 1 HP, the value a mushroom starts with. The kind must
    // therefore be kept from placement; if it were read from the current HP, the next hit would
    // lower slot 1 instead of slot 2.
    w.Hit(2, 1);
    // Hit once, the two-hit balloon shows the one-hit picture, not the mushroom.
    EXPECT_FALSE(plain->isMusroom);
    EXPECT_EQ(plain->m_Sprite->sprite, "balloon_1");
    w.Hit(2, 1);
    EXPECT_EQ(w.order->ItemAt(2)->m_Quantity, 0);
    EXPECT_EQ(w.order->ItemAt(1)->m_Quantity, 1);

    w.Hit(1, 1);
    EXPECT_EQ(w.order->ItemAt(1)->m_Quantity, 0);
}

TEST_F(LeavingTest, CountedBasketFliesAndCountedBubbleWithoutCollectingIsCountedOnTheSpot) {
    PieceWorld w;
    // These goals name no piece id and are matched by what lies over the cell. The blue candies
    // below have no goal of their own, so they cannot disturb the two counts.
    w.SetGoals({{PieceWorld::Goal(ID::NONE, Col::NONE, 1, Sp::NONE, OBJECT_UPPER_TYPE::BASKET), 3},
                {PieceWorld::Goal(ID::NONE, Col::NONE, 1, Sp::NONE, OBJECT_UPPER_TYPE::BUBBLE), 3}});
    w.Place(PieceWorld::Record(ID::CANDY, 0, 0, 1, Col::BLUE));
    w.Place(PieceWorld::Record(ID::CANDY, 1, 0, 1, Col::BLUE));
    w.Cell(0, 0)->SetupUpper(OBJECT_UPPER_TYPE::BASKET);
    w.Cell(1, 0)->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);

    GlobalConfig::isCollect = false;
    // The basket flies even with isCollect off: the true count goes from 3 to 2 at once, the shown
    // one stays at 3, and no break effect plays.
    w.Hit(0, 0);
    EXPECT_EQ(w.order->ItemAt(1)->m_Quantity, 2);
    EXPECT_EQ(w.order->ItemAt(1)->m_QuantityText, 3);  // waits for its flight
    EXPECT_EQ(PieceWorld::Spawned("EffectBasket"), 0);

    // The bubble obeys the setting: with no flight to wait for, both counts are 2 at once and its
    // effect plays.
    w.Hit(1, 0);
    EXPECT_EQ(w.order->ItemAt(2)->m_Quantity, 2);
    EXPECT_EQ(w.order->ItemAt(2)->m_QuantityText, 2);
    EXPECT_EQ(PieceWorld::Spawned("EffectBubble"), 1);
}

}  // namespace
