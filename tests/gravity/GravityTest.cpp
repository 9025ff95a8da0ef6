// Gravity and portals: where pieces come to rest, what stops them, and that
// every fall holds the turn exactly until it lands.
#include <set>

#include "GravityBoard.h"
#include "board/TileObject.h"
#include "platform/Engine.h"

using namespace gravity;

namespace {

class GravityTest : public GravityBoard {};

TEST_F(GravityTest, AWoodenBoxStopsFallsAndTheRefillAboveIt) {
    PlayFile("box_column.json");
    BoardObject* red = At(0, 6);
    ASSERT_NE(red, nullptr);
    SettleAndRefill();
    ExpectPicture({"?", "?", "?", "R", "box", ".", ".", ".", "."});
    EXPECT_EQ(At(0, 5), red);
    for (int y = 0; y < 4; ++y) EXPECT_TRUE(board->At(0, y).IsNeedFill) << "row " << y << " is still waiting";
    // One fall for the red candy and one for each of the three new pieces.
    EXPECT_EQ(board->m_MainRW.GetTaskCount(), 4);
    EXPECT_TRUE(board->m_MainRW.IsCompleted());
    ExpectPiecesOnTheirCells();
}

TEST_F(GravityTest, PiecesFallThroughAHoleAndCountItInTheirDrop) {
    PlayFile("hole.json");
    BoardObject* green = At(0, 4);
    BoardObject* blue = At(0, 7);
    board->FallEntities();
    // The grid changes at once; the animations follow.
    EXPECT_EQ(At(0, 2), green);
    EXPECT_EQ(At(0, 4), blue);
    EXPECT_FALSE(board->At(0, 4).IsNeedFill);
    EXPECT_TRUE(board->At(0, 7).IsNeedFill);
    EXPECT_FALSE(board->m_MainRW.IsCompleted());
    Settle();
    EXPECT_EQ(green->m_NumTile, 2);
    EXPECT_EQ(blue->m_NumTile, 3);
    board->RefillEntities();
    Settle();
    ExpectPicture({"?", "?", "?", "?", "B", "#", "G", "R", "R"});
    ExpectPiecesOnTheirCells();
}

TEST_F(GravityTest, ACandyInABasketNeitherFallsNorLetsAnythingPass) {
    PlayFile("basket.json");
    BoardObject* held = At(0, 2);
    SettleAndRefill();
    ExpectPicture({"? #", "? #", "? #", "? #", "? #", "B #", "R/b R", ". #", "G #"});
    EXPECT_EQ(At(0, 2), held);
    EXPECT_TRUE(board->At(0, 1).IsNeedFill) << "the cell under the basket is not refilled";
    // It still belongs to its colour group; only the tap on it is refused.
    board->m_NoMoveMatches = {&board->At(1, 2)};
    board->CheckMove(board->At(1, 2));
    EXPECT_EQ(board->m_NoMoveMatches.size(), 2u);
    ExpectPiecesOnTheirCells();
}

TEST_F(GravityTest, APortalFeedsTheColumnBelowABlocker) {
    PlayFile("portal_under_box.json");
    BoardObject* first = At(0, 0);
    SettleAndRefill();
    // The five lowest candies of column 0 went through the portal in turn.
    ExpectPicture({"? Y", "? O", "? P", "? box", "? P/o", "B O", "G B", "R G", "Y/i R"});
    EXPECT_EQ(At(1, 0), first);
    EXPECT_TRUE(board->m_MainRW.IsCompleted());
    ExpectPiecesOnTheirCells();
}

TEST_F(GravityTest, APieceCanPassTwoPortalsInOneSettling) {
    PlayFile("two_portals.json");
    BoardObject* red = At(0, 0);
    ASSERT_NE(red, nullptr);
    board->FallEntities();
    EXPECT_EQ(At(4, 0), red);
    EXPECT_EQ(red->m_MapObject->m_X, 4);
    EXPECT_EQ(red->m_MapObject->m_Y, 0);
    // Both passages are recorded for the fall's path, entry before exit.
    ASSERT_EQ(red->listPosIn.size(), 2u);
    ASSERT_EQ(red->listPosOut.size(), 2u);
    EXPECT_NEAR(red->listPosIn[0].x, board->At(0, 0).Position.x, 1e-4f);
    EXPECT_NEAR(red->listPosOut[0].x, board->At(2, 6).Position.x, 1e-4f);
    EXPECT_NEAR(red->listPosIn[1].x, board->At(2, 3).Position.x, 1e-4f);
    EXPECT_NEAR(red->listPosOut[1].x, board->At(4, 5).Position.x, 1e-4f);
    Settle();
    board->RefillEntities();
    Settle();
    // Nothing above the boxes could reach the emptied cells.
    ExpectPicture({"G # B # B", "G # box # B", "G # ./o # box", "G # . # ./o", "G # . # .", "G # ./i # .", "G # G # .",
                   "box # G # .", "./i # G # R"});
    ExpectPiecesOnTheirCells();
}

// A piece fixed to its cell (a box) or held by a basket does not leave
// through a portal under it, as it does not fall either.
class PortalEntryTest : public GravityBoard, public ::testing::WithParamInterface<const char*> {};

TEST_P(PortalEntryTest, AFixedOrHeldPieceOnAPortalEntryStaysPut) {
    MapInfo level = MapFromPicture({". .", std::string(GetParam()) + " ./o"});
    level.m_Portals.push_back({PortalPoint{0, 0}, PortalPoint{1, 1}});
    Play(std::move(level));
    BoardObject* piece = At(0, 0);
    board->FallEntities();
    EXPECT_EQ(At(0, 0), piece);
    EXPECT_EQ(At(1, 1), nullptr);
    EXPECT_EQ(board->m_MainRW.GetTaskCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, PortalEntryTest, ::testing::Values("box/i", "R/b/i"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Box" : "Basket"); });

// Two portals whose exits feed each other's entries over empty columns could
// pass a piece round for ever; each piece passes each portal once per settling.
TEST_F(GravityTest, PortalsFeedingEachOtherEndTheSettling) {
    MapInfo level = MapFromPicture({"./o ./o", ". .", "R/i ./i"});
    level.m_Portals.push_back({PortalPoint{0, 0}, PortalPoint{1, 2}});
    level.m_Portals.push_back({PortalPoint{1, 0}, PortalPoint{0, 2}});
    Play(std::move(level));
    BoardObject* red = At(0, 0);
    board->FallEntities();
    Settle();
    int found = 0;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) found += At(x, y) == red;
    EXPECT_EQ(found, 1);
    ExpectPiecesOnTheirCells();
}

// Only cells open to the top are refilled; an empty cell under a piece waits
// for gravity.
TEST_F(GravityTest, TheRefillStopsAtTheFirstOccupiedCell) {
    Play({".", "R", ".", "#", "."});
    board->RefillEntities();
    ExpectPicture({"?", "R", ".", "#", "."});
    EXPECT_TRUE(board->At(0, 2).IsNeedFill);
}

TEST_F(GravityTest, AFullBoardDoesNotMove) {
    Play({"R G B", "G B R", "B R G"});
    board->FallEntities();
    board->RefillEntities();
    EXPECT_EQ(board->m_MainRW.GetTaskCount(), 0);
    ExpectPicture({"R G B", "G B R", "B R G"});
}

}  // namespace

namespace {

class SnapshotTest : public GravityBoard {};

// The rules see the board exactly as it stands: the same picture, the portal
// exits, the blocking flags and one token per piece.
TEST_F(SnapshotTest, TheRulesSeeTheBoardAsItStands) {
    MapInfo level = MapFromPicture({"R box/u cdG5", ". dtbR/f ./o", "R/b ./i spWB"});
    PortalPair portal;
    portal[0] = {1, 0};
    portal[1] = {2, 1};
    level.m_Portals.push_back(portal);
    Play(std::move(level));
    const BoardState state = board->Snapshot();
    const boardpicture::Picture picture{"R box/u cdG5", ". dtbR/f ./o", "R/b ./i spWB"};
    EXPECT_EQ(boardpicture::Differences(picture, state), "") << boardpicture::Dump(state);
    EXPECT_EQ(boardpicture::Differences(picture, *board), "") << boardpicture::Dump(*board);
    EXPECT_EQ(state.At(1, 0).outX, 2);
    EXPECT_EQ(state.At(1, 0).outY, 1);
    std::set<int> tokens;
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) {
            const CellState& c = state.At(x, y);
            const Tile& t = board->At(x, y);
            EXPECT_EQ(c.enabled, t.IsEnable) << x << "," << y;
            EXPECT_EQ(c.blocked, t.IsBlock) << x << "," << y;
            EXPECT_EQ(c.needFill, t.IsNeedFill) << x << "," << y;
            EXPECT_EQ(c.hasPiece, Board::HoldsPiece(t)) << x << "," << y;
            if (c.hasPiece) {
                EXPECT_TRUE(tokens.insert(c.piece.token).second) << "two pieces share a token";
            }
        }
    EXPECT_TRUE(state.At(1, 2).blocked) << "the box";
}

}  // namespace
