// The path avatar and its level buttons: the damped walk from node to node,
// the timed walks, the nodes shown near the camera, and what counts as a tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainSceneTest.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "progress/PlayerInfo.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayerAvatar.h"
#include "ui/UIPopup.h"

namespace {

// One frame at sixty a second, so the frame counts below read as time: 30 frames are half a second
// and 600 are ten seconds.
constexpr float kStep = 1.f / 60.f;

TEST(SmoothDamp, ApproachesWithoutOvershootingAtAnyFrameTime) {
    // The longest step equals the smoothing time of 0.5, where a plain spring step would be
    // likeliest to shoot past. The loop count shrinks as dt grows, for instance to 8 steps at 0.5,
    // so each run covers about the same four seconds.
    for (float dt : {1.f / 240.f, 1.f / 60.f, 1.f / 10.f, 0.5f}) {
        SCOPED_TRACE(dt);
        for (float target : {1.f, -1.f}) {
            float value = 0, velocity = 0, last = 0;
            for (int i = 0; i < int(4.f / dt); ++i) {
                value = SmoothDamp(value, target, velocity, 0.5f, dt);
                // Multiplying by a target of 1 or -1 mirrors the downward run: a value of -0.4 on
                // its way to -1 becomes 0.4, so the same two bounds serve both directions.
                EXPECT_LE(value * target, 1.f) << "passed the target";
                EXPECT_GE(value * target, last * target) << "went back";
                last = value;
            }
            EXPECT_NEAR(value, target, 1e-3f) << "four smoothing times settle it";
        }
    }
}

// Builds a straight vertical path on which level n stands at height 10 * (n - 1) and has node
// index n - 1. The tests lean on this to turn heights into levels: height 30 is index 3, which is
// level 4.
class PlayerAvatarTest : public ::testing::Test {
protected:
    PlayerAvatar* avatar = nullptr;
    Camera* camera = nullptr;
    std::vector<GameObject*> buttons;

    void SetUp() override {
        Log::SetStderr(false);
        PlayerPrefs::Set(nullptr);
        Screen::SetResolution(540, 960);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 0, -10};
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5;
        // Ten levels, ten units apart, straight up.
        std::vector<Vector3> points;
        GameObject* path = GameObject::Create("Path");
        for (int k = 0; k < 10; ++k) {
            points.push_back({0, 10.f * float(k), 0});
            GameObject* node = GameObject::Create("Node" + std::to_string(k + 1), path);
            node->transform.localPosition = points.back();
            auto* button = node->AddComponent<LevelButton>();
            button->m_LevelNumber = k + 1;
            button->m_Sprite = node->AddComponent<SpriteRenderer>();
            buttons.push_back(node);
        }
        GameObject* object = GameObject::Create("Avatar");
        avatar = object->AddComponent<PlayerAvatar>();
        // The path and the nodes have to be set before the first frame, because the avatar takes
        // its nodes in Start, which runs in the Frame call below.
        avatar->m_Spline = SplinePath(points, PathType::Linear);
        avatar->m_NodeObjects = buttons;
        Engine::Frame(kStep);  // Start: the nodes are taken
    }
    void TearDown() override {
        Engine::Reset();
        PlayerPrefs::Set(nullptr);
        Log::SetStderr(true);
    }
    // The path has no sideways part, so y alone tells how far along it the avatar is.
    float Height() const { return avatar->transform().position().y; }
};

TEST_F(PlayerAvatarTest, MoveToNextLevelGlidesToTheNextNodeAndStops) {
    ASSERT_EQ(avatar->nodes.size(), 10u);
    // With one argument SetLevel places the avatar at once and takes a zero-based index, so 2
    // means height 20. The form with two arguments is a coroutine and takes the level number,
    // counted from one.
    avatar->SetLevel(2);
    EXPECT_FLOAT_EQ(Height(), 20.f);
    avatar->MoveToNextLevel();
    EXPECT_EQ(avatar->m_CurrentLevel, 3);
    EXPECT_TRUE(avatar->m_IsMoving);
    float last = Height();
    Engine::RunFrames(30, kStep);
    EXPECT_GT(Height(), 20.5f);
    EXPECT_LT(Height(), 30.f) << "half a second is not enough to arrive";
    EXPECT_GE(Height(), last);
    // The cap of 600 frames ends a walk that never arrives, and the check after it then fails
    // instead of the test hanging.
    Engine::RunUntil([this] { return !avatar->m_IsMoving; }, 600, kStep);
    EXPECT_FALSE(avatar->m_IsMoving);
    EXPECT_FLOAT_EQ(avatar->current, avatar->target);
    EXPECT_NEAR(Height(), 30.f, 0.01f);
}

TEST_F(PlayerAvatarTest, SetLevelWithAMoveStartsOneLevelBelowAndWalksAfterHalfASecond) {
    // Level 5 has index 4, so the avatar is first put on index 3 at height 30 and walks from
    // there.
    avatar->StartCoroutine(avatar->SetLevel(5, true));
    Engine::Frame(kStep);
    EXPECT_EQ(avatar->m_CurrentLevel, 3) << "node 3 is level 4";
    EXPECT_FLOAT_EQ(Height(), 30.f);
    // With the frame above this makes 26 frames, about 0.43 seconds, and the avatar still stands.
    // Ten more make 0.6 seconds, so the start of the walk lies between the two checks.
    Engine::RunFrames(25, kStep);
    EXPECT_FALSE(avatar->m_IsMoving);
    Engine::RunFrames(10, kStep);
    EXPECT_TRUE(avatar->m_IsMoving);
    // The index already names the goal while the avatar is still on its way there.
    EXPECT_EQ(avatar->m_CurrentLevel, 4);

    // The walk to level 5 has only just begun. Clearing the flag keeps it from counting as under
    // way when the second case starts.
    avatar->m_IsMoving = false;
    avatar->StartCoroutine(avatar->SetLevel(7, false));
    Engine::Frame(kStep);
    // Without a move the avatar stands on level 7 itself, index 6 at height 60, rather than one
    // level below.
    EXPECT_EQ(avatar->m_CurrentLevel, 6);
    EXPECT_FLOAT_EQ(Height(), 60.f);
    EXPECT_EQ(avatar->GetPositionLevel(7).y, 60.f);
}

TEST_F(PlayerAvatarTest, MoveToPrizeWaitsTwoSecondsThenComesWithinAStepOfTheLevel) {
    auto walk = avatar->StartCoroutine(avatar->MoveToPrize(4, false));
    Engine::Frame(kStep);
    EXPECT_FLOAT_EQ(Height(), 20.f);
    // 111 frames have now passed, about 1.85 seconds, which is just inside the wait of two
    // seconds.
    Engine::RunFrames(110, kStep);
    EXPECT_FLOAT_EQ(Height(), 20.f) << "still waiting";
    // The end of the coroutine marks the end of this walk, so the handle is watched here and not
    // m_IsMoving.
    Engine::RunUntil([&] { return !walk.IsRunning(); }, 600, kStep);
    EXPECT_FALSE(walk.IsRunning());
    // Level 4 is at height 30, but the walk may end a step short of it, so a range is checked. The
    // upper bound still forbids passing the node.
    EXPECT_GT(Height(), 25.f);
    EXPECT_LE(Height(), 30.f);
}

TEST_F(PlayerAvatarTest, SpaceGlidesBackToTheFirstLevelStandingOrMidWalk) {
    for (const bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "in the middle of a walk" : "standing");
        // Puts the avatar back at height 60, since the first round leaves it at the bottom.
        avatar->SetLevel(6);
        if (walking) {
            avatar->MoveToNextLevel();
            Engine::RunFrames(10, kStep);
            ASSERT_TRUE(avatar->m_IsMoving);
        }
        Input::FeedKey(KeyCode::Space, true);
        Engine::Frame(kStep);
        // The key is released after a single frame, so the whole glide has to come from one press.
        Input::FeedKey(KeyCode::Space, false);
        Engine::RunFrames(600, kStep);
        EXPECT_NEAR(Height(), 0.f, 0.01f);
        EXPECT_FALSE(avatar->m_IsMoving);
    }
}

TEST_F(PlayerAvatarTest, OnlyNodesWithinTwentyUnitsOfTheCameraShow) {
    // Depth must not count towards the distance: with the camera's z of -10 included, the node at
    // height 20 would be about 22.4 away and hidden.
    camera->transform().localPosition = {0, 40, -10};
    Engine::Frame(kStep);
    std::vector<bool> shown;
    for (GameObject* b : buttons) shown.push_back(b->activeSelf());
    // Heights 0..90: 20 through 60 are within 20 of 40, both ends included.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, true, true, true, false, false, false}));
}

// The buttons read the current level from the game manager; a tap offers the
// level through the play scene.
class LevelButtonTest : public MainSceneTest {
protected:
    LevelButton* button = nullptr;

    void SetUp() override {
        MainSceneTest::SetUp();
        Screen::SetResolution(540, 960);
        // Stored before the scene is built, so that the game manager starts out with level 3 as
        // the current one.
        PlayerInfo::SetCurrentLevel(3);
        s = BuildGameScene(LaunchOptions{});
        Engine::Frame(kStep);
    }
    LevelButton* MakeButton(int level, Vector3 at) {
        GameObject* g = GameObject::Create("LevelButton" + std::to_string(level));
        g->transform.localPosition = at;
        auto* b = g->AddComponent<LevelButton>();
        b->m_LevelNumber = level;
        b->m_Sprite = g->AddComponent<SpriteRenderer>();
        b->m_ScoreText = g->AddComponent<TextRenderer>();
        // The button takes its number and sprite from the fields set above during this frame, so
        // they must be filled in first.
        Engine::Frame(kStep);
        return b;
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 p = Camera::main->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Press and release fall on separate frames, and the pointer is moved to the release point
    // before it goes up. The result is only whether the popup is open, so one left open by an
    // earlier tap would count as a success.
    bool Tapped(Vector2 press, Vector2 release) {
        Input::FeedPointer(PointerEvent::Down, press);
        Engine::Frame(kStep);
        Input::FeedPointer(PointerEvent::Move, release);
        Input::FeedPointer(PointerEvent::Up, release);
        Engine::Frame(kStep);
        Engine::RunFrames(3, kStep);
        return s.playScene->IsOpen(PopupName::PopupLevelInfo);
    }
};

TEST_F(LevelButtonTest, ShowsItsNumberAndWhetherItIsReached) {
    ASSERT_EQ(s.gameManager->m_PlayerInfo->m_CurrentLevel, 3);
    LevelButton* reached = MakeButton(3, {0, 0, 0});
    LevelButton* ahead = MakeButton(4, {0, 2, 0});
    EXPECT_EQ(reached->m_ScoreText->text, "3");
    EXPECT_EQ(reached->m_Sprite->sprite, reached->m_On);
    EXPECT_EQ(ahead->m_Sprite->sprite, ahead->m_Off);
    s.gameManager->m_PlayerInfo->m_CurrentLevel = 4;
    ahead->Unlock();
    EXPECT_EQ(ahead->m_Sprite->sprite, ahead->m_On);
}

TEST_F(LevelButtonTest, OnlyAShortTapOnAReachedLevelsButtonOffersIt) {
    // Ten units straight ahead of the camera is the middle of the view, wherever the scene has put
    // the camera.
    const Vector3 at = Camera::main->transform().position() + Vector3{0, 0, 10};
    struct Case {
        const char* what;
        int level;
        Vector3 releaseOffset;  // world units from the button
        float slide;            // screen pixels between press and release
        bool offered;
    };
    const float pixelsPerUnit = ScreenOf(at + Vector3{1, 0, 0}).x - ScreenOf(at).x;
    const Case cases[] = {
        {"a tap on the current level", 3, {0.3f, 0, 0}, 0, true},
        {"a tap on a level passed", 1, {0, 0, 0}, 0, true},
        {"a level ahead", 4, {0, 0, 0}, 0, false},
        {"a release too far from the button", 3, {1.3f, 0, 0}, 0, false},
        {"a slide of 40 pixels", 3, {0, 0, 0}, 40, false},
        {"a slide just under 40 pixels", 3, {0, 0, 0}, 39, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelButton* b = MakeButton(c.level, at);
        const Vector2 release = ScreenOf(at + c.releaseOffset);
        // The press point is shifted and the release stays on the button, so in the slide cases
        // only the length of the slide decides: 39 pixels pass and 40 do not.
        EXPECT_EQ(Tapped(release - Vector2{0, c.slide}, release), c.offered);
        // Guards the offsets in world units: if a unit were hardly a pixel wide, a release 1.3
        // units away would not differ from one on the button.
        EXPECT_GT(pixelsPerUnit, 10.f);
        // The popup must be closed and the button gone before the next case, which puts its own
        // button on the same spot and asks whether the popup is open.
        s.playScene->HidePopup(PopupName::PopupLevelInfo);
        Engine::RunFrames(60, kStep);
        GameObject::Destroy(b->gameObject());
        Engine::Frame(kStep);
    }
    LevelButton* off = MakeButton(3, at);
    // Level and place are those of a tap that is offered above, so this flag alone makes the
    // difference.
    off->m_Interactable = false;
    EXPECT_FALSE(Tapped(ScreenOf(at), ScreenOf(at)));
}

}  // namespace
