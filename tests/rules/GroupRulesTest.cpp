// Group searches, the marking pass, the has-a-move check and the hint, on
// snapshots built from pictures.
#include "RulesSupport.h"

#include "platform/Random.h"

using namespace rulestest;
using namespace BoardRules;

namespace {

// The cells keep the order in which the search found them, so a test can check the path as well as
// the members.
Cells CandyGroup(const BoardState& s, int x, int y) {
    CellList g;
    FindCandyGroup(s, At(x, y), g);
    return CellsOf(g);
}

}  // namespace

// Row 0 is the bottom line of a picture. From (0, 0) the search goes right to (1, 0) and finds
// nothing further there, comes back and climbs the left side, crosses the top row and comes down
// to (2, 1). The blue at (2, 0) ends it, and no cell appears twice although the ring nearly
// closes.
TEST(GroupRules, AGroupRunsRoundAHoleInDepthFirstOrderRightLeftUpDown) {
    const BoardState s = FromPicture({"R R R", "R # R", "R R B"});
    EXPECT_EQ(CandyGroup(s, 0, 0), (Cells{{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}}));
}

// Membership depends on colour and on the kind of piece, not on whether the piece can be tapped.
// That is why a basket candy counts here, while WhetherAMoveIsLeft shows that two of them together
// still give no move.
TEST(GroupRules, WhatJoinsAColourGroup) {
    struct Case {
        const char* what;
        boardpicture::Picture picture;
        int size;  // of the group found from (0, 0)
    };
    const Case cases[] = {
        {"a square of four", {"R R", "R R"}, 4},
        {"count-down and colour-changing candies of the colour", {"cdR5 xR", "R G"}, 3},
        {"candies meeting only at a corner", {"G R", "R G"}, 1},
        {"a candy in a basket or under a bubble", {"R/b G", "R R/u"}, 3},
        {"a blocker or drop-to-bottom piece of the colour does not", {"boxR G", "R dtbR"}, 1},
        {"a rainbow of the colour does not", {"spWR G", "R G"}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(int(CandyGroup(FromPicture(c.picture), 0, 0).size()), c.size) << c.what;
}

TEST(GroupRules, CardsGroupByFaceValueAndSpecialsByTouching) {
    const BoardState s = FromPicture({"card2 card3 R", "card2 card2 spV", "R spH spB"});
    CellList g;
    FindCardGroup(s, At(0, 1), g);
    EXPECT_EQ(CellsOf(g), (Cells{{0, 1}, {1, 1}, {0, 2}}));
    // The list still holds three cells from the search before, so a size of 1 also shows that a
    // search starts its output anew.
    FindCardGroup(s, At(1, 2), g);
    EXPECT_EQ(g.Size(), 1);
    // Line and bomb types mix freely here: horizontal, bomb and vertical form one cluster because
    // they share edges.
    FindSpecialCluster(s, At(2, 0), g);
    EXPECT_EQ(CellsOf(g), (Cells{{2, 0}, {1, 0}, {2, 1}}));
}

TEST(GroupRules, GroupSizeDecidesTheSpecial) {
    struct Case {
        int n;
        OBJECT_SPECIAL_TYPE expected;
    };
    // The sizes sit on the edges of the bands: up to 4 gives nothing, 5 and 6 the line type passed
    // in, 7 to 9 a bomb, and 10 or more a rainbow. Moving a threshold by one breaks a row.
    for (const Case& c : {Case{1, OBJECT_SPECIAL_TYPE::NONE}, Case{4, OBJECT_SPECIAL_TYPE::NONE},
                          Case{5, OBJECT_SPECIAL_TYPE::VERTICAL}, Case{6, OBJECT_SPECIAL_TYPE::VERTICAL},
                          Case{7, OBJECT_SPECIAL_TYPE::BOMB}, Case{9, OBJECT_SPECIAL_TYPE::BOMB},
                          Case{10, OBJECT_SPECIAL_TYPE::RAINBOW}, Case{40, OBJECT_SPECIAL_TYPE::RAINBOW}})
        EXPECT_EQ(SpecialForGroupSize(c.n, OBJECT_SPECIAL_TYPE::VERTICAL), c.expected) << c.n;
}

TEST(GroupRules, TheMarkingPassGivesEachGroupTheMarkOfItsFirstScannedCell) {
    BoardState s = FromPicture({"B B B B B G", "R R R R R G", "R R G G G Y", "spV spB Y Y Y Y"});
    // The five blues' first-scanned cell (0, 3) already shows a horizontal line.
    s.At(0, 3).piece.mark = OBJECT_SPECIAL_TYPE::HORIZONTAL;
    // The five yellows along the bottom right also form a line-sized group, so the seed keeps the
    // run repeatable.
    Random::InitState(1);
    MarkPlan plan;
    CellList scratch;
    PlanMarks(s, plan, scratch);
    // Marks are found by cell, so the test does not depend on their order in the plan. ADD_FAILURE
    // does not stop the test, hence the NONE returned after it.
    auto markAt = [&](int x, int y) {
        for (const MarkPlan::Mark& m : plan.marks)
            if (m.cell == At(x, y)) return m.mark;
        ADD_FAILURE() << "no mark for " << x << "," << y;
        return OBJECT_SPECIAL_TYPE::NONE;
    };
    for (int x = 0; x < 5; ++x) EXPECT_EQ(markAt(x, 3), OBJECT_SPECIAL_TYPE::HORIZONTAL) << x;
    // Five reds in this row and two below it at (0, 1) and (1, 1) make seven, which is the bomb
    // band.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(markAt(x, 2), OBJECT_SPECIAL_TYPE::BOMB) << "the seven reds";
    EXPECT_EQ(markAt(2, 1), OBJECT_SPECIAL_TYPE::NONE) << "three greens";
    // Every candy is marked exactly once; the specials are not.
    EXPECT_EQ(int(plan.marks.size()), 4 * 6 - 2);
    // The two specials touch each other: both show the combination alert.
    ASSERT_EQ(plan.alerts.size(), 2u);
    EXPECT_TRUE(plan.alerts[0].alert && plan.alerts[1].alert);
}

TEST(GroupRules, AGroupGrownToFiveDrawsItsLineFromTheSeededSource) {
    const BoardState s = FromPicture({"R R R R R"});
    MarkPlan first, second;
    CellList scratch;
    Random::InitState(7);
    PlanMarks(s, first, scratch);
    // Seeding again restarts the sequence; without it the second pass would go on from wherever
    // the first left the source and could draw the other line.
    Random::InitState(7);
    PlanMarks(s, second, scratch);
    ASSERT_EQ(first.marks.size(), 5u);
    const OBJECT_SPECIAL_TYPE line = first.marks[0].mark;
    EXPECT_TRUE(line == OBJECT_SPECIAL_TYPE::VERTICAL || line == OBJECT_SPECIAL_TYPE::HORIZONTAL);
    EXPECT_EQ(second.marks[0].mark, line) << "the same seed draws the same line";
}

// A move needs something that takes a tap. One plain candy next to a basket candy of its colour is
// enough, since the tap lands on the plain one, and a special needs no partner unless it is in a
// basket.
TEST(GroupRules, WhetherAMoveIsLeft) {
    struct Case {
        const char* what;
        boardpicture::Picture picture;
        bool move;
    };
    const Case cases[] = {
        {"one special and no pair", {"R G spB", "G R G"}, true},
        {"only lone candies", {"R G B", "G B R"}, false},
        {"a pair of candies both in baskets: neither takes a tap", {"R/b R/b G", "G B Y"}, false},
        {"a candy beside a basket candy of its colour", {"R R/b G", "G B Y"}, true},
        {"a special in a basket", {"spB/b R G", "G B Y"}, false},
        {"a box beside a candy of its colour", {"boxR R G", "G B Y"}, false},
        {"a pair of cards of one value", {"card2 card2 R", "G B Y"}, true},
        {"cards of different values", {"card2 card3 R", "G B Y"}, false},
        {"boxes of one colour do not group", {"boxR boxR G", "G B Y"}, false},
    };
    CellList scratch;
    for (const Case& c : cases) EXPECT_EQ(HasMove(FromPicture(c.picture), scratch), c.move) << c.what;
}

TEST(GroupRules, TheHintIsTheLargestGroupAndTheFirstOfEqualOnes) {
    CellList best, scratch;
    FindHint(FromPicture({"G G Y B B", "G G Y B B", "R R R R R"}), best, scratch);
    EXPECT_EQ(best.Size(), 5) << "the five reds beat the two squares of four";
    // Without the reds, the greens at x 0 to 1 and the blues at x 3 to 4 tie at four cells, so a
    // later group must be strictly larger to replace the best one.
    FindHint(FromPicture({"G G Y B B", "G G Y B B"}), best, scratch);
    EXPECT_EQ(CellsOf(best).front(), (Cell{0, 0})) << "of two groups of four, the one met first in x-major order";
    // The list still holds the earlier hint on entry and must come back empty when there is no
    // pair, or a stale group would be shown.
    FindHint(FromPicture({"R G", "G R"}), best, scratch);
    EXPECT_TRUE(best.Empty());
}

TEST(GroupRules, TheBotSeesWhatATapWouldPlay) {
    const BoardState s = FromPicture({"R R/b spV box", "R G G card2"});
    CellList scratch;
    // The tap takes (0, 0), (0, 1) and the basket candy at (1, 1). The same basket candy gives 0
    // when it is the cell tapped.
    EXPECT_EQ(TappableGroupSize(s, At(0, 0), scratch), 3);
    EXPECT_EQ(TappableGroupSize(s, At(1, 1), scratch), 0) << "a basket cannot be tapped";
    EXPECT_EQ(TappableGroupSize(s, At(2, 1), scratch), 1) << "a lone special plays alone";
    EXPECT_EQ(TappableGroupSize(s, At(3, 1), scratch), 0) << "a blocker";
    EXPECT_EQ(TappableGroupSize(s, At(3, 0), scratch), 0) << "a lone card";
}
