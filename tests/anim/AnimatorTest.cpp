/*
 * Plays small animation sets on real objects and checks what the Animator does to its state and to
 * its targets. The first half drives the door's state machine through triggers, Play, activation
 * and the clock, with entered recording each state change reported. The second half checks poses
 * and looks: how offsets, scales, fades and pictures combine with values the objects already have.
 * Time passes only through the Engine's frame calls, at 60 frames a second, so the expected
 * numbers can be worked out from frame counts. Each fixture resets the Engine afterwards, because
 * objects are created in its global world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

// A door: shut until "Open", swings open over 0.5 s, then waits open; "Close"
// from anywhere swings it shut and ends in "End".
std::shared_ptr<AnimationSet> DoorSet() {
    auto set = std::make_shared<AnimationSet>();
    set->name = "door";
    set->AddClip("swing_open").Rotation("", 0, 0).Rotation("", 0.5f, 90);
    set->AddClip("swing_shut").Rotation("", 0, 90).Rotation("", 0.25f, 0);
    set->AddClip("creak").Offset("", 0, {0, 0}).Offset("", 0.5f, {1, 0}).Offset("", 1, {0, 0});
    // A state takes its name, clip, loop flag and the state that follows when the clip ends. The
    // first state added is where the animator starts. "Open" names both a trigger and a state
    // here, so Transition("Shut", "Open", "Opening") reads: from Shut, on trigger Open, go to
    // Opening.
    set->controller.State("Shut")
        .State("Opening", "swing_open", false, "Open")
        .State("Open", "creak", true)
        .State("Closing", "swing_shut", false, "End")
        .State("End")
        .Transition("Shut", "Open", "Opening")
        .AnyState("Close", "Closing");
    return set;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        door = GameObject::Create("Door");
        anim = door->AddComponent<Animator>();
        anim->SetController(DoorSet());
        // Attached after the controller, and the tests expect the list to begin with the first
        // state moved to, without the starting state "Shut".
        anim->onStateEnter = [this](const std::string& s) { entered.push_back(s); };
    }
    void TearDown() override { Engine::Reset(); }
    // Rounds to whole frames by adding a half before the cast cuts off the fraction: 0.3 s gives
    // 18 frames.
    void Seconds(float s) { Engine::RunFrames(int(s * 60 + 0.5f)); }

    GameObject* door = nullptr;
    Animator* anim = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, TriggersMoveAlongTransitionsAndClipsMoveOnByThemselves) {
    EXPECT_EQ(anim->GetCurrentStateName(), "Shut");
    Seconds(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Shut");
    anim->SetTrigger("Open");
    Engine::Frame();
    EXPECT_EQ(anim->GetCurrentStateName(), "Opening");
    EXPECT_FALSE(anim->IsTriggerSet("Open"));  // used up
    Seconds(0.25f);                            // 16 frames into the swing
    // One single frame plus 15 make 16/60 s, which is 0.533 of the 0.5 s swing, and 0.533 * 90 =
    // 48 degrees. The frame that takes the transition therefore already advances the clip.
    EXPECT_NEAR(door->transform.localRotation, 48, 0.01f);
    Seconds(0.3f);
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
    EXPECT_NEAR(door->transform.localRotation, 90, 1e-3);  // the clip's last pose is kept
    anim->SetTrigger("Close");
    bool ended = Engine::RunUntil([&] { return anim->GetCurrentStateName() == "End"; }, 60);
    EXPECT_TRUE(ended);
    EXPECT_NEAR(door->transform.localRotation, 0, 1e-3);
    // "Open" and "End" were reached without a trigger, through the next state named by the
    // finished clip.
    EXPECT_EQ(entered, (std::vector<std::string>{"Opening", "Open", "Closing", "End"}));
}

TEST_F(AnimatorTest, ATriggerWithoutATransitionWaitsUntilOneTakesItOrItIsReset) {
    // "Close" is set first on purpose. The order of the transitions decides, not the order of the
    // triggers, so "Open" wins from Shut and "Close" stays set for the next frame.
    anim->SetTrigger("Close");
    anim->SetTrigger("Open");
    Engine::Frame();  // one transition a frame, the first of the list that matches
    EXPECT_EQ(anim->GetCurrentStateName(), "Opening");
    EXPECT_TRUE(anim->IsTriggerSet("Close"));
    Engine::Frame();
    EXPECT_EQ(anim->GetCurrentStateName(), "Closing");
    Seconds(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "End");
    anim->SetTrigger("Open");  // "Open" only leaves "Shut"
    Seconds(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "End");
    EXPECT_TRUE(anim->IsTriggerSet("Open"));
    anim->ResetTrigger("Open");
    EXPECT_FALSE(anim->IsTriggerSet("Open"));
}

TEST_F(AnimatorTest, ALoopingStateRepeatsItsClip) {
    // Play goes straight to the state and needs neither a trigger nor a transition.
    anim->Play("Open");
    door->transform.localPosition = {0, 0, 0};
    Seconds(0.5f);
    EXPECT_NEAR(door->transform.localPosition.x, 1, 0.05f);
    // One second is a whole pass of "creak", so the offset is back at its peak of 1. A clip that
    // did not loop would have come to rest at 0.
    Seconds(1);
    EXPECT_NEAR(door->transform.localPosition.x, 1, 0.05f);
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
}

TEST_F(AnimatorTest, BecomingActiveAgainStartsOverUnlessToldToKeepItsState) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "start over");
        anim->keepStateOnDisable = keep;
        anim->Play("Open");
        // Nothing leaves the state Open on this trigger and no frame runs before the switch, so it
        // is still waiting when the object goes inactive. State and trigger are then kept or
        // dropped together.
        anim->SetTrigger("Open");
        door->SetActive(false);
        door->SetActive(true);
        EXPECT_EQ(anim->GetCurrentStateName(), keep ? "Open" : "Shut");
        EXPECT_EQ(anim->IsTriggerSet("Open"), keep);
    }
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndStartsOverWhenEnabled) {
    anim->Play("Opening");
    anim->SetEnabled(false);
    Seconds(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Opening");
    EXPECT_FLOAT_EQ(door->transform.localRotation, 0);
    // Set while disabled, so enabling has to drop it along with the state. Otherwise the door
    // would open on the next frame.
    anim->SetTrigger("Open");
    anim->SetEnabled(true);
    EXPECT_EQ(anim->GetCurrentStateName(), "Shut");
    EXPECT_FALSE(anim->IsTriggerSet("Open"));
}

TEST_F(AnimatorTest, RealTimeAnimatorsIgnoreThePausedClock) {
    Time::timeScale = 0;
    anim->SetTrigger("Open");
    Seconds(1);
    // Triggers are still handled while the clock stands still, so the transition happens, but the
    // swing stays at its first moment.
    EXPECT_EQ(anim->GetCurrentStateName(), "Opening");  // no time passes for it
    anim->useUnscaledTime = true;
    Seconds(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
}

TEST_F(AnimatorTest, WithoutAControllerThereIsNoState) {
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Show");
    Engine::Frame();
    EXPECT_EQ(bare->GetCurrentStateName(), "");
    // Has no expectation of its own: the call only has to return when there is no state to play.
    bare->Play("Anything");
}

// ---------------------------------------------------------------- poses and looks

class AnimationPoseTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

TEST_F(AnimationPoseTest, OffsetsAddToWhereverTheObjectIsMovedAndComeOffAgain) {
    auto set = std::make_shared<AnimationSet>();
    set->AddClip("bob").Offset("", 0, {0, 0}).Offset("", 1, {2, 0});
    set->controller.State("Bob", "bob");
    GameObject* piece = GameObject::Create("Piece");
    piece->transform.localPosition = {5, 1, 0};
    auto* anim = piece->AddComponent<Animator>();
    anim->SetController(set);
    Engine::RunFrames(30);
    // Half a second into the bob the offset is 1, on top of the object's own 5.
    EXPECT_NEAR(piece->transform.localPosition.x, 6, 0.05f);
    piece->transform.localPosition.x += 10;  // a fall moves the piece meanwhile
    Engine::RunFrames(40);
    // After 70 frames the clip holds its last offset of 2, so x = 5 + 10 + 2 = 17. The animator
    // must replace only its own share of the position; restoring a remembered position would lose
    // the 10.
    EXPECT_NEAR(piece->transform.localPosition.x, 17, 1e-4);
    EXPECT_FLOAT_EQ(piece->transform.localPosition.y, 1);
    anim->Rebind();
    // Rebind takes the offset of 2 off again and leaves the 15 that belong to the object.
    EXPECT_NEAR(piece->transform.localPosition.x, 15, 1e-4);
}

TEST_F(AnimationPoseTest, OnInterfaceElementsOffsetsMoveTheAnchoredPosition) {
    auto set = std::make_shared<AnimationSet>();
    set->AddClip("slide").Offset("Panel", 0, {0, -300}, Ease::OutCubic).Offset("Panel", 0.5f, {0, 0});
    set->controller.State("Slide", "slide");
    GameObject* popup = GameObject::Create("Popup");
    GameObject* panel = CreateUIObject("Panel", popup);
    UIRect* rect = UIRect::Of(panel);
    rect->anchoredPosition = {40, 100};
    popup->AddComponent<Animator>()->SetController(set);
    Engine::Frame();
    // After one frame OutCubic has covered about a tenth of the way, leaving an offset near -271
    // and y near -171. A linear slide would still be at -190, so the bound fits both.
    EXPECT_LT(rect->anchoredPosition.y, -150);
    Engine::RunFrames(40);
    EXPECT_EQ(rect->anchoredPosition, Vector2(40, 100));
    // A UI element is moved through its anchored position alone; moving the transform as well
    // would apply the offset twice.
    EXPECT_EQ(panel->transform.localPosition, Vector3(0, 0, 0));
}

TEST_F(AnimationPoseTest, ScaleKeysAreFactorsOfTheObjectsOwnScale) {
    auto set = std::make_shared<AnimationSet>();
    set->AddClip("pop").Scale("", 0, {0, 0}).Scale("", 0.5f, {1.5f, 1.5f});
    set->controller.State("Pop", "pop");
    GameObject* piece = GameObject::Create("Piece");
    piece->transform.localScale = {2, 2, 1};
    piece->AddComponent<Animator>()->SetController(set);
    Engine::Frame();
    // One frame gives a factor of 1.5 / 30 = 0.05, and 0.05 * 2 = 0.1. At the end it is 1.5 * 2 =
    // 3, while z keeps its 1.
    EXPECT_LT(piece->transform.localScale.x, 0.2f);
    Engine::RunFrames(40);
    EXPECT_EQ(piece->transform.localScale, Vector3(3, 3, 1));
}

// The same fade and picture swap on each kind of visual a target may carry.
enum class Visual { Sprite, Image, Text, Group };
void PrintTo(Visual v, std::ostream* os) {
    // Indexed by the enum's value, so the names must stay in the order of the enumerators.
    const char* names[] = {"sprite renderer", "UI image", "UI text", "canvas group"};
    *os << names[int(v)];
}

class AnimationLookTest : public AnimationPoseTest, public ::testing::WithParamInterface<Visual> {};

TEST_P(AnimationLookTest, FadesAndPictureSwapsReachTheTargetsVisual) {
    auto set = std::make_shared<AnimationSet>();
    set->AddClip("look").Alpha("Body/Eye", 0, 1).Alpha("Body/Eye", 1, 0).Sprite("Body/Eye", 0.5f, "eye_shut");
    set->controller.State("Look", "look");
    GameObject* root = GameObject::Create("Hero");
    // The inner call makes Body under the root and Eye goes below it, which gives the path
    // "Body/Eye" that the clip uses.
    GameObject* eye = GameObject::Create("Eye", GameObject::Create("Body", root));
    SpriteRenderer* sprite = nullptr;
    UIImage* image = nullptr;
    UIText* text = nullptr;
    CanvasGroup* group = nullptr;
    switch (GetParam()) {
        case Visual::Sprite: sprite = eye->AddComponent<SpriteRenderer>(); break;
        case Visual::Image: image = eye->AddComponent<UIImage>(); break;
        case Visual::Text: text = eye->AddComponent<UIText>(); break;
        case Visual::Group:
            group = eye->AddComponent<CanvasGroup>();
            // The group gets an image too, to show that the two effects part ways: the fade goes
            // to the group, the picture to the image.
            image = eye->AddComponent<UIImage>();
            break;
    }
    root->AddComponent<Animator>()->SetController(set);
    // 45 frames are 0.75 s, so the fade has 0.25 left and the picture key at 0.5 has passed.
    Engine::RunFrames(45);
    // The group is asked first because in that case the image is set as well and would give the
    // wrong alpha.
    float alpha = group ? group->alpha : sprite ? sprite->color.a : image ? image->color.a : text->color.a;
    EXPECT_NEAR(alpha, 0.25f, 0.02f);
    if (group) {
        EXPECT_FLOAT_EQ(image->color.a, 1);  // the group fades, not the picture
    }
    if (sprite) {
        EXPECT_EQ(sprite->sprite, "eye_shut");
    }
    if (image) {
        EXPECT_EQ(image->sprite, "eye_shut");
    }
}

INSTANTIATE_TEST_SUITE_P(Visuals, AnimationLookTest,
                         ::testing::Values(Visual::Sprite, Visual::Image, Visual::Text, Visual::Group));

TEST_F(AnimationPoseTest, TargetsThatAreMissingOrHaveNoVisualAreLeftAlone) {
    auto set = std::make_shared<AnimationSet>();
    set->AddClip("look").Alpha("", 0, 0).Sprite("", 0, "x").Rotation("Nobody", 1, 30);
    set->controller.State("Look", "look");
    GameObject* root = GameObject::Create("Empty");
    root->AddComponent<Animator>()->SetController(set);
    Engine::RunFrames(10);
    // The rotation is meant for a child that does not exist and must not land on the root instead.
    EXPECT_FLOAT_EQ(root->transform.localRotation, 0);
}

TEST_F(AnimationPoseTest, ACopiedObjectAnimatesOnItsOwn) {
    auto set = DoorSet();
    GameObject* door = GameObject::Create("Door");
    door->AddComponent<Animator>()->SetController(set);
    // Both doors share one set, so this passes only if the current state, triggers and time live
    // in each Animator and not in the set.
    GameObject* copy = GameObject::Instantiate(door);
    Animator* copyAnim = copy->GetComponent<Animator>();
    ASSERT_NE(copyAnim, nullptr);
    copyAnim->SetTrigger("Open");
    Engine::RunFrames(60);
    EXPECT_EQ(copyAnim->GetCurrentStateName(), "Open");
    EXPECT_EQ(door->GetComponent<Animator>()->GetCurrentStateName(), "Shut");
    EXPECT_FLOAT_EQ(door->transform.localRotation, 0);
}

}  // namespace
