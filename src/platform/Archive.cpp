#include "platform/Archive.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace {
// Entries kept in memory: tests, tools, and levels made on the fly.
class MemoryArchive : public AssetArchive {
public:
    explicit MemoryArchive(std::map<std::string, std::string> entries) : m_Entries(std::move(entries)) {}
    std::optional<std::string> Read(const std::string& name) const override {
        auto it = m_Entries.find(name);
        if (it == m_Entries.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> List() const override {
        std::vector<std::string> names;
        names.reserve(m_Entries.size());
        for (auto& [name, text] : m_Entries) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, std::string> m_Entries;
};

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
            if (rc != SQLITE_DONE)
                Log::Error(m_Path + ": cannot read entry \"" + name + "\": " + sqlite3_errmsg(m_Db));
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
    std::optional<std::string> Inflate(const std::string& name, const void* data, int stored, sqlite3_int64 size) const {
        std::string out(size_t(size), '\0');
        uLongf outLen = uLongf(size);
        int zr = uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, static_cast<const Bytef*>(data), uLong(stored));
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

std::unique_ptr<AssetArchive> AssetArchive::FromMemory(std::map<std::string, std::string> entries) {
    return std::make_unique<MemoryArchive>(std::move(entries));
}

namespace {
// The NAME.json files of a folder, read when asked for. Entry names are plain
// (letters, digits, '-' and '_'): nothing outside the folder can be named.
class FolderArchive : public AssetArchive {
public:
    explicit FolderArchive(std::string folder) : m_Folder(std::move(folder)) {}

    std::optional<std::string> Read(const std::string& name) const override {
        if (!IsPlainName(name)) return std::nullopt;
        std::ifstream in(m_Folder + "/" + name + ".json", std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<std::string> List() const override {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder, ec)) {
            const std::filesystem::path& p = entry.path();
            if (p.extension() == ".json" && IsPlainName(p.stem().string())) names.push_back(p.stem().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static bool IsPlainName(const std::string& name) {
        if (name.empty() || name.size() > 64) return false;
        return std::all_of(name.begin(), name.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
    }
    std::string m_Folder;
};
}  // namespace

std::unique_ptr<AssetArchive> AssetArchive::OpenFolder(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        SetError(error, "cannot open the level folder " + path + ": not a folder");
        return nullptr;
    }
    return std::make_unique<FolderArchive>(path);
}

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
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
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
