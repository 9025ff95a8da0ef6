// What blockers do once a move has ended, and the board's side of it: snow
// spreading, the walking ghosts, the count-down candy, drop-to-bottom pieces
// on the finish line, and the coloured balloon's replacement.
#include <set>

#include "BlockerBoard.h"
#include "board/TileObject.h"
#include "pieces/CandyCooldown.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "pieces/Snow.h"

using namespace blockers;

namespace {

// The tests play whole turns and look at the board once it is quiet. Where something must be seen
// during the move, they feed the tap and run the frames themselves.
class EndOfMoveTest : public BlockerBoard {};

// ------------------------------------------------------------------- snow

TEST_F(EndOfMoveTest, TwoSnowPiecesSpreadOnceInAMoveThatClearsNoSnow) {
    PlayFile("snow_pair.json");
    ASSERT_EQ(Count(OBJECT_ID::SNOW), 2);
    Tap(1, 0);
    // One new snow for the whole board, not one for each snow piece: 2 become 3, not 4.
    EXPECT_EQ(Count(OBJECT_ID::SNOW), 3) << Dump();
    EXPECT_FALSE(board()->m_SnowLan) << "the move's spread is forgotten when it ends";
    // The new snow took a candy's place next to one of the two, and blocks.
    int beside = 0;
    // These are the side and lower neighbours of (0, 3) and (3, 3).
    for (auto [x, y] : {std::pair{1, 3}, std::pair{0, 2}, std::pair{2, 3}, std::pair{3, 2}})
        if (Id(x, y) == OBJECT_ID::SNOW) {
            ++beside;
            EXPECT_TRUE(Cell(x, y).IsBlock);
            auto* snow = dynamic_cast<Snow*>(Piece(x, y));
            ASSERT_TRUE(snow && snow->m_Anim);
            // The turn may end while the new snow is still puffing in or after it has gone idle,
            // so both states are accepted.
            EXPECT_TRUE(snow->m_Anim->IsInState("Appear") || snow->m_Anim->IsInState("Idle"));
        }
    EXPECT_EQ(beside, 1);
    ExpectNoWaiterHeld();
}

// Two snow pieces (or a snowman) on the top row; the pair tapped on the left
// either touches the left snow piece or lies far from both.
struct SnowCase {
    const char* name;
    const char* left;   // the piece top left
    const char* right;  // the piece top right
    bool pairTouchesLeft;
    // Snow pieces expected after the move; a snowman is not counted.
    int snowAfter;
};

TEST_F(EndOfMoveTest, NoSnowSpreadsInAMoveThatClearedSnowNotEvenFromASnowman) {
    const SnowCase cases[] = {
        {"two snow, far", "snow", "snow", false, 3},
        {"two snow, one cleared", "snow", "snow", true, 1},
        {"snow cleared beside a snowman", "snow", "sman", true, 0},
        {"a snowman alone spreads", "sman", "Y", false, 1},
    };
    for (const SnowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With pairTouchesLeft the reds stand at (0, 0) and (0, 1), right under the top left piece
        // at (0, 2). Otherwise they lie at (1, 0) and (2, 0), two rows below the top row.
        const std::string bottom = c.pairTouchesLeft ? "R  O  B  G" : "B  R  R  G";
        const std::string middle = c.pairTouchesLeft ? "R  B  O  B" : "O  B  O  B";
        Play(LevelFromPicture({std::string(c.left) + "  G  Y  " + c.right, middle, bottom}));
        Tap(c.pairTouchesLeft ? 0 : 1, 0);
        // Clearing and spreading exclude each other: two snow far from the pair give 2 + 1 = 3,
        // one of two cleared gives 2 - 1 = 1, and a snowman beside cleared snow adds nothing, 1 -
        // 1 = 0.
        EXPECT_EQ(Count(OBJECT_ID::SNOW), c.snowAfter) << Dump();
        ExpectNoWaiterHeld();
        m_Scenario.reset();
    }
}

TEST_F(EndOfMoveTest, SnowThatSpreadsAddsOneToTheSnowGoal) {
    std::string error;
    std::optional<MapInfo> map = LevelFromFile("snow_pair.json", &error);
    ASSERT_TRUE(map) << error;
    AddGoal(*map, "snow", 2);
    Play(std::move(*map));
    Tap(1, 0);
    EXPECT_EQ(Count(OBJECT_ID::SNOW), 3);
    // The goal was 2 and the new piece raises it to 3, so it still equals the snow on the board.
    EXPECT_EQ(Remaining(0), 3);
}

TEST_F(EndOfMoveTest, SnowFindsNoCandyInABasketOrNextToItAndStillEndsItsTurn) {
    // The snow at (0, 2) has iron below it and a basket over the candy to its right, so neither
    // neighbour can be taken.
    Play(LevelFromPicture({"snow  R/b  G", "iron  B  O", "R     R  Y"}));
    Tap(0, 0);
    EXPECT_EQ(Count(OBJECT_ID::SNOW), 1) << Dump();
    EXPECT_EQ(Id(1, 2), OBJECT_ID::CANDY);
    // Snow without a target must still report its task, or the move's waiter would stay held.
    ExpectNoWaiterHeld();
}

// ------------------------------------------------------------------ ghosts

TEST_F(EndOfMoveTest, TwoWalkingGhostsNeverSwapIntoTheSameCell) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayFile("walkers.json", seed);
        for (int move = 0; move < 3; ++move) {
            // Watch the move frame by frame: no cell takes part in two swaps.
            m_Scenario->FeedTap(4, move == 0 ? 0 : 1);
            bool twice = false;
            size_t swapped = 0;
            // At least three frames run before Quiet counts, since the board can still look quiet
            // before it takes up the tap. The cap is 600 frames.
            for (int frame = 0; frame < 60 * 10 && (frame < 3 || !m_Scenario->Quiet()); ++frame) {
                Engine::Frame();
                const auto& cells = board()->m_ListGhostSwap;
                // A set drops repeats: four entries with one cell in both swaps leave a set of
                // three, and the sizes differ.
                twice |= std::set<Tile*>(cells.begin(), cells.end()).size() != cells.size();
                // Keeps the longest list seen. A swap enters two cells, so 2 means that one ghost
                // walked.
                swapped = std::max(swapped, cells.size());
            }
            ASSERT_TRUE(m_Scenario->Quiet());
            EXPECT_FALSE(twice) << "a cell took part in two swaps in one move";
            EXPECT_GE(swapped, 2u) << "one ghost walked";
            std::set<const BoardObject*> ghosts;
            int candies = 0;
            for (int x = 0; x < 3; ++x) {
                if (Id(x, 0) == OBJECT_ID::GHOST_MOVING) ghosts.insert(Piece(x, 0));
                candies += Id(x, 0) == OBJECT_ID::CANDY;
                // Pieces stand where their records say.
                ASSERT_TRUE(Piece(x, 0));
                EXPECT_EQ(Piece(x, 0)->m_MapObject->m_X, x);
                EXPECT_NEAR(Piece(x, 0)->transform().position().x, Cell(x, 0).Position.x, 1e-3);
            }
            // Pointers are collected, so one ghost standing on two cells would count once. The
            // three cells must hold two ghosts and a candy after each move, which leaves both
            // ghosts a single candy to swap with.
            EXPECT_EQ(ghosts.size(), 2u) << Dump();
            EXPECT_EQ(candies, 1);
            EXPECT_TRUE(board()->m_ListGhostSwap.empty());
            ExpectNoWaiterHeld();
        }
        m_Scenario.reset();
    }
}

TEST_F(EndOfMoveTest, AWalkingGhostWithOnlyBlockedOrBasketNeighboursStaysPut) {
    // Above the walker is a box, to its right a candy in a basket, and the other two sides are off
    // the board. The green pair on the right only serves to end a move.
    Play(LevelFromPicture({"box     #    G", "walker  R/b  G"}));
    BoardObject* ghost = Piece(0, 0);
    Tap(2, 0);
    EXPECT_EQ(Piece(0, 0), ghost);
    EXPECT_EQ(Id(1, 0), OBJECT_ID::CANDY);
    ExpectNoWaiterHeld();
}

TEST_F(EndOfMoveTest, AWalkingGhostSwapsWithItsOnlyFreeNeighbour) {
    Play(LevelFromPicture({"box     #   G", "walker  Y   G"}));
    BoardObject* ghost = Piece(0, 0);
    BoardObject* candy = Piece(1, 0);
    Tap(2, 0);
    // Comparing pointers shows that the same two objects changed places, not that new ones were
    // made. Cell, record and screen position must all agree afterwards.
    EXPECT_EQ(Piece(1, 0), ghost) << Dump();
    EXPECT_EQ(Piece(0, 0), candy);
    EXPECT_EQ(ghost->m_MapObject->m_X, 1);
    EXPECT_EQ(candy->m_MapObject->m_X, 0);
    EXPECT_NEAR(ghost->transform().position().x, Cell(1, 0).Position.x, 1e-3);
    EXPECT_NEAR(candy->transform().position().x, Cell(0, 0).Position.x, 1e-3);
}

// -------------------------------------------------------------- count-down

TEST_F(EndOfMoveTest, ACountDownCandyGoesOffWithTheThirtiethMoveAndTheLevelIsLost) {
    PlayFile("countdown.json");
    auto* cooldown = dynamic_cast<CandyCooldown*>(Piece(0, 0));
    ASSERT_TRUE(cooldown);
    // The counter starts at 30 and loses one a move: it reads 29 after the first move and 1 after
    // the twenty-ninth.
    for (int move = 1; move < 30; ++move) {
        Tap(1, 0);
        ASSERT_EQ(cooldown->m_Cooldown, 30 - move);
        ASSERT_EQ(board()->m_Outcome, Board::LevelOutcome::Playing) << "move " << move;
    }
    // Fed by hand, as Tap would run to the end of the turn, when the mark is already wiped.
    m_Scenario->FeedTap(1, 0);
    ASSERT_TRUE(Engine::RunUntil([&] { return board()->m_CooldownBoom; }, 600)) << "the thirtieth move sets it off";
    EXPECT_FALSE(cooldown->m_MapObject) << "it has left its cell like a blast's target";
    EXPECT_EQ(Count(OBJECT_ID::CANDY_COOLDOWN), 0);
    Settle();
    EXPECT_EQ(board()->m_Outcome, Board::LevelOutcome::Lost);
    EXPECT_FALSE(board()->m_CooldownBoom) << "the mark lives for one move";
    // Moves are still left, so the level was lost to the candy and not for want of moves.
    EXPECT_EQ(board()->m_Moves, 20);
    ExpectNoWaiterHeld();
}

// ---------------------------------------------------------- drop to bottom

TEST_F(EndOfMoveTest, ADropToBottomPieceThatLandsOnItsFinishCellIsCollected) {
    PlayFile("drop_to_finish.json");
    Tap(0, 0);
    EXPECT_EQ(Count(OBJECT_ID::DROP_TO_BOT), 0) << Dump();
    EXPECT_EQ(Remaining(0), 0);
    // The collected piece leaves its cell open, and the refill comes within the same turn.
    EXPECT_EQ(Id(0, 0), OBJECT_ID::CANDY) << "the finish cell was refilled";
    EXPECT_TRUE(board()->listDropToBot.empty());
    EXPECT_EQ(board()->m_Outcome, Board::LevelOutcome::Won);
    ExpectNoWaiterHeld();
}

TEST_F(EndOfMoveTest, ADropToBottomPieceHeldByABasketLeavesAtTheEndOfTheMoveAfterTheBasketIsGone) {
    PlayFile("drop_in_basket.json");
    Tap(1, 0);
    EXPECT_EQ(Id(0, 0), OBJECT_ID::DROP_TO_BOT) << "the basket holds it";
    // A blast frees the cell's basket; the piece itself takes nothing.
    board()->DestroyBoardObject(Cell(0, 0));
    EXPECT_EQ(Upper(0, 0), OBJECT_UPPER_TYPE::NONE);
    EXPECT_EQ(Id(0, 0), OBJECT_ID::DROP_TO_BOT) << "it waits for the end of a move";
    EXPECT_FALSE(Piece(0, 0)->m_DestroyCalled);
    Settle();
    // Reaching the finish cell uncovered is not enough; the piece is collected when a move ends,
    // so another turn is played.
    Tap(1, 0);
    EXPECT_EQ(Count(OBJECT_ID::DROP_TO_BOT), 0) << Dump();
    EXPECT_EQ(Remaining(0), 0);
    ExpectNoWaiterHeld();
}

TEST_F(EndOfMoveTest, TwoDropToBottomPiecesInOneColumnBothReachTheFinishInOneMove) {
    // Column 0 from the bottom is R on the finish, R, dtbB, dtbR, P. Clearing the two reds drops
    // dtbB from y = 2 to 0 and dtbR from 3 to 1; once dtbB has left, dtbR falls the last step.
    MapInfo map = LevelFromPicture({"P     P", "dtbR  G", "dtbB  Y", "R     B", "R/f   O"});
    AddGoal(map, "dtbR", 1);
    AddGoal(map, "dtbB", 1);
    // A goal that one move cannot meet, so that collecting both pieces does not win the level.
    AddGoal(map, "Y", 99);
    Play(std::move(map));
    Tap(0, 0);
    // The lower one lands on the finish line and leaves; the finish line lets
    // the upper one down, and it leaves in turn.
    EXPECT_EQ(Count(OBJECT_ID::DROP_TO_BOT), 0) << Dump();
    EXPECT_EQ(Remaining(0), 0);
    EXPECT_EQ(Remaining(1), 0);
    ExpectNoWaiterHeld();
}

// ---------------------------------------------------- coloured balloon

TEST_F(EndOfMoveTest, AColouredBalloonIsReplacedAtOnceByAPieceThatDoesNotFall) {
    // Everything the level spawns (green and yellow candies) and the seven
    // fixed surprises may come; nothing else.
    MapInfo map = LevelFromPicture({"#  R  Y", "ballR  R  O"}, "GY");
    Play(std::move(map));
    std::set<std::string> seen;
    for (int round = 0; round < 60; ++round) {
        // Takes away what the round before left there, so that each round hits a freshly placed
        // balloon.
        Clear(0, 0);
        board()->CreateBoardObject(*RecordOf("ballR", 0, 0), false, 0, 0, false);
        ASSERT_EQ(Id(0, 0), OBJECT_ID::BALLOON_COLOR);
        // Counted before the hit, because effects of earlier rounds may still be included; the hit
        // must add exactly one.
        const int transforms = Pools::CountSpawned("EffectTransform");
        // No frame runs between the hit and the checks, so the replacement has to be made inside
        // this call.
        board()->DestroyTile(Cell(0, 0));
        BoardObject* piece = Piece(0, 0);
        ASSERT_TRUE(piece) << "replaced at once";
        EXPECT_FALSE(piece->m_Falling);
        EXPECT_FALSE(Cell(0, 0).IsNeedFill);
        EXPECT_NEAR(piece->transform().position().y, Cell(0, 0).Position.y, 1e-3) << "no fall from above";
        EXPECT_EQ(Pools::CountSpawned("EffectTransform"), transforms + 1);
        const MapObject& m = *piece->m_MapObject;
        // Candies are told apart by colour and special candies by type, as in "CANDY_GREEN"; the
        // rest go by ID alone.
        std::string kind = std::string(EnumName(m.m_ID));
        if (m.m_ID == OBJECT_ID::CANDY) kind += std::string("_") + std::string(EnumName(m.m_Color));
        if (m.m_ID == OBJECT_ID::SPECIAL_CANDY) kind += std::string("_") + std::string(EnumName(m.m_SpecialType));
        seen.insert(kind);
        // Of the possible replacements, only the wood box blocks its cell.
        EXPECT_EQ(Cell(0, 0).IsBlock, m.m_ID == OBJECT_ID::WOOD_BOX);
        RunSeconds(0.05f);
    }
    const std::set<std::string> allowed = {"CANDY_GREEN",
                                           "CANDY_YELLOW",
                                           "SPECIAL_CANDY_VERTICAL",
                                           "SPECIAL_CANDY_HORIZONTAL",
                                           "SPECIAL_CANDY_BOMB",
                                           "WOOD_BOX",
                                           "BALLOON",
                                           "GHOST"};
    for (const std::string& k : seen) EXPECT_TRUE(allowed.count(k)) << k;
    // Six of the eight allowed names are enough, since random draws need not bring up every one.
    EXPECT_GE(seen.size(), 6u) << "sixty draws from nine equal chances";
}

}  // namespace
