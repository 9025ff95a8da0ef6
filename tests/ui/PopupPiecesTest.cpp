/*
 * Tests small parts of popups on a running engine: a light effect that fades an image, the heart
 * popup and a text label. The pulse tests move to absolute points in game time with RunTo and
 * compare the image's alpha with the delay, fade and pause set in MakePulse. The heart tests build
 * a UI scene with a GameManager, show the popup through the UI manager and follow animation, sound
 * and closing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIScene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "scenes/GameManager.h"
#include "ui/PopupHeart.h"
#include "ui/UILabel.h"
#include "ui/UILightEffectHandler.h"

namespace {

class PopupPiecesTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::Reset();
        // A static member, so a path set by one test would otherwise still be there for the next.
        GameManager::mapsArchivePath.clear();
    }
};

// ---------------------------------------------------------------- pulsing image

struct Pulse {
    GameObject* go;
    UIImage* image;
    UILightEffectHandler* light;
};

Pulse MakePulse(bool loop) {
    GameObject* go = GameObject::Create("Glow");
    // The effect starts when its object becomes active, so the object stays inactive until every
    // setting is in place.
    go->SetActive(false);
    auto* image = go->AddComponent<UIImage>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    auto* light = go->AddComponent<UILightEffectHandler>();
    light->image = image;
    // These times put the first fade at 0.5 to 1.5 s, the pause up to 1.75 s and, when looping,
    // the way back up to about 2.75 s.
    light->duration = 1;
    light->delayStart = 0.5f;
    light->waitDelay = 0.25f;
    light->fromAlpha = 0.2f;
    light->toAlpha = 1;
    light->loop = loop;
    go->SetActive(true);
    return {go, image, light};
}

// Runs whole frames until `seconds` of game time have passed since the start.
void RunTo(double seconds) {
    while (Time::time + 1e-6 < seconds) Engine::Frame();
}

TEST_F(PopupPiecesTest, APulseWaitsThenFadesKeepingTheColour) {
    Pulse p = MakePulse(false);
    RunTo(0.4);
    EXPECT_FLOAT_EQ(p.image->color.a, 1);  // untouched while waiting
    RunTo(1.0);                            // half-way through the fade
    // Half way from 0.2 to 1 is 0.6. Alpha moves by about 0.013 a frame, so the tolerance is
    // roughly two frames.
    EXPECT_NEAR(p.image->color.a, 0.6f, 0.03f);
    EXPECT_FLOAT_EQ(p.image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(p.image->color.b, 0.6f);
    // A looping pulse would be near 0.2 at this time, so a full alpha shows that it did not turn
    // back.
    RunTo(3.0);
    EXPECT_FLOAT_EQ(p.image->color.a, 1);
    RunTo(4.0);  // without loop it stays
    EXPECT_FLOAT_EQ(p.image->color.a, 1);
}

TEST_F(PopupPiecesTest, ALoopingPulseFadesBackAfterItsPause) {
    Pulse p = MakePulse(true);
    RunTo(1.55);  // the first fade ended at 1.5, the pause lasts to 1.75
    EXPECT_FLOAT_EQ(p.image->color.a, 1);
    RunTo(2.25);  // half-way back down
    EXPECT_NEAR(p.image->color.a, 0.6f, 0.03f);
    RunTo(2.8);
    EXPECT_FLOAT_EQ(p.image->color.a, 0.2f);
    RunTo(3.55);  // and up again
    EXPECT_NEAR(p.image->color.a, 0.6f, 0.03f);
}

TEST_F(PopupPiecesTest, APulseStartsAgainEachTimeItBecomesActive) {
    Pulse p = MakePulse(false);
    RunTo(2.0);
    p.go->SetActive(false);
    p.image->color.a = 0.5f;
    p.go->SetActive(true);
    Engine::RunFrames(10);  // waiting again: the noted colour is kept
    EXPECT_FLOAT_EQ(p.image->color.a, 0.5f);
    // 33 frames are 0.55 s, 0.05 s into the fade: 0.2 + 0.8 * 0.05 = 0.24, below the 0.5 set by
    // hand.
    Engine::RunFrames(23);  // just past the delay: fading in from 0.2 again
    EXPECT_LT(p.image->color.a, 0.3f);
}

// ---------------------------------------------------------------- heart popup

struct HeartScene : UIScene {
    PopupHeart* heart = nullptr;
    SkeletonAnimation* anim = nullptr;
    explicit HeartScene(bool ai) {
        // Set before the GameManager is added, so that it never sees another path, and pointed at
        // a place where no archive is expected.
        GameManager::mapsArchivePath = "/nonexistent/maps.sqlar";
        GameObject::Create("GameManager")->AddComponent<GameManager>()->IsAI = ai;
        UIPopup* popup = AddPopup(PopupName::PopupHeart);
        GameObject* figure = GameObject::Create("Heart", popup->gameObject());
        anim = figure->AddComponent<SkeletonAnimation>();
        heart = popup->gameObject()->AddComponent<PopupHeart>();
        heart->m_Anim = anim;
        // Comes last, when the popup has its figure and its heart component wired up.
        Register();
    }
};

TEST_F(PopupPiecesTest, TheHeartIdlesUntilTappedThenClosesAfterItsEnd) {
    HeartScene scene(false);
    scene.ui->ShowPopup(PopupName::PopupHeart);
    EXPECT_FALSE(scene.heart->clicked);
    EXPECT_EQ(scene.anim->GetCurrentAnimationName(0), "idle");
    EXPECT_TRUE(scene.anim->GetCurrent(0)->loop);
    scene.Settle();
    // Made after the popup is shown, so it hears the taps and not the opening.
    SoundCapture sounds;
    scene.heart->OnClick();
    scene.heart->OnClick();  // a second tap is ignored
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"GainHeart"});
    EXPECT_EQ(scene.anim->GetCurrentAnimationName(0), "end");
    // Together with the 10 frames below this brackets the closing: still open 85 frames after the
    // tap, closed by frame 95.
    Engine::RunFrames(85);  // 1.42 s
    EXPECT_EQ(scene.Open(), std::vector<PopupName>{PopupName::PopupHeart});
    Engine::RunFrames(10);
    EXPECT_TRUE(scene.Open().empty());
    scene.Settle();
    EXPECT_FALSE(scene.Active(PopupName::PopupHeart));

    // Shown again, it waits for a tap again.
    scene.ui->ShowPopup(PopupName::PopupHeart);
    EXPECT_FALSE(scene.heart->clicked);
    EXPECT_EQ(scene.anim->GetCurrentAnimationName(0), "idle");
}

TEST_F(PopupPiecesTest, InAutomaticPlayTheHeartTapsItself) {
    HeartScene scene(true);
    // Made before the popup is shown, because in automatic play the tap happens inside ShowPopup,
    // before any frame runs.
    SoundCapture sounds;
    scene.ui->ShowPopup(PopupName::PopupHeart);
    EXPECT_TRUE(scene.heart->clicked);
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"GainHeart"});
    Engine::RunFrames(100);
    EXPECT_TRUE(scene.Open().empty());
}

TEST_F(PopupPiecesTest, ALabelWritesItsText) {
    GameObject* go = GameObject::Create("Level");
    auto* text = go->AddComponent<UIText>();
    // The label is given no pointer to the text; it has to find the component on its own object.
    auto* label = go->AddComponent<UILabel>();
    label->SetTextLabel("LEVEL 12");  // before it has started
    EXPECT_EQ(text->text, "LEVEL 12");
}

}  // namespace
