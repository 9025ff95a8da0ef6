#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A packed asset archive read by entry name. The level archive "maps" is an
// SQLite archive (table "sqlar") built from assets/maps/*.json; it can be listed
// with `sqlite3 maps.sqlar -A -t`.
class AssetArchive {
public:
    virtual ~AssetArchive() = default;
    // Opens an archive file read-only; nullptr (and *error set) when it cannot be read.
    static std::unique_ptr<AssetArchive> Open(const std::string& path, std::string* error = nullptr);
    // A folder read as an archive of its NAME.json files (level documents
    // being worked on); nullptr (and *error set) when it is not a folder.
    // Only plain entry names (letters, digits, '-', '_') are looked up.
    static std::unique_ptr<AssetArchive> OpenFolder(const std::string& path, std::string* error = nullptr);
    // An archive held in memory (tests, tools).
    static std::unique_ptr<AssetArchive> FromMemory(std::map<std::string, std::string> entries);

    // The text of an entry; entries are named without folder or extension
    // ("12", "base"). Nothing when there is no such entry.
    virtual std::optional<std::string> Read(const std::string& name) const = 0;
    virtual std::vector<std::string> List() const = 0;
};
