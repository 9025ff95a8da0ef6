/*
 * Clicks one button per case in a small play scene and compares three results: the sounds heard,
 * the popups left open, and the requests made to the rest of the game. Those requests go through
 * UIHooks, which the test fills with lambdas that append a line of text to a list, so their order
 * is checked as well. The cases are rows of a table, and a button without a job has a row with
 * nothing in its last two columns. A separate test covers the hooks when nobody has filled them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UIScene.h"
#include "platform/UI.h"
#include "ui/UIButton.h"

namespace {

using P = PopupName;
using B = ButtonName;

// One row of the table. The popups are listed in opening order, and the hidden or shown result is
// compared in that same order.
struct ButtonCase {
    const char* name;
    B button;
    std::vector<P> openBefore;
    std::optional<P> parent;  // the popup the button sits on; none: the canvas
    int homeType;             // what the play scene holds
    std::vector<P> openAfter;
    std::vector<std::string> calls;  // what the rest of the game was asked, in order
};

// Lets the test framework print the row's name on a failure instead of its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class UIButtonTest : public ::testing::TestWithParam<ButtonCase> {
protected:
    void TearDown() override { Engine::Reset(); }
};

TEST_P(UIButtonTest, EveryClickSoundsAndDoesItsJob) {
    const ButtonCase& c = GetParam();
    UIScene scene;
    // Only these popups exist in the scene, so a row may name no others; the lookup of the parent
    // below would otherwise yield a null pointer.
    for (P p : {P::PopupSetting, P::PopupPause, P::PopupShop, P::PopupLoseLife, P::PopupIngame}) scene.AddPopup(p);
    // The parent decides what a close button acts on: inside a popup it hides that popup, on the
    // canvas it hides nothing.
    GameObject* holder = c.parent ? scene.popups[*c.parent]->gameObject() : scene.canvasObject;
    GameObject* go = GameObject::Create(ToString(c.button), holder);
    go->AddComponent<Button>();
    go->AddComponent<UIButton>()->m_ButtonName = c.button;
    // Comes after the button is built, because the frame run in here is what starts the button and
    // wires its click.
    scene.Register();

    std::vector<std::string> calls;
    int homeType = c.homeType;
    UIHooks& hooks = UIHooks::Get();
    // Without this the pause popup would refuse to open, as an empty hook answers false.
    hooks.canShowPause = [] { return true; };
    hooks.playLevel = [&] { calls.push_back("playLevel"); };
    hooks.addLifeWithAds = [&](bool topBar) { calls.push_back(topBar ? "addLife top bar" : "addLife play"); };
    hooks.loadScene = [&](const std::string& s) { calls.push_back("load " + s); };
    // Writes the variable that getHomeType reads, so a click that sets the type and later asks for
    // it sees its own value.
    hooks.setHomeType = [&](int t) {
        homeType = t;
        calls.push_back("homeType " + std::to_string(t));
    };
    hooks.getHomeType = [&] { return homeType; };
    hooks.onHome = [&](bool win, bool info) {
        calls.push_back(std::string("onHome ") + (win ? "win" : "no-win") + (info ? " info" : " no-info"));
    };
    hooks.privacyPolicyLink = [] { return std::string("https://policy.example/p"); };
    hooks.openURL = [&](const std::string& url) { calls.push_back("open " + url); };
    for (P p : c.openBefore) scene.ui->ShowPopup(p);
    scene.Settle();

    // Created after the opening popups have settled, so only sounds caused by the click are
    // recorded.
    SoundCapture sounds;
    go->GetComponent<Button>()->Click();  // through the wiring made at Start
    scene.Settle();
    // Quitting is a flag of the engine and not a hook, so it is turned into an entry of the same
    // list.
    if (Engine::quitRequested) calls.push_back("quit");

    // Exactly one click sound is expected from the buttons that do nothing else, too.
    EXPECT_EQ(sounds.Names(), std::vector<std::string>{"ButtonClick"});
    EXPECT_EQ(scene.Open(), c.openAfter);
    EXPECT_EQ(calls, c.calls);
}

// Stands above the table because objects in one source file are initialised in order, and the Rate
// row appends this text.
const std::string kStore = UIManager::StorePageAddress();

// Home and HomeRetry start from the opposite home type, so the written value is a real change: 1
// becomes 0 and 0 becomes 1. Both swap the pause popup for the lose-life one. HomeConfirm then
// reads the type: 0 calls onHome with info false, 1 with info true, and never as a win. The last
// argument names the cases, and the framework accepts only letters, digits and underscores there,
// without duplicates.
INSTANTIATE_TEST_SUITE_P(
    Table, UIButtonTest,
    ::testing::Values(
        ButtonCase{"Setting", B::ButtonSetting, {}, {}, 0, {P::PopupSetting}, {}},
        ButtonCase{"CloseHidesItsOwnPopup",
                   B::ButtonClose,
                   {P::PopupIngame, P::PopupSetting},
                   P::PopupSetting,
                   0,
                   {P::PopupIngame},
                   {}},
        ButtonCase{"CloseOutsideAPopupDoesNothing", B::ButtonClose, {P::PopupSetting}, {}, 0, {P::PopupSetting}, {}},
        ButtonCase{"Start", B::ButtonStart, {}, {}, 0, {}, {"playLevel"}},
        ButtonCase{"Pause", B::ButtonPause, {P::PopupIngame}, {}, 0, {P::PopupIngame, P::PopupPause}, {}},
        ButtonCase{"Shop", B::ButtonShop, {}, {}, 0, {P::PopupShop}, {}},
        ButtonCase{"Home",
                   B::ButtonHome,
                   {P::PopupIngame, P::PopupPause},
                   P::PopupPause,
                   1,
                   {P::PopupIngame, P::PopupLoseLife},
                   {"homeType 0"}},
        ButtonCase{"HomeRetry",
                   B::ButtonHomeRetry,
                   {P::PopupIngame, P::PopupPause},
                   P::PopupPause,
                   0,
                   {P::PopupIngame, P::PopupLoseLife},
                   {"homeType 1"}},
        ButtonCase{"HomeConfirmGoingHome",
                   B::ButtonHomeConfirm,
                   {P::PopupIngame, P::PopupLoseLife},
                   P::PopupLoseLife,
                   0,
                   {P::PopupIngame},
                   {"onHome no-win no-info"}},
        ButtonCase{"HomeConfirmRetrying",
                   B::ButtonHomeConfirm,
                   {P::PopupIngame, P::PopupLoseLife},
                   P::PopupLoseLife,
                   1,
                   {P::PopupIngame},
                   {"onHome no-win info"}},
        ButtonCase{"Rate", B::ButtonRate, {}, {}, 0, {}, {"open " + kStore}},
        ButtonCase{"Quit", B::ButtonQuit, {}, {}, 0, {}, {"quit"}},
        ButtonCase{"AddLife", B::ButtonAddLife, {}, {}, 0, {}, {"addLife top bar"}},
        ButtonCase{"EditorButton", B::ButtonAdsPreboost, {}, {}, 0, {}, {"load LevelEditor"}},
        ButtonCase{"Policy", B::ButtonPolicy, {}, {}, 0, {}, {"open https://policy.example/p"}},
        ButtonCase{"Sound", B::ButtonSound, {P::PopupSetting}, P::PopupSetting, 0, {P::PopupSetting}, {}},
        ButtonCase{"Music", B::ButtonMusic, {}, {}, 0, {}, {}},
        ButtonCase{"Vibrate", B::ButtonVibrate, {}, {}, 0, {}, {}},
        ButtonCase{"Retry", B::ButtonRetry, {}, {}, 0, {}, {}},
        ButtonCase{"Leaderboard", B::ButtonLeaderboard, {}, {}, 0, {}, {}},
        ButtonCase{"MainMenu", B::ButtonMainMenu, {}, {}, 0, {}, {}},
        ButtonCase{"Resume", B::ButtonResume, {P::PopupPause}, P::PopupPause, 0, {P::PopupPause}, {}},
        ButtonCase{"Share", B::ButtonShare, {}, {}, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UIHooksTest, EmptyHooksDoTheSafeThing) {
    UIHooks& hooks = UIHooks::Get();
    // A hook that answers true is set first, so the false below proves that the reset emptied it.
    hooks.canShowPause = [] { return true; };
    Engine::Reset();  // a new run: every hook is empty again
    EXPECT_FALSE(hooks.CanShowPause());
    EXPECT_EQ(hooks.GetHomeType(), 0);
    EXPECT_FALSE(hooks.CloseCrossPromotion());
    EXPECT_EQ(hooks.PrivacyPolicyLink(), UIManager::kDefaultPrivacyPolicyLink);
    // Calling an empty std::function directly would throw, so these calls check that the wrappers
    // test for one and simply return.
    hooks.PlayLevel();
    hooks.AddLifeWithAds(true);
    hooks.OnHome(true, true);
    EXPECT_EQ(UIManager::StorePageAddress(), std::string(UIManager::kStoreDetailsAddress) + UIManager::kApplicationId);
}

}  // namespace
