// The cards the stand-in networks show: what they show while an
// advertisement runs, and what their buttons do.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/UI.h"
#include "services/Analytics.h"
#include "ui/AdCards.h"

namespace {
// Drives the advertisement cards through their own buttons and compares what is visible with the
// state of the game behind them. Setup first lets the base fixture create the managers, then
// builds the cards, then runs seven seconds of start-up, so the cards already exist when the
// banner loads. Tests ask the UI manager for an advertisement, run a few frames for the card to
// follow, and then read its parts, the time scale or the counters of the base fixture.
class AdCardsTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        cards = AdCards::Build();
        StartUp();
    }
    // A null object counts as not shown, and a part that is active itself but sits under a hidden
    // parent does too.
    bool Shows(GameObject* o) const { return o && o->activeInHierarchy(); }
    AdCards* cards = nullptr;
};

TEST_F(AdCardsTest, TheBreakCardClosesOnlyAfterAMomentAndThenResumesTheGame) {
    EXPECT_FALSE(Shows(cards->m_FullScreen));
    ui->ForceShowInterstitial();
    Run(0.2f);
    ASSERT_TRUE(Shows(cards->m_FullScreen));
    EXPECT_TRUE(Shows(cards->m_BreakPart));
    EXPECT_FALSE(Shows(cards->m_VideoPart));
    EXPECT_EQ(cards->m_Title->text, "A SHORT BREAK");
    EXPECT_EQ(cards->m_CountDown->text, "Back to the game in 5");
    EXPECT_FALSE(Shows(cards->m_Close->gameObject())) << "the seconds until it can be closed show instead";
    EXPECT_EQ(cards->m_CloseLabel->text, "2");
    // Closing through the screen itself is refused as well, so the wait does not depend on the
    // button being hidden.
    EXPECT_FALSE(LocalAdScreen::Close());
    EXPECT_EQ(Time::timeScale, 0.f);

    // With the 0.2 s already run this makes 2.2 s, just past the two seconds the label counted
    // from. Game time stands still meanwhile, so the wait cannot be running on it.
    Run(2);
    ASSERT_TRUE(Shows(cards->m_Close->gameObject()));
    cards->m_Close->Click();
    Run(0.2f);
    EXPECT_FALSE(Shows(cards->m_FullScreen));
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(AdCardsTest, TheVideoCardCountsDownAndItsSkipButtonPaysNothing) {
    ui->ShowRewardVideo(RewardVideoType::Continue);
    Run(1.1f);
    ASSERT_TRUE(Shows(cards->m_VideoPart));
    EXPECT_FALSE(Shows(cards->m_BreakPart));
    EXPECT_FALSE(Shows(cards->m_Close->gameObject()));
    EXPECT_EQ(cards->m_CountDown->text, "5");
    // After 1.1 s of a 6 s video, 4.9 s are left: the ring stands at 4.9 / 6, about 0.82, while
    // the text rounds up to 5. The tolerance leaves room for a few frames.
    EXPECT_NEAR(cards->m_VideoRing->fillAmount, 4.9f / 6, 0.02f);
    cards->m_Skip->Click();
    Run(0.3f);
    EXPECT_FALSE(Shows(cards->m_FullScreen));
    // The counter goes up when the continue hook is called, so zero means that the skipped video
    // gave no reward.
    EXPECT_EQ(continues, 0);
}

TEST_F(AdCardsTest, TheBannerStripShowsOnceLoadedAndATapLeavesTheGame) {
    AnalyticsCapture events;
    ASSERT_TRUE(Shows(cards->m_Banner));
    EXPECT_NE(cards->m_BannerText->text.find(AdManager::kFirstNetworkName), std::string::npos);
    cards->m_Banner->GetComponentInChildren<Button>()->Click();
    Run(0.2f);
    EXPECT_EQ(events.Count("OnBannerAdLeavingApp"), 1);
    ads->RequestBanner();  // a new banner replaces the old one: the strip goes until it loads
    Run(0.05f);
    EXPECT_FALSE(Shows(cards->m_Banner));
    Run(0.5f);
    EXPECT_TRUE(Shows(cards->m_Banner));
}

TEST_F(AdCardsTest, LearnMoreLeavesTheGameAndBlocksTheFocusInterstitial) {
    ui->ForceShowInterstitial();
    Run(0.2f);
    cards->m_LearnMore->Click();
    Run(0.2f);
    EXPECT_FALSE(Shows(cards->m_FullScreen));
    // Just the mark is checked here; its effect on returning to the game is covered by the focus
    // cases in PacingTest.cpp.
    EXPECT_TRUE(ads->LeftGameThroughAd());
    EXPECT_EQ(Time::timeScale, 1.f);
}
}  // namespace
