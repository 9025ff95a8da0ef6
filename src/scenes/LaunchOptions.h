#pragma once
// What the player (or a script) asked for on the command line. The launcher
// fills it before the first frame; the game reads it when it starts.
#include <cstdint>
#include <optional>
#include <string>

struct LaunchOptions {
    std::string dataDir;           // --data-dir (empty: the usual search)
    int level = 0;                 // --level: start this level at once (0: normal start)
    std::string levelFile;         // --level-file: play this level document instead
    std::optional<uint64_t> seed;  // --seed: a fixed random seed
    std::string preboost;          // --preboost: a level started at once holds this pre-boost (POP ... RAINBOW)
    bool fullscreen = false;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshot;  // --screenshot: save the frame after `frames` frames and exit
    int frames = 0;          // --frames
    // The outside services' stand-ins.
    bool adsNone = false;        // --ads none: no advertisement ever loads
    bool offline = false;        // --offline: the device reports no network
    std::string remoteSettings;  // --remote-settings: the remote settings file

    // The options of this run.
    static LaunchOptions& Current() {
        static LaunchOptions options;
        return options;
    }
};
