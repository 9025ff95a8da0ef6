// What rewarded videos and advertisements for a reward pay, and when they
// pay nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "services/Analytics.h"

namespace {

// A condition for RunUntil: true once no full-screen advertisement is left, whether it ended or
// was skipped.
bool OffScreen() { return LocalAdScreen::FullScreen() == nullptr; }

// continues is the expected number of paid continues and also of "continue_with_ads" events, so
// the two must agree.
struct RewardCase {
    const char* name;
    RewardVideoType type;
    int continues;
};
// AdsFixture is already a test fixture, as its use with TEST_F shows, so only the parameter
// interface is added. TestWithParam would bring in a second Test base.
class RewardTypeTest : public AdsFixture, public ::testing::WithParamInterface<RewardCase> {};

// Follows a video from start to end for each reward type. All types show the same video, but only
// Continue pays, and the current type must be back to None afterwards so that it cannot be paid
// again.
TEST_P(RewardTypeTest, AWatchedVideoPaysOnlyForContinue) {
    const RewardCase& c = GetParam();
    AnalyticsCapture events;
    StartUp();
    ASSERT_TRUE(ui->RewardVideoAvailable());
    ui->ShowRewardVideo(c.type);
    EXPECT_FALSE(ui->canShowAdsFocus);
    ASSERT_NE(LocalAdScreen::FullScreen(), nullptr);
    EXPECT_EQ(LocalAdScreen::FullScreen()->format, AdFormat::RewardedVideo);
    EXPECT_EQ(Time::timeScale, 1.f) << "only interstitials pause the game";
    ASSERT_TRUE(RunUntil(OffScreen));
    // A few more frames after the screen has closed, so that the reward has been handled before it
    // is counted.
    Run(0.3f);
    EXPECT_EQ(continues, c.continues);
    EXPECT_EQ(events.Count("continue_with_ads"), c.continues);
    EXPECT_EQ(ui->m_CurrentRewardType, RewardVideoType::None);
    // The next video is asked for when this one closes.
    EXPECT_TRUE(RunUntil([this] { return ui->RewardVideoAvailable(); }, 3));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, RewardTypeTest,
                         ::testing::Values(RewardCase{"None", RewardVideoType::None, 0},
                                           RewardCase{"Gold", RewardVideoType::Gold, 0},
                                           RewardCase{"Refresh", RewardVideoType::Refresh, 0},
                                           RewardCase{"TryBall", RewardVideoType::TryBall, 0},
                                           RewardCase{"Continue", RewardVideoType::Continue, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, ASkippedVideoPaysNothing) {
    StartUp();
    ui->ShowRewardVideo(RewardVideoType::Continue);
    Run(3);
    // Skip reports whether there was something to skip, so the ASSERT also proves that a video was
    // still on screen after three seconds.
    ASSERT_TRUE(LocalAdScreen::Skip());
    Run(0.5f);
    EXPECT_EQ(continues, 0);
    // A later notice of another kind cannot pay for the skipped one.
    ui->RewardVideoSuccess();
    EXPECT_EQ(continues, 0);
}

TEST_F(AdsFixture, WithNothingLoadedThereIsNoVideoAndTheNoticeShows) {
    // Set before StartUp, so that the first loads already come back empty.
    LocalAds::SetNoFill(true);
    StartUp();
    Run(5);
    EXPECT_FALSE(ui->RewardVideoAvailable());
    // With the first provider switched off, the same question is answered by the second one alone.
    GlobalConfig::USE_VIDEO_PROVIDER_1 = false;
    EXPECT_FALSE(ui->RewardVideoAvailable()) << "the second provider has nothing either";
    GlobalConfig::USE_VIDEO_PROVIDER_1 = true;
    ui->ShowRewardVideo(RewardVideoType::Continue);
    Run(8);
    EXPECT_EQ(noInternet, 1);
    EXPECT_EQ(continues, 0);
    EXPECT_TRUE(OffScreen());
}

TEST_F(AdsFixture, OfflineTheVideoShowsTheNoticeAndPaysNothing) {
    StartUp();
    // Going offline after StartUp means a video may already be loaded. The show count of zero
    // below proves that it is still not played without a network.
    Device::SetNetworkReachable(false);
    ui->ShowRewardVideo(RewardVideoType::Continue);
    Run(8);
    EXPECT_EQ(noInternet, 1);
    EXPECT_EQ(continues, 0);
    EXPECT_EQ(network->ShowCount(AdFormat::RewardedVideo), 0);
}

// The switch is set before StartUp, and the second provider then does the whole job: it loads,
// plays, pays once and loads again. The last check still expects 1, because the skipped second
// video adds nothing.
TEST_F(AdsFixture, TheSecondProviderServesWhenTheFirstIsSwitchedOff) {
    GlobalConfig::USE_VIDEO_PROVIDER_1 = false;
    StartUp();
    ASSERT_TRUE(RunUntil([this] { return ui->RewardVideoAvailable(); }, 3));
    ui->ShowRewardVideo(RewardVideoType::Continue);
    EXPECT_EQ(video2->ShowCount(), 1);
    ASSERT_TRUE(RunUntil(OffScreen));
    Run(0.3f);
    EXPECT_EQ(continues, 1);

    // Its next video: skipped, so nothing.
    ASSERT_TRUE(RunUntil([this] { return ui->RewardVideoAvailable(); }, 3));
    ui->ShowRewardVideo(RewardVideoType::Continue);
    Run(1);
    ASSERT_TRUE(LocalAdScreen::Skip());
    Run(0.3f);
    EXPECT_EQ(continues, 1);
}

TEST_F(AdsFixture, WithoutAFirstNetworkVideoTheSecondProviderIsTried) {
    StartUp();
    // The first network's video is used up and not yet replaced.
    ui->ShowRewardVideo(RewardVideoType::None);
    ASSERT_TRUE(LocalAdScreen::Skip());
    // Long enough for the skip to be handled, but short enough that no new video has arrived. The
    // two ASSERTs below confirm that gap, on which the test depends.
    Run(0.1f);
    ASSERT_FALSE(ads->IsRewardedVideoLoaded());
    ASSERT_TRUE(video2->IsReady(IVideoProvider::kPlacement));
    ui->ShowRewardVideo(RewardVideoType::Continue);
    EXPECT_EQ(video2->ShowCount(), 1);
    // Falling back to the second provider must be silent: the notice is only for when neither can
    // serve.
    EXPECT_EQ(noInternet, 0);
    ASSERT_TRUE(RunUntil(OffScreen));
    Run(0.3f);
    EXPECT_EQ(continues, 1);
}

// With both switched off there is nothing to wait for, so the notice is counted straight after the
// call, without running a frame.
TEST_F(AdsFixture, BothProvidersOffMeansNoVideo) {
    GlobalConfig::USE_VIDEO_PROVIDER_1 = false;
    GlobalConfig::USE_VIDEO_PROVIDER_2 = false;
    StartUp();
    EXPECT_FALSE(ui->RewardVideoAvailable());
    ui->ShowRewardVideo(RewardVideoType::Continue);
    EXPECT_EQ(noInternet, 1);
    EXPECT_TRUE(OffScreen());
}

struct AdRewardCase {
    const char* name;
    const char* event;
    const char* placement;  // nullptr: no parameter
    bool interstitialLoaded;
};
class AdForRewardTest : public AdsFixture, public ::testing::WithParamInterface<AdRewardCase> {};

TEST_P(AdForRewardTest, TheRewardIsPaidAfterTheForcedInterstitialWhetherOrNotOneShowed) {
    const AdRewardCase& c = GetParam();
    if (!c.interstitialLoaded) LocalAds::SetNoFill(true);
    PlayerInfo::SetCurrentLevel(1);  // below the paced threshold: the forced path ignores it
    StartUp();
    AnalyticsCapture events;
    int paid = 0;
    Analytics::Parameters params;
    if (c.placement) params = {{"placement", c.placement}};
    // The callback has already run when this returns, as paid is 1 before any frame passes. The
    // interstitial is counted only after the 0.2 seconds below.
    EXPECT_TRUE(ui->ShowAdsForReward(c.event, params, [&] { ++paid; }));
    EXPECT_EQ(paid, 1);
    ASSERT_EQ(events.Count(c.event), 1);
    // The parameters must arrive unchanged, and stay empty for the events that have no placement.
    EXPECT_EQ(events.Last(c.event)->parameters, params);
    Run(0.2f);
    EXPECT_EQ(InterstitialsShown(), c.interstitialLoaded ? 1 : 0);
    EXPECT_EQ(noInternet, 0);
}

// Offline the call returns false and stops before everything else: no callback, no event and no
// interstitial, only one notice.
TEST_P(AdForRewardTest, OfflineOnlyTheNoticeShows) {
    const AdRewardCase& c = GetParam();
    StartUp();
    Device::SetNetworkReachable(false);
    AnalyticsCapture events;
    int paid = 0;
    EXPECT_FALSE(ui->ShowAdsForReward(c.event, {}, [&] { ++paid; }));
    Run(0.2f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(noInternet, 1);
    EXPECT_FALSE(events.Contains(c.event));
    EXPECT_EQ(InterstitialsShown(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rewards, AdForRewardTest,
                         ::testing::Values(AdRewardCase{"FreeLifeFromTheTopBar", "add_life", "top_bar", true},
                                           AdRewardCase{"FreeLifeFromPlay", "add_life", "button_play", false},
                                           AdRewardCase{"PreBoost", "get_preboost", nullptr, true},
                                           AdRewardCase{"PreBoostNothingLoaded", "get_preboost", nullptr, false},
                                           AdRewardCase{"Booster", "get_boost", nullptr, true},
                                           AdRewardCase{"BoosterNothingLoaded", "get_boost", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
