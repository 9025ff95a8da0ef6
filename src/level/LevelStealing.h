#pragma once
// Levels drawn in an outside grid format, turned into this game's level
// documents. The outside document is a JSON object:
//
//   {"candy": [[piece code x 9] x 9],      first row = top row of the board
//    "tile": [[cell code x 9] x 9],        same shape
//    "win_condition": [[goal code, quantity]...],
//    "score_target": [one star, two stars, three stars, ...],
//    "portals": [[[in column, in row], [out column, out row]]...],   rows from the top
//    "move_limit": moves}
//
// The outside format numbers pieces, cells and goals with codes of its own;
// the conversion maps them onto piece kinds, colours, layers and markings and
// then completes what the outside format leaves unsaid: the colours the level
// uses, the spawn list with its percentages, and a few changes that make the
// goals reachable (see Convert).
//
//   std::string error;
//   auto level = LevelStealing::Load("in/level_12.json", &error);
//   if (level) level->Convert(12, &error);   // writes <level folder>/12.json
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/MapInfoOp.h"

class LevelStealing {
public:
    using Point = std::array<int32_t, 2>;  // {column, row counted from the top}
    using Portal = std::array<Point, 2>;   // {entry, exit}
    using Goal = std::array<int32_t, 2>;   // {goal code, quantity}

    std::vector<std::vector<int32_t>> candy;  // piece code of each cell
    std::vector<std::vector<int32_t>> tile;   // cell code of each cell
    std::vector<Goal> win_condition;
    std::vector<int32_t> score_target;  // the first three are the star thresholds
    std::vector<Portal> portals;
    int32_t move_limit = 0;
    int32_t m_I = 0;  // carried by the outside format, not used

    // Where GetLevelInfo looks for outside documents ("MapStealing" unless set).
    static void SetSourceFolder(const std::string& folder);
    static const std::string& SourceFolder();
    // The outside document of a level: "level_" followed by the number, with or
    // without ".json", in the source folder. Nothing when there is none or it
    // is broken; *error then names the file and the problem.
    static std::optional<LevelStealing> GetLevelInfo(int level, std::string* error = nullptr);
    // The path GetLevelInfo would read for `level` in `folder`, or "" when neither name exists.
    static std::string FindLevelFile(const std::string& folder, int level);
    // Reads and checks a document. A document that does not fit (not JSON, a
    // member missing or of the wrong type, a row of the wrong length, a code
    // that no outside level uses, a portal off the board) is refused: *error
    // gets the member and the problem, e.g. `member "candy[3]" has 8 entries, a row has 9`.
    static std::optional<LevelStealing> LoadFromJson(const std::string& text, std::string* error = nullptr);
    // The same from a file; *error starts with the file's path.
    static std::optional<LevelStealing> Load(const std::string& path, std::string* error = nullptr);

    // The level document this outside level becomes as level `level` (the
    // level number matters: level 5 gives extra spawn kinds a larger share).
    // Colours that the outside level leaves open are drawn from the game's
    // random source.
    MapInfoOp ToMapInfoOp(int level) const;
    // ToMapInfoOp written as level `level` into the level folder, replacing any
    // document of that number. False, with *error, when it cannot be written.
    bool Convert(int level, std::string* error = nullptr) const;
    // The same into an explicit file.
    bool ConvertTo(int level, const std::string& path, std::string* error = nullptr) const;

    // The level number in an outside file name: "level_12" or "level_12.json"
    // gives 12; anything else nothing.
    static std::optional<int> LevelNumberOfFile(const std::string& path);
};
