/*
 * Checks how a tween sequence places its steps on a timeline and plays them. Each test builds a
 * sequence on the fixture's piece or on local floats, advances the engine by frames, and compares
 * the values and the order of callbacks with times worked out by hand. A plain frame lasts 1/60 s,
 * so 30 frames are half a second. Sequences are assembled before the first frame runs, because a
 * started one takes no more steps. Resetting the engine after each test keeps its tweens out of
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {

class TweenTimeline : public ::testing::Test {
protected:
    void SetUp() override { g = GameObject::Create("piece"); }
    void TearDown() override { Engine::Reset(); }
    float Rot() const { return g->transform.localRotation; }
    GameObject* g = nullptr;
    std::vector<std::string> trace;
};

// The no-match wobble: four relative turns that add up to nothing.
TweenSequence Wobble(GameObject* g) {
    // Each step turns at 500 degrees a second, and the durations add up to 0.18 s. The sequence is
    // returned before any frame has run, so a caller can still set its loops.
    TweenSequence s = Tweens::Sequence();
    s.Append(Tweens::RotateLocal(g, 15, 0.03f).SetRelative().SetEase(Ease::Linear))
        .Append(Tweens::RotateLocal(g, -30, 0.06f).SetRelative().SetEase(Ease::Linear))
        .Append(Tweens::RotateLocal(g, 30, 0.06f).SetRelative().SetEase(Ease::Linear))
        .Append(Tweens::RotateLocal(g, -15, 0.03f).SetRelative().SetEase(Ease::Linear));
    return s;
}

TEST_F(TweenTimeline, AppendedRelativeStepsChainFromWhereTheLastOneEnded) {
    TweenSequence s = Wobble(g);
    EXPECT_NEAR(s.Duration(), 0.18f, 1e-6f);
    // Each frame is exactly as long as one step, so the rotation is read at every turning point:
    // 15, 15 - 30, -15 + 30, 15 - 15.
    const std::pair<float, float> steps[] = {{0.03f, 15}, {0.06f, -15}, {0.06f, 15}, {0.03f, 0}};
    for (auto [dt, expected] : steps) {
        Engine::Frame(dt);
        EXPECT_NEAR(Rot(), expected, 1e-3f);
    }
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Rot(), 0.f);
}

TEST_F(TweenTimeline, ALongFrameRunsEveryStepInOrder) {
    // One frame longer than the whole wobble: every step still starts from the
    // end of the one before, so it lands back on 0.
    g->transform.localRotation = 40;
    // From 40 the steps pass through 55, 25 and 55 back to 40. If every step took 40 as its start,
    // the last would end at 25.
    TweenSequence s = Wobble(g);
    Engine::Frame(1.f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Rot(), 40.f);
}

TEST_F(TweenTimeline, AppendJoinInsertAndCallbacksKeepTheirPlaces) {
    // The label is captured by value, since the callback runs long after the call that made it has
    // returned.
    auto mark = [this](std::string m) { return [this, m] { trace.push_back(m); }; };
    float a = 0, b = 0, c = 0, d = 0;
    auto value = [](float& v, float seconds) {
        return Tweens::Value(0.f, 1.f, seconds, [&v](float x) { v = x; }).SetEase(Ease::Linear);
    };
    TweenSequence s = Tweens::Sequence();
    // Join starts with the step appended last, at 0, and AppendInterval moves the end on to 0.75.
    // Insert and InsertCallback take absolute times, and here both fall inside the timeline, so
    // the duration stays at 1.25.
    s.AppendCallback(mark("begin"))
        .Append(value(a, 0.5f).OnComplete(mark("a")))        // 0.0 - 0.5
        .Join(value(b, 0.25f).OnComplete(mark("b")))         // 0.0 - 0.25
        .AppendInterval(0.25f)                               // 0.5 - 0.75
        .Append(value(c, 0.5f).OnComplete(mark("c")))        // 0.75 - 1.25
        .Insert(0.1f, value(d, 0.2f).OnComplete(mark("d")))  // 0.1 - 0.3
        .InsertCallback(1.f, mark("at 1"))
        .AppendCallback(mark("end"));
    s.OnComplete(mark("sequence"));
    EXPECT_NEAR(s.Duration(), 1.25f, 1e-6f);

    Engine::RunFrames(12);  // 0.2 s
    // At 0.2 s, a is 0.2 / 0.5, b is 0.2 / 0.25, and d, which started at 0.1, is 0.1 / 0.2.
    EXPECT_NEAR(a, 0.4f, 1e-3f);
    EXPECT_NEAR(b, 0.8f, 1e-3f);
    EXPECT_NEAR(d, 0.5f, 1e-3f);
    EXPECT_EQ(c, 0.f);
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    Engine::RunFrames(30);  // 0.7 s: a done, inside the interval
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(c, 0.f);
    Engine::RunFrames(15);  // 0.95 s
    EXPECT_NEAR(c, 0.4f, 1e-3f);
    Engine::RunFrames(18);  // 1.25 s
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(c, 1.f);
    // Three entries share the time 1.25: the step's own completion comes first, then the callback
    // appended after it, then the completion of the whole sequence.
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "b", "d", "a", "at 1", "c", "end", "sequence"}));
}

TEST_F(TweenTimeline, LoopingSequencesRewindTheirStepsOrPlayThemBack) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        float endRotation;
        int beginCallbacks;
    };
    // Restart rewinds to 0 before each pass, so three loops end at 90, not 270, and the opening
    // callback runs each time. Yoyo plays every second pass backwards without calling it, so two
    // loops count 1 and three count 2.
    const Case cases[] = {
        {"restart", LoopType::Restart, 3, 90, 3},
        {"yoyo even", LoopType::Yoyo, 2, 0, 1},
        {"yoyo odd", LoopType::Yoyo, 3, 90, 2},
    };
    for (const auto& c : cases) {
        // The steps are relative, so the rotation left by the previous case would shift every
        // expected value.
        g->transform.localRotation = 0;
        int begins = 0, completions = 0;
        TweenSequence s = Tweens::Sequence();
        s.AppendCallback([&] { ++begins; })
            .Append(Tweens::RotateLocal(g, 45, 0.25f).SetRelative().SetEase(Ease::Linear))
            .Append(Tweens::RotateLocal(g, 45, 0.25f).SetRelative().SetEase(Ease::Linear));
        s.SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Engine::RunFrames(45);  // 0.75 s: half way through the second loop
        // Both loop types agree here: Restart is climbing from 0 to 90 and Yoyo is coming back
        // from 90 to 0.
        EXPECT_NEAR(Rot(), 45.f, 1e-2f) << c.name;
        Engine::RunFrames(c.loops * 30 - 45);
        EXPECT_FALSE(s.IsActive()) << c.name;
        EXPECT_EQ(Rot(), c.endRotation) << c.name;
        EXPECT_EQ(begins, c.beginCallbacks) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(TweenTimeline, EndlessSequenceUntilItsObjectIsPutAway) {
    // The rainbow wobble repeats until the piece goes back to its pool.
    TweenSequence s = Wobble(g);
    s.SetLoops(-1);
    // Ten seconds is about 55 passes, enough for any error carried from one loop to the next to
    // push the swing past 15 degrees.
    Engine::RunFrames(600);
    EXPECT_TRUE(s.IsActive());
    EXPECT_LE(std::abs(Rot()), 15.001f);
    g->SetActive(false);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTimeline, CompletingJumpsEveryStepToItsEnd) {
    float v = 0;
    int calls = 0;
    TweenSequence s = Tweens::Sequence();
    s.Append(Tweens::MoveLocalX(g, 3.f, 1.f))
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::Value(0.f, 7.f, 1.f, [&](float x) { v = x; }))
        .Join(Tweens::Scale(g, 2.f, 0.5f));
    // Only the first step has begun by now, so Complete must also carry out the later steps and
    // the callback.
    Engine::RunFrames(5);
    s.Complete();
    EXPECT_EQ(g->transform.localPosition.x, 3.f);
    EXPECT_EQ(v, 7.f);
    EXPECT_EQ(g->transform.localScale.x, 2.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTimeline, OnlyFreshTweensCanBePlacedAndOnlyBeforeItRuns) {
    LogCapture log;
    Tween running = Tweens::MoveLocalX(g, 1.f, 1.f);
    Engine::Frame();
    TweenSequence s = Tweens::Sequence();
    // The refused tween takes up no time in s, so the scale appended next starts at 0 and the
    // duration below is 0.5.
    s.Append(running);  // already started: stays on its own
    EXPECT_TRUE(log.Contains("fresh"));
    s.Append(Tweens::Scale(g, 2.f, 0.5f));
    Engine::Frame();
    // The log already holds the earlier refusal, so only a growing line count shows that this one
    // was logged too.
    size_t lines = log.lines.size();
    s.Append(Tweens::RotateLocal(g, 90, 0.5f));  // too late
    EXPECT_GT(log.lines.size(), lines);
    EXPECT_NEAR(s.Duration(), 0.5f, 1e-6f);
    Engine::RunFrames(60);
    EXPECT_EQ(g->transform.localPosition.x, 1.f);
    EXPECT_EQ(g->transform.localScale.x, 2.f);

    // A sequence cannot end up inside itself.
    log.Clear();
    TweenSequence outer = Tweens::Sequence();
    TweenSequence inner = Tweens::Sequence();
    inner.Append(Tweens::MoveLocalY(g, 1.f, 0.1f));
    outer.Append(inner);
    // Outer already holds inner, so this would close a loop; the next line tries the direct case.
    // Each refusal logs one line.
    inner.Append(outer);
    outer.Append(outer);
    EXPECT_EQ(log.lines.size(), 2u);
    Engine::RunFrames(10);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_EQ(g->transform.localPosition.y, 1.f);
}

TEST_F(TweenTimeline, SequencesNestAndDelaysShiftTheirSteps) {
    float inner = 0;
    TweenSequence in = Tweens::Sequence();
    in.Append(Tweens::Value(0.f, 1.f, 0.25f, [&](float x) { inner = x; }).SetEase(Ease::Linear));
    TweenSequence out = Tweens::Sequence();
    out.Append(Tweens::MoveLocalX(g, 1.f, 0.25f).SetDelay(0.25f).SetEase(Ease::Linear)).Append(in);
    EXPECT_NEAR(out.Duration(), 0.75f, 1e-6f);
    // 14 frames are 0.233 s, just short of the 0.25 s delay. The delay counts towards the step's
    // length, so the nested sequence starts at 0.5 s, after 30 frames.
    Engine::RunFrames(14);
    EXPECT_EQ(g->transform.localPosition.x, 0.f);  // inside the step's delay
    Engine::RunFrames(16);
    EXPECT_EQ(g->transform.localPosition.x, 1.f);
    EXPECT_NEAR(inner, 0.f, 1e-3f);
    Engine::RunFrames(8);
    // 8 frames are 0.133 s of the nested 0.25 s, which is 8 / 15.
    EXPECT_NEAR(inner, 8 / 15.f, 0.02f);
    Engine::RunFrames(7);
    EXPECT_EQ(inner, 1.f);
    EXPECT_FALSE(out.IsActive());
}

}  // namespace
