// Goal accounting on plain goal slots: which goal a leaving piece or layer
// counts for, what is still needed, and whether every goal is met.
#include <gtest/gtest.h>

#include <vector>

#include "BoardPicture.h"
#include "board/GoalLedger.h"

namespace {

// Colour, special type and upper layer default to NONE, so a goal names only what it asks for. A
// GoalCount slot is built from the address of such an object, so the tests keep their goals in
// named locals declared ahead of the slots.
MapObject Goal(OBJECT_ID id, OBJECT_COLOR colour = OBJECT_COLOR::NONE,
               OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE,
               OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE) {
    return MapObject(0, 0, 1, id, OBJECT_TYPE::POP, colour, special, upper, OBJECT_BOTTOM_TYPE::NONE, true);
}

// The record behind the word is copied into a local before its hit points are overwritten, so a
// caller can present the same kind of piece as merely hit or as broken. The word must be one
// RecordOf knows, because its result is dereferenced unchecked.
MapObject Piece(const char* word, int hp) {
    MapObject m = *boardpicture::RecordOf(word, 0, 0);
    m.m_HP = hp;
    return m;
}

}  // namespace

// Hit points matter for some goals and not for others: the wooden box counts at 0 but not at 1,
// while the cage counts with 2 left and the drop-to-bottom piece with 1. The line goals are not
// symmetrical either, since a vertical goal accepts a horizontal line but a horizontal goal
// refuses a vertical one.
TEST(GoalRules, WhichPiecesAGoalTakes) {
    const MapObject red = Goal(OBJECT_ID::CANDY, OBJECT_COLOR::RED);
    const MapObject vertical = Goal(OBJECT_ID::SPECIAL_CANDY, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::VERTICAL);
    const MapObject horizontal = Goal(OBJECT_ID::SPECIAL_CANDY, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::HORIZONTAL);
    const MapObject balloon = Goal(OBJECT_ID::BALLOON);
    const MapObject box = Goal(OBJECT_ID::WOOD_BOX);
    const MapObject cage = Goal(OBJECT_ID::BIRD_CAGE);
    const MapObject redDrop = Goal(OBJECT_ID::DROP_TO_BOT, OBJECT_COLOR::RED);
    struct Case {
        const char* what;
        GoalCount slot;
        MapObject piece;
        // Matched against the slot's third value: the candle slot holds 3, so kind 3 is taken and
        // kind 1 is refused.
        int kind;
        bool takes;
    };
    const Case cases[] = {
        {"a red candy for red", {&red, 3}, Piece("R", 0), 1, true},
        {"a green candy for red", {&red, 3}, Piece("G", 0), 1, false},
        {"a red count-down candy is another kind", {&red, 3}, Piece("cdR", 0), 1, false},
        {"a horizontal line for a vertical goal", {&vertical, 1}, Piece("spH", 0), 1, true},
        {"a vertical line for a horizontal goal", {&horizontal, 1}, Piece("spV", 0), 1, false},
        {"a candle for a candle goal", {&balloon, 1, 3}, Piece("candle", 0), 3, true},
        {"a mushroom balloon for a candle goal", {&balloon, 1, 3}, Piece("mball", 0), 1, false},
        {"a wooden box hit but not broken", {&box, 1}, Piece("box", 1), 1, false},
        {"a wooden box broken", {&box, 1}, Piece("box", 0), 1, true},
        {"any hit on a cage", {&cage, 1}, Piece("cage", 2), 1, true},
        {"a red drop-to-bottom piece", {&redDrop, 1}, Piece("dtbR", 1), 1, true},
    };
    for (const Case& c : cases) EXPECT_EQ(GoalRules::Takes(c.slot, c.piece, c.kind), c.takes) << c.what;
}

TEST(GoalRules, TwoSlotsOfOneGoalFillOneAfterTheOther) {
    const MapObject red = Goal(OBJECT_ID::CANDY, OBJECT_COLOR::RED);
    std::vector<GoalCount> slots{{&red, 3}, {&red, 3}};
    const MapObject candy = Piece("R", 0);
    int counted[2] = {0, 0};
    for (int i = 0; i < 7; ++i) {
        // The slot is looked up afresh for each candy because the quantities change between calls.
        const int slot = GoalRules::SlotForPiece(slots, candy, 1);
        if (i < 6) {
            // This has to be an ASSERT: a slot of -1 would go on to index the vector and the
            // counter array out of range.
            ASSERT_GE(slot, 0) << "candy " << i + 1;
            // SlotForPiece gets the slots to search and returns an index; the subtraction is done
            // here. Once a slot has gone 3, 2, 1, 0 it takes no more, so six candies use up both
            // slots.
            --slots[size_t(slot)].quantity;
            ++counted[slot];
        } else {
            EXPECT_EQ(slot, -1) << "the seventh counts for nothing";
        }
    }
    EXPECT_EQ(counted[0], 3);
    EXPECT_EQ(counted[1], 3);
    EXPECT_TRUE(GoalRules::AllComplete(slots));
}

TEST(GoalRules, APieceCarryingALayerNeverCounts) {
    const MapObject red = Goal(OBJECT_ID::CANDY, OBJECT_COLOR::RED);
    const std::vector<GoalCount> slots{{&red, 3}};
    // The slot still needs three reds and a bare "R" would fit it, so only the layer can cause the
    // -1.
    EXPECT_EQ(GoalRules::SlotForPiece(slots, Piece("R/u", 0), 1), -1);
}

TEST(GoalRules, QuantitiesLayersAndCompletion) {
    const MapObject red = Goal(OBJECT_ID::CANDY, OBJECT_COLOR::RED);
    const MapObject blue = Goal(OBJECT_ID::CANDY, OBJECT_COLOR::BLUE);
    // A layer goal leaves the object id at NONE and is recognised by its upper type alone.
    const MapObject bubble = Goal(OBJECT_ID::NONE, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE,
                                  OBJECT_UPPER_TYPE::BUBBLE);
    // Red still needs 2 and blue 5, the bubble goal is already at zero, and the last slot has no
    // goal at all, so each lookup below must cope with finished and empty slots.
    std::vector<GoalCount> slots{{&red, 2, 1, 1}, {&blue, 5, 1, 4}, {&bubble, 0}, {}};
    // The quantities of both candy goals are added up, 2 + 5, whatever their colour.
    EXPECT_EQ(GoalRules::QuantityById(slots, OBJECT_ID::CANDY), 7);
    EXPECT_EQ(GoalRules::CollectedLastTurn(slots, OBJECT_ID::CANDY), 1) << "the first goal of the kind";
    EXPECT_EQ(GoalRules::SlotForUpper(slots, OBJECT_UPPER_TYPE::BUBBLE), -1) << "the bubbles are all in";
    EXPECT_EQ(GoalRules::FirstOpenUpper(slots), OBJECT_UPPER_TYPE::NONE);
    // Reopening the bubble goal turns the same lookups round: index 2 instead of -1, and BUBBLE
    // instead of NONE.
    slots[2].quantity = 4;
    EXPECT_EQ(GoalRules::SlotForUpper(slots, OBJECT_UPPER_TYPE::BUBBLE), 2);
    EXPECT_EQ(GoalRules::QuantityByUpper(slots, OBJECT_UPPER_TYPE::BUBBLE), 4);
    EXPECT_EQ(GoalRules::FirstOpenUpper(slots), OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_FALSE(GoalRules::AllComplete(slots));
    for (GoalCount& s : slots) s.quantity = 0;
    EXPECT_TRUE(GoalRules::AllComplete(slots)) << "a slot without a goal never holds a level back";
}

TEST(GoalRules, TheMissingDropToBottomColourIsTheFirstTheBoardDoesNotCover) {
    const MapObject red = Goal(OBJECT_ID::DROP_TO_BOT, OBJECT_COLOR::RED);
    const MapObject blue = Goal(OBJECT_ID::DROP_TO_BOT, OBJECT_COLOR::BLUE);
    const std::vector<GoalCount> slots{{&red, 2}, {&blue, 1}};
    // The plain red candy does not cover a red drop-to-bottom goal, so red, the first slot, is
    // already missing.
    EXPECT_EQ(GoalRules::MissingDropToBottomColor(slots, boardpicture::StateFromPicture({"R G"})), OBJECT_COLOR::RED);
    // Two red pieces cover the red quantity of 2, which leaves blue, with 1 needed and 0 on the
    // board.
    EXPECT_EQ(GoalRules::MissingDropToBottomColor(slots, boardpicture::StateFromPicture({"dtbR dtbR G"})),
              OBJECT_COLOR::BLUE);
    EXPECT_EQ(GoalRules::MissingDropToBottomColor(slots, boardpicture::StateFromPicture({"dtbR dtbR dtbB"})),
              OBJECT_COLOR::NONE);
}
