/*
 * Runs small coroutines through the sequence scheduler and checks in which frame, and in what
 * order, their steps land. The coroutines append to a trace or raise a counter between waits; the
 * tests start them with Sequences::Start and then move time on by whole engine frames. Results
 * come back through references, so whatever a coroutine writes to has to live for as long as it
 * can still be resumed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sequence.h"
#include "platform/Time.h"

namespace {

class SequenceTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    std::vector<std::string> trace;
};

Co coSteps(std::vector<std::string>& trace) {
    trace.push_back("a");
    co_await NextFrame();
    trace.push_back("b");
    co_await WaitForSeconds(0.1f);
    trace.push_back("c");
}

TEST_F(SequenceTest, FirstStepRunsInsideTheCaller) {
    Sequences::Start(coSteps(trace));
    ASSERT_EQ(trace, (std::vector<std::string>{"a"}));
    Engine::Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
    // 0.1 s at 60 fps: resumes on the sixth frame after the wait began.
    for (int i = 0; i < 5; ++i) Engine::Frame();
    EXPECT_EQ(trace.size(), 2u);
    Engine::Frame();
    EXPECT_EQ(trace.back(), "c");
}

// The tag is taken by value so that the coroutine keeps its own copy across the wait; a reference
// to the temporary made from the literal would be dead by the time the sequence resumes.
Co coWaitScaled(std::vector<std::string>& trace, std::string tag, float s) {
    co_await WaitForSeconds(s);
    trace.push_back(tag);
}
Co coWaitReal(std::vector<std::string>& trace, std::string tag, float s) {
    co_await WaitForSecondsRealtime(s);
    trace.push_back(tag);
}

TEST_F(SequenceTest, ShorterWaitsEndFirstAndTimeScaleOnlySlowsScaledWaits) {
    // At half speed a scaled wait lasts twice as long in real time: 0.1 ends at 0.2 s and 0.5 at
    // 1.0 s, with the unscaled 0.6 between them, which is not the order they are started in.
    Time::timeScale = 0.5f;
    Sequences::Start(coWaitScaled(trace, "scaled0.5", 0.5f));
    Sequences::Start(coWaitReal(trace, "real0.6", 0.6f));
    Sequences::Start(coWaitScaled(trace, "scaled0.1", 0.1f));
    Engine::RunFrames(120);  // two seconds of real time, one of game time
    EXPECT_EQ(trace, (std::vector<std::string>{"scaled0.1", "real0.6", "scaled0.5"}));
}

Co coInner(std::vector<std::string>& trace) {
    trace.push_back("inner-start");
    co_await NextFrame();
    trace.push_back("inner-end");
}
Co coOuter(std::vector<std::string>& trace) {
    trace.push_back("outer-start");
    // The wait inside the inner sequence holds this one up too; once the inner ends, the outer
    // goes on within the same frame.
    co_await coInner(trace);
    trace.push_back("outer-end");
    co_await WaitForEndOfFrame();
    trace.push_back("outer-eof");
}

TEST_F(SequenceTest, NestedSequenceRunsAsAStepAndEndOfFrameResumesTheSameFrame) {
    Sequences::Start(coOuter(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer-start", "inner-start"}));
    Engine::Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end", "outer-eof"}));
}

Co coForever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(SequenceTest, StopEndsASequenceAndDeactivationEndsBoundOnes) {
    int free = 0, bound = 0;
    Coroutine h = Sequences::Start(coForever(free));
    GameObject* go = GameObject::Create("owner");
    GameObject* child = GameObject::Create("child", go);
    Coroutine b = Sequences::Start(coForever(bound), child, "coForever");
    Engine::RunFrames(3);
    // One tick inside Start and one for each frame: 1 + 3 = 4.
    EXPECT_EQ(free, 4);
    EXPECT_EQ(bound, 4);
    h.Stop();
    go->SetActive(false);  // the parent: the child leaves the hierarchy too
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    Engine::RunFrames(3);
    EXPECT_EQ(free, 4);
    EXPECT_EQ(bound, 4);
    // An inactive owner refuses to start one.
    EXPECT_FALSE(Sequences::Start(coForever(bound), child, "late").IsRunning());
}

Co coStopsItself(Coroutine& self, int& after) {
    co_await NextFrame();
    // Start has returned by the time this step runs, so self holds this sequence's handle; during
    // the first step it would still be the default-constructed one.
    self.Stop();
    ++after;  // the current step still finishes
    co_await NextFrame();
    ++after;
}

TEST_F(SequenceTest, SelfStopTakesEffectAtTheNextWait) {
    Coroutine self;
    int after = 0;
    self = Sequences::Start(coStopsItself(self, after));
    Engine::RunFrames(4);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self.IsRunning());
}

Co coThrows() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}
// The exception crosses the co_await into this outer sequence, and the log is expected to carry
// the name given to Start.
Co coWrapsThrow() { co_await coThrows(); }

TEST_F(SequenceTest, ExceptionsAreLoggedWithTheSequenceName) {
    LogCapture log;
    Coroutine h = Sequences::Start(coWrapsThrow(), nullptr, "coWrapsThrow");
    Engine::Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("coWrapsThrow"));
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(SequenceTest, WaitUntilGoesOnAtOnceWhenTrueAndAwaitingAHandleWaitsForIt) {
    bool flag = false;
    // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
    // named local that outlives the waits.
    auto waiter = [&]() -> Co {
        co_await WaitUntil([] { return true; });
        trace.push_back("immediate");
        co_await WaitUntil([&] { return flag; });
        trace.push_back("flag");
    };
    Coroutine w = Sequences::Start(waiter());
    EXPECT_EQ(trace, (std::vector<std::string>{"immediate"}));
    auto follower = [&](Coroutine target) -> Co {
        co_await target;
        trace.push_back("after-target");
    };
    Sequences::Start(follower(w));
    Engine::RunFrames(2);
    flag = true;
    Engine::RunFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"immediate", "flag", "after-target"}));
}

}  // namespace
