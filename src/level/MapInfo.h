#pragma once
// A level definition as the game uses it: the board's cells with the pieces
// that start on them, the goals with the move limit and star thresholds, the
// piece kinds the refill creates and the portals. It is read from the stored
// form (MapInfoOp) for every play and dropped afterwards.
//
// Board coordinates: x is the column (0 at the left), y the row (0 at the
// bottom); pieces fall toward y = 0.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelTypes.h"
#include "level/MapInfoOp.h"

// A piece and its cell, or a kind of piece (goal kinds and spawn kinds leave
// the position at 0).
class MapObject {
public:
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_HP = 0;  // hit points; face value for cards; selects the balloon variant
    OBJECT_ID m_ID = OBJECT_ID::NONE;
    OBJECT_TYPE m_Type = OBJECT_TYPE::POP;
    OBJECT_COLOR m_Color = OBJECT_COLOR::NONE;
    OBJECT_SPECIAL_TYPE m_SpecialType = OBJECT_SPECIAL_TYPE::NONE;
    OBJECT_UPPER_TYPE m_UpperType = OBJECT_UPPER_TYPE::NONE;
    OBJECT_BOTTOM_TYPE m_BottomType = OBJECT_BOTTOM_TYPE::NONE;
    bool m_Enable = false;  // part of the board (true) or a hole in its shape

    // All zero, not enabled.
    MapObject() = default;
    MapObject(int32_t x, int32_t y, int32_t hp, OBJECT_ID id, OBJECT_TYPE type, OBJECT_COLOR color,
              OBJECT_SPECIAL_TYPE specialType, OBJECT_UPPER_TYPE upperType, OBJECT_BOTTOM_TYPE bottomType,
              bool isEnable);
    // From a stored record: the same ten values; any non-zero `j` is enabled.
    explicit MapObject(const MapObjectOp& op);
    // To a stored record; enabled is written as 1.
    MapObjectOp ToOp() const;

    bool operator==(const MapObject&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MapObject& object);

// Goals, move limit and star thresholds.
class MapTarget {
public:
    std::vector<MapObject> m_TypeNeed;  // goal kinds, in display order
    std::vector<int32_t> m_Quantity;    // required count of each, parallel to m_TypeNeed
    int32_t m_Moves = 0;                // before any reduction
    int32_t m_Star1 = 0;
    int32_t m_Star2 = 0;
    int32_t m_Star3 = 0;

    MapTarget() = default;
    explicit MapTarget(MapTargetOp op);
    MapTargetOp ToOp() const;

    bool operator==(const MapTarget&) const = default;
};

class MapInfo {
public:
    std::vector<MapObject> m_ListMapObject;  // the cells
    MapTarget m_MapTarget;
    // What the refill creates: only m_ID, m_HP, m_Type, m_Color and
    // m_SpecialType matter. Empty means the four default candies.
    std::vector<MapObject> m_ListSpawn;
    std::vector<int32_t> m_Percent;     // whole percent, parallel to m_ListSpawn
    std::vector<PortalPair> m_Portals;  // entry then exit

    MapInfo() = default;
    // Takes over the stored form's lists.
    explicit MapInfo(MapInfoOp op);
    // The stored form the level writer saves. Portals are left out: written
    // levels keep their portal markings on the cells but lose the pairs.
    MapInfoOp ToOp() const;

    bool operator==(const MapInfo&) const = default;

    // The level's definition from the level archive ("base" when the level has
    // no entry of its own). Nothing when it cannot be had; the reason is
    // logged once and given in *error.
    static std::optional<MapInfo> GetLevelInfo(int level, std::string* error = nullptr);
    // A definition from a file outside the archive (the developer's
    // --level-file); failures are logged with the path.
    static std::optional<MapInfo> LoadFromFile(const std::string& path, std::string* error = nullptr);
    // Writes the definition as level `level` into the level folder.
    bool Save(int level, std::string* error = nullptr) const;

    // The level folder used by Save (see MapInfoOp::SetLevelFolder).
    static void SetLevelFolder(const std::string& folder) { MapInfoOp::SetLevelFolder(folder); }
    static std::string LevelFolder() { return MapInfoOp::LevelFolder(); }

    // What the refill creates for a level whose spawn list is empty: plain
    // candies of BLUE, GREEN, ORANGE and PURPLE, in that order, without
    // percentages.
    static std::vector<MapObject> DefaultSpawn();
};
