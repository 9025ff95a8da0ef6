// The home screen and the goals panel on phone shapes: clear of the status
// area on tall screens, the title whole on narrow ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "MainSceneTest.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "progress/PlayerInfo.h"
#include "scenes/BoardScene.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/PlayScene.h"
#include "ui/PopupMainMenu.h"
#include "ui/ScreenFit.h"
#include "ui/UIPopup.h"

namespace {

class ScreenFitTest : public MainSceneTest {
protected:
    // A missing path gives an empty Rect. Its zeros would pass an upper limit, which is why the
    // tests also ask for a height above zero.
    static Rect ScreenRectOf(GameObject* root, const std::string& path) {
        GameObject* g = root->Find(path);
        return g ? UIRect::Of(g)->ScreenRect() : Rect{};
    }
};

TEST_F(ScreenFitTest, TopRowsKeepClearOfTallPhonesStatusAreaAndTheTitleStaysWhole) {
    struct Case {
        const char* what;
        int w, h;
        bool inset;
    };
    // The two tall shapes are more than twice as high as wide (866 / 400 is about 2.17, 840 / 360
    // about 2.33); the other two stay below that.
    const Case cases[] = {
        {"9:16", 540, 960, false},
        {"3:4 tablet", 768, 1024, false},
        {"9:19.5", 400, 866, true},
        {"9:21", 360, 840, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the scene is built, so the layout is made for this shape from the start.
        Screen::SetResolution(c.w, c.h);
        GameScene s = BuildGameScene(LaunchOptions{});
        Engine::RunFrames(3);
        GameObject* menu = s.mainMenu->gameObject();
        // The status area of a tall phone: the top 3.5 % of its height.
        const float statusTop = float(c.h) * (1 - 0.035f);
        const Rect lives = ScreenRectOf(menu, "Lives");
        const Rect settings = ScreenRectOf(menu, "ButtonSetting");
        EXPECT_GT(lives.height, 0.f);
        if (c.inset) {
            EXPECT_LE(lives.y + lives.height, statusTop);
            EXPECT_LE(settings.y + settings.height, statusTop);
        } else {
            EXPECT_GT(lives.y + lives.height, statusTop) << "room is left only where there is a status area";
        }
        // The first and the last letter checked stand for the whole title: if neither crosses its
        // screen edge, the letters between them fit too.
        const Rect title = ScreenRectOf(menu, "Title/Letter0");
        const Rect last = ScreenRectOf(menu, "Title/Letter6");
        EXPECT_GE(title.x, 0.f);
        EXPECT_LE(last.x + last.width, float(c.w));

        // On the board the goals panel moves down with it and the pause button
        // stands between the panel and the board.
        s.playScene->OpenMapScene();
        // The map gets half a second to open before the level is started from it.
        Engine::RunFrames(30);
        s.playScene->PlayLevel();
        Engine::RunFrames(10);
        BoardScene* board = BoardScene::Current();
        // Stops the test here if there is no board or panel, since both pointers are used below.
        ASSERT_TRUE(board && board->m_IngamePanel);
        const Rect panel = ScreenRectOf(board->m_IngamePanel, "TopPanel");
        const Rect pause = ScreenRectOf(board->m_IngamePanel, "ButtonPause");
        const Rect plate = ScreenRectOf(board->m_IngamePanel, "TopPanel/Level");
        if (c.inset) {
            EXPECT_LE(panel.y + panel.height, statusTop);
        }
        // The button's top edge may reach at most one pixel above the plate's lower edge, which
        // leaves room for rounding.
        EXPECT_LE(pause.y + pause.height, plate.y + 1) << "under the level plate";
        EXPECT_LE(pause.x + pause.width, float(c.w));
        EXPECT_GE(pause.y, 0.f);
        // Takes the scene down before the next shape sets its own resolution.
        Engine::Reset();
    }
}

TEST_F(ScreenFitTest, TheMapsTopBarKeepsClearOfTallPhonesStatusArea) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{400, 866}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetResolution(w, h);
        PlayerPrefs::Set(nullptr);
        // Progress is stored before the scene is built, so the map opens for a player who has
        // reached level 8.
        PlayerInfo::SetMaxLevelUnlock(8);
        PlayerInfo::SetCurrentLevel(8);
        GameScene s = BuildGameScene(LaunchOptions{});
        Engine::Frame();
        s.playScene->OpenMapScene();
        Engine::RunFrames(3);
        // The parts are measured on a visible map only.
        ASSERT_TRUE(s.playScene->mapScene->activeInHierarchy());
        GameObject* bar = s.playScene->mapScene->Find("MapHud/TopBar");
        ASSERT_TRUE(bar);
        const float statusTop = float(h) * (1 - 0.035f);
        for (const char* part : {"Lives", "ButtonMapHome", "ButtonMapSetting"}) {
            SCOPED_TRACE(part);
            const Rect r = ScreenRectOf(bar, part);
            EXPECT_GT(r.height, 0.f);
            // The same split by shape as above, now computed: 866 > 800 is tall, 960 > 1080 is
            // not. On the shorter screen the bar must reach into the top 3.5 percent, so no space
            // is given away there.
            if (h > 2 * w) {
                EXPECT_LE(r.y + r.height, statusTop);
            } else {
                EXPECT_GT(r.y + r.height, statusTop);
            }
        }
        Engine::Reset();
    }
}

}  // namespace
