// The level-select map, headless, in the main scene as the game builds it:
// the position table, the scroll limits and the camera's fit to the screen,
// the pooled level buttons and chapter backgrounds over a scroll through all
// 1600 levels, what a button shows, selecting a level by tapping it, the
// fling and the desktop keys, and the avatar's walk to a newly reached level.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MainSceneTest.h"
#include "TempFolder.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/HandleAvatar.h"
#include "scenes/LaunchOptions.h"
#include "scenes/LevelSelectButton.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/LevelSelectController.h"
#include "scenes/LevelSelectDatabase.h"
#include "scenes/PlayScene.h"
#include "scenes/UISelectLevelController.h"
#include "platform/UI.h"
#include "services/Analytics.h"
#include "ui/UIPopup.h"

namespace {

constexpr float kH = LevelSelectDatabase::kChapterHeight;

std::string ShippedTable() { return std::string(TAPFALL_SOURCE_DIR) + "/assets/art/map/level_positions.json"; }

// ------------------------------------------------------------------ the position table

TEST(LevelSelectDatabaseTest, TheShippedTableRepeatsItsFirstFiftyLevelsEveryFiveChapters) {
    std::string error;
    auto db = LevelSelectDatabase::Load(ShippedTable(), &error);
    ASSERT_TRUE(db) << error;
    ASSERT_EQ(db->levelSelectDatas.size(), size_t(GlobalConfig::MAX_LEVEL));
    // Level 51 is level 1 moved up five chapter heights; the pattern repeats
    // every 122.31371 units, and each level keeps its x.
    EXPECT_NEAR(5 * kH, 122.31371f, 1e-3f);
    struct Case {
        int level, copyOf;
        float up;
    };
    for (const Case c : {Case{51, 1, 122.31371f}, Case{100, 50, 122.31371f}, Case{101, 1, 2 * 122.31371f},
                         Case{777, 27, 15 * 122.31371f}, Case{1600, 50, 31 * 122.31371f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const LevelSelectData* a = db->Find(c.level);
        const LevelSelectData* b = db->Find(c.copyOf);
        ASSERT_TRUE(a && b);
        EXPECT_NEAR(a->position.x, b->position.x, 1e-3f);
        EXPECT_NEAR(a->position.y - b->position.y, c.up, 2e-3f);
    }
    // The shipped repeats are exactly what the authoring step makes of the first fifty.
    LevelSelectDatabase grown = *db;
    grown.ReCalculateSelectDatabase(GlobalConfig::MAX_LEVEL);
    ASSERT_EQ(grown.levelSelectDatas.size(), db->levelSelectDatas.size());
    for (size_t k = 0; k < grown.levelSelectDatas.size(); ++k) {
        EXPECT_EQ(grown.levelSelectDatas[k].levelID, int(k) + 1);
        EXPECT_NEAR(grown.levelSelectDatas[k].position.y, db->levelSelectDatas[k].position.y, 2e-3f) << k;
    }
    // Levels climb the map: each chapter of ten lies above the one before.
    for (int level = 10; level <= GlobalConfig::MAX_LEVEL; level += 10)
        EXPECT_GT(db->Find(level)->position.y, db->Find(level - 9)->position.y) << level;
}

TEST(LevelSelectDatabaseTest, ABrokenTableIsNamedWithItsProblem) {
    const TempFolder folder("tapfall-map-table");
    const std::string& dir = folder.Path();
    struct Case {
        const char* name;
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"not_json.json", "levels: 1, 2", "is not JSON"},
        {"no_levels.json", "{\"positions\": []}", "has no \"levels\" list"},
        {"bad_entry.json", "{\"levels\": [[1, 2], [3]]}", "entry 2 is not a pair of numbers"},
        {"empty.json", "{\"levels\": []}", "lists no level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        std::ofstream(path) << c.text;
        std::string error;
        EXPECT_FALSE(LevelSelectDatabase::Load(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(LevelSelectDatabase::Load(dir + "/missing.json", &error));
    EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;
}

// ------------------------------------------------------------------ the map in the main scene

class LevelSelectMapTest : public MainSceneTest {
protected:
    // A player on `current` with `unlocked` open and the given stars.
    void Progress(int current, int unlocked, const std::vector<std::pair<int, int>>& stars = {}) {
        PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, current);
        PlayerPrefs::SetInt(KeyString::KEY_MAX_LEVEL_UNLOCK, unlocked);
        for (auto [level, n] : stars) PlayerPrefs::SetInt(KeyString::StarKey(level), n);
    }
    void Build() {
        s = BuildGameScene(LaunchOptions{});
        Engine::Frame();
    }
    void ShowMap() {
        s.playScene->HidePopup(PopupName::PopupMainMenu);
        s.playScene->mapScene->SetActive(true);
        Engine::Frame();
    }
    static LevelSelectButtonSpawner* map() { return LevelSelectButtonSpawner::Instance(); }
    static LevelSelectController* mover() { return LevelSelectController::Instance(); }
    static float CameraY() { return map()->mapCamera->transform().position().y; }
    static void Seconds(float seconds) { Engine::RunFrames(int(std::lround(seconds * 60))); }
    Vector2 ScreenOf(int level) const {
        Vector3 p = map()->mapCamera->WorldToScreenPoint(map()->LevelPoint(level));
        return {p.x, p.y};
    }
    bool LevelInfoOpen() const { return s.playScene->IsOpen(PopupName::PopupLevelInfo); }
    static void Drag(Vector2 from, Vector2 to, int steps) {
        Input::FeedTouch(PointerEvent::Down, 1, from);
        Engine::Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::FeedTouch(PointerEvent::Move, 1, from + (to - from) * (float(i) / float(steps)));
            Engine::Frame();
        }
        Input::FeedTouch(PointerEvent::Up, 1, to);
        Engine::Frame();
    }
};

TEST_F(LevelSelectMapTest, TheCameraStaysWithinTheMapAndTheLastLevelCanBeReached) {
    Progress(1, 1);
    Build();
    ShowMap();
    const float s0 = map()->mapCamera->orthographicSize;
    EXPECT_NEAR(s0, LevelSelectController::kBaseOrthographicSize, 1e-4f);  // 9:16: one chapter fills the screen
    // The foot of the first chapter is the bottom edge of the view at the lowest camera.
    EXPECT_NEAR(mover()->minY, -kH / 2 + s0, 1e-3f);
    EXPECT_NEAR(CameraY(), mover()->minY, 1e-3f);  // level 1 is low on the first chapter
    // At the top the last level's button, and the avatar on it, are in view.
    map()->ScrollToLevel(GlobalConfig::MAX_LEVEL);
    Engine::Frame();
    EXPECT_NEAR(CameraY(), mover()->maxY, 1e-3f);
    const float last = map()->LevelPoint(GlobalConfig::MAX_LEVEL).y;
    EXPECT_LT(last + 4.f, CameraY() + s0);
    EXPECT_GE(mover()->maxY + s0, kH / 2 + kH * 159);
    // Past the ends, nothing goes further.
    for (float y : {-500.f, 1e6f}) {
        mover()->SetCamToPosition({0, y, -10});
        EXPECT_GE(CameraY(), mover()->minY - 1e-3f);
        EXPECT_LE(CameraY(), mover()->maxY + 1e-3f);
    }
}

TEST_F(LevelSelectMapTest, TheCameraFitsTheScreenShape) {
    Progress(1, 1);
    Build();
    ShowMap();
    const float mapWidth = kH * 1080.f / 1920.f;
    struct Case {
        int w, h;
        float reducedBy;  // from the 9:16 size, before keeping the sides in
    };
    for (const Case c : {Case{540, 960, 0}, Case{1080, 2340, 0}, Case{600, 800, 2}, Case{640, 960, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetResolution(c.w, c.h);
        Engine::Frame();
        const float size = map()->mapCamera->orthographicSize;
        const float rule = LevelSelectController::kBaseOrthographicSize - c.reducedBy;
        EXPECT_LE(size, rule + 1e-4f);
        // No screen sees past the sides of the map's pictures.
        EXPECT_LE(2 * size * float(c.w) / float(c.h), mapWidth + 1e-3f);
        EXPECT_NEAR(mover()->minY, -kH / 2 + size, 1e-3f);
    }
}

TEST_F(LevelSelectMapTest, AScrollThroughEveryLevelKeepsFewButtonsAndChaptersShowingTheRightLevels) {
    std::vector<std::pair<int, int>> stars;
    for (int level = 1; level < 1200; ++level) stars.push_back({level, level % 4});
    Progress(1200, 1200, stars);
    Build();
    ShowMap();
    size_t mostButtons = 0, mostChapters = 0;
    // A fast scroll: a third of a screen per frame, bottom to top.
    for (float y = mover()->minY; y <= mover()->maxY + 8; y += 8) {
        mover()->SetCamToPosition({0, y, -10});
        Engine::Frame();
        mostButtons = std::max(mostButtons, map()->activeButtonList.size());
        mostChapters = std::max(mostChapters, map()->activeChapterList.size());
        const auto [first, last] = map()->VisibleLevels();
        // Every level in view has its button, at its place, with its number and stars.
        for (int level = first; level >= 1 && level <= last; ++level) {
            LevelSelectButton* b = map()->ActiveButtonOf(level);
            ASSERT_TRUE(b) << "level " << level << " in view has no button at camera " << y;
            ASSERT_EQ(b->levelNumber->text, std::to_string(level));
            ASSERT_NEAR(b->transform().position().y, map()->LevelPoint(level).y, 1e-3f);
            ASSERT_EQ(b->isUnlocked, level <= 1200);
            if (level < 1200) {
                int full = 0;
                for (SpriteRenderer* star : b->sprStars) full += star->sprite == "level_star_full";
                ASSERT_EQ(full, level % 4) << level;
            }
        }
        // Whatever the camera sees is covered by a chapter picture.
        const float bottom = CameraY() - map()->mapCamera->orthographicSize;
        const float top = CameraY() + map()->mapCamera->orthographicSize;
        for (float h = bottom; h <= top; h += 1) {
            bool covered = false;
            for (LevelSelectChapter* c : map()->activeChapterList) {
                const float centre = c->transform().position().y;
                covered |= h >= centre - kH / 2 - 1e-3f && h <= centre + kH / 2 + 1e-3f;
            }
            ASSERT_TRUE(covered) << "height " << h << " at camera " << y;
        }
    }
    EXPECT_LE(mostButtons, 24u);
    EXPECT_LE(mostChapters, 6u);
    // Nothing is lost: every button made is in use or pooled, once.
    EXPECT_EQ(size_t(map()->ButtonsMade()), map()->activeButtonList.size() + map()->inactiveButtonList.size());
    EXPECT_LE(map()->ButtonsMade(), 30);
    EXPECT_EQ(size_t(map()->ChaptersMade()), map()->activeChapterList.size() + map()->inactiveChapterList.size());
    EXPECT_LE(map()->ChaptersMade(), 12);
    std::set<LevelSelectButton*> distinct(map()->inactiveButtonList.begin(), map()->inactiveButtonList.end());
    distinct.insert(map()->activeButtonList.begin(), map()->activeButtonList.end());
    EXPECT_EQ(distinct.size(), size_t(map()->ButtonsMade()));
}

TEST_F(LevelSelectMapTest, ChaptersAroundALevelAndTheirPictures) {
    Progress(1, 1);
    Build();
    ShowMap();
    struct Case {
        int chapter;
        std::vector<int> added;
    };
    for (const Case& c : {Case{2, {1, 2, 3}}, Case{1, {0, 1, 2}}, Case{0, {0, 1}}, Case{160, {159, 160}}}) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter));
        for (LevelSelectChapter* ch : std::vector<LevelSelectChapter*>(map()->activeChapterList)) ch->DisableChapter();
        map()->mapCamera->transform().localPosition = {0, -1000, -10};  // no view to cover
        map()->UpdateChapterView(c.chapter);
        std::vector<int> ids;
        for (LevelSelectChapter* ch : map()->activeChapterList) ids.push_back(ch->chapterID);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.added);
    }
    // Chapter 7 of five pictures shows the third.
    LevelSelectChapter* seven = map()->GetChapter(7);
    EXPECT_EQ(seven->chapterTemplateIndex, 2);
    EXPECT_EQ(seven->spriteRenderer->sprite, "map_segment_2");
}

TEST_F(LevelSelectMapTest, AButtonShowsItsLevelLockedOrWithItsStars) {
    Progress(20, 20, {{12, 2}, {13, 3}, {14, 0}});
    Build();
    ShowMap();
    struct Case {
        int level;
        bool unlocked;
        const char* picture;
        int fullStars;
    };
    for (const Case c : {Case{12, true, "level_button_unlocked", 2}, Case{13, true, "level_button_unlocked", 3},
                         Case{14, true, "level_button_unlocked", 0}, Case{20, true, "level_button_current", 0},
                         Case{21, false, "level_button_locked", 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelSelectButton* b = map()->GetButton();
        b->RefreshDisplay(c.level);
        EXPECT_EQ(b->isUnlocked, c.unlocked);
        EXPECT_EQ(b->sprButton->sprite, c.picture);
        EXPECT_EQ(b->starObj->activeSelf(), c.unlocked);
        int full = 0, empty = 0;
        for (SpriteRenderer* star : b->sprStars) (star->sprite == "level_star_full" ? full : empty) += 1;
        if (c.unlocked) {
            EXPECT_EQ(full, c.fullStars);
            EXPECT_EQ(empty, 3 - c.fullStars);
        }
        map()->ReturnButton(b);
    }
}

TEST_F(LevelSelectMapTest, TappingAnUnlockedButtonChoosesItsLevelOnceWithinTheGuard) {
    Progress(1, 1);  // no walk: level 1 has no level below it
    Build();
    PlayerPrefs::SetInt(KeyString::KEY_MAX_LEVEL_UNLOCK, 12);
    ShowMap();
    EXPECT_FALSE(map()->avatarMoving);
    Seconds(2.5f);
    EXPECT_FALSE(LevelInfoOpen());  // level 1 is not offered by itself

    LevelSelectButton* nine = map()->ActiveButtonOf(9);
    ASSERT_TRUE(nine);
    EXPECT_TRUE(nine->OnSelect());
    EXPECT_FALSE(nine->OnSelect());  // within 0.2 s
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 9);
    Engine::Frame();
    EXPECT_TRUE(LevelInfoOpen());
    Seconds(LevelSelectButton::kSelectGuard + 0.05f);
    EXPECT_FALSE(nine->onAnimSelect);

    // A locked level refuses.
    s.playScene->HidePopup(PopupName::PopupLevelInfo);
    Seconds(1);
    LevelSelectButton* locked = map()->GetButton();
    locked->RefreshDisplay(13);
    EXPECT_FALSE(locked->OnSelect());
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 9);
}

TEST_F(LevelSelectMapTest, OnlyAPressAndReleaseOnTheSameButtonWithoutDraggingSelects) {
    Progress(1, 12);
    Build();
    ShowMap();
    Seconds(0.5f);
    struct Case {
        const char* what;
        int press, release;
        bool drag;
        bool opens;
    };
    for (const Case c : {Case{"press 7, release 8", 7, 8, false, false}, Case{"a drag from 6", 6, 6, true, false},
                         Case{"a tap on 5", 5, 5, false, true}}) {
        SCOPED_TRACE(c.what);
        s.playScene->HidePopup(PopupName::PopupLevelInfo);
        Seconds(1);
        mover()->SetCamToPosition({0, mover()->minY, -10});
        Engine::Frame();
        const Vector2 at = ScreenOf(c.press);
        if (c.drag) {
            // The map follows the finger, so the button stays under it.
            Drag(at, at - Vector2{0, 120}, 6);
            EXPECT_GT(CameraY(), mover()->minY + 1);
        } else {
            Input::FeedPointer(PointerEvent::Move, at);
            Input::FeedPointer(PointerEvent::Down, at);
            Engine::Frame();
            Input::FeedPointer(PointerEvent::Move, ScreenOf(c.release));
            Input::FeedPointer(PointerEvent::Up, ScreenOf(c.release));
            Engine::Frame();
        }
        Engine::RunFrames(3);
        EXPECT_EQ(LevelInfoOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(PlayerInfo::GetCurrentLevel(), c.press);
        }
    }
}

TEST_F(LevelSelectMapTest, AFlingSlowsDownAndStopsAtTheEnds) {
    Progress(1, 1);
    Build();
    ShowMap();
    mover()->SetCamToPosition({0, 400, -10});
    Engine::Frame();
    // A quick upward flick of the finger scrolls the map down, on and on, slower and slower.
    Drag({270, 300}, {270, 600}, 3);
    const float released = CameraY();
    EXPECT_LT(released, 400);
    float last = released, lastStep = 1e9f;
    for (int i = 0; i < 20; ++i) {
        Engine::Frame();
        const float step = last - CameraY();
        EXPECT_GT(step, 0) << i;
        EXPECT_LT(step, lastStep + 1e-4f) << i;
        lastStep = step;
        last = CameraY();
    }
    // A big flick near the bottom ends at the bottom, never beyond.
    mover()->SetCamToPosition({0, mover()->minY + 3, -10});
    Engine::Frame();
    Drag({270, 100}, {270, 900}, 2);
    for (int i = 0; i < 120; ++i) {
        Engine::Frame();
        ASSERT_GE(CameraY(), mover()->minY - 1e-4f);
    }
    EXPECT_NEAR(CameraY(), mover()->minY, 1e-3f);
}

TEST_F(LevelSelectMapTest, TheWheelThePageKeysAndHomeScroll) {
    Progress(30, 30);
    Build();
    ShowMap();
    Seconds(3);  // the walk to level 30 and its offer
    s.playScene->HidePopup(PopupName::PopupLevelInfo);
    Seconds(1);
    const float home = CameraY();
    const float page = 2 * map()->mapCamera->orthographicSize * LevelSelectController::kPageShare;
    struct Case {
        const char* what;
        std::function<void()> input;
        float moved;
    };
    const Case cases[] = {
        {"wheel two notches up",
         [] {
             Input::FeedWheel({0, 2});
         },
         2 * LevelSelectController::kWheelStep},
        {"wheel one notch down",
         [] {
             Input::FeedWheel({0, -1});
         },
         -LevelSelectController::kWheelStep},
        {"page up",
         [] {
             Input::FeedKey(KeyCode::PageUp, true);
             Input::FeedKey(KeyCode::PageUp, false);
         },
         page},
        {"page down",
         [] {
             Input::FeedKey(KeyCode::PageDown, true);
             Input::FeedKey(KeyCode::PageDown, false);
         },
         -page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float before = CameraY();
        c.input();
        Seconds(1);
        EXPECT_NEAR(CameraY() - before, c.moved, 0.02f);
    }
    mover()->SetCamToPosition({0, 900, -10});
    Input::FeedKey(KeyCode::Home, true);
    Input::FeedKey(KeyCode::Home, false);
    Seconds(1);
    EXPECT_NEAR(CameraY(), home, 0.02f);  // back on the current level
    // Nothing scrolls under an open popup.
    s.playScene->ShowPopup(PopupName::PopupSetting);
    Engine::Frame();
    Input::FeedWheel({0, 5});
    Seconds(1);
    EXPECT_NEAR(CameraY(), home, 0.02f);
}

TEST_F(LevelSelectMapTest, TheAvatarWalksToTheNewLevelThenItsInfoOpens) {
    Progress(8, 8);
    Build();
    const Vector3 from = map()->LevelPoint(7), to = map()->LevelPoint(8);
    ShowMap();
    EXPECT_TRUE(map()->avatarMoving);
    EXPECT_TRUE(s.playScene->FlowRunning());
    GameObject* avatar = map()->avatar;
    EXPECT_NEAR(avatar->transform.localPosition.x, from.x, 1e-3f);
    EXPECT_EQ(map()->avatarSkeletonAnimation->GetCurrentAnimationName(0), "movee");
    // Facing the way it walks: the picture faces left, mirrored to go right.
    EXPECT_EQ(map()->avatarFacing->transform.localScale.x<0, to.x> from.x);
    Seconds(1.f);  // halfway through the move
    const float x = avatar->transform.localPosition.x;
    EXPECT_TRUE((x - from.x) * (to.x - from.x) > 0 && std::fabs(x - from.x) < std::fabs(to.x - from.x));
    Seconds(0.6f);  // arrived
    EXPECT_NEAR(avatar->transform.localPosition.x, to.x, 1e-3f);
    EXPECT_NEAR(avatar->transform.localPosition.y, to.y, 1e-3f);
    EXPECT_TRUE(map()->avatarMoving);
    EXPECT_FALSE(LevelInfoOpen());
    // It brakes, cheers and idles; half a second after arriving its level opens.
    std::vector<std::string> seen;
    for (int i = 0; i < 180; ++i) {
        if (i == 31) {
            EXPECT_FALSE(map()->avatarMoving);
            EXPECT_TRUE(LevelInfoOpen());
        }
        Engine::Frame();
        std::string now = map()->avatarSkeletonAnimation->GetCurrentAnimationName(0);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"brake", "win_and_touch", "idle"}));
    // A tap on it makes it cheer once more.
    map()->handleAvatar->HandleTouch();
    EXPECT_EQ(map()->avatarSkeletonAnimation->GetCurrentAnimationName(0), "win_and_touch");
    Seconds(1.5f);
    EXPECT_EQ(map()->avatarSkeletonAnimation->GetCurrentAnimationName(0), "idle");
}

TEST_F(LevelSelectMapTest, TheMapsCardsSlideInOverADimmedMapThatKeepsStill) {
    Progress(30, 30);
    Build();
    ShowMap();
    Seconds(3);
    s.playScene->HidePopup(PopupName::PopupLevelInfo);
    Seconds(1);
    UISelectLevelController* cards = UISelectLevelController::Instance();
    ASSERT_TRUE(cards);
    EXPECT_FALSE(cards->IsHaveAnyPopupOrAnimShow());
    using Shown = UISelectLevelController::ShowPopup;
    struct Case {
        const char* what;
        std::function<void()> show, hide;
        GameObject* card;
        Shown shown;
    };
    const Case cases[] = {
        {"a level's card", [cards] { cards->ShowPopupSelectLevel(12, true); },
         [cards] { cards->HidePopupSelectLevel(true); }, cards->popupSelectLevel, Shown::SelectLevel},
        {"more lives", [cards] { cards->ShowPopupMoreLive(true); }, [cards] { cards->ExitPopupMoreLive(true); },
         cards->popupMoreLives, Shown::MoreLives},
        {"settings", [cards] { cards->ButtonSetting(); }, [cards] { cards->HideSetting(); }, cards->popupSettings,
         Shown::Settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        EXPECT_EQ(cards->showPopup, c.shown);
        EXPECT_TRUE(cards->IsHaveAnyPopupOrAnimShow());
        EXPECT_NEAR(UIRect::Of(c.card)->anchoredPosition.y, UISelectLevelController::kBelow, 1);
        Seconds(0.6f);
        EXPECT_NEAR(UIRect::Of(c.card)->anchoredPosition.y, UISelectLevelController::kShown, 1);
        EXPECT_NEAR(cards->panelPopupImg->color.a, UISelectLevelController::kBackdropAlpha, 1e-3f);
        // The map does not scroll under it.
        const float y = CameraY();
        Input::FeedWheel({0, 3});
        Seconds(0.5f);
        EXPECT_NEAR(CameraY(), y, 1e-4f);
        c.hide();
        c.hide();  // a second close while it goes changes nothing
        EXPECT_TRUE(cards->isHiding);
        Seconds(0.2f);
        EXPECT_TRUE(c.card->activeSelf());  // still sliding away
        Seconds(0.6f);
        EXPECT_FALSE(c.card->activeSelf());
        EXPECT_EQ(cards->showPopup, Shown::None);
        EXPECT_FALSE(cards->isHiding);
        EXPECT_FALSE(cards->panelPopup->activeSelf());
    }
    // The level card's play button leads on to the level's own info.
    cards->ShowPopupSelectLevel(12, true);
    EXPECT_EQ(cards->levelNumberTxt->text, "Level 12");
    Seconds(0.6f);
    cards->PlayButtonClick();
    Seconds(1);
    EXPECT_TRUE(LevelInfoOpen());
    EXPECT_EQ(cards->showPopup, Shown::None);
    // While the avatar walks the map counts as busy too.
    s.playScene->HidePopup(PopupName::PopupLevelInfo);
    Seconds(1);
    map()->MoveCameraToLevel(30, true);
    EXPECT_TRUE(cards->IsHaveAnyPopupOrAnimShow());
}

}  // namespace
