// tapfall-packmaps OUT.sqlar IN.json...
//
// Packs level documents into the level archive the game opens at start-up. The
// archive is an SQLite archive: one row per document in the table sqlar, named
// after the file without folder and without ".json" ("12", "base"), its text
// zlib-compressed when that makes it smaller. Every input must be a readable
// JSON object; on any error nothing is written and an archive already at OUT
// stays as it was.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct Document {
    std::string source;  // the file it came from
    std::string name;    // the entry name
    std::string text;
    long long mtime = 0;
};

class PackError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string EntryName(const std::string& file) {
    fs::path p(file);
    return p.extension() == ".json" ? p.stem().string() : p.filename().string();
}

Document ReadDocument(const std::string& file) {
    Document doc;
    doc.source = file;
    doc.name = EntryName(file);
    if (doc.name.empty()) throw PackError(file + ": no entry name can be made from this file name");
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) throw PackError(file + ": cannot read: " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw PackError(file + ": not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw PackError(file + ": cannot read: " + std::strerror(errno));
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) throw PackError(file + ": cannot read: " + std::strerror(errno));
    doc.text = buf.str();
    doc.mtime = st.st_mtime;
    // A document the game cannot parse would only fail when that level is
    // played; better to stop the build here.
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(doc.text);
    } catch (const nlohmann::json::parse_error& e) {
        throw PackError(file + ": not a valid JSON document: " + e.what());
    }
    if (!parsed.is_object()) throw PackError(file + ": not a level document (expected a JSON object)");
    return doc;
}

class Writer {
public:
    explicit Writer(const std::string& path) : m_Path(path) {
        try {
            ::unlink(path.c_str());
            if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
                Fail("cannot create");
            Exec("PRAGMA journal_mode=DELETE");
            Exec("CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB)");
            Exec("BEGIN");
            if (sqlite3_prepare_v2(m_Db, "INSERT INTO sqlar(name, mode, mtime, sz, data) VALUES(?1, ?2, ?3, ?4, ?5)",
                                   -1, &m_Insert, nullptr) != SQLITE_OK)
                Fail("cannot prepare");
        } catch (...) {
            Close();
            throw;
        }
    }
    ~Writer() { Close(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Add(const Document& doc) {
        // Stored as it is when compressing does not make it smaller: a reader
        // tells the two apart by comparing the data's length with sz.
        uLongf packedLen = compressBound(uLong(doc.text.size()));
        std::string packed(packedLen, '\0');
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLen,
                      reinterpret_cast<const Bytef*>(doc.text.data()), uLong(doc.text.size()),
                      Z_BEST_COMPRESSION) != Z_OK)
            throw PackError(doc.source + ": cannot compress");
        packed.resize(packedLen);
        const std::string& data = packed.size() < doc.text.size() ? packed : doc.text;
        sqlite3_bind_text(m_Insert, 1, doc.name.data(), int(doc.name.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_Insert, 2, S_IFREG | 0644);
        sqlite3_bind_int64(m_Insert, 3, doc.mtime);
        sqlite3_bind_int64(m_Insert, 4, sqlite3_int64(doc.text.size()));
        sqlite3_bind_blob(m_Insert, 5, data.data(), int(data.size()), SQLITE_STATIC);
        if (sqlite3_step(m_Insert) != SQLITE_DONE) Fail("cannot add " + doc.source);
        sqlite3_reset(m_Insert);
        sqlite3_clear_bindings(m_Insert);
    }

    void Finish() { Exec("COMMIT"); }

private:
    void Close() {
        sqlite3_finalize(m_Insert);
        sqlite3_close(m_Db);
        m_Insert = nullptr;
        m_Db = nullptr;
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }
    [[noreturn]] void Fail(const std::string& what) {
        throw PackError(m_Path + ": " + what + ": " + (m_Db ? sqlite3_errmsg(m_Db) : "out of memory"));
    }
    std::string m_Path;
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Insert = nullptr;
};

void Pack(const std::string& out, const std::vector<std::string>& inputs) {
    std::vector<Document> docs;
    std::map<std::string, std::string> sourceOf;
    for (const std::string& file : inputs) {
        Document doc = ReadDocument(file);
        auto [it, fresh] = sourceOf.emplace(doc.name, file);
        if (!fresh) throw PackError(file + ": entry \"" + doc.name + "\" is already taken by " + it->second);
        docs.push_back(std::move(doc));
    }
    fs::path outPath(out);
    if (outPath.has_parent_path() && !fs::is_directory(outPath.parent_path()))
        throw PackError(out + ": the folder " + outPath.parent_path().string() + " does not exist");
    // Written beside the target and renamed over it, so a failed run leaves the
    // previous archive in place and a reader never sees half an archive.
    std::string temp = out + ".tmp-" + std::to_string(::getpid());
    try {
        {
            Writer writer(temp);
            for (const Document& doc : docs) writer.Add(doc);
            writer.Finish();
        }
        if (std::rename(temp.c_str(), out.c_str()) != 0)
            throw PackError(out + ": cannot replace: " + std::strerror(errno));
    } catch (...) {
        ::unlink(temp.c_str());
        ::unlink((temp + "-journal").c_str());
        throw;
    }
    std::cout << "tapfall-packmaps: packed " << docs.size() << " level document" << (docs.size() == 1 ? "" : "s")
              << " into " << out << "\n";
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Packs level documents (JSON) into the level archive read by the game."};
    std::string out;
    std::vector<std::string> inputs;
    app.add_option("archive", out, "the archive to write (an SQLite archive, e.g. data/maps.sqlar)")->required();
    app.add_option("documents", inputs, "level documents; each becomes the entry named after its file without .json");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and succeeds; a wrong command line is a usage error.
        return app.exit(e) == 0 ? 0 : 2;
    }
    try {
        Pack(out, inputs);
    } catch (const std::exception& e) {
        std::cerr << "tapfall-packmaps: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
