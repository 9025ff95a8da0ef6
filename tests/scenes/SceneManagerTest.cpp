// Scenes by name: loading steps one a frame, held activation, what survives
// a scene change and what does not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace {

// A recipe is a list of loading steps and an activation function. Those below write to `ran`, so a
// test can compare exactly what ran and in which order. They capture `this`, so SetUp registers
// them again for each test's own fixture object.
class SceneManagerTest : public ::testing::Test {
protected:
    std::vector<std::string> ran;  // what the recipes did, in order

    void SetUp() override {
        Log::SetStderr(false);
        SceneManager::Register("Three", {{[this] { ran.push_back("step1"); }, [this] { ran.push_back("step2"); },
                                          [this] { ran.push_back("step3"); }},
                                         [this] {
                                             ran.push_back("activate");
                                             GameObject::Create("ThreeRoot");
                                         }});
        // No steps, only an activation: the shortest load there is.
        SceneManager::Register("Bare", {{}, [this] {
                                            ran.push_back("bare");
                                            GameObject::Create("BareRoot");
                                        }});
    }
    void TearDown() override {
        // Clears the engine's state, so objects and loads of one test don't reach the next.
        Engine::Reset();
        Log::SetStderr(true);
    }
    // False both for a name that is not found and for an object that is found but already marked
    // as destroyed.
    static bool Alive(const std::string& name) {
        GameObject* g = GameObject::FindByName(name);
        return g && !g->IsDestroyed();
    }
};

TEST_F(SceneManagerTest, StepsRunOneAFrameAndProgressStopsAtNinetyPercentWhileHeld) {
    auto op = SceneManager::LoadSceneAsync("Three");
    ASSERT_TRUE(op);
    // Has to be set before the last step has run; otherwise the scene would activate without
    // waiting for the test.
    op->allowSceneActivation = false;
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame ends";
    // The steps share the first 90 percent equally: with three of them, each finished step adds
    // 0.9 / 3 = 0.3. The rest is left for the activation.
    const float expected[] = {0.3f, 0.6f, 0.9f};
    for (float p : expected) {
        Engine::Frame();
        EXPECT_NEAR(op->progress, p, 1e-5f);
        EXPECT_FALSE(op->isDone);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"step1", "step2", "step3"}));
    // Held back, it waits as long as it must.
    Engine::RunFrames(20);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(Alive("ThreeRoot"));
    // Releasing the hold does nothing by itself; the activation happens in the next frame.
    op->allowSceneActivation = true;
    Engine::Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Three");
    EXPECT_TRUE(Alive("ThreeRoot"));
    EXPECT_EQ(ran.back(), "activate");
    EXPECT_EQ(SceneManager::LoadInProgress(), nullptr);
}

TEST_F(SceneManagerTest, ASceneWithoutStepsActivatesAtTheFirstFrameEnd) {
    auto op = SceneManager::LoadSceneAsync("Bare");
    ASSERT_TRUE(op);
    // Even with nothing to load, the operation is not done on return. The caller can still set up
    // the returned operation before the frame ends.
    EXPECT_FALSE(op->isDone);
    Engine::Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(Alive("BareRoot"));
}

TEST_F(SceneManagerTest, TheSceneBeforeGoesButKeptObjectsAndWhatTheStepsMadeStay) {
    // The activation is empty, so "MadeByStep" can only come from the step and shows that objects
    // made there outlive the old scene.
    SceneManager::Register("Made", {{[] { GameObject::Create("MadeByStep"); }}, [] {}});
    GameObject* old = GameObject::Create("OldScene");
    GameObject::Create("Child", old);
    GameObject* kept = GameObject::Create("Kept");
    // Keeping a child keeps its whole root.
    SceneManager::DontDestroyOnLoad(GameObject::Create("KeptChild", kept));
    // The child was the one passed in, yet it is the root that is asked about here.
    EXPECT_TRUE(SceneManager::IsKeptOnLoad(kept));
    EXPECT_FALSE(SceneManager::IsKeptOnLoad(old));
    auto op = SceneManager::LoadSceneAsync("Made");
    // Held, so that the old scene and the object made by the step exist side by side.
    op->allowSceneActivation = false;
    // Runs the single step. From here the load only waits for its activation.
    Engine::Frame();
    // An object the scene on screen makes while the load runs is still its own.
    GameObject::Create("MadeMeanwhile");
    Engine::RunFrames(2);
    EXPECT_TRUE(Alive("OldScene")) << "the old scene stays until activation";
    op->allowSceneActivation = true;
    Engine::Frame();
    EXPECT_FALSE(Alive("OldScene"));
    EXPECT_FALSE(Alive("Child"));
    EXPECT_FALSE(Alive("MadeMeanwhile"));
    EXPECT_TRUE(Alive("Kept"));
    EXPECT_TRUE(Alive("KeptChild"));
    // Both this object and "MadeMeanwhile" were created during the load. What tells them apart is
    // that this one was made inside a step.
    EXPECT_TRUE(Alive("MadeByStep"));
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithALogLine) {
    LogCapture log;
    // The asynchronous call reports the refusal as a null pointer, the immediate one as false.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("Scene Nowhere cannot be loaded: no such scene"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
}

// A component that loads another scene from its own Update, as a button does.
class LoadOnUpdate : public Component {
public:
    std::string scene;
    void Update() override {
        // The load destroys the scene this component belongs to, but Update is still running and
        // touches `scene` on the next line. That works only because the old objects are not freed
        // before the frame ends.
        if (!scene.empty()) SceneManager::LoadScene(scene);
        // Cleared so that a later Update would not load again.
        scene.clear();
    }
};

TEST_F(SceneManagerTest, LoadingAtOnceFromInsideTheOldSceneFreesItAtTheFrameEnd) {
    GameObject* old = GameObject::Create("OldScene");
    // The name is set before the first frame, so it is there when Update first runs.
    old->AddComponent<LoadOnUpdate>()->scene = "Three";
    Engine::Frame();  // Start
    Engine::Frame();  // Update loads: every step and the activation at once
    EXPECT_EQ(ran, (std::vector<std::string>{"step1", "step2", "step3", "activate"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Three");
    EXPECT_FALSE(Alive("OldScene"));
    EXPECT_TRUE(Alive("ThreeRoot"));
}

TEST_F(SceneManagerTest, ANewLoadReplacesTheOneUnderWay) {
    auto first = SceneManager::LoadSceneAsync("Three");
    Engine::Frame();  // step1
    auto second = SceneManager::LoadSceneAsync("Bare");
    Engine::RunFrames(5);
    EXPECT_TRUE(second->isDone);
    EXPECT_FALSE(first->isDone);
    // "step2" and "step3" are missing: the replaced load stops where it was. Its operation can
    // still be read but never becomes done.
    EXPECT_EQ(ran, (std::vector<std::string>{"step1", "bare"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Bare");

    // A load started by a loading step replaces the one that ran it.
    ran.clear();
    SceneManager::Register("Chained",
                           {{[] { SceneManager::LoadSceneAsync("Bare"); }, [this] { ran.push_back("never"); }},
                            [this] { ran.push_back("never"); }});
    auto chained = SceneManager::LoadSceneAsync("Chained");
    // The first frame runs the step that starts "Bare". The second step and the activation of
    // "Chained" must then not run, or "never" would show up in `ran`.
    Engine::RunFrames(4);
    EXPECT_FALSE(chained->isDone);
    EXPECT_EQ(ran, (std::vector<std::string>{"bare"}));
}

TEST_F(SceneManagerTest, EngineResetForgetsTheLoadAndTheKeptObjects) {
    GameObject* kept = GameObject::Create("Kept");
    SceneManager::DontDestroyOnLoad(kept);
    auto op = SceneManager::LoadSceneAsync("Three");
    Engine::Reset();
    // More frames than the three steps need, so a load that had survived the reset would leave
    // entries in `ran`.
    Engine::RunFrames(5);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::LoadInProgress(), nullptr);
    // A new object may reuse nothing of the old one's standing.
    EXPECT_FALSE(SceneManager::IsKeptOnLoad(GameObject::Create("Fresh")));
}

}  // namespace
