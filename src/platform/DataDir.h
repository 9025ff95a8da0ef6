#pragma once
#include <string>

// The two folders the game reads and writes outside its own code:
//
// - the writable data folder: progress store, developer log and the level
//   documents saved by the editor. Chosen in this order: the --data-dir value,
//   $TAPFALL_DATA_DIR, $XDG_DATA_HOME/tapfall, ~/.local/share/tapfall.
// - the read-only game data folder the build fills (the level archive, the
//   sounds, the pictures and animations): data/ next to the executable (a
//   build), else ../share/tapfall from it (an installed game), or
//   $TAPFALL_GAME_DATA.
class DataDir {
public:
    static constexpr const char* kStoreFile = "progress.db";
    static constexpr const char* kLogFile = "tapfall.log";
    static constexpr const char* kLevelsFolder = "levels";
    static constexpr const char* kMapsArchive = "maps.sqlar";
    static constexpr const char* kInstalledDataFromBin = "../share/tapfall";

    // --- writable data folder ---

    // The folder by the order above, as an absolute path, without touching the
    // disk. `option` is the --data-dir value (empty when not given). Empty when
    // nothing names a folder (no option, no variables, no home folder).
    static std::string Locate(const std::string& option = "");
    // Creates `folder` (and its parents) when missing and checks that files can
    // be written in it. Returns "" when usable, else an error text naming the
    // folder and the reason.
    static std::string Prepare(const std::string& folder);
    // Locate + Prepare; on success remembers the folder for the accessors below.
    // On failure returns false, leaves the remembered folder alone and sets
    // *error to a text fit to show the player.
    static bool Init(const std::string& option = "", std::string* error = nullptr);

    // The folder Init chose (or Set gave); empty before.
    static const std::string& Get();
    static void Set(const std::string& folder);
    // Files inside it.
    static std::string StorePath();   // <data>/progress.db
    static std::string LogPath();     // <data>/tapfall.log
    static std::string LevelsPath();  // <data>/levels (made by whoever saves there)

    // --- read-only game data ---

    // The folder holding the running executable: /proc/self/exe, else `argv0`
    // (made absolute, looked up on $PATH when it has no '/'). Empty if unknown.
    static std::string ExecutableFolder(const char* argv0 = nullptr);
    // $TAPFALL_GAME_DATA when set, else <executable folder>/data when that is
    // a folder, else <executable folder>/../share/tapfall when that is one,
    // else <executable folder>/data.
    static std::string GameData(const char* argv0 = nullptr);
    // <game data>/maps.sqlar
    static std::string MapsArchivePath(const char* argv0 = nullptr);
};
