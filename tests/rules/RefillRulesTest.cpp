// The refill's cells, quota and choice, and the reshuffle plan, on snapshots
// built from pictures.
#include "RulesSupport.h"

#include <algorithm>
#include <map>

#include "platform/Random.h"

using namespace rulestest;
using namespace BoardRules;

namespace {

// Only the colour varies between spawn entries, so in the lean test an entry's index stands for
// its colour.
MapObject Spawn(OBJECT_COLOR colour) {
    return MapObject(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, colour, OBJECT_SPECIAL_TYPE::NONE,
                     OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
}

}  // namespace

// A column is walked from the top down until something closes it. Cells below that point stay out
// of the list even when empty, such as (0, 0) under the box and (2, 2) under the candy.
TEST(RefillRules, OnlyTheEmptyCellsOpenToTheTopAreFilledColumnByColumnFromTheTop) {
    const BoardState s = FromPicture({". ./b .", "# . R", ". . .", "box . .", ". . ."});
    CellList cells;
    RefillCells(s, cells);
    // Column 0: past the hole, down to the box. Column 1: the basket closes it.
    // Column 2: the candy closes it.
    EXPECT_EQ(CellsOf(cells), (Cells{{0, 4}, {0, 2}, {2, 4}}));
}

// The bands are running sums of the percentages: {50, 30} gives rolls 0 to 49 to entry 0 and 50 to
// 79 to entry 1. With {10, 10, 80}, roll 25 lands in the third band, but there are only two
// entries, so the result falls back to 0. Without percentages, four entries take 25 rolls each,
// which puts 25 at entry 1 and 99 at entry 3.
TEST(RefillRules, ARollPicksItsBandOfPercentages) {
    const std::vector<int32_t> fiftyThirty{50, 30};
    const std::vector<int32_t> beyond{10, 10, 80};
    const std::vector<int32_t> none;
    struct Case {
        // With no entries the index is still 0, so a caller must check for an empty spawn list
        // before using it, as ChooseRefill does by returning -1.
        int entries;
        // A null pointer and an empty list both mean equal shares.
        const std::vector<int32_t>* percent;
        int roll, index;
    };
    const Case cases[] = {
        {2, &fiftyThirty, 0, 0},  {2, &fiftyThirty, 49, 0}, {2, &fiftyThirty, 50, 1},
        {2, &fiftyThirty, 79, 1}, {2, &fiftyThirty, 80, 0}, {2, &fiftyThirty, 99, 0},  // no band: the first entry
        {2, &beyond, 25, 0},  // a band beyond the spawn list leads nowhere
        {4, &none, 0, 0},         {4, &none, 25, 1},        {4, nullptr, 99, 3},  // equal shares
        {0, &fiftyThirty, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpawnIndexForRoll(c.entries, c.percent, c.roll), c.index) << c.entries << " entries, roll " << c.roll;
}

// Cards are requested for the whole shortfall: 10 needed less 3 on the board gives 7.
// Drop-to-bottom pieces come one at a time: with a goal of 3, the first is requested on a bare
// board, and another only when the one on the board is matched by one collected.
TEST(RefillRules, TheQuotaOfGoalPiecesTheBoardIsShortOf) {
    struct Case {
        const char* what;
        boardpicture::Picture picture;
        RefillNeeds needs;
        int quota;
        OBJECT_ID next;
    };
    RefillNeeds cards;
    cards.cardMode = true;
    cards.cards = 10;
    // Each variant is a copy with little changed, so a difference in the result comes from the
    // fields set after the copy.
    RefillNeeds cardsMet = cards;
    cardsMet.cards = 3;
    RefillNeeds dtb;
    dtb.dtbMode = true;
    dtb.dropToBottom = 3;
    RefillNeeds dtbCollected = dtb;
    dtbCollected.collectedDropToBottom = 1;
    // Cards alone would ask for 7 and drop-to-bottom for 1. With both modes on, the quota is 1,
    // yet Next still names the card.
    RefillNeeds both = cards;
    both.dtbMode = true;
    both.dropToBottom = 3;
    RefillNeeds octopus;
    octopus.octopusMode = true;
    // An octopus on the board counts as nine bubbles. The first picture has 11 bubbles, and 11 + 9
    // meets the 20; the second has 10, which makes 19 and calls for one octopus.
    octopus.bubbles = 20;
    const boardpicture::Picture threeCards{"card2 card2 card2 R"};
    const Case cases[] = {
        {"cards up to the goal", threeCards, cards, 7, OBJECT_ID::CARD},
        {"enough cards", threeCards, cardsMet, 0, OBJECT_ID::NONE},
        {"a first drop-to-bottom piece", {"R G"}, dtb, 1, OBJECT_ID::DROP_TO_BOT},
        {"one on the board and none collected", {"dtbR G"}, dtb, 0, OBJECT_ID::NONE},
        {"one more for the one collected", {"dtbR G"}, dtbCollected, 1, OBJECT_ID::DROP_TO_BOT},
        {"both short: the later quota, the earlier kind", threeCards, both, 1, OBJECT_ID::CARD},
        {"an octopus still has its nine bubbles to give",
         {"octo R/u R/u R/u", "R/u R/u R/u R/u", "R/u R/u R/u R/u"},
         octopus,
         0,
         OBJECT_ID::NONE},
        {"one bubble too few",
         {"octo R/u R/u R/u", "R/u R/u R/u R/u", "R/u R/u R/u R"},
         octopus,
         1,
         OBJECT_ID::OCTOPUS},
    };
    for (const Case& c : cases) {
        const RefillQuota q = PlanRefillQuota(FromPicture(c.picture), c.needs);
        EXPECT_EQ(q.quota, c.quota) << c.what;
        EXPECT_EQ(q.Next(), c.next) << c.what;
    }
}

// The sides have different limits: three reds on the right are enough to lean, while three on the
// left are not and four are. Too large a neighbour, such as six on the right, brings no lean, and
// the choice falls back to the roll.
TEST(RefillRules, TheOrdinaryRefillLeansTowardANeighbourOneShortOfALineClearer) {
    // Rolls always pick blue; only a lean picks red.
    const std::vector<MapObject> spawn{Spawn(OBJECT_COLOR::BLUE), Spawn(OBJECT_COLOR::RED)};
    // Entry 0 owns all the rolls from 0 to 99, so a result of 1 cannot come from chance.
    const std::vector<int32_t> percent{100, 0};
    struct Case {
        const char* what;
        boardpicture::Picture picture;
        int x, y;
        int entry;
    };
    const Case cases[] = {
        {"three on the right", {". R", "B R", "G R"}, 0, 2, 1},
        {"six on the right is too many", {". R R", "B R R", "G R R"}, 0, 2, 0},
        {"three on the left is not enough", {"R .", "R B", "R G"}, 1, 2, 0},
        {"four on the left", {"R .", "R B", "R G", "R Y"}, 1, 3, 1},
        {"four below", {".", "R", "R", "R", "R"}, 0, 4, 1},
        {"count-down candies have no spawn entry", {". cdR5", "G cdR5", "B cdR5"}, 0, 2, 0},
    };
    CellList scratch;
    Random::InitState(5);
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRefill(FromPicture(c.picture), c.x, c.y, spawn, &percent, scratch), c.entry) << c.what;
    EXPECT_EQ(ChooseRefill(FromPicture({"."}), 0, 0, {}, nullptr, scratch), -1) << "nothing spawns";
}

namespace {

// The pieces that are no candies, by cell, and the candies by colour.
std::map<Cell, std::string> Fixed(const BoardState& s) {
    // Keyed by cell with the piece's word as value, so comparing two of these maps catches a piece
    // that moved as well as one that changed.
    std::map<Cell, std::string> out;
    for (int x = 0; x < s.Width(); ++x)
        for (int y = 0; y < s.Height(); ++y)
            if (s.At(x, y).hasPiece && !IsTileCanMatch(s.At(x, y).piece.id))
                out[{x, y}] = boardpicture::WordAt(s, x, y);
    return out;
}

// Equal counts before and after mean that the shuffle neither lost, added nor recoloured a candy;
// where each one went is left open.
std::map<OBJECT_COLOR, int> Candies(const BoardState& s) {
    std::map<OBJECT_COLOR, int> out;
    for (int x = 0; x < s.Width(); ++x)
        for (int y = 0; y < s.Height(); ++y)
            if (s.At(x, y).hasPiece && IsTileCanMatch(s.At(x, y).piece.id)) ++out[s.At(x, y).piece.color];
    return out;
}

}  // namespace

TEST(ReshuffleRules, ThePairOfTheFirstColourWithTwoEndsSideBySide) {
    const boardpicture::Picture before{"R G box B", "Y spB O P", "cdB5 iron G R/b", "Y dtbR B card2"};
    for (uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        BoardState s = FromPicture(before);
        // Both records have to be taken before PlanScramble, which rearranges the pieces in the
        // snapshot it is given.
        const auto fixed = Fixed(s);
        const auto candies = Candies(s);
        Random::InitState(seed);
        ReshufflePlan plan;
        PlanScramble(s, plan);
        ASSERT_TRUE(plan.possible);
        // The count-down candy and the basket candy are included: 16 cells less the box, special,
        // iron, drop-to-bottom piece and card leave 11.
        EXPECT_EQ(plan.candies.Size(), 11);
        EXPECT_EQ(Fixed(s), fixed) << "cards, specials and blockers keep their cells";
        EXPECT_EQ(Candies(s), candies);
        CellList scratch;
        EXPECT_TRUE(HasMove(s, scratch)) << boardpicture::Dump(s);
        // The first colour in x-major order with two candies is yellow: the
        // two yellows touch after the shuffle.
        CellList group;
        bool pairFound = false;
        // The plan lists cells, so looking them up in the shuffled snapshot gives the candies that
        // stand there now. There are just two yellows, so a group of two or more means they touch.
        for (CellRef c : plan.candies)
            if (s.At(c).piece.color == OBJECT_COLOR::YELLOW) {
                FindCandyGroup(s, c, group);
                pairFound = pairFound || group.Size() >= 2;
            }
        EXPECT_TRUE(pairFound) << boardpicture::Dump(s);
    }
}

TEST(ReshuffleRules, NoColourWithTwoCandiesMeansNoReshuffle) {
    BoardState s = FromPicture({"R G B", "Y O P"});
    ReshufflePlan plan;
    PlanScramble(s, plan);
    EXPECT_FALSE(plan.possible);
    EXPECT_TRUE(plan.swaps.empty());
    // All six colours occur once, so the plan is refused, and the snapshot must be as it was
    // because a caller would go on using it.
    EXPECT_STATE(s, {"R G B", "Y O P"});
}

TEST(ReshuffleRules, CandiesKeptApartByBlockersShuffleWithoutAPairAndStayDead) {
    BoardState s = FromPicture({"R box R", "box G box", "B box Y"});
    Random::InitState(9);
    ReshufflePlan plan;
    PlanScramble(s, plan);
    // Possible means only that some colour has two candies, here red. Boxes separate all five
    // candy cells, so no arrangement makes a pair, and a caller must still ask HasMove afterwards.
    EXPECT_TRUE(plan.possible);
    CellList scratch;
    EXPECT_FALSE(HasMove(s, scratch));
}

// The shuffle's pair is one the player can tap: it is not put wholly into
// baskets, whatever the seed, even when the first touching cells are baskets
// and the pair is the only one the candies can make.
TEST(ReshuffleRules, TheShufflesPairIsNeverLockedInBaskets) {
    // Only red occurs twice. The candy cells touch in two places: (0, 1) with (0, 2), both baskets
    // and first in x-major order, and (2, 1) with (2, 2), both open. The reds must therefore end
    // up in column 2.
    const boardpicture::Picture before{"B/b box R", "R/b box G", "box box box"};
    // Several seeds are tried because a single lucky shuffle could place the reds well by chance.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        BoardState s = FromPicture(before);
        Random::InitState(seed);
        ReshufflePlan plan;
        PlanScramble(s, plan);
        ASSERT_TRUE(plan.possible);
        CellList scratch;
        EXPECT_TRUE(HasMove(s, scratch)) << boardpicture::Dump(s);
    }
}
