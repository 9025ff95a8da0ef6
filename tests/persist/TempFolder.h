/*
 * Gives tests a scratch directory and temporary environment values, and undoes both when the guard
 * objects leave scope. The free functions write and read whole files as raw bytes, so a test can
 * plant or compare exact contents. Neither guard can be copied, so no second object repeats its
 * clean-up.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the X's in place, so it needs this writable string; m_Path takes the
        // finished name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tapfall-persist-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_Path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken rights away from the folder; without them remove_all could not
        // empty it.
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_Path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return (std::filesystem::path(m_Path) / name).string(); }

private:
    std::string m_Path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets (or with nullopt unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_Name(name) {
        // Copied, because setenv may invalidate getenv's pointer. A variable that was unset leaves
        // m_Old empty, and the destructor unsets it again.
        if (const char* old = std::getenv(name)) m_Old = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(m_Old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value)
            setenv(m_Name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }
    std::string m_Name;
    std::optional<std::string> m_Old;
};
