/*
 * Reads a board after a turn and adds a non-fatal failure for each rule it finds broken, so one
 * run can list several. ExpectBoardConsistent checks each occupied tile against its piece and
 * gathers the pieces in a set, whose size is then compared with what the pools have lent out. Goal
 * counts, column settling, the marks of the move and the waiters follow. Call it only once the
 * turn is over, because a piece still falling or an open waiter counts as a failure.
 */
#include "BoardConsistency.h"

#include <gtest/gtest.h>

#include <set>

#include "BoardPicture.h"
#include "board/Board.h"
#include "pieces/BoardObject.h"
#include "pieces/PiecePools.h"
#include "platform/Pool.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

namespace boardcheck {

namespace {

std::string CellName(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Whether the upward search of ExpectColumnsSettled ends at this cell: it holds a piece, is
// blocked or lies under a basket.
bool Stops(const Tile& t) { return t.boardObject || t.IsBlock || Board::UpperOf(t) == OBJECT_UPPER_TYPE::BASKET; }

// For each empty open cell, looks up past holes and other open cells to the first one that stops
// the search. With (3,2) empty, (3,3) a hole and a loose candy on (3,4), the candy is reported as
// hanging over (3,2). A blocker or a basket on (3,4) is accepted, since nothing there can drop.
void ExpectColumnsSettled(const Board& b, const std::string& where) {
    for (int x = 0; x < b.m_BoardWidth; ++x)
        for (int y = 0; y < b.m_BoardHeight; ++y) {
            const Tile& t = b.At(x, y);
            if (!t.IsEnable || Stops(t)) continue;
            int above = y + 1;
            while (above < b.m_BoardHeight && (!b.At(x, above).IsEnable || !Stops(b.At(x, above)))) ++above;
            if (above == b.m_BoardHeight) {
                if (!b.isDTBMode)
                    ADD_FAILURE() << where << ": cell " << CellName(x, y) << " is open to the top yet empty";
                continue;
            }
            const Tile& u = b.At(x, above);
            EXPECT_FALSE(u.boardObject && !u.IsBlock && Board::UpperOf(u) != OBJECT_UPPER_TYPE::BASKET)
                << where << ": the piece at " << CellName(x, above) << " hangs over the empty cell " << CellName(x, y);
        }
}

}  // namespace

void ExpectBoardConsistent(const Board& b, const std::string& where, const Expect& expect) {
    std::set<const BoardObject*> seen;
    for (int x = 0; x < b.m_BoardWidth; ++x)
        for (int y = 0; y < b.m_BoardHeight; ++y) {
            const Tile& t = b.At(x, y);
            if (!t.boardObject) continue;
            const BoardObject* p = t.boardObject;
            const std::string at = where + ", cell " + CellName(x, y) +
                                   (p->m_MapObject ? " (" + EnumText(p->m_MapObject->m_ID) + ")" : "");
            if (!p->m_MapObject) {
                ADD_FAILURE() << at << ": holds a piece that has left\n" << boardpicture::Dump(b);
                // The checks below read the record, so they cannot run without one; the object
                // also stays out of the count of pieces seen.
                continue;
            }
            EXPECT_EQ(p->m_MapObject->m_X, x) << at << ": piece recorded in another column";
            EXPECT_EQ(p->m_MapObject->m_Y, y) << at << ": piece recorded in another row";
            EXPECT_GT(p->m_MapObject->m_HP, 0) << at << ": a piece without HP is still there";
            EXPECT_TRUE(t.IsEnable) << at << ": a piece stands in a hole";
            EXPECT_FALSE(t.IsNeedFill) << at << ": holds a piece yet waits for one";
            // The tile's flag is a copy of what the piece's kind says, so a piece change that
            // forgets the flag shows up here.
            EXPECT_EQ(t.IsBlock, Board::PieceKindOf(*p->m_MapObject).isBlock) << at << ": wrong blocking flag";
            EXPECT_FALSE(p->m_DestroyCalled) << at << ": a piece at rest is still marked as being destroyed";
            EXPECT_FALSE(p->m_Falling) << at << ": still falling";
            EXPECT_TRUE(Pools::IsSpawned(p->gameObject()) && p->gameObject()->activeSelf())
                << at << ": the piece is back in its pool";
            EXPECT_TRUE(seen.insert(p).second) << at << ": one piece stands on two cells";
            if (expect.piecesOnTheirCells) {
                EXPECT_NEAR(p->transform().position().x, t.Position.x, 1e-3) << at << ": piece off its cell";
                EXPECT_NEAR(p->transform().position().y, t.Position.y, 1e-3) << at << ": piece off its cell";
            }
        }

    if (expect.nothingInTheAir) {
        // Every piece lent out by the piece pools is one of those on the board.
        int lent = 0;
        for (const PiecePool& pool : PiecePoolTable()) {
            const std::string name = pool.name;
            // rfind with position 0 tests for a prefix, so both OrderCollect and
            // OrderCollectFireFly are left out. They and Flyer stand on no cell and are checked
            // separately below; DropIron is just left out of the sum.
            if (name.rfind("OrderCollect", 0) != 0 && name != "Flyer" && name != "DropIron")
                lent += Pools::CountSpawned(pool.name);
        }
        EXPECT_EQ(lent, int(seen.size())) << where << ": pieces lent out but on no cell";
        for (const char* flight : {"Flyer", "OrderCollect", "OrderCollectFireFly"})
            EXPECT_EQ(Pools::CountSpawned(flight), 0) << where << ": " << flight << " still in the air";
    }
    for (UIOrderItem* item : UIOrder::Instance()->m_ListUIOrderItem) {
        if (!item || !item->m_MapObject) continue;
        EXPECT_GE(item->m_Quantity, 0) << where << ": a goal count went below zero";
        EXPECT_GE(item->m_QuantityText, 0) << where << ": a shown goal count went below zero";
        // The shown number may trail the real one while collected pieces are in flight, so the two
        // are compared only when nothing should be in the air.
        if (expect.nothingInTheAir) {
            EXPECT_EQ(item->m_QuantityText, item->m_Quantity) << where << ": the shown count lags behind";
        }
    }
    if (expect.columnsSettled) ExpectColumnsSettled(b, where);

    EXPECT_GE(b.m_Moves, 0) << where;
    EXPECT_FALSE(b.m_SnowLan || b.m_DestroySnowThisMove || b.m_CooldownBoom) << where << ": a move's marks are left";
    EXPECT_TRUE(b.m_ListGhostSwap.empty()) << where << ": the ghosts' swaps of a move are left";
    ExpectNoWaiterHeld(b, where);
}

// Compares the counts themselves, so a task reported twice fails just as one never reported does.
void ExpectNoWaiterHeld(const Board& b, const std::string& where) {
    for (const RoutineWaiter* w : {&b.m_MainRW, &b.m_CreateSpecialRW, &b.m_DestroySpecialRW, &b.m_EndMoveRW,
                                   &b.m_MatchRW, &b.m_NoMoveRW, &b.m_BoostAnimRW, &b.m_FlyerRW})
        EXPECT_EQ(w->GetTaskFinished(), w->GetTaskCount()) << where << ": waiter " << w->name << " is still held";
}

}  // namespace boardcheck
