#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SqliteStore.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Runs SQL on a file directly, the way another program (or a damaged copy) would.
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

int64_t RawCount(const std::string& path, const std::string& table) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    sqlite3_stmt* st = nullptr;
    int64_t n = -1;
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override {
        Log::SetStderr(true);
        Device::SetNowOverride(nullptr);
    }
    std::unique_ptr<SqliteStore> Open() { return SqliteStore::OpenOrRecover(m_Path); }
    TempFolder m_Folder;
    std::string m_Path = m_Folder / "progress.db";
};

// ---- values: the same contract for the in-memory store and the file ----

// One value written with one type; read back with every type.
struct Written {
    const char* label;
    std::function<void(IKeyValueStore&)> set;
    std::function<void(IKeyValueStore&)> expect;
};

const std::vector<Written>& WrittenValues() {
    static const std::vector<Written> cases = {
        {"int zero", [](IKeyValueStore& s) { s.SetInt("k", 0); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetInt("k", 7), 0); }},
        {"int min", [](IKeyValueStore& s) { s.SetInt("k", INT_MIN); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetInt("k", 7), INT_MIN); }},
        {"int max", [](IKeyValueStore& s) { s.SetInt("k", INT_MAX); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetInt("k", 7), INT_MAX); }},
        {"float fraction", [](IKeyValueStore& s) { s.SetFloat("k", 0.1f); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetFloat("k", 7), 0.1f); }},
        {"float tiny negative", [](IKeyValueStore& s) { s.SetFloat("k", -3.5e-38f); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetFloat("k", 7), -3.5e-38f); }},
        {"float infinity", [](IKeyValueStore& s) { s.SetFloat("k", std::numeric_limits<float>::infinity()); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetFloat("k", 7), std::numeric_limits<float>::infinity()); }},
        {"float nan", [](IKeyValueStore& s) { s.SetFloat("k", std::numeric_limits<float>::quiet_NaN()); },
         [](IKeyValueStore& s) { EXPECT_TRUE(std::isnan(s.GetFloat("k", 7))); }},
        {"string empty", [](IKeyValueStore& s) { s.SetString("k", ""); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetString("k", "dflt"), ""); }},
        {"string time text", [](IKeyValueStore& s) { s.SetString("k", "2026-12-23T14:05:00"); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetString("k", "dflt"), "2026-12-23T14:05:00"); }},
        {"string utf8 and quotes", [](IKeyValueStore& s) { s.SetString("k", "Ünïcødé 'x' \"y\" ;--"); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetString("k", "dflt"), "Ünïcødé 'x' \"y\" ;--"); }},
        {"string with nul", [](IKeyValueStore& s) { s.SetString("k", "a\0b"s); },
         [](IKeyValueStore& s) { EXPECT_EQ(s.GetString("k", "dflt"), "a\0b"s); }},
    };
    return cases;
}

// A key set as one type and read as another reads as the caller's default.
struct WrongType {
    const char* label;
    std::function<void(IKeyValueStore&)> set;
    std::function<void(IKeyValueStore&)> expect;
};

const std::vector<WrongType>& WrongTypes() {
    static const std::vector<WrongType> cases = {
        {"int read as float and string", [](IKeyValueStore& s) { s.SetInt("k", 3); },
         [](IKeyValueStore& s) {
             EXPECT_EQ(s.GetFloat("k", 1.5f), 1.5f);
             EXPECT_EQ(s.GetString("k", "dflt"), "dflt");
         }},
        {"float read as int and string", [](IKeyValueStore& s) { s.SetFloat("k", 2.f); },
         [](IKeyValueStore& s) {
             EXPECT_EQ(s.GetInt("k", -9), -9);
             EXPECT_EQ(s.GetString("k", "dflt"), "dflt");
         }},
        {"numeric string read as int and float", [](IKeyValueStore& s) { s.SetString("k", "42"); },
         [](IKeyValueStore& s) {
             EXPECT_EQ(s.GetInt("k", -9), -9);
             EXPECT_EQ(s.GetFloat("k", 1.5f), 1.5f);
         }},
        {"retyped key reads only as its new type",
         [](IKeyValueStore& s) {
             s.SetInt("k", 5);
             s.SetString("k", "five");
         },
         [](IKeyValueStore& s) {
             EXPECT_EQ(s.GetInt("k", -9), -9);
             EXPECT_EQ(s.GetString("k", "dflt"), "five");
         }},
        {"missing key", [](IKeyValueStore&) {},
         [](IKeyValueStore& s) {
             EXPECT_EQ(s.GetInt("k", -9), -9);
             EXPECT_EQ(s.GetFloat("k", 1.5f), 1.5f);
             EXPECT_EQ(s.GetString("k", "dflt"), "dflt");
             EXPECT_FALSE(s.HasKey("k"));
         }},
    };
    return cases;
}

TEST_F(SqliteStoreTest, EveryTypeRoundTripsInMemoryAndThroughTheFile) {
    for (const Written& c : WrittenValues()) {
        SCOPED_TRACE(c.label);
        PlayerPrefs::Set(nullptr);
        c.set(PlayerPrefs::Get());
        c.expect(PlayerPrefs::Get());

        fs::remove(m_Path);
        {
            auto store = Open();
            c.set(*store);
            c.expect(*store);
        }
        // A new run of the game reads what the last one wrote.
        auto reopened = Open();
        ASSERT_TRUE(reopened->IsPersistent());
        EXPECT_TRUE(reopened->HasKey("k"));
        c.expect(*reopened);
    }
    PlayerPrefs::Set(nullptr);
}

TEST_F(SqliteStoreTest, WrongTypeReadsTheDefault) {
    for (const WrongType& c : WrongTypes()) {
        SCOPED_TRACE(c.label);
        PlayerPrefs::Set(nullptr);
        c.set(PlayerPrefs::Get());
        c.expect(PlayerPrefs::Get());

        fs::remove(m_Path);
        { c.set(*Open()); }
        c.expect(*Open());
    }
    PlayerPrefs::Set(nullptr);
}

TEST_F(SqliteStoreTest, KeysAreDataNotSql) {
    // Keys are made of level numbers and prefixes, but nothing may break
    // the store whatever they hold.
    const std::vector<std::string> keys = {
        "KEY_NUMBER_STAR_LEVEL_12", "it's", "a\"b", "x'); DROP TABLE prefs; --", "", "%", "_", "ключ"};
    {
        auto store = Open();
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], int(i) + 100);
    }
    auto store = Open();
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i], -1), int(i) + 100) << keys[i];
    // LIKE-style wildcards are not patterns.
    EXPECT_FALSE(store->HasKey("KEY_NUMBER_STAR_LEVEL_1%"));
    EXPECT_EQ(RawCount(m_Path, "prefs"), int64_t(keys.size()));
}

TEST_F(SqliteStoreTest, DeleteKeyAndDeleteAllLast) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetFloat("b", 2);
        store->SetString("c", "3");
        store->DeleteKey("b");
        store->DeleteKey("never-there");
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetFloat("b", -1), -1);
        EXPECT_EQ(store->GetString("c", ""), "3");
        store->DeleteAll();
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("a", 9);  // still usable after clearing
    EXPECT_EQ(store->GetInt("a"), 9);
}

// A batch is one transaction: nothing reaches the file until the outermost
// batch ends, reads in between see its writes (the last one of a key wins,
// a deleted key is gone, a value keeps its type), and then all of it is there.
TEST_F(SqliteStoreTest, ABatchIsSavedInOneCommitAndReadAsWrittenMeanwhile) {
    {
        auto store = Open();
        store->SetInt("kept", 1);
        store->SetString("dropped", "x");
        const long long before = store->Commits();
        EXPECT_EQ(before, 2);
        store->BeginBatch();
        store->SetInt("level", 3);
        store->SetInt("level", 4);
        store->BeginBatch();  // an inner batch saves nothing of its own
        store->SetFloat("volume", 0.5f);
        store->SetString("name", "meadow");
        store->DeleteKey("dropped");
        store->EndBatch();
        store->SetInt("dropped", 7);
        store->DeleteKey("dropped");
        EXPECT_EQ(store->Commits(), before);
        EXPECT_EQ(RawCount(m_Path, "prefs"), 2) << "nothing saved while the batch is open";
        EXPECT_EQ(store->GetInt("level"), 4);
        EXPECT_EQ(store->GetString("level", "d"), "d");
        EXPECT_EQ(store->GetFloat("volume"), 0.5f);
        EXPECT_EQ(store->GetString("name"), "meadow");
        EXPECT_FALSE(store->HasKey("dropped"));
        EXPECT_EQ(store->GetString("dropped", "gone"), "gone");
        EXPECT_TRUE(store->HasKey("kept"));
        store->EndBatch();
        EXPECT_EQ(store->Commits(), before + 1);
        store->EndBatch();  // one too many: nothing happens
        EXPECT_EQ(store->Commits(), before + 1);
        store->BeginBatch();  // left open: the store saves it when it closes
        store->SetInt("late", 5);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->GetString("name"), "meadow");
    EXPECT_FALSE(store->HasKey("dropped"));
    EXPECT_EQ(store->GetInt("late"), 5);
}

// PlayerPrefs::Batch gathers the writes of whatever store is in use.
TEST_F(SqliteStoreTest, APlayerPrefsBatchGathersTheStoresWrites) {
    auto owned = Open();
    SqliteStore* store = owned.get();
    PlayerPrefs::Set(std::move(owned));
    {
        PlayerPrefs::Batch batch;
        for (int i = 0; i < 10; ++i) PlayerPrefs::SetInt("slot" + std::to_string(i), i);
        EXPECT_EQ(PlayerPrefs::GetInt("slot9"), 9);
        EXPECT_EQ(store->Commits(), 0);
    }
    EXPECT_EQ(store->Commits(), 1);
    PlayerPrefs::Set(nullptr);
    EXPECT_EQ(RawCount(m_Path, "prefs"), 10);
}

TEST_F(SqliteStoreTest, MakesMissingFolders) {
    std::string deep = m_Folder / "a/b/c/progress.db";
    {
        auto store = SqliteStore::OpenOrRecover(deep);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Path(), deep);
        store->SetInt("key_current_level", 12);
    }
    EXPECT_EQ(SqliteStore::OpenOrRecover(deep)->GetInt("key_current_level"), 12);
}

TEST_F(SqliteStoreTest, StoreIsOneReadableTable) {
    {
        auto store = Open();
        store->SetInt("LifeRefill", 4);
        store->SetString("LastTimeAddLifeRefill", "2026-12-23T14:05:00");
    }
    // The file is ordinary SQLite that a developer can look into.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(m_Path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr), SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "|" +
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 1)) + "|" +
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"LastTimeAddLifeRefill|string|2026-12-23T14:05:00", "LifeRefill|int|4"}));
}

// ---- a returned write survives the process being killed ----

TEST_F(SqliteStoreTest, ReturnedWritesSurviveKill9) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child: a game that writes and reports each write once it has
        // returned; it never closes the store, it is killed.
        close(fds[0]);
        auto store = SqliteStore::OpenOrRecover(m_Path);
        store->SetString("LastTimeAddLifeRefill", "2026-12-23T14:05:00");
        for (int i = 1;; ++i) {
            store->SetInt("key_current_level", i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    close(fds[1]);
    int last = 0;
    while (last < 40) {
        int got = 0;
        ASSERT_EQ(read(fds[0], &got, sizeof got), ssize_t(sizeof got)) << "the writer stopped early";
        last = got;
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(store->MovedAsidePath().empty()) << "a killed writer must not look like a damaged store";
    EXPECT_GE(store->GetInt("key_current_level", 0), last);
    EXPECT_EQ(store->GetString("LastTimeAddLifeRefill", ""), "2026-12-23T14:05:00");
}

// ---- damaged files are moved aside, never lost ----

struct Damage {
    const char* label;
    std::function<void(const std::string& path)> make;
    // Checks that the moved-aside file still holds what it held.
    std::function<void(const std::string& aside)> stillThere;
};

std::string RandomBytes(size_t n) {
    std::mt19937 rng(1234);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng());
    return s;
}

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> cases = {
        {"random bytes", [](const std::string& p) { WriteFile(p, RandomBytes(4096)); },
         [](const std::string& aside) { EXPECT_EQ(ReadFile(aside), RandomBytes(4096)); }},
        {"text file", [](const std::string& p) { WriteFile(p, "key_current_level=12\n"); },
         [](const std::string& aside) { EXPECT_EQ(ReadFile(aside), "key_current_level=12\n"); }},
        {"another program's database",
         [](const std::string& p) {
             RawExec(p, "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('ann', 5), ('bo', 7);");
         },
         [](const std::string& aside) { EXPECT_EQ(RawCount(aside, "scores"), 2); }},
        {"our table name with other columns",
         [](const std::string& p) {
             RawExec(p, "CREATE TABLE prefs(k TEXT, v TEXT); INSERT INTO prefs VALUES('a','b');");
         },
         [](const std::string& aside) { EXPECT_EQ(RawCount(aside, "prefs"), 1); }},
        {"our table next to a foreign one",
         [](const std::string& p) {
             RawExec(p,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                     "CREATE TABLE extra(x); INSERT INTO extra VALUES(1);");
         },
         [](const std::string& aside) { EXPECT_EQ(RawCount(aside, "extra"), 1); }},
        {"damaged pages",
         [](const std::string& p) {
             RawExec(p,
                     "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                     "value) WITHOUT ROWID;");
             std::string fill;
             for (int i = 0; i < 200; ++i)
                 fill += "INSERT INTO prefs VALUES('KEY_NUMBER_STAR_LEVEL_" + std::to_string(i) + "', 'int', 3);";
             RawExec(p, fill);
             // Scribble over the second page, where the table's rows begin.
             std::string bytes = ReadFile(p);
             ASSERT_GT(bytes.size(), 4096u);
             for (size_t i = 1024; i < 2048; ++i) bytes[i] = char(0xA5);
             WriteFile(p, bytes);
         },
         [](const std::string& aside) { EXPECT_GT(fs::file_size(aside), 4096u); }},
    };
    return cases;
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndDefaultsAreUsed) {
    // A fixed clock names the moved file predictably.
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 23;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_isdst = -1;
    auto fixed = Device::Clock::from_time_t(std::mktime(&when));
    Device::SetNowOverride([fixed] { return fixed; });

    for (const Damage& c : Damages()) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        std::string path = folder / "progress.db";
        c.make(path);

        LogCapture log;
        {
            auto store = SqliteStore::OpenOrRecover(path);
            ASSERT_TRUE(store->IsPersistent());
            EXPECT_EQ(store->MovedAsidePath(), path + ".corrupt-20261223-140500");
            // Defaults, and the fresh store takes writes.
            EXPECT_EQ(store->GetInt("key_current_level", 1), 1);
            EXPECT_FALSE(store->HasKey("KEY_NUMBER_STAR_LEVEL_1"));
            store->SetInt("key_current_level", 3);
        }
        const std::string aside = path + ".corrupt-20261223-140500";
        ASSERT_TRUE(fs::exists(aside));
        c.stillThere(aside);

        int mentions = 0;
        for (const std::string& line : log.lines)
            if (line.find(path) != std::string::npos && line.find(aside) != std::string::npos) ++mentions;
        EXPECT_EQ(mentions, 1) << "one log line names the damaged file and where it went";

        // The fresh store is ours now: the next start reads it without moving anything.
        log.Clear();
        auto again = SqliteStore::OpenOrRecover(path);
        EXPECT_TRUE(again->MovedAsidePath().empty());
        EXPECT_EQ(again->GetInt("key_current_level", 1), 3);
        EXPECT_FALSE(log.Contains("corrupt"));
    }
}

TEST_F(SqliteStoreTest, SecondDamageInTheSameSecondKeepsTheFirstCopy) {
    auto fixed = Device::Clock::now();
    Device::SetNowOverride([fixed] { return fixed; });
    WriteFile(m_Path, "first damaged copy");
    std::string firstAside = Open()->MovedAsidePath();
    WriteFile(m_Path, "second damaged copy");
    std::string secondAside = Open()->MovedAsidePath();
    ASSERT_FALSE(firstAside.empty());
    ASSERT_FALSE(secondAside.empty());
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(ReadFile(firstAside), "first damaged copy");
    EXPECT_EQ(ReadFile(secondAside), "second damaged copy");
}

TEST_F(SqliteStoreTest, EmptyFileIsANewStoreNotDamage) {
    WriteFile(m_Path, "");
    auto store = Open();
    EXPECT_TRUE(store->MovedAsidePath().empty());
    store->SetInt("key_first_time", 1);
    EXPECT_EQ(store->GetInt("key_first_time"), 1);
}

TEST_F(SqliteStoreTest, StoreLockedByAnotherCopyIsLeftAlone) {
    {
        auto store = Open();
        store->SetInt("key_current_level", 44);
    }
    // Another copy of the game holding the file locked must not make this one
    // throw the progress away as damaged.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(m_Path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "UPDATE prefs SET value = value WHERE key = 'key_current_level';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->MovedAsidePath().empty());
        EXPECT_TRUE(log.Contains(m_Path));
        // Still a working store for this run.
        store->SetInt("key_current_level", 2);
        EXPECT_EQ(store->GetInt("key_current_level"), 2);
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    for (auto& entry : fs::directory_iterator(m_Folder.Path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    EXPECT_EQ(Open()->GetInt("key_current_level"), 44);
}

TEST_F(SqliteStoreTest, FolderThatCannotBeMadeFallsBackToMemory) {
    WriteFile(m_Folder / "blocker", "a file where a folder should be");
    LogCapture log;
    auto store = SqliteStore::OpenOrRecover(m_Folder / "blocker/progress.db");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(m_Folder / "blocker"));
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k"), "v");
    EXPECT_EQ(ReadFile(m_Folder / "blocker"), "a file where a folder should be");
}

// A small disk of its own (a tmpfs), so that a full or read-only disk can be
// played out for real. Mounting needs root; elsewhere the tests say so and skip.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size) {
        std::string options = "size=" + size;
        m_Mounted = ::mount("tmpfs", m_Folder.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_Mounted) ::umount2(m_Folder.Path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_Mounted; }
    bool SetReadOnly(bool readOnly) {
        unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", m_Folder.Path().c_str(), "tmpfs", flags, nullptr) == 0;
    }
    // Writes a file until the disk has no room left.
    void Fill() {
        std::string block(4096, 'x');
        FILE* f = std::fopen((m_Folder / "filler").c_str(), "wb");
        if (!f) return;
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    void Free() { std::remove((m_Folder / "filler").c_str()); }
    std::string operator/(const std::string& name) const { return m_Folder / name; }
    const std::string& Path() const { return m_Folder.Path(); }

private:
    TempFolder m_Folder;
    bool m_Mounted = false;
};

// Collects what the store asks to tell the player.
struct ToldPlayer {
    ToldPlayer() {
        // What earlier tests in this program said with no one listening is not ours.
        PlayerPrefs::SetProblemListener([](const std::string&) {});
        PlayerPrefs::SetProblemListener([this](const std::string& message) { messages.push_back(message); });
    }
    ~ToldPlayer() { PlayerPrefs::SetProblemListener({}); }
    std::vector<std::string> messages;
};

TEST(SqliteStoreDiskTest, AFullDiskKeepsTheGameGoingTellsThePlayerOnceAndSavesLater) {
    SmallDisk disk("256k");
    if (!disk.Mounted()) GTEST_SKIP() << "needs a small tmpfs, which only root may mount";
    std::string path = disk / "progress.db";
    ToldPlayer told;
    {
        auto store = SqliteStore::OpenOrRecover(path);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("key_current_level", 4);
        disk.Fill();
        LogCapture log;
        std::string big(64 * 1024, 's');  // surely more than what is left
        store->SetString("history", big);
        store->SetInt("key_current_level", 5);
        EXPECT_EQ(store->PendingWrites(), 2u);
        EXPECT_EQ(store->GetInt("key_current_level"), 5) << "the run reads what it wrote";
        EXPECT_EQ(store->GetString("history"), big);
        EXPECT_TRUE(store->HasKey("history"));
        ASSERT_EQ(told.messages.size(), 1u) << "told once, not once per failed write";
        EXPECT_NE(told.messages[0].find("could not be saved"), std::string::npos);

        disk.Free();
        store->SetInt("lives", 3);  // the next write saves what waited too
        EXPECT_EQ(store->PendingWrites(), 0u);
        EXPECT_TRUE(log.Contains("saved now"));
    }
    auto reopened = SqliteStore::OpenOrRecover(path);
    EXPECT_EQ(reopened->GetInt("key_current_level"), 5);
    EXPECT_EQ(reopened->GetInt("lives"), 3);
    EXPECT_EQ(reopened->GetString("history").size(), 64u * 1024);
    EXPECT_EQ(told.messages.size(), 1u);
}

// A batch that cannot be saved leaves nothing half written: its writes wait
// like any failed write, are read back, and are saved once there is room.
TEST(SqliteStoreDiskTest, ABatchOnAFullDiskWaitsWholeAndIsSavedLater) {
    SmallDisk disk("256k");
    if (!disk.Mounted()) GTEST_SKIP() << "needs a small tmpfs, which only root may mount";
    std::string path = disk / "progress.db";
    ToldPlayer told;
    {
        auto store = SqliteStore::OpenOrRecover(path);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("key_current_level", 4);
        store->SetInt("old", 1);
        disk.Fill();
        LogCapture log;
        std::string big(64 * 1024, 's');
        store->BeginBatch();
        store->SetInt("key_current_level", 5);
        store->SetString("history", big);
        store->EndBatch();
        EXPECT_GE(store->PendingWrites(), 1u);
        EXPECT_EQ(store->GetInt("key_current_level"), 5);
        EXPECT_EQ(store->GetString("history"), big);
        EXPECT_EQ(told.messages.size(), 1u);

        disk.Free();
        store->SetInt("lives", 3);
        EXPECT_EQ(store->PendingWrites(), 0u);
    }
    auto reopened = SqliteStore::OpenOrRecover(path);
    EXPECT_EQ(reopened->GetInt("key_current_level"), 5);
    EXPECT_EQ(reopened->GetString("history").size(), 64u * 1024);
    EXPECT_EQ(reopened->GetInt("lives"), 3);
}

TEST(SqliteStoreDiskTest, AReadOnlyStoreIsReadNeverMovedAsideAndThePlayerIsTold) {
    SmallDisk disk("1m");
    if (!disk.Mounted()) GTEST_SKIP() << "needs a small tmpfs, which only root may mount";
    std::string path = disk / "progress.db";
    {
        auto store = SqliteStore::OpenOrRecover(path);
        store->SetInt("key_current_level", 31);
        store->SetString("name", "kept");
    }
    std::string before = ReadFile(path);
    ASSERT_TRUE(disk.SetReadOnly(true));
    {
        ToldPlayer told;
        LogCapture log;
        auto store = SqliteStore::OpenOrRecover(path);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->ReadOnlyPath(), path);
        EXPECT_TRUE(store->MovedAsidePath().empty());
        EXPECT_EQ(store->GetInt("key_current_level"), 31) << "the player's progress is there";
        EXPECT_EQ(store->GetString("name"), "kept");
        store->SetInt("key_current_level", 32);  // plays on in memory
        EXPECT_EQ(store->GetInt("key_current_level"), 32);
        ASSERT_EQ(told.messages.size(), 1u);
        EXPECT_NE(told.messages[0].find("read-only"), std::string::npos);
        EXPECT_TRUE(log.Contains(path));
    }
    ASSERT_TRUE(disk.SetReadOnly(false));
    for (auto& entry : fs::directory_iterator(disk.Path()))
        EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(SqliteStore::OpenOrRecover(path)->GetInt("key_current_level"), 31);
}

// What is said before the game listens waits for it.
TEST(PlayerPrefsProblems, AProblemReportedBeforeAnyListenerReachesTheFirstOne) {
    PlayerPrefs::SetProblemListener({});
    PlayerPrefs::ReportProblem("early");
    std::vector<std::string> heard;
    PlayerPrefs::SetProblemListener([&](const std::string& m) { heard.push_back(m); });
    PlayerPrefs::ReportProblem("late");
    PlayerPrefs::SetProblemListener({});
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late"}));
}

}  // namespace
