// From launch to the home screen and onto the board: the intro and its
// loading bar, the hand-over to the main scene on the same camera and
// canvas, and the board built only when the first level is played.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainSceneTest.h"
#include "board/Board.h"
#include "board/BoardEffects.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "scenes/BoardScene.h"
#include "scenes/GameManager.h"
#include "scenes/IntroScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneFlow.h"
#include "scenes/SharedUI.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/UIPopup.h"

namespace {

constexpr float kStep = 1.f / 60.f;

class IntroFlowTest : public MainSceneTest {
protected:
    static IntroScene* Intro() {
        GameObject* g = GameObject::FindByName("IntroLoading");
        return g && !g->IsDestroyed() ? g->GetComponent<IntroScene>() : nullptr;
    }
    // Frames until the scene named becomes the active one (or -1 past `cap`).
    static int FramesUntilActive(const std::string& name, int cap) {
        for (int i = 1; i <= cap; ++i) {
            Engine::Frame(kStep);
            if (SceneManager::ActiveSceneName() == name) return i;
        }
        return -1;
    }
};

TEST_F(IntroFlowTest, TheIntroWaitsForBothItsDisplayTimeAndTheLoad) {
    struct Case {
        const char* what;
        int loadSteps;      // frames the main scene's loading takes
        float displayTime;  // seconds
        float expectAbout;  // seconds until the main scene is active
    };
    const Case cases[] = {
        // Loading starts at 0.5 s and is ready two frames later: the time decides.
        {"a long display time", 2, 2.0f, 2.0f},
        // 120 loading steps from 0.5 s: ready at 2.5 s, long after 1 s.
        {"a slow load", 120, 1.0f, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::function<void()>> steps(size_t(c.loadSteps), [] {});
        SceneManager::Register(IntroScene::kMainScene, {steps, [] { GameObject::Create("MainScene"); }});
        SceneManager::Register("Intro", {{}, [] { IntroScene::Build(); }});
        ASSERT_TRUE(SceneManager::LoadScene("Intro"));
        IntroScene* intro = Intro();
        ASSERT_TRUE(intro);
        intro->m_DisplayTime = c.displayTime;
        // Nothing loads in the first half second.
        Engine::RunFrames(int(IntroScene::kLoadStartTime / kStep) - 2, kStep);
        EXPECT_FALSE(intro->m_StartLoad);
        EXPECT_EQ(SceneManager::LoadInProgress(), nullptr);
        const int frames = FramesUntilActive(IntroScene::kMainScene, 600);
        ASSERT_GT(frames, 0);
        const float seconds = float(frames + int(IntroScene::kLoadStartTime / kStep) - 2) * kStep;
        EXPECT_NEAR(seconds, c.expectAbout, 0.1f);
        EXPECT_TRUE(GameObject::FindByName("MainScene"));
        Engine::Reset();
    }
}

TEST_F(IntroFlowTest, TheLoadingBarFollowsTheLoad) {
    std::vector<std::function<void()>> steps(9, [] {});
    SceneManager::Register(IntroScene::kMainScene, {steps, [] {}});
    SceneManager::Register("Intro", {{}, [] { IntroScene::Build(); }});
    SceneManager::LoadScene("Intro");
    IntroScene* intro = Intro();
    ASSERT_TRUE(intro && intro->m_BarFill && intro->m_BarLabel);
    Engine::RunFrames(10, kStep);
    EXPECT_FLOAT_EQ(intro->m_BarFill->fillAmount, 0.f);
    EXPECT_EQ(intro->m_BarLabel->text, "LOADING 0%");
    Engine::RunUntil([intro] { return intro->m_StartLoad; }, 60, kStep);
    Engine::RunFrames(5, kStep);  // the update reads the progress of the step before
    EXPECT_GT(intro->m_BarFill->fillAmount, 0.3f);
    EXPECT_LT(intro->m_BarFill->fillAmount, 0.8f);
    Engine::RunFrames(10, kStep);
    EXPECT_FLOAT_EQ(intro->m_BarFill->fillAmount, 1.f);
    EXPECT_EQ(intro->m_BarLabel->text, "LOADING 100%");
}

TEST_F(IntroFlowTest, TheMainSceneTakesOverTheIntrosCameraAndCanvasAndBuildsTheBoardOnlyForALevel) {
    SceneFlow::Register(LaunchOptions{});
    ASSERT_TRUE(SceneManager::LoadScene("Intro"));
    GameObject* canvas = SharedUI::MainCanvas();
    Camera* camera = SharedUI::MainCamera();
    ASSERT_TRUE(Intro());
    EXPECT_FALSE(GameManager::HasInstance()) << "the intro itself loads nothing";

    ASSERT_GT(FramesUntilActive(IntroScene::kMainScene, 300), 0);
    Engine::Frame(kStep);
    ASSERT_TRUE(PlayScene::HasInstance());
    PlayScene* play = PlayScene::Instance();
    EXPECT_EQ(play->gameObject(), canvas) << "one canvas for the run";
    EXPECT_EQ(SharedUI::MainCamera(), camera) << "one camera for the run";
    EXPECT_EQ(Intro(), nullptr) << "the loading screen left the canvas";
    // The global game object was made by the loading steps, with its pools and levels.
    GameManager* gm = GameManager::Instance();
    EXPECT_TRUE(SceneManager::IsKeptOnLoad(gm->gameObject()));
    EXPECT_TRUE(BoardPoolsReady());
    EXPECT_TRUE(SceneManager::IsKeptOnLoad(Pools::Root())) << "the pools serve the whole run";
    EXPECT_TRUE(gm->IsArchiveOpen());
    EXPECT_TRUE(play->IsOpen(PopupName::PopupMainMenu));
    // The services were built by a loading step and again with the scene:
    // the reminders still follow the settings once, not twice.
    ASSERT_TRUE(RemoteSettingsHandler::Existing());
    EXPECT_EQ(RemoteSettingsHandler::Existing()->onUpdated.size(), 1u);
    // The home screen's first frames went by without a board.
    EXPECT_EQ(BoardScene::Current(), nullptr);
    int cameras = 0;
    for (const auto& root : GameObject::Roots())
        if (!root->IsDestroyed() && root->GetComponent<Camera>()) ++cameras;
    EXPECT_EQ(cameras, 1);

    // Play on a fresh install: level 1 straight onto the board, built now on
    // the same camera and canvas, its panel between the menu and the popups.
    play->OpenMapScene();
    Engine::RunFrames(30, kStep);
    play->PlayLevel();
    Engine::RunFrames(10, kStep);
    BoardScene* board = BoardScene::Current();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->playing());
    EXPECT_EQ(board->m_Camera, camera);
    EXPECT_EQ(board->m_Canvas, canvas);
    EXPECT_FLOAT_EQ(camera->orthographicSize, BoardScene::kOrthographicSize);
    EXPECT_TRUE(play->IsOpen(PopupName::PopupIngame));
    UIPopup* panel = play->GetPopup(PopupName::PopupIngame);
    UIPopup* result = play->GetPopup(PopupName::PopupResult);
    ASSERT_TRUE(panel && result);
    EXPECT_LT(panel->gameObject()->GetSiblingIndex(), result->gameObject()->GetSiblingIndex())
        << "the result of a level shows over its goals panel";
    EXPECT_GT(panel->gameObject()->GetSiblingIndex(),
              play->GetPopup(PopupName::PopupMainMenu)->gameObject()->GetSiblingIndex());

    // Home again: the camera is framed for the home screen once more.
    play->OnHome(false, false);
    Engine::RunFrames(5, kStep);
    EXPECT_FALSE(board->playing());
    EXPECT_FLOAT_EQ(camera->orthographicSize, SharedUI::HomeOrthographicSize());
    EXPECT_TRUE(play->IsOpen(PopupName::PopupMainMenu));
}

TEST_F(IntroFlowTest, SelectLevelOpensTheMainSceneOnTheMap) {
    SceneFlow::Register(LaunchOptions{});
    auto op = SceneManager::LoadSceneAsync("SelectLevel");
    Engine::RunUntil([op] { return op->isDone; }, 20, kStep);
    ASSERT_TRUE(op->isDone);
    Engine::Frame(kStep);
    PlayScene* play = PlayScene::Instance();
    ASSERT_TRUE(play->mapScene);
    EXPECT_TRUE(play->mapScene->activeSelf());
    EXPECT_FALSE(play->IsOpen(PopupName::PopupMainMenu));
}

}  // namespace
