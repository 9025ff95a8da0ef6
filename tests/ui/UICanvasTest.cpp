/*
 * Exercises how popups open, close and answer the back key, from a request to UIManager through
 * the registered canvas to the popup and its animator. Two states are kept apart throughout: the
 * canvas's list of open popups, which changes at once, and whether a popup's object is active,
 * which can lag behind while a closing animation runs. Tests therefore settle the scene before
 * they look at active flags, except where the immediate effect is the point. Popups are added
 * first and the canvas registered afterwards, since registering collects the popups.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UIScene.h"
#include "platform/Log.h"

namespace {

using P = PopupName;

// Stand-ins for the result and level-info popups' own components.
class FakeResult : public Component, public IResultPopup {
public:
    // Set by the test before the popup is shown, because the opening trigger is chosen from it at
    // that moment.
    bool win = false;
    bool IsWin() const override { return win; }
};

class FakeLevelInfo : public Component, public ILevelInfoPopup {
public:
    // Must be set before the popup is hidden, as OnClose uses it without a check.
    GameObject* chest = nullptr;
    int closed = 0;
    void OnClose() override {
        ++closed;
        chest->SetActive(false);
    }
};

class UICanvasTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

// One press of the back key: what was open, what the hooks answer, and the list expected
// afterwards from bottom to top.
struct BackCase {
    const char* name;
    std::vector<P> opened;  // in this order
    bool boardTakesInput;   // whether the pause popup may open
    bool crossPromotionShowing;
    std::vector<P> afterBack;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, so the engine reset in its TearDown still runs.
class BackKeyTest : public UICanvasTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, TheBackKeyClosesTheTopPopupOrDoesWhatItWants) {
    const BackCase& c = GetParam();
    UIScene scene;
    // The message popup is the only one built without an animator, so the table also covers a
    // popup that closes with no animation to wait for.
    for (P p : {P::PopupMainMenu, P::PopupSetting, P::PopupIngame, P::PopupPause, P::PopupResult, P::PopupPreresult,
                P::PopupHeart, P::PopupLevelInfo, P::PopupMessage})
        scene.AddPopup(p, p != P::PopupMessage);
    scene.Register();
    bool promotion = c.crossPromotionShowing;
    // Read anew on each call, both while the opening popups are shown and when the back key asks
    // for the pause popup.
    UIHooks::Get().canShowPause = [&] { return c.boardTakesInput; };
    // Reports whether there was a promotion to close and closes it, so a second call would answer
    // false. A true answer uses up the key press.
    UIHooks::Get().closeCrossPromotion = [&] {
        bool was = promotion;
        promotion = false;
        return was;
    };
    for (P p : c.opened) scene.ui->ShowPopup(p);
    scene.Settle();

    scene.PressBack();
    EXPECT_EQ(scene.Open(), c.afterBack);
    // What the list says is what the screen shows.
    for (auto& [name, popup] : scene.popups) {
        // Checks both directions: a popup off the list must be inactive, and one on it must be
        // active. This works because PressBack has already let the closing animations finish.
        bool listed = std::find(c.afterBack.begin(), c.afterBack.end(), name) != c.afterBack.end();
        EXPECT_EQ(popup->gameObject()->activeSelf(), listed) << ToString(name);
    }
    // Says something only in the row that starts with a promotion showing; there it proves that
    // the hook was called.
    EXPECT_FALSE(promotion);
}

// The same key gives three outcomes. An ordinary popup closes, the celebration, result and heart
// popups ignore it, and the in-game panel and main menu stay and open another popup on top. In the
// promotion row the main menu opens no settings, because closing the promotion was the whole
// effect of that press.
INSTANTIATE_TEST_SUITE_P(
    Table, BackKeyTest,
    ::testing::Values(
        BackCase{"IngamePanelOpensPause", {P::PopupIngame}, true, false, {P::PopupIngame, P::PopupPause}},
        BackCase{"IngamePanelDuringLevelStartDoesNothing", {P::PopupIngame}, false, false, {P::PopupIngame}},
        BackCase{"PauseCloses", {P::PopupIngame, P::PopupPause}, true, false, {P::PopupIngame}},
        BackCase{
            "CelebrationStays", {P::PopupIngame, P::PopupPreresult}, true, false, {P::PopupIngame, P::PopupPreresult}},
        BackCase{"ResultStays", {P::PopupResult}, true, false, {P::PopupResult}},
        BackCase{"HeartStays", {P::PopupHeart}, true, false, {P::PopupHeart}},
        BackCase{"MainMenuOpensSettings", {P::PopupMainMenu}, false, false, {P::PopupMainMenu, P::PopupSetting}},
        BackCase{"SettingsOverMainMenuClose", {P::PopupMainMenu, P::PopupSetting}, false, false, {P::PopupMainMenu}},
        BackCase{"MainMenuClosesThePromotionFirst", {P::PopupMainMenu}, false, true, {P::PopupMainMenu}},
        BackCase{
            "PlainPopupWithoutAnimatorCloses", {P::PopupMainMenu, P::PopupMessage}, false, false, {P::PopupMainMenu}},
        BackCase{"NothingOpenNothingHappens", {}, true, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UICanvasTest, TwoPopupsOpenedInARowCloseInReverseOrder) {
    UIScene scene;
    scene.AddPopup(P::PopupLevelInfo);
    scene.AddPopup(P::PopupSetting);
    scene.Register();
    scene.ui->ShowPopup(P::PopupLevelInfo);
    scene.ui->ShowPopup(P::PopupSetting);
    scene.Settle();
    // Only the last opened popup reacts to one press, so the level info below it has to be still
    // active.
    scene.PressBack();
    EXPECT_EQ(scene.Open(), std::vector<P>{P::PopupLevelInfo});
    EXPECT_FALSE(scene.Active(P::PopupSetting));
    EXPECT_TRUE(scene.Active(P::PopupLevelInfo));
    scene.PressBack();
    EXPECT_TRUE(scene.Open().empty());
    EXPECT_FALSE(scene.Active(P::PopupLevelInfo));
}

TEST_F(UICanvasTest, MainMenuBackThenBackAgainOpensAndClosesTheSettings) {
    UIScene scene;
    scene.AddPopup(P::PopupMainMenu);
    scene.AddPopup(P::PopupSetting);
    scene.Register();
    scene.ui->ShowPopup(P::PopupMainMenu);
    // No settling is needed before this, because the main menu switches on at once without an
    // animation.
    scene.PressBack();
    EXPECT_TRUE(scene.Active(P::PopupSetting));
    scene.PressBack();
    EXPECT_EQ(scene.Open(), std::vector<P>{P::PopupMainMenu});
    EXPECT_FALSE(scene.Active(P::PopupSetting));
}

// The trigger names double as the names of the animator states they lead to, which lets one string
// serve both checks below.
struct OpenCase {
    P popup;
    bool hasResultComponent;
    bool win;
    const char* trigger;
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << ToString(c.popup) << (c.hasResultComponent ? (c.win ? " won" : " lost") : "") << " -> " << c.trigger;
}

class OpeningTriggerTest : public UICanvasTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpeningTriggerTest, AWonResultOpensWithShowWinEverythingElseWithShow) {
    const OpenCase& c = GetParam();
    UIScene scene;
    UIPopup* popup = scene.AddPopup(c.popup);
    // The result component is optional, and a popup without one opens like a lost result.
    if (c.hasResultComponent) popup->gameObject()->AddComponent<FakeResult>()->win = c.win;
    scene.Register();
    scene.ui->ShowPopup(c.popup);
    Animator* anim = popup->m_Anim;
    ASSERT_NE(anim, nullptr);
    // Looked at before any frame has run, while the trigger is still set; the frame below consumes
    // it and enters the state.
    EXPECT_TRUE(anim->IsTriggerSet(c.trigger));
    // The other opening trigger must stay unset: for "Show" that is "ShowWin", and the other way
    // round.
    EXPECT_FALSE(anim->IsTriggerSet(std::string(c.trigger) == "Show" ? "ShowWin" : "Show"));
    Engine::Frame();
    EXPECT_EQ(anim->GetCurrentStateName(), c.trigger);
}

// The last row puts a winning result on a message popup and still expects "Show", so the win
// counts only on the result popup.
INSTANTIATE_TEST_SUITE_P(Table, OpeningTriggerTest,
                         ::testing::Values(OpenCase{P::PopupResult, true, true, "ShowWin"},
                                           OpenCase{P::PopupResult, true, false, "Show"},
                                           OpenCase{P::PopupResult, false, false, "Show"},
                                           OpenCase{P::PopupMessage, true, true, "Show"}));

TEST_F(UICanvasTest, HidingTheLevelInfoHidesItsChestOthersDoNotCallIt) {
    UIScene scene;
    UIPopup* info = scene.AddPopup(P::PopupLevelInfo);
    auto* handler = info->gameObject()->AddComponent<FakeLevelInfo>();
    handler->chest = GameObject::Create("Chest", info->gameObject());
    // The same handler on another popup is not the level info's business.
    UIPopup* other = scene.AddPopup(P::PopupPreplay);
    auto* otherHandler = other->gameObject()->AddComponent<FakeLevelInfo>();
    otherHandler->chest = GameObject::Create("Chest", other->gameObject());
    scene.Register();
    scene.ui->ShowPopup(P::PopupLevelInfo);
    scene.ui->ShowPopup(P::PopupPreplay);
    scene.Settle();
    // No frame runs between hiding and the checks, so the level info's handler is called within
    // HidePopup and not when the animation ends.
    scene.ui->HidePopup(P::PopupLevelInfo);
    scene.ui->HidePopup(P::PopupPreplay);
    EXPECT_EQ(handler->closed, 1);
    EXPECT_FALSE(handler->chest->activeSelf());
    // The preplay popup carries the same interface, yet its handler is left alone, so the choice
    // depends on the popup's name.
    EXPECT_EQ(otherHandler->closed, 0);
    EXPECT_TRUE(otherHandler->chest->activeSelf());
}

TEST_F(UICanvasTest, AHidingPopupStaysUpUntilItsAnimatorReachesEnd) {
    UIScene scene;
    UIPopup* popup = scene.AddPopup(P::PopupSetting);
    scene.Register();
    scene.ui->ShowPopup(P::PopupSetting);
    scene.Settle();
    EXPECT_EQ(popup->m_Anim->GetCurrentStateName(), "Open");
    scene.ui->HidePopup(P::PopupSetting);
    EXPECT_TRUE(scene.Open().empty());  // off the list at once
    EXPECT_TRUE(scene.Active(P::PopupSetting));
    // The limit of 120 frames turns an animation that never ends into a failure instead of an
    // endless loop.
    bool reachedEnd = Engine::RunUntil([&] { return popup->m_Anim->GetCurrentStateName() == "End"; }, 120);
    ASSERT_TRUE(reachedEnd);
    EXPECT_TRUE(scene.Active(P::PopupSetting));  // switches itself off on the next frame
    Engine::Frame();
    EXPECT_FALSE(scene.Active(P::PopupSetting));

    // Opened again it plays in from the start instead of closing at once.
    scene.ui->ShowPopup(P::PopupSetting);
    // The animator was left in "End", the state that makes a popup switch itself off. If opening
    // did not leave that state, the popup would vanish again during these 60 frames.
    scene.Settle();
    EXPECT_TRUE(scene.Active(P::PopupSetting));
    EXPECT_EQ(popup->m_Anim->GetCurrentStateName(), "Open");
    // The closing animation must leave no shrunken scale behind once the popup has opened again.
    EXPECT_EQ(popup->gameObject()->transform.localScale, Vector3(1, 1, 1));
}

TEST_F(UICanvasTest, WithoutAnEnabledAnimatorAndForTheMainMenuPopupsSwitchAtOnce) {
    UIScene scene;
    scene.AddPopup(P::PopupMessage, false);
    // This popup has an animator that is switched off, which must count the same as having none;
    // waiting for it would keep the popup up forever.
    scene.AddPopup(P::PopupConfirm)->m_Anim->SetEnabled(false);
    UIPopup* menu = scene.AddPopup(P::PopupMainMenu);
    scene.Register();
    for (P p : {P::PopupMessage, P::PopupConfirm, P::PopupMainMenu}) {
        SCOPED_TRACE(ToString(p));
        scene.ui->ShowPopup(p);
        // Checked without running a frame, so both switches have to happen inside the calls
        // themselves.
        EXPECT_TRUE(scene.Active(p));
        scene.ui->HidePopup(p);
        EXPECT_FALSE(scene.Active(p));
    }
    // The main menu does have an enabled animator, so the unset triggers show that it is bypassed
    // on purpose.
    EXPECT_FALSE(menu->m_Anim->IsTriggerSet("Show"));
    EXPECT_FALSE(menu->m_Anim->IsTriggerSet("Hide"));
}

TEST_F(UICanvasTest, RepeatedAndImpossibleRequestsChangeNothing) {
    UIScene scene;
    UIPopup* setting = scene.AddPopup(P::PopupSetting);
    scene.AddPopup(P::PopupPause);
    scene.Register();
    scene.ui->ShowPopup(P::PopupSetting);
    scene.Settle();
    scene.ui->ShowPopup(P::PopupSetting);  // already open: no second entry, no new animation
    EXPECT_EQ(scene.Open(), std::vector<P>{P::PopupSetting});
    // The first opening used up its trigger while settling, so a set trigger here could only come
    // from the second request.
    EXPECT_FALSE(setting->m_Anim->IsTriggerSet("Show"));
    scene.ui->ShowPopup(P::PopupShop);  // the canvas has no shop
    scene.ui->HidePopup(P::PopupShop);
    // The scene leaves canShowPause empty, which answers false.
    scene.ui->ShowPopup(P::PopupPause);  // outside a level the pause popup refuses
    EXPECT_EQ(scene.Open(), std::vector<P>{P::PopupSetting});
    EXPECT_FALSE(scene.Active(P::PopupPause));
    scene.ui->HidePopup(P::PopupPause);  // not active: nothing to hide
    EXPECT_FALSE(scene.popups[P::PopupPause]->m_Anim->IsTriggerSet("Hide"));
}

TEST_F(UICanvasTest, ThePopupsOfACanvasAreItsDirectChildrenInOrder) {
    UIScene scene;
    scene.AddPopup(P::PopupResult);
    scene.AddPopup(P::PopupSetting);
    // Sits one level too deep to be collected, so asking the canvas for the shop yields null. The
    // decoration is a direct child but has no popup component and is skipped as well.
    GameObject* nested = GameObject::Create("Nested", scene.popups[P::PopupSetting]->gameObject());
    nested->AddComponent<UIPopup>()->m_PopUpName = P::PopupShop;
    GameObject::Create("Decoration", scene.canvasObject);
    scene.Register();
    ASSERT_EQ(scene.canvas->m_ListUIPopup.size(), 2u);
    EXPECT_EQ(scene.canvas->m_ListUIPopup[0]->m_PopUpName, P::PopupResult);
    EXPECT_EQ(scene.canvas->GetPopup(P::PopupShop), nullptr);
}

TEST_F(UICanvasTest, TheManagerTalksToTheCanvasThatRegisteredLast) {
    UIScene scene;
    scene.AddPopup(P::PopupSetting);
    // Init hands this state to the manager along with the canvas, so two different values show
    // which canvas registered last.
    scene.canvas->m_UIState = UIState::Intro;
    scene.Register();
    GameObject* second = GameObject::Create("PlaySceneCanvas");
    GameObject* settings2 = GameObject::Create("Settings", second);
    settings2->SetActive(false);
    settings2->AddComponent<UIPopup>()->m_PopUpName = P::PopupSetting;
    auto* canvas2 = second->AddComponent<UICanvas>();
    canvas2->m_UIState = UIState::Play;
    // Takes effect at once, with no frame needed, and replaces the first canvas.
    canvas2->Init();
    EXPECT_EQ(scene.ui->m_CurrentCanvas, canvas2);
    EXPECT_EQ(scene.ui->m_UIState, UIState::Play);
    scene.ui->ShowPopup(P::PopupSetting);
    EXPECT_TRUE(settings2->activeSelf());
    EXPECT_FALSE(scene.Active(P::PopupSetting));
    // A canvas that goes away is no longer talked to.
    GameObject::DestroyImmediate(second);
    EXPECT_EQ(scene.ui->m_CurrentCanvas, nullptr);
    // With no canvas registered the request is dropped; the manager does not fall back to the
    // first canvas, although that still exists.
    scene.ui->ShowPopup(P::PopupSetting);
    EXPECT_FALSE(scene.Active(P::PopupSetting));
}

TEST_F(UICanvasTest, ACanvasOfAnotherSceneRegistersWhenItStarts) {
    UIScene scene;
    GameObject* other = GameObject::Create("HomeCanvas");
    auto* canvas = other->AddComponent<PopupMangager>();
    // Adding the component alone does not register it. That happens when it starts, in the frame
    // below, without a call to Init.
    EXPECT_NE(scene.ui->m_CurrentCanvas, canvas);
    Engine::Frame();
    EXPECT_EQ(scene.ui->m_CurrentCanvas, canvas);
}

}  // namespace
