#include "platform/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string& Chosen() {
    static std::string folder;
    return folder;
}

// An environment variable, with "set but empty" read as unset.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) return path;
    return p.lexically_normal().string();
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string Join(const std::string& folder, const char* name) {
    if (folder.empty()) return {};
    return (fs::path(folder) / name).string();
}

std::string StripTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}
}  // namespace

std::string DataDir::Locate(const std::string& option) {
    if (!option.empty()) return StripTrailingSlash(Absolute(option));
    if (std::string v = Env("TAPFALL_DATA_DIR"); !v.empty()) return StripTrailingSlash(Absolute(v));
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    if (std::string v = Env("XDG_DATA_HOME"); !v.empty() && v.front() == '/')
        return (fs::path(StripTrailingSlash(v)) / "tapfall").lexically_normal().string();
    std::string home = HomeFolder();
    if (home.empty()) return {};
    return (fs::path(Absolute(home)) / ".local" / "share" / "tapfall").lexically_normal().string();
}

std::string DataDir::Prepare(const std::string& folder) {
    if (folder.empty()) return "no data folder: give --data-dir, or set TAPFALL_DATA_DIR, XDG_DATA_HOME or HOME";
    std::error_code ec;
    fs::file_status st = fs::status(folder, ec);
    if (fs::exists(st) && !fs::is_directory(st)) return "the data folder " + folder + " exists but is not a folder";
    if (!fs::exists(st)) {
        fs::create_directories(folder, ec);
        if (ec) return "cannot create the data folder " + folder + ": " + ec.message();
    }
    // Prove that a file can be made there: permissions, read-only mounts and
    // full disks all show up here rather than at the first save.
    std::string probe = (fs::path(folder) / ".write-test-XXXXXX").string();
    int fd = mkstemp(probe.data());
    if (fd < 0) return "cannot write in the data folder " + folder + ": " + std::strerror(errno);
    bool wrote = ::write(fd, "ok", 2) == 2;
    int writeErr = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) return "cannot write in the data folder " + folder + ": " + std::strerror(writeErr);
    return {};
}

bool DataDir::Init(const std::string& option, std::string* error) {
    std::string folder = Locate(option);
    std::string problem = Prepare(folder);
    if (!problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    Chosen() = folder;
    if (error) error->clear();
    return true;
}

const std::string& DataDir::Get() { return Chosen(); }
void DataDir::Set(const std::string& folder) { Chosen() = folder; }
std::string DataDir::StorePath() { return Join(Get(), kStoreFile); }
std::string DataDir::LogPath() { return Join(Get(), kLogFile); }
std::string DataDir::LevelsPath() { return Join(Get(), kLevelsFolder); }

std::string DataDir::ExecutableFolder(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.parent_path().string();
    if (!argv0 || !*argv0) return {};
    std::string arg = argv0;
    if (arg.find('/') != std::string::npos) return fs::path(Absolute(arg)).parent_path().string();
    // A bare name was found on $PATH by the shell: look for it the same way.
    std::string path = Env("PATH");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (dir.empty()) dir.push_back('.');
        fs::path candidate = fs::path(dir) / arg;
        if (::access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate, ec))
            return fs::path(Absolute(candidate.string())).parent_path().string();
        start = end + 1;
    }
    return {};
}

std::string DataDir::GameData(const char* argv0) {
    if (std::string v = Env("TAPFALL_GAME_DATA"); !v.empty()) return StripTrailingSlash(Absolute(v));
    std::string exe = ExecutableFolder(argv0);
    if (exe.empty()) return {};
    // A build keeps its data next to the executable; an installed game keeps
    // it in <prefix>/share/tapfall beside <prefix>/bin.
    std::string built = (fs::path(exe) / "data").string();
    std::error_code ec;
    if (fs::is_directory(built, ec)) return built;
    std::string installed = (fs::path(exe) / kInstalledDataFromBin).lexically_normal().string();
    if (fs::is_directory(installed, ec)) return installed;
    return built;
}

std::string DataDir::MapsArchivePath(const char* argv0) {
#if defined(__EMSCRIPTEN__)
    // The browser build has no SQLite: its levels are plain documents in
    // <game data>/maps/, read as a level folder.
    return Join(GameData(argv0), "maps");
#else
    return Join(GameData(argv0), kMapsArchive);
#endif
}
