/*
 * Reads level documents kept in an outside JSON format and translates them into the game's own
 * MapInfoOp. A level number becomes a file path in the shared source folder, the file becomes
 * text, and Read checks the parsed text member by member, throwing Refused at the first problem;
 * LoadFromJson turns that into an empty result and a message. ToMapInfoOp then maps the codes
 * through the tables below and works out goals, spawn chances and replacement pieces in an order
 * that matters. It draws random colours, so converting one level twice can give different boards.
 */
#include "level/LevelStealing.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Random.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using ID = OBJECT_ID;
using TYPE = OBJECT_TYPE;
using COLOR = OBJECT_COLOR;
using SPECIAL = OBJECT_SPECIAL_TYPE;
using UPPER = OBJECT_UPPER_TYPE;
using BOTTOM = OBJECT_BOTTOM_TYPE;

// --- the code tables ---------------------------------------------------------

struct Piece {
    ID id;
    int32_t hp;
    TYPE type;
    // NONE adds nothing to the palette of a converted level, because AddColour skips it.
    COLOR color;
    SPECIAL special = SPECIAL::NONE;
};

// A code missing here does more than fall back to kPlainCandy: ToMapInfoOp also collects its cells
// into a group that a goal may later turn into other pieces. Adding an entry therefore takes that
// code out of the grouping.
const std::map<int32_t, Piece>& PieceCodes() {
    static const std::map<int32_t, Piece> table = {
        {2, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::NONE, SPECIAL::HORIZONTAL}},
        {3, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::NONE, SPECIAL::VERTICAL}},
        {5, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::NONE, SPECIAL::BOMB}},
        {7, {ID::BALLOON, 1, TYPE::BLOCK, COLOR::NONE}},
        {27, {ID::SNOW, 1, TYPE::BLOCK, COLOR::NONE}},
        {28, {ID::BIRD_CAGE, 1, TYPE::BLOCK, COLOR::NONE}},
        {65, {ID::CANDY, 1, TYPE::POP, COLOR::RED}},
        {70, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::RED, SPECIAL::RAINBOW}},
        {71, {ID::MUSHROOM_COLOR, 1, TYPE::BLOCK, COLOR::RED}},
        {76, {ID::CANDY_COOLDOWN, 1, TYPE::POP, COLOR::RED}},
        {92, {ID::BIRD_CAGE, 1, TYPE::BLOCK, COLOR::RED}},
        {96, {ID::BALLOON_COLOR, 1, TYPE::BLOCK, COLOR::RED}},
        {129, {ID::CANDY, 1, TYPE::POP, COLOR::YELLOW}},
        {134, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::YELLOW, SPECIAL::RAINBOW}},
        {135, {ID::MUSHROOM_COLOR, 1, TYPE::BLOCK, COLOR::YELLOW}},
        {140, {ID::CANDY_COOLDOWN, 1, TYPE::POP, COLOR::YELLOW}},
        {156, {ID::BIRD_CAGE, 1, TYPE::BLOCK, COLOR::YELLOW}},
        {160, {ID::BALLOON_COLOR, 1, TYPE::BLOCK, COLOR::YELLOW}},
        {193, {ID::CANDY, 1, TYPE::POP, COLOR::BLUE}},
        {198, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::BLUE, SPECIAL::RAINBOW}},
        {199, {ID::MUSHROOM_COLOR, 1, TYPE::BLOCK, COLOR::BLUE}},
        {204, {ID::CANDY_COOLDOWN, 1, TYPE::POP, COLOR::BLUE}},
        {220, {ID::BIRD_CAGE, 1, TYPE::BLOCK, COLOR::BLUE}},
        {224, {ID::BALLOON_COLOR, 1, TYPE::BLOCK, COLOR::BLUE}},
        {257, {ID::CANDY, 1, TYPE::POP, COLOR::GREEN}},
        {263, {ID::MUSHROOM_COLOR, 1, TYPE::BLOCK, COLOR::GREEN}},
        {268, {ID::CANDY_COOLDOWN, 1, TYPE::POP, COLOR::GREEN}},
        {284, {ID::BIRD_CAGE, 1, TYPE::BLOCK, COLOR::GREEN}},
        {288, {ID::BALLOON_COLOR, 1, TYPE::BLOCK, COLOR::GREEN}},
        {321, {ID::CANDY, 1, TYPE::POP, COLOR::PURPLE}},
        {327, {ID::MUSHROOM_COLOR, 1, TYPE::BLOCK, COLOR::PURPLE}},
        {332, {ID::CANDY_COOLDOWN, 1, TYPE::POP, COLOR::PURPLE}},
        {348, {ID::BIRD_CAGE, 1, TYPE::BLOCK, COLOR::ORANGE}},
        {352, {ID::BALLOON_COLOR, 1, TYPE::BLOCK, COLOR::PURPLE}},
        {391, {ID::MUSHROOM_COLOR, 1, TYPE::BLOCK, COLOR::ORANGE}},
        {412, {ID::BIRD_CAGE, 1, TYPE::BLOCK, COLOR::PURPLE}},
        {522, {ID::WOOD_BOX, 1, TYPE::BLOCK, COLOR::NONE}},
        {523, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::BLUE}},
        {539, {ID::SNOW_MAN, 1, TYPE::BLOCK, COLOR::NONE}},
        {541, {ID::GHOST, 1, TYPE::BLOCK, COLOR::NONE}},
        {545, {ID::CARD, 1, TYPE::POP, COLOR::NONE}},
        {547, {ID::BUBBLE_TREE, 1, TYPE::BLOCK, COLOR::NONE}},
        {586, {ID::WOOD_BOX_COLOR, 1, TYPE::BLOCK, COLOR::RED}},
        {650, {ID::WOOD_BOX_COLOR, 1, TYPE::BLOCK, COLOR::YELLOW}},
        {714, {ID::WOOD_BOX_COLOR, 1, TYPE::BLOCK, COLOR::BLUE}},
        {778, {ID::WOOD_BOX_COLOR, 1, TYPE::BLOCK, COLOR::GREEN}},
        {842, {ID::WOOD_BOX_COLOR, 1, TYPE::BLOCK, COLOR::PURPLE}},
        {906, {ID::WOOD_BOX_COLOR, 1, TYPE::BLOCK, COLOR::ORANGE}},
        {970, {ID::IRON_BOX, 1, TYPE::BLOCK, COLOR::NONE}},
        {1031, {ID::BALLOON, 2, TYPE::BLOCK, COLOR::NONE}},
        {1034, {ID::WOOD_BOX, 2, TYPE::BLOCK, COLOR::NONE}},
        {1035, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::GREEN}},
        {1053, {ID::GHOST, 2, TYPE::BLOCK, COLOR::NONE}},
        {1057, {ID::CARD, 2, TYPE::POP, COLOR::NONE}},
        {1058, {ID::BALLOON_TREE, 1, TYPE::BLOCK, COLOR::NONE}},
        {1059, {ID::OCTOPUS, 1, TYPE::BLOCK, COLOR::NONE}},
        {1060, {ID::BALLOON, 3, TYPE::BLOCK, COLOR::NONE}},
        {1061, {ID::RICKSHAW, 1, TYPE::BLOCK, COLOR::NONE}},
        {1546, {ID::WOOD_BOX, 3, TYPE::BLOCK, COLOR::NONE}},
        {1547, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::ORANGE}},
        {2058, {ID::WOOD_BOX, 4, TYPE::BLOCK, COLOR::NONE}},
        {2059, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::PURPLE}},
        {2570, {ID::WOOD_BOX, 5, TYPE::BLOCK, COLOR::NONE}},
        {8733, {ID::GHOST_MOVING, 1, TYPE::BLOCK, COLOR::NONE}},
        {9250, {ID::BALLOON_TREE, 1, TYPE::BLOCK, COLOR::NONE}},
    };
    return table;
}

// Every code without an entry is a plain candy, coloured when the level is played.
const Piece kPlainCandy{ID::CANDY, 1, TYPE::POP, COLOR::NONE};

// A goal is stored in the same record shape as a board piece, so ToMapInfoOp can compare the two
// by id and can put a goal's record straight into the spawn list.
struct GoalKind {
    ID id;
    int32_t hp;
    TYPE type;
    COLOR color;
    SPECIAL special = SPECIAL::NONE;
    // Goals 7 and 16 have no piece id and are told apart by this layer alone.
    UPPER upper = UPPER::NONE;
};

// Goal codes are numbered separately from piece codes: 7 is a balloon in PieceCodes but a bubble
// goal here. The two tables must not be looked up with each other's codes.
const std::map<int32_t, GoalKind>& GoalCodes() {
    static const std::map<int32_t, GoalKind> table = {
        {0, {ID::CANDY, 1, TYPE::POP, COLOR::RED}},
        {1, {ID::CANDY, 1, TYPE::POP, COLOR::YELLOW}},
        {2, {ID::CANDY, 1, TYPE::POP, COLOR::BLUE}},
        {3, {ID::CANDY, 1, TYPE::POP, COLOR::GREEN}},
        {4, {ID::CANDY, 1, TYPE::POP, COLOR::PURPLE}},
        {5, {ID::CANDY, 1, TYPE::POP, COLOR::ORANGE}},
        {7, {ID::NONE, 1, TYPE::NONE, COLOR::NONE, SPECIAL::NONE, UPPER::BUBBLE}},
        {8, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::BLUE}},
        {9, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::GREEN}},
        {10, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::ORANGE}},
        {11, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::PURPLE}},
        {12, {ID::DROP_TO_BOT, 1, TYPE::BLOCK, COLOR::RED}},
        {13, {ID::BALLOON, 1, TYPE::BLOCK, COLOR::NONE}},
        {14, {ID::WOOD_BOX, 1, TYPE::BLOCK, COLOR::NONE}},
        {15, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::NONE, SPECIAL::VERTICAL}},
        {16, {ID::NONE, 1, TYPE::NONE, COLOR::NONE, SPECIAL::NONE, UPPER::BASKET}},
        {17, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::NONE, SPECIAL::RAINBOW}},
        {19, {ID::SPECIAL_CANDY, 1, TYPE::POP, COLOR::NONE, SPECIAL::BOMB}},
        {30, {ID::SNOW, 1, TYPE::BLOCK, COLOR::NONE}},
        {31, {ID::MUSHROOM_COLOR, 1, TYPE::BLOCK, COLOR::NONE}},
        {32, {ID::WOOD_BOX_COLOR, 1, TYPE::BLOCK, COLOR::NONE}},
        {33, {ID::BIRD_CAGE, 1, TYPE::BLOCK, COLOR::NONE}},
        {34, {ID::GHOST, 1, TYPE::BLOCK, COLOR::NONE}},
        {35, {ID::GHOST_MOVING, 1, TYPE::BLOCK, COLOR::NONE}},
        {36, {ID::CANDY_CHANGE_COLOR, 1, TYPE::POP, COLOR::RED}},
        {37, {ID::CANDY_CHANGE_COLOR, 1, TYPE::POP, COLOR::YELLOW}},
        {38, {ID::CANDY_CHANGE_COLOR, 1, TYPE::POP, COLOR::BLUE}},
        {39, {ID::CANDY_CHANGE_COLOR, 1, TYPE::POP, COLOR::GREEN}},
        {40, {ID::CANDY_CHANGE_COLOR, 1, TYPE::POP, COLOR::PURPLE}},
        {41, {ID::CANDY_CHANGE_COLOR, 1, TYPE::POP, COLOR::ORANGE}},
        {46, {ID::BALLOON_COLOR, 1, TYPE::BLOCK, COLOR::NONE}},
        {47, {ID::CARD, 1, TYPE::POP, COLOR::NONE}},
        {48, {ID::BALLOON, 2, TYPE::BLOCK, COLOR::NONE}},
        {49, {ID::BALLOON, 3, TYPE::BLOCK, COLOR::NONE}},
        {50, {ID::IRON_BOX, 1, TYPE::BLOCK, COLOR::NONE}},
    };
    return table;
}

// Codes 6, 18, 20-29, 42-45 and everything above 50 name nothing countable.
const GoalKind kNoGoalKind{ID::NONE, 1, TYPE::NONE, COLOR::NONE};

// The defaults describe an ordinary enabled cell, which is what an unlisted cell code becomes.
struct CellKind {
    bool enabled = true;
    UPPER upper = UPPER::NONE;
    bool finish = false;  // DTB_FINISH, else the portal marking
};

// One code can set several traits at once: 65571 gives a bubble on a finish cell, 65539 a bubble
// alone. Code 0 switches the cell off, yet the cell still gets its record in the converted board.
CellKind CellCode(int32_t code) {
    switch (code) {
        case 0: return {false, UPPER::NONE, false};
        case 5: return {true, UPPER::BASKET, false};
        case 33: return {true, UPPER::NONE, true};
        case 37:
        case 61: return {true, UPPER::BASKET, true};
        case 65539:
        case 65547:
        case 65563: return {true, UPPER::BUBBLE, false};
        case 65571: return {true, UPPER::BUBBLE, true};
        default: return {};
    }
}

bool Among(ID id, std::initializer_list<ID> kinds) { return std::find(kinds.begin(), kinds.end(), id) != kinds.end(); }

// Keeps the colours distinct and in the order they were first met. The spawn list is later written
// in that order.
void AddColour(std::vector<COLOR>& colours, COLOR c) {
    if (c != COLOR::NONE && std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
}

// The list must not be empty. ToMapInfoOp calls this after its spawn step, which leaves at least
// four colours in it.
COLOR DrawFrom(const std::vector<COLOR>& colours) { return colours[size_t(Random::Range(0, int(colours.size())))]; }

// The values are placed by position, so their order must match the members of MapObjectOp. Later
// steps rewrite some by letter: c holds the hp, d the id, e the type, f the colour, g the special
// type and j the enabled flag.
MapObjectOp Record(int32_t x, int32_t y, int32_t hp, ID id, TYPE type, COLOR color, SPECIAL special, UPPER upper,
                   BOTTOM bottom, bool enabled) {
    return MapObjectOp{x,
                       y,
                       hp,
                       EnumValue(id),
                       EnumValue(type),
                       EnumValue(color),
                       EnumValue(special),
                       EnumValue(upper),
                       EnumValue(bottom),
                       enabled ? 1 : 0};
}

// Used for spawn list entries, which have no place on the board, hence the position 0, 0.
MapObjectOp PlainCandy(COLOR c) {
    return Record(0, 0, 1, ID::CANDY, TYPE::POP, c, SPECIAL::NONE, UPPER::NONE, BOTTOM::NONE, true);
}

// --- reading -------------------------------------------------------------------

class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Being noreturn lets Int end on a call to this without a return value.
[[noreturn]] void Refuse(const std::string& member, const std::string& problem) {
    throw Refused("member \"" + member + "\" " + problem);
}

// Words a wrong value for an error message. Arrays are given by their length, so a point with
// three numbers reads "an array of 3" and a long grid is not printed in full.
std::string Found(const json& v) {
    if (v.is_array()) return "an array of " + std::to_string(v.size());
    if (v.is_object()) return "an object";
    if (v.is_null()) return "null";
    if (v.is_number_float()) return v.dump();
    if (v.is_string()) return "the text " + v.dump();
    return std::string("a ") + v.type_name();
}

// The result refers into the document, so it can be used only while that document lives.
const json& Need(const json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end()) throw Refused(std::string("member \"") + name + "\" is missing");
    return *it;
}

// Accepts whole numbers written as such: 5 passes, 5.0 is stored by the parser as a float and is
// refused.
int32_t Int(const json& v, const std::string& member) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // Unsigned values are compared as 64-bit unsigned, because one above the signed 64-bit
        // maximum would turn negative if read as signed and could slip past the upper limit. For
        // example, 3000000000 is refused here instead of wrapping when it is narrowed.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                                   : (v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                      v.get<int64_t>() > std::numeric_limits<int32_t>::max()))
            Refuse(member, "is " + v.dump() + ", outside the 32-bit integer range");
        return int32_t(v.get<int64_t>());
    }
    Refuse(member, "must be an integer, found " + Found(v));
}

// A code of the outside format: never negative.
int32_t Code(const json& v, const std::string& member, const char* what) {
    // Just the range and the sign are checked. An unknown code of 0 or more passes and gets a
    // default during conversion: a plain candy, an ordinary cell or kNoGoalKind.
    int32_t c = Int(v, member);
    if (c < 0) Refuse(member, "is " + std::to_string(c) + ", not a known " + what + " code");
    return c;
}

// Hands back the reference it was given, so the check can be wrapped around Need in one
// expression.
const json& Array(const json& v, const std::string& member) {
    if (!v.is_array()) Refuse(member, "must be an array, found " + Found(v));
    return v;
}

// Calls nest to give a full path for messages: the sixth entry of the fourth candy row is
// "candy[3][5]".
std::string At(const std::string& member, size_t i) { return member + "[" + std::to_string(i) + "]"; }

// Rows and columns are treated differently: surplus rows are tolerated, but a row must have
// exactly the board's width. A grid that gets through has kMapRows rows of kMapColumns codes,
// still with the top row first.
std::vector<std::vector<int32_t>> Grid(const json& doc, const char* name, const char* what) {
    const json& rows = Array(Need(doc, name), name);
    if (rows.size() < size_t(kMapRows))
        Refuse(name, "has " + std::to_string(rows.size()) + " rows, a board has " + std::to_string(kMapRows));
    std::vector<std::vector<int32_t>> out;
    // Rows after the ninth lie off the board and are dropped unread.
    for (size_t r = 0; r < size_t(kMapRows); ++r) {
        std::string member = At(name, r);
        const json& row = Array(rows[r], member);
        if (row.size() != size_t(kMapColumns))
            Refuse(member, "has " + std::to_string(row.size()) + " entries, a row has " + std::to_string(kMapColumns));
        std::vector<int32_t> codes;
        for (size_t x = 0; x < row.size(); ++x) codes.push_back(Code(row[x], At(member, x), what));
        out.push_back(std::move(codes));
    }
    return out;
}

// The row stays counted from the top, as in the document; ToMapInfoOp turns it over into the
// game's y.
LevelStealing::Point ReadPoint(const json& v, const std::string& member) {
    if (!v.is_array() || v.size() != 2) Refuse(member, "must be a point [column, row], found " + Found(v));
    LevelStealing::Point p{Int(v[0], At(member, 0)), Int(v[1], At(member, 1))};
    if (p[0] < 0 || p[0] >= kMapColumns || p[1] < 0 || p[1] >= kMapRows)
        Refuse(member, "is [" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + "], off the " +
                           std::to_string(kMapColumns) + " x " + std::to_string(kMapRows) + " board");
    return p;
}

// Fills the level as it goes, so a throw leaves it half filled and the caller has to discard it.
// The order of the checks decides which problem is reported when a document has several.
void Read(const json& doc, LevelStealing& level) {
    if (!doc.is_object()) throw Refused("the document must be a JSON object, found " + Found(doc));
    level.candy = Grid(doc, "candy", "piece");
    level.tile = Grid(doc, "tile", "cell");

    const json& goals = Array(Need(doc, "win_condition"), "win_condition");
    for (size_t i = 0; i < goals.size(); ++i) {
        std::string member = At("win_condition", i);
        const json& g = goals[i];
        if (!g.is_array() || g.size() != 2) Refuse(member, "must be a pair [goal code, quantity], found " + Found(g));
        int32_t quantity = Int(g[1], At(member, 1));
        if (quantity <= 0)
            Refuse(At(member, 1), "is " + std::to_string(quantity) + ", a goal needs a quantity above 0");
        level.win_condition.push_back({Code(g[0], At(member, 0), "goal"), quantity});
    }

    const json& scores = Array(Need(doc, "score_target"), "score_target");
    if (scores.size() < 3)
        Refuse("score_target",
               "has " + std::to_string(scores.size()) + " entries, the three star thresholds are needed");
    // Entries after the third are kept and must be integers too, although the conversion uses the
    // first three.
    for (size_t i = 0; i < scores.size(); ++i) level.score_target.push_back(Int(scores[i], At("score_target", i)));

    // A level without portals may leave the member out.
    if (auto it = doc.find("portals"); it != doc.end() && !it->is_null()) {
        // An explicit null has already been treated like a missing member; any other value that is
        // not an array is refused.
        const json& list = Array(*it, "portals");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string member = At("portals", i);
            const json& p = list[i];
            if (!p.is_array() || p.size() != 2)
                Refuse(member, "must be a portal [[in column, in row], [out column, out row]], found " + Found(p));
            // The entrance comes first and the exit second, and ToMapInfoOp relies on that order.
            level.portals.push_back({ReadPoint(p[0], At(member, 0)), ReadPoint(p[1], At(member, 1))});
        }
    }

    level.move_limit = Int(Need(doc, "move_limit"), "move_limit");
    if (level.move_limit <= 0)
        Refuse("move_limit", "is " + std::to_string(level.move_limit) + ", a level needs at least one move");
    // A missing or non-integer value is passed over without an error, but an integer outside the
    // 32-bit range still refuses the document.
    if (auto it = doc.find("m_I"); it != doc.end() && (it->is_number_integer() || it->is_number_unsigned()))
        level.m_I = Int(*it, "m_I");
}

// One folder for the whole program, created on first use so that it is ready even for a call made
// during static initialisation. The default is relative, so it is looked up from the working
// directory.
std::string& Source() {
    static std::string folder = "MapStealing";
    return folder;
}

}  // namespace

// --- LevelStealing ---------------------------------------------------------------

void LevelStealing::SetSourceFolder(const std::string& folder) { Source() = folder; }
// The reference is to the shared string itself, so a later SetSourceFolder changes what its holder
// sees.
const std::string& LevelStealing::SourceFolder() { return Source(); }

// The name without an ending wins: for level 12, "level_12" is tried before "level_12.json".
// Passing an error code keeps a missing or unreadable folder from throwing; it simply counts as
// not found, and the result is an empty string.
std::string LevelStealing::FindLevelFile(const std::string& folder, int level) {
    std::error_code ec;
    for (const char* ending : {"", ".json"}) {
        fs::path path = fs::path(folder) / ("level_" + std::to_string(level) + ending);
        if (fs::is_regular_file(path, ec)) return path.string();
    }
    return {};
}

// The error pointer may be null, and it is written only on failure, so callers should test the
// returned value and not the text.
std::optional<LevelStealing> LevelStealing::GetLevelInfo(int level, std::string* error) {
    std::string path = FindLevelFile(SourceFolder(), level);
    if (path.empty()) {
        if (error)
            *error = "no outside level " + std::to_string(level) + ": neither level_" + std::to_string(level) +
                     " nor level_" + std::to_string(level) + ".json is in " + SourceFolder();
        return std::nullopt;
    }
    return Load(path, error);
}

std::optional<LevelStealing> LevelStealing::LoadFromJson(const std::string& text, std::string* error) {
    LevelStealing level;
    try {
        // The parsed document is a temporary that lives until Read returns. Read copies what it
        // needs into the level, so nothing refers to the document afterwards.
        Read(json::parse(text), level);
    } catch (const Refused& e) {
        if (error) *error = e.what();
        return std::nullopt;
    } catch (const json::exception& e) {
        std::string what = e.what();
        // The JSON library starts its messages with a tag such as
        // "[json.exception.parse_error.101] ". Skipping two characters from the closing bracket
        // drops the bracket and the space and leaves the readable part.
        if (size_t end = what.find("] "); !what.empty() && what.front() == '[' && end != std::string::npos)
            what = what.substr(end + 2);
        if (error) *error = "not JSON: " + what;
        return std::nullopt;
    }
    return level;
}

std::optional<LevelStealing> LevelStealing::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    // Some systems let a folder be opened as a stream and fail only on reading, which would end in
    // a misleading "not JSON" message, so folders are sorted out first.
    if (fs::is_directory(path, ec)) {
        if (error) *error = path + ": is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives empty text, which the parser rejects, so it is reported as not being
    // JSON.
    text << in.rdbuf();
    // A separate string collects the problem so that the path can be put in front of it, and so
    // that the caller may still pass no error pointer.
    std::string problem;
    std::optional<LevelStealing> level = LoadFromJson(text.str(), &problem);
    if (!level && error) *error = path + ": " + problem;
    return level;
}

// The reverse of FindLevelFile: takes a path with or without ".json" and gives its number, or none
// when the name does not fit. The file itself is never opened.
std::optional<int> LevelStealing::LevelNumberOfFile(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    if (name.rfind("level_", 0) != 0) return std::nullopt;
    std::string digits = name.substr(6);
    // At most six digits keeps the value at 999999 or below, so std::stoi cannot overflow, and the
    // digit test rules out signs and spaces. Leading zeros are accepted: "level_007" gives 7.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int n = std::stoi(digits);
    if (n <= 0) return std::nullopt;
    return n;
}

// The steps build on each other: the cells give the groups and the first colours, the goals add
// more colours, the spawn step fills the colours up, and the replacements at the end draw from
// them. The level number affects nothing but the spawn share of extra pieces.
MapInfoOp LevelStealing::ToMapInfoOp(int levelNumber) const {
    MapInfoOp out;

    // Cells, top row first (y = 8), each row from the left; with their portal
    // markings and the layers and markings of their cell codes.
    struct Group {
        int32_t code;
        // Positions are kept instead of pointers because out.a is still growing while the groups
        // are collected, and growth may move its elements.
        std::vector<size_t> cells;  // indices into out.a
        bool used = false;          // taken over by a goal
    };
    std::vector<Group> groups;
    for (size_t r = 0; r < candy.size() && r < size_t(kMapRows); ++r) {
        // The document counts rows downwards and the game upwards: with nine rows, row 0 becomes y
        // = 8 and row 8 becomes y = 0.
        const int32_t y = kMapRows - 1 - int32_t(r);
        for (size_t x = 0; x < candy[r].size() && x < size_t(kMapColumns); ++x) {
            BOTTOM marking = BOTTOM::NONE;
            for (const Portal& p : portals) {
                // The row of the portal is turned over the same way before comparing. A later
                // match overwrites an earlier one, so a cell that is both exit and entrance of the
                // same portal ends up marked as the exit.
                if (p[0][0] == int32_t(x) && kMapRows - 1 - p[0][1] == y) marking = BOTTOM::PORTAL_IN;
                if (p[1][0] == int32_t(x) && kMapRows - 1 - p[1][1] == y) marking = BOTTOM::PORTAL_OUT;
            }
            const int32_t code = candy[r][x];
            // A cell without a tile entry is given code 1, which CellCode treats as an ordinary
            // enabled cell. Grids filled by Read have no such gaps.
            CellKind cell = CellCode(r < tile.size() && x < tile[r].size() ? tile[r][x] : 1);
            auto known = PieceCodes().find(code);
            const Piece& piece = known != PieceCodes().end() ? known->second : kPlainCandy;
            // There is one marking per cell, so a finish takes precedence over a portal. The
            // portal itself is still listed in out.e.
            out.a.push_back(Record(int32_t(x), y, piece.hp, piece.id, piece.type, piece.color, piece.special,
                                   cell.upper, cell.finish ? BOTTOM::DTB_FINISH : marking, cell.enabled));
            // Cells with unlisted codes are grouped by the exact code, although they all look like
            // plain candy at this point. Groups stand in the order their first cell is met from
            // the top row, which later decides between equally suitable ones.
            if (known == PieceCodes().end()) {
                auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.code == code; });
                // Inserting may move the groups, so g is taken again from the result of insert.
                if (g == groups.end()) g = groups.insert(groups.end(), Group{code, {}});
                g->cells.push_back(out.a.size() - 1);
            }
        }
    }
    for (const Portal& p : portals)
        out.e.push_back({PortalPoint{p[0][0], kMapRows - 1 - p[0][1]}, PortalPoint{p[1][0], kMapRows - 1 - p[1][1]}});

    auto kindOf = [](const MapObjectOp& op) { return static_cast<ID>(op.d); };
    // Counts by id alone, whatever the hp, colour or enabled flag, and reads the board as it is at
    // the moment of the call. Pieces replaced for an earlier goal are thus included when a later
    // goal is examined.
    auto countOf = [&](ID id) {
        return int(std::count_if(out.a.begin(), out.a.end(), [&](const MapObjectOp& c) { return kindOf(c) == id; }));
    };

    // The colours the board shows.
    std::vector<COLOR> colours;
    bool cooldown = false;
    for (const MapObjectOp& c : out.a) {
        // Colours of other kinds do not count: a blue DROP_TO_BOT or a red rainbow candy does not
        // bring its colour into the spawn list.
        if (Among(kindOf(c), {ID::CANDY, ID::BALLOON_COLOR, ID::WOOD_BOX_COLOR, ID::CANDY_COOLDOWN, ID::BIRD_CAGE,
                              ID::MUSHROOM_COLOR}))
            AddColour(colours, static_cast<COLOR>(c.f));
        if (kindOf(c) == ID::CANDY_COOLDOWN) cooldown = true;
    }

    // Goals, and the colours they name.
    for (const Goal& g : win_condition) {
        auto known = GoalCodes().find(g[0]);
        const GoalKind& k = known != GoalCodes().end() ? known->second : kNoGoalKind;
        // An unknown goal code is still recorded, with no id. Skipping it would put out.b.a and
        // out.b.b out of step, as a goal and its quantity share one index.
        out.b.a.push_back(Record(0, 0, k.hp, k.id, k.type, k.color, k.special, k.upper, BOTTOM::NONE, true));
        out.b.b.push_back(g[1]);
        if (Among(k.id, {ID::CANDY, ID::BALLOON_COLOR, ID::WOOD_BOX_COLOR, ID::CANDY_CHANGE_COLOR, ID::CANDY_COOLDOWN,
                         ID::MUSHROOM_COLOR}))
            AddColour(colours, k.color);
    }

    // Pieces a goal asks for more of than the board holds must come from the refill.
    const bool balloonMakers = countOf(ID::BALLOON_TREE) > 0 || countOf(ID::RICKSHAW) > 0;
    std::vector<MapObjectOp> extra;
    for (size_t i = 0; i < out.b.a.size(); ++i) {
        ID id = kindOf(out.b.a[i]);
        if (!Among(id, {ID::BALLOON, ID::GHOST, ID::GHOST_MOVING, ID::CANDY_CHANGE_COLOR, ID::CANDY_COOLDOWN}))
            continue;
        // With a goal of 20 balloons and 12 on the board, balloons must be able to spawn; with 20
        // or more they need not.
        if (countOf(id) >= out.b.b[i]) continue;
        // A balloon tree or rickshaw on the board stands in for the refill, so the balloon goal
        // adds no spawn entry.
        if (id == ID::BALLOON && balloonMakers) continue;
        // The whole goal record is taken over, so goal 48 makes balloons with 2 hp spawn.
        extra.push_back(out.b.a[i]);
    }

    // The spawn list.
    if (colours.empty() && extra.empty()) {
        // With no colour and no extra piece known, four fixed colours share the chances equally,
        // 25 each, adding up to 100.
        colours = {COLOR::BLUE, COLOR::GREEN, COLOR::RED, COLOR::YELLOW};
        for (COLOR c : colours) {
            out.c.push_back(PlainCandy(c));
            out.d.push_back(25);
        }
    } else {
        // Repeated draws add nothing, so this goes on until four different colours are present. It
        // relies on the range from BLUE to YELLOW holding at least four. A level that already has
        // more keeps them.
        while (colours.size() < 4) {
            COLOR c = static_cast<COLOR>(Random::Range(EnumValue(COLOR::BLUE), EnumValue(COLOR::YELLOW) + 1));
            AddColour(colours, c);
        }
        const int k = int(extra.size());
        const int e = levelNumber == 5 ? 20 : 10;
        // Each extra kind takes a fixed share and the colours divide the rest, rounded down. With
        // one extra kind, four colours and a level other than 5, that is (100 - 10) / 4 = 22 per
        // colour.
        int s = (100 - k * e) / int(colours.size());
        int c = 0;
        if (cooldown) {
            // The cooldown version of a colour gets a tenth of that colour's share, not an
            // additional one: 22 splits into 2 for cooldown and 20 for plain candy.
            c = s / 10;
            s -= c;
        }
        for (COLOR colour : colours) {
            out.c.push_back(PlainCandy(colour));
            out.d.push_back(s);
        }
        if (cooldown)
            for (COLOR colour : colours) {
                MapObjectOp op = PlainCandy(colour);
                // Differs from the plain candy in its id alone; type, colour and hp stay the same.
                op.d = EnumValue(ID::CANDY_COOLDOWN);
                out.c.push_back(op);
                out.d.push_back(c);
            }
        for (const MapObjectOp& kind : extra) {
            out.c.push_back(kind);
            out.d.push_back(e);
        }
        int sum = 0;
        for (int32_t p : out.d) sum += p;
        // Whatever rounding lost goes to the last entry so that the chances reach 100. Continuing
        // the example, 4 x 20 + 4 x 2 + 10 = 98, and the extra kind rises from 10 to 12. With six
        // colours and nothing else, 6 x 16 = 96 and the last colour gets 20.
        if (sum <= 99) out.d.back() += 100 - sum;
    }

    // Coloured blockers a goal needs more of: one group of unnamed pieces of
    // the right size becomes them.
    for (size_t i = 0; i < out.b.a.size(); ++i) {
        ID id = kindOf(out.b.a[i]);
        if (!Among(id, {ID::BALLOON_COLOR, ID::WOOD_BOX_COLOR, ID::MUSHROOM_COLOR})) continue;
        // The count includes pieces placed for earlier goals, so a second goal for the same kind
        // asks only for what is still lacking.
        const int missing = out.b.b[i] - countOf(id);
        if (missing <= 0) continue;
        // An exact fit is looked for first. Failing that, the first unused smaller group is taken,
        // even if a later one would come closer: 6 missing with groups of 9, 4 and 5 picks the 4
        // and leaves the goal 2 short on the board.
        auto pick = std::find_if(groups.begin(), groups.end(),
                                 [&](const Group& g) { return !g.used && int(g.cells.size()) == missing; });
        if (pick == groups.end())
            pick = std::find_if(groups.begin(), groups.end(),
                                [&](const Group& g) { return !g.used && int(g.cells.size()) <= missing; });
        if (pick == groups.end()) continue;
        // A group given to one goal stays that goal's: no later goal and no
        // colour-changing candies take it back.
        pick->used = true;
        // Position, upper layer and marking stay as the cell code set them; the piece alone is
        // replaced.
        for (size_t cell : pick->cells) {
            MapObjectOp& op = out.a[cell];
            op.c = 1;
            op.d = EnumValue(id);
            op.e = EnumValue(TYPE::BLOCK);
            // Drawn anew for each cell, so one group can turn into pieces of mixed colours.
            op.f = EnumValue(DrawFrom(colours));
            op.g = EnumValue(SPECIAL::NONE);
            // Switches the cell on, even where its cell code had it disabled.
            op.j = 1;
        }
    }

    // A colour-changing candy goal: all groups but the largest become such candies.
    const bool changeGoal = std::any_of(out.b.a.begin(), out.b.a.end(),
                                        [&](const MapObjectOp& g) { return kindOf(g) == ID::CANDY_CHANGE_COLOR; });
    // Pointers are fine here, unlike during the collecting, because no group is added any more.
    std::vector<Group*> open;
    for (Group& g : groups)
        if (!g.used) open.push_back(&g);
    // The number of groups includes those already given to a goal, while the candidates are the
    // open ones. If a single group is open, it counts as the largest and stays plain candy.
    if (changeGoal && groups.size() >= 2 && !open.empty()) {
        Group* largest = open.front();
        for (Group* g : open)
            if (g->cells.size() > largest->cells.size()) largest = g;
        for (Group* g : open) {
            if (g == largest) continue;
            for (size_t cell : g->cells) {
                MapObjectOp& op = out.a[cell];
                op.c = 1;
                op.d = EnumValue(ID::CANDY_CHANGE_COLOR);
                op.e = EnumValue(TYPE::POP);
                op.f = EnumValue(DrawFrom(colours));
                op.g = EnumValue(SPECIAL::NONE);
            }
        }
    }

    out.b.c = move_limit;
    // The fallbacks to 0 matter for a level filled by other means; Read refuses fewer than three
    // thresholds.
    out.b.d = score_target.size() > 0 ? score_target[0] : 0;
    out.b.e = score_target.size() > 1 ? score_target[1] : 0;
    out.b.f = score_target.size() > 2 ? score_target[2] : 0;
    return out;
}

// The board is converted afresh on every call, so its random colours need not match those of an
// earlier Convert or ConvertTo.
bool LevelStealing::Convert(int level, std::string* error) const { return ToMapInfoOp(level).Save(level, error); }

// The level number does not choose the file here, but it must still be right, because level 5
// gives extra pieces a spawn share of 20 instead of 10.
bool LevelStealing::ConvertTo(int level, const std::string& path, std::string* error) const {
    return ToMapInfoOp(level).SaveToJson(path, error);
}
