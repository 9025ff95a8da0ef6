/*
 * Checks how the folder for the player's files is chosen, created and tested for writing, and
 * where the game's own data is found. Locate only works out a path, while Init also makes the
 * folder and remembers it for Get and the paths built on it. That choice is shared by the whole
 * process, so the fixture saves it before each test and puts it back afterwards. ScopedEnv fixes
 * the environment variables a test depends on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/DataDir.h"

namespace fs = std::filesystem;

namespace {

using Env = std::optional<std::string>;

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override { m_Before = DataDir::Get(); }
    void TearDown() override { DataDir::Set(m_Before); }
    TempFolder m_Folder;
    std::string m_Before;
};

TEST_F(DataDirTest, WritableFolderIsChosenInOrder) {
    std::string cwd = fs::current_path().string();
    struct Case {
        const char* label;
        std::string option;
        Env dataDir, xdg, home;
        std::string expected;
    };
    // The option and the game's own variable are used as given, while a path from XDG or home gets
    // a tapfall folder added. In the last case `/xdg/./a/../` first folds to `/xdg` and then
    // becomes `/xdg/tapfall`.
    const std::vector<Case> cases = {
        {"option beats everything", "/opt/x", "/env/dir", "/xdg", "/home/p", "/opt/x"},
        {"variable beats XDG", "", "/env/dir", "/xdg", "/home/p", "/env/dir"},
        {"XDG beats home", "", std::nullopt, "/xdg", "/home/p", "/xdg/tapfall"},
        {"home last", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/tapfall"},
        {"empty variables count as unset", "", "", "", "/home/p", "/home/p/.local/share/tapfall"},
        {"relative XDG is ignored", "", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/tapfall"},
        {"relative option becomes absolute", "saves", std::nullopt, std::nullopt, "/home/p", cwd + "/saves"},
        {"relative variable becomes absolute", "", "here/dir", std::nullopt, "/home/p", cwd + "/here/dir"},
        {"trailing slashes dropped", "/opt/x//", std::nullopt, std::nullopt, "/home/p", "/opt/x"},
        {"dots folded", "", std::nullopt, "/xdg/./a/../", "/home/p", "/xdg/tapfall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // nullopt stands for a variable that is not set and "" for one set to nothing. All three
        // are fixed in each case, so the settings of the machine cannot decide the result.
        ScopedEnv a("TAPFALL_DATA_DIR", c.dataDir), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(DataDir::Locate(c.option), c.expected);
    }
}

TEST_F(DataDirTest, InitMakesTheFolderAndNamesItsFiles) {
    std::string want = m_Folder / "deep/er/tapfall";
    // Starts with old text to show that success clears the error.
    std::string error = "stale";
    ASSERT_TRUE(DataDir::Init(want, &error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(fs::is_directory(want));
    EXPECT_EQ(DataDir::Get(), want);
    EXPECT_EQ(DataDir::StorePath(), want + "/progress.db");
    EXPECT_EQ(DataDir::LogPath(), want + "/tapfall.log");
    EXPECT_EQ(DataDir::LevelsPath(), want + "/levels");
    // Nothing but the folder itself is left behind by the write check.
    EXPECT_TRUE(fs::is_empty(want));
}

TEST_F(DataDirTest, FolderFromTheEnvironmentIsMadeToo) {
    // This variable would win over XDG, so it has to be unset for the folder below to be chosen.
    ScopedEnv a("TAPFALL_DATA_DIR", std::nullopt);
    ScopedEnv x("XDG_DATA_HOME", m_Folder / "xdg");
    ASSERT_TRUE(DataDir::Init());
    EXPECT_EQ(DataDir::Get(), m_Folder / "xdg/tapfall");
    EXPECT_TRUE(fs::is_directory(m_Folder / "xdg/tapfall"));
}

TEST_F(DataDirTest, UnusableFolderGivesAClearErrorAndChangesNothing) {
    WriteFile(m_Folder / "file", "not a folder");
    // Gives Get a known answer, which each failed Init below must leave as it is.
    DataDir::Set("/previous");
    struct Case {
        const char* label;
        std::string folder;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a file in the way", m_Folder / "file", "not a folder"},
        {"a file where a parent should be", m_Folder / "file/sub", "cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(DataDir::Init(c.folder, &error));
        EXPECT_NE(error.find(c.folder), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(DataDir::Get(), "/previous");
        EXPECT_EQ(ReadFile(m_Folder / "file"), "not a folder");
    }
}

TEST_F(DataDirTest, ReadOnlyFolderIsReportedBeforeTheFirstSave) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    std::string folder = m_Folder / "locked";
    fs::create_directories(folder);
    // Mode 0500 lets the owner list and enter the folder but not create files in it.
    chmod(folder.c_str(), 0500);
    std::string problem = DataDir::Prepare(folder);
    // Write permission returns before the checks, so the folder can be cleaned up whatever they
    // find.
    chmod(folder.c_str(), 0700);
    EXPECT_NE(problem.find("cannot write"), std::string::npos) << problem;
    EXPECT_NE(problem.find(folder), std::string::npos) << problem;
}

// With no folder to work with, the message has to point the player to the option that names one.
TEST_F(DataDirTest, NoFolderAtAllIsAnError) { EXPECT_NE(DataDir::Prepare("").find("--data-dir"), std::string::npos); }

TEST_F(DataDirTest, GameDataSitsNextToTheExecutableUnlessOverridden) {
    std::string exeFolder = DataDir::ExecutableFolder();
    ASSERT_FALSE(exeFolder.empty());
    // The running test program is called test_persist, so finding it there shows that the folder
    // is the right one.
    EXPECT_TRUE(fs::exists(fs::path(exeFolder) / "test_persist")) << exeFolder;
    {
        ScopedEnv g("TAPFALL_GAME_DATA", std::nullopt);
        EXPECT_EQ(DataDir::GameData(), exeFolder + "/data");
        EXPECT_EQ(DataDir::MapsArchivePath(), exeFolder + "/data/maps.sqlar");
    }
    {
        // The trailing slash has to be dropped, or the archive path below would contain two in a
        // row.
        ScopedEnv g("TAPFALL_GAME_DATA", "/srv/tapfall/data/");
        EXPECT_EQ(DataDir::GameData(), "/srv/tapfall/data");
        EXPECT_EQ(DataDir::MapsArchivePath(), "/srv/tapfall/data/maps.sqlar");
    }
}

}  // namespace
