#pragma once
// Local stand-ins for the advertising networks. Nothing is sent anywhere: an
// "advertisement" is a card the game draws itself (a short break card for an
// interstitial, a count-down card for a rewarded video, a thin strip for a
// banner), and the network's notices arrive with a small delay, on the main
// loop, as a real network's would.
//
// The stand-ins keep time on the unscaled clock (an interstitial sets the game's
// time scale to 0 while it shows); headless runs advance that clock by fixed
// steps, so they stay deterministic.
//
//   LocalAds::SetNoFill(true);           // --ads none: nothing ever loads
//   LocalAdNetwork network("first network");
//   network.Initialize(units);
//   network.Request(AdFormat::Interstitial);   // Loaded 0.8 s later
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/AdNetwork.h"

// How a stand-in advertisement on screen ended.
enum class AdEnd { Closed, Skipped, Finished, ClickedThrough };

// A stand-in advertisement on screen, as the card that draws it sees it.
struct AdOnScreen {
    AdFormat format = AdFormat::Interstitial;
    std::string source;       // the network showing it
    double shownAt = 0;       // on the stand-ins' clock
    float duration = 0;       // it ends by itself after this long
    float closableAfter = 0;  // the close button works from then on
    bool skippable = false;   // a rewarded video's skip button

    float Elapsed() const;
    float Remaining() const;
    bool CanClose() const { return Elapsed() >= closableAfter; }
};

// The switches and the clock shared by every stand-in network.
class LocalAds {
public:
    // Seconds from a request to its Loaded or FailedToLoad notice.
    static constexpr float kBannerLoadDelay = 0.4f;
    static constexpr float kInterstitialLoadDelay = 0.8f;
    static constexpr float kVideoLoadDelay = 1.2f;
    // Seconds from a show, a close or a tap to its notice.
    static constexpr float kNoticeDelay = 0.05f;
    // The break card: it closes by itself after kInterstitialDuration and can
    // be closed by the player after kInterstitialClosableAfter.
    static constexpr float kInterstitialDuration = 5.f;
    static constexpr float kInterstitialClosableAfter = 2.f;
    // The rewarded video's count-down; it can be skipped at any time.
    static constexpr float kVideoDuration = 6.f;

    // --ads none: every stand-in reports that nothing could be loaded.
    static void SetNoFill(bool noFill);
    // The same asked by the remote settings' "ads" key ("none" or "all").
    static void SetNoFillFromSettings(bool noFill);
    static bool NoFill();

    // Seconds on the stand-ins' clock (the unscaled game clock unless replaced).
    static double Now();
    static void SetClock(std::function<double()> clock);  // empty: the unscaled game clock

    // Back to the defaults (Engine::Reset calls this).
    static void Reset();
};

// The one screen the stand-ins show their full-screen advertisements on, and
// the banner strip. The cards drawn by the game read it and pass the player's
// taps back; nothing else decides how an advertisement ends.
class LocalAdScreen {
public:
    using EndHandler = std::function<void(AdEnd)>;

    // The interstitial or video on screen, or nullptr.
    static const AdOnScreen* FullScreen();
    // Puts an advertisement on screen; false when one is already there.
    static bool Put(const AdOnScreen& ad, EndHandler onEnd);
    // Ends the one on screen when its time is up. The stand-ins call it every frame.
    static void Update();

    // The player's taps on the card.
    static bool Close();         // the close button (once it works); a video's close skips it
    static bool Skip();          // a video's skip button
    static bool ClickThrough();  // "learn more": the player leaves the game

    // The banner strip.
    static bool BannerShowing();
    static const std::string& BannerSource();
    static void SetBanner(bool showing, const std::string& source, std::function<void()> onClick);
    static bool ClickBanner();

    static void Reset();
};

// A stand-in for a network serving banners, interstitials and rewarded videos.
class LocalAdNetwork : public IAdNetwork {
public:
    explicit LocalAdNetwork(std::string name);
    ~LocalAdNetwork() override;

    std::string Name() const override { return m_Name; }
    void Initialize(const AdUnits& units) override;
    bool IsInitialized() const override { return m_Initialized; }
    void Request(AdFormat format) override;
    bool IsLoaded(AdFormat format) const override;
    void Show(AdFormat format) override;
    void Hide(AdFormat format) override;
    void Destroy(AdFormat format) override;
    void Update() override;

    // What the game handed over when it prepared the network.
    const AdUnits& Units() const { return m_Units; }
    // Requests received per format, including ignored ones (tests, statistics).
    int RequestCount(AdFormat format) const;
    int ShowCount(AdFormat format) const;

private:
    enum class State { Empty, Loading, Loaded, Showing };
    void Queue(float delay, AdFormat format, AdNotice notice, std::string detail = {});
    void FinishLoad(AdFormat format);
    void Ended(AdFormat format, AdEnd end);
    State& StateOf(AdFormat format);
    State StateOf(AdFormat format) const;

    struct Pending {
        double due;
        AdFormat format;
        AdNotice notice;
        std::string detail;
        std::function<void()> before;  // state change made when the notice is delivered
    };
    std::string m_Name;
    AdUnits m_Units;
    bool m_Initialized = false;
    std::map<AdFormat, State> m_State;
    std::map<AdFormat, int> m_Requests;
    std::map<AdFormat, int> m_Shows;
    std::deque<Pending> m_Pending;
    bool m_BannerVisible = false;
    std::shared_ptr<bool> m_Alive;
};

// A stand-in for the second rewarded-video provider: ready a moment after it
// is initialised, shows the count-down card, and loads its next video by itself.
class LocalVideoProvider : public IVideoProvider {
public:
    explicit LocalVideoProvider(std::string name);
    ~LocalVideoProvider() override;

    std::string Name() const override { return m_Name; }
    void Initialize() override;
    bool IsInitialized() const override { return m_Initialized; }
    bool IsReady(const std::string& placement) const override;
    bool Show(const std::string& placement, std::function<void(ShowResult)> onResult) override;
    void Update() override;

    int ShowCount() const { return m_Shows; }

private:
    void StartLoad();

    std::string m_Name;
    bool m_Initialized = false;
    bool m_Ready = false;
    bool m_Loading = false;
    double m_ReadyAt = 0;
    int m_Shows = 0;
    struct Result {
        double due;
        ShowResult result;
        std::function<void(ShowResult)> handler;
    };
    std::vector<Result> m_Results;
    std::shared_ptr<bool> m_Alive;
};
