// When interstitials are asked for and shown: the level threshold, the
// minimum interval on real time, the focus rule, the forced path, and the
// share of requests that goes to the first network.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "AdsFixture.h"
#include "services/Analytics.h"

namespace {
using std::chrono::seconds;

// Plays through the rules that decide when an interstitial is asked for and when it is shown, by
// changing remote settings, running the simulated clock and counting what the first network was
// asked for and showed. Paced, forced and focus requests enter through the UI manager, while the
// manager of advertisements draws the network and loads. The tables test both sides of each limit.
// Settings are changed before the frames or calls that read them, and cases that expect a refusal
// first rule out other reasons for it.
struct LevelCase {
    const char* name;
    int level;
    int threshold;
    bool shown;
};
// WithParamInterface adds just the parameter. TestWithParam would bring in a second Test base next
// to the one from AdsFixture.
class LevelThresholdTest : public AdsFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelThresholdTest, PacedInterstitialWaitsForTheLevel) {
    const LevelCase& c = GetParam();
    settings->level_to_show_inters = c.threshold;
    PlayerInfo::SetCurrentLevel(c.level);
    StartUp();
    // An advertisement is ready, so a case that shows nothing was stopped by the level and not by
    // an empty network.
    ASSERT_TRUE(ads->IsInterstitialLoaded());
    ui->ShowInterstitial();
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown(), c.shown ? 1 : 0);
    EXPECT_EQ(LocalAdScreen::FullScreen() != nullptr, c.shown);
    // The forced path does not look at the level.
    if (!c.shown) {
        ui->ForceShowInterstitial();
        Run(0.2f);
        EXPECT_EQ(InterstitialsShown(), 1);
    }
}

// Reaching the threshold is enough: level 2 with threshold 2 shows, level 1 with threshold 2 does
// not, and level 10 with 11 is still one short. The names become part of the test names, so they
// must be letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Levels, LevelThresholdTest,
                         ::testing::Values(LevelCase{"BelowTheThreshold", 1, 2, false},
                                           LevelCase{"AtTheThreshold", 2, 2, true},
                                           LevelCase{"ThresholdOne", 1, 1, true}, LevelCase{"FarBelow", 10, 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, TwoPacedInterstitialsKeepTheMinimumIntervalOfRealTime) {
    settings->delay_interstital_time = 10;
    StartUp();
    ui->ShowInterstitial();
    Run(0.2f);
    ASSERT_EQ(InterstitialsShown(), 1);
    // The game is paused behind the card, but real time runs on.
    EXPECT_EQ(Time::timeScale, 0.f);
    const double gameTime = Time::time;
    // Long enough for the card to accept being closed, which it refuses in its first seconds.
    Run(2.5f);
    EXPECT_DOUBLE_EQ(Time::time, gameTime);
    ASSERT_TRUE(LocalAdScreen::Close());
    Run(0.2f);
    EXPECT_EQ(Time::timeScale, 1.f);
    ASSERT_TRUE(InterstitialReady()) << "a new one is asked for when the card closes";

    // This refused call must not start the interval again. The next attempt comes at about 4 + 0.2
    // + 6.5 = 10.7 s after the first show but just 6.7 s after this one, so it would fail if
    // refusals counted.
    ui->ShowInterstitial();  // about 4 s after the first
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown(), 1);
    Run(6.5f);  // more than 10 s after the first
    ui->ShowInterstitial();
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown(), 2);
}

TEST_F(AdsFixture, TheFirstInterstitialOfARunNeedsNoEarlierOne) {
    // The advertisement is asked for 1.5 s into the run. If the interval were counted from the
    // start of the run, nothing could show before 30 s.
    settings->delay_interstital_time = 30;
    Run(1.5f);  // loaded, well within 30 s of the start
    ASSERT_TRUE(ads->IsInterstitialLoaded());
    ui->ShowInterstitial();
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown(), 1);
}

TEST_F(AdsFixture, ForcedInterstitialIgnoresTheLevelButNotTheInterval) {
    PlayerInfo::SetCurrentLevel(1);
    // Longer than the 5 s after which the card closes itself, so there is a stretch with no card
    // open and a new advertisement loaded in which the interval alone can refuse.
    settings->delay_interstital_time = 8;
    StartUp();
    ui->ForceShowInterstitial();
    EXPECT_FALSE(ui->canShowAdsFocus);
    // Read before any frame runs, because the cool-down starts to count down with the next one.
    EXPECT_FLOAT_EQ(ui->timeCanShowAdsFocus, 10.f);
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown(), 1);
    ASSERT_TRUE(RunUntil([] { return LocalAdScreen::FullScreen() == nullptr; }));
    ASSERT_TRUE(InterstitialReady());
    // The card closed by itself after 5 s; the next forced one comes only
    // once 8 s have passed since the first was accepted.
    ui->ForceShowInterstitial();
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown(), 1) << "still within delay_interstital_time";
    // The setting is looked at on each call, so with no interval left the same request goes
    // through at once.
    settings->delay_interstital_time = 0;
    ui->ForceShowInterstitial();
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown(), 2);
}

TEST_F(AdsFixture, WithoutALoadedInterstitialAPacedOneIsRequestedNotShown) {
    // Set before the start-up, so that its own first request already comes back empty.
    LocalAds::SetNoFill(true);
    StartUp();
    // Taken after the start-up, so the difference counts just the requests made during the loop.
    const int before = network->RequestCount(AdFormat::Interstitial);
    int asked = 0;
    for (int i = 0; i < 20; ++i) {
        ui->ShowInterstitial();
        Run(1);
    }
    asked = network->RequestCount(AdFormat::Interstitial) - before;
    EXPECT_EQ(InterstitialsShown(), 0);
    // The exact number is left open: what matters is that calls without a loaded advertisement
    // lead to new requests and never to a show.
    EXPECT_GT(asked, 0);
    EXPECT_FALSE(ui->CanShowInterstitial());
}

// awaySeconds is how far the wall clock moves between losing and regaining focus. The requested
// field is checked as one more interstitial shown, not merely asked for.
struct FocusCase {
    const char* name;
    int awaySeconds;
    bool leftThroughAd;
    bool coolDownRunning;
    bool requested;
};
class FocusRuleTest : public AdsFixture, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusRuleTest, ComingBackAfterMoreThanFiveSecondsAsksForAnInterstitial) {
    const FocusCase& c = GetParam();
    // With no interval between shows, a refusal in this test must come from the focus rule.
    settings->delay_interstital_time = 0;
    StartUp();
    if (c.leftThroughAd) {
        ui->ForceShowInterstitial();
        Run(0.2f);
        ASSERT_TRUE(LocalAdScreen::ClickThrough());
        Run(0.2f);
        ASSERT_TRUE(ads->LeftGameThroughAd());
        // Twelve seconds outlast the 10 s cool-down, and the next line waits for a new
        // advertisement. What is left to refuse the show is the mark for having left through an
        // advertisement.
        Run(12);  // the cool-down of that show has run out
        ASSERT_TRUE(InterstitialReady());
    }
    // The cool-down counts frame time. No frame runs between the two focus messages, so even 60 s
    // of wall clock leave it running.
    if (c.coolDownRunning) ui->DontShowAdFocus();
    // The case that leaves through an advertisement has already shown one, so the difference is
    // compared and not the total.
    const int before = InterstitialsShown();
    Device::NotifyFocus(false);
    wallClock += seconds(c.awaySeconds);
    Device::NotifyFocus(true);
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown() - before, c.requested ? 1 : 0);
}

// The limit is strict: 5 s away brings nothing, 6 s brings an interstitial.
INSTANTIATE_TEST_SUITE_P(Focus, FocusRuleTest,
                         ::testing::Values(FocusCase{"FourSecondsAway", 4, false, false, false},
                                           FocusCase{"FiveSecondsAway", 5, false, false, false},
                                           FocusCase{"SixSecondsAway", 6, false, false, true},
                                           FocusCase{"LeftThroughAnAdvertisement", 6, true, false, false},
                                           FocusCase{"CoolDownStillRunning", 60, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, LeavingThroughAnAdvertisementIsLoggedOnceForEachKind) {
    AnalyticsCapture events;
    settings->delay_interstital_time = 0;
    StartUp();
    ASSERT_TRUE(LocalAdScreen::BannerShowing()) << "a banner shows as soon as it has loaded";
    ASSERT_TRUE(LocalAdScreen::ClickBanner());
    ui->ForceShowInterstitial();
    Run(0.2f);
    ASSERT_TRUE(LocalAdScreen::ClickThrough());
    Run(0.2f);
    EXPECT_EQ(events.Count("OnBannerAdLeavingApp"), 1);
    EXPECT_EQ(events.Count("OnIntersAdLeavingApp"), 1);
    EXPECT_TRUE(ads->LeftGameThroughAd());
    // Leaving through the advertisement also ends the pause that the card had put on the game.
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(AdsFixture, FocusCoolDownRunsOnFrameTime) {
    ui->DontShowAdFocus();
    EXPECT_FALSE(ui->canShowAdsFocus);
    // The cool-down lasts 10 s: still on at 9.5 s, over at 9.5 + 0.6 = 10.1 s.
    Run(9.5f);
    EXPECT_FALSE(ui->canShowAdsFocus);
    Run(0.6f);
    EXPECT_TRUE(ui->canShowAdsFocus);
}

// The two numbers are weights: the first network's chance is first / (first + second), so they
// need not add up to 100.
struct ShareCase {
    const char* name;
    int first;
    int second;
};
class ShareTest : public AdsFixture, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareTest, RequestsGoToTheFirstNetworkByItsShare) {
    const ShareCase& c = GetParam();
    settings->inters_share_network_1 = c.first;
    settings->inters_share_network_2 = c.second;
    constexpr int kDraws = 4000;
    // No frame runs inside the loop, so no advertisement can finish loading and stop the later
    // requests.
    for (int i = 0; i < kDraws; ++i) ads->RequestIntertitial();
    const int got = network->RequestCount(AdFormat::Interstitial);
    // Two zero weights would divide by zero; here they mean that the first network gets nothing.
    const double p = c.first + c.second > 0 ? double(c.first) / (c.first + c.second) : 0;
    // The spread of a binomial count. For 50/50 the mean is 2000 and sigma about 31.6, so the
    // count may be off by about 127. For a share of 0 or 1 sigma is 0 and the margin of 0.5
    // demands exactly 0 or 4000. The fixture seeds the random numbers, so the draws repeat from
    // run to run.
    const double sigma = std::sqrt(kDraws * p * (1 - p));
    EXPECT_NEAR(got, kDraws * p, 4 * sigma + 0.5) << c.first << "/" << c.second;
    // Expected whichever network the last draw chose, as long as the first one was asked at least
    // once.
    if (got > 0) {
        EXPECT_EQ(ads->intertitialType, AdManager::Network::First);
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, ShareTest,
                         ::testing::Values(ShareCase{"Even", 50, 50}, ShareCase{"ThirtySeventy", 30, 70},
                                           ShareCase{"FirstNone", 0, 50}, ShareCase{"FirstAll", 100, 0},
                                           ShareCase{"BothNone", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, NoRequestWhenInterstitialsAreOffOfflineOrOneIsLoaded) {
    settings->inters_share_network_2 = 0;
    settings->display_interstitial_ads = false;
    ads->RequestIntertitial();
    EXPECT_EQ(network->RequestCount(AdFormat::Interstitial), 0);
    settings->display_interstitial_ads = true;
    Device::SetNetworkReachable(false);
    ads->RequestIntertitial();
    EXPECT_EQ(network->RequestCount(AdFormat::Interstitial), 0);
    Device::SetNetworkReachable(true);
    ads->RequestIntertitial();
    EXPECT_EQ(network->RequestCount(AdFormat::Interstitial), 1);
    ASSERT_TRUE(InterstitialReady());
    // Counted anew, because waiting for the advertisement ran frames in which the manager's own
    // start-up may have sent requests too.
    const int loaded = network->RequestCount(AdFormat::Interstitial);
    ads->RequestIntertitial();
    EXPECT_EQ(network->RequestCount(AdFormat::Interstitial), loaded);
}

TEST_F(AdsFixture, TheFirstNetworkGetsTheRemoteUnitsWhenPrepared) {
    // The units must be in place before the first frames, since the network is prepared with them
    // within the first 0.1 s.
    settings->network_1_app_id = "app-7";
    settings->network_1_interstitial_unit = "inter-7";
    settings->network_1_rewarded_unit = "video-7";
    Run(0.1f);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_EQ(network->Units().appId, "app-7");
    EXPECT_EQ(network->Units().interstitial, "inter-7");
    EXPECT_EQ(network->Units().rewardedVideo, "video-7");
}

TEST_F(AdsFixture, VideosArePreparedFiveSecondsAfterStartOnlyWhenTheSettingsAllow) {
    Run(4.5f);
    EXPECT_EQ(network->RequestCount(AdFormat::RewardedVideo), 0);
    EXPECT_FALSE(video2->IsInitialized());
    // Brings the run to 5.5 s, past the 5 s mark that was still ahead at 4.5 s.
    Run(1);
    EXPECT_EQ(network->RequestCount(AdFormat::RewardedVideo), 1);
    EXPECT_TRUE(video2->IsInitialized());

    Engine::Reset();
    // Builds a second world by hand and points the members at its objects. The switch below must
    // come after it, as settings would otherwise still be the old object, and the new network
    // starts with its counts at zero.
    SetUp();
    settings->display_video_ads = false;
    Run(7);
    EXPECT_EQ(network->RequestCount(AdFormat::RewardedVideo), 0);
    EXPECT_FALSE(video2->IsInitialized());
    EXPECT_FALSE(ui->RewardVideoAvailable());
}
}  // namespace
