#pragma once
// The stored form of a level: the JSON document kept in the level archive (one
// entry per level number plus the fallback "base") and written by the editor.
// Member names are single letters to keep 1600 documents small:
//
//   level   {"a": [cell...], "b": target, "c": [spawn kind...], "d": [percent...],
//            "e": [[[in column, in row], [out column, out row]]...]}
//   target  {"a": [goal kind...], "b": [quantity...], "c": moves,
//            "d": star 1, "e": star 2, "f": star 3}
//   record  {"a": x, "b": y, "c": hp, "d": kind, "e": type, "f": colour,
//            "g": special, "h": upper layer, "i": bottom marking, "j": enabled}
//
// A member missing from a document reads as an empty list or a zero; members
// this game does not know are ignored. Anything else that is off (not JSON, a
// member of the wrong type, a cell off the board, more goals than the goals
// panel shows, goals without quantities) makes the document broken: it is
// refused with a text that says where and what, never half-read.
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/LevelTypes.h"

// The ranges a playable document keeps to.
constexpr int32_t kMaxMoves = 999;
constexpr int32_t kMaxGoalQuantity = 9999;
constexpr int32_t kMaxStarScore = 100'000'000;
constexpr int32_t kMaxHitPoints = 99;  // hit points, count-downs and variants
constexpr int32_t kMaxCardValue = 5;   // the card pictures run from 1 to 5

// A portal end: {column, row}. A pair is {entry, exit}.
using PortalPoint = std::array<int32_t, 2>;
using PortalPair = std::array<PortalPoint, 2>;

// One record: a cell with the piece that starts on it, a goal kind or a spawn kind.
class MapObjectOp {
public:
    int32_t a = 0;  // column
    int32_t b = 0;  // row
    int32_t c = 0;  // hit points (face value for cards, variant for balloons)
    int32_t d = 0;  // OBJECT_ID
    int32_t e = 0;  // OBJECT_TYPE
    int32_t f = 0;  // OBJECT_COLOR
    int32_t g = 0;  // OBJECT_SPECIAL_TYPE
    int32_t h = 0;  // OBJECT_UPPER_TYPE
    int32_t i = 0;  // OBJECT_BOTTOM_TYPE
    int32_t j = 0;  // enabled: any non-zero value reads as true, written as 1

    bool operator==(const MapObjectOp&) const = default;
};

// Goals, moves and star thresholds.
class MapTargetOp {
public:
    std::vector<MapObjectOp> a;  // goal kinds, in display order
    std::vector<int32_t> b;      // required count of each goal kind
    int32_t c = 0;               // moves
    int32_t d = 0;               // one-star score
    int32_t e = 0;               // two-star score
    int32_t f = 0;               // three-star score

    bool operator==(const MapTargetOp&) const = default;
};

class MapInfoOp {
public:
    std::vector<MapObjectOp> a;  // the cells
    MapTargetOp b;               // goals, moves, stars
    std::vector<MapObjectOp> c;  // spawn kinds
    std::vector<int32_t> d;      // spawn percentages, parallel to c
    std::vector<PortalPair> e;   // portals, entry then exit

    MapInfoOp() = default;
    // The form the level writer builds: no portals.
    MapInfoOp(std::vector<MapObjectOp> cells, MapTargetOp target, std::vector<MapObjectOp> spawn,
              std::vector<int32_t> percent);

    bool operator==(const MapInfoOp&) const = default;

    // The document of a level: a saved one in the level folder first (see
    // SavedLevelPath), else from the level archive the entry named by the
    // level number ("7"), or "base" when there is no such entry. Nothing when
    // the entry is broken or neither exists; then one error line naming the
    // entry and the problem goes to the log, and *error gets the same text.
    static std::optional<MapInfoOp> GetLevelInfo(int level, std::string* error = nullptr);
    // Parses and checks a document. Writes nothing to the log: *error gets the
    // problem and the caller, who knows where the text came from, reports it.
    static std::optional<MapInfoOp> LoadFromJson(const std::string& text, std::string* error = nullptr);
    // Only the file form: members of the right types, no NUL byte, nothing
    // after the document. A document in the making (the editor's, a test's)
    // may still have no moves or goals; LoadFromJson also asks Check.
    static std::optional<MapInfoOp> ParseJson(const std::string& text, std::string* error = nullptr);
    // Reads the whole file at `path` and parses it. On failure one error line
    // naming the file and the problem goes to the log (and to *error).
    static std::optional<MapInfoOp> Load(const std::string& path, std::string* error = nullptr);

    // Writes the document to `path`, replacing the file. The new text is
    // written beside it first and moved over it only once complete, so a
    // failed save leaves the old file as it was. A broken definition is not
    // written. Failures are logged (path and problem) and given in *error.
    bool SaveToJson(const std::string& path, std::string* error = nullptr) const;
    // SaveToJson to LevelPath(level).
    bool Save(int level, std::string* error = nullptr) const;

    // The document text: one record per line, members in letter order.
    std::string ToJsonText() const;
    // What makes this definition broken, or "" when it is sound.
    std::string Check() const;

    // Where Save puts a level: <level folder>/<level>.json.
    static std::string LevelPath(int level);
    // The saved document of `level` in the level folder, or "" when there is
    // none. Only a folder the game chose or was given is looked in (never a
    // guessed home folder), so tests and tools read the archive alone.
    static std::string SavedLevelPath(int level);
    // The folder written levels go to. Unless set, it is "levels" in the
    // writable data folder.
    static void SetLevelFolder(const std::string& folder);
    static std::string LevelFolder();
};

// Thrown by the JSON mapping below for a document that does not fit; `path`
// names the member ("a[3].j"), `problem` what is wrong with it.
class LevelFormatError : public std::runtime_error {
public:
    LevelFormatError(std::string path, std::string problem);
    std::string path;
    std::string problem;
};

// nlohmann-json mapping, so `json.get<MapInfoOp>()` and `nlohmann::json(op)` work.
void to_json(nlohmann::json& out, const MapObjectOp& op);
void to_json(nlohmann::json& out, const MapTargetOp& op);
void to_json(nlohmann::json& out, const MapInfoOp& op);
void from_json(const nlohmann::json& in, MapObjectOp& op);
void from_json(const nlohmann::json& in, MapTargetOp& op);
void from_json(const nlohmann::json& in, MapInfoOp& op);
