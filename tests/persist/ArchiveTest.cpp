/*
 * Checks the map packer and the archive reader against each other and against databases written by
 * hand. RunPacker starts the packer as a child process, and AssetArchive then opens what it wrote,
 * while StoredCompressed looks at the raw rows to see how an entry is kept. Most tests work on
 * files in the fixture's temporary folder. The last one compares the archive made by the build
 * with the documents in the source tree, so that target has to be built first.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Archive.h"
#include "platform/Log.h"

// POSIX leaves it to the program to declare this variable. It is handed to posix_spawn so that the
// packer runs with the environment of the test.
extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kPacker = std::string(TAPFALL_BIN_DIR) + "/tapfall-packmaps";

// Runs the packer with `args`; returns its exit status and what it printed on stderr.
int RunPacker(const std::vector<std::string>& args, std::string* errors, const TempFolder& scratch) {
    // By convention the first argument is the program's own path, and the caller's arguments
    // follow it.
    std::vector<std::string> all = {kPacker};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so the list must be complete by now and stay
    // unchanged until the spawn call returns.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string errFile = scratch / "packer.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions take effect in the child only, so the test's own stderr is left alone.
    // O_TRUNC drops the messages of an earlier run, since each run in one folder uses the same
    // file.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, kPacker.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // An exit status lies between 0 and 255, so -1 can stand for a packer that did not start or
    // was ended by a signal.
    if (rc != 0) return -1;
    int status = 0;
    // The message file is read only after the child has ended, when everything it printed is
    // there.
    waitpid(pid, &status, 0);
    if (errors) *errors = ReadFile(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How a row is stored: true when its data is shorter than its size (compressed).
bool StoredCompressed(const std::string& archive, const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(archive.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // The stored length is compared with the original size: `{}` kept as it is gives 2 < 2, which
    // is false. Data that is NULL makes the comparison NULL, which reads as 0 and so also counts
    // as not compressed.
    sqlite3_prepare_v2(db, "SELECT length(data) < sz FROM sqlar WHERE name = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    // A column may be read only while the statement stands on a row, so the step comes first. A
    // name that is not in the table gives false.
    bool compressed = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
    // The statement has to go first, because sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return compressed;
}

// A level-sized document: repetitive, so it compresses well.
std::string LevelDocument(int level) {
    std::string cells;
    // Fills a nine by nine grid, with a and b running from 0 to 8 and c from 0 to 5, shifted by
    // the level. Cell 10 of level 12 gets a = 1, b = 1 and c = (70 + 12) % 6 = 4.
    for (int i = 0; i < 81; ++i)
        cells += std::string(i ? "," : "") + "{\"a\":" + std::to_string(i % 9) + ",\"b\":" + std::to_string(i / 9) +
                 ",\"c\":" + std::to_string((i * 7 + level) % 6) + ",\"j\":1}";
    return "{\"level\":" + std::to_string(level) + ",\"a\":[" + cells + "]}";
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        // A fatal failure in SetUp keeps the test body from running, so a packer that was not
        // built shows up as this message alone.
        ASSERT_TRUE(fs::exists(kPacker)) << kPacker << " is missing: build the target tapfall-packmaps";
    }
    void TearDown() override { Log::SetStderr(true); }
    TempFolder m_Folder;
};

TEST_F(ArchiveTest, PackedDocumentsReadBackByBareName) {
    fs::create_directories(m_Folder / "maps");
    fs::create_directories(m_Folder / "more");
    const std::string base = "{}";
    const std::string tiny = "{\"b\":1}";
    WriteFile(m_Folder / "maps/base.json", base);
    WriteFile(m_Folder / "maps/12.json", LevelDocument(12));
    WriteFile(m_Folder / "more/7.json", tiny);
    std::string out = m_Folder / "maps.sqlar";
    std::string errors;
    ASSERT_EQ(RunPacker({out, m_Folder / "maps/base.json", m_Folder / "maps/12.json", m_Folder / "more/7.json"},
                        &errors, m_Folder),
              0)
        << errors;

    std::string error;
    auto archive = AssetArchive::Open(out, &error);
    ASSERT_TRUE(archive) << error;
    // The names are sorted as text, not as numbers, which puts "12" before "7". Folder and
    // extension are gone, although the inputs came from two folders.
    EXPECT_EQ(archive->List(), (std::vector<std::string>{"12", "7", "base"}));
    EXPECT_EQ(archive->Read("12"), LevelDocument(12));
    EXPECT_EQ(archive->Read("7"), tiny);
    EXPECT_EQ(archive->Read("base"), base);
    // A name has to match exactly, including its case, and may carry neither folder nor extension.
    for (const char* absent : {"13", "12.json", "maps/12", "", "BASE"}) EXPECT_FALSE(archive->Read(absent)) << absent;

    // Big documents are compressed; ones that would grow are stored as they are.
    EXPECT_TRUE(StoredCompressed(out, "12"));
    // Two bytes cannot shrink: the header and checksum of a zlib stream alone take six.
    EXPECT_FALSE(StoredCompressed(out, "base"));
}

TEST_F(ArchiveTest, ReadsArchivesMadeByTheSqliteShell) {
    // The same layout written by hand, as `sqlite3 -A` writes it: a folder row
    // without data, a stored row, and a row compressed with zlib.
    std::string out = m_Folder / "hand.sqlar";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(out.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB);"
                           "INSERT INTO sqlar VALUES('maps', 16877, 0, 0, NULL);"
                           "INSERT INTO sqlar VALUES('base', 33188, 0, 2, CAST('{}' AS BLOB));"
                           "INSERT INTO sqlar VALUES('empty', 33188, 0, 0, x'');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto archive = AssetArchive::Open(out);
    ASSERT_TRUE(archive);
    // The folder row has NULL data and is left out, while the empty file has a blob of length zero
    // and is listed. Read keeps the same distinction below: empty text for one, nothing for the
    // other.
    EXPECT_EQ(archive->List(), (std::vector<std::string>{"base", "empty"}));
    EXPECT_EQ(archive->Read("base"), "{}");
    EXPECT_EQ(archive->Read("empty"), "");
    EXPECT_FALSE(archive->Read("maps")) << "a folder has no text";
}

TEST_F(ArchiveTest, DamagedEntryReadsAsNothingWithALogLine) {
    std::string out = m_Folder / "bad.sqlar";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(out.c_str(), &db), SQLITE_OK);
    // Claims 500 bytes but holds 4 that are no zlib stream.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB);"
                           "INSERT INTO sqlar VALUES('3', 33188, 0, 500, x'deadbeef');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto archive = AssetArchive::Open(out);
    // One bad row does not stop the archive from opening; the damage shows only when that entry is
    // read.
    ASSERT_TRUE(archive);
    // The capture has to exist before the read, or the log line would be missed.
    LogCapture log;
    EXPECT_FALSE(archive->Read("3"));
    EXPECT_TRUE(log.Contains(out));
    EXPECT_TRUE(log.Contains("\"3\""));
}

TEST_F(ArchiveTest, MissingOrBrokenArchiveNamesTheFile) {
    struct Case {
        const char* label;
        const char* file;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"missing", "none.sqlar", [](const std::string&) {}},
        {"a folder", "dir.sqlar", [](const std::string& p) { fs::create_directories(p); }},
        {"random bytes", "noise.sqlar",
         [](const std::string& p) {
             std::string bytes;
             // The bytes follow a fixed formula, starting 7, 138, 13, so a failure repeats exactly
             // on the next run.
             for (int i = 0; i < 3000; ++i) bytes += char((i * 131 + 7) & 0xff);
             WriteFile(p, bytes);
         }},
        {"empty file", "empty.sqlar", [](const std::string& p) { WriteFile(p, ""); }},
        {"database without the archive table", "other.sqlar",
         [](const std::string& p) {
             // This is a sound SQLite database, so it is the absence of the sqlar table that must
             // make Open fail. The empty file above is much the same case, as SQLite takes it for
             // a database without tables.
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE files(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = m_Folder / c.file;
        c.make(path);
        std::string error;
        EXPECT_EQ(AssetArchive::Open(path, &error), nullptr);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(AssetArchive::Open(path), nullptr) << "the error text is optional";
    }
}

TEST_F(ArchiveTest, PackerRefusesBadInputAndKeepsTheOldArchive) {
    std::string out = m_Folder / "maps.sqlar";
    WriteFile(m_Folder / "base.json", "{}");
    ASSERT_EQ(RunPacker({out, m_Folder / "base.json"}, nullptr, m_Folder), 0);
    // The exact bytes are kept, so that any rewrite by a refused run would show, even one that
    // leaves the entries the same.
    const std::string before = ReadFile(out);

    fs::create_directories(m_Folder / "other");
    WriteFile(m_Folder / "broken.json", "{\"a\": [1, 2");
    WriteFile(m_Folder / "list.json", "[1, 2]");
    WriteFile(m_Folder / "other/base.json", "{}");
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string named;  // the file the message must name
    };
    // Each case breaks one thing. In the one with two files for one entry, both inputs are named
    // base.json and would become the entry "base"; the message must name the second.
    const std::vector<Case> cases = {
        {"not JSON", {out, m_Folder / "base.json", m_Folder / "broken.json"}, m_Folder / "broken.json"},
        {"not an object", {out, m_Folder / "list.json"}, m_Folder / "list.json"},
        {"missing input", {out, m_Folder / "nope.json"}, m_Folder / "nope.json"},
        {"two files for one entry",
         {out, m_Folder / "base.json", m_Folder / "other/base.json"},
         m_Folder / "other/base.json"},
        {"output folder missing", {m_Folder / "no/such/maps.sqlar", m_Folder / "base.json"}, m_Folder / "no/such"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string errors;
        // Status 1 means the input or output was refused, and 2, checked at the end, means the
        // command line itself was wrong.
        EXPECT_EQ(RunPacker(c.args, &errors, m_Folder), 1);
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        EXPECT_EQ(ReadFile(out), before);
    }
    // Looks through the folder that holds the archive for temporary files of the refused runs;
    // subfolders are not searched.
    for (auto& entry : fs::directory_iterator(m_Folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();

    std::string usage;
    EXPECT_EQ(RunPacker({}, &usage, m_Folder), 2) << "no archive named is a usage error";
}

TEST_F(ArchiveTest, RepackingReplacesTheWholeArchive) {
    std::string out = m_Folder / "maps.sqlar";
    WriteFile(m_Folder / "1.json", "{\"v\":1}");
    WriteFile(m_Folder / "2.json", "{\"v\":2}");
    ASSERT_EQ(RunPacker({out, m_Folder / "1.json", m_Folder / "2.json"}, nullptr, m_Folder), 0);
    // A level removed from the assets must not linger in the next build.
    WriteFile(m_Folder / "1.json", "{\"v\":11}");
    ASSERT_EQ(RunPacker({out, m_Folder / "1.json"}, nullptr, m_Folder), 0);
    auto archive = AssetArchive::Open(out);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->List(), (std::vector<std::string>{"1"}));
    // Entry 1 was packed in both runs, so its new text shows that the second run replaced it and
    // did not keep the older row.
    EXPECT_EQ(archive->Read("1"), "{\"v\":11}");
}

TEST(MemoryArchiveTest, ReadsWhatItWasGiven) {
    // The names are given out of order, and List must sort them just as it does for an archive on
    // disk. Entry 3 is present with empty text, which differs from the missing entry 4.
    auto archive = AssetArchive::FromMemory({{"base", "{}"}, {"12", "{\"a\":[]}"}, {"3", ""}});
    EXPECT_EQ(archive->List(), (std::vector<std::string>{"12", "3", "base"}));
    EXPECT_EQ(archive->Read("12"), "{\"a\":[]}");
    EXPECT_EQ(archive->Read("3"), "");
    EXPECT_FALSE(archive->Read("4"));
    EXPECT_TRUE(AssetArchive::FromMemory({})->List().empty());
}

}  // namespace

namespace {

TEST(BuiltMapsArchiveTest, HoldsEveryLevelDocumentOfTheAssets) {
    Log::SetStderr(false);
    std::string built = std::string(TAPFALL_BIN_DIR) + "/data/maps.sqlar";
    std::string error;
    auto archive = AssetArchive::Open(built, &error);
    Log::SetStderr(true);
    ASSERT_TRUE(archive) << error << " (build the target tapfall_maps)";
    std::vector<std::string> expected;
    for (auto& entry : fs::directory_iterator(std::string(TAPFALL_SOURCE_DIR) + "/assets/maps")) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        expected.push_back(name);
        std::optional<std::string> packed = archive->Read(name);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(packed) << name << " is not in the archive: it is older than the assets";
        // Compared inside EXPECT_TRUE, a mismatch prints the name and not two whole documents.
        EXPECT_TRUE(*packed == ReadFile(entry.path().string())) << name << " differs from its document";
    }
    // A directory is walked in no particular order, while List returns its names sorted as text.
    std::sort(expected.begin(), expected.end());
    // The loop shows that each document is packed; equal lists also rule out entries whose
    // document has since been deleted.
    EXPECT_EQ(archive->List(), expected);
    EXPECT_TRUE(archive->Read("base")) << "the fallback document must be there";
}

}  // namespace
