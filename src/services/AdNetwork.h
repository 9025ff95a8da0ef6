#pragma once
// What the game asks of an advertising network, as narrow as the game uses it.
// The networks themselves live outside the game; the ones shipped here are
// local stand-ins (LocalAdNetwork.h). Every notice arrives later, on the main
// loop, from the network's Update.
#include <functional>
#include <string>

enum class AdFormat { Banner, Interstitial, RewardedVideo };

enum class AdNotice {
    Loaded,
    FailedToLoad,
    Opened,
    Closed,
    Rewarded,         // rewarded video watched to the end
    LeftApplication,  // the player tapped the advertisement and left the game
};

const char* AdFormatName(AdFormat format);
const char* AdNoticeName(AdNotice notice);

// The unit identifiers a network is prepared with.
struct AdUnits {
    std::string appId;
    std::string banner;
    std::string interstitial;
    std::string rewardedVideo;
};

// A network serving banners, interstitials and rewarded videos.
class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual std::string Name() const = 0;

    virtual void Initialize(const AdUnits& units) = 0;
    virtual bool IsInitialized() const = 0;

    // Asks for an advertisement; Loaded or FailedToLoad follows. A request while
    // one of that format is loading or loaded is ignored.
    virtual void Request(AdFormat format) = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
    // Shows a loaded advertisement (banners stay until hidden or destroyed);
    // Opened follows, then Closed (and Rewarded before it for a finished video).
    virtual void Show(AdFormat format) = 0;
    virtual void Hide(AdFormat format) = 0;
    // Drops the banner (its load is lost). Throws when the network refuses.
    virtual void Destroy(AdFormat format) = 0;

    // Delivers the notices that are due. Called once a frame on the main loop.
    virtual void Update() = 0;

    std::function<void(AdFormat, AdNotice, const std::string& detail)> onNotice;
};

// How a video of the second provider ended.
enum class ShowResult { Failed, Skipped, Finished };
const char* ShowResultName(ShowResult result);

// The second rewarded-video provider: ready test and show, by placement.
class IVideoProvider {
public:
    static constexpr const char* kPlacement = "rewardedVideo";

    virtual ~IVideoProvider() = default;
    virtual std::string Name() const = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // False when nothing can be shown now; else the result arrives later.
    virtual bool Show(const std::string& placement, std::function<void(ShowResult)> onResult) = 0;
    virtual void Update() = 0;
};
