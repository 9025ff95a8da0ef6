#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/Archive.h"
#include "platform/GameObject.h"
#include "progress/TimeRefillUnit.h"

class PlayerInfo;

// The global game object: lives for the whole run, owns the level archive,
// the player's progress and the lives counter.
//
// When it is created it registers itself as the instance, loads the lives
// counter and opens the level archive "maps" (from `mapsArchivePath`, by
// default the game data folder); an archive that cannot be opened is logged
// ("Failed to load AssetBundle!") and start-up goes on without levels.
class GameManager : public Component {
public:
    // The registered instance; asking before one exists creates a bare one.
    static GameManager* Instance();
    static bool HasInstance();

    // Where the level archive is opened from when the manager is created;
    // empty: <game data>/maps.sqlar.
    static inline std::string mapsArchivePath;

    GameManager();
    ~GameManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The text of a level document in the archive "maps" ("12", "base").
    std::optional<std::string> GetMap(const std::string& level) const;
    // Opens the level archive at `path` into `bundle`; false (and the log line)
    // when it cannot be read, leaving `bundle` empty.
    bool OpenMapsArchive(const std::string& path);

    // Lives. "FULL" while at the cap, else the time to the next life "hh:mm:ss".
    std::string GetTimeToNextAddLife() const;
    void ConsumeLife();
    // One more life; false when already at the cap.
    bool AddLife();
    int GetCurrentLife() const;

    std::unique_ptr<AssetArchive> bundle;  // the opened level archive, or empty
    std::unique_ptr<TimeRefillUnit> m_LifeRefillCounter;
    PlayerInfo* m_PlayerInfo = nullptr;  // a component on this object
    bool IsAI = false;                   // automatic play: popups answer themselves

private:
    static GameManager* s_Instance;
};
