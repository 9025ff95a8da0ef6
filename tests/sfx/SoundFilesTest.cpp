// The generated sounds as the game will load them: every file present and
// well-formed, of a sensible length, clean at the edges, matched in level,
// the music loop seamless, and the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "SfxSupport.h"

namespace {

using namespace sfxtest;

enum class Kind { Effect, Tune, Loop };

struct Expected {
    const char* name;
    Kind kind;
    double minSeconds, maxSeconds;
};

// One row per clip the game asks for: every sound name, the fireworks'
// rising and bursting clips, the start-up tune and the background loop.
const Expected kClips[] = {
    {"ButtonClick", Kind::Effect, 0.05, 0.4},
    {"CandyDrop", Kind::Effect, 0.1, 0.6},
    {"CandyBreak", Kind::Effect, 0.15, 0.8},
    {"BalloonBreak", Kind::Effect, 0.2, 0.9},
    {"WoodBoxBreak", Kind::Effect, 0.2, 1.0},
    {"BubbleBreak", Kind::Effect, 0.2, 1.0},
    {"BasketBreak", Kind::Effect, 0.2, 1.0},
    {"VH", Kind::Effect, 0.3, 1.2},
    {"Bomb", Kind::Effect, 0.6, 2.0},
    {"Rainbow", Kind::Effect, 0.8, 2.5},
    {"Lighting", Kind::Effect, 0.15, 0.8},
    {"Collect", Kind::Effect, 0.15, 0.8},
    {"CreateSpecial", Kind::Effect, 0.4, 1.5},
    {"CombineSpecial", Kind::Effect, 0.6, 2.0},
    {"Star", Kind::Effect, 0.4, 1.5},
    {"Win", Kind::Effect, 1.8, 4.0},
    {"Lose", Kind::Effect, 1.2, 3.5},
    {"Nomove", Kind::Effect, 0.5, 2.0},
    {"Warning", Kind::Effect, 0.3, 1.2},
    {"NoMatch", Kind::Effect, 0.08, 0.4},
    {"RainbowxRainbow", Kind::Effect, 1.2, 3.5},
    {"IronBoxBreak", Kind::Effect, 0.3, 1.2},
    {"GhostBreak", Kind::Effect, 0.3, 1.5},
    {"SnowBreak", Kind::Effect, 0.2, 1.0},
    {"UI_Close", Kind::Effect, 0.1, 0.8},
    {"UI_Open", Kind::Effect, 0.1, 0.8},
    {"Open_Ads", Kind::Effect, 0.6, 2.5},
    {"GainHeart", Kind::Effect, 0.5, 2.0},
    {"Star2", Kind::Effect, 0.4, 1.5},
    {"Star3", Kind::Effect, 0.4, 1.5},
    {"CombineVHBomb", Kind::Effect, 0.6, 2.0},
    {"CombineBombBomb", Kind::Effect, 0.8, 2.5},
    {"VH_BOMB", Kind::Effect, 0.3, 1.0},
    {"FireworkRise1", Kind::Effect, 0.6, 2.0},
    {"FireworkRise2", Kind::Effect, 0.6, 2.0},
    {"FireworkExplode1", Kind::Effect, 0.8, 2.5},
    {"FireworkExplode2", Kind::Effect, 0.8, 2.5},
    // The tune is followed by the music 9 s after start-up; it must be over.
    {"StartUp", Kind::Tune, 6.0, 8.95},
    {"BGMusic", Kind::Loop, 30.0, 60.0},
};

constexpr int kRate = 44100;

class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string log;
        auto dir = SharedClips(log);
        s_Error = log;
        if (dir) {
            s_Dir = *dir;
            for (const Expected& e : kClips) s_Wavs[e.name] = LoadWav(*dir / (std::string(e.name) + ".wav"));
        }
    }
    void SetUp() override { ASSERT_TRUE(s_Error.empty()) << s_Error; }

    static const Wav& Get(const char* name) { return s_Wavs.at(name); }

    static inline fs::path s_Dir;
    static inline std::string s_Error;
    static inline std::map<std::string, Wav> s_Wavs;
};

TEST_F(SoundFiles, EveryClipIsWrittenAsWellFormedPcm) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        const Wav& w = Get(e.name);
        ASSERT_EQ(w.error, "") << e.name << ".wav";
        EXPECT_EQ(w.sampleRate, kRate);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.channels, e.kind == Kind::Effect ? 1 : 2) << "effects are mono, music stereo";
        EXPECT_GE(w.Seconds(), e.minSeconds);
        EXPECT_LE(w.Seconds(), e.maxSeconds);
    }
    // Nothing else in the folder: no half-written files, no strays.
    std::set<std::string> expected, found;
    for (const Expected& e : kClips) expected.insert(std::string(e.name) + ".wav");
    for (const auto& entry : fs::directory_iterator(s_Dir))
        if (entry.path().filename() != "done") found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

TEST_F(SoundFiles, NoClippingNoOffsetAndNeverSilent) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        const Wav& w = Get(e.name);
        ASSERT_EQ(w.error, "");
        int fullScale = 0;
        for (int16_t v : w.raw) fullScale += (v >= 32767 || v <= -32767) ? 1 : 0;
        EXPECT_EQ(fullScale, 0) << "samples at full scale";
        for (const auto& ch : w.channel) {
            EXPECT_LT(PeakOf(ch), 0.95f) << "no headroom left";
            EXPECT_GT(PeakOf(ch), 0.05f) << "next to silent";
            EXPECT_LT(std::fabs(MeanOf(ch)), 0.002) << "DC offset";
        }
    }
}

// Effects are matched on their loudest moment, so none jumps out of the mix or
// gets lost in it; the music sits underneath them.
TEST_F(SoundFiles, EffectsSitTogetherAndTheMusicSitsBelowThem) {
    std::vector<double> effectLevels;
    for (const Expected& e : kClips) {
        if (e.kind != Kind::Effect) continue;
        SCOPED_TRACE(e.name);
        const Wav& w = Get(e.name);
        ASSERT_EQ(w.error, "");
        double level = Db(LoudestRms(w.channel[0], kRate / 20));
        EXPECT_GT(level, -26.0);
        EXPECT_LT(level, -6.0);
        effectLevels.push_back(level);
    }
    ASSERT_FALSE(effectLevels.empty());
    std::sort(effectLevels.begin(), effectLevels.end());
    EXPECT_LT(effectLevels.back() - effectLevels.front(), 14.0) << "effects spread too far apart in level";
    double median = effectLevels[effectLevels.size() / 2];
    for (const char* music : {"StartUp", "BGMusic"}) {
        SCOPED_TRACE(music);
        const Wav& w = Get(music);
        ASSERT_EQ(w.error, "");
        double level = Db(std::max(RmsOf(w.channel[0]), RmsOf(w.channel[1])));
        EXPECT_LT(level, median - 3.0);
        EXPECT_GT(level, -40.0);
    }
}

// The effects and the tune start and stop in silence: the very first and last
// samples are at zero and the tail has died away instead of being cut off.
TEST_F(SoundFiles, OneShotsStartAndEndInSilence) {
    for (const Expected& e : kClips) {
        if (e.kind == Kind::Loop) continue;
        SCOPED_TRACE(e.name);
        const Wav& w = Get(e.name);
        ASSERT_EQ(w.error, "");
        for (const auto& ch : w.channel) {
            ASSERT_GT(ch.size(), 64u);
            EXPECT_LT(std::fabs(ch.front()), 0.002f);
            EXPECT_LT(std::fabs(ch.back()), 0.002f);
            // No step into the first samples or out of the last ones.
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_LT(std::fabs(ch[i]), 0.02f) << "sample " << i;
                EXPECT_LT(std::fabs(ch[ch.size() - 1 - i]), 0.02f) << "sample " << i << " from the end";
            }
            float peak = PeakOf(ch);
            size_t tail = kRate / 50;  // 20 ms
            double tailPeak = 0;
            for (size_t i = ch.size() - tail; i < ch.size(); ++i)
                tailPeak = std::max(tailPeak, static_cast<double>(std::fabs(ch[i])));
            EXPECT_LT(Db(tailPeak / peak), -30.0) << "the end is cut off while still sounding";
        }
    }
}

// Played in a loop, the music's last sample runs into its first: that join
// must be as smooth as any other point, and the end must still be sounding
// (tails wrap round instead of fading out and in again).
TEST_F(SoundFiles, MusicLoopJoinsItsStartSmoothly) {
    const Wav& w = Get("BGMusic");
    ASSERT_EQ(w.error, "");
    for (size_t c = 0; c < w.channel.size(); ++c) {
        SCOPED_TRACE(c == 0 ? "left" : "right");
        const auto& s = w.channel[c];
        const size_t n = s.size();
        const size_t span = kRate / 100;  // 10 ms either side of the join
        ASSERT_GT(n, 4 * span);
        // The loop as it plays: the end followed by the start.
        std::vector<float> around(s.end() - static_cast<long>(span), s.end());
        around.insert(around.end(), s.begin(), s.begin() + static_cast<long>(span));
        // How far each sample departs from a straight-line guess from the two
        // before it. A click at the join shows up as a departure far larger
        // than in the stretch leading up to it. (The stretch after the join is
        // no yardstick: the top of the loop starts new notes and drums.)
        auto departure = [&](size_t i) { return std::fabs(around[i] - (2 * around[i - 1] - around[i - 2])); };
        float roughestBefore = 0;
        for (size_t i = 2; i + 4 < span; ++i) roughestBefore = std::max(roughestBefore, departure(i));
        for (size_t i = span - 1; i <= span + 1; ++i)
            EXPECT_LE(departure(i), std::max(0.002f, 2.0f * roughestBefore))
                << "join sample " << static_cast<int>(i - span);
        EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f);
        // The level right before the join is like the level right after it.
        double before = RmsOf(s, n - 4 * span, n), after = RmsOf(s, 0, 4 * span);
        double whole = RmsOf(s);
        EXPECT_GT(before, 0.2 * whole) << "the loop fades out before its end";
        EXPECT_GT(after, 0.2 * whole) << "the loop fades in at its start";
    }
    // A loop that comes round on the beat: a whole number of 120 bpm bars.
    EXPECT_EQ(w.Frames() % static_cast<size_t>(kRate * 2), 0u);
}

TEST_F(SoundFiles, TwoRunsWriteIdenticalBytes) {
    TempDir again("again");
    RunResult r = RunTool({"--out", again.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        std::string file = std::string(e.name) + ".wav";
        auto first = ReadBytes(s_Dir / file);
        auto second = ReadBytes(again.Path() / file);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == second) << file << " differs between runs";
    }
}

}  // namespace
