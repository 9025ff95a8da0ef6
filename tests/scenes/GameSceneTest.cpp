// The main scene as the game builds it: managers, the home screen, the popups
// and the way between them, driven headless through the same BuildGameScene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "level/MapInfo.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "scenes/BackgroundManager.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/PlayScene.h"
#include "services/Analytics.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/PopupMainMenu.h"
#include "ui/PopupMessage.h"
#include "ui/PopupRateUs.h"
#include "ui/PopupSetting.h"
#include "ui/SoundManager.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace {

// The tests count simulated time in frames of 1/60 s. This rate turns seconds into frames in
// RunSeconds, and it is also the one-second limit in WaitOpen.
constexpr int kFps = 60;

// Runs each test against a whole scene with an empty store, a recording audio backend and no level
// archive. A test usually calls Build, acts through clicks, keys or the scene's own methods, lets
// frames pass, then reads the popup list, the store, the audio record or the captured events.
// SetUp and TearDown must stay a pair, because the engine, the store, the audio and the archive
// path are global and outlive the fixture.
class GameSceneTest : public ::testing::Test {
protected:
    // Borrowed: Audio owns the object once SetUp has moved it in, so the pointer holds until
    // TearDown calls Audio::Set(nullptr).
    HeadlessAudio* audio = nullptr;
    std::vector<std::string> opened;  // addresses the game asked the browser or store to open

    void SetUp() override {
        Log::SetStderr(false);      // the lines still reach LogCapture
        PlayerPrefs::Set(nullptr);  // a fresh install
        auto a = std::make_unique<HeadlessAudio>();
        // Take the raw pointer before the move on the next line; afterwards the unique_ptr is
        // empty.
        audio = a.get();
        Audio::Set(std::move(a));
        // No level archive: start-up must go on without one.
        GameManager::mapsArchivePath = std::string(TAPFALL_BIN_DIR) + "/no-such-folder/maps.sqlar";
    }
    // The engine is reset first, while the audio and the store of the test are still installed,
    // and only then are those two replaced.
    void TearDown() override {
        Engine::Reset();
        // The path is static, so without this line the next test in the process would start with
        // the path set here.
        GameManager::mapsArchivePath.clear();
        Audio::Set(nullptr);
        PlayerPrefs::Set(nullptr);
        Log::SetStderr(true);
    }

    // The scene after its first frame (every component has started).
    GameScene Build() {
        GameScene scene = BuildGameScene(LaunchOptions{});
        // Set after the build, so that nothing the build installs can replace it, and before the
        // first frame, so that an address opened while the components start is recorded too.
        UIHooks::Get().openURL = [this](const std::string& url) { opened.push_back(url); };
        Engine::Frame();
        return scene;
    }

    // Rounds to the nearest whole frame. Adding 0.5 before the cut keeps a product that lands just
    // under a whole number from losing a frame: 0.3 s gives about 18, then 18.5, and runs 18
    // frames.
    static void RunSeconds(float seconds) { Engine::RunFrames(int(seconds * kFps + 0.5f)); }

    // Names in the order of opening, the latest last. A popup leaves this list as soon as it
    // begins to close, while its object stays active until the hide animation ends, so Open and
    // Active can differ for a while.
    static std::vector<PopupName> Open(const GameScene& s) {
        std::vector<PopupName> names;
        for (UIPopup* p : s.playScene->m_ListPopupOpening) names.push_back(p->m_PopUpName);
        return names;
    }
    static GameObject* PopupObject(const GameScene& s, PopupName name) {
        UIPopup* p = s.playScene->GetPopup(name);
        return p ? p->gameObject() : nullptr;
    }
    // False both for a popup the scene does not have and for one that is hidden. Use it to ask
    // what is still on the screen, and Open to ask what the scene counts as open.
    static bool Active(const GameScene& s, PopupName name) {
        GameObject* g = PopupObject(s, name);
        return g && g->activeSelf();
    }
    // Press and release are both fed before a frame runs, so the frames after them see one
    // complete key stroke.
    static void PressBack() {
        Input::FeedKey(KeyCode::Escape, true);
        Input::FeedKey(KeyCode::Escape, false);
        Engine::RunFrames(2);
    }
    // Runs until the popup's opening animation has played out.
    static void WaitOpen(const GameScene& s, PopupName name) {
        Animator* anim = PopupObject(s, name)->GetComponent<Animator>();
        // Gives up after kFps frames, one second. A failed ASSERT returns from this helper alone,
        // so the calling test carries on after the failure is recorded.
        ASSERT_TRUE(Engine::RunUntil([&] { return anim->GetCurrentStateName() == "Open"; }, kFps));
    }
    // The path starts at the popup's own object and may go through children, as in
    // "Panel/ButtonStart". Returns null when nothing is found there or the object found has no
    // Button.
    static Button* ButtonIn(const GameScene& s, PopupName popup, const std::string& path) {
        GameObject* g = PopupObject(s, popup)->Find(path);
        return g ? g->GetComponent<Button>() : nullptr;
    }

    // Counts live components of type T or of a type derived from it. Objects already marked as
    // destroyed can still be in the list and are left out, so a duplicate that removed itself does
    // not count.
    template <class T>
    static int CountOf() {
        return int(std::count_if(Component::All().begin(), Component::All().end(),
                                 [](Component* c) { return dynamic_cast<T*>(c) && !c->gameObject()->IsDestroyed(); }));
    }
};

// ------------------------------------------------------------------ building

TEST_F(GameSceneTest, BuildsOneOfEachManagerAndRegistersThePlaySceneCanvas) {
    // Both captures must exist before Build, because the archive error and the app-open event come
    // out while the scene is built and run for its first frame.
    LogCapture log;
    AnalyticsCapture events;
    GameScene s = Build();
    EXPECT_EQ(CountOf<GameManager>(), 1);
    EXPECT_EQ(CountOf<SoundManager>(), 1);
    EXPECT_EQ(CountOf<UIManager>(), 1);
    EXPECT_EQ(CountOf<BackgroundManager>(), 1);
    EXPECT_EQ(CountOf<PlayScene>(), 1);
    EXPECT_EQ(GameManager::Instance(), s.gameManager);
    EXPECT_EQ(SoundManager::Instance(), s.soundManager);
    EXPECT_EQ(UIManager::Instance(), s.uiManager);
    EXPECT_EQ(PlayScene::Instance(), s.playScene);
    EXPECT_EQ(s.uiManager->m_CurrentCanvas, s.playScene);
    EXPECT_EQ(s.uiManager->m_UIState, UIState::Play);
    EXPECT_EQ(Camera::main, s.camera);
    // The app-open event, once; the missing level archive is reported and start-up went on.
    EXPECT_EQ(events.Count("app_open"), 1);
    EXPECT_TRUE(log.Contains("Failed to load AssetBundle!"));
}

TEST_F(GameSceneTest, ManagersMadeBeforeTheSceneAreKeptNotDoubled) {
    // These two stand for managers that an earlier scene left behind. The build has to take them
    // over, which the pointer comparisons below check: a count of one alone would also pass if the
    // new object had replaced the old one.
    UIManager* earlier = GameObject::Create("UIManager")->AddComponent<UIManager>();
    SoundManager* earlierSound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    GameScene s = Build();
    Engine::Frame();  // a doubled singleton would have destroyed its object by now
    EXPECT_EQ(CountOf<UIManager>(), 1);
    EXPECT_EQ(CountOf<SoundManager>(), 1);
    EXPECT_EQ(s.uiManager, earlier);
    EXPECT_EQ(s.soundManager, earlierSound);
    // The global object with the game manager survived.
    EXPECT_FALSE(s.globalObject->IsDestroyed());
    EXPECT_EQ(GameManager::Instance(), s.gameManager);
}

TEST_F(GameSceneTest, HomeScreenIsOpenAtStartWithEveryPopupOnTheCanvas) {
    // Stored before the build, because the level label is checked right after the first frame
    // without any further refresh.
    PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, 7);
    GameScene s = Build();
    EXPECT_EQ(Open(s), std::vector<PopupName>{PopupName::PopupMainMenu});
    EXPECT_TRUE(Active(s, PopupName::PopupMainMenu));
    for (PopupName name :
         {PopupName::PopupSetting, PopupName::PopupRateUs, PopupName::PopupMessage, PopupName::PopupConfirm}) {
        ASSERT_NE(PopupObject(s, name), nullptr) << ToString(name);
        EXPECT_FALSE(Active(s, name)) << ToString(name);
        EXPECT_EQ(PopupObject(s, name)->parent(), s.canvas) << ToString(name);
    }
    EXPECT_EQ(s.playScene->m_LabelLevel->text, "LEVEL 7");
    EXPECT_EQ(s.mainMenu->m_LabelLife->text, "5");
    EXPECT_EQ(s.mainMenu->m_LabelLifeCounter->text, "FULL");
    EXPECT_FALSE(s.playScene->mapScene->activeSelf());
}

TEST_F(GameSceneTest, LivesOnTheHomeScreenFollowTheCounter) {
    GameScene s = Build();
    s.gameManager->ConsumeLife();
    s.gameManager->ConsumeLife();
    Engine::Frame();
    EXPECT_EQ(s.mainMenu->m_LabelLife->text, "3");
    EXPECT_NE(s.mainMenu->m_LabelLifeCounter->text, "FULL");
    const std::string& left = s.mainMenu->m_LabelLifeCounter->text;  // minutes and seconds to the next life
    ASSERT_EQ(left.size(), 5u) << left;
    // The countdown has just begun. After one frame it either still shows the full 15:00 or has
    // dropped into the fourteenth minute, such as 14:59, so both are accepted.
    EXPECT_TRUE(left == "15:00" || left.substr(0, 3) == "14:") << left;
}

// ------------------------------------------------------------------ back key and closing

TEST_F(GameSceneTest, BackKeyOnTheHomeScreenOpensSettingsAndASecondOneClosesThem) {
    GameScene s = Build();
    PressBack();
    EXPECT_EQ(Open(s), (std::vector<PopupName>{PopupName::PopupMainMenu, PopupName::PopupSetting}));
    EXPECT_TRUE(Active(s, PopupName::PopupSetting));
    WaitOpen(s, PopupName::PopupSetting);

    // The same key acts by what is open: with the home screen alone it opened the settings, and
    // with the settings on top it closes them. The home screen itself stays in the list.
    PressBack();
    EXPECT_EQ(Open(s), std::vector<PopupName>{PopupName::PopupMainMenu});
    // It stays up while it animates away, and goes once the animation ends.
    EXPECT_TRUE(Active(s, PopupName::PopupSetting));
    EXPECT_EQ(PopupObject(s, PopupName::PopupSetting)->GetComponent<Animator>()->GetCurrentStateName(), "Hide");
    // Half a second, 30 frames, is long enough for the hide animation to end and the object to be
    // switched off.
    RunSeconds(0.5f);
    EXPECT_FALSE(Active(s, PopupName::PopupSetting));
    EXPECT_TRUE(Active(s, PopupName::PopupMainMenu));

    // Back on the home screen, the back key opens the settings again.
    PressBack();
    EXPECT_TRUE(Active(s, PopupName::PopupSetting));
}

TEST_F(GameSceneTest, CloseButtonsAreDirectChildrenOfTheirPopupsAndCloseThem) {
    struct Case {
        PopupName popup;
        const char* button;
    };
    // One list of popup and button pairs run against a single scene, so each round must leave just
    // the home screen open for the next. A new button that closes a popup needs a row here.
    const Case cases[] = {
        {PopupName::PopupSetting, "ButtonClose"}, {PopupName::PopupRateUs, "ButtonClose"},
        {PopupName::PopupMessage, "ButtonClose"}, {PopupName::PopupMessage, "ButtonOk"},
        {PopupName::PopupConfirm, "ButtonClose"}, {PopupName::PopupConfirm, "ButtonNo"},
        {PopupName::PopupConfirm, "ButtonYes"},
    };
    GameScene s = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.popup) + "/" + c.button);
        s.playScene->ShowPopup(c.popup);
        WaitOpen(s, c.popup);
        Button* button = nullptr;
        for (auto& child : PopupObject(s, c.popup)->children())
            if (child->name == c.button) button = child->GetComponent<Button>();
        // ButtonYes is the one button allowed to sit deeper in its popup. If the loop over the
        // direct children misses it, the lookup by path below finds it.
        if (std::string(c.button) != "ButtonYes") {
            ASSERT_NE(button, nullptr) << "not a direct child of the popup";
        }
        if (!button) button = ButtonIn(s, c.popup, c.button);
        ASSERT_NE(button, nullptr);
        button->Click();
        RunSeconds(0.5f);
        EXPECT_FALSE(Active(s, c.popup));
        if (c.popup == PopupName::PopupRateUs) {
            // Leaving the rating offers the current level.
            EXPECT_EQ(Open(s), (std::vector<PopupName>{PopupName::PopupMainMenu, PopupName::PopupLevelInfo}));
            // The level offer has to be closed again, or the check below and the next round would
            // find it still in the list.
            s.playScene->HidePopup(PopupName::PopupLevelInfo);
            RunSeconds(0.5f);
        }
        EXPECT_EQ(Open(s), std::vector<PopupName>{PopupName::PopupMainMenu});
    }
}

TEST_F(GameSceneTest, SettingsButtonOnTheHomeScreenOpensSettingsWithAClick) {
    GameScene s = Build();
    Button* settings = s.mainMenu->gameObject()->Find("ButtonSetting")->GetComponent<Button>();
    settings->Click();
    // No frame runs between the click and these checks: the popup is made active and the click
    // sound is played within Click itself.
    EXPECT_TRUE(Active(s, PopupName::PopupSetting));
    ASSERT_FALSE(audio->effects.empty());
    EXPECT_EQ(audio->effects.back().clip, "ButtonClick");
}

// ------------------------------------------------------------------ sound and settings

TEST_F(GameSceneTest, StartUpTunePlaysFirstAndTheLoopingMusicFromNineSeconds) {
    GameScene s = Build();
    EXPECT_EQ(audio->music, "StartUp");
    EXPECT_FALSE(audio->musicLoop);
    // The two runs bracket the change of tune. 8.8 s is 528 frames and stays short of nine
    // seconds; 0.3 s more adds 18 frames and makes about 9.1 s.
    RunSeconds(8.8f);
    EXPECT_EQ(audio->music, "StartUp");
    RunSeconds(0.3f);
    EXPECT_EQ(audio->music, "BGMusic");
    EXPECT_TRUE(audio->musicLoop);
    // The 1 is the player's volume on a fresh install. The loop starts at that volume times the
    // music's own factor, unlike a later change by the slider, which is applied without the
    // factor.
    EXPECT_FLOAT_EQ(audio->musicVolume, 1.f * s.soundManager->m_BGMusicVolume);
}

TEST_F(GameSceneTest, DraggingTheMusicSliderStoresAndAppliesTheVolumeAtOnce) {
    GameScene s = Build();
    RunSeconds(9.2f);
    ASSERT_EQ(audio->music, "BGMusic");
    s.playScene->ShowPopup(PopupName::PopupSetting);
    WaitOpen(s, PopupName::PopupSetting);

    // Pressed at a fifth of the groove and dragged to four fifths.
    Slider* slider = s.setting->m_SliderMusic;
    // The handle's parent is the groove, and its screen rectangle turns a fraction into a pointer
    // position: 0.2 of the width from the left edge should read as the value 0.2. Half the height
    // keeps the pointer on the middle line.
    Rect track = slider->handleRect->gameObject()->parent()->GetComponent<UIRect>()->ScreenRect();
    Vector2 from{track.x + 0.2f * track.width, track.y + track.height / 2};
    Vector2 to{track.x + 0.8f * track.width, from.y};
    Input::FeedPointer(PointerEvent::Down, from);
    Engine::Frame();
    // The press alone already moves the handle to the pointer, before any drag.
    EXPECT_NEAR(slider->value, 0.2f, 0.01f);
    Input::FeedPointer(PointerEvent::Move, to);
    Engine::Frame();
    Input::FeedPointer(PointerEvent::Up, to);
    Engine::RunFrames(2);

    EXPECT_NEAR(slider->value, 0.8f, 0.01f);
    // The fallback of -1 lies outside the slider's range, so a value that was not stored shows up
    // as a failure and not as a believable volume.
    EXPECT_NEAR(PlayerPrefs::GetFloat(KeyString::KEY_SETTING_MUSIC, -1), 0.8f, 0.01f);
    EXPECT_NEAR(s.soundManager->musicVolume, 0.8f, 0.01f);
    // The playing music takes the slider's value itself, without the music's own factor.
    EXPECT_EQ(audio->music, "BGMusic");
    EXPECT_NEAR(audio->musicVolume, 0.8f, 0.01f);
    // The effects volume is left alone.
    EXPECT_FALSE(PlayerPrefs::HasKey(KeyString::KEY_SETTING_SOUND));
    EXPECT_FLOAT_EQ(s.soundManager->soundVolume, 1.f);
}

TEST_F(GameSceneTest, SoundSliderSetsTheEffectsVolumeForLaterEffects) {
    GameScene s = Build();
    s.playScene->ShowPopup(PopupName::PopupSetting);
    WaitOpen(s, PopupName::PopupSetting);
    // Setting the value from code goes the same way as a drag: the volume reaches the store at
    // once, with no frame in between.
    s.setting->m_SliderSound->SetValue(0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(KeyString::KEY_SETTING_SOUND, -1), 0.25f);
    s.soundManager->PlaySoundFx(SoundName::Collect);
    ASSERT_FALSE(audio->effects.empty());
    EXPECT_FLOAT_EQ(audio->effects.back().volume, 0.25f);
}

TEST_F(GameSceneTest, SettingsShowTheStoredVolumesAndTheMutedIconsAtZero) {
    struct Case {
        float sound, music;
        const char* soundIcon;
        const char* musicIcon;
    };
    const Case cases[] = {
        {1, 1, "icon_sound", "icon_music"},
        {0.3f, 0.6f, "icon_sound", "icon_music"},
        {0, 0.5f, "icon_sound_off", "icon_music"},
        {0.7f, 0, "icon_sound", "icon_music_off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + " / " + std::to_string(c.music));
        // Each round needs an emptied store, and its volumes must be written before Build so that
        // the scene starts with them.
        PlayerPrefs::Set(nullptr);
        PlayerPrefs::SetFloat(KeyString::KEY_SETTING_SOUND, c.sound);
        PlayerPrefs::SetFloat(KeyString::KEY_SETTING_MUSIC, c.music);
        GameScene s = Build();
        s.playScene->ShowPopup(PopupName::PopupSetting);
        EXPECT_FLOAT_EQ(s.setting->m_SliderSound->value, c.sound);
        EXPECT_FLOAT_EQ(s.setting->m_SliderMusic->value, c.music);
        EXPECT_EQ(s.setting->m_IconSound->sprite, c.soundIcon);
        EXPECT_EQ(s.setting->m_IconMusic->sprite, c.musicIcon);
        // Showing the values stores nothing new.
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(KeyString::KEY_SETTING_MUSIC, -1), c.music);
        // Clears the scene before the next round builds its own; otherwise the managers of this
        // round would still be there to be taken over. The pointers in s must not be used after
        // this.
        Engine::Reset();
    }
}

TEST_F(GameSceneTest, PolicyButtonOpensTheRemotePrivacyAddress) {
    GameScene s = Build();
    // Changed after the build and before the popup opens, so the button has to use the address
    // held at that later time and not one fixed while the scene was built.
    RemoteSettingsHandler::Instance()->privacy_policy_link = "https://tapfall.example/privacy-2";
    s.playScene->ShowPopup(PopupName::PopupSetting);
    WaitOpen(s, PopupName::PopupSetting);
    ButtonIn(s, PopupName::PopupSetting, "ButtonPolicy")->Click();
    EXPECT_EQ(opened, std::vector<std::string>{"https://tapfall.example/privacy-2"});
}

TEST_F(GameSceneTest, TheEditorButtonClosesTheSettingsAndLoadsTheEditorScene) {
    GameScene s = Build();
    std::vector<std::string> loaded;
    UIHooks::Get().loadScene = [&loaded](const std::string& scene) { loaded.push_back(scene); };
    s.playScene->ShowPopup(PopupName::PopupSetting);
    WaitOpen(s, PopupName::PopupSetting);
    ButtonIn(s, PopupName::PopupSetting, "ButtonEditor")->Click();
    EXPECT_EQ(loaded, std::vector<std::string>{"LevelEditor"});
    EXPECT_FALSE(s.playScene->IsOpen(PopupName::PopupSetting));
}

// ------------------------------------------------------------------ backgrounds

TEST_F(GameSceneTest, EachTenLevelsShareABackgroundFiveInTurn) {
    struct Case {
        int level;
        int index;
    };
    // The expected indices follow (level / 10) % 5 in whole numbers: 49 gives 4, 50 gives 5 % 5 =
    // 0 and 99 gives 9 % 5 = 4. As levels begin at 1, the first group has nine levels and 10
    // already starts the second. The loop checks the formula by itself and then the picture and
    // decoration a built scene shows.
    const Case cases[] = {{1, 0}, {9, 0}, {10, 1}, {19, 1}, {25, 2}, {39, 3}, {49, 4}, {50, 0}, {99, 4}, {1600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(BackgroundManager::IndexForLevel(c.level), c.index);
        PlayerPrefs::Set(nullptr);
        PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, c.level);
        GameScene s = Build();
        BackgroundManager* bg = s.backgroundManager;
        EXPECT_EQ(bg->savedNumLoad, c.index);
        EXPECT_EQ(bg->m_BGProg->sprite, bg->m_ListTextAssetsBG.at(size_t(c.index)));
        EXPECT_EQ(bg->m_CurrentBg, bg->m_BGProg->sprite);
        for (size_t i = 0; i < bg->m_ListChar.size(); ++i)
            EXPECT_EQ(bg->m_ListChar[i]->activeSelf(), int(i) == c.index) << "decoration " << i;
        Engine::Reset();
    }
}

// The index worked out from the level picks a picture by its position, so the order is part of the
// behaviour: swapping two names would change the background of whole groups of levels.
TEST_F(GameSceneTest, BackgroundsFollowTheCataloguesOrder) {
    GameScene s = Build();
    EXPECT_EQ(s.backgroundManager->m_ListTextAssetsBG,
              (std::vector<std::string>{"bg_meadow", "bg_beach", "bg_snow", "bg_candy_forest", "bg_night"}));
    for (const std::string& picture : s.backgroundManager->m_ListTextAssetsBG)
        EXPECT_TRUE(Sprites::Exists(picture)) << picture;
}

TEST_F(GameSceneTest, LoadingTheSameBackgroundAgainReloadsNothing) {
    PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, 12);
    GameScene s = Build();
    BackgroundManager* bg = s.backgroundManager;
    ASSERT_EQ(bg->m_BGProg->sprite, "bg_beach");
    bg->m_BGProg->sprite = "marker";  // a reload would put the picture back
    // Level 18 has index 1, the same as level 12, so LoadBG leaves the picture alone. Level 20
    // below has index 2 and does load.
    PlayerInfo::SetCurrentLevel(18);
    bg->LoadBG();
    EXPECT_EQ(bg->m_BGProg->sprite, "marker");
    PlayerInfo::SetCurrentLevel(20);
    bg->LoadBG();
    EXPECT_EQ(bg->m_BGProg->sprite, "bg_snow");
    EXPECT_EQ(bg->savedNumLoad, 2);
}

TEST_F(GameSceneTest, AMissingBackgroundPictureIsReportedAndLeavesTheShownOne) {
    GameScene s = Build();
    BackgroundManager* bg = s.backgroundManager;
    ASSERT_EQ(bg->m_BGProg->sprite, "bg_meadow");
    bg->m_ListTextAssetsBG[1] = "no_such_background";
    LogCapture log;
    PlayerInfo::SetCurrentLevel(10);
    bg->LoadBG();
    EXPECT_TRUE(log.Contains("no_such_background"));
    EXPECT_EQ(bg->m_BGProg->sprite, "bg_meadow");
    // Only the picture stays behind. The saved index and the decoration move on to group 1 even
    // though its picture could not be loaded.
    EXPECT_EQ(bg->savedNumLoad, 1);
    EXPECT_TRUE(bg->m_ListChar[1]->activeSelf());
}

TEST(BGCloudTest, DriftsRightAtItsSpeedThenComesBackFromTheLeft) {
    struct Case {
        float startX;
        float speed;
        float seconds;
        float expectX;
    };
    // Distance left to the edge at 1306: the cloud covers speed x seconds of it.
    const Case cases[] = {{0, 653, 1, 653}, {-1306, 1306, 0.5f, -653}, {1000, 100, 2, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.startX));
        GameObject* g = GameObject::Create("Cloud");
        g->transform.localPosition = {c.startX, 300, 5};
        // The object stays inactive while the component is added and given its speed, so the cloud
        // begins to move with the speed of this case.
        g->SetActive(false);
        auto* cloud = g->AddComponent<BGCloud>();
        cloud->m_Speed = c.speed;
        g->SetActive(true);
        Engine::RunFrames(int(c.seconds * kFps));
        // Within two frames of travel.
        EXPECT_NEAR(g->transform.localPosition.x, c.expectX, 2 * c.speed / kFps);
        EXPECT_FLOAT_EQ(g->transform.localPosition.y, 300);
        // The cloud was placed at z = 5: its movement keeps the height but puts it at depth 0.
        EXPECT_FLOAT_EQ(g->transform.localPosition.z, 0);
        Engine::Reset();
    }
}

TEST(BGCloudTest, WrapsToTheLeftEdgeOnceItReachesTheRightOne) {
    GameObject* g = GameObject::Create("Cloud", nullptr);
    UIRect::Of(g)->anchoredPosition = {1300, 420};
    auto* cloud = g->AddComponent<BGCloud>();
    cloud->m_Speed = 60;  // 6 units to go: a tenth of a second
    float furthest = -1e9f;
    bool wrapped = false;
    // At 60 units a second the cloud moves one unit a frame and needs about six frames for the 6
    // units. The limit of 30 ends the loop if it does not wrap.
    for (int i = 0; i < 30 && !wrapped; ++i) {
        Engine::Frame();
        float x = cloud->LocalPosition().x;
        // The cloud starts at 1300 and moves right, so a negative x can only mean that it has
        // jumped to the left edge.
        if (x < 0) {
            wrapped = true;
            EXPECT_NEAR(x, -BGCloud::kEdgeX, 60.f / kFps * 2);
        }
        furthest = std::max(furthest, x);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_FLOAT_EQ(furthest, BGCloud::kEdgeX);  // it reached the edge exactly, never beyond
    EXPECT_FLOAT_EQ(cloud->LocalPosition().y, 420);
    Engine::Reset();
}

// ------------------------------------------------------------------ first start

TEST_F(GameSceneTest, FirstStartShowsTheHandLaterStartsAskForTheHomeInterstitial) {
    struct Case {
        const char* what;
        int firstTimeFlag;  // stored before the start; -1: none
        bool homeAds;
        bool expectHand;
        bool expectAds;
    };
    // The hand depends on the stored flag alone. The interstitial needs both the flag and the
    // remote setting, which is why the fresh install gets none although home ads are on.
    const Case cases[] = {
        {"fresh install", -1, true, true, false},
        {"second start", 1, true, false, true},
        {"second start, home ads off remotely", 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::Set(nullptr);
        if (c.firstTimeFlag >= 0) PlayerPrefs::SetInt(KeyString::KEY_FIRST_TIME, c.firstTimeFlag);
        // Calls BuildGameScene directly and not Build, because Build runs the first frame at once.
        // The callback and the remote setting must be in place before that frame starts the play
        // scene.
        GameScene built = BuildGameScene(LaunchOptions{});
        int ads = 0;
        built.playScene->m_ShowHomeInterstitial = [&ads] { ++ads; };
        RemoteSettingsHandler::Instance()->display_home_ads = c.homeAds;
        Engine::Frame();
        EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_FIRST_TIME, 0), 1);
        EXPECT_EQ(built.playScene->m_Hand->activeSelf(), c.expectHand);
        // Stops 0.1 s short of the delay. The 0.3 s that follow end about 0.2 s past it, so a
        // request at the wrong time fails on one side or the other.
        RunSeconds(PlayScene::kHomeAdsDelay - 0.1f);
        EXPECT_EQ(ads, 0) << "too early";
        RunSeconds(0.3f);
        EXPECT_EQ(ads, c.expectAds ? 1 : 0);
        Engine::Reset();
    }
}

// ------------------------------------------------------------------ leaving the home screen

TEST_F(GameSceneTest, PlayOpensTheMapWhereTheAvatarOffersTheCurrentLevelAndItsStartButtonPlaysIt) {
    PlayerPrefs::SetInt(KeyString::KEY_MAX_LEVEL_UNLOCK, 3);
    PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, 3);
    GameScene s = Build();
    std::vector<int> started;
    // Takes the place of the real level start, so the test needs neither a board nor an archive.
    // Returning true tells the scene that the level began.
    s.playScene->m_StartLevel = [&started](int level, std::shared_ptr<MapInfo>, std::string*) {
        started.push_back(level);
        return true;
    };
    LogCapture log;
    AnalyticsCapture events;
    audio->effects.clear();
    s.mainMenu->gameObject()->Find("ButtonPlay")->GetComponent<Button>()->Click();
    Engine::Frame();
    ASSERT_FALSE(audio->effects.empty());
    EXPECT_EQ(audio->effects.front().clip, "ButtonClick");
    EXPECT_FALSE(s.playScene->m_Hand->activeSelf());
    // The map opens in place of the home screen; the avatar walks from level
    // 2 to level 3 and then offers it (no archive here: the offer opens all
    // the same, with the level's number).
    EXPECT_TRUE(s.playScene->mapScene->activeSelf());
    EXPECT_TRUE(Open(s).empty());
    // 150 frames, 2.5 s, leave time for the avatar's walk and for the offer to open.
    Engine::RunFrames(150);
    EXPECT_EQ(Open(s), (std::vector<PopupName>{PopupName::PopupLevelInfo}));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 5);

    // No archive was opened, so an empty MapInfo is put in as the level's data before the start
    // button is pressed.
    s.playScene->m_CurrentMapInfo = std::make_shared<MapInfo>();
    ButtonIn(s, PopupName::PopupLevelInfo, "Panel/ButtonStart")->Click();
    Engine::Frame();
    EXPECT_EQ(started, std::vector<int>{3});
    EXPECT_TRUE(s.playScene->m_Playing);
    EXPECT_FALSE(PlayScene::isFirstOfSession);
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 4);
    EXPECT_TRUE(events.Contains("play_level_3"));
    EXPECT_FALSE(Active(s, PopupName::PopupMainMenu));
    EXPECT_FLOAT_EQ(s.canvasScaler->matchWidthOrHeight, 0);  // fits by width on the board
}

TEST_F(GameSceneTest, ALevelThatCannotStartCostsNoLifeAndKeepsTheHomeScreen) {
    GameScene s = Build();
    s.playScene->m_StartLevel = [](int, std::shared_ptr<MapInfo>, std::string* error) {
        *error = "level 1: no level archive";
        return false;
    };
    s.playScene->m_CurrentMapInfo = std::make_shared<MapInfo>();
    LogCapture log;
    AnalyticsCapture events;
    s.playScene->PlayLevel();
    Engine::Frame();
    EXPECT_FALSE(s.playScene->m_Playing);
    // A life is paid for a level that did start. With false from the callback all five remain, the
    // reason goes to the log and no play event is sent.
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 5);
    EXPECT_TRUE(Active(s, PopupName::PopupMainMenu));
    EXPECT_EQ(Open(s), std::vector<PopupName>{PopupName::PopupMainMenu});
    EXPECT_TRUE(log.Contains("level 1: no level archive"));
    EXPECT_FALSE(events.Contains("play_level_1"));
}

TEST_F(GameSceneTest, StartButtonPlaysTheCurrentLevelOnceAndOffersAFreeLifeWithoutLives) {
    GameScene s = Build();
    int starts = 0;
    s.playScene->m_StartLevel = [&starts](int, std::shared_ptr<MapInfo>, std::string*) {
        ++starts;
        return true;
    };
    s.playScene->m_CurrentMapInfo = std::make_shared<MapInfo>();
    // Uses up all five lives, so the first press below finds none and gives one instead of
    // starting the level.
    for (int i = 0; i < 5; ++i) s.gameManager->ConsumeLife();
    AnalyticsCapture events;
    UIHooks::Get().PlayLevel();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 1);  // the free life, not the level
    ASSERT_TRUE(events.Contains("add_life"));
    EXPECT_EQ(events.Last("add_life")->Parameter("placement"), "button_play");
    EXPECT_TRUE(s.playScene->IsOpen(PopupName::PopupHeart));

    UIHooks::Get().PlayLevel();
    UIHooks::Get().PlayLevel();  // already playing: nothing
    EXPECT_EQ(starts, 1);
    // Still 0 after the third press: a level being played has to be checked before the lives, or
    // that press would find none and hand out another free life.
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 0);
}

TEST_F(GameSceneTest, LeavingTheBoardForHomeShowsTheMenuAndTheLevelReached) {
    GameScene s = Build();
    int leaves = 0;
    s.playScene->m_StartLevel = [](int, std::shared_ptr<MapInfo>, std::string*) { return true; };
    s.playScene->m_LeaveLevel = [&leaves] { ++leaves; };
    s.playScene->m_CurrentMapInfo = std::make_shared<MapInfo>();
    s.playScene->PlayLevel();
    ASSERT_TRUE(s.playScene->m_Playing);
    PlayerInfo::SetCurrentLevel(10);
    // The level is held in the store and again in the player info, so both are set to keep the
    // label and the background on the same level. Level 10 has index 1, hence bg_beach below.
    s.gameManager->m_PlayerInfo->m_CurrentLevel = 10;

    UIHooks::Get().OnHome(false, false);
    EXPECT_FALSE(s.playScene->m_Playing);
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(Active(s, PopupName::PopupMainMenu));
    EXPECT_FALSE(s.playScene->m_Board->activeSelf());
    EXPECT_EQ(s.playScene->m_LabelLevel->text, "LEVEL 10");
    EXPECT_FLOAT_EQ(s.canvasScaler->matchWidthOrHeight, 1);  // the home screen fits by height
    EXPECT_EQ(s.backgroundManager->m_BGProg->sprite, "bg_beach");
}

TEST_F(GameSceneTest, AWinCelebratesTheNewLevelOnTheLabel) {
    GameScene s = Build();
    s.playScene->m_StartLevel = [](int, std::shared_ptr<MapInfo>, std::string*) { return true; };
    s.playScene->m_CurrentMapInfo = std::make_shared<MapInfo>();
    s.playScene->PlayLevel();
    s.gameManager->m_PlayerInfo->RecordWin(2);  // level 1 won: on to 2
    audio->effects.clear();
    // The first argument is what sets a win apart: the label keeps the old level at first and the
    // effect is played. With false, as in the test before, the label shows the new level at once.
    s.playScene->OnHome(true, false);
    EXPECT_EQ(s.playScene->m_LabelLevel->text, "LEVEL 1");  // the label turns after half a second
    RunSeconds(0.6f);
    EXPECT_EQ(s.playScene->m_LabelLevel->text, "LEVEL 2");
    EXPECT_TRUE(s.playScene->m_EffectNextLevel->activeSelf());
    ASSERT_FALSE(audio->effects.empty());
    EXPECT_EQ(audio->effects.back().clip, "Collect");
    // About 2.2 s after coming home the effect has switched itself off again.
    RunSeconds(1.6f);
    EXPECT_FALSE(s.playScene->m_EffectNextLevel->activeSelf());
}

// ------------------------------------------------------------------ rate us, message, confirm

TEST_F(GameSceneTest, RatingMarksTheQuestionAnsweredAndFiveStarsOpenTheStore) {
    struct Case {
        const char* what;
        int stars;  // 0: closed without rating
        int flag;
        bool store;
        const char* event;
    };
    const Case cases[] = {
        {"five stars", 5, 1, true, "rate_five_star"},
        {"three stars", 3, 1, false, "rate_less_than_five_star"},
        {"closed", 0, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::Set(nullptr);
        GameScene s = Build();
        s.playScene->ShowPopup(PopupName::PopupSetting);
        WaitOpen(s, PopupName::PopupSetting);
        ButtonIn(s, PopupName::PopupSetting, "Panel/ButtonRateUs")->Click();
        EXPECT_TRUE(Active(s, PopupName::PopupRateUs));
        RunSeconds(0.5f);
        EXPECT_FALSE(Active(s, PopupName::PopupSetting));  // the settings make way

        LogCapture log;
        AnalyticsCapture events;
        Button* send = s.rateUs->m_ButtonRate;
        send->Click();  // nothing chosen yet: nothing to send
        EXPECT_TRUE(Active(s, PopupName::PopupRateUs));
        if (c.stars > 0) {
            // The stars are indexed from 0, so three stars press m_Stars[2], which must turn full
            // while m_Stars[3] stays empty. With five there is no next star to look at.
            s.rateUs->m_Stars[size_t(c.stars - 1)]->gameObject()->GetComponent<Button>()->Click();
            EXPECT_EQ(s.rateUs->m_Stars[size_t(c.stars - 1)]->sprite, "rate_star_full");
            if (c.stars < 5) {
                EXPECT_EQ(s.rateUs->m_Stars[size_t(c.stars)]->sprite, "rate_star_empty");
            }
            send->Click();
        } else {
            ButtonIn(s, PopupName::PopupRateUs, "ButtonClose")->Click();
        }
        RunSeconds(0.5f);
        EXPECT_FALSE(Active(s, PopupName::PopupRateUs));
        // Closing without a rating leaves the flag at 0, so the question does not count as
        // answered.
        EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_RATE_US, 0), c.flag);
        if (c.store) {
            EXPECT_EQ(opened, std::vector<std::string>{UIManager::StorePageAddress()});
        } else {
            EXPECT_TRUE(opened.empty());
        }
        if (c.event) {
            EXPECT_TRUE(events.Contains(c.event));
        }
        // The list belongs to the fixture and outlives the round. Without clearing it, the store
        // address from the five-star case would fail the check for an empty list in the next one.
        opened.clear();
        Engine::Reset();
    }
}

TEST_F(GameSceneTest, MessageAndConfirmShowTheTextsTheyAreGiven) {
    GameScene s = Build();
    s.playScene->ShowMessage("NO LIVES", "Wait for a life to refill.");
    EXPECT_TRUE(Active(s, PopupName::PopupMessage));
    EXPECT_EQ(s.message->m_Title->text, "NO LIVES");
    EXPECT_EQ(s.message->m_Content->text, "Wait for a life to refill.");

    // The arguments are title, text, yes label and no label, in that order. The message box stays
    // open underneath.
    s.playScene->ShowMessageConfirm("QUIT?", "Leave the game?", "LEAVE", "STAY", POPUP_MESSAGE_TYPE::Normal);
    EXPECT_TRUE(Active(s, PopupName::PopupConfirm));
    EXPECT_EQ(s.confirm->m_LabelTitle->text, "QUIT?");
    EXPECT_EQ(s.confirm->m_LabelDescription->text, "Leave the game?");
    EXPECT_EQ(s.confirm->m_LabelYes->text, "LEAVE");
    EXPECT_EQ(s.confirm->m_LabelNo->text, "STAY");
    // Two popups opened in a row close in reverse order with the back key.
    WaitOpen(s, PopupName::PopupConfirm);
    PressBack();
    EXPECT_EQ(Open(s), (std::vector<PopupName>{PopupName::PopupMainMenu, PopupName::PopupMessage}));
    // Pressed without waiting for the confirm box to finish closing: it has already left the list,
    // so the key goes to the message box, now the last one opened.
    PressBack();
    EXPECT_EQ(Open(s), std::vector<PopupName>{PopupName::PopupMainMenu});
}

}  // namespace
