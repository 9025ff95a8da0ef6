// The settle plan of gravity and portals, and the one piece move it is made
// of, on snapshots built from pictures.
#include "RulesSupport.h"

using namespace rulestest;
using namespace BoardRules;

namespace {

// PlanSettle both changes the snapshot and records the moves, so a test can check the final board,
// the list, or both from one call.
std::vector<PieceMove> Settle(BoardState& s, bool portals) {
    std::vector<PieceMove> moves;
    PlanSettle(s, portals, moves);
    return moves;
}

}  // namespace

// In the first case the blue falls one row, then the green and the red two each, all in a single
// call. A blocker or basket splits its column: pieces above come to rest on it, and nothing passes
// to the free cells below.
TEST(SettleRules, PiecesFallStraightDownThroughHolesAndStopOnWhatBlocks) {
    struct Case {
        const char* what;
        boardpicture::Picture before, after;
    };
    const Case cases[] = {
        {"a column comes down in one pass", {"R", "G", ".", "B", "."}, {".", ".", "R", "G", "B"}},
        {"a hole is passed over", {"R", "#", "."}, {".", "#", "R"}},
        {"a box stops what is above it and keeps the cells below empty",
         {"R", ".", "box", "."},
         {".", "R", "box", "."}},
        {"a candy in a basket stays, and so does the piece on it", {"G", "R/b", "."}, {"G", "R/b", "."}},
        {"an empty basket stops a fall", {"R", "./b", "."}, {"R", "./b", "."}},
        {"blockers never fall", {"box", "iron", "."}, {"box", "iron", "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardState s = FromPicture(c.before);
        // Portals are switched off, so gravity alone has to produce the result.
        Settle(s, false);
        EXPECT_STATE(s, c.after);
    }
}

// Columns go left to right and each from its lowest piece up. The green must leave (0, 2) and land
// at (0, 0) before the red can drop to (0, 1), so replaying the list in order does not run one
// piece into another.
TEST(SettleRules, TheMovesSayWhoFallsHowFarInTheOrderTheyHappen) {
    BoardState s = FromPicture({"R .", "G B", ". .", ". ."});
    const std::vector<PieceMove> moves = Settle(s, false);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].from, At(0, 2));
    EXPECT_EQ(moves[0].to, At(0, 0));
    EXPECT_EQ(moves[0].rows, 2);
    EXPECT_EQ(moves[1].from, At(0, 3));
    EXPECT_EQ(moves[1].to, At(0, 1));
    EXPECT_EQ(moves[2].from, At(1, 2));
    EXPECT_EQ(moves[2].to, At(1, 0));
    for (const PieceMove& m : moves) EXPECT_FALSE(m.portal);
    EXPECT_STATE(s, {". .", ". .", "R .", "G B"});
}

TEST(SettleRules, APieceTakesAChainOfPortalsAndTheColumnsAboveComeDown) {
    // Column 0 drains through (0,0) into the top of column 2, which drains
    // through (2,0) into the top of column 4.
    BoardState s = FromPicture({"R # ./o # ./o", "G # . # .", "B # . # .", "./i # ./i # ."},
                               {Portal(0, 0, 2, 3), Portal(2, 0, 4, 3)});
    // The blue ends at the bottom of column 4, with the green and then the red above it, so the
    // pieces keep their order through both portals.
    const std::vector<PieceMove> moves = Settle(s, true);
    EXPECT_STATE(s, {". # ./o # ./o", ". # . # R", ". # . # G", "./i # ./i # B"});
    int portalPassages = 0;
    for (const PieceMove& m : moves) portalPassages += m.portal ? 1 : 0;
    EXPECT_EQ(portalPassages, 6) << "three pieces, two portals each";
    // Gravity first brings column 0 down onto the entry; then the blue on it
    // passes first.
    ASSERT_GE(moves.size(), 4u);
    // These are the one-row falls of blue, green and red, lowest first.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(moves[size_t(i)].portal) << i;
    EXPECT_TRUE(moves[3].portal);
    EXPECT_EQ(moves[3].from, At(0, 0));
    EXPECT_EQ(moves[3].to, At(2, 3));
    // A portal passage counts as one row, however far apart its two ends are.
    EXPECT_EQ(moves[3].rows, 1);
}

// Each portal's exit is the other's entry, so without a limit the settling would not end. The
// board looks the same before and after, which is why the number of moves is checked too.
TEST(SettleRules, PortalsThatFeedEachOtherPassAPieceOnce) {
    BoardState s = FromPicture({". .", "R/i ./i"}, {Portal(0, 0, 1, 0), Portal(1, 0, 0, 0)});
    const std::vector<PieceMove> moves = Settle(s, true);
    ASSERT_EQ(moves.size(), 2u) << "through one portal and back through the other, then it stays";
    EXPECT_STATE(s, {". .", "R/i ./i"});
}

TEST(SettleRules, APieceFixedToItsEntryOrInABasketDoesNotPass) {
    // The exit cell is free in both cases, so only the state of the entry piece can hold it back.
    for (const char* entry : {"box/i", "R/b/i"}) {
        SCOPED_TRACE(entry);
        BoardState s = FromPicture({std::string(entry) + " ."}, {Portal(0, 0, 1, 0)});
        EXPECT_TRUE(Settle(s, true).empty());
    }
}

// MovePiece itself applies no falling rules: it lifts a box, carries it past the red and sets it
// down two cells away. The source is left unblocked and marked for filling, while the target
// becomes blocked and needs no fill.
TEST(SettleRules, MovePieceCarriesTheBlockingFlagAndSwapsWithAPieceStandingThere) {
    BoardState s = FromPicture({"box R ."});
    s.MovePiece(At(0, 0), At(2, 0));
    EXPECT_STATE(s, {". R box"});
    EXPECT_TRUE(s.At(2, 0).blocked);
    EXPECT_FALSE(s.At(0, 0).blocked);
    EXPECT_TRUE(s.At(0, 0).needFill);
    EXPECT_FALSE(s.At(2, 0).needFill);

    // The target is now occupied, so the two pieces trade places. Neither cell ends up empty, so
    // the source must not be marked for filling this time.
    s.MovePiece(At(1, 0), At(2, 0));
    EXPECT_STATE(s, {". box R"});
    EXPECT_TRUE(s.At(1, 0).blocked) << "the box took its flag along";
    EXPECT_FALSE(s.At(2, 0).blocked);
    EXPECT_FALSE(s.At(1, 0).needFill);
}
