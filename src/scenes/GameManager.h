#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/Archive.h"
#include "platform/GameObject.h"

// The global game object: lives for the whole run, owns the level archive,
// the player's progress and the lives counter.
class GameManager : public Component {
public:
    // The registered instance; asking before one exists creates a bare one.
    static GameManager* Instance();
    static bool HasInstance();

    void Awake() override;
    void OnDestroy() override;

    // The text of a level document in the archive "maps" ("12", "base").
    std::optional<std::string> GetMap(const std::string& level) const;

    std::unique_ptr<AssetArchive> bundle;  // the opened level archive, or empty

private:
    static GameManager* s_Instance;
};
