// The rainbow line and the effect components of the blasts.
#include "SpecialsFixture.h"

#include "board/BoardEffects.h"
#include "board/effects/EffectRainbow.h"
#include "board/effects/EffectRainbowXrainbow.h"
#include "board/effects/EffectThunder.h"
#include "board/effects/FireWorks.h"
#include "board/effects/LineController.h"
#include "pieces/PieceArt.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "ui/SoundManager.h"

using namespace specials;
using S = OBJECT_SPECIAL_TYPE;

namespace {
// Length of one step at 60 frames a second; the time checks allow one or two of them, since events
// are noticed on frames.
constexpr double kFrame = 1.0 / 60.0;
}

// ------------------------------------------------------------ rainbow line

class LineTest : public SpecialsTest {
protected:
    // A line from the bottom-left cell to the piece on (6, 5).
    LineController* StartLine(int combine) {
        // Takes the line from its pool as a child of the board, then hands it both ends, the
        // target tile and what to do on arrival. The tile is passed as well as the end point
        // because the line acts on the piece standing there.
        GameObject* g = Pools::Spawn("EffectRainbowLine", From(), board->gameObject());
        line = LineController::Of(g);
        line->SetPosition(From(), To(), board->At(6, 5), combine);
        return line;
    }
    Vector3 From() const { return Vector3{board->At(0, 0).Position.x, board->At(0, 0).Position.y, 0}; }
    Vector3 To() const { return Vector3{board->At(6, 5).Position.x, board->At(6, 5).Position.y, 0}; }
    // Expected flight time, distance over speed. It reads the line's own speed, so StartLine must
    // have run first.
    float Travel() const { return Vector3::Distance(From(), To()) / line->speed; }
    // Takes the piece off (6, 5) as a blast would.
    void ClearTarget() {
        BoardObject* piece = PieceAt(6, 5);
        // The record goes first, then the piece returns to its pool and the tile lets go of it; a
        // tile still pointing at the piece would refer to an object the pool may lend out again. A
        // piece must be standing on the tile when this is called.
        piece->m_MapObject.reset();
        Pools::Despawn(piece->gameObject());
        board->At(6, 5).boardObject = nullptr;
        board->At(6, 5).IsNeedFill = true;
    }
    // Borrowed from the pool and null until StartLine sets it.
    LineController* line = nullptr;
};

TEST_F(LineTest, GrowsAtItsSpeedFromStartToTheTarget) {
    Play({{6, 5, "R"}});
    StartLine(LineController::kWobble);
    EXPECT_EQ(line->rend->sortingLayerName, "Effect");
    // Checked before any frame has run: the line starts with no length, both ends on the start
    // cell.
    EXPECT_EQ(line->CurrentEnd(), From());
    EXPECT_EQ(line->tfStart->transform.position(), From());
    const double start = Time::time;
    Engine::RunFrames(6);
    const float grown = Vector3::Distance(From(), line->CurrentEnd());
    // After six frames, about 0.1 s, the length must be speed times elapsed time, give or take the
    // distance covered in one frame.
    EXPECT_NEAR(grown, line->speed * float(Time::time - start), line->speed * float(kFrame) + 1e-3f);
    EXPECT_NEAR(Vector3::Distance(line->tfEnd->transform.position(), line->CurrentEnd()), 0, 1e-4);
    EXPECT_FALSE(line->arrived());
    RunUntil([&] { return line->arrived(); }, 2, "the line arriving");
    EXPECT_NEAR(Time::time - start, Travel(), 2 * kFrame);
    // Compared exactly: the end comes to rest on the target and does not overshoot by the
    // remainder of the last frame.
    EXPECT_EQ(line->CurrentEnd(), To());
}

struct ArrivalCase {
    const char* name;
    // One of the LineController modes, passed on to SetPosition unchanged.
    int combine;
    // VERTICAL stands for a line clearer of either direction; the test accepts both.
    S made;  // NONE: the candy stays and wobbles
};
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class LineArrivalTest : public LineTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(LineArrivalTest, ActsOnThePieceItReaches) {
    const ArrivalCase& c = GetParam();
    Play({{6, 5, "R"}});
    // Remembered so that the wobble case can show that the very same piece is still there, not
    // another red candy in its place.
    BoardObject* candy = PieceAt(6, 5);
    StartLine(c.combine);
    RunUntil([&] { return line->arrived(); }, 2, "the line arriving");
    // Gives the line a moment to act on the piece after it has reported its arrival.
    Engine::RunFrames(2);
    if (c.made == S::NONE) {
        EXPECT_EQ(PieceAt(6, 5), candy);
        EXPECT_NE(candy->transform().localRotation, 0.f) << "wobbling";
        // Half a second more, to rule out a late transformation.
        Engine::RunFrames(30);
        EXPECT_EQ(PieceAt(6, 5), candy);
        EXPECT_TRUE(board->specialBoom.empty());
    } else {
        EXPECT_TRUE(departures->HasLeft(6, 5));
        ASSERT_NE(RecordAt(6, 5), nullptr);
        EXPECT_EQ(RecordAt(6, 5)->m_ID, OBJECT_ID::SPECIAL_CANDY);
        EXPECT_EQ(RecordAt(6, 5)->m_Color, OBJECT_COLOR::NONE);
        if (c.made == S::BOMB)
            EXPECT_EQ(SpecialAt(6, 5), S::BOMB);
        else
            EXPECT_TRUE(SpecialAt(6, 5) == S::VERTICAL || SpecialAt(6, 5) == S::HORIZONTAL);
        // Stops the test unless exactly one special is queued, which also makes the index below
        // valid.
        ASSERT_EQ(board->specialBoom.size(), 1u);
        EXPECT_EQ(board->specialBoom[0], PieceAt(6, 5));
        EXPECT_EQ(Spawned("CANDY_RED"), 0) << "turned, not broken";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineArrivalTest,
                         ::testing::Values(ArrivalCase{"Wobble", LineController::kWobble, S::NONE},
                                           ArrivalCase{"LineClearer", LineController::kToLine, S::VERTICAL},
                                           ArrivalCase{"Bomb", LineController::kToBomb, S::BOMB}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineTest, TargetGoneBeforeTheStartLeavesTheLineCollapsed) {
    Play({{6, 5, "R"}});
    // Emptied before the line is given its target, so the line has nothing to fly to from the
    // outset.
    ClearTarget();
    StartLine(LineController::kToLine);
    // A full second goes by without the end leaving the start cell.
    Engine::RunFrames(60);
    EXPECT_EQ(line->CurrentEnd(), From());
    EXPECT_FALSE(line->arrived());
    EXPECT_TRUE(board->specialBoom.empty());
}

TEST_F(LineTest, TargetGoneOnTheWayIsNotTransformed) {
    Play({{6, 5, "R"}});
    StartLine(LineController::kToBomb);
    // Three frames, 0.05 s, put the line on its way before its target disappears. Unlike a line
    // whose target was gone at the start, this one still flies to the end, but must find the tile
    // empty there and queue nothing.
    Engine::RunFrames(3);
    ClearTarget();
    RunUntil([&] { return line->arrived(); }, 2, "the line arriving");
    Engine::RunFrames(2);
    EXPECT_EQ(RecordAt(6, 5), nullptr);
    EXPECT_TRUE(board->specialBoom.empty());
}

TEST_F(LineTest, GivenBackItCollapsesOntoTheOrigin) {
    Play({{6, 5, "R"}});
    StartLine(LineController::kWobble);
    RunUntil([&] { return line->arrived(); }, 2, "the line arriving");
    // The line is inspected after it went back: pooled objects are kept for reuse, and the
    // positions of the last use must not show when it is lent out again.
    Pools::Despawn(line->gameObject());
    EXPECT_EQ(line->CurrentEnd(), Vector3{});
    EXPECT_EQ(line->tfStart->transform.position(), Vector3{});
    EXPECT_EQ(line->tfEnd->transform.position(), Vector3{});
}

// ------------------------------------------------------ effect components

class EffectComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random choices the same on every run.
        Random::InitState(7);
        auto audio = std::make_unique<HeadlessAudio>();
        // The plain pointer must be taken before the move, which leaves the local unique_ptr
        // empty.
        m_Audio = audio.get();
        Audio::Set(std::move(audio));
    }
    void TearDown() override {
        // Objects are taken down first, while the audio they may use is still installed.
        Engine::Reset();
        Audio::Set(nullptr);
    }
    // Not owned here; it lets the tests read the list of effects that were played.
    HeadlessAudio* m_Audio = nullptr;
};

TEST_F(EffectComponentTest, ThunderTrailsStayDarkForTheirFirstMomentEachTime) {
    GameObject* g = EffectThunder::MakeTemplate();
    auto* thunder = g->GetComponent<EffectThunder>();
    // The second round shows that the dark moment starts afresh with each activation and is not
    // used up by the first.
    for (int showing = 0; showing < 2; ++showing) {
        g->SetActive(true);
        EXPECT_FALSE(thunder->trailsShown()) << "showing " << showing;
        // Stops two frames short of the hiding time; the four frames run after it end two frames
        // past it. The switch is thus pinned to a narrow window without relying on the exact
        // frame.
        Engine::RunFrames(int(thunder->m_HideTime * 60) - 2);
        EXPECT_FALSE(thunder->trailsShown()) << "showing " << showing;
        Engine::RunFrames(4);
        EXPECT_TRUE(thunder->m_Trail1->activeSelf() && thunder->m_Trail2->activeSelf()) << "showing " << showing;
        g->SetActive(false);
    }
}

TEST_F(EffectComponentTest, WaveRainbowShowsForItsTimeEachTimeTheEffectIsShown) {
    PrepareBoardPools();
    GameObject* g = Pools::Spawn("EffectRainbowxRainbow", Vector3{});
    auto* wave = EffectRainbowXrainbow::Of(g);
    ASSERT_NE(wave->m_Rainbow, nullptr);
    EXPECT_TRUE(wave->rainbowShown());
    // Three frames before the time is up the rainbow must still show; five frames later, two past
    // it, it must be hidden.
    Engine::RunFrames(int(wave->m_TimeDestroy * 60) - 3);
    EXPECT_TRUE(wave->rainbowShown());
    Engine::RunFrames(5);
    EXPECT_FALSE(wave->rainbowShown());
    // The effect object still goes back to its pool by itself.
    Engine::RunFrames(60);
    EXPECT_FALSE(Pools::IsSpawned(g));
    // Lent out again, the same copy shows its rainbow again.
    GameObject* again = Pools::Spawn("EffectRainbowxRainbow", Vector3{});
    // Needed for the checks that follow: if the pool handed out another copy, they would say
    // nothing about reuse.
    ASSERT_EQ(again, g);
    EXPECT_EQ(EffectRainbowXrainbow::Of(again), wave);
    EXPECT_TRUE(wave->rainbowShown());
}

struct IconCase {
    S type;
    // Otherwise the position of the expected picture in the candy icon list.
    int icon;  // -1: icon and rainbow hidden
};

TEST_F(EffectComponentTest, RainbowBoosterLookShowsTheIconOfTheSpecialItMakes) {
    PrepareBoardPools();
    GameObject* g = Pools::Spawn("EffectRainbow", Vector3{});
    EffectRainbow* look = EffectRainbow::Of(g);
    ASSERT_NE(look->m_Rainbow, nullptr);
    ASSERT_NE(look->m_Icon, nullptr);
    // NONE stands between two visible types and again at the end, so the look has to hide and come
    // back on the same object, with nothing left over from the previous call.
    const IconCase cases[] = {{S::VERTICAL, 2}, {S::NONE, -1},   {S::HORIZONTAL, 3},
                              {S::BOMB, 4},     {S::RAINBOW, 1}, {S::NONE, -1}};
    for (const IconCase& c : cases) {
        look->Setup(c.type);
        if (c.icon < 0) {
            EXPECT_FALSE(look->m_Icon->enabled()) << EnumText(c.type);
            EXPECT_FALSE(look->m_Rainbow->activeSelf()) << EnumText(c.type);
        } else {
            EXPECT_TRUE(look->m_Icon->enabled()) << EnumText(c.type);
            EXPECT_TRUE(look->m_Rainbow->activeSelf()) << EnumText(c.type);
            EXPECT_EQ(look->m_Icon->sprite, PieceArt::Pic("m_ListCandyIcon", 0, c.icon)) << EnumText(c.type);
            // Were both pictures missing, the comparison before this would still pass.
            EXPECT_FALSE(look->m_Icon->sprite.empty());
        }
    }
}

TEST_F(EffectComponentTest, FireworkRisesThenBurstsFiveTimesAtTheEffectVolume) {
    PlayerPrefs::Set(nullptr);
    // The order matters: creating the manager, letting one frame run its start, then setting the
    // volume. Set any earlier, the 0.4 would be replaced by the stored volume that the start
    // reads.
    SoundManager::Instance();
    Engine::Frame();  // the sound manager starts and reads its stored volumes
    SoundManager::Instance()->SettingSound(0.4f);
    GameObject* g = FireWorks::MakeTemplate();
    auto* fw = g->GetComponent<FireWorks>();
    for (int showing = 0; showing < 2; ++showing) {
        // The list grows with each sound, so it is emptied to let the second showing count from
        // zero.
        m_Audio->effects.clear();
        std::vector<double> times;
        g->SetActive(true);
        const double start = Time::time;
        size_t seen = 0;
        Engine::RunUntil(
            [&] {
                // Gives each sound added since the last check the current time, which keeps
                // times[i] in step with effects[i].
                for (; seen < m_Audio->effects.size(); ++seen) times.push_back(Time::time);
                // One rise and five bursts.
                return m_Audio->effects.size() >= 6;
            },
            5 * 60);
        ASSERT_EQ(m_Audio->effects.size(), 6u) << "showing " << showing;
        const auto& played = m_Audio->effects;
        EXPECT_TRUE(played[0].clip == "FireworkRise1" || played[0].clip == "FireworkRise2") << played[0].clip;
        // The rise sounds on activation itself, before any time has passed.
        EXPECT_EQ(times[0], start);
        EXPECT_NEAR(times[1] - start, fw->timeExplore[0], 2 * kFrame);
        for (size_t i = 1; i < played.size(); ++i) {
            EXPECT_TRUE(played[i].clip == "FireworkExplode1" || played[i].clip == "FireworkExplode2") << played[i].clip;
            // The step from sound 0 to sound 1 is the rise, checked above against its own time;
            // the gap limits apply from the second burst on.
            if (i > 1) {
                EXPECT_GE(times[i] - times[i - 1], FireWorks::kMinGap - 1e-6);
                EXPECT_LE(times[i] - times[i - 1], FireWorks::kMaxGap + kFrame + 1e-6);
            }
        }
        // The volume set through the manager must reach the rise and the bursts alike.
        for (const auto& p : played) EXPECT_FLOAT_EQ(p.volume, 0.4f);
        Engine::RunFrames(60);
        EXPECT_EQ(m_Audio->effects.size(), 6u) << "nothing more after the fifth burst";
        // Switching it off is what lets the next round start the whole sequence again.
        g->SetActive(false);
    }
}
