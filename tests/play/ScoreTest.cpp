// Score and stars: the star bar's states and stored stars, the star flights of
// a win, the win-screen star's sound and the digit row.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "../pieces/PieceWorld.h"
#include "pieces/ScoreText.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "play/StarCollect.h"
#include "play/StarWin.h"
#include "play/UIStarBar.h"

namespace {

// The bar under test reads its score from the PieceWorld's board, so a test sets m_Score and then
// runs frames; the marks and the fill change during those frames, not on the assignment.
class ScoreTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }

    // A bar with its three marks, thresholds 1000 / 2000 / 3000.
    static UIStarBar* Bar(PieceWorld& w) {
        GameObject* g = GameObject::Create("StarBar");
        auto* bar = g->AddComponent<UIStarBar>();
        // The marks start switched off, so one that Lit reports as true was switched on by the
        // bar. Their order in m_StarBar is the order of the thresholds: the first belongs to 1000,
        // the last to 3000.
        for (int i = 0; i < 3; ++i) {
            GameObject* mark = GameObject::Create("Star", g);
            mark->SetActive(false);
            bar->m_StarBar.push_back(mark);
        }
        bar->m_ImageProg = GameObject::Create("Fill", g)->AddComponent<UIImage>();
        bar->Setup(1000, 2000, 3000);
        // The score starts below the lowest threshold, so the bar stays in state 0 until a test
        // raises it.
        w.board->m_Score = 0;
        return bar;
    }
    // Reads each mark's own active flag in threshold order, so that one comparison covers both how
    // many are lit and which ones.
    static std::vector<bool> Lit(const UIStarBar* bar) {
        std::vector<bool> lit;
        for (GameObject* m : bar->m_StarBar) lit.push_back(m->activeSelf());
        return lit;
    }
};

// A score equal to a threshold counts as passing it: 1999 would not light the second mark, 2000
// does. The stored value tops out earlier than the marks do: 2000 and 3000 both store 3, because
// GetStar() reaches 2 at the second threshold and stays there, while the third mark waits for
// 3000.
TEST_F(ScoreTest, StarsByScoreAgainstThresholds1000_2000_3000) {
    struct Row {
        int score;
        std::vector<bool> lit;
        int stored;  // GetStar() + 1 on a win
    };
    const Row rows[] = {
        {0, {false, false, false}, 1},   {999, {false, false, false}, 1}, {1500, {true, false, false}, 2},
        {2000, {true, true, false}, 3},  {2999, {true, true, false}, 3},  {3000, {true, true, true}, 3},
        {250000, {true, true, true}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.score);
        PieceWorld w;
        UIStarBar* bar = Bar(w);
        w.board->m_Score = row.score;
        // The bar takes one threshold per frame, so a score that jumps straight to 3000 needs
        // several frames before all its marks are lit. Ten leaves room to spare.
        Engine::RunFrames(10);
        EXPECT_EQ(Lit(bar), row.lit);
        EXPECT_EQ(bar->GetStar() + 1, row.stored);
        // The fill must stay a valid fraction even for 250000, far beyond the last threshold, and
        // the image must show that same value.
        EXPECT_GE(bar->fill(), 0.f);
        EXPECT_LE(bar->fill(), 1.f);
        EXPECT_EQ(bar->m_ImageProg->fillAmount, bar->fill());
    }
}

// 2500 lies beyond both 1000 and 2000, yet the first frame moves state from 0 to 1 and lights one
// mark, and the second frame does the rest. Code that reads the state right after a big gain can
// therefore see a lower one than the score has earned.
TEST_F(ScoreTest, TwoThresholdsPassedAtOnceAreConfirmedOnConsecutiveFrames) {
    PieceWorld w;
    UIStarBar* bar = Bar(w);
    Engine::Frame();
    w.board->m_Score = 2500;
    Engine::Frame();
    EXPECT_EQ(bar->state, 1);
    EXPECT_EQ(Lit(bar), (std::vector<bool>{true, false, false}));
    Engine::Frame();
    EXPECT_EQ(bar->state, 2);
    EXPECT_EQ(Lit(bar), (std::vector<bool>{true, true, false}));
}

TEST_F(ScoreTest, TheFillApproachesItsTargetSmoothly) {
    PieceWorld w;
    UIStarBar* bar = Bar(w);
    w.board->m_Score = 500;  // target: half of s1
    Engine::Frame();
    const float first = bar->fill();
    // The fill covers a share of the remaining distance each frame. s1 is the fill at the first
    // threshold, so 500 of 1000 points aims at 0.5 * s1, and from an empty bar the first frame
    // covers that distance times the step time times m_UpSpeed.
    EXPECT_NEAR(first, 0.5f * bar->s1 * Engine::kDefaultStep * bar->m_UpSpeed, 1e-5f);
    Engine::RunFrames(600);
    EXPECT_NEAR(bar->fill(), 0.5f * bar->s1, 0.01f);
    EXPECT_EQ(bar->state, 0);
}

TEST_F(ScoreTest, SetupStartsANewLevelDark) {
    PieceWorld w;
    UIStarBar* bar = Bar(w);
    w.board->m_Score = 5000;
    Engine::RunFrames(5);
    // Without this the checks below would prove nothing, since a bar that had never finished would
    // already look reset.
    ASSERT_TRUE(bar->effectShowed);
    bar->Setup(100, 200, 300);
    // No frame runs after Setup, so the values checked below come from Setup alone. Clearing the
    // score does not touch the bar by itself.
    w.board->m_Score = 0;
    EXPECT_EQ(bar->state, 0);
    EXPECT_FALSE(bar->effectShowed);
    EXPECT_EQ(bar->fill(), 0.f);
    EXPECT_EQ(Lit(bar), (std::vector<bool>{false, false, false}));
}

// With thresholds of 0 a score of 0 must light nothing, although elsewhere reaching a threshold is
// enough to pass it. The fill must also survive a span of zero length, where 0 / 0 would give NaN.
// One point then passes all three: state ends at 2, its highest value, and effectShowed marks the
// third.
TEST_F(ScoreTest, AZeroThresholdIsPassedByAnyScoreAboveZero) {
    PieceWorld w;
    UIStarBar* bar = Bar(w);
    bar->Setup(0, 0, 0);
    Engine::RunFrames(3);
    EXPECT_EQ(bar->state, 0);
    EXPECT_FALSE(std::isnan(bar->fill()));
    w.board->m_Score = 1;
    Engine::RunFrames(3);
    EXPECT_EQ(bar->state, 2);
    EXPECT_TRUE(bar->effectShowed);
}

TEST_F(ScoreTest, AStarFlightAddsItsPointsWhenItLandsNotWhenItStarts) {
    PieceWorld w;
    // The pool must be prepared before Spawn can hand out a copy.
    Pools::Prepare("StarCollect", &StarCollect::MakeTemplate, 1);
    GameObject* target = GameObject::Create("Star3");
    target->transform.SetPosition(Vector3{3, 7, 0});
    GameObject* star = Pools::Spawn("StarCollect", Vector3{-3, 6, 0}, w.board->gameObject());
    SoundCapture sounds;
    star->GetComponent<StarCollect>()->Fly(target);
    // The flight is still in the air after 55 frames and has landed by 65. Landing does everything
    // together: it pays the points, returns the star to its pool, spawns the effect and plays the
    // sound once.
    Engine::RunFrames(55);
    EXPECT_EQ(w.board->m_Score, 0);
    EXPECT_TRUE(Pools::IsSpawned(star));
    Engine::RunFrames(10);
    EXPECT_EQ(w.board->m_Score, StarCollect::kPoints);
    EXPECT_FALSE(Pools::IsSpawned(star));
    EXPECT_EQ(PieceWorld::Spawned("StarCollectEffect"), 1);
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), SoundName::Collect), 1);
}

// Points added near the top of the range stop at the largest score rather
// than wrapping round to a negative one.
TEST_F(ScoreTest, TheScoreStopsAtItsLargestInsteadOfWrapping) {
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Row {
        int score;
        // AddScore takes its points as long long, so a sum can be checked against the top before
        // it is narrowed to int.
        long long points;
        int expected;
    };
    // From kTop - 80, adding 80 gives exactly kTop with no clamping; from kTop - 79 the true sum
    // is kTop + 1 and must be held back. In the last row the 200LL makes the product 64-bit: 200 *
    // 107374182 is 21474836400, already too large for an int.
    const Row rows[] = {
        {0, 80, 80},
        {kTop - 80, 80, kTop},                                    // one piece's points exactly to the top
        {kTop - 79, 80, kTop},                                    // one past it
        {kTop - 1000, StarCollect::kPoints, kTop},                // a star flight's pay
        {kTop, kTop, kTop},                                       // everything at once
        {12345, 200LL * 107374182 * StarCollect::kPoints, kTop},  // a flight carrying many stars' worth
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.score) + " + " + std::to_string(row.points));
        PieceWorld w;
        w.board->m_Score = row.score;
        w.board->AddScore(row.points);
        EXPECT_EQ(w.board->m_Score, row.expected);
    }
}

// The score starts three stars' pay below the top. The flight carrying two leaves room for one,
// the next fills it exactly, and the last finds no room, so the score stays at the largest int.
TEST_F(ScoreTest, AStarFlightCarryingSeveralStarsPaysThemAllOnLandingAndTheNextCarriesOne) {
    PieceWorld w;
    Pools::Prepare("StarCollect", &StarCollect::MakeTemplate, 1);
    GameObject* target = GameObject::Create("Star3");
    target->transform.SetPosition(Vector3{3, 7, 0});
    w.board->m_Score = std::numeric_limits<int>::max() - 3 * StarCollect::kPoints;
    for (int carried : {2, 1, 1}) {
        GameObject* star = Pools::Spawn("StarCollect", Vector3{-3, 6, 0}, w.board->gameObject());
        auto* flight = star->GetComponent<StarCollect>();
        // m_Points is set only for the flight carrying two stars. The pool was prepared with a
        // single copy, so a later flight can get that same object back and must again be worth one
        // star without being told.
        if (carried > 1) flight->m_Points = carried * StarCollect::kPoints;
        // Held as long long so that the expected sum below can pass the int range before std::min
        // cuts it back.
        const long long before = w.board->m_Score;
        flight->Fly(target);
        Engine::RunFrames(65);
        ASSERT_FALSE(Pools::IsSpawned(star));
        EXPECT_EQ(w.board->m_Score,
                  std::min<long long>(before + carried * StarCollect::kPoints, std::numeric_limits<int>::max()));
    }
    EXPECT_EQ(w.board->m_Score, std::numeric_limits<int>::max());
}

TEST_F(ScoreTest, AWinScreenStarSoundsWheneverItShows) {
    PieceWorld w;
    GameObject* g = GameObject::Create("WinStar");
    // The object is hidden before StarWin is added, so the first sound comes from the
    // SetActive(true) below and not from adding the component.
    g->SetActive(false);
    g->AddComponent<StarWin>()->m_SoundName = SoundName::Star2;
    SoundCapture sounds;
    g->SetActive(true);
    Engine::RunFrames(70);  // the clip has sounded out
    g->SetActive(false);
    EXPECT_EQ(sounds.played.size(), 1u);
    // The second sound is checked without running a frame, so it must come from the activation
    // itself. Hiding the star adds no sound, as the count of 1 above shows.
    g->SetActive(true);
    EXPECT_EQ(sounds.played, (std::vector<SoundName>{SoundName::Star2, SoundName::Star2}));
}

// The digit row: digits packed by their widths around the component's x,
// 0.05 tighter after a 1 and 0.12 after a 7.
class DigitRowTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    // Builds a row of four digit renderers at x = 2, y = 1, z = -3. Each gets a fixed width of 0.3
    // before SetScore lays them out, so the expected positions can be worked out by hand.
    ScoreText* Row() {
        GameObject* g = GameObject::Create("Number");
        g->transform.SetPosition(Vector3{2, 1, -3});
        ScoreText* text = ScoreText::Create(g, 4, "Default", 1);
        for (SpriteRenderer* r : text->m_Characters) r->size = Vector2{0.3f, 0.42f};
        return text;
    }
    // Renderers a number does not need are disabled and skipped here, so the length of the result
    // is also the count of digits shown.
    static std::vector<float> Xs(const ScoreText* text) {
        std::vector<float> xs;
        for (SpriteRenderer* r : text->m_Characters)
            if (r->enabled()) xs.push_back(r->transform().position().x);
        return xs;
    }
};

TEST_F(DigitRowTest, SpacingAfterOneAndSeven) {
    struct Case {
        int number;
        std::vector<float> gaps;  // distance between neighbouring digit centres
    };
    // The tightening follows a digit and so affects only the gap to its right: 17 is pulled in by
    // its 1, while the closing 7 changes nothing. 1177 has gaps after 1, 1 and 7.
    const Case cases[] = {
        {17, {0.3f - 0.05f}},
        {71, {0.3f - 0.12f}},
        {23, {0.3f}},
        {1177, {0.25f, 0.25f, 0.18f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ScoreText* text = Row();
        text->SetScore(c.number);
        // For 17 the widths sum to 0.6, so the first centre is 2 - 0.3 + 0.15 = 1.85 and the
        // second 1.85 + 0.25 = 2.10. The sum ignores the tightening, so a row holding a tightened
        // gap sits slightly left of x.
        auto xs = Xs(text);
        ASSERT_EQ(xs.size(), c.gaps.size() + 1);
        for (size_t i = 0; i < c.gaps.size(); ++i) EXPECT_NEAR(xs[i + 1] - xs[i], c.gaps[i], 1e-5f);
        // The row is laid out from -W/2, W being the sum of the widths.
        EXPECT_NEAR(xs.front(), 2 - 0.3f * float(xs.size()) / 2 + 0.15f, 1e-5f);
        for (SpriteRenderer* r : text->m_Characters)
            if (r->enabled()) {
                EXPECT_FLOAT_EQ(r->transform().position().y, 1.f);
                EXPECT_FLOAT_EQ(r->transform().position().z, -3.f);
            }
        // Clears this case's row before the next one is built; TearDown runs only once, after the
        // whole table.
        Engine::Reset();
    }
}

// Zero still needs one digit, centred on the object's x. The negative number is ignored as a
// whole: after 305 and then -4, the three digits of 305 remain, with the 5 last.
TEST_F(DigitRowTest, ZeroShowsOneDigitAndANegativeNumberChangesNothing) {
    ScoreText* text = Row();
    text->SetScore(0);
    ASSERT_EQ(Xs(text).size(), 1u);
    EXPECT_EQ(text->m_Characters[0]->sprite, "digit_0");
    EXPECT_FLOAT_EQ(Xs(text)[0], 2.f);
    text->SetScore(305);
    text->SetScore(-4);
    EXPECT_EQ(Xs(text).size(), 3u);
    EXPECT_EQ(text->m_Characters[2]->sprite, "digit_5");
}

TEST_F(DigitRowTest, DigitsTakeTheColourOfTheOwnRendererAndLayersTogether) {
    ScoreText* text = Row();
    // The object's own renderer is added after the row was created, so the row has to pick it up
    // later. Its colour reaches the digits over a frame, and the loop checks all four renderers,
    // including the two that 42 leaves unused.
    auto* own = text->gameObject()->AddComponent<SpriteRenderer>();
    Engine::Frame();
    own->color = Color{1, 0.5f, 0.5f, 0.25f};
    text->SetScore(42);
    text->SetLayer("Effect", 7);
    Engine::Frame();
    for (SpriteRenderer* r : text->m_Characters) {
        EXPECT_EQ(r->color, own->color);
        EXPECT_EQ(r->sortingLayerName, "Effect");
        EXPECT_EQ(r->sortingOrder, 7);
    }
}

}  // namespace
