/*
 * Exercises particle emitters and polled input, both of which advance with the engine's frames. An
 * emitter draws its burst from the shared random source when it starts playing, and frames or
 * Simulate then move and age the particles. Pointer, touch and key events are queued when fed and
 * change the polled state only when a frame runs, so those tests alternate feeding, running a
 * frame and reading. Scene, random source and input state are global, and each fixture resets the
 * engine after every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"

namespace {

class ParticleTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    // Gives a burst of 12 at (2, 3, 0) with spread lifetimes, speeds and angles. Nothing is
    // emitted yet, so a test can change any setting before it calls Play.
    ParticleEmitter* MakeEmitter() {
        GameObject* g = GameObject::Create("sparks");
        g->transform.localPosition = {2, 3, 0};
        auto* e = g->AddComponent<ParticleEmitter>();
        e->burstCount = 12;
        e->lifetime = {0.4f, 0.8f};
        e->speed = {1, 3};
        e->angle = {0, 360};
        e->gravity = 9.8f;
        e->rotationSpeed = {-90, 90};
        return e;
    }
    // Positions of every particle after `frames` frames of a run seeded with `seed`.
    std::vector<float> Run(uint64_t seed, int frames) {
        // The seed has to be set before Play, since the burst takes its random values there.
        Random::InitState(seed);
        ParticleEmitter* e = MakeEmitter();
        e->Play();
        Engine::RunFrames(frames);
        std::vector<float> out;
        for (auto& p : e->particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
            out.push_back(p.rotation);
        }
        // The next run must start from an empty scene. The values were copied out first, because
        // the emitter does not outlive the reset.
        Engine::Reset();
        return out;
    }
};

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto a = Run(42, 10);
    auto b = Run(42, 10);
    auto c = Run(43, 10);
    // Ten frames at 60 per second are about 0.17 s, less than the shortest lifetime of 0.4 s. All
    // 12 particles are still there, with three numbers each.
    ASSERT_EQ(a.size(), 12u * 3);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, BurstLivesItsLifetimeThenTheEmitterIsDead) {
    ParticleEmitter* e = MakeEmitter();
    e->Play();
    EXPECT_EQ(e->particles().size(), 12u);
    EXPECT_TRUE(e->IsAlive());
    EXPECT_FALSE(e->isEmitting()) << "a burst without a rate emits once";
    for (auto& p : e->particles()) {
        EXPECT_GE(p.lifetime, 0.4f);
        EXPECT_LE(p.lifetime, 0.8f);
        // No frame has run since Play, so every particle still sits at the emitter's position.
        EXPECT_EQ(p.position, (Vector3{2, 3, 0}));
    }
    Engine::RunFrames(24);  // 0.4 s: the shortest may be gone, the longest not
    EXPECT_TRUE(e->IsAlive());
    Engine::RunFrames(30);  // 0.9 s in all
    EXPECT_FALSE(e->IsAlive());
    EXPECT_TRUE(e->particles().empty());
}

// A pooled effect is hidden while its sparks still fly and shown again
// elsewhere: it shows its whole new burst and nothing of the old one, and
// takes the same draws from the random source as a fresh copy (the rest of
// the game draws from it too).
TEST_F(ParticleTest, AnEmitterShownAgainStartsFromNothingLikeAFreshCopy) {
    // Hiding and showing the object is what starts the burst, through playOnEnable. The move comes
    // while it is hidden because the particles start from the place it has when shown. The cap
    // equals the burst count of 12, so any old spark left over would take the room of a new one
    // and show up in the comparison.
    auto burstAt = [](ParticleEmitter* e, Vector3 where) {
        e->maxParticles = 12;
        e->playOnEnable = true;
        e->gameObject()->SetActive(false);
        e->transform().localPosition = where;
        e->gameObject()->SetActive(true);
    };
    ParticleEmitter* fresh = MakeEmitter();
    Random::InitState(5);
    burstAt(fresh, {7, 1, 0});
    // The next number tells how far the burst advanced the random source. From the same seed, one
    // draw more or less would give a different number here.
    const uint64_t freshNext = Random::Engine()();
    // This must be a copy: the fresh emitter stays in the scene, and the frames run below move and
    // age its own particles.
    const std::vector<ParticleEmitter::Particle> expected = fresh->particles();

    ParticleEmitter* reused = MakeEmitter();
    reused->Play();
    Engine::RunFrames(3);  // hidden mid-flight
    ASSERT_TRUE(reused->IsAlive());
    // Making the reused emitter's first burst took numbers from the source, so it is seeded again
    // to start from the same point as the fresh one.
    Random::InitState(5);
    burstAt(reused, {7, 1, 0});
    EXPECT_EQ(Random::Engine()(), freshNext) << "the burst drew other numbers than a fresh copy's";
    ASSERT_EQ(reused->particles().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reused->particles()[i].position, expected[i].position) << "particle " << i;
        EXPECT_EQ(reused->particles()[i].age, 0.f) << "particle " << i;
    }
    reused->gameObject()->SetActive(false);
    EXPECT_FALSE(reused->IsAlive()) << "a hidden emitter keeps nothing to show later";
}

TEST_F(ParticleTest, MotionFollowsSpeedGravityAndScaleOverLife) {
    ParticleEmitter* e = MakeEmitter();
    e->burstCount = 1;
    // A range with equal ends leaves nothing to chance, so the result can be worked out by hand.
    e->angle = {90, 90};  // straight up
    e->speed = {4, 4};
    e->lifetime = {1, 1};
    e->rotationSpeed = {0, 0};
    e->startScale = 1;
    e->endScale = 0;
    e->Play();
    e->Simulate(0.5f);
    const auto& p = e->particles().at(0);
    // One step of semi-implicit Euler: v = 4 - 9.8 * 0.5, y = 3 + v * 0.5.
    EXPECT_NEAR(p.position.x, 2.f, 1e-4);
    // The speed is updated first and then used for the move: 4 - 4.9 = -0.9, so y = 3 - 0.45 =
    // 2.55. Moving with the old speed would give 3 + 2 = 5 instead.
    EXPECT_NEAR(p.position.y, 3.f + (4.f - 4.9f) * 0.5f, 1e-4);
    EXPECT_NEAR(p.velocity.y, 4.f - 4.9f, 1e-4);
}

TEST_F(ParticleTest, RateEmitsOverItsDurationAndRespectsTheCap) {
    ParticleEmitter* e = MakeEmitter();
    e->burstCount = 0;
    e->rate = 30;
    e->duration = 1;
    // The particles outlive the 1.5 s run by far, so the number alive equals the number emitted:
    // 30 per second for 1 s. The tolerance of one allows for rounding at the frame steps.
    e->lifetime = {10, 10};
    e->Play();
    EXPECT_TRUE(e->isEmitting());
    Engine::RunFrames(90);  // 1.5 s: emission stopped after 1 s
    EXPECT_FALSE(e->isEmitting());
    EXPECT_NEAR(double(e->particles().size()), 30.0, 1.0);

    // The burst asks for 12 and the cap lets 5 through. Clear then removes them at once, without
    // waiting for their lifetimes.
    ParticleEmitter* capped = MakeEmitter();
    capped->maxParticles = 5;
    capped->Play();
    EXPECT_EQ(capped->particles().size(), 5u);
    capped->Clear();
    EXPECT_FALSE(capped->IsAlive());
}

TEST_F(ParticleTest, LoopingKeepsGoingUntilStopped) {
    ParticleEmitter* e = MakeEmitter();
    e->burstCount = 0;
    e->rate = 20;
    e->loop = true;
    e->lifetime = {0.2f, 0.2f};
    e->Play();
    // Five seconds are 25 lifetimes of 0.2 s, so particles seen now must be newly emitted ones.
    Engine::RunFrames(300);
    EXPECT_TRUE(e->isEmitting());
    EXPECT_FALSE(e->particles().empty());
    e->Stop();
    // Stop ends the emission but lets living particles finish. Twenty frames are 0.33 s, longer
    // than the 0.2 s the last of them has left.
    Engine::RunFrames(20);
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(ParticleTest, LocalSpaceParticlesMoveWithTheirObject) {
    ParticleEmitter* e = MakeEmitter();
    e->worldSpace = false;
    e->speed = {0, 0};
    e->gravity = 0;
    e->Play();
    // With no speed and no gravity the particle stays at its object's origin. Its world position
    // must therefore follow the object from (2, 3, 0) to (-1, -1, 0), although no frame has run.
    e->transform().localPosition = {-1, -1, 0};
    EXPECT_EQ(e->ParticleWorldPosition(e->particles()[0]), (Vector3{-1, -1, 0}));
}

class InputTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    // Bundles the three answers, in the order down, held, up, so that one comparison checks them
    // together and a wrong mix cannot slip through.
    struct Seen {
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    static Seen Mouse() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }
    static Seen Key(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
};

// The button already counts as held in the frame it goes down, and no longer counts as held in the
// frame it goes up.
TEST_F(InputTest, DownAndUpHoldForOneFrameEach) {
    Input::FeedPointer(PointerEvent::Down, {10, 20});
    EXPECT_EQ(Mouse(), (Seen{false, false, false})) << "nothing changes before the frame";
    Engine::Frame();
    EXPECT_EQ(Mouse(), (Seen{true, true, false}));
    EXPECT_EQ(Input::mousePosition, (Vector3{10, 20, 0}));
    Engine::Frame();
    EXPECT_EQ(Mouse(), (Seen{false, true, false}));
    Input::FeedPointer(PointerEvent::Up, {12, 20});
    Engine::Frame();
    EXPECT_EQ(Mouse(), (Seen{false, false, true}));
    Engine::Frame();
    EXPECT_EQ(Mouse(), (Seen{false, false, false}));
}

// A down and an up fed together must not fall into one frame, or code that polls once per frame
// could miss the tap. The frame takes the down and leaves the up for the next one. Two taps thus
// fill four frames, and the fifth is idle.
TEST_F(InputTest, AQuickTapIsSpreadOverTwoFrames) {
    Input::FeedTap({100, 200});
    Engine::Frame();
    EXPECT_EQ(Mouse(), (Seen{true, true, false}));
    Engine::Frame();
    EXPECT_EQ(Mouse(), (Seen{false, false, true}));
    EXPECT_EQ(Input::mousePosition, (Vector3{100, 200, 0}));
    // Two taps queued at once come out as down, up, down, up.
    Input::FeedTap({1, 1});
    Input::FeedTap({2, 2});
    std::vector<Seen> seen;
    for (int i = 0; i < 5; ++i) {
        Engine::Frame();
        seen.push_back(Mouse());
    }
    EXPECT_EQ(seen, (std::vector<Seen>{{true, true, false},
                                       {false, false, true},
                                       {true, true, false},
                                       {false, false, true},
                                       {false, false, false}}));
}

TEST_F(InputTest, MovementReportsPositionAndDelta) {
    Input::FeedPointer(PointerEvent::Move, {10, 10});
    Engine::Frame();
    Input::FeedPointer(PointerEvent::Move, {15, 12});
    // Moves, unlike presses, are merged: both are taken in one frame. The delta is measured from
    // the last frame's position, (30, 40) - (10, 10) = (20, 30), and falls back to zero in a frame
    // without movement.
    Input::FeedPointer(PointerEvent::Move, {30, 40});
    Engine::Frame();
    EXPECT_EQ(Input::mousePosition, (Vector3{30, 40, 0}));
    EXPECT_EQ(Input::mouseDelta, (Vector2{20, 30}));
    Engine::Frame();
    EXPECT_EQ(Input::mouseDelta, (Vector2{0, 0}));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndDriveTheMouse) {
    // Lists finger and phase in index order. GetTouch takes an index and not a finger id, so
    // finger 3 is found at index 0 and finger 8 at index 1.
    auto phases = [] {
        std::vector<std::pair<int, TouchPhase>> out;
        for (int i = 0; i < Input::touchCount; ++i)
            out.push_back({Input::GetTouch(i).fingerId, Input::GetTouch(i).phase});
        return out;
    };
    using P = std::vector<std::pair<int, TouchPhase>>;
    Input::FeedTouch(PointerEvent::Down, 3, {50, 60});
    Engine::Frame();
    EXPECT_EQ(phases(), (P{{3, TouchPhase::Began}}));
    EXPECT_EQ(Mouse(), (Seen{true, true, false}));
    Input::FeedTouch(PointerEvent::Down, 8, {300, 300});
    Engine::Frame();
    EXPECT_EQ(phases(), (P{{3, TouchPhase::Stationary}, {8, TouchPhase::Began}}));
    EXPECT_EQ(Input::mousePosition, (Vector3{50, 60, 0})) << "only the first finger moves the pointer";
    Input::FeedTouch(PointerEvent::Move, 3, {55, 70});
    Engine::Frame();
    EXPECT_EQ(phases(), (P{{3, TouchPhase::Moved}, {8, TouchPhase::Stationary}}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 10}));
    EXPECT_EQ(Input::mousePosition, (Vector3{55, 70, 0}));
    // An ended or cancelled touch stays listed for one frame, so its last phase can be read, and
    // is gone in the next. The mouse button goes up with finger 3, the one that pressed it.
    Input::FeedTouch(PointerEvent::Up, 3, {55, 70});
    Input::FeedTouch(PointerEvent::Cancel, 8, {300, 300});
    Engine::Frame();
    EXPECT_EQ(phases(), (P{{3, TouchPhase::Ended}, {8, TouchPhase::Canceled}}));
    EXPECT_EQ(Mouse(), (Seen{false, false, true}));
    Engine::Frame();
    EXPECT_EQ(Input::touchCount, 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range gives an empty touch";
}

TEST_F(InputTest, KeysAndTheBackKey) {
    Input::FeedKey(KeyCode::Escape, true);
    Input::FeedKey(KeyCode::Escape, true);  // auto-repeat changes nothing
    Input::FeedKey(KeyCode::Escape, false);
    Engine::Frame();
    // The down and the up were queued before the same frame and still take one frame each, as a
    // tap does.
    EXPECT_EQ(Key(KeyCode::Escape), (Seen{true, true, false}));
    EXPECT_TRUE(Input::anyKeyDown());
    Engine::Frame();
    EXPECT_EQ(Key(KeyCode::Escape), (Seen{false, false, true}));
    EXPECT_EQ(Key(KeyCode::F11), (Seen{false, false, false}));
    Input::FeedKey(KeyCode::F11, true);
    Engine::Frame();
    // F11 is held at this point, so the reset has something to forget.
    Engine::Reset();  // forgets held keys and queued events
    EXPECT_EQ(Key(KeyCode::F11), (Seen{false, false, false}));
    EXPECT_EQ(Input::KeyName(KeyCode::F11), "F11");
}

}  // namespace
