/*
 * Checks the pool that lends GameObjects and takes them back, against real frames, tweens and
 * sequences. The fixture's factories number their copies through one shared counter and attach a
 * component that writes to a shared trace, so a test can tell copies apart and read the order of
 * events. The usual path is Prepare, Spawn, some frames, Despawn, then checks of counts, parent
 * and state. Pool timers advance with the frames a test runs, 60 to the second. The later tests
 * recall lent copies between rounds and compare the pool with a fresh one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"

namespace {

// Records what the pool tells it, and where its object stood at that moment.
class Probe : public Component, public IPoolable {
public:
    // Set by the factory only after AddComponent returns, and points into the fixture. Note drops
    // events that come before that.
    std::vector<std::string>* trace = nullptr;
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnSpawned() override {
        // The position is the world one, cut to a whole number: a copy at x 13 under a parent at x
        // 10 notes 13, not 3.
        Note("spawned@" + std::to_string(int(transform().position().x)) +
             (gameObject()->activeInHierarchy() ? "+active" : "+inactive"));
    }
    void OnDespawned() override {
        Note(std::string("despawned") + (gameObject()->activeInHierarchy() ? "+active" : ""));
    }

private:
    void Note(const std::string& s) {
        if (trace) trace->push_back(s);
    }
};

class PoolTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed. Factories and probes hold pointers to made
    // and trace, so the pools have to be gone by then.
    void TearDown() override { Engine::Reset(); }

    // A factory that numbers its copies.
    Pools::Factory Maker(const std::string& base) {
        // Captures the fixture itself, so copies from several factories draw their numbers from
        // the same counter. It is raised before use: the first copy of base candy is candy1.
        return [this, base] {
            GameObject* g = GameObject::Create(base + std::to_string(++made));
            // Differs from a plain scale of 1, so a later check can tell a copy restored to what
            // the factory made from one reset to defaults.
            g->transform.localScale = {0.5f, 0.5f, 1};
            g->AddComponent<Probe>()->trace = &trace;
            return g;
        };
    }
    int made = 0;
    std::vector<std::string> trace;
};

TEST_F(PoolTest, PreparedCopiesWaitInactiveUnderThePoolsObject) {
    Pools::Prepare("Candy", Maker("candy"), 3);
    EXPECT_TRUE(Pools::Has("Candy"));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(Pools::CountAvailable("Candy"), 3);
    EXPECT_EQ(Pools::CountSpawned("Candy"), 0);
    GameObject* group = Pools::Root()->Find("Candy");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Pools::Root()->name, "Pools");
    ASSERT_EQ(group->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The group itself is active, since a copy spawned without a parent is active under it. A
        // waiting copy must therefore be switched off on its own.
        EXPECT_FALSE(group->GetChild(i)->activeInHierarchy());
        EXPECT_FALSE(Pools::IsSpawned(group->GetChild(i)));
        EXPECT_EQ(Pools::PoolOf(group->GetChild(i)), "Candy");
    }
    // Preparing again tops up, never shrinks.
    Pools::Prepare("Candy", Maker("candy"), 5);
    EXPECT_EQ(Pools::CountAvailable("Candy"), 5);
    Pools::Prepare("Candy", Maker("candy"), 2);
    EXPECT_EQ(Pools::CountAvailable("Candy"), 5);
}

TEST_F(PoolTest, SpawnPlacesActivatesAndNotifiesThenDespawnPutsAway) {
    Pools::Prepare("Candy", Maker("candy"), 1);
    GameObject* board = GameObject::Create("board");
    board->transform.localPosition = {10, 0, 0};
    trace.clear();
    GameObject* c = Pools::Spawn("Candy", {13, 4, 0}, board);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parent(), board);
    // Spawn takes a world position: under the board at x 10, the copy's local x has to become 3
    // for this to read 13.
    EXPECT_EQ(c->transform.position(), (Vector3{13, 4, 0}));
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_TRUE(Pools::IsSpawned(c));
    EXPECT_EQ(trace, (std::vector<std::string>{"enable", "spawned@13+active"}));
    EXPECT_EQ(Pools::CountSpawned("Candy"), 1);
    EXPECT_EQ(Pools::CountAvailable("Candy"), 0);

    trace.clear();
    Pools::Despawn(c);
    // The copy is told while it is still active and switched off afterwards. Spawning runs the
    // other way round: enabled first, told second.
    EXPECT_EQ(trace, (std::vector<std::string>{"despawned+active", "disable"}));
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->parent(), Pools::Root()->Find("Candy"));
    EXPECT_FALSE(Pools::IsSpawned(c));
    EXPECT_EQ(Pools::CountSpawned("Candy"), 0);
    EXPECT_EQ(Pools::CountAvailable("Candy"), 1);

    // Without a parent it stays under the pool's own object, active.
    GameObject* again = Pools::Spawn("Candy", {1, 2, 0});
    EXPECT_EQ(again, c);
    EXPECT_EQ(again->parent(), Pools::Root()->Find("Candy"));
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform.position(), (Vector3{1, 2, 0}));
}

TEST_F(PoolTest, TheLastCopyGivenBackIsLentFirstAndAnEmptyPoolGrows) {
    Pools::Prepare("Effect", Maker("fx"), 2);
    GameObject* a = Pools::Spawn("Effect", {});
    GameObject* b = Pools::Spawn("Effect", {});
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
    GameObject* c = Pools::Spawn("Effect", {});  // empty: a new copy
    EXPECT_EQ(made, 3);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(Pools::CountSpawned("Effect"), 3);
    // Returned in the order a, c, so c goes out first and then a. No fourth copy is made as long
    // as one waits.
    Pools::Despawn(a);
    Pools::Despawn(c);
    EXPECT_EQ(Pools::Spawn("Effect", {}), c);
    EXPECT_EQ(Pools::Spawn("Effect", {}), a);
    EXPECT_EQ(made, 3);
}

TEST_F(PoolTest, DespawningTwiceIsHarmless) {
    Pools::Prepare("Candy", Maker("candy"), 2);
    GameObject* a = Pools::Spawn("Candy", {});
    Pools::Despawn(a);
    trace.clear();
    // The second return has to change nothing. If it listed the copy again, three would count as
    // available and the two spawns below could hand out one object twice.
    Pools::Despawn(a);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Pools::CountAvailable("Candy"), 2);
    EXPECT_EQ(Pools::CountSpawned("Candy"), 0);
    // Listed once: two spawns give two different copies.
    GameObject* x = Pools::Spawn("Candy", {});
    GameObject* y = Pools::Spawn("Candy", {});
    EXPECT_NE(x, y);
}

TEST_F(PoolTest, UnknownNamesAndStrangersAreReported) {
    LogCapture log;
    EXPECT_EQ(Pools::Spawn("Cnady", {}), nullptr);
    EXPECT_TRUE(log.Contains("Cnady"));
    EXPECT_EQ(Pools::CountSpawned("Cnady"), 0);

    log.Clear();
    GameObject* stranger = GameObject::Create("stranger");
    // An object of no pool is logged by name and switched off at once. Its destruction is looked
    // for only after the next frame.
    Pools::Despawn(stranger);
    EXPECT_TRUE(log.Contains("stranger"));
    EXPECT_FALSE(stranger->activeSelf());
    Engine::Frame();
    EXPECT_EQ(GameObject::FindByName("stranger"), nullptr);

    log.Clear();
    // A null from the factory must not end up among the waiting copies: the pool's name is logged,
    // and a later Spawn gives null.
    Pools::Prepare(
        "Broken", [] { return nullptr; }, 2);
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_EQ(Pools::Spawn("Broken", {}), nullptr);
    Pools::Despawn(nullptr);
}

TEST_F(PoolTest, ACopyComesBackAsItWasMadeWithNoTweensOrSequencesLeft) {
    Pools::Prepare("Candy", Maker("candy"), 1);
    GameObject* c = Pools::Spawn("Candy", {});
    int ticks = 0;
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda is kept
    // in a named local that outlives the running sequence.
    auto coTick = [&]() -> Co {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    c->GetComponent<Probe>()->StartCoroutine(coTick());
    Tween wobble = Tweens::RotateLocal(c, 30, 1.f).SetLoops(-1, LoopType::Yoyo);
    // Needs 60 frames and gets 20 before the despawn. The callback fails the test if stopping the
    // tween is treated as completing it.
    Tween grow = Tweens::Scale(c, 3.f, 1.f).OnComplete([] { FAIL() << "completed after despawn"; });
    Engine::RunFrames(20);
    Pools::Despawn(c);
    EXPECT_FALSE(wobble.IsActive());
    EXPECT_FALSE(grow.IsActive());
    int ticksAtDespawn = ticks;

    GameObject* back = Pools::Spawn("Candy", {5, 5, 0});
    ASSERT_EQ(back, c);
    EXPECT_EQ(back->transform.localRotation, 0.f);
    EXPECT_EQ(back->transform.localScale, (Vector3{0.5f, 0.5f, 1}));
    // With the 20 frames before, this passes the end of the one-second scaling, so a tween left
    // running would show in the checks below.
    Engine::RunFrames(60);
    EXPECT_EQ(back->transform.localRotation, 0.f);
    EXPECT_EQ(back->transform.localScale, (Vector3{0.5f, 0.5f, 1}));
    EXPECT_EQ(ticks, ticksAtDespawn);
}

TEST_F(PoolTest, DelayedDespawnOnlyTakesBackTheSameLending) {
    Pools::Prepare("Effect", Maker("fx"), 1);
    GameObject* fx = Pools::Spawn("Effect", {});
    Pools::Despawn(fx, 0.5f);
    // Half a second is 30 frames: after 29 the copy is still lent, and the next one takes it back.
    Engine::RunFrames(29);
    EXPECT_TRUE(Pools::IsSpawned(fx));
    Engine::Frame();
    EXPECT_FALSE(Pools::IsSpawned(fx));

    // Given back early and lent out again: the old timer must not take the new lending.
    GameObject* first = Pools::Spawn("Effect", {});
    Pools::Despawn(first, 0.5f);
    Engine::RunFrames(10);
    // Returned with 20 frames left on its timer. The 60 frames below run past that moment while
    // the same object is lent anew, so the timer has to belong to the lending and not to the
    // object.
    Pools::Despawn(first);
    GameObject* second = Pools::Spawn("Effect", {});
    ASSERT_EQ(second, first);
    Engine::RunFrames(60);
    EXPECT_TRUE(Pools::IsSpawned(second));

    // A zero delay is at once.
    Pools::Despawn(second, 0);
    EXPECT_FALSE(Pools::IsSpawned(second));
}

TEST_F(PoolTest, CopiesDestroyedFromOutsideAreForgotten) {
    Pools::Prepare("Candy", Maker("candy"), 3);
    GameObject* lent = Pools::Spawn("Candy", {});
    // The copy made last is lent first, so child 0 is one that still waits. With one lent and one
    // waiting copy destroyed, one of three remains.
    GameObject* waiting = Pools::Root()->Find("Candy")->GetChild(0);
    Pools::Despawn(lent, 1.f);
    GameObject::DestroyImmediate(lent);
    GameObject::DestroyImmediate(waiting);
    EXPECT_EQ(Pools::CountSpawned("Candy"), 0);
    EXPECT_EQ(Pools::CountAvailable("Candy"), 1);
    Engine::RunFrames(90);  // the delayed despawn finds nothing (ASan)
    std::set<GameObject*> got;
    // One copy waits and the factory has to make the other two. A set would also hold null as an
    // element, so the size alone does not prove three real copies.
    for (int i = 0; i < 3; ++i) got.insert(Pools::Spawn("Candy", {}));
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(got.count(nullptr), 0u);

    // The whole pool tree destroyed: the pools make new homes on demand.
    GameObject::DestroyImmediate(Pools::Root());
    // The lent copies were given no parent, so they stood under the pool's group and went with the
    // tree. None may still count as lent.
    EXPECT_EQ(Pools::CountSpawned("Candy"), 0);
    GameObject* fresh = Pools::Spawn("Candy", {});
    ASSERT_NE(fresh, nullptr);
    Pools::Despawn(fresh);
    EXPECT_EQ(fresh->parent()->parent(), Pools::Root());
}

TEST_F(PoolTest, CountsAlwaysAddUpOverManyRandomLendings) {
    Random::InitState(7);
    Pools::Prepare("A", Maker("a"), 4);
    Pools::Prepare("B", Maker("b"), 2);
    std::vector<GameObject*> out;
    for (int step = 0; step < 400; ++step) {
        int r = Random::Range(0, 10);
        // Draws 0 to 4 spawn, 5 to 7 return a copy at once, 8 returns one after a delay and 9
        // returns the oldest twice. With nothing lent, any draw spawns, so the branches below have
        // a copy to pick.
        if (r < 5 || out.empty()) {
            out.push_back(Pools::Spawn(r % 2 ? "A" : "B", {}));
        } else if (r < 9) {
            size_t k = size_t(Random::Range(0, int(out.size())));
            // The delay is three frames and a frame passes on each seventh step, so this copy
            // stays lent for some steps after it has left out.
            if (r == 8)
                Pools::Despawn(out[k], 0.05f);
            else
                Pools::Despawn(out[k]);
            out.erase(out.begin() + long(k));
        } else {
            Pools::Despawn(out.front());  // twice on purpose
            Pools::Despawn(out.front());
            out.erase(out.begin());
        }
        if (step % 7 == 0) Engine::Frame();
        for (GameObject* g : out) ASSERT_TRUE(Pools::IsSpawned(g)) << "step " << step;
        // A copy is either lent or waiting and none is destroyed here, so the four counts add up
        // to the number made, delayed returns included.
        ASSERT_EQ(Pools::CountSpawned("A") + Pools::CountSpawned("B") + Pools::CountAvailable("A") +
                      Pools::CountAvailable("B"),
                  made)
            << "step " << step;
        // These spawns name no parent, so lent copies stay in their group. With 6 children and 2
        // lent, 4 must be waiting.
        ASSERT_EQ(Pools::Root()->Find("A")->childCount() + Pools::Root()->Find("B")->childCount() -
                      (Pools::CountSpawned("A") + Pools::CountSpawned("B")),
                  Pools::CountAvailable("A") + Pools::CountAvailable("B"));
    }
}

TEST_F(PoolTest, PuttingACopyAwayStopsOnlyItsOwnSequences) {
    Pools::Prepare("Candy", Maker("candy"), 3);
    GameObject* a = Pools::Spawn("Candy", {});
    GameObject* b = Pools::Spawn("Candy", {});
    int ticksA = 0, ticksB = 0, ticksFree = 0;
    auto coTick = [](int& ticks) -> Co {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    // Starts them alternately, so stopping those of a has to pick out several from between those
    // of b.
    for (int i = 0; i < 3; ++i) {
        a->GetComponent<Probe>()->StartCoroutine(coTick(ticksA));
        b->GetComponent<Probe>()->StartCoroutine(coTick(ticksB));
    }
    Sequences::Start(coTick(ticksFree));
    Engine::RunFrames(2);
    Pools::Despawn(a);
    int a0 = ticksA, b0 = ticksB, f0 = ticksFree;
    Engine::RunFrames(3);
    EXPECT_EQ(ticksA, a0);
    // Three sequences over three frames make 9 ticks, while the free one, tied to no object, makes
    // 3.
    EXPECT_EQ(ticksB, b0 + 9);
    EXPECT_EQ(ticksFree, f0 + 3);

    // A sequence that puts its own object away from inside itself ends there.
    bool after = false;
    auto coLand = [&](GameObject* self) -> Co {
        co_await NextFrame();
        // Called from inside a sequence that it stops, so the running coroutine has to stay alive
        // until it reaches its next wait.
        Pools::Despawn(self);
        after = true;  // the step still finishes; the next wait is never reached
        co_await NextFrame();
        ADD_FAILURE() << "ran on after being put away";
    };
    b->GetComponent<Probe>()->StartCoroutine(coLand(b));
    Engine::RunFrames(3);
    EXPECT_TRUE(after);
    EXPECT_FALSE(Pools::IsSpawned(b));
    b0 = ticksB;
    Engine::RunFrames(2);
    EXPECT_EQ(ticksB, b0);
    // Lent out again, it runs new sequences normally.
    GameObject* again = Pools::Spawn("Candy", {});
    again->GetComponent<Probe>()->StartCoroutine(coTick(ticksA));
    a0 = ticksA;
    Engine::RunFrames(2);
    EXPECT_EQ(ticksA, a0 + 2);
}

TEST_F(PoolTest, ResetForgetsThePools) {
    Pools::Prepare("Candy", Maker("candy"), 2);
    // Drops the factory along with the copies, so the pool has to be prepared anew before it can
    // lend again.
    Engine::Reset();
    EXPECT_FALSE(Pools::Has("Candy"));
    EXPECT_TRUE(Pools::Names().empty());
    Pools::Prepare("Candy", Maker("candy"), 1);
    EXPECT_NE(Pools::Spawn("Candy", {}), nullptr);
}

}  // namespace

// The recall between two rounds of play on one scene: afterwards the pool
// lends its copies in the order, and they wake in the way, of a pool just
// prepared.
class Waker : public Component, public IPoolable {
public:
    std::vector<std::string>* trace = nullptr;
    // Not cleared by a new lending, so it tells whether this copy has heard a recall at any time
    // since it was made.
    bool recalled = false;
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnRecalled() override { recalled = true; }

private:
    void Note(const std::string& s) {
        if (trace) trace->push_back(gameObject()->name + " " + s);
    }
};

class PoolRecallTest : public PoolTest {
protected:
    Pools::Factory WakerMaker(const std::string& base) {
        return [this, base] {
            GameObject* g = GameObject::Create(base + std::to_string(++made));
            g->AddComponent<Waker>()->trace = &trace;
            return g;
        };
    }
    // Lends `count` copies and returns their names in lending order.
    static std::vector<std::string> Lend(const std::string& pool, int count, std::vector<GameObject*>* out = nullptr) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            GameObject* g = Pools::Spawn(pool, Vector3{});
            names.push_back(g->name);
            // Adds to the list without clearing it, so a caller that wants only this lending
            // passes an empty one.
            if (out) out->push_back(g);
        }
        return names;
    }
};

TEST_F(PoolRecallTest, TheLendingOrderIsAFreshPoolsWhateverWasGivenBackWhen) {
    Pools::Prepare("Candy", WakerMaker("candy"), 4);
    const std::vector<std::string> fresh = {"candy4", "candy3", "candy2", "candy1"};
    // Given back in every order, some kept out, the pool run dry and grown.
    struct Round {
        const char* what;
        int lent;
        std::vector<int> givenBack;  // indexes into the lent copies
    };
    // In the last round, indexes 0 to 3 are the prepared copies and 4 to 6 the grown ones, so 5,
    // 1, 6, 0 mixes both kinds among those given back.
    const Round rounds[] = {
        {"nothing lent", 0, {}},
        {"all given back in lending order", 4, {0, 1, 2, 3}},
        {"all given back the other way", 4, {3, 2, 1, 0}},
        {"two still out", 4, {2, 0}},
        {"the pool grown by three, a grown one given back first", 7, {5, 1, 6, 0}},
    };
    for (const Round& round : rounds) {
        std::vector<GameObject*> lent;
        Lend("Candy", round.lent, &lent);
        for (int i : round.givenBack) Pools::Despawn(lent[size_t(i)]);
        Pools::RecallAll();
        GameObject::FlushDestroyed();
        EXPECT_EQ(Pools::CountSpawned("Candy"), 0) << round.what;
        EXPECT_EQ(Pools::CountAvailable("Candy"), 4) << round.what << ": the grown copies are gone";
        std::vector<GameObject*> again;
        EXPECT_EQ(Lend("Candy", 4, &again), fresh) << round.what;
        for (GameObject* g : again) Pools::Despawn(g);
        Pools::RecallAll();
    }
    // Copies made when it runs dry again are new ones, after the prepared four.
    EXPECT_EQ(Lend("Candy", 5).back(), "candy8");
}

TEST_F(PoolRecallTest, ALentCopyWakesAgainAsANewOneWithNothingOfItsLastLending) {
    Pools::Prepare("Candy", WakerMaker("candy"), 2);
    // Returns a copy of the trace, since the next call clears the shared one. Of the two frames,
    // the first brings a new copy both its Start and its first Update.
    auto wakeTrace = [&] {
        trace.clear();
        GameObject* g = Pools::Spawn("Candy", Vector3{});
        Engine::Frame();
        Engine::Frame();
        return std::make_pair(g, trace);
    };
    const auto [first, firstTrace] = wakeTrace();
    const std::vector<std::string> asNew = {"candy2 start", "candy2 update", "candy2 update"};
    EXPECT_EQ(firstTrace, asNew);
    Pools::Despawn(first);

    // Lent again within the round: started already, it only updates.
    const auto [second, secondTrace] = wakeTrace();
    EXPECT_EQ(second, first);
    EXPECT_EQ(secondTrace, (std::vector<std::string>{"candy2 update", "candy2 update"}));
    EXPECT_FALSE(second->GetComponent<Waker>()->recalled);

    // After the recall it starts again, and it heard the recall; the copy
    // that was never lent did not.
    Pools::RecallAll();
    EXPECT_TRUE(first->GetComponent<Waker>()->recalled);
    const auto [third, thirdTrace] = wakeTrace();
    EXPECT_EQ(third, first);
    EXPECT_EQ(thirdTrace, asNew);
    // The other copy is still lent, so this one is candy1, which was waiting when RecallAll ran.
    GameObject* other = Pools::Spawn("Candy", Vector3{});
    EXPECT_FALSE(other->GetComponent<Waker>()->recalled);
}
