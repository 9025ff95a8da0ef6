#include "platform/Archive.h"

// The SQLite level archive (the desktop build's "maps"): its reader and
// AssetArchive::Open. The browser build has no SQLite and reads levels from a
// folder of documents instead.
#include <sqlite3.h>
#include <sys/stat.h>
#include <zlib.h>

#include "platform/Log.h"

namespace {
// An SQLite archive: one row per file in the table sqlar. A row's data is
// zlib-compressed when it is shorter than the file's size `sz`, else the file
// as it is; folders have no data. The file stays open for the whole run and
// entries are read when asked for.
class SqlArchive : public AssetArchive {
public:
    SqlArchive(std::string path, sqlite3* db, sqlite3_stmt* read) : m_Path(std::move(path)), m_Db(db), m_Read(read) {}
    ~SqlArchive() override {
        sqlite3_finalize(m_Read);
        sqlite3_close(m_Db);
    }

    std::optional<std::string> Read(const std::string& name) const override {
        sqlite3_reset(m_Read);
        sqlite3_bind_text(m_Read, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(m_Read);
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) Log::Error(m_Path + ": cannot read entry \"" + name + "\": " + sqlite3_errmsg(m_Db));
            sqlite3_reset(m_Read);
            return std::nullopt;
        }
        sqlite3_int64 mode = sqlite3_column_int64(m_Read, 0);
        sqlite3_int64 size = sqlite3_column_int64(m_Read, 1);
        const void* data = sqlite3_column_blob(m_Read, 2);
        int stored = sqlite3_column_bytes(m_Read, 2);
        bool isNull = sqlite3_column_type(m_Read, 2) == SQLITE_NULL;
        std::optional<std::string> text;
        if (S_ISDIR(mode) || (isNull && size != 0)) {
            // A folder, or a row without its contents: nothing to read.
        } else if (size < 0) {
            Log::Error(m_Path + ": entry \"" + name + "\" has a negative size");
        } else if (stored >= size) {
            text.emplace(stored > 0 ? static_cast<const char*>(data) : "", size_t(stored));
        } else {
            text = Inflate(name, data, stored, size);
        }
        sqlite3_reset(m_Read);
        return text;
    }

    std::vector<std::string> List() const override {
        std::vector<std::string> names;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_Db, "SELECT name, mode FROM sqlar ORDER BY name", -1, &st, nullptr) != SQLITE_OK) {
            Log::Error(m_Path + ": cannot list entries: " + sqlite3_errmsg(m_Db));
            return names;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (S_ISDIR(sqlite3_column_int64(st, 1))) continue;
            auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (n) names.emplace_back(n, size_t(sqlite3_column_bytes(st, 0)));
        }
        if (rc != SQLITE_DONE) Log::Error(m_Path + ": cannot list entries: " + sqlite3_errmsg(m_Db));
        sqlite3_finalize(st);
        return names;
    }

private:
    std::optional<std::string> Inflate(const std::string& name, const void* data, int stored,
                                       sqlite3_int64 size) const {
        std::string out(size_t(size), '\0');
        uLongf outLen = uLongf(size);
        int zr = uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, static_cast<const Bytef*>(data),
                            uLong(stored));
        if (zr != Z_OK || outLen != uLongf(size)) {
            Log::Error(m_Path + ": entry \"" + name + "\" is damaged (" +
                       (zr == Z_OK ? std::string("wrong size") : std::string(zError(zr))) + ")");
            return std::nullopt;
        }
        return out;
    }

    std::string m_Path;
    sqlite3* m_Db;
    sqlite3_stmt* m_Read;
};

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
}  // namespace

std::unique_ptr<AssetArchive> AssetArchive::Open(const std::string& path, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        SetError(error, "cannot open the archive " + path + ": no such file");
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, "cannot open the archive " + path + ": not a file");
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        SetError(error, "cannot open the archive " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        return nullptr;
    }
    auto fail = [&](const std::string& why) -> std::unique_ptr<AssetArchive> {
        SetError(error, "cannot open the archive " + path + ": " + why);
        sqlite3_close(db);
        return nullptr;
    };
    // A damaged file shows itself here rather than at the first level lookup.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : std::string(sqlite3_errmsg(db));
    sqlite3_finalize(check);
    if (verdict != "ok") return fail("damaged (" + verdict + ")");

    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT mode, sz, data FROM sqlar WHERE name = ?1", -1, &read, nullptr) != SQLITE_OK)
        return fail(std::string("not an SQLite archive (") + sqlite3_errmsg(db) + ")");
    return std::make_unique<SqlArchive>(path, db, read);
}
