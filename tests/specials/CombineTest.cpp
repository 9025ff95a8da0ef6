// Touching specials tapped together: which combination they make, the areas
// those reach, the board-wide wave, and the rainbow turning candies into new
// specials that then go off one by one.
#include "SpecialsFixture.h"

#include "board/effects/CombineAnimation.h"
#include "board/effects/EffectRainbowXrainbow.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Time.h"

using namespace specials;
using S = OBJECT_SPECIAL_TYPE;
using C = Board::SpecialCombination;

namespace {
// The tests see a change only on a frame, so a measured time can be late by part of a frame; spans
// between two observed moments get one or two frames of slack.
constexpr double kFrame = 1.0 / 60.0;

// Walks the board's direct children and returns the first that is switched on, on loan from its
// pool and named with the prefix (rfind at position 0 is a starts-with test). The result is
// borrowed, and null when nothing matches, so callers assert it before use.
GameObject* SpawnedChild(Board* board, const std::string& prefix) {
    for (const auto& c : board->gameObject()->children())
        if (c->activeSelf() && Pools::IsSpawned(c.get()) && c->name.rfind(prefix, 0) == 0) return c.get();
    return nullptr;
}
}  // namespace

// ------------------------------------------------------------ the table

struct ClassCase {
    // Counted apart from the two types, because the size alone can change the result: two
    // verticals give a cross, four verticals give the wave.
    int n;
    // The rows put the stronger type first, rainbow before bomb before line, and use NONE where
    // there is no second special.
    S top1, top2;
    C expected;
};

// Calls the classifier directly, with no board or turn, so a failure here points at the rule
// itself and not at the gathering or the blasts.
TEST(CombinationTable, StrongestTwoTypesAndTheClusterSizePickTheCombination) {
    const ClassCase cases[] = {
        // Four or more specials, or two rainbows, always make the wave.
        {4, S::HORIZONTAL, S::VERTICAL, C::Wave},
        {4, S::VERTICAL, S::VERTICAL, C::Wave},
        {5, S::BOMB, S::BOMB, C::Wave},
        {2, S::RAINBOW, S::RAINBOW, C::Wave},
        {3, S::RAINBOW, S::RAINBOW, C::Wave},
        {2, S::RAINBOW, S::BOMB, C::RainbowBomb},
        {3, S::RAINBOW, S::BOMB, C::RainbowBomb},
        {2, S::RAINBOW, S::VERTICAL, C::RainbowLine},
        {2, S::RAINBOW, S::HORIZONTAL, C::RainbowLine},
        {2, S::BOMB, S::BOMB, C::DoubleBomb},
        {3, S::BOMB, S::BOMB, C::DoubleBomb},
        {2, S::BOMB, S::VERTICAL, C::BombLine},
        {2, S::BOMB, S::HORIZONTAL, C::BombLine},
        {2, S::HORIZONTAL, S::VERTICAL, C::Cross},
        {2, S::VERTICAL, S::VERTICAL, C::Cross},
        {3, S::HORIZONTAL, S::HORIZONTAL, C::Cross},
        // A cluster without a second real special does nothing.
        {2, S::RAINBOW, S::NONE, C::Nothing},
        {2, S::BOMB, S::NONE, C::Nothing},
        {2, S::NONE, S::NONE, C::Nothing},
    };
    for (const ClassCase& c : cases)
        EXPECT_EQ(Board::ClassifyCombination(c.n, c.top1, c.top2), c.expected)
            << c.n << " specials, " << EnumText(c.top1) << " and " << EnumText(c.top2);
}

// -------------------------------------------------------- areas on the board

struct ComboCase {
    // Becomes the last part of the generated test name, so it must be unique within the suite and
    // made of letters and digits.
    const char* name;
    std::vector<Place> places;
    Cell tap;
    // A plain function pointer, which the lambdas below can fill because they capture nothing. The
    // area is worked out when the test runs, not while the cases are being registered.
    Cells (*area)();
};
// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

class ComboAreaTest : public SpecialsTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboAreaTest, ReachesExactlyItsArea) {
    const ComboCase& c = GetParam();
    Play(c.places);
    Tap(c.tap.first, c.tap.second);
    // Compares whole sets, so a cell missed and a cell hit too many both fail. The cells of the
    // gathered specials count as left too, which is why they lie inside each expected area.
    EXPECT_EQ(departures->Left(), c.area()) << "left:" << Describe(departures->Left());
    EXPECT_GE(Count(Sounds(), "CombineSpecial"), 1);
    // None of these combinations may leave specials queued to go off later; that queue is what the
    // rainbow and partner test further down examines.
    EXPECT_TRUE(board->specialBoom.empty());
    ExpectNoWaiterHeld();
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, ComboAreaTest,
    ::testing::Values(
        ComboCase{"CrossOfTwoLines",
                  {{4, 4, "spV"}, {5, 4, "spH"}},
                  {4, 4},
                  [] {
                      // Both arms run through the tapped cell.
                      return Union({Column(4), Row(4)});
                  }},
        ComboCase{"CrossOfTwoVerticals",
                  {{2, 6, "spV"}, {2, 7, "spV"}},
                  {2, 6},
                  [] {
                      // The directions of the two specials do not matter: two verticals still
                      // clear a row. It is the tapped row 6, while row 7, where the other one
                      // stood, loses just its cell in column 2.
                      return Union({Column(2), Row(6)});
                  }},
        ComboCase{"CrossOfThreeLines",
                  {{4, 4, "spH"}, {4, 5, "spV"}, {4, 6, "spH"}},
                  {4, 5},
                  [] {
                      // A third line adds no third arm. The horizontals stand on rows 4 and 6, yet
                      // row 5 is the one cleared, because the tap was on (4,5).
                      return Union({Column(4), Row(5)});
                  }},
        ComboCase{"BombAndLine",
                  {{4, 4, "spB"}, {4, 5, "spH"}},
                  {4, 4},
                  [] {
                      // Three full rows and three full columns centred on the tap: 27 + 27 cells,
                      // less the 9 they share, makes 45.
                      return Union({Rect(0, 3, 8, 5), Rect(3, 0, 5, 8)});
                  }},
        ComboCase{"BombAndLineInACorner",
                  {{0, 0, "spB"}, {1, 0, "spV"}},
                  {0, 0},
                  [] {
                      // The same shape cut off by the board: around 0 the band would be -1 to 1,
                      // of which 0 and 1 remain. That is 18 + 18 - 4 = 32 cells.
                      return Union({Rect(0, 0, 8, 1), Rect(0, 0, 1, 8)});
                  }},
        ComboCase{"DoubleBombAtTheEdge", {{0, 4, "spB"}, {1, 4, "spB"}}, {0, 4}, [] { return Rect(0, 1, 3, 7); }},
        ComboCase{"DoubleBombInACorner", {{8, 0, "spB"}, {8, 1, "spB"}}, {8, 0}, [] { return Rect(5, 0, 8, 3); }},
        ComboCase{"TwoRainbowsMakeTheWave", {{4, 4, "spWR"}, {4, 5, "spWB"}}, {4, 4}, [] { return Rect(0, 0, 8, 8); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The two wind-ups play the shipped animations at the combination cell for
// 1.5 s, with their own sound, and hide again.
struct WindUpCase {
    const char* name;
    std::vector<Place> places;
    // Picks which of the board's two wind-up animations the test watches.
    bool bombBomb;
    const char* set;
    // Expected exactly once; its first play is also what the test takes as the start of the
    // wind-up.
    const char* sound;
};
void PrintTo(const WindUpCase& c, std::ostream* os) { *os << c.name; }

class WindUpTest : public SpecialsTest, public ::testing::WithParamInterface<WindUpCase> {};

TEST_P(WindUpTest, PlaysItsAnimationAtTheCellThenHides) {
    const WindUpCase& c = GetParam();
    Play(c.places);
    FeedTap(3, 5);
    // Stops on the frame where the sound is first seen, so the time read next is the start from
    // which the length is measured.
    RunUntil([&] { return Count(Sounds(), c.sound) == 1; }, 2, std::string("the sound ") + c.sound);
    const double start = Time::time;
    SkeletonAnimation* anim = c.bombBomb ? board->m_BombCombine : board->m_VHBombCombine;
    ASSERT_NE(anim, nullptr);
    // Must stop the test here, since the next check reads through this pointer.
    ASSERT_NE(anim->skeletonData(), nullptr);
    EXPECT_EQ(anim->skeletonData()->name, c.set);
    EXPECT_TRUE(anim->gameObject()->activeInHierarchy());
    EXPECT_EQ(anim->GetCurrentAnimationName(0), CombineAnimation::kExplode);
    EXPECT_NEAR(anim->transform().position().x, board->At(3, 5).Position.x, 1e-4);
    EXPECT_NEAR(anim->transform().position().y, board->At(3, 5).Position.y, 1e-4);
    // Nothing is blasted during the wind-up.
    const size_t gathered = departures->Left().size();
    // Ends a tenth of a second early, at 1.4 of the 1.5 s, so that the blast itself cannot fall
    // inside the window. The specials that gathered are already in the count taken before.
    RunFor(Board::kComboWindUp - 0.1f);
    EXPECT_EQ(departures->Left().size(), gathered);
    RunUntil([&] { return !anim->gameObject()->activeSelf(); }, 1, "the wind-up hiding");
    // Start and end are each noticed on a frame, hence two frames of slack.
    EXPECT_NEAR(Time::time - start, Board::kComboWindUp, 2 * kFrame);
    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    // The rest of the turn must not switch the animation back on.
    EXPECT_FALSE(anim->gameObject()->activeSelf());
    ExpectNoWaiterHeld();
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, WindUpTest,
    ::testing::Values(
        WindUpCase{"DoubleBomb", {{3, 5, "spB"}, {4, 5, "spB"}}, true, CombineAnimation::kBombBomb, "CombineBombBomb"},
        WindUpCase{"BombAndLine", {{3, 5, "spB"}, {3, 6, "spV"}}, false, CombineAnimation::kLineBomb, "CombineVHBomb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialsTest, BombAndLineBurstsTheRowsThenTheColumns) {
    Play({{4, 4, "spB"}, {4, 5, "spH"}});
    FeedTap(4, 4);
    RunUntil([&] { return Count(Sounds(), "VH_BOMB") == 1; }, 3, "the rows' burst");
    // One effect for each of the rows 3, 4 and 5.
    EXPECT_EQ(Spawned("EffectH"), 3);
    // This cell lies outside columns 3 to 5, so only the row burst can have taken it. Its time is
    // the reference for the checks below.
    RunUntil([&] { return departures->HasLeft(0, 4); }, 1, "the rows");
    const double rows = *departures->TimeOf(0, 4);
    // The three rows together; the columns' own cells 0.4 s later.
    for (int y : {3, 4, 5}) EXPECT_EQ(*departures->TimeOf(8, y), rows) << "row " << y;
    // Likewise (3,0) lies outside rows 3 to 5 and can go only with the columns.
    RunUntil([&] { return departures->HasLeft(3, 0); }, 1, "the columns");
    // The columns burst without a second sound.
    EXPECT_EQ(Count(Sounds(), "VH_BOMB"), 1);
    for (int x : {3, 4, 5}) EXPECT_NEAR(*departures->TimeOf(x, 8) - rows, 2 * Board::kLineBeat, kFrame + 1e-6);
    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    ExpectNoWaiterHeld();
}

// --------------------------------------------------------------- the wave

// Four line clearers make the wave, not a cross: after its wind-up it takes
// one ring of cells further out every 0.05 s, straight across holes.
TEST_F(SpecialsTest, FourLineClearersReleaseTheBoardWideWave) {
    std::vector<Place> places{{3, 3, "spV"}, {4, 3, "spH"},  {3, 4, "spV"},
                              {4, 4, "spH"}, {0, 0, "box3"}, {8, 8, "./u"}};
    // Column 6 is a hole up to row 7, leaving (6,8) as the one way round. Going straight, (7,3) is
    // 4 steps from the tap; walking round through (6,8) it would be 14, so a wave that followed
    // the open cells would reach it much later.
    for (int y = 0; y < 8; ++y) places.push_back({6, y, "#"});
    Play(places);
    FeedTap(3, 3);
    RunUntil([&] { return Count(Sounds(), "RainbowxRainbow") == 1; }, 2, "the wave's wind-up");
    const double windUp = Time::time;
    GameObject* burst = SpawnedChild(board, "RainbowCombine");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetComponent<SkeletonAnimation>()->GetSkin(), "rainbow");
    GameObject* fx = SpawnedChild(board, "EffectRainbowxRainbow");
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->GetComponent<EffectRainbowXrainbow>(), nullptr);
    EXPECT_TRUE(fx->GetComponent<EffectRainbowXrainbow>()->rainbowShown());

    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    EXPECT_EQ(Count(Sounds(), "VH"), 0) << "no line clearer fired on its own";

    // Ring d (walking distance d from the tapped cell) goes 0.05 s after ring d - 1.
    std::map<int, double> ringTime;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            // Passes over the hole column and the cells that no piece left, such as the box's.
            if (!departures->TimeOf(x, y) || (x == 6 && y < 8)) continue;
            // These went when the specials gathered, before the wave; (4,3) would otherwise put a
            // far too early time into ring 1.
            if ((x == 3 || x == 4) && (y == 3 || y == 4)) continue;  // the four that gathered
            const int d = std::abs(x - 3) + std::abs(y - 3);
            const double t = *departures->TimeOf(x, y);
            // The first cell met at a distance sets that ring's time, since emplace leaves an
            // existing entry alone. Each later cell must then match it exactly, which holds when
            // the ring is taken within one frame.
            auto [it, fresh] = ringTime.emplace(d, t);
            if (!fresh) {
                EXPECT_EQ(t, it->second) << "cell " << x << "," << y << " left apart from its ring " << d;
            }
        }
    // Distances 1 to 9: the far corner (8,8), at 10, holds no piece.
    ASSERT_EQ(ringTime.size(), 9u);
    // The map is sorted by distance, so its first entry is ring 1, here the cells (2,3) and (3,2).
    EXPECT_NEAR(ringTime.begin()->second - windUp, Board::kWaveWindUp, 2 * kFrame);
    for (auto it = std::next(ringTime.begin()); it != ringTime.end(); ++it) {
        const double gap = it->second - std::prev(it)->second;
        // A ring may not come early, but may be up to one frame late because it goes on the first
        // frame after it is due.
        EXPECT_GE(gap, Board::kWaveRing - 1e-6) << "ring " << it->first;
        EXPECT_LE(gap, Board::kWaveRing + kFrame + 1e-6) << "ring " << it->first;
    }
    // Every piece went but the box, which took one hit; the bubble on the
    // empty far corner went too.
    EXPECT_EQ(departures->Left(), Without(Rect(0, 0, 8, 8), Union({Rect(6, 0, 6, 7), {{0, 0}, {8, 8}}})));
    ASSERT_NE(RecordAt(0, 0), nullptr);
    EXPECT_EQ(RecordAt(0, 0)->m_HP, 2);
    EXPECT_EQ(Board::UpperOf(board->At(8, 8)), OBJECT_UPPER_TYPE::NONE);
    ExpectNoWaiterHeld();
}

// ------------------------------------------------- rainbow and a partner

struct RainbowPartnerCase {
    const char* name;
    const char* partner;
    // Tells which kind of special the red candies must turn into: bombs if true, line clearers of
    // either direction if false.
    bool makesBombs;
};
void PrintTo(const RainbowPartnerCase& c, std::ostream* os) { *os << c.name; }

class RainbowPartnerTest : public SpecialsTest, public ::testing::WithParamInterface<RainbowPartnerCase> {};

// Every red candy becomes a new special (no break, no effect), and once the
// lines are gone the new specials go off in the order they were made, 0.05 s
// apart. The red candies stand on a diagonal, so that no blast reaches another.
TEST_P(RainbowPartnerTest, TurnsEveryCandyOfItsColourIntoASpecialThatFiresInTurn) {
    const RainbowPartnerCase& c = GetParam();
    // Listed in the order the board is scanned; the checks below match index i here with index i
    // in specialBoom.
    const std::vector<Cell> reds{{2, 2}, {4, 4}, {6, 6}, {8, 8}};
    std::vector<Place> places{{0, 0, "spWR"}, {1, 0, c.partner}};
    for (Cell r : reds) places.push_back({r.first, r.second, "R"});
    Play(places);
    // The tap lands on the partner, not on the rainbow, so the combination must also work from
    // that side.
    FeedTap(1, 0);

    int peakLines = 0;
    bool redBroke = false;
    RunUntil(
        [&] {
            // Sampled again and again during the wait, because both the highest number of lines
            // and a briefly shown break effect would be gone by its end.
            peakLines = std::max(peakLines, Spawned("EffectRainbowLine"));
            redBroke = redBroke || Spawned("CANDY_RED") > 0;
            // Lines must have been seen before their absence counts. Without the first half the
            // wait would end at once, before any line was spawned.
            return peakLines > 0 && Spawned("EffectRainbowLine") == 0;
        },
        4, "the rainbow's lines");
    EXPECT_EQ(peakLines, 4);
    EXPECT_FALSE(redBroke) << "a red candy broke instead of turning";
    // Has to hold before the loop, which indexes specialBoom by the position of each red candy.
    ASSERT_EQ(board->specialBoom.size(), reds.size());
    std::vector<BoardObject*> made;
    for (size_t i = 0; i < reds.size(); ++i) {
        const auto [x, y] = reds[i];
        ASSERT_TRUE(departures->HasLeft(x, y)) << "the red candy on " << x << "," << y;
        BoardObject* piece = PieceAt(x, y);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(board->specialBoom[i], piece) << "made in scan order";
        const MapObject& m = *piece->m_MapObject;
        EXPECT_EQ(m.m_ID, OBJECT_ID::SPECIAL_CANDY);
        // The colour of the candy it was made from is not carried over.
        EXPECT_EQ(m.m_Color, OBJECT_COLOR::NONE);
        if (c.makesBombs)
            EXPECT_EQ(m.m_SpecialType, S::BOMB);
        else
            EXPECT_TRUE(m.m_SpecialType == S::VERTICAL || m.m_SpecialType == S::HORIZONTAL);
        // Kept because the tiles and the queue change as the specials fire, while these pointers
        // still tell which piece has gone.
        made.push_back(piece);
    }

    // Each of them leaves the board the moment it fires.
    std::vector<std::optional<double>> fired(made.size());
    RunUntil(
        [&] {
            // A piece that has lost its map object has fired. The empty optional makes sure that
            // the first such frame is recorded and not overwritten.
            for (size_t i = 0; i < made.size(); ++i)
                if (!fired[i] && !made[i]->m_MapObject) fired[i] = Time::time;
            return fired.back().has_value();
        },
        2, "the new specials firing");
    for (size_t i = 1; i < made.size(); ++i) {
        // The wait above ends with the last special, so an earlier one that had not fired yet is
        // caught here, before its empty time is read.
        ASSERT_TRUE(fired[i - 1] && fired[i]);
        // The difference keeps its sign, so two specials firing in the wrong order fail as well as
        // two firing too far apart.
        EXPECT_NEAR(*fired[i] - *fired[i - 1], Board::kDetonationGap, kFrame + 1e-6) << "special " << i;
    }
    RunUntil([&] { return Quiet(); }, 30, "the end of the turn");
    EXPECT_TRUE(board->specialBoom.empty());
    ExpectNoWaiterHeld();
}

INSTANTIATE_TEST_SUITE_P(Combinations, RainbowPartnerTest,
                         ::testing::Values(RainbowPartnerCase{"RainbowAndLine", "spV", false},
                                           RainbowPartnerCase{"RainbowAndBomb", "spB", true}),
                         [](const auto& info) { return std::string(info.param.name); });
