// What each booster does to the board, played through the scenario runner on
// small board pictures: the booster is armed and applied with real taps, and
// the booster cycle runs on the simulated clock.
#include <map>

#include "BlockerBoard.h"
#include "board/TileObject.h"
#include "pieces/CandyCooldown.h"
#include "platform/Engine.h"
#include "play/UIOrder.h"

using namespace blockers;
using B = BOOSTER_TYPE;

namespace {

class BoosterEffects : public BlockerBoard {
protected:
    // A picture played with a goal out of reach, so that the level goes on
    // after every booster (a level without goals is won by its first one),
    // and a yellow pair at (8, 7)-(8, 8), far from the pictures, so that the
    // board always has a move and is never reshuffled.
    void Play(const Picture& rows) {
        MapInfo map = LevelFromPicture(rows);
        AddGoal(map, "octo", 99);
        Play(std::move(map));
    }
    void Play(MapInfo map) {
        for (MapObject& m : map.m_ListMapObject)
            if (m.m_X == 8 && m.m_Y >= 7)
                m = MapObject(8, m.m_Y, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, OBJECT_COLOR::YELLOW,
                              OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
        BlockerBoard::Play(std::move(map));
    }
    void Use(B type, int x, int y, std::optional<std::pair<int, int>> second = std::nullopt) {
        ASSERT_EQ(m_Scenario->PlayBoost(type, x, y, second, 60 * 30), Scenario::TurnResult::Played)
            << EnumName(type) << " on " << x << "," << y << "\n"
            << Dump();
    }
    // Kind and hit points of every cell, to compare before and after.
    std::map<std::pair<int, int>, std::pair<OBJECT_ID, int>> Pieces() const {
        std::map<std::pair<int, int>, std::pair<OBJECT_ID, int>> out;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Cell(x, y).IsEnable) out[{x, y}] = {Id(x, y), Hp(x, y)};
        return out;
    }
    using BlockerBoard::Count;
    static int Count(const std::vector<std::string>& sounds, const std::string& name) {
        return int(std::count(sounds.begin(), sounds.end(), name));
    }
};

// ------------------------------------------------------------------- POP

TEST_F(BoosterEffects, PopTakesOneHitFromTheTappedPieceAndUsesNoMove) {
    Play({
        "R G B",
        "box2 Y O",
        "G iron2 R",
    });
    const int moves = board()->m_Moves;
    Use(B::POP, 0, 1);
    EXPECT_EQ(Id(0, 1), OBJECT_ID::WOOD_BOX);
    EXPECT_EQ(Hp(0, 1), 1) << "a two-hit box loses one hit only";
    Use(B::POP, 1, 0);
    EXPECT_EQ(Id(1, 0), OBJECT_ID::IRON_BOX);
    EXPECT_EQ(Hp(1, 0), 1);
    EXPECT_EQ(board()->m_Moves, moves);
    ExpectNoWaiterHeld();
    EXPECT_FALSE(board()->m_IsBoostSelecting) << "the cycle disarms the booster";
}

TEST_F(BoosterEffects, PopOnASpecialRemovesItWithoutSettingItOff) {
    // The bomb stands on the top row: nothing falls into its cell but a
    // purple refill, and a blast would have taken the boxes around it.
    Play({
        "box spB box",
        "box box box",
    });
    Use(B::POP, 1, 1);
    EXPECT_EQ(Id(1, 1), OBJECT_ID::CANDY);
    EXPECT_EQ(Colour(1, 1), OBJECT_COLOR::PURPLE);
    for (auto [x, y] : {std::pair{0, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}})
        EXPECT_EQ(Id(x, y), OBJECT_ID::WOOD_BOX) << x << "," << y;
    ExpectNoWaiterHeld();
}

// ----------------------------------------------------------------- lines

TEST_F(BoosterEffects, ColumnHitsEveryPieceOnceAndStripsItsEmptyCells) {
    // Column 1 from the top: a candy, a two-hit box, an iron box, and an
    // empty cell under a bubble that the boxes above keep empty.
    Play({
        "G R G",
        "box box2 box",
        "box iron2 box",
        "box ./u box",
    });
    const auto before = Pieces();
    Use(B::V, 1, 3);
    EXPECT_EQ(Hp(1, 2), 1) << Dump();
    EXPECT_EQ(Id(1, 1), OBJECT_ID::IRON_BOX);
    EXPECT_EQ(Hp(1, 1), 1);
    EXPECT_EQ(Upper(1, 0), OBJECT_UPPER_TYPE::NONE) << "the empty cell's bubble is stripped";
    EXPECT_EQ(Colour(1, 3), OBJECT_COLOR::PURPLE) << "the candy went and a refill took its place";
    const auto after = Pieces();
    for (int y = 0; y < 4; ++y)
        for (int x : {0, 2}) EXPECT_EQ(after.at({x, y}), before.at({x, y})) << "column " << x << " untouched";
    ExpectNoWaiterHeld();
}

TEST_F(BoosterEffects, RowRunsThroughBlockersAndLeavesOtherRowsAlone) {
    Play({
        "box box box box",
        "R box2 iron2 G",
        "box box box box",
    });
    Use(B::H, 2, 1);
    EXPECT_EQ(Hp(1, 1), 1);
    EXPECT_EQ(Hp(2, 1), 1);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Id(x, 2), OBJECT_ID::WOOD_BOX) << x;
        EXPECT_EQ(Id(x, 0), OBJECT_ID::WOOD_BOX) << x;
    }
    // The candies at the ends went; the boxes above kept the cells empty.
    EXPECT_EQ(Id(0, 1), OBJECT_ID::NONE);
    EXPECT_EQ(Id(3, 1), OBJECT_ID::NONE);
    ExpectNoWaiterHeld();
}

TEST_F(BoosterEffects, CrossHitsTheCellWhereItsLinesMeetTwice) {
    Play({
        "box box3 box",
        "box3 box2 box3",
        "box box3 box",
    });
    Use(B::VH, 1, 1);
    EXPECT_EQ(Id(1, 1), OBJECT_ID::NONE) << "the two-hit box at the crossing is gone\n" << Dump();
    for (auto [x, y] : {std::pair{1, 0}, {1, 2}, {0, 1}, {2, 1}}) EXPECT_EQ(Hp(x, y), 2) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}}) EXPECT_EQ(Hp(x, y), 1) << "corner " << x << "," << y;
}

// ------------------------------------------------------------------ bomb

TEST_F(BoosterEffects, BombInACornerClearsOnlyTheBlockInsideTheBoard) {
    Play({
        "box2 box2 box2",
        "box2 box2 box2",
        "box2 box2 box2",
    });
    Use(B::BOMB, 0, 0);
    // The tapped cell takes one hit too, not two.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) EXPECT_EQ(Hp(x, y), 1) << x << "," << y;
    for (auto [x, y] : {std::pair{2, 0}, {2, 1}, {2, 2}, {0, 2}, {1, 2}}) EXPECT_EQ(Hp(x, y), 2) << x << "," << y;
    ExpectNoWaiterHeld();
}

TEST_F(BoosterEffects, BombSetsOffASpecialInItsBlock) {
    Play({
        "box box box box box",
        "box R spH G box",
        "box box box box box",
    });
    Use(B::BOMB, 1, 1);
    // The line clearer at (2, 1) fired along its row, out of the bomb's block ...
    EXPECT_EQ(Id(3, 1), OBJECT_ID::NONE) << Dump();
    EXPECT_EQ(Id(4, 1), OBJECT_ID::NONE);
    // ... and nothing else outside the block was touched.
    for (auto [x, y] : {std::pair{3, 0}, {3, 2}, {4, 0}, {4, 2}})
        EXPECT_EQ(Id(x, y), OBJECT_ID::WOOD_BOX) << x << "," << y;
    ExpectNoWaiterHeld();
}

// --------------------------------------------------------------- rainbow

TEST_F(BoosterEffects, RainbowOnALoneColourTakesOnlyTheTappedCandy) {
    Play({
        "box box box",
        "G R B",
        "box box box",
    });
    Sounds();
    Use(B::RAINBOW, 1, 1);
    EXPECT_EQ(Id(1, 1), OBJECT_ID::NONE);
    EXPECT_EQ(Colour(0, 1), OBJECT_COLOR::GREEN);
    EXPECT_EQ(Colour(2, 1), OBJECT_COLOR::BLUE);
    EXPECT_FALSE(Has(Sounds(), "Lighting")) << "no line is drawn";
    ExpectNoWaiterHeld();
}

TEST_F(BoosterEffects, RainbowHitsEveryPieceOfTheColourButDrawsLinesOnlyToCandies) {
    Play({
        "box box box box box",
        "R G R boxR2 cdR",
        "box box box box box",
        "R ballR boxG R Y",
    });
    Sounds();
    Use(B::RAINBOW, 0, 2);
    // Three red candies (and the count-down candy) get a line each ...
    const auto sounds = Sounds();
    EXPECT_EQ(Count(sounds, "Lighting"), 4);
    // ... every red piece is hit once, blockers included; others stay.
    EXPECT_EQ(Id(0, 2), OBJECT_ID::NONE);
    EXPECT_EQ(Id(2, 2), OBJECT_ID::NONE);
    EXPECT_EQ(Id(4, 2), OBJECT_ID::NONE);
    EXPECT_EQ(Id(3, 2), OBJECT_ID::WOOD_BOX_COLOR);
    EXPECT_EQ(Hp(3, 2), 1);
    EXPECT_NE(Id(1, 0), OBJECT_ID::BALLOON_COLOR) << "the red balloon went\n" << Dump();
    EXPECT_EQ(Id(2, 0), OBJECT_ID::WOOD_BOX_COLOR);
    EXPECT_EQ(Colour(1, 2), OBJECT_COLOR::GREEN);
    EXPECT_EQ(Colour(4, 0), OBJECT_COLOR::YELLOW);
    ExpectNoWaiterHeld();
}

TEST_F(BoosterEffects, RainbowOnAColourlessPieceTakesThatPieceAlone) {
    Play({
        "box box box",
        "R spV G",
        "box iron box",
    });
    Use(B::RAINBOW, 1, 1);
    // The line clearer was removed by the hit; no colourless blocker went with it.
    for (auto [x, y] : {std::pair{0, 2}, {1, 2}, {2, 2}, {0, 0}, {2, 0}})
        EXPECT_EQ(Id(x, y), OBJECT_ID::WOOD_BOX) << x << "," << y;
    EXPECT_EQ(Id(1, 0), OBJECT_ID::IRON_BOX);
    ExpectNoWaiterHeld();
}

// ------------------------------------------------------------ swap, shuffle

TEST_F(BoosterEffects, SwapExchangesTwoPiecesAndRefusesABlocker) {
    Play({
        "R G B",
        "box Y O",
    });
    Use(B::SWAP, 0, 1, std::pair{2, 0});
    EXPECT_EQ(Colour(0, 1), OBJECT_COLOR::ORANGE);
    EXPECT_EQ(Colour(2, 0), OBJECT_COLOR::RED);
    EXPECT_EQ(board()->At(2, 0).boardObject->m_MapObject->m_X, 2) << "the record follows its piece";
    ExpectNoWaiterHeld();

    // The box is refused: it stays, and so does the candy tapped after it
    // (that tap only picks the swap's first cell).
    Sounds();
    Use(B::SWAP, 0, 0, std::pair{1, 0});
    EXPECT_TRUE(Has(Sounds(), "NoMatch"));
    EXPECT_EQ(Id(0, 0), OBJECT_ID::WOOD_BOX);
    EXPECT_EQ(Colour(1, 0), OBJECT_COLOR::YELLOW);
}

TEST_F(BoosterEffects, SwapMarkersFollowTheirPiecesAndHideAfterward) {
    Play({
        "R G B",
        "box Y O",
    });
    Board* b = board();
    b->m_IsBoostSelecting = true;
    b->m_BoostSelecting = B::SWAP;
    m_Scenario->Press(0, 1);
    ASSERT_EQ(b->t1Swap, &Cell(0, 1));
    ASSERT_TRUE(b->m_Hand1->activeSelf());
    EXPECT_EQ(b->m_Hand1->parent(), Piece(0, 1)->gameObject());
    // A second tap on the same cell is ignored.
    m_Scenario->Press(0, 1);
    EXPECT_EQ(b->t2Swap, nullptr);
    m_Scenario->Press(1, 0);
    Settle();
    EXPECT_FALSE(b->m_Hand1->activeSelf());
    EXPECT_FALSE(b->m_Hand2->activeSelf());
    EXPECT_EQ(b->m_Hand1->parent(), b->gameObject());
    EXPECT_EQ(Colour(1, 0), OBJECT_COLOR::RED);
}

TEST_F(BoosterEffects, ScrambleKeepsTheCandiesAndLeavesAPlayableBoard) {
    Play({
        "R G B O",
        "G B O R",
        "B O R G",
        "O R G B",
    });
    std::map<OBJECT_COLOR, int> before, after;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) ++before[Colour(x, y)];
    Use(B::SCRAMBLE, 0, 0);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) ++after[Colour(x, y)];
    EXPECT_EQ(after, before);
    EXPECT_TRUE(board()->HasMove()) << Dump();
    EXPECT_EQ(board()->m_Outcome, Board::LevelOutcome::Playing);
    ExpectNoWaiterHeld();
}

// ---------------------------------------------------- the cycle's rules

TEST_F(BoosterEffects, ABoosterRunsNoEndOfMoveAction) {
    Play({
        "box box box box",
        "R cdR G snow",
        "G B Y O",
    });
    auto* cooldown = dynamic_cast<CandyCooldown*>(Piece(1, 1));
    ASSERT_NE(cooldown, nullptr);
    const int count = cooldown->m_Cooldown;
    const int moves = board()->m_Moves;
    Use(B::POP, 0, 0);
    EXPECT_EQ(cooldown->m_Cooldown, count) << "the count-down candy does not count";
    EXPECT_EQ(Count(OBJECT_ID::SNOW), 1) << "snow does not spread";
    EXPECT_EQ(board()->m_Moves, moves);
    // A tap is a move: it counts and spreads (the check that the fixture can).
    Tap(8, 7);
    EXPECT_EQ(cooldown->m_Cooldown, count - 1);
    EXPECT_EQ(Count(OBJECT_ID::SNOW), 2);
}

TEST_F(BoosterEffects, ABoosterThatMeetsTheGoalsWinsWithEveryMoveLeft) {
    MapInfo map = LevelFromPicture({
        "R G B",
        "box Y O",
    });
    AddGoal(map, "box", 1);
    map.m_MapTarget.m_Moves = 3;
    Play(std::move(map));
    ASSERT_EQ(board()->m_Moves, 3);
    const int score = board()->m_Score;
    Use(B::POP, 0, 0);
    Settle();
    EXPECT_EQ(board()->m_Outcome, Board::LevelOutcome::Won);
    // Three moves left make one star flight of 50000 points.
    EXPECT_GE(board()->m_Score - score, 50000);
}

TEST_F(BoosterEffects, AnArmedBoosterWaitsOnAnEmptyCellOrAHole) {
    Play({
        "R G B #",
        "box ./u O #",
    });
    Board* b = board();
    b->m_IsBoostSelecting = true;
    b->m_BoostSelecting = B::BOMB;
    const auto before = Pieces();
    m_Scenario->Press(1, 0);  // empty
    m_Scenario->Press(3, 0);  // a hole
    EXPECT_TRUE(b->m_IsBoostSelecting);
    EXPECT_EQ(b->m_BoostSelecting, B::BOMB);
    EXPECT_EQ(Pieces(), before);
    EXPECT_EQ(Upper(1, 0), OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_TRUE(b->m_MatchRW.IsCompleted());
}

}  // namespace
