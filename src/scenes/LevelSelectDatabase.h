#pragma once
// Where every level's button stands on the level-select map.
//
// The map is a tall strip of chapters, ten levels each, one above the other.
// The first 50 levels (five chapters, one of each background) are placed by
// hand along the path drawn on the backgrounds; every later level copies the
// level 50 below it and moves it up by five chapter heights, so the 50-level
// pattern repeats every 122.31371 world units. The whole table is shipped as
// data (art/map/level_positions.json); ReCalculateSelectDatabase is the
// authoring step that grows the hand-placed 50 into the full table.
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

// One entry of the table: a level and its button's position, local to the
// buttons root of the map (z is 0).
struct LevelSelectData {
    int levelID = 0;
    Vector3 position{};
};

class LevelSelectDatabase {
public:
    // Height of one chapter background in world units, and levels per chapter.
    static constexpr float kChapterHeight = 24.462742f;
    static constexpr int kLevelPerChapter = 10;
    // Levels placed by hand; the rest repeat them.
    static constexpr int kHandPlaced = 50;

    std::vector<LevelSelectData> levelSelectDatas;

    // Keeps the first `kHandPlaced` entries and appends the repeats up to
    // `maxLevel`: the entry of 0-based index i copies entry i mod 50 and moves
    // up by chapterHeight * 5 * ((i / levelPerChapter) / 5).
    void ReCalculateSelectDatabase(int maxLevel, float chapterHeight = kChapterHeight,
                                   int levelPerChapter = kLevelPerChapter);

    // The entry of a level (the last one if several), or nullptr.
    const LevelSelectData* Find(int levelID) const;

    // The shipped table in the art folder ("map/level_positions.json").
    static std::string DefaultPath();
    // Reads a table: {"levels": [[x, y], ...]} (entry k is level k + 1) or
    // nothing, with *error naming the file and the problem.
    static std::optional<LevelSelectDatabase> Load(const std::string& path, std::string* error);
    // The table as Load reads it.
    std::string ToJson() const;
};
