// Group detection and the group-marking pass.
#include <set>

#include "GravityBoard.h"
#include "pieces/SpecialCandy.h"
#include "platform/Random.h"

using namespace gravity;

namespace {

using Cell = std::pair<int, int>;

// Keeps the order of the search, which the depth-first tests compare, and gives coordinates that
// read well in a failure message.
std::vector<Cell> Cells(const std::vector<Tile*>& list) {
    std::vector<Cell> out;
    for (const Tile* t : list) out.emplace_back(t->X, t->Y);
    return out;
}

class MatchTest : public GravityBoard {
protected:
    // The colour group of a cell, searched the way a tap searches it.
    std::vector<Cell> TapGroup(int x, int y) {
        // The search adds to whatever the list holds, so it is emptied and given the starting cell
        // first. A lone candy therefore comes back as a group of one.
        board->m_TileMatches.clear();
        board->m_TileMatches.push_back(&board->At(x, y));
        board->FindTileMatches(board->At(x, y));
        return Cells(board->m_TileMatches);
    }
    // Reads the piece without a null check, so the cell must hold one.
    OBJECT_SPECIAL_TYPE MarkAt(int x, int y) const { return At(x, y)->GetNextSpecial(); }
};

// ------------------------------------------------------------ group size

struct SizeCase {
    const char* name;
    Picture picture;
    int groupSize;  // the red group's size
    // Expected mark of every red candy; VERTICAL stands for "a line clearer,
    // either direction".
    OBJECT_SPECIAL_TYPE mark;
};

class GroupSizeTest : public MatchTest, public ::testing::WithParamInterface<SizeCase> {};

// The marks are those left by starting the level; no marking pass is called here. Each red candy
// is compared with the first one scanned, and a tap search from each must give the full size, so
// the group may not depend on where it is entered.
TEST_P(GroupSizeTest, EveryMemberShowsTheSpecialOfItsGroupSize) {
    const SizeCase& c = GetParam();
    Play(c.picture);
    int reds = 0;
    OBJECT_SPECIAL_TYPE common = OBJECT_SPECIAL_TYPE::NONE;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            // Skips holes and empty cells too, for which IdAt gives NONE, before MarkAt reads the
            // piece.
            if (IdAt(x, y) != OBJECT_ID::CANDY) continue;
            if (ColorAt(x, y) != OBJECT_COLOR::RED) continue;
            const OBJECT_SPECIAL_TYPE mark = MarkAt(x, y);
            if (reds++ == 0) common = mark;
            EXPECT_EQ(mark, common) << "the whole group carries one mark; differs at " << x << "," << y;
            EXPECT_EQ(int(TapGroup(x, y).size()), c.groupSize) << "group of " << x << "," << y;
        }
    // A red candy outside the group would raise this count above the group size, so it also checks
    // that the picture holds a single red group.
    ASSERT_EQ(reds, c.groupSize);
    // The direction of a line clearer is drawn at random, so either one passes.
    if (c.mark == OBJECT_SPECIAL_TYPE::VERTICAL)
        EXPECT_TRUE(common == OBJECT_SPECIAL_TYPE::VERTICAL || common == OBJECT_SPECIAL_TYPE::HORIZONTAL) << common;
    else
        EXPECT_EQ(common, c.mark);
}

// Sizes 4 and 5, 6 and 7, and 9 and 10 lie on the two sides of each step: nothing up to 4, a line
// clearer for 5 and 6, a bomb from 7 to 9, a rainbow from 10. The snake counts 5 + 1 + 5 = 11 and
// is joined only through its right-hand end.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GroupSizeTest,
    ::testing::Values(
        SizeCase{"LoneCandy", {"B G R", "G B G"}, 1, OBJECT_SPECIAL_TYPE::NONE},
        SizeCase{"Pair", {"B R R"}, 2, OBJECT_SPECIAL_TYPE::NONE},
        SizeCase{"Square", {"R R B", "R R B"}, 4, OBJECT_SPECIAL_TYPE::NONE},
        SizeCase{"LineOfFive", {"R R R R R"}, 5, OBJECT_SPECIAL_TYPE::VERTICAL},
        SizeCase{"BentSix", {"R B B", "R R R", "R R B"}, 6, OBJECT_SPECIAL_TYPE::VERTICAL},
        SizeCase{"LOfSeven", {"R B B B", "R B B B", "R B B B", "R R R R"}, 7, OBJECT_SPECIAL_TYPE::BOMB},
        SizeCase{"Nine", {"R R R", "R R R", "R R R"}, 9, OBJECT_SPECIAL_TYPE::BOMB},
        SizeCase{"SnakeOfEleven", {"R R R R R", "B B B B R", "R R R R R"}, 11, OBJECT_SPECIAL_TYPE::RAINBOW},
        SizeCase{"Ten", {"R R R R R", "R R R R R"}, 10, OBJECT_SPECIAL_TYPE::RAINBOW}),
    [](const auto& info) { return std::string(info.param.name); });

// The given direction matters for sizes 5 and 6 alone; below and above them the result ignores it.
// 81 stands for a full board of nine by nine.
TEST(GroupSizeToSpecial, LineClearersKeepTheTappedPiecesDirection) {
    struct Case {
        int n;
        OBJECT_SPECIAL_TYPE line, expected;
    } cases[] = {
        {1, OBJECT_SPECIAL_TYPE::VERTICAL, OBJECT_SPECIAL_TYPE::NONE},
        {4, OBJECT_SPECIAL_TYPE::VERTICAL, OBJECT_SPECIAL_TYPE::NONE},
        {5, OBJECT_SPECIAL_TYPE::VERTICAL, OBJECT_SPECIAL_TYPE::VERTICAL},
        {6, OBJECT_SPECIAL_TYPE::HORIZONTAL, OBJECT_SPECIAL_TYPE::HORIZONTAL},
        {7, OBJECT_SPECIAL_TYPE::HORIZONTAL, OBJECT_SPECIAL_TYPE::BOMB},
        {9, OBJECT_SPECIAL_TYPE::VERTICAL, OBJECT_SPECIAL_TYPE::BOMB},
        {10, OBJECT_SPECIAL_TYPE::VERTICAL, OBJECT_SPECIAL_TYPE::RAINBOW},
        {81, OBJECT_SPECIAL_TYPE::VERTICAL, OBJECT_SPECIAL_TYPE::RAINBOW},
    };
    for (const Case& c : cases) EXPECT_EQ(Board::SpecialForGroupSize(c.n, c.line), c.expected) << "n = " << c.n;
}

// ------------------------------------------------------------ who joins

TEST_F(MatchTest, CandiesTouchingOnlyAtACornerAreTwoGroups) {
    // The last picture row is y = 0, so the two red candies stand on 0,1 and 1,0.
    Play({"R B", "B R"});
    EXPECT_EQ(TapGroup(0, 1), (std::vector<Cell>{{0, 1}}));
    EXPECT_EQ(TapGroup(1, 0), (std::vector<Cell>{{1, 0}}));
}

TEST_F(MatchTest, CountDownAndColourChangingCandiesJoinPlainOnesOfTheirColour) {
    // From 2,1 the search first goes right to the colour-changing candy on 3,1, then left to the
    // count-down candy on 1,1, and stops there at the drop-to-bottom piece on 0,1.
    Play({"dtbR cdR5 R xR", "R B cdB5 box"});
    // The red drop-to-bottom piece is no candy and joins no group.
    EXPECT_EQ(TapGroup(2, 1), (std::vector<Cell>{{2, 1}, {3, 1}, {1, 1}}));
    // The plain red candy lies right under the red drop-to-bottom piece and still stays alone.
    EXPECT_EQ(TapGroup(0, 0), (std::vector<Cell>{{0, 0}}));
    // The blue count-down candy groups with the plain blue one; the box joins nothing.
    EXPECT_EQ(TapGroup(1, 0), (std::vector<Cell>{{1, 0}, {2, 0}}));
}

TEST_F(MatchTest, BasketsAndBubblesDoNotKeepACandyOutOfItsGroup) {
    // Starting in the middle, the search has to add both the basket and the bubble candy to reach
    // 3.
    Play({"R/b R R/u"});
    EXPECT_EQ(TapGroup(1, 0).size(), 3u);
}

TEST_F(MatchTest, CardsGroupOnlyWithCardsOfTheSameValue) {
    Play({"card2 card2 card3", "R card2 card3"});
    // Runs either the tap search or the scratch search for cards. Each fills a list of its own,
    // which must hold the starting cell beforehand.
    auto cardGroup = [&](int x, int y, bool scratch) {
        std::vector<Tile*>& list = scratch ? board->m_NoMoveMatches : board->m_TileMatches;
        list.clear();
        list.push_back(&board->At(x, y));
        if (scratch)
            board->CheckMoveCard(board->At(x, y));
        else
            board->FindCardMatches(board->At(x, y));
        return Cells(list);
    };
    // The 2s run right from 0,1 to 1,1 and then down to 1,0; the 3s beside them are left out.
    EXPECT_EQ(cardGroup(0, 1, false), (std::vector<Cell>{{0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(cardGroup(2, 1, true), (std::vector<Cell>{{2, 1}, {2, 0}}));
}

TEST_F(MatchTest, SpecialsOfAnyKindFormOneClusterWithoutTheCandiesAround) {
    // The four specials differ in kind but form a chain: 0,1 to 1,1, down to 1,0, right to 2,0.
    // The red candies touching it do not join.
    Play({"spV spB R", "R spW spH"});
    board->m_TileMatches = {&board->At(0, 1)};
    board->FindSpecialCandyMatches(board->At(0, 1));
    EXPECT_EQ(Cells(board->m_TileMatches), (std::vector<Cell>{{0, 1}, {1, 1}, {1, 0}, {2, 0}}));
}

// Depth first, each cell looking right, left, up, down before going on.
TEST_F(MatchTest, AGroupIsListedInDepthFirstOrderRightLeftUpDown) {
    Play({"R R B", "R R R", "B R B"});
    // The cell 1,2 is directly above the start, yet it comes after 0,2: the left branch runs to
    // its end first and reaches 1,2 from there. Only then does the start look down to 1,0.
    EXPECT_EQ(TapGroup(1, 1), (std::vector<Cell>{{1, 1}, {2, 1}, {0, 1}, {0, 2}, {1, 2}, {1, 0}}));
    EXPECT_EQ(TapGroup(1, 0), (std::vector<Cell>{{1, 0}, {1, 1}, {2, 1}, {0, 1}, {0, 2}, {1, 2}}));
}

TEST_F(MatchTest, TheScratchSearchFindsTheSameGroupWithoutTouchingTheTapGroup) {
    Play({"R R B", "R R R", "B R B"});
    // The tap list gets an unrelated blue cell, so its size of 1 at the end shows that the scratch
    // search added nothing to it.
    board->m_TileMatches = {&board->At(2, 2)};
    board->m_NoMoveMatches = {&board->At(1, 1)};
    board->CheckMove(board->At(1, 1));
    EXPECT_EQ(Cells(board->m_NoMoveMatches), (std::vector<Cell>{{1, 1}, {2, 1}, {0, 1}, {0, 2}, {1, 2}, {1, 0}}));
    EXPECT_EQ(board->m_TileMatches.size(), 1u);
}

// ------------------------------------------------------------ marking pass

TEST_F(MatchTest, AGroupOfFiveKeepsItsLineDirectionFromPassToPass) {
    Play({"R R R R R", "B G B G B"});
    const OBJECT_SPECIAL_TYPE first = MarkAt(0, 1);
    ASSERT_TRUE(first == OBJECT_SPECIAL_TYPE::VERTICAL || first == OBJECT_SPECIAL_TYPE::HORIZONTAL);
    // A direction drawn again in each pass would almost surely change somewhere in 30 passes.
    for (int pass = 0; pass < 30; ++pass) {
        board->UpdateCandyIcon();
        for (int x = 0; x < 5; ++x) ASSERT_EQ(MarkAt(x, 1), first) << "pass " << pass << ", cell " << x;
    }
}

TEST_F(MatchTest, TheGroupTakesTheMarkOfItsFirstScannedCandy) {
    Play({"R R R R R"});
    // The candy in column 0 is scanned first; the others' marks do not count.
    At(0, 0)->UpdateCandyIcon(OBJECT_SPECIAL_TYPE::VERTICAL);
    // Four candies are set against the one in column 0, so a choice by majority would fail here.
    for (int x = 1; x < 5; ++x) At(x, 0)->UpdateCandyIcon(OBJECT_SPECIAL_TYPE::HORIZONTAL);
    board->UpdateCandyIcon();
    for (int x = 0; x < 5; ++x) EXPECT_EQ(MarkAt(x, 0), OBJECT_SPECIAL_TYPE::VERTICAL) << x;
}

TEST_F(MatchTest, AGroupNewlyGrownToFiveDrawsAFreshDirection) {
    // A candy still marked from a larger group (a bomb) or from none does not
    // carry its mark over: the group draws vertical or horizontal, and over
    // many boards both come up.
    std::set<OBJECT_SPECIAL_TYPE> seen;
    Play({"R R R R R"});
    for (int round = 0; round < 40; ++round) {
        // Only the first scanned candy needs its mark replaced, since the group takes its mark
        // from that one. Even rounds start from no mark, odd rounds from a bomb, and neither is a
        // direction that could be kept.
        At(0, 0)->UpdateCandyIcon(round % 2 ? OBJECT_SPECIAL_TYPE::BOMB : OBJECT_SPECIAL_TYPE::NONE);
        board->UpdateCandyIcon();
        const OBJECT_SPECIAL_TYPE mark = MarkAt(0, 0);
        ASSERT_TRUE(mark == OBJECT_SPECIAL_TYPE::VERTICAL || mark == OBJECT_SPECIAL_TYPE::HORIZONTAL) << mark;
        seen.insert(mark);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MatchTest, AGroupShrunkBelowFiveLosesItsMark) {
    Play({"R R R R R"});
    ASSERT_NE(MarkAt(0, 0), OBJECT_SPECIAL_TYPE::NONE);
    // Four candies remain, one short of a line clearer. Their old marks are taken away by the
    // marking pass, so it has to run before the check.
    Clear(4, 0);
    board->UpdateCandyIcon();
    for (int x = 0; x < 4; ++x) EXPECT_EQ(MarkAt(x, 0), OBJECT_SPECIAL_TYPE::NONE) << x;
}

TEST_F(MatchTest, ASpecialShowsTheCombineAlertOnlyForAnEdgeNeighbourSpecial) {
    Play({"spB R spV", "R spH R", "spW R B"});
    // Also fails the test when the cell holds no special, and then returns false instead of
    // reading through a null pointer.
    auto alert = [&](int x, int y) {
        auto* special = dynamic_cast<SpecialCandy*>(At(x, y));
        EXPECT_NE(special, nullptr) << x << "," << y;
        return special && special->currentAlert;
    };
    // Only diagonal neighbours: no alert anywhere.
    EXPECT_FALSE(alert(0, 2));
    EXPECT_FALSE(alert(2, 2));
    EXPECT_FALSE(alert(1, 1));
    EXPECT_FALSE(alert(0, 0));
    // A special moved next to the bomb: both the bomb and it alert.
    Clear(1, 2);
    // Moves the vertical clearer from 2,2 into the emptied cell 1,2, where it touches the bomb on
    // its left and the horizontal clearer below. The special on 0,0 still has only plain candies
    // at its edges. The alerts are read after the marking pass.
    board->SwapBO(board->At(1, 2), board->At(2, 2));
    board->UpdateCandyIcon();
    EXPECT_TRUE(alert(0, 2));
    EXPECT_TRUE(alert(1, 2));
    EXPECT_TRUE(alert(1, 1));
    EXPECT_FALSE(alert(0, 0));
}

TEST_F(MatchTest, TheMarkingPassRestartsTheIdleTimers) {
    Play({"R R"});
    // Both timers start away from zero, so a zero afterwards can only come from the pass.
    board->canMoveTime = 9.5f;
    board->makeFunTime = 4.f;
    board->UpdateCandyIcon();
    EXPECT_EQ(board->canMoveTime, 0.f);
    EXPECT_EQ(board->makeFunTime, 0.f);
}

}  // namespace
