// The loop around a level in the main scene, headless: offering a level,
// starting it, the celebration and result of a win, the loss and its one
// continue, leaving through pause, lives, and the back key in these popups.
// The levels are the small documents of tests/fixtures/game (level 1 easy,
// level 2 lost in two moves; "base" for every other number).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "MainSceneTest.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/PlayScene.h"
#include "services/LocalAdNetwork.h"
#include "services/Analytics.h"
#include "ui/PopupLevelInfo.h"
#include "ui/PopupLoseLife.h"
#include "ui/PopupResult.h"
#include "ui/UIHooks.h"
#include "ui/UIPopup.h"

namespace {

// Turns seconds into frames for RunSeconds. The waits below match the scene's own timings only
// while one engine frame advances the game clock by 1/60 s.
constexpr int kFps = 60;

// Tests build the scene with Build, then call its handlers directly and advance frames by hand, so
// nothing timed happens between two calls unless a test runs frames. The scene `s` and the
// recorded sounds in `audio` come from the base fixture.
class LevelFlowTest : public MainSceneTest {
protected:
    // Created after the base has set up and released after the base has torn down, so it still
    // exists while the scene is being taken apart.
    std::unique_ptr<AnalyticsCapture> events;

    void SetUp() override {
        MainSceneTest::SetUp();
        events = std::make_unique<AnalyticsCapture>();
    }
    void TearDown() override {
        MainSceneTest::TearDown();
        events.reset();
    }

    // The frame lets the new scene start up. Events are cleared after it, so the tests see only
    // what their own steps report.
    void Build() {
        s = BuildGameScene(LaunchOptions{});
        Engine::Frame();
        events->events.clear();
    }
    PlayScene* play() const { return s.playScene; }
    Board* board() const { return Board::Instance(); }
    // Adding a half before the cast rounds to the nearest frame: 0.45 s is 27 frames, even if the
    // float product lands just under 27.
    static void RunSeconds(float seconds) { Engine::RunFrames(int(seconds * kFps + 0.5f)); }

    // Keeps the order of the scene's own list. Tests compare the whole vector, so an extra popup
    // or a changed order fails them as much as a missing one.
    std::vector<PopupName> Open() const {
        std::vector<PopupName> names;
        for (UIPopup* p : play()->m_ListPopupOpening) names.push_back(p->m_PopUpName);
        return names;
    }
    bool IsOpen(PopupName name) const { return play()->IsOpen(name); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events->events) names.push_back(e.name);
        return names;
    }
    std::string Param(const std::string& event, const std::string& key) const {
        for (const auto& e : events->events)
            if (e.name == event)
                for (const auto& [k, v] : e.parameters)
                    if (k == key) return v;
        return "<none>";
    }
    // Looks through every effect recorded since the list was last cleared, so a test that cares
    // when a clip played has to clear `audio->effects` first.
    bool Played(const std::string& clip) const {
        for (const auto& e : audio->effects)
            if (e.clip == clip) return true;
        return false;
    }
    // Press and release are both fed before any frame runs. The two frames then give the scene
    // time to react before the caller checks it.
    static void PressBack() {
        Input::FeedKey(KeyCode::Escape, true);
        Input::FeedKey(KeyCode::Escape, false);
        Engine::RunFrames(2);
    }
    // Offers and starts `level`, and waits for the goals reminder to go.
    void StartLevel(int level) {
        // The level goes into the stored progress and into the manager's object alike, so the two
        // agree whichever one the flow reads.
        PlayerInfo::SetCurrentLevel(level);
        s.gameManager->m_PlayerInfo->m_CurrentLevel = level;
        play()->OnLetGo(level);
        RunSeconds(0.5f);
        play()->PlayLevel();
        // Half a second longer than the reminder shows, which leaves room for it to close and for
        // the board to open.
        RunSeconds(PopupPreplay::kShowSeconds + 0.5f);
    }
};

// ------------------------------------------------------------------ starting

TEST_F(LevelFlowTest, StartingSpendsALifeRemindsTheGoalsThenOpensTheBoard) {
    Build();
    StartLevel(12);  // no document of its own: "base" is played as level 12
    EXPECT_TRUE(play()->m_Playing);
    // A fresh player has five lives, and the start takes one.
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 4);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"play_level_12"});
    EXPECT_EQ(Open(), std::vector<PopupName>{PopupName::PopupIngame});
    EXPECT_TRUE(board()->m_IsSetupBoost);
    EXPECT_EQ(board()->m_CurrentLevel, 12);

    // The reminder closed early with the back key still opens the level
    // (one without a tutorial step, which would keep input closed).
    Engine::Reset();
    // Build assigns `s` anew. The helpers read it on each call, so after the reset they reach the
    // new scene; a pointer kept from before would not.
    Build();
    PlayerInfo::SetCurrentLevel(6);
    s.gameManager->m_PlayerInfo->m_CurrentLevel = 6;
    play()->OnLetGo(6);
    play()->PlayLevel();
    // Thirty frames are half a second: the reminder is up by then and has not yet run out, so the
    // back key is what closes it.
    Engine::RunFrames(30);
    ASSERT_TRUE(IsOpen(PopupName::PopupPreplay));
    EXPECT_FALSE(board()->m_IsSetupBoost);
    PressBack();
    EXPECT_FALSE(IsOpen(PopupName::PopupPreplay));
    RunSeconds(2.5f);
    EXPECT_TRUE(board()->m_IsSetupBoost);
}

TEST_F(LevelFlowTest, OnlyTheFirstTwoHundredFiftyLevelsReportTheirStart) {
    // 250 and 251 are the two sides of the limit; 1 and 1600 are the ends of the campaign.
    const std::pair<int, bool> cases[] = {{1, true}, {250, true}, {251, false}, {1600, false}};
    for (auto [level, reported] : cases) {
        SCOPED_TRACE(level);
        Build();
        events->events.clear();
        StartLevel(level);
        // Only the first event is compared, and an empty list counts as not reported. Levels 251
        // and 1600 pass as long as no play event for them comes first.
        EXPECT_EQ(!EventNames().empty() && EventNames()[0] == "play_level_" + std::to_string(level), reported);
        Engine::Reset();
    }
}

TEST_F(LevelFlowTest, TheFirstStartOfARunAsksForNoBannerLaterOnesDo) {
    Build();
    // Starts after Build, so lines logged while the scene was built don't count.
    LogCapture log;
    StartLevel(1);
    EXPECT_FALSE(log.Contains("Banner advertisement requested"));
    UIHooks::Get().OnHome(false, false);
    StartLevel(1);
    // The capture still holds the lines of the first start, but the check above found no request
    // among them, so this one was logged after going home.
    EXPECT_TRUE(log.Contains("Banner advertisement requested"));
}

TEST_F(LevelFlowTest, OfferingALevelDropsTheBoostersOfTheLastAttempt) {
    Build();
    // Set by hand to stand for a booster that was picked for an earlier attempt and is still held.
    s.gameManager->m_BoosterManager.m_Preboost = BOOSTER_TYPE::BOMB;
    s.gameManager->m_BoosterManager.m_NumPreboost = 1;
    play()->OnSelectLevel(4);
    EXPECT_EQ(s.gameManager->HeldPreboost(), BOOSTER_TYPE::NONE);
    EXPECT_TRUE(IsOpen(PopupName::PopupLevelInfo));
    EXPECT_EQ(s.levelInfo->level(), 4);
}

TEST_F(LevelFlowTest, TheChestIsCoveredBelowLevelTenFreeAtTenAndPaidAbove) {
    Build();
    // Hides the popup first, so each level is offered afresh and not on top of the last offer.
    // Events are cleared last, leaving only those of the chest calls that follow.
    auto open = [&](int level) {
        play()->HidePopup(PopupName::PopupLevelInfo);
        RunSeconds(0.5f);
        PlayerInfo::SetCurrentLevel(level);
        s.gameManager->m_PlayerInfo->m_CurrentLevel = level;
        play()->OnSelectLevel(level);
        RunSeconds(0.5f);
        events->events.clear();
    };
    PopupLevelInfo* info = s.levelInfo;

    open(9);
    EXPECT_TRUE(info->m_Cover->activeSelf());
    // Called directly, past the cover that would stop a tap: below level ten the handler itself
    // has to give nothing.
    info->OnAds();
    EXPECT_EQ(s.gameManager->HeldPreboost(), BOOSTER_TYPE::NONE);

    open(10);
    EXPECT_FALSE(info->m_ButtonPlay->activeSelf());  // the lesson: open the chest first
    EXPECT_TRUE(info->m_Hand->activeSelf());
    info->OnAds();
    EXPECT_EQ(s.gameManager->HeldPreboost(), BOOSTER_TYPE::BOMB);
    EXPECT_TRUE(info->m_ButtonPlay->activeSelf());
    EXPECT_FALSE(info->m_Key->activeSelf());
    EXPECT_FALSE(info->m_Hand->activeSelf());
    EXPECT_TRUE(events->events.empty());  // free: no advertisement, no event
    // The booster is held at once, while the sound and the picture belong to the chest's opening
    // and are checked only after it has had time to run.
    RunSeconds(1.2f);
    EXPECT_TRUE(Played("Open_Ads"));
    // The list is indexed by the type's value minus one, so the type with value 1 sits at index 0.
    EXPECT_TRUE(info->m_ListBooster[size_t(BOOSTER_TYPE::BOMB) - 1]->activeSelf());

    open(11);
    Device::SetNetworkReachable(false);
    // A refused try must not use up the attempt: the same call succeeds below once the network is
    // back.
    info->OnAds();
    EXPECT_EQ(s.gameManager->HeldPreboost(), BOOSTER_TYPE::NONE);
    EXPECT_TRUE(play()->m_NoInternet->activeSelf());
    Device::SetNetworkReachable(true);
    info->OnAds();
    // Above level ten the test does not fix which booster comes out, only that there is one.
    EXPECT_NE(s.gameManager->HeldPreboost(), BOOSTER_TYPE::NONE);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"get_preboost"});
    const BOOSTER_TYPE held = s.gameManager->HeldPreboost();
    info->OnAds();  // one per attempt
    EXPECT_EQ(s.gameManager->HeldPreboost(), held);
    EXPECT_EQ(events->events.size(), 1u);

    // Closing the popup hides the chest with it.
    play()->HidePopup(PopupName::PopupLevelInfo);
    EXPECT_FALSE(info->m_ButtonAds->activeSelf());
}

// ------------------------------------------------------------------ the win

TEST_F(LevelFlowTest, AWinCelebratesThenShowsTheResultAndMovesTheProgressOn) {
    Build();
    StartLevel(1);
    // The moves left are reported with the win, so they are set to a known number first.
    board()->m_Moves = 0;
    // Drops the sounds of the start, so "Win" can only come from this result.
    audio->effects.clear();
    // The state and the event change inside this call. The popups come later, which is why these
    // checks need no frames in between.
    play()->ShowResult(true);
    EXPECT_FALSE(play()->m_Playing);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"play_level_1", "level_completed"}));
    EXPECT_EQ(Param("level_completed", "level"), "1");
    EXPECT_EQ(Param("level_completed", "moves"), "0");
    play()->ShowResult(true);  // a second report changes nothing
    EXPECT_EQ(events->events.size(), 2u);

    // Brackets the delay before the celebration: still closed after 27 frames, open after 33.
    RunSeconds(0.45f);
    EXPECT_FALSE(IsOpen(PopupName::PopupPreresult));
    RunSeconds(0.1f);
    EXPECT_TRUE(IsOpen(PopupName::PopupPreresult));
    EXPECT_TRUE(Played("Win"));
    EXPECT_TRUE(play()->m_EffectFireWork->activeSelf());
    PressBack();  // nothing during the celebration
    EXPECT_TRUE(IsOpen(PopupName::PopupPreresult));

    // With the two frames of PressBack this makes 27 + 6 + 2 + 114 = 149 frames since the win,
    // about 2.5 s. By then the celebration must have given way to the result.
    RunSeconds(1.9f);
    EXPECT_FALSE(IsOpen(PopupName::PopupPreresult));
    EXPECT_FALSE(play()->m_EffectFireWork->activeSelf());
    ASSERT_TRUE(IsOpen(PopupName::PopupResult));
    EXPECT_TRUE(s.result->IsWin());
    EXPECT_EQ(s.result->m_LabelLevel->text, "LEVEL 1");  // the level just won
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 5);       // given back
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 2);
    EXPECT_EQ(PlayerInfo::GetMaxLevelUnlock(), 2);
    // The stored stars must equal those the popup shows, whatever the count is.
    EXPECT_EQ(PlayerInfo::GetStarNumberLevel(KeyString::StarKey(1)), s.result->starsShown());
    PressBack();  // nothing on the result either
    EXPECT_TRUE(IsOpen(PopupName::PopupResult));
    // The stars get two seconds to appear before they are counted; each active one adds 1 to the
    // sum.
    RunSeconds(2);
    int shown = 0;
    for (GameObject* star : s.result->m_Stars) shown += star->activeSelf();
    EXPECT_EQ(shown, s.result->starsShown());
}

TEST_F(LevelFlowTest, ATapOnTheCelebrationSkipsToTheResultOnce) {
    Build();
    StartLevel(1);
    play()->ShowResult(true);
    RunSeconds(0.6f);
    ASSERT_TRUE(IsOpen(PopupName::PopupPreresult));
    // Two calls in a row act as a double tap. The second must neither open another result nor move
    // the progress on again.
    play()->HidePrresult();
    play()->HidePrresult();
    RunSeconds(0.5f);
    EXPECT_FALSE(IsOpen(PopupName::PopupPreresult));
    EXPECT_TRUE(IsOpen(PopupName::PopupResult));
    RunSeconds(2);                                // the timed end of the celebration finds it closed
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 2);  // the win counted once
    EXPECT_EQ(Open(), (std::vector<PopupName>{PopupName::PopupIngame, PopupName::PopupResult}));
}

TEST_F(LevelFlowTest, WinningTheLastLevelKeepsItCurrentAndStoresItsStars) {
    Build();
    StartLevel(GlobalConfig::MAX_LEVEL);
    play()->ShowResult(true);
    // Longer than the roughly 2.5 s from the win to the result, so the progress has been written.
    RunSeconds(3);
    // There is no level after the last one, so the current level must not move to MAX_LEVEL + 1.
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), GlobalConfig::MAX_LEVEL);
    EXPECT_GE(PlayerInfo::GetStarNumberLevel(KeyString::StarKey(GlobalConfig::MAX_LEVEL)), 1);
}

// ------------------------------------------------------------------ the loss

TEST_F(LevelFlowTest, ALossOffersOneContinueAndTheDurationCountsFromTheStart) {
    Build();
    StartLevel(2);
    RunSeconds(4);
    play()->ShowResult(false);
    ASSERT_TRUE(IsOpen(PopupName::PopupResult));
    EXPECT_FALSE(s.result->IsWin());
    EXPECT_TRUE(s.result->m_Lose->activeSelf());
    EXPECT_TRUE(s.result->m_ButtonContinue->interactable);
    EXPECT_TRUE(Played("Lose"));
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 4);  // the life stays spent
    const double first = std::stod(Param("level_failed", "duration"));

    // From zero, the count after the continue is exactly kContinueMoves, whether the moves are
    // added or set.
    board()->m_Moves = 0;
    s.result->OnContinue();  // the local stand-in video plays, then pays
    RunSeconds(LocalAds::kVideoDuration + 1.f);
    EXPECT_TRUE(play()->m_Playing);
    EXPECT_EQ(board()->m_Moves, PlayScene::kContinueMoves);
    EXPECT_EQ(Param("continue_with_ads", "level"), "<none>");
    RunSeconds(0.5f);
    EXPECT_EQ(Open(), std::vector<PopupName>{PopupName::PopupIngame});
    EXPECT_TRUE(board()->IsNormalInputOpen());

    // Play goes on for three more seconds, so a duration counted from the start must have grown by
    // at least that much when the second loss comes.
    RunSeconds(3);
    play()->ShowResult(false);
    EXPECT_FALSE(s.result->m_ButtonContinue->interactable);
    // The second loss has an event name of its own. If the first duration were 4, this one must
    // exceed 6.5; a count restarted at the continue would reach only about 4.5. The half second is
    // slack.
    EXPECT_GT(std::stod(Param("level_failed_with_continue", "duration")), first + 2.5);
    UIHooks::Get().ContinueWithAds();  // a video paid now finds nothing to continue
    EXPECT_FALSE(play()->m_Playing);
}

TEST_F(LevelFlowTest, TheContinueWithoutNetworkShowsTheNoticeAndKeepsTheLoss) {
    Build();
    StartLevel(2);
    play()->ShowResult(false);
    RunSeconds(0.5f);
    Device::SetNetworkReachable(false);
    s.result->OnContinue();
    EXPECT_FALSE(play()->m_Playing);
    EXPECT_TRUE(IsOpen(PopupName::PopupResult));
    EXPECT_TRUE(play()->m_NoInternet->activeSelf());
    // The notice goes away by itself; the extra 0.1 s is six frames of margin.
    RunSeconds(PlayScene::kNoInternetSeconds + 0.1f);
    EXPECT_FALSE(play()->m_NoInternet->activeSelf());
}

// ------------------------------------------------------------------ leaving, lives

TEST_F(LevelFlowTest, TheLoseLifePopupBreaksTheHeartThisAttemptCosts) {
    Build();
    s.gameManager->ConsumeLife();
    s.gameManager->ConsumeLife();  // 3 left
    StartLevel(3);                 // 2 left
    play()->ShowPopup(PopupName::PopupPause);
    // Set before the popup opens. With type 1 the title asks about a retry, as checked at the end.
    UIHooks::Get().SetHomeType(1);
    play()->ShowPopup(PopupName::PopupLoseLife);
    Engine::Frame();
    auto* lose = play()->GetPopup(PopupName::PopupLoseLife)->gameObject()->GetComponent<PopupLoseLife>();
    // An assertion that stops the test, because the loop below indexes five hearts.
    ASSERT_EQ(lose->m_ListHeart.size(), 5u);
    // Two lives are left, so hearts 0 and 1 are full and 2 to 4 broken.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(lose->m_ListHeart[i]->sprite, i < 2 ? "heart_full" : "heart_broken") << i;
    // Heart 2 is the first broken one, the life this attempt cost, and the label is placed
    // relative to it.
    Vector2 at = UIRect::Of(lose->m_ListHeart[2]->gameObject())->anchoredPosition;
    EXPECT_EQ(UIRect::Of(lose->m_LabelLose)->anchoredPosition, at + Vector2(-10, 40));
    EXPECT_EQ(lose->m_Title->text, "RETRY LEVEL?");
}

TEST_F(LevelFlowTest, PauseOnlyOpensWhileTheBoardTakesInput) {
    Build();
    play()->ShowPopup(PopupName::PopupPause);  // on the home screen
    EXPECT_FALSE(IsOpen(PopupName::PopupPause));
    PlayerInfo::SetCurrentLevel(6);
    s.gameManager->m_PlayerInfo->m_CurrentLevel = 6;
    play()->OnLetGo(6);
    play()->PlayLevel();
    // A single frame, so the reminder cannot have run out yet.
    Engine::Frame();
    play()->ShowPopup(PopupName::PopupPause);  // the goals reminder is still up
    EXPECT_FALSE(IsOpen(PopupName::PopupPause));
    RunSeconds(2.5f);
    // Once the board takes input, the back key opens the pause popup itself.
    PressBack();
    EXPECT_TRUE(IsOpen(PopupName::PopupPause));
}

TEST_F(LevelFlowTest, TheFreeLifeNeedsTheNetworkAndIsCollectedFromItsPopup) {
    Build();
    for (int i = 0; i < 5; ++i) s.gameManager->ConsumeLife();
    Device::SetNetworkReachable(false);
    play()->AddLifeWithAds(true);
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 0);
    EXPECT_TRUE(play()->m_NoInternet->activeSelf());
    Device::SetNetworkReachable(true);
    play()->AddLifeWithAds(true);
    // The life is counted right away, before the popup's collect button is clicked.
    EXPECT_EQ(s.gameManager->GetCurrentLife(), 1);
    // The argument `true` is what the event reports as "top_bar".
    EXPECT_EQ(Param("add_life", "placement"), "top_bar");
    ASSERT_TRUE(IsOpen(PopupName::PopupHeart));
    PressBack();  // the heart stays until collected
    EXPECT_TRUE(IsOpen(PopupName::PopupHeart));
    play()->GetPopup(PopupName::PopupHeart)->gameObject()->Find("Panel/ButtonCollect")->GetComponent<Button>()->Click();
    RunSeconds(2);
    EXPECT_FALSE(IsOpen(PopupName::PopupHeart));
    EXPECT_TRUE(Played("GainHeart"));
    // One life plus four makes five, the full count, where a further free life has to be refused
    // without an event.
    for (int i = 0; i < 4; ++i) s.gameManager->AddLife();
    events->events.clear();
    play()->AddLifeWithAds(true);  // full: nothing
    EXPECT_TRUE(events->events.empty());
}

TEST_F(LevelFlowTest, SteppingTheCurrentLevelStaysWithinTheCampaign) {
    Build();
    play()->OnBack();
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 1);
    // Only the manager's object is moved to the last level. The stored level was 1 until now, so
    // the check after OnNext also shows that the result is written back.
    s.gameManager->m_PlayerInfo->m_CurrentLevel = GlobalConfig::MAX_LEVEL;
    play()->OnNext();
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), GlobalConfig::MAX_LEVEL);
    // Ties the label to the value of MAX_LEVEL: if the campaign grows, this text has to change
    // with it.
    EXPECT_EQ(play()->m_LabelLevel->text, "LEVEL 1600");
    play()->OnBack();
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), GlobalConfig::MAX_LEVEL - 1);
}

}  // namespace
