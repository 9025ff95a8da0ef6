#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "platform/Tween.h"

// Tweens whose object goes away. Run under AddressSanitizer these catch any
// touch of freed memory.
namespace {

class TweenLifetime : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

// Starts one of every kind of tween on `g`, each counting its completion.
std::vector<Tween> StartEveryKind(GameObject* g, int& completions) {
    g->AddComponent<SpriteRenderer>();
    auto done = [&completions] { ++completions; };
    std::vector<Tween> v;
    v.push_back(Tweens::Move(g, {3, 3, 0}, 1.f).OnComplete(done));
    v.push_back(Tweens::MoveQuadratic(g, {1, 4, 0}, {2, 0, 0}, 1.f).OnComplete(done));
    v.push_back(Tweens::Path(g, {{0, 0}, {1, 2}, {3, 1}}, 1.f).OnComplete(done));
    v.push_back(Tweens::Scale(g, 2.f, 1.f).OnComplete(done));
    v.push_back(Tweens::RotateLocal(g, 90, 1.f).OnComplete(done));
    v.push_back(Tweens::PunchScale(g, {0.3f, 0.3f, 0}, 1.f).OnComplete(done));
    v.push_back(Tweens::Fade(g, 0, 1.f, true).OnComplete(done));
    v.push_back(Tweens::DelayedCall(0.5f, done).SetLink(g));
    v.push_back(Tweens::To([g] { return g->transform.localScale.y; }, [g](float y) { g->transform.localScale.y = y; },
                           5.f, 1.f)
                    .SetLink(g)
                    .OnComplete(done));
    TweenSequence seq = Tweens::Sequence();
    seq.Append(Tweens::MoveLocalX(g, 1.f, 0.3f)).Append(Tweens::MoveLocalX(g, 0.f, 0.3f)).SetLoops(-1);
    seq.OnComplete(done);
    v.push_back(seq);
    return v;
}

struct EndCase {
    const char* name;
    std::function<void(GameObject* target, GameObject* parent)> end;
};

TEST_F(TweenLifetime, DeactivatedOrDestroyedObjectsKillTheirTweensWithoutCallbacks) {
    const EndCase cases[] = {
        {"deactivate", [](GameObject* g, GameObject*) { g->SetActive(false); }},
        {"deactivate parent", [](GameObject*, GameObject* p) { p->SetActive(false); }},
        {"move under an inactive parent",
         [](GameObject* g, GameObject*) {
             GameObject* hidden = GameObject::Create("hidden");
             hidden->SetActive(false);
             g->SetParent(hidden);
         }},
        {"destroy", [](GameObject* g, GameObject*) { GameObject::Destroy(g); }},
        {"destroy now", [](GameObject* g, GameObject*) { GameObject::DestroyImmediate(g); }},
        {"destroy parent now", [](GameObject*, GameObject* p) { GameObject::DestroyImmediate(p); }},
    };
    for (const auto& c : cases) {
        GameObject* parent = GameObject::Create("parent");
        GameObject* g = GameObject::Create("piece", parent);
        int completions = 0;
        std::vector<Tween> tweens = StartEveryKind(g, completions);
        Engine::RunFrames(10);
        c.end(g, parent);
        for (auto& t : tweens) EXPECT_FALSE(t.IsActive()) << c.name;
        EXPECT_EQ(Tweens::ActiveCount(), 0u) << c.name;
        Engine::RunFrames(90);  // under ASan: nothing touches the freed object
        for (auto& t : tweens) {
            t.Complete();  // harmless on a dead tween
            t.Kill();
        }
        EXPECT_EQ(completions, 0) << c.name;
        EXPECT_EQ(Tweens::Kill(g), 0) << c.name;
        Engine::Reset();
    }
}

TEST_F(TweenLifetime, ReactivatingDoesNotBringAKilledTweenBack) {
    GameObject* g = GameObject::Create("piece");
    Tweens::MoveLocalX(g, 10.f, 1.f).SetEase(Ease::Linear);
    Engine::RunFrames(30);
    g->SetActive(false);
    g->SetActive(true);  // in the same frame, as a pool does
    Engine::RunFrames(60);
    EXPECT_NEAR(g->transform.localPosition.x, 5.f, 1e-3f);
}

TEST_F(TweenLifetime, ASequenceDiesWithAnyObjectItMoves) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    TweenSequence seq = Tweens::Sequence();
    seq.Append(Tweens::MoveLocalX(a, 1.f, 0.5f)).Join(Tweens::MoveLocalX(b, 1.f, 0.5f));
    seq.Append(Tweens::MoveLocalX(b, 2.f, 0.5f));
    Engine::RunFrames(10);
    float bx = b->transform.localPosition.x;
    GameObject::DestroyImmediate(a);
    EXPECT_FALSE(seq.IsActive());
    Engine::RunFrames(90);
    EXPECT_EQ(b->transform.localPosition.x, bx);  // b is left where it was
}

TEST_F(TweenLifetime, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    GameObject* g = GameObject::Create("sleeping-marker");
    g->SetActive(false);
    LogCapture log;
    Tween t = Tweens::Scale(g, 2.f, 0.2f).SetEase(Ease::OutBack).SetLoops(3).OnComplete([] { FAIL(); });
    EXPECT_FALSE(t);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("sleeping-marker")) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_TRUE(log.Contains("inactive"));
    t.Complete();
    Engine::RunFrames(30);
    EXPECT_EQ(g->transform.localScale, Vector3::One());
    EXPECT_FALSE(Tweens::Move(nullptr, {1, 1, 0}, 1.f));
    // A generic tween linked to an inactive object ends at once.
    Tween linked = Tweens::DelayedCall(0.1f, [] { FAIL(); }).SetLink(g);
    EXPECT_FALSE(linked.IsActive());
    Engine::RunFrames(30);
}

Co coAwaitTween(Tween t, std::vector<std::string>& trace) {
    trace.push_back("launched");
    co_await t;
    trace.push_back("landed@" + std::to_string(Time::frameCount));
}

TEST_F(TweenLifetime, ASequenceCanAwaitATweenWhetherItCompletesOrIsKilled) {
    GameObject* g = GameObject::Create("flight");
    std::vector<std::string> trace;
    Tween fly = Tweens::Move(g, {5, 0, 0}, 0.5f);
    Sequences::Start(coAwaitTween(fly, trace));
    Engine::RunFrames(30);  // the tween ends in frame 30, after the sequences ran
    EXPECT_EQ(trace, (std::vector<std::string>{"launched"}));
    Engine::Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"launched", "landed@31"}));

    trace.clear();
    Tween doomed = Tweens::Scale(g, 3.f, 10.f);
    Sequences::Start(coAwaitTween(doomed, trace));
    Engine::RunFrames(5);
    doomed.Kill();
    Engine::Frame();
    EXPECT_EQ(trace.size(), 2u);

    // An empty handle (refused start) does not wait at all.
    trace.clear();
    Sequences::Start(coAwaitTween(Tween(), trace));
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(TweenLifetime, CallbacksMayChainKillCompleteOrDestroy) {
    GameObject* g = GameObject::Create("piece");
    int completions = 0;
    // Chaining: each completion starts the next leg on the same object.
    Tweens::MoveLocalX(g, 1.f, 0.1f).OnComplete([&] {
        ++completions;
        Tweens::MoveLocalX(g, 2.f, 0.1f).OnComplete([&] { ++completions; });
    });
    Engine::RunFrames(13);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(g->transform.localPosition.x, 2.f);

    // Completing itself from its own update: ends once, at its end.
    completions = 0;
    Tween self;
    self = Tweens::Scale(g, 4.f, 1.f).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completions; });
    Engine::Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(g->transform.localScale.x, 4.f);

    // Killing every tween of the object from one of them.
    completions = 0;
    Tweens::RotateLocal(g, 10, 0.05f).OnComplete([&] {
        ++completions;
        Tweens::Kill(g);
    });
    Tween other = Tweens::MoveLocalY(g, 3.f, 5.f).OnComplete([&] { ++completions; });
    Engine::RunFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(other.IsActive());

    // Destroying its own object when it lands.
    Tweens::MoveLocalX(g, 0.f, 0.05f).OnComplete([g] { GameObject::DestroyImmediate(g); });
    Tweens::Scale(g, 1.f, 1.f);
    Engine::RunFrames(10);
    EXPECT_EQ(GameObject::FindByName("piece"), nullptr);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenLifetime, ASequenceNestedTweenIsControlledThroughItsSequence) {
    GameObject* g = GameObject::Create("piece");
    Tween inner = Tweens::MoveLocalX(g, 1.f, 0.5f);
    TweenSequence seq = Tweens::Sequence();
    seq.Append(inner);
    LogCapture log;
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_FALSE(log.lines.empty());
    // Killing by object reaches the sequence that holds its tween.
    EXPECT_EQ(Tweens::Kill(g), 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

// Many tweens on one object (a piece picked by rainbow after rainbow, a
// flight spawning effects every frame): they end in any order, a few per
// frame, killed one by one or all at once with the object, and the object's
// list stays exact throughout. Each ending finds its own place in the list,
// so a list this long costs no more per ending than a short one.
TEST_F(TweenLifetime, ALongListOfTweensOnOneObjectEndsInAnyOrderAndStaysExact) {
    constexpr int kCount = 60000;
    GameObject* g = GameObject::Create("Crowded");
    GameObject* other = GameObject::Create("Neighbour");
    std::vector<Tween> tweens;
    tweens.reserve(kCount);
    int completed = 0;
    for (int i = 0; i < kCount; ++i) {
        // Ends spread over 100 frames, interleaved rather than in start order.
        const float duration = float((i * 37) % 100 + 1) / 60.f;
        tweens.push_back(Tweens::To([] { return 0.f; }, [](float) {}, 1.f, duration).SetLink(g).OnComplete([&] {
            ++completed;
        }));
    }
    Tween neighbour = Tweens::Move(other, {1, 1, 0}, 10.f);

    // Every third one killed by hand, from the back, before any ends.
    int killed = 0;
    for (int i = kCount - 1; i >= 0; i -= 3) {
        tweens[size_t(i)].Kill();
        ++killed;
    }
    EXPECT_TRUE(Tweens::IsTweening(g));
    Engine::RunFrames(50);
    const int halfway = completed;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, kCount - killed);
    int stillActive = 0;
    for (const Tween& t : tweens) stillActive += t.IsActive();
    EXPECT_EQ(stillActive, kCount - killed - halfway);
    // The rest go with one kill of the object, without their callbacks.
    EXPECT_EQ(Tweens::Kill(g), stillActive);
    EXPECT_FALSE(Tweens::IsTweening(g));
    Engine::RunFrames(60);
    EXPECT_EQ(completed, halfway);
    // A new tween on the object is listed afresh; the neighbour was never touched.
    Tween again = Tweens::Scale(g, 2.f, 0.1f);
    EXPECT_TRUE(Tweens::IsTweening(g));
    EXPECT_TRUE(neighbour.IsActive());
    Engine::RunFrames(10);
    EXPECT_FALSE(again.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(g));
    EXPECT_EQ(Tweens::Kill(g), 0);
}

}  // namespace
