// Large candy groups gathering into a new special on the tapped cell, and
// card groups merging.
#include "SpecialsFixture.h"

#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Time.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

using namespace specials;
using S = OBJECT_SPECIAL_TYPE;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// The first `n` cells of the bottom two rows, left to right: one red group.
std::vector<Place> RedGroup(int n) {
    std::vector<Place> places;
    for (int i = 0; i < n; ++i) places.push_back({i % 9, i / 9, "R"});
    return places;
}

float DistanceTo(const BoardObject* piece, const Tile& tile) {
    return Vector2::Distance(piece->transform().position().xy(), tile.Position);
}
}  // namespace

struct SizeCase {
    int n;
    bool line;  // the special is the line clearer the tapped candy was marked with
    S special;  // otherwise this one
};

class GroupSizeTest : public SpecialsTest, public ::testing::WithParamInterface<SizeCase> {};

// The group flies into the tapped cell (first pulled back a little, then
// onto it), leaves without breaking, and the special stands there.
TEST_P(GroupSizeTest, GathersIntoTheSpecialOfItsSize) {
    const SizeCase& c = GetParam();
    Play(RedGroup(c.n));
    const S expected = c.line ? PieceAt(0, 0)->GetNextSpecial() : c.special;
    if (c.line) {
        ASSERT_TRUE(expected == S::VERTICAL || expected == S::HORIZONTAL) << "the group's mark";
    }

    const Tile& target = board->At(0, 0);
    BoardObject* far = PieceAt((c.n - 1) % 9, (c.n - 1) / 9);
    const float start = DistanceTo(far, target);
    float farthest = start, last = start;
    bool broke = false;
    FeedTap(0, 0);
    RunUntil(
        [&] {
            if (far->m_MapObject) {
                farthest = std::max(farthest, DistanceTo(far, target));
                last = DistanceTo(far, target);
            }
            broke = broke || Spawned("CANDY_RED") > 0;
            return departures->HasLeft(0, 0);
        },
        2, "the group gathering");
    EXPECT_NEAR(farthest - start, 0.4f, 0.02f) << "pulled back before flying in";
    EXPECT_LT(last, 0.02f) << "reached the tapped cell";
    EXPECT_FALSE(broke) << "a gathered candy broke";
    // The whole group leaves at once, 3 x m_CombineSpeed after the tap.
    const double gathered = *departures->TimeOf(0, 0);
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(departures->TimeOf(i % 9, i / 9), gathered) << "cell " << i;

    const MapObject* made = RecordAt(0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_ID, OBJECT_ID::SPECIAL_CANDY);
    EXPECT_EQ(made->m_SpecialType, expected);
    EXPECT_EQ(made->m_Color, expected == S::RAINBOW ? OBJECT_COLOR::RED : OBJECT_COLOR::NONE);
    EXPECT_EQ(Spawned("EffectTransform1"), 1);
    EXPECT_EQ(Count(Sounds(), "CreateSpecial"), 1);

    BoardObject* special = PieceAt(0, 0);
    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    EXPECT_EQ(PieceAt(0, 0), special) << "the special stays on the tapped cell";
    EXPECT_EQ(departures->Left().size(), size_t(c.n));
    EXPECT_EQ(board->m_Score, 2 * 80 * c.n);  // the group's points and each candy's own
    ExpectNoWaiterHeld();
}

INSTANTIATE_TEST_SUITE_P(Merges, GroupSizeTest,
                         ::testing::Values(SizeCase{5, true, S::NONE}, SizeCase{6, true, S::NONE},
                                           SizeCase{7, false, S::BOMB}, SizeCase{9, false, S::BOMB},
                                           SizeCase{10, false, S::RAINBOW}, SizeCase{12, false, S::RAINBOW}),
                         [](const auto& info) { return "Group" + std::to_string(info.param.n); });

TEST_F(SpecialsTest, GroupOfFourBreaksWithoutASpecial) {
    Play(RedGroup(4));
    Tap(0, 0);
    EXPECT_TRUE(SpecialCells().empty());
    EXPECT_EQ(Count(Sounds(), "CreateSpecial"), 0);
}

// ------------------------------------------------------------------ cards

TEST_F(SpecialsTest, CardsOfValueTwoMergeIntoOneCardOfValueOne) {
    Play({{2, 2, "card2"}, {3, 2, "card2"}, {2, 3, "card2"}});
    FeedTap(3, 2);
    RunUntil([&] { return departures->HasLeft(2, 2); }, 2, "the cards gathering");
    for (Cell c : Cells{{3, 2}, {2, 3}}) EXPECT_EQ(departures->TimeOf(c.first, c.second), departures->TimeOf(2, 2));
    // A new card of value 1 stands where the tap was; the others' cells are empty.
    const MapObject* made = RecordAt(3, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_ID, OBJECT_ID::CARD);
    EXPECT_EQ(made->m_HP, 1);
    EXPECT_EQ(RecordAt(2, 2), nullptr);
    EXPECT_EQ(RecordAt(2, 3), nullptr);
    GameObject* effect = nullptr;
    for (const auto& child : PieceAt(3, 2)->gameObject()->children())
        if (child->name == "EffectTransform1" && child->activeSelf()) effect = child.get();
    EXPECT_NE(effect, nullptr) << "the merge effect rides on the new card";
    EXPECT_EQ(Spawned("Card"), 1);
    EXPECT_GE(Count(Sounds(), "CreateSpecial"), 1);

    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    EXPECT_EQ(RecordAt(3, 2)->m_HP, 1);
    EXPECT_EQ(board->m_Score, 3 * 120 + 3 * 80);
    ExpectNoWaiterHeld();
}

// Cards of value 1 are used up: the tapped one flies to the card goal and
// counts once more as it leaves; the others go without counting.
TEST_F(SpecialsTest, CardsOfValueOneLeaveAndCountForTheCardGoal) {
    PlayFile("cards_one.json");
    UIOrderItem* goal = UIOrder::Instance()->ItemAt(1);
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->m_Quantity, 5);
    int flights = 0;
    FeedTap(2, 2);
    RunUntil(
        [&] {
            flights = std::max(flights, Spawned("OrderCollect"));
            return departures->Left().size() == 3;
        },
        2, "the cards leaving");
    EXPECT_EQ(flights, 1);
    EXPECT_EQ(goal->m_Quantity, 3);
    EXPECT_EQ(departures->Left(), (Cells{{2, 2}, {3, 2}, {2, 3}}));
    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    EXPECT_EQ(goal->m_Quantity, 3);
    ExpectNoWaiterHeld();
}
