// The booster buttons under the board as a player presses them: arming and
// cancelling, the uses counting down, the boost offer that opens 30 s after
// the button shows (from level 15 on) and what taking it does, and the
// pre-boost flying onto its button at the level start.
#include "BlockerBoard.h"
#include "board/BoosterHost.h"
#include "services/Analytics.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "play/BoosterManager.h"
#include "play/ButtonBooster.h"

using namespace blockers;
using B = BOOSTER_TYPE;

namespace {

// The boosters held, and what the board asked of the game around it.
class FakeHost : public BoosterHost {
public:
    // The real manager does the bookkeeping behind this fake: tests write its fields directly and
    // read back what the board consumed. After such a write RefreshBoosterButtons has to follow,
    // so that the button shows the new booster.
    BoosterManager manager;
    int interstitials = 0, noInternet = 0;

    BOOSTER_TYPE HeldPreboost() const override { return manager.m_Preboost; }
    BOOSTER_TYPE HeldBoost() const override { return manager.m_Boost; }
    int PreboostUses() const override { return manager.m_NumPreboost; }
    int BoostUses() const override { return manager.m_NumBoost; }
    BOOSTER_TYPE GetBoost() override { return manager.GetBoost(); }
    void ConsumeBooster(BOOSTER_TYPE type) override { manager.ConsumeBooster(type); }
    std::string BoosterDescription(BOOSTER_TYPE type) const override { return manager.Description(type); }
    GameObject* MakeBoosterAnimation(BOOSTER_TYPE) override { return nullptr; }
    void ForceShowInterstitial() override { ++interstitials; }
    void ShowNoInternet() override { ++noInternet; }
};

class BoosterButtons : public BlockerBoard {
protected:
    // Reachability is state of the whole process, and one test switches it off; left that way it
    // would carry over into later tests.
    void TearDown() override {
        Device::ResetNetworkReachable();
        BlockerBoard::TearDown();
    }

    // A board with moves everywhere, played as level `level`.
    void Start(int level) {
        MapInfo map = LevelFromPicture({
            "R R G G B B",
            "Y Y O O P P",
            "G G B B R R",
        });
        // A goal of 99 keeps the level from being won in the middle of a test, since the buttons
        // ignore presses once the level has ended.
        AddGoal(map, "octo", 99);
        m_Scenario = std::make_unique<Scenario>();
        ScenarioOptions options;
        options.levelNumber = level;
        m_Scenario->LoadMap(std::make_shared<MapInfo>(std::move(map)), options);
        // The board keeps a plain pointer, so host must stay in place while the board is in use.
        // It is set before Settle, so that the board has its host while the level start plays out.
        board()->m_BoosterHost = &host;
        Settle();
        m_Scenario->Snapshot();
    }

    ButtonBooster* Button(bool boost) const {
        return (boost ? board()->m_ButtonBoost : board()->m_ButtonPreboost)->GetComponent<ButtonBooster>();
    }
    // A tap on the button's centre, through the input.
    void PressButton(bool boost) {
        // The button's world position is turned into screen coordinates, so the press goes through
        // the input as a player's tap does. The three frames let it be handled before the test
        // looks at the board.
        const Vector3 at = Button(boost)->transform().position();
        Input::FeedTap(Camera::main->WorldToScreenPoint(at).xy());
        Engine::RunFrames(3);
    }
    std::vector<std::string> Log() { return m_Scenario->Snapshot()["log"].get<std::vector<std::string>>(); }

    FakeHost host;
};

TEST_F(BoosterButtons, ThePreboostArmsWithItsHintAndASecondPressCancels) {
    Start(20);
    host.manager.m_Preboost = B::BOMB;
    host.manager.m_NumPreboost = 1;
    board()->RefreshBoosterButtons();
    EXPECT_EQ(Button(false)->Shown(), B::BOMB);
    EXPECT_EQ(Button(false)->CountText(), "1");

    PressButton(false);
    EXPECT_TRUE(board()->m_IsBoostSelecting);
    EXPECT_EQ(board()->m_BoostSelecting, B::BOMB);
    ASSERT_TRUE(board()->m_PanelBooster->activeSelf());
    EXPECT_EQ(board()->m_BoosterDesc->text, "Tap any candy to remove everything in 3 radius.");

    // Either button cancels: the boost button here, with nothing held.
    PressButton(true);
    EXPECT_FALSE(board()->m_IsBoostSelecting);
    EXPECT_FALSE(board()->m_PanelBooster->activeSelf());
    EXPECT_EQ(host.manager.m_Preboost, B::BOMB) << "cancelling spends nothing";
}

TEST_F(BoosterButtons, UsesCountDownOnTheButtonUntilItIsEmpty) {
    Start(20);
    host.manager.m_Boost = B::POP;
    host.manager.m_NumBoost = 3;
    board()->RefreshBoosterButtons();
    for (int left = 3; left >= 1; --left) {
        EXPECT_EQ(Button(true)->CountText(), std::to_string(left));
        EXPECT_EQ(Button(true)->Shown(), B::POP);
        PressButton(true);
        // Checked with ASSERT because without an armed booster the tap on (0, 2) would play as an
        // ordinary move and upset the passes that follow.
        ASSERT_EQ(board()->m_BoostSelecting, B::POP);
        Tap(0, 2);  // the booster takes the tap on a candy
        EXPECT_FALSE(board()->m_IsBoostSelecting);
    }
    // The third use clears the booster's type along with its count, so the button goes back to
    // showing NONE.
    EXPECT_EQ(host.manager.m_Boost, B::NONE);
    EXPECT_EQ(Button(true)->Shown(), B::NONE);
    EXPECT_EQ(Button(true)->CountText(), "0");
    // An empty button arms nothing.
    PressButton(true);
    EXPECT_FALSE(board()->m_IsBoostSelecting);
}

TEST_F(BoosterButtons, PressingAButtonWhileASwapIsHalfChosenCancelsItAndHidesTheMarker) {
    Start(20);
    host.manager.m_Preboost = B::SWAP;
    host.manager.m_NumPreboost = 2;
    board()->RefreshBoosterButtons();
    PressButton(false);
    // The first press of a swap just picks a cell: t1Swap points at it and the hand marker is
    // shown on its piece. Cancelling has to undo both and bring the marker back under the board.
    m_Scenario->Press(0, 0);
    ASSERT_EQ(board()->t1Swap, &Cell(0, 0));
    ASSERT_TRUE(board()->m_Hand1->activeSelf());
    PressButton(true);
    EXPECT_FALSE(board()->m_IsBoostSelecting);
    EXPECT_EQ(board()->t1Swap, nullptr);
    EXPECT_FALSE(board()->m_Hand1->activeSelf());
    EXPECT_EQ(board()->m_Hand1->parent(), board()->gameObject());
    EXPECT_EQ(host.manager.m_NumPreboost, 2);
}

TEST_F(BoosterButtons, PressesAreIgnoredWhileACycleRunsBeforeTheStartAndAfterTheEnd) {
    Start(20);
    host.manager.m_Preboost = B::BOMB;
    host.manager.m_NumPreboost = 1;
    board()->RefreshBoosterButtons();

    // Three conditions close the buttons. The first two are opened again before the next is tried,
    // so a press is held back by a single one; AddTask therefore needs its OnTaskComplete. The
    // ended level comes last because nothing here reopens it.
    board()->m_IsSetupBoost = false;  // the level start is still running
    PressButton(false);
    EXPECT_FALSE(board()->m_IsBoostSelecting);
    board()->m_IsSetupBoost = true;

    board()->m_MatchRW.AddTask();  // a cycle holds the turn lock
    PressButton(false);
    EXPECT_FALSE(board()->m_IsBoostSelecting);
    board()->m_MatchRW.OnTaskComplete();

    board()->EndLevel(false);
    PressButton(false);
    EXPECT_FALSE(board()->m_IsBoostSelecting);
}

// -------------------------------------------------------------- the offer

TEST_F(BoosterButtons, TheOfferOpensThirtySecondsAfterTheButtonShowsFromLevelFifteen) {
    for (int level : {14, 15}) {
        SCOPED_TRACE(level);
        Start(level);
        ButtonBooster* button = Button(true);
        if (level < ButtonBooster::kOfferLevel) {
            EXPECT_FALSE(button->counting);
            // 40 seconds is well past the 30 second wait, so a countdown running unseen at level
            // 14 would have opened the offer by now.
            RunSeconds(40);
            EXPECT_FALSE(button->IsOfferOpen());
            EXPECT_FALSE(button->ChestShown());
            continue;
        }
        EXPECT_TRUE(button->counting);
        EXPECT_EQ(button->CooldownText(), "29");
        // The wait started when the button showed, with the board.
        const float since = ButtonBooster::kOfferWait - button->coolDown;
        ASSERT_LT(since, 1.f);
        // The time already spent is taken off, so the clock stands at 29.2 seconds: 0.8 left,
        // shown as "0". Another 0.6 makes 29.8 and the offer is still shut; 0.3 more makes 30.1
        // and it is open. The same cutting down gives "29" right after the start.
        RunSeconds(29.2f - since);
        EXPECT_EQ(button->CooldownText(), "0") << "whole seconds, cut down";
        RunSeconds(0.6f);
        EXPECT_FALSE(button->IsOfferOpen());
        EXPECT_FALSE(button->ChestShown());
        RunSeconds(0.3f);
        EXPECT_TRUE(button->IsOfferOpen());
        EXPECT_TRUE(button->ChestShown());
        EXPECT_FALSE(button->m_TextCount->gameObject()->activeSelf()) << "no count of zero under the offer";
        EXPECT_EQ(button->CooldownText(), "");
        m_Scenario.reset();
        Engine::Reset();
    }
}

TEST_F(BoosterButtons, TakingTheOfferWithoutNetworkGrantsNothing) {
    Start(15);
    RunSeconds(31);
    ASSERT_TRUE(Button(true)->IsOfferOpen());
    // The network goes after the offer is open, so the test covers taking the offer, not opening
    // it. The press must leave it up, or the player would lose it without getting a boost.
    Device::SetNetworkReachable(false);
    AnalyticsCapture events;
    PressButton(true);
    EXPECT_EQ(host.noInternet, 1);
    EXPECT_EQ(host.interstitials, 0);
    EXPECT_EQ(host.manager.m_Boost, B::NONE);
    EXPECT_TRUE(Button(true)->IsOfferOpen()) << "the offer stays for when the network is back";
    EXPECT_FALSE(events.Contains("get_boost"));
}

TEST_F(BoosterButtons, TakingTheOfferShowsAnAdvertisementAndFliesTheBoostOntoTheButton) {
    Start(15);
    RunSeconds(31);
    AnalyticsCapture events;
    PressButton(true);
    EXPECT_EQ(host.interstitials, 1);
    // The test does not fix which boost is drawn, so it keeps the result and compares the button
    // and the armed booster with it.
    const B drawn = host.manager.m_Boost;
    EXPECT_NE(drawn, B::NONE);
    EXPECT_TRUE(events.Contains("get_boost"));
    EXPECT_FALSE(Button(true)->IsOfferOpen());
    EXPECT_FALSE(board()->m_IsBoostSelecting) << "the new boost is not armed";
    // The press ran just three frames, so the picture is still on its way. The 1.1 seconds below
    // are enough for it to land, and the button shows the boost then.
    ASSERT_TRUE(board()->m_CollectBoost->activeSelf()) << "the picture flies";
    RunSeconds(1.1f);
    EXPECT_FALSE(board()->m_CollectBoost->activeSelf());
    EXPECT_EQ(Button(true)->Shown(), drawn);
    EXPECT_FALSE(Button(true)->ChestShown());
    // The next press arms it.
    PressButton(true);
    EXPECT_EQ(board()->m_BoostSelecting, drawn);
}

// --------------------------------------------------------- level start

TEST_F(BoosterButtons, ThePreboostFliesInBeforeInputOpens) {
    for (B held : {B::NONE, B::VH}) {
        SCOPED_TRACE(EnumName(held));
        Start(20);
        // The host belongs to the fixture and keeps its boosters from one pass to the next, unlike
        // the scenario and the engine, which are reset at the end of the loop body.
        host.manager.Reset();
        host.manager.m_Preboost = held;
        host.manager.m_NumPreboost = held == B::NONE ? 0 : 1;
        // Emptying the button first makes sure that the picture seen on it at the end came with
        // the flight. SetupBoost then runs the level-start step again, now with the booster held,
        // and input stays closed until it is done.
        board()->SetupPreboostButton(B::NONE);
        board()->SetupBoost();
        EXPECT_FALSE(board()->CanShowPause());
        RunSeconds(0.35f);
        if (held == B::NONE) {
            EXPECT_TRUE(board()->CanShowPause()) << "nothing to fly: input opens after the short pause";
        } else {
            EXPECT_FALSE(board()->CanShowPause());
            EXPECT_TRUE(board()->m_CollectBoost->activeSelf());
            EXPECT_EQ(Button(false)->Shown(), B::NONE);
            RunSeconds(1.0f);
            EXPECT_TRUE(board()->CanShowPause());
            EXPECT_FALSE(board()->m_CollectBoost->activeSelf());
        }
        EXPECT_EQ(Button(false)->Shown(), held);
        m_Scenario.reset();
        Engine::Reset();
    }
}

}  // namespace

namespace {

// The booster tutorial's pre-boost step, as the tutorial controller shows it.
class BoosterTutorialStep : public Board::TutorialControl {
public:
    // This goes false when ResetBoosterTutorial is called and is what DoingBoosterTutorial
    // reports, so the test can read from it whether the step has ended.
    bool showing = true;
    int nexts = 0;
    bool IsCorrect(int, int) override { return true; }
    void HideTutorial() override {}
    int GetCurrentI() const override { return 4; }
    void ShowTut(int, float) override {}
    void ResetBoosterTutorial() override { showing = false; }
    bool DoingBoosterTutorial() override { return showing; }
    void BoosterTutorialNext() override { ++nexts; }
};

TEST_F(BoosterButtons, TheBoosterTutorialArmsThePreboostWhileInputIsStillClosed) {
    Start(10);
    host.manager.GetPreboost(BoosterManager::kBoosterTutorialLevel);
    board()->RefreshBoosterButtons();
    BoosterTutorialStep step;
    board()->m_Tutorial = &step;
    board()->m_DoTutorial = true;
    // In an earlier test this flag alone blocks the pre-boost button; here the running tutorial
    // step lets the press through.
    board()->m_IsSetupBoost = false;

    PressButton(false);
    EXPECT_EQ(board()->m_BoostSelecting, B::BOMB);
    EXPECT_EQ(step.nexts, 1);
    // The boost button has no tutorial branch: closed input ignores it.
    PressButton(true);
    // Still armed: with input open, a second press on either button would have cancelled the
    // booster.
    EXPECT_TRUE(board()->m_IsBoostSelecting);
    // The tap of the step uses the bomb and ends the booster tutorial.
    m_Scenario->Press(2, 1);
    Settle();
    EXPECT_EQ(host.manager.m_Preboost, B::NONE);
    EXPECT_FALSE(step.showing);
    EXPECT_TRUE(board()->m_IsSetupBoost) << "normal input opens with the step's tap";
    // step lives on this function's stack, so the board must let go of it before the function
    // returns and TearDown runs.
    board()->m_Tutorial = nullptr;
}

}  // namespace
