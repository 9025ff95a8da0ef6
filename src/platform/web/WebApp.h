#pragma once
// The browser page as the game's screen: a canvas sized to the page at the
// device's pixel ratio, its pointer (touch and mouse), key, back-gesture and
// visibility events fed to Input and Device, and a frame on every animation
// frame the browser gives. The page's script is library.js beside this file.
#include <string>

class WebApp {
public:
    // Where the page's packed data is, and where the run writes (the log,
    // analytics, editor levels: the page's in-memory files).
    static constexpr const char* kGameData = "/data";
    static constexpr const char* kWritable = "/home/web_user/tapfall";

    // Sets up the engine layer for the page: the data folders, the log, the
    // progress store in local storage, the pictures and animations, sound,
    // the network and the browser as URL opener, the screen and its drawer.
    static void Open();
    // Starts the frame loop; returns at once (the browser calls back).
    static void Run();
    // Frames run so far.
    static long long frames();
};
