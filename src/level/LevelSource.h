#pragma once
// Where level documents are read by level number: the level archive "maps"
// that the global game object opens at start-up. The game object registers
// itself here when it is created; with no one registered no level can be had.
#include <optional>
#include <string>

#include "platform/RegisteredInterface.h"

class LevelSource : public RegisteredInterface<LevelSource> {
public:
    virtual ~LevelSource() = default;

    // Whether the level archive could be opened.
    virtual bool IsArchiveOpen() const = 0;
    // The text of a level document in the archive ("12", "base"), or none.
    virtual std::optional<std::string> GetMap(const std::string& level) const = 0;
};
