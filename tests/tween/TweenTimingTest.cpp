/*
 * Checks when tweens start, update, loop, complete and stop, by running an exact number of frames
 * and looking at the object, the handle and the callbacks. One frame is 1/60 s, so most tests stop
 * one frame before an expected event, check that it has not happened, then run one more. The
 * fixture provides a fresh object and a trace that callbacks append to, and resets the engine
 * afterwards. Callbacks capture test locals by reference, so they must not run after the test body
 * has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace {

class TweenTiming : public ::testing::Test {
protected:
    void SetUp() override { piece = GameObject::Create("piece"); }
    void TearDown() override { Engine::Reset(); }
    // Local x, which is also the world x as long as the piece has no parent.
    float X() const { return piece->transform.localPosition.x; }
    GameObject* piece = nullptr;
    std::vector<std::string> trace;
};

// The frame numbers in the trace assume that the frame count stands at 0 when the test begins. A
// delay of 30 frames and a move of 60 then give a start at 30 and an end at 90.
TEST_F(TweenTiming, DelayThenMoveThenCompleteInThatOrder) {
    int updates = 0;
    Tween t = Tweens::Move(piece, {6, 0, 0}, 1.f)
                  .SetDelay(0.5f)
                  .SetEase(Ease::Linear)
                  .OnStart([&] { trace.push_back("start@" + std::to_string(Time::frameCount)); })
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { trace.push_back("complete@" + std::to_string(Time::frameCount)); });
    Engine::RunFrames(29);  // 0.483 s: still waiting out the delay
    EXPECT_EQ(X(), 0.f);
    EXPECT_FALSE(t.IsStarted());
    EXPECT_EQ(updates, 0);
    Engine::Frame();  // 0.5 s
    EXPECT_TRUE(t.IsStarted());
    EXPECT_EQ(trace, (std::vector<std::string>{"start@30"}));
    Engine::RunFrames(30);  // 1.0 s: half way
    EXPECT_NEAR(X(), 3.f, 1e-3f);
    Engine::RunFrames(29);  // 1.483 s
    EXPECT_TRUE(t.IsActive());
    EXPECT_LT(X(), 6.f);
    Engine::Frame();  // 1.5 s
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(X(), 6.f);  // exactly on the end
    EXPECT_EQ(trace, (std::vector<std::string>{"start@30", "complete@90"}));
    // Both the starting and the ending frame send an update: 90 - 30 + 1 = 61.
    EXPECT_EQ(updates, 61);  // frames 30..90
    // Further frames must not bring more callbacks from a finished tween.
    Engine::RunFrames(10);
    EXPECT_EQ(updates, 61);
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(TweenTiming, EndsInTheSameFrameAsAnEqualWaitInASequence) {
    // A sequence that starts a tween and waits the same time sees it ended
    // when it goes on after the tween's end-of-frame.
    bool endedWhenWaitOver = false;
    // The lambda needs a name that outlives the sequence. A coroutine lambda's captures live in
    // the lambda object and not in the coroutine's frame, so calling a temporary one would leave
    // the resumed body with dead captures.
    auto co = [&]() -> Co {
        Tween t = Tweens::Scale(piece, 2.f, 0.4f);
        co_await WaitForSeconds(0.4f);
        // The wait may be over before the tween has had its update in that frame. Waiting for the
        // end of the frame makes the check independent of which goes first.
        co_await WaitForEndOfFrame();
        endedWhenWaitOver = !t.IsActive() && piece->transform.localScale.x == 2.f;
    };
    Sequences::Start(co());
    // 0.4 s is 24 frames; the other 6 are slack.
    Engine::RunFrames(30);
    EXPECT_TRUE(endedWhenWaitOver);
}

TEST_F(TweenTiming, TakesItsStartValueWhenItsDelayIsOver) {
    Tween t = Tweens::MoveLocal(piece, {4, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    Engine::RunFrames(5);
    piece->transform.localPosition = {2, 0, 0};  // moved by someone during the delay
    Engine::RunFrames(10);                       // 0.25 s: starts from x = 2
    // Had the start been taken when the tween was made, x would be back at 0 here and at 2 half
    // way.
    EXPECT_NEAR(X(), 2.f, 1e-3f);
    Engine::RunFrames(15);  // half of the move from 2 to 4
    EXPECT_NEAR(X(), 3.f, 1e-3f);
}

// One way to kill a tween at a quarter of its run: where x must stay and how often OnComplete must
// have run.
struct KillCase {
    const char* name;
    bool complete;
    float expectX;
    int expectCompletions;
};

TEST_F(TweenTiming, KillStopsWhereItIsOrJumpsToTheEnd) {
    const KillCase cases[] = {
        {"kill", false, 2.5f, 0},
        {"kill and complete", true, 10.f, 1},
    };
    for (const auto& c : cases) {
        // Move starts from where the object stands, so the previous case's end would spoil the
        // expected 2.5.
        piece->transform.localPosition = {};
        int completions = 0;
        Tween t = Tweens::Move(piece, {10, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        // 15 of 60 frames, linear: a quarter of 10 is 2.5.
        Engine::RunFrames(15);
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive()) << c.name;
        EXPECT_NEAR(X(), c.expectX, 1e-3f) << c.name;
        // Runs well past the planned end, so a tween that was still alive would show up as
        // movement or a late completion.
        Engine::RunFrames(60);
        EXPECT_NEAR(X(), c.expectX, 1e-3f) << c.name << ": moved after the kill";
        EXPECT_EQ(completions, c.expectCompletions) << c.name;
        t.Kill(true);  // a second kill does nothing
        t.Complete();
        EXPECT_EQ(completions, c.expectCompletions) << c.name;
    }
}

TEST_F(TweenTiming, KillByObjectEndsEveryTweenOfThatObjectOnly) {
    GameObject* other = GameObject::Create("other");
    int done = 0;
    Tweens::Move(piece, {1, 0, 0}, 1.f).OnComplete([&] { ++done; });
    Tweens::Scale(piece, 3.f, 1.f).OnComplete([&] { ++done; });
    Tween survivor = Tweens::Move(other, {5, 0, 0}, 1.f);
    Engine::RunFrames(10);
    EXPECT_TRUE(Tweens::IsTweening(piece));
    // Kill returns how many tweens it ended: the move and the scale, but not the one on the other
    // object. Without the complete flag, OnComplete is not called.
    EXPECT_EQ(Tweens::Kill(piece), 2);
    EXPECT_FALSE(Tweens::IsTweening(piece));
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(survivor.IsActive());
    EXPECT_EQ(Tweens::Kill(piece), 0);

    Tweens::Move(piece, {1, 0, 0}, 1.f).OnComplete([&] { ++done; });
    Tweens::Scale(piece, 3.f, 1.f).OnComplete([&] { ++done; });
    // After a single frame the values are still near their start, so reaching the ends below must
    // come from the kill.
    Engine::Frame();
    EXPECT_EQ(Tweens::Kill(piece, true), 2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(piece->transform.localPosition.x, 1.f);
    EXPECT_EQ(piece->transform.localScale, (Vector3{3, 3, 3}));
}

// One loop setup, with a sample taken on the way and the value left after the last loop. A yoyo
// with an even number of loops ends at its start.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float sampleAt;  // seconds
    float sampleX;   // expected x then
    float endX;      // after all loops
};

TEST_F(TweenTiming, LoopsRestartOrYoyoAndEndOnTheRightSide) {
    // x from 0 to 10 in 0.5 s, linear.
    const LoopCase cases[] = {
        {"once", 1, LoopType::Restart, 0.25f, 5.f, 10.f},
        {"restart x3", 3, LoopType::Restart, 0.6f, 2.f, 10.f},
        {"yoyo x2", 2, LoopType::Yoyo, 0.6f, 8.f, 0.f},
        {"yoyo x3", 3, LoopType::Yoyo, 1.1f, 2.f, 10.f},
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, so each case has to clear the engine and make its
        // own piece.
        Engine::Reset();
        piece = GameObject::Create("piece");
        int completions = 0;
        Tween t = Tweens::MoveLocal(piece, {10, 0, 0}, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        // Adding 0.5 rounds to the nearest frame; plain truncation would lose one if the product
        // came out just below a whole number. For 0.6 s this is 36 frames, 6 into the second loop:
        // x is 2 on a restart and 10 - 2 = 8 on a yoyo.
        Engine::RunFrames(int(c.sampleAt * 60 + 0.5f));
        EXPECT_NEAR(X(), c.sampleX, 1e-3f) << c.name;
        int total = int(0.5f * 60 * c.loops + 0.5f);
        // Stops one frame before the end. For three restarts that is 90 - 36 - 1 = 53 more frames.
        Engine::RunFrames(total - int(c.sampleAt * 60 + 0.5f) - 1);
        EXPECT_TRUE(t.IsActive()) << c.name << ": ended early";
        Engine::Frame();
        EXPECT_FALSE(t.IsActive()) << c.name;
        EXPECT_EQ(X(), c.endX) << c.name;
        // OnComplete belongs to the whole run, not to each loop.
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(TweenTiming, EndlessLoopsRunUntilKilledAndCompleteOnTheirEnd) {
    int completions = 0;
    Tween spin = Tweens::RotateLocal(piece, 360, 1.f).SetEase(Ease::Linear).SetLoops(-1).SetRelative();
    Tween bob = Tweens::MoveLocalY(piece, 1.f, 0.3f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    // 10.25 s: ten full turns and a quarter, hence the 90 degrees below.
    Engine::RunFrames(60 * 10 + 15);
    EXPECT_TRUE(spin.IsActive());
    EXPECT_TRUE(bob.IsActive());
    // Restarting from the start value: never beyond one turn.
    EXPECT_NEAR(piece->transform.localRotation, 90.f, 0.5f);
    // An endless tween has no last loop to jump to, so completing it puts it on its end value, y =
    // 1, whichever way it was moving.
    bob.Complete();
    EXPECT_EQ(piece->transform.localPosition.y, 1.f);
    EXPECT_EQ(completions, 1);
    spin.Kill();
    // The completed bob must not be counted any more either.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTiming, SpeedBasedDurationIsDistanceOverSpeed) {
    struct Case {
        Vector3 from, to;
        float speed;
        int framesToEnd;
    };
    const Case cases[] = {
        {{0, 0}, {3, 4}, 2.f, 150},  // 5 units at 2/s: 2.5 s
        {{1, 1}, {1, -2}, 6.f, 30},  // 3 units at 6/s: 0.5 s
        {{2, 2}, {2, 2}, 1.f, 0},    // nowhere to go: ends at its first update
    };
    for (const auto& c : cases) {
        piece->transform.localPosition = c.from;
        // With SetSpeedBased the third argument is read as units per second instead of seconds.
        Tween t = Tweens::Move(piece, c.to, c.speed).SetSpeedBased().SetEase(Ease::Linear);
        // The case without distance would ask for -1 frames, so the count is held at 0.
        Engine::RunFrames(std::max(c.framesToEnd - 1, 0));
        // Skipped for the case without distance: no frame has run for it yet, and it is expected
        // to end in the very next one.
        if (c.framesToEnd > 0) {
            EXPECT_NEAR(t.Duration(), Vector3::Distance(c.from, c.to) / c.speed, 1e-5f);
            EXPECT_TRUE(t.IsActive());
        }
        Engine::Frame();
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(piece->transform.localPosition, c.to);
    }
    // Rotation speed is in degrees per second.
    Tween r = Tweens::RotateLocal(piece, 90, 180).SetSpeedBased().SetRelative();
    // The duration is read after one update, as it depends on the distance from the start value:
    // 90 degrees at 180 per second is 0.5 s.
    Engine::Frame();
    EXPECT_FLOAT_EQ(r.Duration(), 0.5f);
}

TEST_F(TweenTiming, ScaledTweensFollowTimeScaleAndUnscaledOnesDoNot) {
    GameObject* ui = GameObject::Create("ui");
    // At half speed, 60 frames give the scaled tween 0.5 s, half of its run, and the unscaled one
    // its full second. The scaled one needs 120 frames.
    Time::timeScale = 0.5f;
    Tween scaled = Tweens::MoveLocalX(piece, 1.f, 1.f);
    Tween unscaled = Tweens::MoveLocalX(ui, 1.f, 1.f).SetUnscaledTime();
    Tween delayed = Tweens::DelayedCall(0.5f, [] {}).SetUnscaledTime();
    Engine::RunFrames(30);
    EXPECT_FALSE(delayed.IsActive());  // half a real second
    Engine::RunFrames(30);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_TRUE(scaled.IsActive());
    Engine::RunFrames(60);
    EXPECT_FALSE(scaled.IsActive());

    // A stopped clock holds scaled tweens where they are.
    Time::timeScale = 0;
    piece->transform.localPosition = {};
    Tween frozen = Tweens::MoveLocalX(piece, 1.f, 0.1f);
    // With a running clock this tween would be over after 6 frames.
    Engine::RunFrames(100);
    EXPECT_TRUE(frozen.IsActive());
    EXPECT_EQ(X(), 0.f);
}

TEST_F(TweenTiming, RelativeTweensAddToTheStartValue) {
    piece->transform.localPosition = {1, 2, 0};
    piece->transform.localScale = {2, 2, 1};
    piece->transform.localRotation = 30;
    Tweens::MoveLocal(piece, {1, -1, 0}, 0.2f).SetRelative();
    // In a relative tween z = 0 means no change, so z stays at 1; as an absolute target it would
    // flatten the piece.
    Tweens::Scale(piece, Vector3{0.5f, 0.5f, 0}, 0.2f).SetRelative();
    Tweens::RotateLocal(piece, -45, 0.2f).SetRelative();
    Engine::RunFrames(12);
    EXPECT_EQ(piece->transform.localPosition, (Vector3{2, 1, 0}));
    EXPECT_EQ(piece->transform.localScale, (Vector3{2.5f, 2.5f, 1}));
    EXPECT_EQ(piece->transform.localRotation, -15.f);
}

TEST_F(TweenTiming, SingleAxisMovesLeaveTheOtherAxesToOtherTweens) {
    // This tween ends at frame 30 while the other runs on to frame 60. If either wrote the whole
    // position, it would overwrite the other's axis.
    Tweens::MoveX(piece, 4.f, 0.5f).SetEase(Ease::Linear);
    Tweens::MoveY(piece, -2.f, 1.f).SetEase(Ease::Linear);
    Engine::RunFrames(30);
    EXPECT_EQ(piece->transform.position().x, 4.f);
    EXPECT_NEAR(piece->transform.position().y, -1.f, 1e-3f);
    Engine::RunFrames(30);
    EXPECT_EQ(piece->transform.position(), (Vector3{4, -2, 0}));
}

TEST_F(TweenTiming, WorldMovesHonourTheParent) {
    GameObject* board = GameObject::Create("board");
    board->transform.localPosition = {10, 0, 0};
    board->transform.localScale = {2, 2, 1};
    piece->SetParent(board);
    Tweens::Move(piece, {14, 6, 0}, 0.1f);
    Tweens::RotateLocal(board, 0, 0.1f);  // a second object at the same time
    Engine::RunFrames(6);
    EXPECT_EQ(piece->transform.position(), (Vector3{14, 6, 0}));
    // The world target goes back through the board's offset and scale: (14 - 10) / 2 = 2 and 6 / 2
    // = 3.
    EXPECT_EQ(piece->transform.localPosition, (Vector3{2, 3, 0}));
}

TEST_F(TweenTiming, DelayedCallRunsOnceAfterItsDelayOrAtOnceWhenCompleted) {
    int calls = 0;
    Tween call = Tweens::DelayedCall(0.5f, [&] { ++calls; });
    Engine::RunFrames(29);
    EXPECT_EQ(calls, 0);
    Engine::Frame();
    EXPECT_EQ(calls, 1);
    Engine::RunFrames(60);
    EXPECT_EQ(calls, 1);

    Tween early = Tweens::DelayedCall(5.f, [&] { ++calls; });
    // Completing makes the call at once, without a frame passing.
    early.Complete();
    EXPECT_EQ(calls, 2);
    Tween never = Tweens::DelayedCall(0.1f, [&] { ++calls; });
    never.Kill();
    // 0.1 s is 6 frames, so 20 would have made the call had the kill not stopped it.
    Engine::RunFrames(20);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTiming, ResetEndsEveryTweenAndTheEngineKeepsTweeningAfterwards) {
    int completions = 0;
    Tween t = Tweens::Move(piece, {1, 1, 0}, 1.f).OnComplete([&] { ++completions; });
    Tweens::DelayedCall(0.2f, [&] { ++completions; });
    Engine::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    // Long enough for both tweens to have completed had they survived the reset.
    Engine::RunFrames(60);
    EXPECT_EQ(completions, 0);
    // A new object is made because piece belongs to the scene from before the reset and must not
    // be used any more.
    GameObject* fresh = GameObject::Create("fresh");
    Tweens::Move(fresh, {2, 0, 0}, 0.1f);
    Engine::RunFrames(6);
    EXPECT_EQ(fresh->transform.position().x, 2.f);
}

}  // namespace
