#include "services/LocalAdNetwork.h"

#include <optional>
#include <stdexcept>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedVideo: return "rewarded video";
    }
    return "?";
}

const char* AdNoticeName(AdNotice notice) {
    switch (notice) {
        case AdNotice::Loaded: return "loaded";
        case AdNotice::FailedToLoad: return "failed to load";
        case AdNotice::Opened: return "opened";
        case AdNotice::Closed: return "closed";
        case AdNotice::Rewarded: return "rewarded";
        case AdNotice::LeftApplication: return "left the game";
    }
    return "?";
}

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "?";
}

namespace {
struct Shared {
    bool noFill = false;
    bool noFillFromSettings = false;
    std::function<double()> clock;

    std::optional<AdOnScreen> screen;
    LocalAdScreen::EndHandler onEnd;
    bool bannerShowing = false;
    std::string bannerSource;
    std::function<void()> onBannerClick;
};

// The flag sits outside Shared because Reset replaces the whole Shared value; kept inside, it
// would be lost and the hook registered again after each reset.
Shared& S() {
    static Shared shared;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { LocalAds::Reset(); });
    }
    return shared;
}

// Why a load fails now, or "" when it succeeds.
std::string LoadProblem() {
    if (!Device::IsNetworkReachable()) return "no network connection";
    if (LocalAds::NoFill()) return "no advertisement to serve";
    return {};
}
}  // namespace

// ------------------------------------------------------------------ LocalAds

void LocalAds::SetNoFill(bool noFill) { S().noFill = noFill; }
void LocalAds::SetNoFillFromSettings(bool noFill) { S().noFillFromSettings = noFill; }
bool LocalAds::NoFill() { return S().noFill || S().noFillFromSettings; }

double LocalAds::Now() {
    Shared& s = S();
    return s.clock ? s.clock() : Time::unscaledTime;
}

void LocalAds::SetClock(std::function<double()> clock) { S().clock = std::move(clock); }

void LocalAds::Reset() {
    Shared& s = S();
    // The advertisement on screen and the banner disappear without their handlers being called,
    // and a replaced clock is gone too; the networks' own states are not touched.
    s = Shared{};
}

// ---------------------------------------------------------------- AdOnScreen

float AdOnScreen::Elapsed() const { return float(LocalAds::Now() - shownAt); }

float AdOnScreen::Remaining() const {
    float left = duration - Elapsed();
    return left > 0 ? left : 0;
}

// ------------------------------------------------------------- LocalAdScreen

const AdOnScreen* LocalAdScreen::FullScreen() {
    Shared& s = S();
    return s.screen ? &*s.screen : nullptr;
}

bool LocalAdScreen::Put(const AdOnScreen& ad, EndHandler onEnd) {
    Shared& s = S();
    if (s.screen) return false;
    s.screen = ad;
    s.onEnd = std::move(onEnd);
    return true;
}

namespace {
bool EndScreen(AdEnd end) {
    Shared& s = S();
    if (!s.screen) return false;
    // Taken off first: the handler may put the next one up.
    auto handler = std::move(s.onEnd);
    s.screen.reset();
    // A moved-from function has no guaranteed content, so it is emptied by hand. This has to come
    // before the call, or it would wipe the handler of an advertisement put up by that call.
    s.onEnd = nullptr;
    if (handler) handler(end);
    return true;
}
}  // namespace

// Only a rewarded video that runs its full time ends as Finished, the one end that earns the
// reward; the other ways out of it give Skipped.
void LocalAdScreen::Update() {
    const AdOnScreen* ad = FullScreen();
    if (ad && ad->Elapsed() >= ad->duration)
        EndScreen(ad->format == AdFormat::RewardedVideo ? AdEnd::Finished : AdEnd::Closed);
}

bool LocalAdScreen::Close() {
    const AdOnScreen* ad = FullScreen();
    if (!ad) return false;
    // A video does not wait for closableAfter: its close button acts at once and costs the reward.
    if (ad->format == AdFormat::RewardedVideo) return EndScreen(AdEnd::Skipped);
    if (!ad->CanClose()) return false;
    return EndScreen(AdEnd::Closed);
}

bool LocalAdScreen::Skip() {
    const AdOnScreen* ad = FullScreen();
    if (!ad || !ad->skippable) return false;
    return EndScreen(AdEnd::Skipped);
}

bool LocalAdScreen::ClickThrough() {
    const AdOnScreen* ad = FullScreen();
    if (!ad || ad->format != AdFormat::Interstitial) return false;
    return EndScreen(AdEnd::ClickedThrough);
}

bool LocalAdScreen::BannerShowing() { return S().bannerShowing; }
const std::string& LocalAdScreen::BannerSource() { return S().bannerSource; }

void LocalAdScreen::SetBanner(bool showing, const std::string& source, std::function<void()> onClick) {
    // There is one strip for all networks, so the last caller replaces the name and click handler
    // of whoever had it.
    Shared& s = S();
    s.bannerShowing = showing;
    s.bannerSource = showing ? source : std::string();
    s.onBannerClick = showing ? std::move(onClick) : nullptr;
}

bool LocalAdScreen::ClickBanner() {
    Shared& s = S();
    if (!s.bannerShowing || !s.onBannerClick) return false;
    // A copy is called because the handler may itself change the banner, which would destroy the
    // function while it runs.
    auto click = s.onBannerClick;
    click();
    return true;
}

void LocalAdScreen::Reset() {
    Shared& s = S();
    s.screen.reset();
    s.onEnd = nullptr;
    s.bannerShowing = false;
    s.bannerSource.clear();
    s.onBannerClick = nullptr;
}

// ------------------------------------------------------------ LocalAdNetwork

LocalAdNetwork::LocalAdNetwork(std::string name) : m_Name(std::move(name)), m_Alive(std::make_shared<bool>(true)) {}

// Handlers held by the shared screen can outlive the network, and this flag makes them do nothing
// from now on. A full-screen advertisement stays up until it ends, but the banner is taken down
// here.
LocalAdNetwork::~LocalAdNetwork() {
    *m_Alive = false;
    if (m_BannerVisible) LocalAdScreen::SetBanner(false, "", nullptr);
}

LocalAdNetwork::State& LocalAdNetwork::StateOf(AdFormat format) { return m_State[format]; }

LocalAdNetwork::State LocalAdNetwork::StateOf(AdFormat format) const {
    auto it = m_State.find(format);
    return it == m_State.end() ? State::Empty : it->second;
}

void LocalAdNetwork::Initialize(const AdUnits& units) {
    m_Units = units;
    m_Initialized = true;
}

int LocalAdNetwork::RequestCount(AdFormat format) const {
    auto it = m_Requests.find(format);
    return it == m_Requests.end() ? 0 : it->second;
}

int LocalAdNetwork::ShowCount(AdFormat format) const {
    auto it = m_Shows.find(format);
    return it == m_Shows.end() ? 0 : it->second;
}

void LocalAdNetwork::Queue(float delay, AdFormat format, AdNotice notice, std::string detail) {
    // Added at the back whatever its time; Update delivers from the front, so the order of queuing
    // is the order in which the game hears the notices.
    m_Pending.push_back({LocalAds::Now() + delay, format, notice, std::move(detail), nullptr});
}

void LocalAdNetwork::Request(AdFormat format) {
    ++m_Requests[format];
    if (!m_Initialized) {
        Queue(LocalAds::kNoticeDelay, format, AdNotice::FailedToLoad, "the network is not prepared");
        return;
    }
    State& state = StateOf(format);
    if (state != State::Empty) return;
    state = State::Loading;
    float delay = format == AdFormat::Banner         ? LocalAds::kBannerLoadDelay
                  : format == AdFormat::Interstitial ? LocalAds::kInterstitialLoadDelay
                                                     : LocalAds::kVideoLoadDelay;
    // Whether it loads is decided when the answer arrives, as with a real network.
    m_Pending.push_back({LocalAds::Now() + delay, format, AdNotice::Loaded, {}, [this, format] {
                             FinishLoad(format);
                         }});
}

void LocalAdNetwork::FinishLoad(AdFormat format) {
    State& state = StateOf(format);
    if (state != State::Loading) return;
    std::string problem = LoadProblem();
    if (problem.empty()) {
        state = State::Loaded;
    } else {
        state = State::Empty;
        // The notice being delivered becomes a failure.
        m_Pending.front().notice = AdNotice::FailedToLoad;
        m_Pending.front().detail = problem;
    }
}

bool LocalAdNetwork::IsLoaded(AdFormat format) const {
    State s = StateOf(format);
    // A banner stays usable while it shows; a full-screen advertisement is used up by showing.
    return s == State::Loaded || (format == AdFormat::Banner && s == State::Showing);
}

void LocalAdNetwork::Show(AdFormat format) {
    State& state = StateOf(format);
    if (format == AdFormat::Banner) {
        if (state != State::Loaded && state != State::Showing) return;
        state = State::Showing;
        m_BannerVisible = true;
        ++m_Shows[format];
        std::weak_ptr<bool> alive = m_Alive;
        LocalAdScreen::SetBanner(true, m_Name, [this, alive] {
            if (auto a = alive.lock(); a && *a)
                Queue(LocalAds::kNoticeDelay, AdFormat::Banner, AdNotice::LeftApplication);
        });
        return;
    }
    if (state != State::Loaded) {
        Log::Warning("Advertising (" + m_Name + "): no " + AdFormatName(format) + " is loaded to show");
        return;
    }
    AdOnScreen ad;
    ad.format = format;
    ad.source = m_Name;
    ad.shownAt = LocalAds::Now();
    if (format == AdFormat::Interstitial) {
        ad.duration = LocalAds::kInterstitialDuration;
        ad.closableAfter = LocalAds::kInterstitialClosableAfter;
    } else {
        ad.duration = LocalAds::kVideoDuration;
        ad.skippable = true;
    }
    // Put comes before the change of state: when the screen is taken, this advertisement stays
    // Loaded and can be shown later without a new request.
    std::weak_ptr<bool> alive = m_Alive;
    if (!LocalAdScreen::Put(ad, [this, alive, format](AdEnd end) {
            if (auto a = alive.lock(); a && *a) Ended(format, end);
        })) {
        Log::Warning("Advertising (" + m_Name + "): another advertisement is on screen");
        return;
    }
    state = State::Showing;
    ++m_Shows[format];
    Queue(LocalAds::kNoticeDelay, format, AdNotice::Opened);
}

void LocalAdNetwork::Ended(AdFormat format, AdEnd end) {
    // The advertisement is used up however it ended, so the next one needs a new request.
    StateOf(format) = State::Empty;
    if (end == AdEnd::ClickedThrough) Queue(LocalAds::kNoticeDelay, format, AdNotice::LeftApplication);
    if (format == AdFormat::RewardedVideo && end == AdEnd::Finished)
        Queue(LocalAds::kNoticeDelay, format, AdNotice::Rewarded);
    // Queued last, so Closed follows LeftApplication or Rewarded. A video that finishes at 20
    // queues Rewarded and then Closed, both for 20.05; a skipped one gives Closed alone.
    Queue(LocalAds::kNoticeDelay, format, AdNotice::Closed);
}

void LocalAdNetwork::Hide(AdFormat format) {
    if (format != AdFormat::Banner || !m_BannerVisible) return;
    m_BannerVisible = false;
    StateOf(format) = State::Loaded;
    LocalAdScreen::SetBanner(false, "", nullptr);
}

void LocalAdNetwork::Destroy(AdFormat format) {
    if (format != AdFormat::Banner)
        throw std::invalid_argument(std::string("cannot destroy an ") + AdFormatName(format));
    // Hide leaves a showing banner Loaded, so Empty has to be set afterwards.
    Hide(format);
    StateOf(format) = State::Empty;
    // A load in flight is dropped with it.
    std::erase_if(m_Pending, [](const Pending& p) { return p.format == AdFormat::Banner && p.before; });
}

void LocalAdNetwork::Update() {
    LocalAdScreen::Update();
    const double now = LocalAds::Now();
    // Notices queued while delivering wait for a later frame.
    size_t due = 0;
    while (due < m_Pending.size() && m_Pending[due].due <= now) ++due;
    // The count is fixed beforehand, but a notice can lead the game to call Destroy, which erases
    // entries, so emptiness is checked on each round.
    for (size_t i = 0; i < due && !m_Pending.empty(); ++i) {
        // The load step runs while its entry is still at the front, since FinishLoad edits it
        // there; only then is the entry taken out with its final notice.
        if (m_Pending.front().before) m_Pending.front().before();
        Pending p = std::move(m_Pending.front());
        m_Pending.pop_front();
        std::weak_ptr<bool> alive = m_Alive;
        if (onNotice) onNotice(p.format, p.notice, p.detail);
        if (alive.expired()) return;  // the network went away while the game heard it
    }
}

// -------------------------------------------------------- LocalVideoProvider

LocalVideoProvider::LocalVideoProvider(std::string name)
    : m_Name(std::move(name)), m_Alive(std::make_shared<bool>(true)) {}

LocalVideoProvider::~LocalVideoProvider() { *m_Alive = false; }

void LocalVideoProvider::Initialize() {
    if (m_Initialized) return;
    m_Initialized = true;
    StartLoad();
}

void LocalVideoProvider::StartLoad() {
    m_Loading = true;
    m_Ready = false;
    m_ReadyAt = LocalAds::Now() + LocalAds::kVideoLoadDelay;
}

bool LocalVideoProvider::IsReady(const std::string& placement) const {
    // Connection and fill are asked afresh each time: a loaded video counts as not ready while
    // offline and becomes ready again with the connection, without a new load.
    return m_Initialized && m_Ready && placement == kPlacement && Device::IsNetworkReachable() && !LocalAds::NoFill();
}

bool LocalVideoProvider::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    if (!IsReady(placement)) return false;
    AdOnScreen ad;
    ad.format = AdFormat::RewardedVideo;
    ad.source = m_Name;
    ad.shownAt = LocalAds::Now();
    ad.duration = LocalAds::kVideoDuration;
    ad.skippable = true;
    std::weak_ptr<bool> alive = m_Alive;
    // Shared, so that copies of the end handler refer to one callback. If the screen is taken,
    // Show returns false and the callback is never called.
    auto handler = std::make_shared<std::function<void(ShowResult)>>(std::move(onResult));
    bool put = LocalAdScreen::Put(ad, [this, alive, handler](AdEnd end) {
        if (auto a = alive.lock(); !a || !*a) return;
        ShowResult r = end == AdEnd::Finished ? ShowResult::Finished : ShowResult::Skipped;
        // The result waits for Update instead of being given inside the player's tap. A video
        // ending at 20 reports at 20.05, and the next one is due at 21.2.
        m_Results.push_back({LocalAds::Now() + LocalAds::kNoticeDelay, r, *handler});
        StartLoad();
    });
    if (!put) return false;
    m_Ready = false;
    ++m_Shows;
    return true;
}

void LocalVideoProvider::Update() {
    LocalAdScreen::Update();
    const double now = LocalAds::Now();
    if (m_Loading && now >= m_ReadyAt) {
        m_Loading = false;
        // Offline or with nothing to serve it tries again a while later.
        if (Device::IsNetworkReachable() && !LocalAds::NoFill())
            m_Ready = true;
        else {
            // Five load times are 6 seconds: a load that fails at 1.2 is tried again at 7.2.
            m_ReadyAt = now + 5 * LocalAds::kVideoLoadDelay;
            m_Loading = true;
        }
    }
    // Due results are moved out first: a handler may end another advertisement, which adds to
    // m_Results and would upset a loop over it.
    std::vector<Result> due;
    for (auto it = m_Results.begin(); it != m_Results.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = m_Results.erase(it);
        } else {
            ++it;
        }
    }
    std::weak_ptr<bool> alive = m_Alive;
    for (auto& r : due) {
        if (r.handler) r.handler(r.result);
        if (alive.expired()) return;
    }
}
