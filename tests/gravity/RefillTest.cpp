// The refill: spawn percentages, the goal-piece quotas and the order in which
// they override each other, the neighbour bias, and the colour helpers.
#include <map>
#include <set>

#include "GravityBoard.h"
#include "board/TileObject.h"
#include "play/UIOrder.h"

using namespace gravity;

namespace {

class RefillTest : public GravityBoard {
protected:
    // The cells of column `x` holding a piece of kind `id`, top first.
    std::vector<int> RowsWith(int x, OBJECT_ID id) const {
        std::vector<int> rows;
        for (int y = board->m_BoardHeight - 1; y >= 0; --y)
            if (IdAt(x, y) == id) rows.push_back(y);
        return rows;
    }
    int CountOnBoard(OBJECT_ID id) const { return board->FindObjectCountOnBoard(id); }
    void ClearColumn(int x) {
        for (int y = 0; y < board->m_BoardHeight; ++y)
            if (board->At(x, y).IsEnable) Clear(x, y);
    }
};

// ------------------------------------------------------------ spawn choice

TEST_F(RefillTest, SpawnPercentagesMapEachRollToItsBand) {
    PlayFile("spawn_50_30.json");
    struct Case {
        int roll, index;
    } cases[] = {{0, 0}, {49, 0}, {50, 1}, {79, 1}, {80, 0}, {99, 0}};
    for (const Case& c : cases) EXPECT_EQ(board->GetNumFromProbability(c.roll), c.index) << "roll " << c.roll;
}

// 50 % red, 30 % blue, and the 20 % outside both bands go to the first entry:
// red comes up 70 % of the time.
TEST_F(RefillTest, SpawnPercentagesHoldOverASeededRun) {
    PlayFile("spawn_50_30.json");
    const int runs = 4000;
    std::map<OBJECT_COLOR, int> count;
    for (int i = 0; i < runs; ++i) {
        board->RefillEntities();
        ASSERT_EQ(IdAt(0, 0), OBJECT_ID::CANDY);
        ++count[ColorAt(0, 0)];
        Clear(0, 0);
    }
    EXPECT_EQ(count[OBJECT_COLOR::RED] + count[OBJECT_COLOR::BLUE], runs);
    EXPECT_GE(count[OBJECT_COLOR::RED], 2690);  // 67.25 %
    EXPECT_LE(count[OBJECT_COLOR::RED], 2910);  // 72.75 %
}

// What the level data leaves open: the choice always names an entry of the
// spawn list.
struct ProbabilityCase {
    const char* name;
    int entries;
    std::vector<int32_t> percent;
    int roll, index;
};

class SpawnChoiceTest : public RefillTest, public ::testing::WithParamInterface<ProbabilityCase> {};

TEST_P(SpawnChoiceTest, TheChoiceStaysInsideTheSpawnList) {
    const ProbabilityCase& c = GetParam();
    MapInfo level = MapFromPicture({"."});
    const OBJECT_COLOR colours[] = {OBJECT_COLOR::RED, OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN, OBJECT_COLOR::YELLOW};
    for (int i = 0; i < c.entries; ++i) level.m_ListSpawn.push_back(SpawnCandy(colours[i]));
    level.m_Percent = c.percent;
    Play(std::move(level));
    EXPECT_EQ(board->GetNumFromProbability(c.roll), c.index);
    EXPECT_LT(board->GetNumFromProbability(c.roll), int(board->m_ListSpawn->size()));
}

INSTANTIATE_TEST_SUITE_P(OpenCases, SpawnChoiceTest,
                         ::testing::Values(
                             // More percentages than entries: a roll in a band without an entry
                             // falls back to the first entry.
                             ProbabilityCase{"ExtraBandFallsBack", 2, {30, 30, 40}, 70, 0},
                             ProbabilityCase{"LastRealBand", 2, {30, 30, 40}, 59, 1},
                             // A spawn list without percentages shares the rolls out equally.
                             ProbabilityCase{"NoPercentFirst", 4, {}, 24, 0},
                             ProbabilityCase{"NoPercentSecond", 4, {}, 25, 1},
                             ProbabilityCase{"NoPercentLast", 4, {}, 99, 3},
                             ProbabilityCase{"NoPercentOneEntry", 1, {}, 99, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefillTest, TheDefaultSpawnListDrawsAllFourColours) {
    MapInfo level = MapFromPicture({"."});
    ASSERT_TRUE(level.m_ListSpawn.empty());
    Play(std::move(level));
    std::set<OBJECT_COLOR> seen;
    for (int i = 0; i < 200; ++i) {
        board->RefillEntities();
        seen.insert(ColorAt(0, 0));
        Clear(0, 0);
    }
    EXPECT_EQ(seen, (std::set<OBJECT_COLOR>{OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE,
                                            OBJECT_COLOR::PURPLE}));
}

TEST_F(RefillTest, WithoutASpawnListNothingIsCreated) {
    Play({". R"});
    board->m_ListSpawn->clear();
    board->m_ListSpawnPercent->clear();
    board->RefillEntities();
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_TRUE(board->At(0, 0).IsNeedFill);
}

// ------------------------------------------------------------ neighbour bias

struct BiasCase {
    const char* name;
    Picture picture;  // the refilled cell is the "." one; spawns never roll red
    bool red;
};

class BiasTest : public RefillTest, public ::testing::WithParamInterface<BiasCase> {};

TEST_P(BiasTest, TheRefillLeansTowardAGroupOneShortOfALineClearer) {
    const BiasCase& c = GetParam();
    MapInfo level = MapFromPicture(c.picture);
    level.m_ListSpawn = {SpawnCandy(OBJECT_COLOR::BLUE), SpawnCandy(OBJECT_COLOR::RED)};
    level.m_Percent = {100, 0};
    Play(std::move(level));
    int x = -1, y = -1;
    for (int cx = 0; cx < 9; ++cx)
        for (int cy = 0; cy < 9; ++cy)
            if (board->At(cx, cy).IsEnable && !At(cx, cy)) x = cx, y = cy;
    ASSERT_GE(x, 0);
    for (int round = 0; round < 10; ++round) {
        BoardObject* made = board->GetRefillObject(x, y);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(At(x, y), made);
        EXPECT_EQ(ColorAt(x, y), c.red ? OBJECT_COLOR::RED : OBJECT_COLOR::BLUE) << Dump();
        Clear(x, y);
    }
}

INSTANTIATE_TEST_SUITE_P(Neighbours, BiasTest,
                         ::testing::Values(BiasCase{"RightThree", {". R", "G R", "G R"}, true},
                                           BiasCase{"RightFive", {". R R", "G R R", "G R G"}, true},
                                           BiasCase{"RightSix", {". R R", "G R R", "G R R"}, false},
                                           BiasCase{"RightTwo", {". R", "G R", "G G"}, false},
                                           BiasCase{"LeftThree", {"R .", "R G", "R G"}, false},
                                           BiasCase{"LeftFour", {"R .", "R G", "R G", "R G"}, true},
                                           BiasCase{"BelowFour", {"G . G", "G R G", "R R R"}, true},
                                           BiasCase{"BelowThree", {"G . G", "G R G", "G R R"}, false},
                                           // A count-down candy has no spawn entry of its colour.
                                           BiasCase{"RightCountDown", {". cdR5", "G cdR5", "G cdR5"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ goal quotas

TEST_F(RefillTest, MissingCardsGoToTheFirstOpenCellsTopFirst) {
    PlayFile("card_quota.json");
    ASSERT_TRUE(board->isCardMode);
    ASSERT_EQ(CountOnBoard(OBJECT_ID::CARD), 3);
    board->RefillEntities();
    EXPECT_EQ(RowsWith(0, OBJECT_ID::CARD), (std::vector<int>{8, 7, 6, 5, 4, 3, 2})) << Dump();
    EXPECT_EQ(IdAt(0, 1), OBJECT_ID::CANDY);
    EXPECT_EQ(IdAt(0, 0), OBJECT_ID::CANDY);
    for (int y = 2; y < 9; ++y) EXPECT_EQ(At(0, y)->m_MapObject->m_HP, 2) << "face value of the card in row " << y;

    // Ten cards on the board: the refill is ordinary.
    Clear(1, 8);
    board->RefillEntities();
    EXPECT_EQ(IdAt(1, 8), OBJECT_ID::CANDY);

    // A card gone: one card again, then ordinary pieces.
    Clear(1, 8);
    Clear(1, 7);
    ASSERT_EQ(CountOnBoard(OBJECT_ID::CARD), 9);
    board->RefillEntities();
    EXPECT_EQ(IdAt(1, 8), OBJECT_ID::CARD);
    EXPECT_EQ(IdAt(1, 7), OBJECT_ID::CANDY);
}

TEST_F(RefillTest, DropToBottomPiecesComeOneForEachCollected) {
    PlayFile("dtb_quota.json");
    ASSERT_TRUE(board->isDTBMode);
    UIOrder* order = UIOrder::Instance();

    // None on the board and none collected: one to start with.
    board->RefillEntities();
    EXPECT_EQ(RowsWith(0, OBJECT_ID::DROP_TO_BOT), std::vector<int>{8});
    EXPECT_EQ(ColorAt(0, 8), OBJECT_COLOR::RED);
    EXPECT_EQ(CountOnBoard(OBJECT_ID::DROP_TO_BOT), 1);

    // One on the board, nothing collected: none.
    Clear(1, 8);
    board->RefillEntities();
    EXPECT_EQ(CountOnBoard(OBJECT_ID::DROP_TO_BOT), 1);

    // One collected since the last refill: one more.
    const MapObject collected = *At(0, 8)->m_MapObject;
    ASSERT_EQ(order->ReportOrder(collected, 1), 1);
    Clear(1, 8);
    board->RefillEntities();
    EXPECT_EQ(IdAt(1, 8), OBJECT_ID::DROP_TO_BOT);
    EXPECT_EQ(CountOnBoard(OBJECT_ID::DROP_TO_BOT), 2);

    // The refill starts the collected counts again: with that new piece gone
    // and nothing collected since, none comes.
    Clear(1, 8);
    board->RefillEntities();
    EXPECT_EQ(CountOnBoard(OBJECT_ID::DROP_TO_BOT), 1);
    Clear(1, 8);
    board->CreateBoardObject(collected, true, 1, 8, false);
    ASSERT_EQ(CountOnBoard(OBJECT_ID::DROP_TO_BOT), 2);

    // Another collected, but the two on the board cover the two still needed.
    ASSERT_EQ(order->ReportOrder(collected, 1), 1);
    Clear(2, 8);
    board->RefillEntities();
    EXPECT_EQ(IdAt(2, 8), OBJECT_ID::CANDY);
}

TEST_F(RefillTest, NeverMoreDropToBottomPiecesThanTheGoalStillLacks) {
    PlayFile("dtb_quota.json");
    UIOrder* order = UIOrder::Instance();
    // Two collected since the last refill, one still needed and none on the board.
    const MapObject red(0, 0, 1, OBJECT_ID::DROP_TO_BOT, OBJECT_TYPE::POP, OBJECT_COLOR::RED, OBJECT_SPECIAL_TYPE::NONE,
                        OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    ASSERT_EQ(order->ReportOrder(red, 1), 1);
    ASSERT_EQ(order->ReportOrder(red, 1), 1);
    board->RefillEntities();
    EXPECT_EQ(CountOnBoard(OBJECT_ID::DROP_TO_BOT), 1);
    // The quota is spent on that one piece: the cells below get ordinary ones.
    EXPECT_EQ(IdAt(0, 8), OBJECT_ID::DROP_TO_BOT);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(IdAt(0, y), OBJECT_ID::CANDY) << "row " << y;
}

// With no colour left to bring, the drop-to-bottom rule leaves the open cells
// empty until the next refill instead of filling them with candies.
TEST_F(RefillTest, ADropToBottomRefillWithNoMissingColourLeavesTheCellsEmpty) {
    MapInfo level = MapFromPicture({". R", ". G", "dtbR B"});
    AddGoal(level, OBJECT_ID::DROP_TO_BOT, OBJECT_COLOR::RED, 2);
    AddGoal(level, OBJECT_ID::DROP_TO_BOT, OBJECT_COLOR::RED, 1);
    Play(std::move(level));
    UIOrder* order = UIOrder::Instance();
    // One collected for the first goal: each goal lacks one, and the red one on
    // the board covers either, so no colour is missing; yet the board is short.
    ASSERT_EQ(order->ReportOrder(*At(0, 0)->m_MapObject, 1), 1);
    ASSERT_EQ(OBJECT_COLOR(order->GetMissingDTBColor()), OBJECT_COLOR::NONE);
    board->RefillEntities();
    EXPECT_EQ(At(0, 2), nullptr);
    EXPECT_EQ(At(0, 1), nullptr);
    EXPECT_TRUE(board->At(0, 2).IsNeedFill);
    EXPECT_EQ(board->m_MainRW.GetTaskCount(), 0);
}

TEST_F(RefillTest, WhenCardsAndDropToBottomAreShortTheLaterQuotaMakesCards) {
    PlayFile("card_and_dtb.json");
    ASSERT_TRUE(board->isCardMode && board->isDTBMode);
    board->RefillEntities();
    // The drop-to-bottom quota (one) wins; the piece made is a card.
    EXPECT_EQ(RowsWith(0, OBJECT_ID::CARD), std::vector<int>{8}) << Dump();
    EXPECT_EQ(CountOnBoard(OBJECT_ID::CARD), 4);
    EXPECT_EQ(CountOnBoard(OBJECT_ID::DROP_TO_BOT), 0);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(IdAt(0, y), OBJECT_ID::CANDY) << "row " << y;
}

// Each octopus on the board is worth nine bubbles toward a bubble goal.
class OctopusQuotaTest : public RefillTest, public ::testing::WithParamInterface<int> {};

TEST_P(OctopusQuotaTest, AnOctopusComesOnlyWhenBubblesAndOctopusesFallShort) {
    const int popped = GetParam();
    PlayFile("octopus_quota.json");
    ASSERT_TRUE(board->isOctopusMode);
    ASSERT_EQ(board->FindUpperCountOnBoard(OBJECT_UPPER_TYPE::BUBBLE), 11);
    for (int i = 0; i < popped; ++i) board->At(2, 8 - i).tileObject->SetupUpper(OBJECT_UPPER_TYPE::NONE);
    board->RefillEntities();
    const std::vector<int> rows = RowsWith(0, OBJECT_ID::OCTOPUS);
    EXPECT_EQ(rows, popped ? std::vector<int>{8} : std::vector<int>{}) << Dump();
    EXPECT_EQ(CountOnBoard(OBJECT_ID::OCTOPUS), popped ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Bubbles, OctopusQuotaTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "TenBubbles" : "ElevenBubbles"; });

TEST_F(RefillTest, EveryRefilledPieceFallsInAndHoldsOneMainTask) {
    PlayFile("card_quota.json");
    board->RefillEntities();
    EXPECT_EQ(board->m_MainRW.GetTaskCount(), 9);
    EXPECT_FALSE(board->m_MainRW.IsCompleted());
    Settle();
    ExpectPiecesOnTheirCells();
}

// ------------------------------------------------------------ colour helpers

struct ChangeColourCase {
    const char* name;
    std::vector<OBJECT_COLOR> listed;
    OBJECT_COLOR except;
    std::set<OBJECT_COLOR> possible;
};

class ChangeColourTest : public RefillTest, public ::testing::WithParamInterface<ChangeColourCase> {};

TEST_P(ChangeColourTest, TheNewColourIsAnotherListedOne) {
    const ChangeColourCase& c = GetParam();
    Play({"."});
    board->m_ListSpawnCandyColor = c.listed;
    std::set<OBJECT_COLOR> seen;
    for (int i = 0; i < 100; ++i) seen.insert(board->GetRandomCandyChangeCorlor(c.except));
    EXPECT_EQ(seen, c.possible);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ChangeColourTest,
    ::testing::Values(ChangeColourCase{"OtherColours",
                                       {OBJECT_COLOR::RED, OBJECT_COLOR::BLUE, OBJECT_COLOR::RED, OBJECT_COLOR::GREEN},
                                       OBJECT_COLOR::RED,
                                       {OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN}},
                      // Nothing else listed: the candy keeps its colour.
                      ChangeColourCase{"OnlyItsOwn", {OBJECT_COLOR::RED}, OBJECT_COLOR::RED, {OBJECT_COLOR::RED}},
                      // No plain candy spawns: the four default colours.
                      ChangeColourCase{"EmptyList",
                                       {},
                                       OBJECT_COLOR::BLUE,
                                       {OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE, OBJECT_COLOR::PURPLE}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefillTest, ABalloonQuotaWithoutPlainCandiesStillGetsAColour) {
    MapInfo level = MapFromPicture({". R"});
    level.m_ListSpawn = {MapObject(0, 0, 5, OBJECT_ID::CANDY_COOLDOWN, OBJECT_TYPE::POP, OBJECT_COLOR::RED,
                                   OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true)};
    AddGoal(level, OBJECT_ID::BALLOON_COLOR, OBJECT_COLOR::NONE, 3);
    Play(std::move(level));
    ASSERT_TRUE(board->m_ListSpawnCandyColor.empty());
    ASSERT_TRUE(board->isBalloonColorMode);
    board->RefillEntities();
    ASSERT_EQ(IdAt(0, 0), OBJECT_ID::BALLOON_COLOR);
    EXPECT_NE(ColorAt(0, 0), OBJECT_COLOR::NONE);
}

TEST_F(RefillTest, DropToBottomPiecesAreCountedByColour) {
    Play({"dtbR dtbB", "dtbR R"});
    EXPECT_EQ(board->FindDTBValueWithColor(OBJECT_COLOR::RED), 2);
    EXPECT_EQ(board->FindDTBValueWithColor(OBJECT_COLOR::BLUE), 1);
    EXPECT_EQ(board->FindDTBValueWithColor(OBJECT_COLOR::GREEN), 0);
    EXPECT_EQ(board->FindObjectCountOnBoard(OBJECT_ID::DROP_TO_BOT), 3);
}

}  // namespace
