#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

// A new, empty folder of its own under the temporary folder, named
// "<prefix>-" and six random characters. Test programs run side by side (and
// next to other checkouts' tests on the same machine, where process ids are
// reused or come from other namespaces), so a name made of the process id
// alone may meet another test's folder, or one a crashed run left behind.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::perror(("cannot make a temporary folder " + pattern).c_str());
        std::abort();
    }
    return pattern;
}

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tapfall-test") : m_Path(MakeTempFolder(prefix).string()) {}
    ~TempFolder() {
        std::error_code ec;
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
