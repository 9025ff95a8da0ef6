// Finding a level's document in the level archive, writing definitions into
// the level folder, and reading a definition from a loose file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "level/MapInfo.h"
#include "platform/Archive.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/GameManager.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) { return std::string(TAPFALL_FIXTURES) + "/level/" + name; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A small document whose move count tells which entry was read.
std::string LevelWithMoves(int moves) {
    return R"({"a": [{"a":0,"b":0,"c":1,"d":1,"j":1}], "b": {"a": [{"c":1,"d":1,"f":5}], "b": [10], "c": )" +
           std::to_string(moves) + "}}";
}

class LevelLookup : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    // The game manager opens the real archive when it is made (and logs when
    // that fails); the tests make it first and then give it their own.
    static void UseArchive(std::map<std::string, std::string> entries) {
        GameManager::Instance()->bundle = AssetArchive::FromMemory(std::move(entries));
    }
    static void UseNoArchive() { GameManager::Instance()->bundle.reset(); }
};

TEST_F(LevelLookup, ReadsTheEntryNamedByTheLevelNumberElseBase) {
    UseArchive({{"base", LevelWithMoves(30)},
                {"1", LevelWithMoves(1)},
                {"7", LevelWithMoves(7)},
                {"08", LevelWithMoves(99)},  // never asked for: names carry no leading zeros
                {"1600", LevelWithMoves(160)}});
    struct Case {
        int level;
        int moves;
    };
    for (Case c : {Case{1, 1}, Case{7, 7}, Case{1600, 160}, Case{8, 30}, Case{1601, 30}, Case{2, 30}, Case{0, 30},
                   Case{-7, 30}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LogCapture log;
        std::optional<MapInfo> info = MapInfo::GetLevelInfo(c.level);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->m_MapTarget.m_Moves, c.moves);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();  // the fallback is silent
    }
}

struct UnavailableCase {
    const char* name;
    bool archiveOpen;
    std::map<std::string, std::string> entries;
    int level;
    std::vector<std::string> reported;  // every piece must be in the one log line
};

void PrintTo(const UnavailableCase& c, std::ostream* out) { *out << c.name; }

class UnavailableLevel : public LevelLookup, public ::testing::WithParamInterface<UnavailableCase> {};

// A level that cannot be had is nothing, with exactly one log line that says
// which entry and what is wrong; the caller decides what to show.
TEST_P(UnavailableLevel, IsNothingWithOneLogLine) {
    const UnavailableCase& c = GetParam();
    if (c.archiveOpen)
        UseArchive(c.entries);
    else
        UseNoArchive();
    LogCapture log;
    std::string error;
    EXPECT_EQ(MapInfo::GetLevelInfo(c.level, &error), std::nullopt);
    ASSERT_EQ(log.lines.size(), 1u);
    for (const std::string& piece : c.reported) EXPECT_TRUE(log.Contains(piece)) << piece << " in " << log.lines[0];
    EXPECT_EQ(error, log.lines[0]);
}

const std::string kNotJson = "{\"a\": [";
const std::string kSixGoals = R"({"b": {"a": [{"d":1},{"d":1},{"d":1},{"d":1},{"d":1},{"d":1}], "b": [1,1,1,1,1,1]}})";

INSTANTIATE_TEST_SUITE_P(
    LevelLookup, UnavailableLevel,
    ::testing::Values(UnavailableCase{"ArchiveNotOpen", false, {}, 3, {"Level 3", "the level archive is not open"}},
                      UnavailableCase{"NoEntryAndNoBase",
                                      true,
                                      {{"1", LevelWithMoves(1)}},
                                      12,
                                      {"Level 12", "no entry \"12\"", "no fallback entry \"base\""}},
                      // A broken entry is not replaced by "base": the level is unavailable.
                      UnavailableCase{"BrokenLevelEntry",
                                      true,
                                      {{"base", LevelWithMoves(30)}, {"12", kNotJson}},
                                      12,
                                      {"entry \"12\"", "not JSON"}},
                      UnavailableCase{"TooManyGoals",
                                      true,
                                      {{"base", LevelWithMoves(30)}, {"4", kSixGoals}},
                                      4,
                                      {"entry \"4\"", "6 goals", "4 slots"}},
                      UnavailableCase{"BrokenBase",
                                      true,
                                      {{"base", R"({"a": [{"a": 9, "b": 0}]})"}},
                                      1601,
                                      {"entry \"base\" (used for level 1601)", "(9, 0) lies outside the 9 x 9 board"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelLookup, FileFormLookupKeepsPortals) {
    UseArchive({{"base", LevelWithMoves(30)}, {"9", ReadFile(Fixture("portals.json"))}});
    std::optional<MapInfoOp> op = MapInfoOp::GetLevelInfo(9);
    ASSERT_TRUE(op);
    ASSERT_EQ(op->e.size(), 1u);
    std::optional<MapInfo> info = MapInfo::GetLevelInfo(9);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_Portals, op->e);
    EXPECT_EQ(info->m_MapTarget.m_Moves, 18);
}

// --- writing -----------------------------------------------------------------------

class LevelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = MakeTempFolder("tapfall-level");
        m_Folder = m_Root / "levels";
        MapInfo::SetLevelFolder(m_Folder.string());
        m_PreviousDataDir = DataDir::Get();
    }
    void TearDown() override {
        MapInfo::SetLevelFolder("");
        DataDir::Set(m_PreviousDataDir);
        fs::remove_all(m_Root);
        Engine::Reset();
    }
    static MapInfo FixtureLevel() {
        std::optional<MapInfo> info = MapInfo::LoadFromFile(Fixture("portals.json"));
        EXPECT_TRUE(info);
        return info.value_or(MapInfo());
    }
    fs::path m_Root, m_Folder;
    std::string m_PreviousDataDir;
};

// Everything comes back in the same order; the portal pairs do not (the
// writer leaves them out) while the cells keep their portal markings.
TEST_F(LevelFolder, SaveAndReloadKeepsEveryListInOrder) {
    MapInfo saved = FixtureLevel();
    ASSERT_FALSE(saved.m_Portals.empty());
    std::string error;
    ASSERT_TRUE(saved.Save(5, &error)) << error;
    ASSERT_TRUE(fs::exists(m_Folder / "5.json"));

    std::optional<MapInfo> back = MapInfo::LoadFromFile((m_Folder / "5.json").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_ListMapObject, saved.m_ListMapObject);
    EXPECT_EQ(back->m_MapTarget, saved.m_MapTarget);
    EXPECT_EQ(back->m_ListSpawn, saved.m_ListSpawn);
    EXPECT_EQ(back->m_Percent, saved.m_Percent);
    EXPECT_TRUE(back->m_Portals.empty());
    EXPECT_EQ(back->m_ListMapObject[0].m_BottomType, OBJECT_BOTTOM_TYPE::PORTAL_IN);
    EXPECT_EQ(back->m_ListMapObject[2].m_BottomType, OBJECT_BOTTOM_TYPE::PORTAL_OUT);
    // The cell stored with "j": 2 is written as 1.
    std::optional<MapInfoOp> raw = MapInfoOp::Load((m_Folder / "5.json").string());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->a[2].j, 1);
}

// Written through the file form directly (as the level converter does), the
// portal pairs are kept.
TEST_F(LevelFolder, FileFormSaveKeepsPortals) {
    std::optional<MapInfoOp> op = MapInfoOp::Load(Fixture("portals.json"));
    ASSERT_TRUE(op);
    ASSERT_TRUE(op->Save(31));
    std::optional<MapInfoOp> back = MapInfoOp::Load((m_Folder / "31.json").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *op);
}

TEST_F(LevelFolder, SavingAgainReplacesTheFileAndLeavesNothingElse) {
    MapInfo level = FixtureLevel();
    ASSERT_TRUE(level.Save(5));
    level.m_MapTarget.m_Moves = 44;
    ASSERT_TRUE(level.Save(5));
    std::optional<MapInfo> back = MapInfo::LoadFromFile((m_Folder / "5.json").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_MapTarget.m_Moves, 44);
    std::vector<std::string> files;
    for (auto& entry : fs::directory_iterator(m_Folder)) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"5.json"});
}

// A definition the game would refuse to load is not written, so the level
// saved before stays playable.
TEST_F(LevelFolder, BrokenDefinitionIsNotWrittenOverTheSavedOne) {
    MapInfo level = FixtureLevel();
    ASSERT_TRUE(level.Save(5));
    std::string before = ReadFile(m_Folder / "5.json");

    MapInfo broken = level;
    broken.m_MapTarget.m_Quantity.pop_back();  // a goal without its quantity
    LogCapture log;
    std::string error;
    EXPECT_FALSE(broken.Save(5, &error));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains((m_Folder / "5.json").string())) << log.lines[0];
    EXPECT_TRUE(log.Contains("b.a lists 2 goals but b.b gives 1 quantity")) << log.lines[0];
    EXPECT_EQ(error, log.lines[0]);
    EXPECT_EQ(ReadFile(m_Folder / "5.json"), before);
}

TEST_F(LevelFolder, UnusableFolderIsReported) {
    fs::create_directories(m_Root);
    std::ofstream(m_Root / "plain-file") << "not a folder";
    MapInfo::SetLevelFolder((m_Root / "plain-file" / "levels").string());
    LogCapture log;
    std::string error;
    EXPECT_FALSE(FixtureLevel().Save(8, &error));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains((m_Root / "plain-file" / "levels" / "8.json").string())) << log.lines[0];

    // a folder standing where the file should go
    MapInfo::SetLevelFolder(m_Folder.string());
    fs::create_directories(m_Folder / "8.json");
    log.Clear();
    EXPECT_FALSE(FixtureLevel().Save(8, &error));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("8.json")) << log.lines[0];
    EXPECT_TRUE(fs::is_directory(m_Folder / "8.json"));
}

TEST_F(LevelFolder, DefaultsToLevelsInTheDataFolder) {
    MapInfo::SetLevelFolder("");
    DataDir::Set(m_Root.string());
    EXPECT_EQ(fs::path(MapInfo::LevelFolder()), m_Root / "levels");
    EXPECT_EQ(fs::path(MapInfoOp::LevelPath(12)), m_Root / "levels" / "12.json");
    ASSERT_TRUE(FixtureLevel().Save(12));
    EXPECT_TRUE(fs::exists(m_Root / "levels" / "12.json"));
}

// --- loose files ---------------------------------------------------------------------

TEST_F(LevelFolder, LooseFileProblemsNameTheFile) {
    fs::create_directories(m_Folder);
    std::ofstream(m_Folder / "wrong.json") << R"({"b": {"c": "twenty"}})";
    struct Case {
        fs::path path;
        std::string problem;
    };
    for (const Case& c : {Case{m_Root / "missing.json", "cannot be read"}, Case{m_Folder, "is a folder"},
                          Case{Fixture("truncated.json"), "not JSON"},
                          Case{m_Folder / "wrong.json", "member \"b.c\" must be an integer"}}) {
        SCOPED_TRACE(c.path.string());
        LogCapture log;
        std::string error;
        EXPECT_EQ(MapInfo::LoadFromFile(c.path.string(), &error), std::nullopt);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.Contains("\"" + c.path.string() + "\"")) << log.lines[0];
        EXPECT_TRUE(log.Contains(c.problem)) << log.lines[0];
        EXPECT_EQ(error, log.lines[0]);
    }
}

}  // namespace

// A level saved in the level folder is played before the archive's entry (the
// editor's play-test relies on it); a broken saved one is reported by name and
// the archive's entry is played instead.
TEST_F(LevelFolder, SavedLevelIsReadBeforeTheArchive) {
    GameManager::Instance()->bundle = AssetArchive::FromMemory({{"base", LevelWithMoves(30)},
                                                                {"4", LevelWithMoves(4)},
                                                                {"6", LevelWithMoves(6)}});
    fs::create_directories(m_Folder);
    std::ofstream(m_Folder / "4.json") << LevelWithMoves(44);
    std::ofstream(m_Folder / "9.json") << LevelWithMoves(99);
    std::ofstream(m_Folder / "6.json") << "{\"a\": [";
    struct Case {
        int level;
        int moves;
        bool reported;
    };
    for (Case c : {Case{4, 44, false}, Case{9, 99, false}, Case{6, 6, true}, Case{5, 30, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LogCapture log;
        std::optional<MapInfo> info = MapInfo::GetLevelInfo(c.level);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->m_MapTarget.m_Moves, c.moves);
        EXPECT_EQ(log.Contains((m_Folder / "6.json").string()), c.reported);
    }
    // Without a chosen folder nothing outside the archive is read.
    MapInfo::SetLevelFolder("");
    DataDir::Set("");
    EXPECT_EQ(MapInfo::GetLevelInfo(4)->m_MapTarget.m_Moves, 4);
}
