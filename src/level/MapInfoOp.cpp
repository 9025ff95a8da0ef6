/*
 * Reads, checks and writes level documents. ParseJson turns text into records with the Read
 * helpers, Check then tests the values, and LoadFromJson joins the two; Load adds the file access
 * and GetLevelInfo chooses between a saved file and the archive. A helper that meets a misfit
 * throws LevelFormatError with the member's path, and ParseJson turns that into plain error text.
 * Messages are logged through Fail at the level that knows where the text came from. Saving runs
 * Check before touching the disk, and the folder kept in Folder() steers both saving and the
 * search for saved levels.
 */
#include "level/MapInfoOp.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "level/LevelSource.h"
#include "platform/DataDir.h"
#include "platform/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The base class is initialised first, so both strings are still whole when the message is built
// and can be moved into the members afterwards. Path "a[3].j" with problem "must be an integer,
// found null" reads: member "a[3].j" must be an integer, found null. An empty path stands for the
// document itself and adds no prefix.
LevelFormatError::LevelFormatError(std::string memberPath, std::string what)
    : std::runtime_error(memberPath.empty() ? what : "member \"" + memberPath + "\" " + what),
      path(std::move(memberPath)),
      problem(std::move(what)) {}

namespace {

// --- reading ---------------------------------------------------------------

std::string Member(const std::string& parent, const char* name) {
    // An empty parent is the document root: "" and "a" give "a", while "b" and "c" give "b.c".
    return parent.empty() ? std::string(name) : parent + "." + name;
}
std::string Index(const std::string& parent, size_t i) { return parent + "[" + std::to_string(i) + "]"; }

// "string", "array of 3", "1.5": enough to see what was found instead.
std::string Found(const json& value) {
    if (value.is_array()) return "an array of " + std::to_string(value.size());
    // A float shows its value, so a number written as 1.0 where an integer is due is refused with
    // "found 1.0".
    if (value.is_number_float()) return value.dump();
    if (value.is_object()) return "an object";
    if (value.is_null()) return "null";
    return std::string("a ") + value.type_name();
}

int32_t ReadInt(const json& value, const std::string& path) {
    // The parser stores non-negative integers as unsigned and negative ones as signed. The
    // unsigned case has to come first, because is_number_integer is true for both and a huge
    // unsigned value would wrap when read as int64_t. So 3000000000 is refused here, while -1 goes
    // to the branch below.
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int32_t>::max()))
            throw LevelFormatError(path, "is " + value.dump() + ", outside the 32-bit integer range");
        return int32_t(v);
    }
    if (value.is_number_integer()) {
        auto v = value.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            throw LevelFormatError(path, "is " + value.dump() + ", outside the 32-bit integer range");
        return int32_t(v);
    }
    throw LevelFormatError(path, "must be an integer, found " + Found(value));
}

void ExpectObject(const json& value, const std::string& path) {
    if (!value.is_object()) {
        if (path.empty()) throw LevelFormatError("", "the document must be a JSON object, found " + Found(value));
        throw LevelFormatError(path, "must be an object, found " + Found(value));
    }
}

const json& ExpectArray(const json& value, const std::string& path) {
    if (!value.is_array()) throw LevelFormatError(path, "must be an array, found " + Found(value));
    return value;
}

// A member that may be missing (then it keeps its zero).
void ReadIntMember(const json& object, const std::string& parent, const char* name, int32_t& out) {
    // A missing member leaves out untouched, so callers must pass a record that already holds its
    // defaults. A member that is present but null does not count as missing: ReadInt refuses it.
    auto it = object.find(name);
    if (it != object.end()) out = ReadInt(*it, Member(parent, name));
}

void ReadRecord(const json& value, const std::string& path, MapObjectOp& op) {
    ExpectObject(value, path);
    ReadIntMember(value, path, "a", op.a);
    ReadIntMember(value, path, "b", op.b);
    ReadIntMember(value, path, "c", op.c);
    ReadIntMember(value, path, "d", op.d);
    ReadIntMember(value, path, "e", op.e);
    ReadIntMember(value, path, "f", op.f);
    ReadIntMember(value, path, "g", op.g);
    ReadIntMember(value, path, "h", op.h);
    ReadIntMember(value, path, "i", op.i);
    ReadIntMember(value, path, "j", op.j);
}

void ReadRecords(const json& object, const std::string& parent, const char* name, std::vector<MapObjectOp>& out) {
    // Clearing before the resize below makes every record a new one, so members missing from the
    // JSON are zero even if the list held records before.
    out.clear();
    auto it = object.find(name);
    if (it == object.end()) return;
    std::string path = Member(parent, name);
    const json& list = ExpectArray(*it, path);
    out.resize(list.size());
    // The paths nest: a bad hit point value in the second spawn kind is reported as "c[1].c".
    for (size_t i = 0; i < list.size(); ++i) ReadRecord(list[i], Index(path, i), out[i]);
}

void ReadInts(const json& object, const std::string& parent, const char* name, std::vector<int32_t>& out) {
    out.clear();
    auto it = object.find(name);
    if (it == object.end()) return;
    std::string path = Member(parent, name);
    const json& list = ExpectArray(*it, path);
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) out.push_back(ReadInt(list[i], Index(path, i)));
}

void ReadTarget(const json& value, const std::string& path, MapTargetOp& op) {
    ExpectObject(value, path);
    // The goal kinds and their quantities are read independently; that both lists have the same
    // length is tested later, in Check.
    ReadRecords(value, path, "a", op.a);
    ReadInts(value, path, "b", op.b);
    ReadIntMember(value, path, "c", op.c);
    ReadIntMember(value, path, "d", op.d);
    ReadIntMember(value, path, "e", op.e);
    ReadIntMember(value, path, "f", op.f);
}

PortalPoint ReadPoint(const json& value, const std::string& path) {
    // Only the shape is tested here. [1, 2, 3] fails with "found an array of 3", while two strings
    // pass this test and are refused by ReadInt under a path such as "e[0][1][0]".
    if (!value.is_array() || value.size() != 2)
        throw LevelFormatError(path, "must be a point [column, row], found " + Found(value));
    return {ReadInt(value[0], Index(path, 0)), ReadInt(value[1], Index(path, 1))};
}

void ReadPortals(const json& object, std::vector<PortalPair>& out) {
    out.clear();
    auto it = object.find("e");
    if (it == object.end()) return;
    const json& list = ExpectArray(*it, "e");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string path = Index("e", i);
        const json& pair = list[i];
        if (!pair.is_array() || pair.size() != 2)
            throw LevelFormatError(path, "must be a portal [[in column, in row], [out column, out row]], found " +
                                             Found(pair));
        // Braced lists are evaluated from left to right, so when both ends are wrong the entry is
        // the one reported.
        out.push_back({ReadPoint(pair[0], Index(path, 0)), ReadPoint(pair[1], Index(path, 1))});
    }
}

void ReadLevel(const json& value, MapInfoOp& op) {
    ExpectObject(value, "");
    ReadRecords(value, "", "a", op.a);
    // The reset matters because ReadTarget leaves missing numbers as they were. A document without
    // "b" therefore parses with no goals and zero moves, and Check refuses it afterwards.
    op.b = MapTargetOp();
    if (auto it = value.find("b"); it != value.end()) ReadTarget(*it, "b", op.b);
    ReadRecords(value, "", "c", op.c);
    ReadInts(value, "", "d", op.d);
    ReadPortals(value, op.e);
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string WithoutExceptionTag(const std::string& what) {
    // Cuts up to and including the first "] ", and leaves a message without such a tag unchanged.
    if (!what.empty() && what.front() == '[') {
        size_t end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

// Coordinates count from 0, so x = kMapColumns is already one past the last column.
bool OnBoard(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < kMapColumns && y < kMapRows; }

std::string Cell(int32_t x, int32_t y) {
    std::string cell(1, '(');
    cell += std::to_string(x);
    cell += ", ";
    cell += std::to_string(y);
    cell += ')';
    return cell;
}

// The string is created on first use, so it is ready even when called during static
// initialisation. The reference lets SetLevelFolder assign to it; an empty string means that no
// folder was set.
std::string& Folder() {
    static std::string folder;
    return folder;
}

// Logs the line and hands the same text to the caller. Code that merely passes a failure on must
// not call this again, or the log would show the problem twice.
void Fail(std::string* error, const std::string& line) {
    Log::Error(line);
    if (error) *error = line;
}

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// --- the JSON mapping ------------------------------------------------------------

void to_json(json& out, const MapObjectOp& op) {
    // The json type sorts object keys, so the members are written from a to j.
    out = json{{"a", op.a}, {"b", op.b}, {"c", op.c}, {"d", op.d}, {"e", op.e},
               {"f", op.f}, {"g", op.g}, {"h", op.h}, {"i", op.i}, {"j", op.j}};
}

void to_json(json& out, const MapTargetOp& op) {
    // The goal records in op.a are converted one by one through the overload above.
    out = json{{"a", op.a}, {"b", op.b}, {"c", op.c}, {"d", op.d}, {"e", op.e}, {"f", op.f}};
}

void to_json(json& out, const MapInfoOp& op) {
    out = json{{"a", op.a}, {"b", op.b}, {"c", op.c}, {"d", op.d}, {"e", op.e}};
}

// The reset makes missing members zero even when the caller passes a used record. A misfit leaves
// as LevelFormatError, with a path that starts at this record: "j", not "a[3].j".
void from_json(const json& in, MapObjectOp& op) {
    op = MapObjectOp();
    ReadRecord(in, "", op);
}

void from_json(const json& in, MapTargetOp& op) {
    op = MapTargetOp();
    ReadTarget(in, "", op);
}

// Reads the form alone. Check is not run, so values outside the playable ranges get through and
// the caller has to ask for it.
void from_json(const json& in, MapInfoOp& op) {
    op = MapInfoOp();
    ReadLevel(in, op);
}

// --- MapInfoOp ---------------------------------------------------------------------

MapInfoOp::MapInfoOp(std::vector<MapObjectOp> cells, MapTargetOp target, std::vector<MapObjectOp> spawn,
                     std::vector<int32_t> percent)
    : a(std::move(cells)), b(std::move(target)), c(std::move(spawn)), d(std::move(percent)) {}

namespace {

// The same ten numbers are judged differently by use: a goal may leave the special type or a
// card's face value open, while a cell or spawn kind describes an actual piece.
enum class RecordUse { Cell, Goal, Spawn };

// Taking the last enumerator itself keeps the printed range in step with the table. A colour of -1
// reads "has f = -1, which is no colour (0 to ...)", ending in the number of that enumerator.
template <class E>
std::string OutOfTable(const char* member, int32_t value, const char* what, E last) {
    return std::string("has ") + member + " = " + std::to_string(value) + ", which is no " + what + " (0 to " +
           std::to_string(EnumValue(last)) + ")";
}

// What is wrong with one record's numbers, or "" when they are playable.
std::string CheckRecord(const MapObjectOp& op, RecordUse use) {
    // These range tests come before the cast to OBJECT_ID below, so the later rules and EnumText
    // see a number within the table. An enumerator added beyond a bound named here is refused
    // until that bound is raised.
    if (op.d < 0 || op.d > EnumValue(OBJECT_ID::OCTOPUS))
        return OutOfTable("d", op.d, "piece kind", OBJECT_ID::OCTOPUS);
    if (op.e < 0 || op.e > EnumValue(OBJECT_TYPE::NONE)) return OutOfTable("e", op.e, "piece class", OBJECT_TYPE::NONE);
    if (op.f < 0 || op.f > EnumValue(OBJECT_COLOR::YELLOW))
        return OutOfTable("f", op.f, "colour", OBJECT_COLOR::YELLOW);
    if (op.g < 0 || op.g > EnumValue(OBJECT_SPECIAL_TYPE::RAINBOW))
        return OutOfTable("g", op.g, "special type", OBJECT_SPECIAL_TYPE::RAINBOW);
    if (op.h < 0 || op.h > EnumValue(OBJECT_UPPER_TYPE::BASKET))
        return OutOfTable("h", op.h, "upper layer", OBJECT_UPPER_TYPE::BASKET);
    if (op.i < 0 || op.i > EnumValue(OBJECT_BOTTOM_TYPE::CLEAR))
        return OutOfTable("i", op.i, "bottom marking", OBJECT_BOTTOM_TYPE::CLEAR);
    const auto kind = static_cast<OBJECT_ID>(op.d);
    // Only a special candy carries a special type; on any other piece it
    // would fire a blast that nothing answers. A goal for special candies
    // of any type leaves it at NONE.
    if (op.g != 0 && kind != OBJECT_ID::SPECIAL_CANDY)
        return "has special type g = " + std::to_string(op.g) + " on a " + EnumText(kind) +
               "; only a SPECIAL_CANDY carries one";
    if (use != RecordUse::Goal && kind == OBJECT_ID::SPECIAL_CANDY && op.g == 0)
        return "is a SPECIAL_CANDY without a special type (g must be 1 to 4)";
    // A card cell with c = 6 fails here, although 6 would pass as hit points. A goal for cards
    // skips this rule and meets just the general range below, so c = 0 is accepted there.
    if (kind == OBJECT_ID::CARD && use != RecordUse::Goal && (op.c < 1 || op.c > kMaxCardValue))
        return "is a card of face value c = " + std::to_string(op.c) + "; cards run from 1 to " +
               std::to_string(kMaxCardValue);
    if (op.c < 0 || op.c > kMaxHitPoints)
        return "has hit points c = " + std::to_string(op.c) + "; a piece has 0 to " + std::to_string(kMaxHitPoints);
    return {};
}

}  // namespace

// Returns the first problem found, so a document with several shows them one at a time. Positions
// and list lengths are tested before the contents of the records, and later steps rely on that.
std::string MapInfoOp::Check() const {
    // Cells: on the board, and each cell described once (a second record
    // would put a second piece on a cell that already has one).
    std::map<std::pair<int32_t, int32_t>, size_t> seen;
    for (size_t k = 0; k < a.size(); ++k) {
        const MapObjectOp& cell = a[k];
        if (!OnBoard(cell.a, cell.b))
            return "cell a[" + std::to_string(k) + "] at " + Cell(cell.a, cell.b) + " lies outside the " +
                   std::to_string(kMapColumns) + " x " + std::to_string(kMapRows) + " board";
        // emplace does not replace an existing entry, so it->second still holds the index of the
        // first record. If a[2] and a[9] share a cell, the message can name both.
        auto [it, fresh] = seen.emplace(std::make_pair(cell.a, cell.b), k);
        if (!fresh)
            return "cells a[" + std::to_string(it->second) + "] and a[" + std::to_string(k) + "] both describe cell " +
                   Cell(cell.a, cell.b);
    }
    if (b.a.size() > size_t(kMaxGoals))
        return "b.a lists " + Count(b.a.size(), "goal", "goals") + ", but the goals panel has only " +
               std::to_string(kMaxGoals) + " slots";
    if (b.a.size() != b.b.size())
        return "b.a lists " + Count(b.a.size(), "goal", "goals") + " but b.b gives " +
               Count(b.b.size(), "quantity", "quantities");
    // The refill draws an index from the percentages; one past the spawn list
    // would name no piece kind.
    size_t spawnKinds = c.empty() ? 4 : c.size();  // an empty list means the four default candies
    // Fewer percentages than kinds are accepted: with three spawn kinds, two percentages pass and
    // four are refused.
    if (d.size() > spawnKinds)
        return "d gives " + Count(d.size(), "spawn percentage", "spawn percentages") + " for " +
               (c.empty() ? std::string("the 4 default spawn candies")
                          : Count(c.size(), "spawn kind", "spawn kinds") + " in c");
    for (size_t k = 0; k < d.size(); ++k)
        if (d[k] < 0 || d[k] > 100)
            return "spawn percentage d[" + std::to_string(k) + "] is " + std::to_string(d[k]) +
                   "; a percentage lies between 0 and 100";
    for (size_t k = 0; k < e.size(); ++k)
        for (size_t end = 0; end < 2; ++end) {
            const PortalPoint& p = e[k][end];
            if (!OnBoard(p[0], p[1]))
                return std::string("portal e[") + std::to_string(k) + "] " + (end == 0 ? "entry" : "exit") + " " +
                       Cell(p[0], p[1]) + " lies outside the " + std::to_string(kMapColumns) + " x " +
                       std::to_string(kMapRows) + " board";
        }
    // Every number within what the game can play and draw: a value beyond
    // these would reach picture lists, counters and score sums unchecked.
    // A cell without a record is part of the board; one recorded with j = 0
    // is a hole. A board of holes only has nothing to play.
    size_t holes = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        if (std::string problem = CheckRecord(a[k], RecordUse::Cell); !problem.empty())
            return "cell a[" + std::to_string(k) + "] " + problem;
        // A hole's other numbers have been checked as well, so j = 0 does not excuse a piece kind
        // outside the table.
        if (a[k].j == 0) ++holes;
    }
    // The first loop has ruled out duplicates and cells off the board, so this count is reached
    // only when each cell has a record with j = 0. A single cell without a record keeps the level
    // playable.
    if (holes == size_t(kMapColumns * kMapRows))
        return "every cell of the board is a hole (j = 0): there is nothing to play";
    for (size_t k = 0; k < b.a.size(); ++k)
        if (std::string problem = CheckRecord(b.a[k], RecordUse::Goal); !problem.empty())
            return "goal b.a[" + std::to_string(k) + "] " + problem;
    for (size_t k = 0; k < c.size(); ++k)
        if (std::string problem = CheckRecord(c[k], RecordUse::Spawn); !problem.empty())
            return "spawn kind c[" + std::to_string(k) + "] " + problem;
    // A document without a target, or without its "c", has 0 moves and ends here.
    if (b.c < 1 || b.c > kMaxMoves)
        return "moves b.c is " + std::to_string(b.c) + "; a level has 1 to " + std::to_string(kMaxMoves) + " moves";
    const int32_t stars[3] = {b.d, b.e, b.f};
    // The letter follows the index: k = 0 gives b.d, k = 1 gives b.e and k = 2 gives b.f.
    for (int k = 0; k < 3; ++k)
        if (stars[k] < 0 || stars[k] > kMaxStarScore)
            return std::string("star score b.") + char('d' + k) + " is " + std::to_string(stars[k]) +
                   "; a star threshold lies between 0 and " + std::to_string(kMaxStarScore);
    for (size_t k = 0; k < b.b.size(); ++k)
        if (b.b[k] < 1 || b.b[k] > kMaxGoalQuantity)
            return "goal quantity b.b[" + std::to_string(k) + "] is " + std::to_string(b.b[k]) +
                   "; a goal asks for 1 to " + std::to_string(kMaxGoalQuantity) + " pieces";
    return {};
}

std::optional<MapInfoOp> MapInfoOp::LoadFromJson(const std::string& text, std::string* error) {
    // ParseJson has filled *error when it returns nothing; the text from Check is added here for
    // documents that parse but break a rule.
    std::optional<MapInfoOp> op = ParseJson(text, error);
    if (!op) return std::nullopt;
    if (std::string problem = op->Check(); !problem.empty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    return op;
}

std::optional<MapInfoOp> MapInfoOp::ParseJson(const std::string& text, std::string* error) {
    MapInfoOp op;
    // A document is text: a NUL byte means the file was cut or mixed with
    // something else, and what follows it must not be read past or ignored.
    if (size_t nul = text.find('\0'); nul != std::string::npos) {
        if (error) *error = "not a level document: a NUL byte at offset " + std::to_string(nul);
        return std::nullopt;
    }
    // The two handlers do not overlap, since LevelFormatError derives from std::runtime_error and
    // not from json::exception. A throw may leave op half filled, but both handlers return
    // nothing, so it is dropped.
    try {
        json document = json::parse(text);
        ReadLevel(document, op);
    } catch (const LevelFormatError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    } catch (const json::exception& e) {
        if (error) *error = "not JSON: " + WithoutExceptionTag(e.what());
        return std::nullopt;
    }
    return op;
}

std::optional<MapInfoOp> MapInfoOp::GetLevelInfo(int level, std::string* error) {
    std::string name = std::to_string(level);
    // A level saved by the editor (or written by the converter) in the data
    // folder's levels/ is played instead of the archive's: that is how a
    // designer play-tests a level just saved. A broken one is reported and the
    // archive's is used.
    if (std::string saved = SavedLevelPath(level); !saved.empty()) {
        std::string problem;
        // Load logs its own failure, and the text in problem is dropped on purpose: the archive
        // may still supply the level, and *error should not be filled when the call succeeds.
        if (std::optional<MapInfoOp> op = Load(saved, &problem)) return op;
    }
    const LevelSource* manager = LevelSource::Get();
    if (!manager || !manager->IsArchiveOpen()) {
        Fail(error, "Level " + name + ": the level archive is not open");
        return std::nullopt;
    }
    // entry follows the document actually read, while name stays the level asked for; the error
    // text below needs both.
    std::string entry = name;
    std::optional<std::string> text = manager->GetMap(entry);
    if (!text) {
        // The fallback covers a missing entry, not a broken one: an entry that exists but fails
        // the check is reported and "base" is not tried.
        entry = "base";
        text = manager->GetMap(entry);
    }
    if (!text) {
        Fail(error,
             "Level " + name + ": the level archive has no entry " + Quoted(name) + " and no fallback entry \"base\"");
        return std::nullopt;
    }
    std::string problem;
    std::optional<MapInfoOp> op = LoadFromJson(*text, &problem);
    if (!op) {
        std::string where = "Level archive entry " + Quoted(entry);
        // If level 12 has no entry and "base" is broken, the line begins: Level archive entry
        // "base" (used for level 12).
        if (entry != name) where += " (used for level " + name + ")";
        Fail(error, where + ": " + problem);
    }
    return op;
}

std::optional<MapInfoOp> MapInfoOp::Load(const std::string& path, std::string* error) {
    std::string where = "Level file " + Quoted(path) + ": ";
    std::error_code ec;
    // On Linux a folder can be opened like a file and fails only on reading, so it is caught first
    // with a clearer message. A path that does not exist gives false here and is reported by the
    // open below.
    if (fs::is_directory(path, ec)) {
        Fail(error, where + "is a folder, not a file");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, where + "cannot be read: " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets the fail bit on text, not on in, so it passes the test below and is
    // refused by the parser as not being JSON.
    text << in.rdbuf();
    if (in.bad()) {
        Fail(error, where + "cannot be read: " + std::strerror(errno));
        return std::nullopt;
    }
    std::string problem;
    std::optional<MapInfoOp> op = LoadFromJson(text.str(), &problem);
    // LoadFromJson does not log, so this is the single place where a broken file is reported with
    // its path.
    if (!op) Fail(error, where + problem);
    return op;
}

// The outline is put together by hand because dump without an indent writes everything on one
// line. Cells and spawn kinds get a line per record, while the target stays on one line, goals
// included.
std::string MapInfoOp::ToJsonText() const {
    auto records = [](const std::vector<MapObjectOp>& list) {
        if (list.empty()) return std::string("[]");
        std::string out = "[\n";
        for (size_t k = 0; k < list.size(); ++k) {
            out += "  " + json(list[k]).dump();
            // JSON allows no comma after the last element: of two records, the first ends in a
            // comma and the second does not.
            out += k + 1 < list.size() ? ",\n" : "\n";
        }
        return out + "]";
    };
    std::string out = "{\n";
    out += "\"a\": " + records(a) + ",\n";
    out += "\"b\": " + json(b).dump() + ",\n";
    out += "\"c\": " + records(c) + ",\n";
    out += "\"d\": " + json(d).dump() + ",\n";
    out += "\"e\": " + json(e).dump() + "\n";
    return out + "}\n";
}

bool MapInfoOp::SaveToJson(const std::string& path, std::string* error) const {
    std::string where = "Cannot save level file " + Quoted(path) + ": ";
    // Checked before any folder or file is made, so a refused definition leaves the disk
    // untouched.
    if (std::string problem = Check(); !problem.empty()) {
        Fail(error, where + "the definition is broken: " + problem);
        return false;
    }
    fs::path target(path);
    std::error_code ec;
    // A bare file name such as "7.json" has no parent, and there is no folder to create.
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        // create_directories also returns false when the folder already exists, so the error code
        // is what tells a failure.
        if (ec) {
            Fail(error,
                 where + "cannot make the folder " + Quoted(target.parent_path().string()) + ": " + ec.message());
            return false;
        }
    }
    if (fs::is_directory(target, ec)) {
        Fail(error, where + "a folder of that name is in the way");
        return false;
    }
    // Write beside the old file and swap it in only when the new text is complete.
    fs::path temporary = target;
    // The temporary file lies in the target's folder, which keeps the rename within one file
    // system. The process id separates two programs saving the same level: process 4242 writes
    // "7.json.tmp4242".
    temporary += ".tmp" + std::to_string(::getpid());
    {
        // The enclosing block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            Fail(error, where + std::strerror(errno));
            return false;
        }
        out << ToJsonText();
        // Output is buffered, so without the flush a full disk could show up only when the
        // destructor closes the file, where the error would be lost.
        out.flush();
        if (!out) {
            // close and remove may change errno, so the reason is kept before either runs.
            int err = errno;
            out.close();
            fs::remove(temporary, ec);
            Fail(error, where + "writing failed: " + std::strerror(err));
            return false;
        }
    }
    // The rename replaces an existing file in one step, so readers find either the old document or
    // the new one.
    fs::rename(temporary, target, ec);
    if (ec) {
        // A second error code keeps the outcome of the clean-up from overwriting ec, which the
        // message still needs.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        Fail(error, where + ec.message());
        return false;
    }
    return true;
}

bool MapInfoOp::Save(int level, std::string* error) const {
    std::string path = LevelPath(level);
    if (path.empty()) {
        Fail(error,
             "Cannot save level " + std::to_string(level) + ": no data folder is known (set TAPFALL_DATA_DIR or HOME)");
        return false;
    }
    return SaveToJson(path, error);
}

std::string MapInfoOp::LevelPath(int level) {
    std::string folder = LevelFolder();
    if (folder.empty()) return {};
    return (fs::path(folder) / (std::to_string(level) + ".json")).string();
}

std::string MapInfoOp::SavedLevelPath(int level) {
    // The folder that was set wins, then the data folder already chosen. Unlike LevelFolder, this
    // does not go on to DataDir::Locate.
    std::string folder = !Folder().empty() ? Folder() : DataDir::Get().empty() ? std::string() : DataDir::LevelsPath();
    if (folder.empty()) return {};
    fs::path path = fs::path(folder) / (std::to_string(level) + ".json");
    std::error_code ec;
    // A missing file, a folder of that name or a failed lookup all give "", and GetLevelInfo then
    // turns to the archive.
    return fs::is_regular_file(path, ec) ? path.string() : std::string();
}

// Passing an empty string removes the setting and brings back the default folder.
void MapInfoOp::SetLevelFolder(const std::string& folder) { Folder() = folder; }

std::string MapInfoOp::LevelFolder() {
    if (!Folder().empty()) return Folder();
    if (!DataDir::Get().empty()) return DataDir::LevelsPath();
    // Reached when no folder was set and no data folder was chosen. If this finds nothing either,
    // the empty result makes Save fail with its message about the data folder.
    std::string data = DataDir::Locate();
    if (data.empty()) return {};
    return (fs::path(data) / DataDir::kLevelsFolder).string();
}
