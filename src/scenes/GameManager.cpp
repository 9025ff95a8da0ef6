/*
 * Ties the run-wide state together and answers for it through three interfaces: the singleton, the
 * board's booster host and the level source. InitInstance loads the lives, finds or adds the
 * companion components, prepares the pools, opens the level archive and then publishes the manager
 * to the level source and popup hooks; OnDestroy withdraws those registrations. Life and booster
 * calls are passed on to the refill counter and the booster manager. Booster animations are built
 * once as inactive templates and copied on request.
 */
#include "scenes/GameManager.h"

#include "scenes/MyImageLoader.h"

#include <filesystem>

#include "board/BoardEffects.h"
#include "platform/Animation.h"
#include "platform/DataDir.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/Log.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "play/TutorialManager.h"
#include "progress/PlayerInfo.h"
#include "platform/AnimationRig.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

// The counter exists from construction because Update and the life methods use it without a null
// check; its saved state is read later, in InitInstance.
GameManager::GameManager()
    : m_LifeRefillCounter(std::make_unique<TimeRefillUnit>(900, GlobalConfig::MAX_LIFE, GlobalConfig::MAX_LIFE,
                                                           KeyString::KEY_LIFE_REFILL)) {}

GameManager::~GameManager() = default;

void GameManager::InitInstance() {
    BoosterHost::Set(this);
    // Lives first: the time spent away is credited before anything else asks.
    m_LifeRefillCounter->Load();
    m_PlayerInfo = gameObject()->GetComponent<PlayerInfo>();
    // A component already on the object is kept, so a second one is not added beside it.
    if (!m_PlayerInfo) m_PlayerInfo = gameObject()->AddComponent<PlayerInfo>();
    m_TutorialManager = gameObject()->GetComponent<TutorialManager>();
    if (!m_TutorialManager) m_TutorialManager = gameObject()->AddComponent<TutorialManager>();
    for (const std::string& path : preloadAssets) MyImageLoader::GetTextureFromCache(path);
    // The named pools of pieces, flights and effects, each with its copies.
    if (!BoardPoolsReady()) PrepareBoardPools();
    // They serve the whole run, as the manager does.
    SceneManager::DontDestroyOnLoad(gameObject());
    SceneManager::DontDestroyOnLoad(Pools::Root());
    // The result is ignored on purpose: without an archive GetMap returns nothing and the rest of
    // start-up still runs.
    OpenMapsArchive(mapsArchivePath.empty() ? DataDir::MapsArchivePath() : mapsArchivePath);
    LevelSource::Set(this);
    UIHooks& hooks = UIHooks::Get();
    // The hooks look the manager up at each call instead of capturing this, so they answer null or
    // false once no instance exists.
    hooks.lifeCounter = [] { return Existing() ? Existing()->m_LifeRefillCounter.get() : nullptr; };
    hooks.isAutoPlay = [] { return Existing() && Existing()->IsAI; };
}

void GameManager::Update() { m_LifeRefillCounter->Update(); }

void GameManager::OnDestroy() {
    BoosterHost::Unset(this);
    // A manager that isn't the registered instance stops here; otherwise its end would clear the
    // hooks and level source of the one still in use.
    if (Existing() != this) return;
    LevelSource::Unset(this);
    UIHooks& hooks = UIHooks::Get();
    hooks.lifeCounter = nullptr;
    hooks.isAutoPlay = nullptr;
}

std::optional<std::string> GameManager::GetMap(const std::string& level) const {
    if (!bundle) return std::nullopt;
    return bundle->Read(level);
}

// The new result replaces bundle straight away, so a failed call also drops an archive that was
// open before. A path that doesn't exist is not a directory and goes to AssetArchive::Open, whose
// error text is logged.
bool GameManager::OpenMapsArchive(const std::string& path) {
    std::string error;
    std::error_code ec;
    bundle = std::filesystem::is_directory(path, ec) ? AssetArchive::OpenFolder(path, &error)
                                                     : AssetArchive::Open(path, &error);
    if (bundle) return true;
    Log::Error("Failed to load AssetBundle!");
    if (!error.empty()) Log::Error(error);
    return false;
}

std::string GameManager::GetTimeToNextAddLife() const {
    return m_LifeRefillCounter->GetTimeToNextAdd(3, "FULL").value_or("");
}

void GameManager::ConsumeLife() { m_LifeRefillCounter->Consume(); }

bool GameManager::AddLife() { return m_LifeRefillCounter->Add(1); }

int GameManager::GetCurrentLife() const { return m_LifeRefillCounter->GetCurrentValue(); }

// ---------------------------------------------------------------- boosters

BOOSTER_TYPE GameManager::GetPreboost() {
    // Before InitInstance has set m_PlayerInfo, the level comes from the static PlayerInfo call
    // instead.
    return GetPreboost(m_PlayerInfo ? m_PlayerInfo->m_CurrentLevel : PlayerInfo::GetCurrentLevel());
}

BOOSTER_TYPE GameManager::GetPreboost(int level) { return m_BoosterManager.GetPreboost(level); }

BOOSTER_TYPE GameManager::GetBoost() { return m_BoosterManager.GetBoost(); }

void GameManager::ConsumeBooster(BOOSTER_TYPE type) { m_BoosterManager.ConsumeBooster(type); }

void GameManager::ResetBooster() { m_BoosterManager.Reset(); }

void GameManager::LoadBoosterTemplates() {
    if (!m_ListBoosterTemplate.empty()) return;
    // The animation set of each type; SWAP, SCRAMBLE and RAINBOW have none.
    const char* sets[8] = {"booster_pop", nullptr,    nullptr,        "boosters",
                           "boosters",    "boosters", "booster_bomb", nullptr};
    // The line boosters put their own picture on the arrow.
    const char* arrows[8] = {nullptr, nullptr, nullptr, "booster_vh", "booster_v", "booster_h", nullptr, nullptr};
    // Sizing the list before the loop also marks the work as done: a set that fails to build
    // leaves a null entry and isn't tried again.
    m_ListBoosterTemplate.assign(8, nullptr);
    for (int i = 0; i < 8; ++i) {
        if (!sets[i]) continue;
        std::string error;
        GameObject* g = AnimationRig::Build(sets[i], gameObject(), 0, &error);
        if (!g) {
            Log::Warning("booster animation: " + error);
            continue;
        }
        if (arrows[i])
            if (GameObject* arrow = g->Find("Arrow"))
                if (auto* s = arrow->GetComponent<SpriteRenderer>()) s->sprite = arrows[i];
        // Over the pieces, on the effects' layer (the line boosters are put
        // under the pieces when they play).
        std::vector<Renderer*> parts;
        // Inactive parts are included, since some may be switched on only while the animation
        // plays.
        g->GetComponentsInChildren<Renderer>(parts, true);
        for (Renderer* r : parts) r->sortingLayerName = "Effect";
        g->SetActive(false);
        m_ListBoosterTemplate[size_t(i)] = g;
    }
}

// Entries are stored at type value minus 1: value 4 reads entry 3, the "boosters" set with the
// "booster_vh" arrow. Values outside the list, and types without a template, give null, so callers
// must check. The copy comes back inactive and has to be activated to be seen.
GameObject* GameManager::MakeBoosterAnimation(BOOSTER_TYPE type) {
    LoadBoosterTemplates();
    const int i = int(type) - 1;
    if (i < 0 || i >= int(m_ListBoosterTemplate.size())) return nullptr;
    const GameObject* original = m_ListBoosterTemplate[size_t(i)];
    if (!original) return nullptr;
    GameObject* copy = GameObject::Instantiate(original);
    copy->SetActive(false);
    return copy;
}

void GameManager::ForceShowInterstitial() { UIManager::Instance()->ForceShowInterstitial(); }

void GameManager::ShowNoInternet() { UIHooks::Get().ShowNoInternet(); }
