/*
 * Checks the rules for classes that exist once: asking with none present makes a temporary
 * instance, a second copy removes itself, and a real instance replaces a temporary one. The first
 * tests use a small class that counts its initialisations, then the real managers and the
 * interfaces registered with them. The typed tests at the end repeat the three rules for a list of
 * game classes. Many checks read the captured log, and the engine is reset after each test so that
 * no instance carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/PopupState.h"
#include "level/LevelSource.h"
#include "pieces/SoundSink.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MonoSingleton.h"
#include "play/UIOrder.h"
#include "scenes/BackgroundManager.h"
#include "scenes/GameManager.h"
#include "scenes/PlayScene.h"
#include "services/AdManager.h"
#include "services/CrossPromotion.h"
#include "services/NotificationSystem.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace {

class Jukebox : public MonoSingleton<Jukebox> {
public:
    // Tells an instance that was set up once from a rejected copy, which must stay at 0.
    int inits = 0;
    void InitInstance() override { ++inits; }
};

class MonoSingletonTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    // GoogleTest builds a new fixture for each test, so the captured lines start empty.
    LogCapture log;
};

TEST_F(MonoSingletonTest, AskingWithNoneInTheSceneMakesATemporaryOne) {
    Jukebox* j = Jukebox::Instance();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{"No instance of Jukebox, a temporary one is created."});
    EXPECT_TRUE(j->isTemporaryInstance);
    EXPECT_EQ(j->gameObject()->name, "Temp Instance of Jukebox");
    EXPECT_EQ(j->inits, 1);
    // Asking again returns the same object, without a second log line or a second initialisation.
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(j->inits, 1);
}

TEST_F(MonoSingletonTest, TheManagersNameThemselvesPlainly) {
    UIManager::Instance();
    SoundManager::Instance();
    // The whole list is compared, so making either manager must log nothing else.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"No instance of UIManager, a temporary one is created.",
                                                   "No instance of SoundManager, a temporary one is created."}));
}

TEST_F(MonoSingletonTest, TheOneInTheSceneIsTheInstanceAndIsInitialisedOnce) {
    Jukebox* j = GameObject::Create("Jukebox")->AddComponent<Jukebox>();
    // Adding the component is enough to initialise it; nobody has asked for the instance yet.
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
    // The copy is read before the next frame, because its object is gone after it.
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
    // HasInstance only looks. Calling Instance() here would make a temporary one and add a log
    // line, which the end of the test rules out.
    EXPECT_FALSE(Jukebox::HasInstance());
    Jukebox* next = GameObject::Create("Jukebox")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), next);
    EXPECT_EQ(next->inits, 1);
    EXPECT_TRUE(log.lines.empty());
}

// The managers answer the interfaces the board and the level loader own while
// they are the instance, and only then.
TEST_F(MonoSingletonTest, TheManagersStandBehindTheLowerLayersInterfacesWhileTheyAreTheInstance) {
    GameObject* global = GameObject::Create("GameManager");
    auto* sound = global->AddComponent<SoundManager>();
    auto* ui = global->AddComponent<UIManager>();
    auto* game = global->AddComponent<GameManager>();
    EXPECT_EQ(SoundSink::Get(), sound);
    EXPECT_EQ(PopupState::Get(), ui);
    EXPECT_EQ(LevelSource::Get(), game);
    EXPECT_EQ(PopupState::Get()->OpenPopupCount(), -1);  // no canvas yet
    EXPECT_TRUE(PopupState::Get()->LeavesBoardInputOpen());

    GameObject* copies = GameObject::Create("Copies");
    copies->AddComponent<SoundManager>();
    copies->AddComponent<UIManager>();
    // Each manager registers itself behind an interface that callers reach through Get(). The
    // copies must not replace the first ones, neither now nor when they are removed.
    EXPECT_EQ(SoundSink::Get(), sound);  // a copy that destroys itself registers nothing
    EXPECT_EQ(PopupState::Get(), ui);
    Engine::Frame();
    // The copies are gone after that frame, and their removal must not clear the registration of
    // the first manager.
    EXPECT_EQ(SoundSink::Get(), sound);

    SoundCapture heard;
    SoundSink::Play(SoundName::Star);
    EXPECT_EQ(heard.played, std::vector<SoundName>{SoundName::Star});
    // Destroying the object must withdraw all three registrations, or Get() would hand out
    // pointers to destroyed components.
    GameObject::DestroyImmediate(global);
    EXPECT_EQ(SoundSink::Get(), nullptr);
    EXPECT_EQ(PopupState::Get(), nullptr);
    EXPECT_EQ(LevelSource::Get(), nullptr);
    SoundSink::Play(SoundName::Star);  // a bare board plays silently
    EXPECT_EQ(heard.played.size(), 1u);
}

// Every class of the game that exists once follows the same rules.
template <class T>
class SingleInstanceRulesTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    // The typed tests reach this as this->log: their base class depends on the type parameter, so
    // the compiler would not look up the bare name there.
    LogCapture log;
};

using SingleInstanceClasses = ::testing::Types<Board, GameManager, PlayScene, UIOrder, RemoteSettingsHandler,
                                               BackgroundManager, UIManager, SoundManager, AdManager,
                                               NotificationSystem, CrossPromotion>;
// Runs every typed test below once for each class in the list. A class added to it must offer
// Instance, HasInstance, TypeName and isTemporaryInstance.
TYPED_TEST_SUITE(SingleInstanceRulesTest, SingleInstanceClasses);

TYPED_TEST(SingleInstanceRulesTest, AskingBeforeOneExistsMakesATemporaryOneWithALogLine) {
    using T = TypeParam;
    EXPECT_FALSE(T::HasInstance());
    T* made = T::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isTemporaryInstance);
    EXPECT_EQ(T::Instance(), made);
    // front() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(this->log.lines.empty());
    // This line has to come first but need not be the only one, since a class may log more while
    // it is set up. That is why the check after it counts this one line instead of comparing the
    // whole list.
    EXPECT_EQ(this->log.lines.front(), "No instance of " + T::TypeName() + ", a temporary one is created.");
    EXPECT_EQ(std::count(this->log.lines.begin(), this->log.lines.end(), this->log.lines.front()), 1);
}

TYPED_TEST(SingleInstanceRulesTest, ASecondCopyDestroysItselfWithALogLineAndTheFirstStays) {
    using T = TypeParam;
    T* first = GameObject::Create("First")->template AddComponent<T>();
    EXPECT_EQ(T::Instance(), first);
    EXPECT_FALSE(first->isTemporaryInstance);
    GameObject* later = GameObject::Create("Second");
    // The returned pointer is not kept, as the copy is on its way out.
    later->template AddComponent<T>();
    EXPECT_EQ(std::count(this->log.lines.begin(), this->log.lines.end(),
                         "Another instance of " + T::TypeName() + " is already exist! Destroying self..."),
              1);
    EXPECT_FALSE(later->activeSelf());
    Engine::Frame();
    EXPECT_EQ(GameObject::FindByName("Second"), nullptr);
    EXPECT_EQ(T::Instance(), first);
}

TYPED_TEST(SingleInstanceRulesTest, ATemporaryOneGivesWayToTheRealOne) {
    using T = TypeParam;
    T* stand_in = T::Instance();
    GameObject* standInObject = stand_in->gameObject();
    this->log.lines.clear();
    // The opposite outcome of a second copy: the instance already there is temporary, so the
    // newcomer takes its place and no line about another instance is logged.
    T* real = GameObject::Create("Real")->template AddComponent<T>();
    EXPECT_EQ(T::Instance(), real);
    EXPECT_FALSE(real->isTemporaryInstance);
    EXPECT_FALSE(standInObject->activeSelf());
    EXPECT_EQ(std::count_if(this->log.lines.begin(), this->log.lines.end(),
                            [](const std::string& l) { return l.find("Another instance") != std::string::npos; }),
              0);
    Engine::Frame();
    EXPECT_EQ(T::Instance(), real);
    GameObject::DestroyImmediate(real->gameObject());
    EXPECT_FALSE(T::HasInstance());
}

}  // namespace
