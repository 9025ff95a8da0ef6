/*
 * Serves named text entries from either of two sources behind one interface: a map held in memory,
 * or the .json files of a folder. The factory functions choose the source, and Read and List then
 * work alike on both. The folder kind goes to disk on each call, so edited files show up without
 * reopening.
 */
#include "platform/Archive.h"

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
    // The map iterates in key order, so the names come out sorted, as the folder kind's do.
    std::vector<std::string> List() const override {
        std::vector<std::string> names;
        names.reserve(m_Entries.size());
        for (auto& [name, text] : m_Entries) names.push_back(name);
        return names;
    }

private:
    std::map<std::string, std::string> m_Entries;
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

    // A refused name and a file that cannot be opened both give nullopt, while an empty file gives
    // an empty string.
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
        // Passing ec makes a folder that cannot be opened yield an empty list instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder, ec)) {
            const std::filesystem::path& p = entry.path();
            // "a.b.json" has the stem "a.b", whose dot rules it out, so List leaves out names that
            // Read would refuse.
            if (p.extension() == ".json" && IsPlainName(p.stem().string())) names.push_back(p.stem().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    // The cast matters: isalnum is undefined for negative char values, which non-ASCII bytes can
    // be.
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
