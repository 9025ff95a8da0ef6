#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoosterHost.h"
#include "level/LevelSource.h"
#include "platform/Archive.h"
#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"
#include "play/BoosterManager.h"
#include "progress/TimeRefillUnit.h"

class PlayerInfo;
class TutorialManager;

// The global game object: lives for the whole run, owns the level archive,
// the player's progress, the lives counter and the boosters held. It is the
// board's booster host: the board asks it for boosters, their animations and
// the advertisements that pay for them.
//
// When it is created it registers itself as the instance, loads the lives
// counter, asks the picture cache for `preloadAssets`, fills the named pools
// of the board (pieces, flights, effects) and opens the level archive "maps"
// (from `mapsArchivePath`, by default the game data folder); an archive that
// cannot be opened is logged ("Failed to load AssetBundle!") and start-up
// goes on without levels.
class GameManager : public MonoSingleton<GameManager>, public BoosterHost, public LevelSource {
public:
    // Where the level archive is opened from when the manager is created;
    // empty: <game data>/maps.sqlar. A folder is read as its N.json files.
    static inline std::string mapsArchivePath;

    GameManager();
    ~GameManager() override;
    // Loads the lives, opens the level archive and registers as the level
    // source and as the lives and automatic-play answer of the popups.
    void InitInstance() override;
    void Update() override;
    void OnDestroy() override;

    // The text of a level document in the archive "maps" ("12", "base").
    std::optional<std::string> GetMap(const std::string& level) const override;
    bool IsArchiveOpen() const override { return bundle != nullptr; }
    // Opens the level archive at `path` into `bundle`; false (and the log line)
    // when it cannot be read, leaving `bundle` empty.
    bool OpenMapsArchive(const std::string& path);

    // Lives. "FULL" while at the cap, else the time to the next life "hh:mm:ss".
    std::string GetTimeToNextAddLife() const;
    void ConsumeLife();
    // One more life; false when already at the cap.
    bool AddLife();
    int GetCurrentLife() const;

    // Boosters. GetPreboost draws the pre-boost for the current level (the
    // level the player has chosen) or for the given one.
    BOOSTER_TYPE GetPreboost();
    BOOSTER_TYPE GetPreboost(int level);
    BOOSTER_TYPE GetBoost() override;
    void ConsumeBooster(BOOSTER_TYPE type) override;
    void ResetBooster();

    // BoosterHost.
    BOOSTER_TYPE HeldPreboost() const override { return m_BoosterManager.m_Preboost; }
    BOOSTER_TYPE HeldBoost() const override { return m_BoosterManager.m_Boost; }
    int PreboostUses() const override { return m_BoosterManager.m_NumPreboost; }
    int BoostUses() const override { return m_BoosterManager.m_NumBoost; }
    std::string BoosterDescription(BOOSTER_TYPE type) const override { return m_BoosterManager.Description(type); }
    GameObject* MakeBoosterAnimation(BOOSTER_TYPE type) override;
    void ForceShowInterstitial() override;
    void ShowNoInternet() override;

    BoosterManager m_BoosterManager;
    // The booster animations, entry type - 1: inactive templates copied for
    // each use; an empty entry (or a missing one) plays nothing.
    std::vector<GameObject*> m_ListBoosterTemplate;
    // Builds the templates from the booster animation sets, once.
    void LoadBoosterTemplates();

    // Pictures held in the shared cache for the whole run, asked for when the
    // manager is created (empty unless the scene lists some).
    static inline std::vector<std::string> preloadAssets;
    std::unique_ptr<AssetArchive> bundle;  // the opened level archive, or empty
    std::unique_ptr<TimeRefillUnit> m_LifeRefillCounter;
    PlayerInfo* m_PlayerInfo = nullptr;            // a component on this object
    TutorialManager* m_TutorialManager = nullptr;  // a component on this object
    bool IsAI = false;                             // automatic play: popups answer themselves
};
