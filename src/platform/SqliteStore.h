#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

// The player's progress on disk: an SQLite file with one table
//   prefs(key TEXT PRIMARY KEY, type TEXT, value)
// where type is "int", "float" or "string". Every set is committed on its own
// before it returns (write-ahead journal, full sync), so a write the game made
// survives the process being killed a moment later; the writes of a batch
// (BeginBatch ... EndBatch) are committed together, in one transaction, when
// the batch ends.
class SqliteStore : public IKeyValueStore {
public:
    // Opens the store at `path`, making its folders as needed. A file that is
    // not a database, is damaged or holds other tables is moved aside to
    // "<path>.corrupt-<timestamp>" (one log line names both files) and a fresh
    // store is made in its place. When the file cannot be used without
    // destroying it (locked by another copy of the game, folder not writable),
    // it is left alone and the store lives in memory for this run. Never null.
    static std::unique_ptr<SqliteStore> OpenOrRecover(const std::string& path);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) override;
    float GetFloat(const std::string& key, float defaultValue = 0) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void BeginBatch() override;
    void EndBatch() override;

    // The file behind the store; empty when it lives in memory.
    const std::string& Path() const { return m_Path; }
    bool IsPersistent() const { return !m_Path.empty(); }
    // Where a damaged file was moved at open; empty when nothing was moved.
    const std::string& MovedAsidePath() const { return m_MovedAside; }
    // The file whose progress was read into memory because it cannot be
    // written; empty otherwise. Nothing is saved then.
    const std::string& ReadOnlyPath() const { return m_ReadOnlyPath; }
    // Writes that failed and wait for the next chance to be saved.
    size_t PendingWrites() const { return m_Pending.size(); }
    // Transactions committed since the store was opened: each is one sync of
    // the file (one per write outside a batch, one per batch).
    long long Commits() const { return m_Commits; }

private:
    SqliteStore(sqlite3* db, std::string path);
    bool Prepare();
    // Binds `key`, steps the read, and hands the row to `use` when the stored
    // type is `type`. False when missing, of another type or unreadable.
    template <class Use>
    bool ReadTyped(const std::string& key, const char* type, Use&& use);
    using Value = std::variant<int, float, std::string>;
    void Write(const std::string& key, Value value);
    bool WriteNow(const std::string& key, const Value& value);
    bool RetryPending();
    // The batch's write of `key` (nullopt: deleted), or null when it has none.
    const std::optional<Value>* Batched(const std::string& key) const;
    bool Exec(const char* sql, const std::string& what);
    void Run(sqlite3_stmt* st, const std::string& what);
    void Fail(const std::string& what);

    sqlite3* m_Db = nullptr;
    std::string m_Path;
    std::string m_MovedAside;
    std::string m_ReadOnlyPath;
    std::map<std::string, Value> m_Pending;
    bool m_ToldOfFailure = false;
    int m_BatchDepth = 0;
    std::map<std::string, std::optional<Value>> m_Batch;
    long long m_Commits = 0;
    sqlite3_stmt* m_Get = nullptr;
    sqlite3_stmt* m_Set = nullptr;
    sqlite3_stmt* m_Has = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    sqlite3_stmt* m_DeleteAll = nullptr;
};
