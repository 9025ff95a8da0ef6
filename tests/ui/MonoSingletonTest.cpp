#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MonoSingleton.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace {

class Jukebox : public MonoSingleton<Jukebox> {
public:
    int inits = 0;
    void InitInstance() override { ++inits; }
};

class MonoSingletonTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    LogCapture log;
};

TEST_F(MonoSingletonTest, AskingWithNoneInTheSceneMakesATemporaryOne) {
    Jukebox* j = Jukebox::Instance();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{"No instance of Jukebox, a temporary one is created."});
    EXPECT_TRUE(j->isTemporaryInstance);
    EXPECT_EQ(j->gameObject()->name, "Temp Instance of Jukebox");
    EXPECT_EQ(j->inits, 1);
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(j->inits, 1);
}

TEST_F(MonoSingletonTest, TheManagersNameThemselvesPlainly) {
    UIManager::Instance();
    SoundManager::Instance();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"No instance of UIManager, a temporary one is created.",
                                                    "No instance of SoundManager, a temporary one is created."}));
}

TEST_F(MonoSingletonTest, TheOneInTheSceneIsTheInstanceAndIsInitialisedOnce) {
    Jukebox* j = GameObject::Create("Jukebox")->AddComponent<Jukebox>();
    EXPECT_EQ(j->inits, 1);
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_FALSE(j->isTemporaryInstance);
    EXPECT_EQ(j->inits, 1);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MonoSingletonTest, ASecondCopyDestroysItselfAndTheFirstStays) {
    Jukebox* first = GameObject::Create("Jukebox")->AddComponent<Jukebox>();
    GameObject* laterScene = GameObject::Create("Jukebox (later scene)");
    Jukebox* second = laterScene->AddComponent<Jukebox>();
    EXPECT_EQ(log.lines, std::vector<std::string>{"Another instance of Jukebox is already exist! Destroying self..."});
    EXPECT_EQ(second->inits, 0);
    EXPECT_FALSE(laterScene->activeSelf());  // gone from play at once
    Engine::Frame();
    EXPECT_EQ(GameObject::FindByName("Jukebox (later scene)"), nullptr);
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(first->inits, 1);
}

TEST_F(MonoSingletonTest, AfterTheInstanceIsGoneTheNextOneStartsAfresh) {
    Jukebox* first = GameObject::Create("Jukebox")->AddComponent<Jukebox>();
    GameObject::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(Jukebox::HasInstance());
    Jukebox* next = GameObject::Create("Jukebox")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), next);
    EXPECT_EQ(next->inits, 1);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
