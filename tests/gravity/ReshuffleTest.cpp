// The no-move check, the one-shot reshuffle, the hint group, and the cell
// swap and list shuffle shared with other board work.
#include <algorithm>
#include <map>
#include <set>

#include "GravityBoard.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "scenes/BoardScene.h"
#include "ui/SoundManager.h"

using namespace gravity;

namespace {

class ReshuffleTest : public GravityBoard {
protected:
    void SetUp() override {
        GravityBoard::SetUp();
        board->m_ShowResult = [this](bool isWin) { results.push_back(isWin); };
    }
    // Runs the no-move check the way the turn does: started, then waited for.
    void RunCheckNoMove() {
        board->StartCoroutine(board->CheckNoMove(), "CheckNoMove");
        const bool done = Engine::RunUntil([&] { return board->m_NoMoveRW.IsCompleted(); }, 600);
        EXPECT_TRUE(done) << "candies still travelling";
        Engine::RunFrames(5);
    }
    std::vector<std::pair<int, int>> CellsOf(OBJECT_COLOR color) const {
        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (IdAt(x, y) == OBJECT_ID::CANDY && ColorAt(x, y) == color) cells.emplace_back(x, y);
        return cells;
    }
    static bool Touch(std::pair<int, int> a, std::pair<int, int> b) {
        return std::abs(a.first - b.first) + std::abs(a.second - b.second) == 1;
    }
    std::vector<bool> results;  // the loss flow's calls
};

// ------------------------------------------------------------ the check

struct MoveCase {
    const char* name;
    Picture picture;
    bool hasMove;
};

class NoMoveCheckTest : public ReshuffleTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(NoMoveCheckTest, OnlyABoardWithoutAnyMoveIsReshuffled) {
    const MoveCase& c = GetParam();
    Play(c.picture);
    EXPECT_EQ(board->HasMove(), c.hasMove);
    LogCapture log;
    RunCheckNoMove();
    const bool reordered = std::find(log.lines.begin(), log.lines.end(), "NO MOVE! REORDER") != log.lines.end();
    EXPECT_EQ(reordered, !c.hasMove);
    if (c.hasMove) {
        ExpectPicture(c.picture);
        EXPECT_EQ(board->m_NoMoveRW.GetTaskCount(), 1) << "only the check itself";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, NoMoveCheckTest,
                         ::testing::Values(MoveCase{"Pair", {"R B", "G R", "B R"}, true},
                                           MoveCase{"OneSpecialNoPair", {"R spB", "G R"}, true},
                                           MoveCase{"PairInBaskets", {"R/b B", "R/b G"}, false},
                                           MoveCase{"PairTouchingABasket", {"R/b B", "R G"}, true},
                                           MoveCase{"CardPair", {"card2 R", "card2 G"}, true},
                                           MoveCase{"CardsOfTwoValues", {"card2 R B", "card3 G R"}, false},
                                           MoveCase{"CountDownPair", {"cdR5 B", "R G"}, true},
                                           MoveCase{"BoxesOnly", {"box iron", "box box"}, false},
                                           MoveCase{"Checkerboard", {"R B R", "B R B", "R B R"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ the reshuffle

// The pair: the first two candies of the first colour that has two go to the
// first two touching candy cells, and stay there through the shuffle.
struct PairCase {
    const char* name;
    Picture picture;
    OBJECT_COLOR colour;
    std::pair<int, int> p, q;  // where the pair must end up
};

class PairStepTest : public ReshuffleTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairStepTest, TheChosenPairEndsUpSideBySide) {
    const PairCase& c = GetParam();
    Play(c.picture);
    ASSERT_FALSE(board->HasMove());
    board->Scramble();
    std::vector<std::pair<int, int>> cells = CellsOf(c.colour);
    ASSERT_EQ(cells.size(), 2u) << Dump();
    std::vector<std::pair<int, int>> expected{c.p, c.q};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cells, expected) << Dump();
    EXPECT_TRUE(results.empty()) << "the reshuffle found a move";
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PairStepTest,
    ::testing::Values(
        // Column 0 is scanned first; cell 0,0 looks right before up.
        PairCase{"FirstTouchingCells", {"G R", "B Y", "R G"}, OBJECT_COLOR::RED, {0, 0}, {1, 0}},
        // Red is seen first but has one candy only; blue is the first with two.
        PairCase{"SkipsAColourWithOneCandy", {"G B", "B Y", "R G"}, OBJECT_COLOR::BLUE, {0, 0}, {1, 0}},
        // The first candy stands alone behind boxes; the second one stands on
        // the first touching cell. The pair still ends up together.
        PairCase{
            "SecondCandyOnTheDestination", {"box B box", "box R box", "R box box"}, OBJECT_COLOR::RED, {1, 1}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReshuffleTest, OnlyCandiesMoveAndEveryRecordMatchesItsNewCell) {
    const Picture before = {"R box card2 B", "G spB O P", "cdB5 iron G R/b", "Y dtbR B G"};
    Play(before);
    SoundCapture sounds;
    board->Scramble();
    EXPECT_EQ(Pools::CountSpawned("EffectNoMove"), 1);
    // Blockers, the card, the special and the drop-to-bottom piece keep their cells.
    ExpectPicture({"? box card2 ?", "? spB ? ?", "? iron ? ?/b", "? dtbR ? ?"});
    // Every candy was sent off, one "nomove" task each.
    EXPECT_EQ(board->m_NoMoveRW.GetTaskCount(), 11);
    EXPECT_TRUE(Engine::RunUntil([&] { return board->m_NoMoveRW.IsCompleted(); }, 600));
    Engine::RunFrames(5);
    ExpectPiecesOnTheirCells();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), SoundName::Nomove), 1);
}

// Apart from the pair, where a candy lands is left to chance: over a few
// reshuffles every candy of the board visits more than one cell.
TEST_F(ReshuffleTest, TheShuffleMovesCandiesAround) {
    Play({"R G B O", "P Y R G", "B O P Y"});
    std::map<BoardObject*, std::set<std::pair<int, int>>> visited;
    for (int round = 0; round < 12; ++round) {
        board->Scramble();
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y) visited[At(x, y)].insert({x, y});
    }
    ASSERT_EQ(visited.size(), 12u);
    // The pair (blue, the first colour with two) goes to the same two touching
    // cells every time; every other candy moves.
    for (const auto& [piece, cells] : visited)
        if (piece->m_MapObject->m_Color != OBJECT_COLOR::BLUE) {
            EXPECT_GT(cells.size(), 1u);
        }
    EXPECT_EQ(ColorAt(0, 0), OBJECT_COLOR::BLUE);
    EXPECT_EQ(ColorAt(1, 0), OBJECT_COLOR::BLUE);
    EXPECT_TRUE(results.empty());
    ExpectPicture({"? ? ? ?", "? ? ? ?", "? ? ? ?"});
}

TEST_F(ReshuffleTest, NoColourWithTwoCandiesLosesAtOnceWithoutMovingAnything) {
    const Picture six = {"R G B", "O P Y"};
    Play(six);
    std::vector<BoardObject*> pieces;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) pieces.push_back(At(x, y));
    LogCapture log;
    RunCheckNoMove();
    EXPECT_TRUE(log.Contains("NO MOVE! REORDER"));
    EXPECT_EQ(results, std::vector<bool>{false});
    ExpectPicture(six);
    for (int x = 0, i = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y, ++i) EXPECT_EQ(At(x, y), pieces[size_t(i)]);
    EXPECT_EQ(board->m_NoMoveRW.GetTaskCount(), 1) << "no candy was sent anywhere";
}

// Every candy cell is walled in: the pair cannot be placed, the shuffle
// cannot make a group, and there is no second attempt.
TEST_F(ReshuffleTest, AShuffleWithoutAGroupLosesTheLevelAfterOneAttempt) {
    Play({"R box B", "box box box", "G box R"});
    SoundCapture sounds;
    RunCheckNoMove();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(board->m_NoMoveRW.GetTaskCount(), 1 + 4) << "the check and one trip per candy, once";
    EXPECT_EQ(Pools::CountSpawned("EffectNoMove"), 0);
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), SoundName::Nomove), 0);
    ExpectPiecesOnTheirCells();
}

// After the shuffle only a tap that plays counts, as in the check before it:
// a red drop-to-bottom piece beside a red candy is no move, so a shuffle that
// leaves nothing else loses the level instead of leaving the player stuck.
TEST_F(ReshuffleTest, TheCheckAfterTheShuffleCountsOnlyTapsThatPlay) {
    Play({"dtbR R box", "box box box", "R box box"});
    ASSERT_FALSE(board->HasMove());
    board->Scramble();
    EXPECT_EQ(results, std::vector<bool>{false});
}

// The random fill can leave a level's first board without a move; the level
// start reshuffles it before the player's first tap.
TEST_F(ReshuffleTest, ALevelFilledWithoutAMoveIsReshuffledBeforeTheFirstTap) {
    LogCapture log;
    scene->StartLevel(1, std::make_shared<MapInfo>(MapFromPicture({"R B R", "B R B", "R B R"})), false);
    ASSERT_TRUE(Engine::RunUntil([&] { return board->m_NoMoveRW.IsCompleted(); }, 600)) << "candies still travelling";
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "NO MOVE! REORDER"), log.lines.end());
    EXPECT_TRUE(results.empty()) << "the level goes on";
    EXPECT_TRUE(board->HasMove()) << Dump();
}

// A board whose only pairs lie in baskets has no move: it is reshuffled, and
// the shuffle's pair is one the player can tap.
TEST_F(ReshuffleTest, PairsLockedInBasketsAreReshuffledIntoATappablePair) {
    Play({"R/b G/b B", "R/b G/b Y", "P B O"});
    ASSERT_FALSE(board->HasMove());
    LogCapture log;
    RunCheckNoMove();
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "NO MOVE! REORDER"), log.lines.end());
    EXPECT_TRUE(results.empty()) << "the level goes on";
    EXPECT_TRUE(board->HasMove()) << Dump();
}

// ------------------------------------------------------------ hints

struct HintCase {
    const char* name;
    Picture picture;
    std::vector<std::pair<int, int>> hint;
};

class HintTest : public ReshuffleTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintTest, TheHintIsTheLargestGroupFirstFoundAmongEquals) {
    const HintCase& c = GetParam();
    Play(c.picture);
    std::vector<std::pair<int, int>> cells;
    for (const Tile* t : board->FindTileSuggest()) cells.emplace_back(t->X, t->Y);
    EXPECT_EQ(cells, c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, HintTest,
    ::testing::Values(
        // Two groups of four: the one reached first in column order.
        HintCase{"FirstOfEqualGroups", {"B B G G", "B B G G", "R Y R Y"}, {{0, 1}, {1, 1}, {1, 2}, {0, 2}}},
        HintCase{"LargerGroupLater",
                 {"B B G G", "R Y G G", "R Y G G"},
                 {{2, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {3, 2}}},
        // Cards and specials are no hint.
        HintCase{"CardsAndSpecials", {"card2 spB R", "card2 spV B"}, {}}, HintCase{"NoGroup", {"R B", "B R"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ swap and shuffle

TEST_F(ReshuffleTest, SwappingCellsExchangesPiecesBlockingAndRecordedCells) {
    Play({"R box"});
    BoardObject* candy = At(0, 0);
    BoardObject* box = At(1, 0);
    board->SwapBO(board->At(0, 0), board->At(1, 0));
    EXPECT_EQ(At(0, 0), box);
    EXPECT_EQ(At(1, 0), candy);
    EXPECT_TRUE(board->At(0, 0).IsBlock);
    EXPECT_FALSE(board->At(1, 0).IsBlock);
    EXPECT_EQ(candy->m_MapObject->m_X, 1);
    EXPECT_EQ(box->m_MapObject->m_X, 0);
}

TEST_F(ReshuffleTest, ShufflingAListKeepsItsElements) {
    Play({"R G B", "O P Y", "R G B"});
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(9)}) {
        std::vector<Tile*> list;
        for (size_t i = 0; i < n; ++i) list.push_back(&board->At(int(i % 3), int(i / 3)));
        std::vector<Tile*> shuffled = list;
        board->Shuffle(shuffled);
        std::sort(list.begin(), list.end());
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, list) << n << " elements";
    }
}

}  // namespace
