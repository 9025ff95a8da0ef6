// The small parts of start-up: the stand-alone home screen's ways out, the
// material pictures loaded once for the run, and the kept canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "progress/PlayerInfo.h"
#include "scenes/BackgroundManager.h"
#include "scenes/HomeController.h"
#include "scenes/LoadData.h"
#include "scenes/SharedUI.h"

namespace {

// Steps the engine frame by frame to check the home screen's two ways into other scenes, the
// filling and clearing of material pictures, and a canvas that outlives a scene change. The
// fixture registers two scenes with empty loading steps; their last callback adds the scene's name
// to activated, so a test can tell a scene that is merely loaded from one that has been let in.
// Objects and scenes live in global engine state, which is why teardown resets the engine after
// each test.
class StartupPartsTest : public ::testing::Test {
protected:
    std::vector<std::string> activated;

    void SetUp() override {
        Log::SetStderr(false);
        PlayerPrefs::Set(nullptr);
        // Both names are string literals, so the pointer caught by the callback stays valid after
        // this loop has ended.
        for (const char* name : {"SelectLevel", "PlayScene"})
            SceneManager::Register(name, {{[] {}, [] {}, [] {}}, [this, name] { activated.push_back(name); }});
    }
    void TearDown() override {
        Engine::Reset();
        PlayerPrefs::Set(nullptr);
        Log::SetStderr(true);
    }
};

TEST_F(StartupPartsTest, TheHomeScreenLoadsItsScenesBehindTheLoadingSignAndSwitchesWhenReady) {
    PlayerInfo::SetCurrentLevel(23);  // background 2
    GameObject* root = GameObject::Create("Home");
    auto* bg = root->AddComponent<BackgroundManager>();
    bg->m_ListTextAssetsBG = {"bg_meadow", "bg_beach", "bg_snow", "bg_candy_forest", "bg_night"};
    GameObject* loading = GameObject::Create("Loading", root);
    GameObject* settings = GameObject::Create("Settings", root);
    settings->SetActive(false);
    auto* home = root->AddComponent<HomeController>();
    home->loading = loading;
    home->popupSetting = settings;
    home->bgManager = bg;
    // The references are filled in before this first frame, because by its end the home screen
    // must have hidden the loading sign and the background for level 23 must have been chosen.
    Engine::Frame();
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(bg->savedNumLoad, 2);

    home->OpenSetting();
    EXPECT_TRUE(settings->activeSelf());
    home->CloseSetting();
    EXPECT_FALSE(settings->activeSelf());

    // A pointer to member function lets one loop drive both ways out, which differ in the scene
    // they load and in whether the loading sign comes up.
    struct Case {
        const char* scene;
        void (HomeController::*open)();
        bool showsLoading;
    };
    const Case cases[] = {{"SelectLevel", &HomeController::OpenMapScene, true},
                          {"PlayScene", &HomeController::SwitchToPlayScene, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        activated.clear();
        // Both cases start with the sign hidden, so what is read after the call can only come from
        // that call.
        loading->SetActive(false);
        (home->*c.open)();
        EXPECT_EQ(loading->activeSelf(), c.showsLoading);
        // Stops the test here if no load was started, since the next line reads through this
        // handle.
        ASSERT_TRUE(home->m_LoadLevelAsync);
        EXPECT_FALSE(home->m_LoadLevelAsync->allowSceneActivation) << "held until ready";
        // All three steps are done after these frames, yet activated must still be empty: a
        // finished load alone does not let the scene in.
        Engine::RunFrames(3);  // the three loading steps
        EXPECT_TRUE(activated.empty());
        Engine::RunFrames(2);  // the home screen sees 90 % and lets it in
        EXPECT_EQ(activated, std::vector<std::string>{c.scene});
        // Making one side a std::string compares the text; two plain char pointers would compare
        // addresses. The old root, loading and home pointers are dead once SelectLevel is in, so
        // they are replaced before the next round. The settings and bg pointers are not replaced
        // and must not be used from here on.
        if (c.scene == std::string("SelectLevel")) {
            // The home screen went with the scene it belonged to; a new one for the next case.
            root = GameObject::Create("Home");
            loading = GameObject::Create("Loading", root);
            home = root->AddComponent<HomeController>();
            home->loading = loading;
            // Gives the new home screen its first frame, as the first one had, before the next
            // case calls it.
            Engine::Frame();
        }
    }
}

TEST_F(StartupPartsTest, MaterialPicturesAreLoadedOnceForTheRunAndCanBeLetGo) {
    GameObject* object = GameObject::Create("LoadData");
    auto* data = object->AddComponent<LoadData>();
    auto candy = std::make_shared<Material>(Material{"candy", ""});
    // The text "before" is there to be kept: with an empty start value, a picture left alone could
    // not be told from one that was cleared.
    auto none = std::make_shared<Material>(Material{"missing", "before"});
    auto skipped = std::make_shared<Material>(Material{"skipped", ""});
    // The three lists belong together by index. Index 0 has a picture, index 1 names one that does
    // not exist and index 2 has an empty path, so just the first may produce a texture entry.
    data->listTextAssets = {"pieces/candy_red.png", "pieces/no_such_picture.png", ""};
    data->listMaterial = {candy, none, skipped};
    data->listTextName = {"Candy", "Missing", "Skipped"};
    Engine::Frame();
    EXPECT_EQ(LoadData::m_Instance, data);
    EXPECT_TRUE(SceneManager::IsKeptOnLoad(object));
    EXPECT_EQ(candy->mainTexture, "candy_red");
    EXPECT_EQ(none->mainTexture, "before") << "a missing picture changes nothing";
    EXPECT_EQ(skipped->mainTexture, "");
    // The size is asserted first because the next check indexes element 0.
    ASSERT_EQ(data->m_ListTexture.size(), 1u);
    EXPECT_EQ(data->m_ListTexture[0].name, "Candy");

    data->ClearAllTextures();
    EXPECT_TRUE(data->m_ListTexture.empty());
    // Clearing touches the material that received a picture. The one whose picture was missing
    // keeps its own text, so clearing must not simply blank the whole material list.
    EXPECT_EQ(candy->mainTexture, "");
    EXPECT_EQ(none->mainTexture, "before");
}

TEST_F(StartupPartsTest, TheCanvasIsKeptAcrossSceneLoads) {
    GameObject* canvas = SharedUI::MainCanvas();
    EXPECT_TRUE(SceneManager::IsKeptOnLoad(canvas));
    // The component that keeps the canvas must point to the Canvas on its own object.
    EXPECT_EQ(canvas->GetComponent<KeepCamvas>()->canvas, canvas->GetComponent<Canvas>());
    EXPECT_EQ(SharedUI::MainCanvas(), canvas) << "asked again, the same one";
    // An ordinary object as the counterpart: it has to vanish with the scene change, which shows
    // that the canvas survives because it is kept and not because nothing was removed.
    GameObject::Create("SceneObject");
    SceneManager::LoadSceneAsync("PlayScene");
    // Three loading steps plus some spare frames. Activation is not held back here, so the scene
    // comes in without further help.
    Engine::RunFrames(6);
    EXPECT_EQ(activated, std::vector<std::string>{"PlayScene"});
    EXPECT_FALSE(canvas->IsDestroyed());
    EXPECT_EQ(GameObject::FindByName("SceneObject"), nullptr);
    EXPECT_EQ(SharedUI::MainCanvas(), canvas);
}

}  // namespace
