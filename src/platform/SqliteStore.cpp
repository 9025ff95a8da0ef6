#include "platform/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>
#include <variant>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/Device.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

constexpr const char*
    kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

// How a file turned out when opened.
enum class OpenState {
    Ready,     // our store (possibly just made), usable
    Damaged,   // not ours or not readable as a database: move it aside
    Unusable,  // could not be used right now, but may be fine: leave it alone
    ReadOnly,  // readable but not writable: read it, never move it
};

struct Opened {
    sqlite3* db = nullptr;
    OpenState state = OpenState::Unusable;
    std::string reason;
};

bool IsDamageCode(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

// Runs one statement that needs no bindings and hands each row to `row`.
// Returns the final sqlite code (SQLITE_DONE when all went well).
template <class Row>
int Query(sqlite3* db, const char* sql, Row&& row) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return sqlite3_extended_errcode(db);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(db);
    sqlite3_finalize(st);
    return rc;
}

std::string Text(sqlite3_stmt* st, int col) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return t ? std::string(t, size_t(sqlite3_column_bytes(st, col))) : std::string();
}

Opened Close(Opened o, OpenState state, std::string reason) {
    sqlite3_close_v2(o.db);
    o.db = nullptr;
    o.state = state;
    o.reason = std::move(reason);
    return o;
}

Opened CloseOnError(Opened o, int rc, const std::string& what) {
    std::string reason = what + ": " + (o.db ? sqlite3_errmsg(o.db) : sqlite3_errstr(rc));
    return Close(std::move(o), IsDamageCode(rc) ? OpenState::Damaged : OpenState::Unusable, reason);
}

// Opens `path` (":memory:" for a store without a file) and makes sure it is
// our store, creating the table in an empty file.
Opened OpenChecked(const std::string& path) {
    Opened o;
    bool inMemory = path == ":memory:";
    if (!inMemory) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return Close(std::move(o), OpenState::Damaged, "not a file");
            // An existing file the game may not read is as good as lost to it;
            // moving it aside keeps it for whoever can. One it may read but
            // not write is the player's progress all the same: it is read,
            // never moved (see OpenReadOnlyCopy).
            if (::access(path.c_str(), R_OK) != 0)
                return Close(std::move(o), OpenState::Damaged, std::string("unreadable: ") + std::strerror(errno));
            if (::access(path.c_str(), W_OK) != 0)
                return Close(std::move(o), OpenState::ReadOnly, std::string("read-only: ") + std::strerror(errno));
        }
    }
    int rc = sqlite3_open_v2(path.c_str(), &o.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return CloseOnError(std::move(o), rc, "cannot open");
    sqlite3_extended_result_codes(o.db, 1);
    // Another copy of the game may hold the file for a moment.
    sqlite3_busy_timeout(o.db, 3000);

    // First the file as a database: random bytes fail here, and so does a
    // database with damaged pages.
    std::string verdict;
    rc = Query(o.db, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        if (verdict.empty()) verdict = Text(st, 0);
    });
    if (rc != SQLITE_DONE) return CloseOnError(std::move(o), rc, "cannot read");
    if (verdict != "ok") return Close(std::move(o), OpenState::Damaged, "damaged: " + verdict);

    // Then the schema: nothing at all (a new file) or exactly our one table.
    bool hasPrefs = false;
    std::string foreign;
    rc = Query(o.db, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* st) {
        std::string type = Text(st, 0), name = Text(st, 1);
        if (type == "table" && name == "prefs")
            hasPrefs = true;
        else if (foreign.empty())
            foreign = type + " " + name;
    });
    if (rc != SQLITE_DONE) return CloseOnError(std::move(o), rc, "cannot read the schema");
    if (!foreign.empty()) return Close(std::move(o), OpenState::Damaged, "not a progress store (has " + foreign + ")");
    if (hasPrefs) {
        std::string columns;
        int keyPk = 0;
        rc = Query(o.db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* st) {
            std::string name = Text(st, 1);
            if (name == "key") keyPk = sqlite3_column_int(st, 5);
            columns += (columns.empty() ? "" : ",") + name;
        });
        if (rc != SQLITE_DONE) return CloseOnError(std::move(o), rc, "cannot read the schema");
        if (columns != "key,type,value" || keyPk != 1)
            return Close(std::move(o), OpenState::Damaged, "not a progress store (prefs has columns " + columns + ")");
    }

    if (!inMemory) {
        // Each set commits on its own; with the write-ahead journal and a full
        // sync, a returned set is on disk. Where the file system cannot share
        // memory for the journal, the rollback journal with full sync is as safe.
        std::string mode;
        rc = Query(o.db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* st) { mode = Text(st, 0); });
        if (rc != SQLITE_DONE) return CloseOnError(std::move(o), rc, "cannot set the journal");
        if (mode != "wal") Log::Warning(path + ": write-ahead journal not available, using " + mode);
        rc = Query(o.db, "PRAGMA synchronous=FULL", [](sqlite3_stmt*) {});
        if (rc != SQLITE_DONE) return CloseOnError(std::move(o), rc, "cannot set full sync");
    }
    if (!hasPrefs) {
        rc = Query(o.db, kCreateTable, [](sqlite3_stmt*) {});
        if (rc != SQLITE_DONE) return CloseOnError(std::move(o), rc, "cannot create the table");
        Query(o.db, "PRAGMA user_version=1", [](sqlite3_stmt*) {});
    }
    o.state = OpenState::Ready;
    return o;
}

std::string Stamp() {
    std::time_t t = Device::Clock::to_time_t(Device::Now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool Exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Moves the damaged file and the journal that belongs to it to a free name
// next to it. The shared-memory index is only a cache and is dropped.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
    std::string base = path + ".corrupt-" + Stamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-journal"); ++n)
        target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        std::string from = path + suffix;
        if (Exists(from) && ::rename(from.c_str(), (target + suffix).c_str()) != 0)
            Log::Warning("Could not move " + from + " next to " + target + ": " + std::strerror(errno));
    }
    ::unlink((path + "-shm").c_str());
    *aside = target;
    return true;
}
}  // namespace

// A copy in memory of a store the game may read but not write (a read-only
// file, folder or disk): the player keeps their progress for the run. Null
// when the file cannot be read as our store either.
static sqlite3* OpenReadOnlyCopy(const std::string& path, std::string* reason) {
    sqlite3* source = nullptr;
    // "immutable" also reads a write-ahead store whose journal index cannot
    // be made next to it.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        std::string uri = "file:" + path + query;
        if (sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            std::string verdict;
            int rc = Query(source, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
                if (verdict.empty()) verdict = Text(st, 0);
            });
            if (rc == SQLITE_DONE && verdict == "ok") break;
            *reason = rc == SQLITE_DONE ? "damaged: " + verdict : std::string(sqlite3_errmsg(source));
        } else {
            *reason = sqlite3_errmsg(source);
        }
        sqlite3_close_v2(source);
        source = nullptr;
    }
    if (!source) return nullptr;
    sqlite3* copy = nullptr;
    sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
    if (backup) sqlite3_backup_finish(backup);
    sqlite3_close_v2(source);
    if (rc != SQLITE_DONE) {
        *reason = std::string("cannot copy: ") + sqlite3_errstr(rc);
        sqlite3_close_v2(copy);
        return nullptr;
    }
    // Only our one table counts; a store that was never written has none yet.
    bool hasPrefs = false;
    Query(copy, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
          [&](sqlite3_stmt*) { hasPrefs = true; });
    if (!hasPrefs) Query(copy, kCreateTable, [](sqlite3_stmt*) {});
    sqlite3_extended_result_codes(copy, 1);
    return copy;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenOrRecover(const std::string& path) {
    auto inMemory = [](const std::string& why) {
        if (!why.empty()) Log::Error(why + "; progress is kept in memory for this run only");
        Opened o = OpenChecked(":memory:");
        auto store = std::unique_ptr<SqliteStore>(new SqliteStore(o.db, ""));
        store->Prepare();
        return store;
    };
    if (path.empty()) return inMemory("");

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return inMemory("Cannot create the folder " + parent.string() + " for the progress store: " + ec.message());

    // A store in a folder the game cannot write is read like a read-only
    // file: its journal could not be kept next to it.
    bool folderWritable = ::access((parent.empty() ? std::string(".") : parent.string()).c_str(), W_OK) == 0;
    Opened o = folderWritable || !Exists(path) ? OpenChecked(path)
                                               : Opened{nullptr, OpenState::ReadOnly, "in a read-only folder"};
    if (o.state == OpenState::ReadOnly || (o.state == OpenState::Unusable && Exists(path))) {
        std::string reason;
        if (sqlite3* copy = OpenReadOnlyCopy(path, &reason)) {
            Log::Error("Progress store " + path + " cannot be written (" + o.reason +
                       "); playing on with its progress in memory, nothing will be saved this run");
            auto store = std::unique_ptr<SqliteStore>(new SqliteStore(copy, ""));
            store->m_ReadOnlyPath = path;
            store->Prepare();
            PlayerPrefs::ReportProblem(
                "Your progress cannot be saved: the save file is read-only. You can play on, but what you do "
                "now will be lost when the game closes.");
            return store;
        }
        if (o.state == OpenState::ReadOnly)
            return inMemory("Progress store " + path + " is read-only and cannot be read either (" + reason + ")");
    }
    std::string aside;
    if (o.state == OpenState::Damaged) {
        std::string error;
        if (!MoveAside(path, &aside, &error))
            return inMemory("Progress store " + path + " is unreadable (" + o.reason +
                            ") and could not be moved aside (" + error + ")");
        Log::Warning("Progress store " + path + " is unreadable (" + o.reason + "); moved it to " + aside +
                     " and started a fresh one");
        o = OpenChecked(path);
    }
    if (o.state != OpenState::Ready) return inMemory("Cannot use the progress store " + path + " (" + o.reason + ")");

    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(o.db, path));
    store->m_MovedAside = aside;
    if (!store->Prepare()) return inMemory("Cannot use the progress store " + path);
    return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::string path) : m_Db(db), m_Path(std::move(path)) {}

SqliteStore::~SqliteStore() {
    // A batch left open is saved, and a last try made for what a full disk kept back.
    if (m_BatchDepth > 0) {
        m_BatchDepth = 1;
        EndBatch();
    }
    if (!m_Pending.empty()) RetryPending();
    for (sqlite3_stmt* st : {m_Get, m_Set, m_Has, m_Delete, m_DeleteAll}) sqlite3_finalize(st);
    sqlite3_close_v2(m_Db);
}

bool SqliteStore::Prepare() {
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {
        {&m_Get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&m_Set,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&m_Has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&m_Delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_DeleteAll, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
        if (sqlite3_prepare_v3(m_Db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK) {
            Fail("cannot prepare");
            return false;
        }
    }
    return true;
}

void SqliteStore::Fail(const std::string& what) {
    Log::Error("Progress store " + (m_Path.empty() ? std::string("(memory)") : m_Path) + ": " + what + ": " +
               sqlite3_errmsg(m_Db));
}

template <class Use>
bool SqliteStore::ReadTyped(const std::string& key, const char* type, Use&& use) {
    if (!m_Get) return false;
    sqlite3_bind_text(m_Get, 1, key.data(), int(key.size()), SQLITE_STATIC);
    bool found = false;
    int rc = sqlite3_step(m_Get);
    if (rc == SQLITE_ROW) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_Get, 0));
        if (t && std::strcmp(t, type) == 0) found = use(m_Get);
    } else if (rc != SQLITE_DONE) {
        Fail("cannot read \"" + key + "\"");
    }
    sqlite3_reset(m_Get);
    sqlite3_clear_bindings(m_Get);
    return found;
}

int SqliteStore::GetInt(const std::string& key, int defaultValue) {
    if (const std::optional<Value>* b = Batched(key)) {
        const int* v = *b ? std::get_if<int>(&**b) : nullptr;
        return v ? *v : defaultValue;
    }
    if (auto it = m_Pending.find(key); it != m_Pending.end()) {
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : defaultValue;
    }
    int value = defaultValue;
    ReadTyped(key, kInt, [&](sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
        sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        value = int(v);
        return true;
    });
    return value;
}

float SqliteStore::GetFloat(const std::string& key, float defaultValue) {
    if (const std::optional<Value>* b = Batched(key)) {
        const float* v = *b ? std::get_if<float>(&**b) : nullptr;
        return v ? *v : defaultValue;
    }
    if (auto it = m_Pending.find(key); it != m_Pending.end()) {
        const float* v = std::get_if<float>(&it->second);
        return v ? *v : defaultValue;
    }
    float value = defaultValue;
    ReadTyped(key, kFloat, [&](sqlite3_stmt* st) {
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_FLOAT:
            case SQLITE_INTEGER: value = float(sqlite3_column_double(st, 1)); return true;
            // SQLite keeps a NaN as NULL.
            case SQLITE_NULL: value = std::numeric_limits<float>::quiet_NaN(); return true;
            default: return false;
        }
    });
    return value;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& defaultValue) {
    if (const std::optional<Value>* b = Batched(key)) {
        const std::string* v = *b ? std::get_if<std::string>(&**b) : nullptr;
        return v ? *v : defaultValue;
    }
    if (auto it = m_Pending.find(key); it != m_Pending.end()) {
        const std::string* v = std::get_if<std::string>(&it->second);
        return v ? *v : defaultValue;
    }
    std::string value = defaultValue;
    ReadTyped(key, kString, [&](sqlite3_stmt* st) {
        if (sqlite3_column_type(st, 1) != SQLITE_TEXT) return false;
        value = Text(st, 1);
        return true;
    });
    return value;
}

bool SqliteStore::WriteNow(const std::string& key, const Value& value) {
    if (!m_Set) return false;
    sqlite3_bind_text(m_Set, 1, key.data(), int(key.size()), SQLITE_STATIC);
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                sqlite3_bind_text(m_Set, 2, kInt, -1, SQLITE_STATIC);
                sqlite3_bind_int64(m_Set, 3, v);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_text(m_Set, 2, kFloat, -1, SQLITE_STATIC);
                sqlite3_bind_double(m_Set, 3, double(v));
            } else {
                sqlite3_bind_text(m_Set, 2, kString, -1, SQLITE_STATIC);
                sqlite3_bind_text(m_Set, 3, v.data(), int(v.size()), SQLITE_STATIC);
            }
        },
        value);
    bool ok = sqlite3_step(m_Set) == SQLITE_DONE;
    if (!ok) Fail("cannot save \"" + key + "\"");
    if (ok && sqlite3_get_autocommit(m_Db)) ++m_Commits;
    sqlite3_reset(m_Set);
    sqlite3_clear_bindings(m_Set);
    return ok;
}

// A write that fails (a full disk, an unplugged card) is kept here and read
// back from here, so the run goes on as if it had been saved; every later
// write tries the waiting ones first. The player hears of it once.
void SqliteStore::Write(const std::string& key, Value value) {
    if (m_BatchDepth > 0) {
        m_Batch[key] = std::move(value);
        return;
    }
    if (!m_Pending.empty()) RetryPending();
    if (!m_Pending.empty() || !WriteNow(key, value)) {
        m_Pending[key] = std::move(value);
        if (!m_ToldOfFailure) {
            m_ToldOfFailure = true;
            PlayerPrefs::ReportProblem(
                "Your progress could not be saved (the disk may be full). You can play on; the game saves again "
                "as soon as it can.");
        }
    }
}

bool SqliteStore::RetryPending() {
    while (!m_Pending.empty()) {
        auto it = m_Pending.begin();
        if (!WriteNow(it->first, it->second)) return false;
        m_Pending.erase(it);
    }
    Log::Info("Progress store " + m_Path + ": the progress that could not be saved is saved now");
    m_ToldOfFailure = false;
    return true;
}

void SqliteStore::Run(sqlite3_stmt* st, const std::string& what) {
    if (!st) return;
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail(what);
    else if (sqlite3_get_autocommit(m_Db))
        ++m_Commits;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

void SqliteStore::SetInt(const std::string& key, int value) { Write(key, value); }

void SqliteStore::SetFloat(const std::string& key, float value) { Write(key, value); }

void SqliteStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }

bool SqliteStore::HasKey(const std::string& key) {
    if (const std::optional<Value>* b = Batched(key)) return b->has_value();
    if (m_Pending.count(key)) return true;
    if (!m_Has) return false;
    sqlite3_bind_text(m_Has, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(m_Has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read \"" + key + "\"");
    sqlite3_reset(m_Has);
    sqlite3_clear_bindings(m_Has);
    return rc == SQLITE_ROW;
}

void SqliteStore::DeleteKey(const std::string& key) {
    if (m_BatchDepth > 0) {
        m_Batch[key] = std::nullopt;
        return;
    }
    m_Pending.erase(key);
    if (!m_Delete) return;
    sqlite3_bind_text(m_Delete, 1, key.data(), int(key.size()), SQLITE_STATIC);
    Run(m_Delete, "cannot delete \"" + key + "\"");
}

void SqliteStore::DeleteAll() {
    m_Batch.clear();
    m_Pending.clear();
    Run(m_DeleteAll, "cannot clear");
}

const std::optional<SqliteStore::Value>* SqliteStore::Batched(const std::string& key) const {
    if (m_Batch.empty()) return nullptr;
    auto it = m_Batch.find(key);
    return it == m_Batch.end() ? nullptr : &it->second;
}

bool SqliteStore::Exec(const char* sql, const std::string& what) {
    if (sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Fail(what);
    return false;
}

void SqliteStore::BeginBatch() { ++m_BatchDepth; }

// The batch's writes go in as one transaction: one sync instead of one per
// write. When that fails (a full disk) nothing of it stays half done, and the
// writes are made one by one, as outside a batch, so those that cannot be
// saved wait in m_Pending and the player hears of it.
void SqliteStore::EndBatch() {
    if (m_BatchDepth == 0 || --m_BatchDepth > 0) return;
    std::map<std::string, std::optional<Value>> writes;
    writes.swap(m_Batch);
    if (writes.empty()) return;
    if (m_Pending.empty() && m_Set && m_Delete && Exec("BEGIN", "cannot start saving a batch")) {
        bool ok = true;
        for (const auto& [key, value] : writes) {
            if (value) {
                ok = WriteNow(key, *value);
            } else {
                sqlite3_bind_text(m_Delete, 1, key.data(), int(key.size()), SQLITE_STATIC);
                ok = sqlite3_step(m_Delete) == SQLITE_DONE;
                if (!ok) Fail("cannot delete \"" + key + "\"");
                sqlite3_reset(m_Delete);
                sqlite3_clear_bindings(m_Delete);
            }
            if (!ok) break;
        }
        if (ok && Exec("COMMIT", "cannot save a batch")) {
            ++m_Commits;
            return;
        }
        if (!sqlite3_get_autocommit(m_Db)) Exec("ROLLBACK", "cannot undo a batch");
    }
    for (auto& [key, value] : writes) {
        if (value)
            Write(key, std::move(*value));
        else
            DeleteKey(key);
    }
}
