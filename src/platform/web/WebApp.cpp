/*
 * Joins the page to the engine. Open gives the engine its browser services and hooks the drawer
 * into the render phase, Run starts the page's loop, and the exported C functions then carry
 * frames, pointer, key and visibility events into Engine, Input and Device. Open has to come
 * before the first frame, because the hook and the data folders are set there. What must last from
 * one frame to the next is held in file globals, as the exports are plain functions without an
 * object.
 */
#include "platform/web/WebApp.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/DataDir.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebDrawer.h"
#include "platform/web/WebStore.h"

extern "C" {
// library.js
void tapfall_web_start();
int tapfall_web_canvas_width();
int tapfall_web_canvas_height();
float tapfall_web_pixel_ratio();
int tapfall_web_online();
void tapfall_web_open_url(const char* url);
}

namespace {
constexpr double kMaxFrameSeconds = 0.1;  // a tab that was hidden comes back as one slow frame

WebDrawer* g_Drawer = nullptr;
// In milliseconds, as the page gives it; negative until the first frame has run.
double g_LastTime = -1;
long long g_Frames = 0;

void RefreshScreen() {
    Screen::SetResolution(tapfall_web_canvas_width(), tapfall_web_canvas_height());
    // A CSS inch is 96 CSS pixels, so a pixel ratio of 2 reads as 192 dpi.
    Screen::dpi = 96.f * tapfall_web_pixel_ratio();
    Screen::fullScreen = true;
}

void Frame(double now) {
    RefreshScreen();
    // The first frame has no earlier stamp to measure from and counts as a sixtieth of a second.
    // After that, stamps of 1000 and 1016 give 0.016.
    double dt = g_LastTime < 0 ? 1.0 / 60.0 : (now - g_LastTime) / 1000.0;
    g_LastTime = now;
    // A gap of 5 seconds moves the game on by 0.1, and a stamp that runs backwards gives 0 instead
    // of a negative step. The real stamp was kept above, so time cut off here is not made up
    // later.
    Engine::Frame(float(std::clamp(dt, 0.0, kMaxFrameSeconds)));
    ++g_Frames;
    // A page cannot close itself: a quit leaves the game where it is.
    if (Engine::quitRequested) Engine::quitRequested = false;
}

// Letters, digits and function keys are found by their distance from the first of their row, so
// KeyCode must keep each row consecutive: "c" gives A + 2. Both cases of a letter give the same
// key, so Shift does not change which key is meant. An unknown name gives None.
KeyCode KeyFromName(const std::string& k) {
    if (k.size() == 1) {
        char c = k[0];
        if (c >= 'a' && c <= 'z') return KeyCode(int(KeyCode::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return KeyCode(int(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return KeyCode(int(KeyCode::Alpha0) + (c - '0'));
        if (c == ' ') return KeyCode::Space;
    }
    // "F5" gives F1 + 4. "F13" passes this test but not the range below, and falls through to
    // None.
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F' &&
        std::all_of(k.begin() + 1, k.end(), [](char c) { return std::isdigit((unsigned char)c); })) {
        int n = std::atoi(k.c_str() + 1);
        if (n >= 1 && n <= 12) return KeyCode(int(KeyCode::F1) + n - 1);
    }
    if (k == "Escape" || k == "GoBack" || k == "BrowserBack") return KeyCode::Escape;
    if (k == "Enter") return KeyCode::Return;
    if (k == "Backspace") return KeyCode::Backspace;
    if (k == "Tab") return KeyCode::Tab;
    if (k == "ArrowLeft") return KeyCode::LeftArrow;
    if (k == "ArrowRight") return KeyCode::RightArrow;
    if (k == "ArrowUp") return KeyCode::UpArrow;
    if (k == "ArrowDown") return KeyCode::DownArrow;
    return KeyCode::None;
}
}  // namespace

extern "C" {

// A pointer event in canvas pixels from the top-left. kind: 0 down, 1 move,
// 2 up, 3 cancel; a touch carries its finger, the mouse its button.
EMSCRIPTEN_KEEPALIVE void tapfall_pointer(int kind, int touch, int id, float x, float y) {
    // A kind other than 0, 1 or 2 counts as a cancel. A touch passes the cancel on, while the
    // mouse turns it into an Up and has its button limited to 0 to 2.
    PointerEvent ev = kind == 0   ? PointerEvent::Down
                      : kind == 1 ? PointerEvent::Move
                      : kind == 2 ? PointerEvent::Up
                                  : PointerEvent::Cancel;
    // The page measures y from the top and Input is fed y from the bottom: 100 on a canvas 800
    // high becomes 700. The height is the one stored by the last RefreshScreen.
    Vector2 p{x, float(Screen::height) - y};
    if (touch)
        Input::FeedTouch(ev, id, p);
    else
        Input::FeedPointer(ev == PointerEvent::Cancel ? PointerEvent::Up : ev, p, std::clamp(id, 0, 2));
}

// A key by its browser name ("Escape", "a", "F5"); the back gesture comes as "GoBack".
EMSCRIPTEN_KEEPALIVE void tapfall_key(const char* name, int down) {
    KeyCode k = KeyFromName(name ? name : "");
    if (k != KeyCode::None) Input::FeedKey(k, down != 0);
}

EMSCRIPTEN_KEEPALIVE void tapfall_focus(int visible) { Device::NotifyFocus(visible != 0); }

// One frame, at the animation frame's time stamp in milliseconds.
EMSCRIPTEN_KEEPALIVE void tapfall_frame(double now) { Frame(now); }

}  // extern "C"

long long WebApp::frames() { return g_Frames; }

void WebApp::Open() {
    Log::SetStderr(true);
    setenv("TAPFALL_GAME_DATA", kGameData, 1);
    std::error_code ec;
    // With the error code a failure neither throws nor stops the start. The folder is made and
    // named before the log is opened in it.
    std::filesystem::create_directories(kWritable, ec);
    DataDir::Set(kWritable);
    Log::OpenFile(DataDir::LogPath());

    PlayerPrefs::Set(std::make_unique<WebStore>(MakeBrowserStorage()));
    Sprites::SetArtFolder(std::string(kGameData) + "/art");
    AnimationLibrary::SetFolder(std::string(kGameData) + "/anim");
    // The steady clock's zero point is unspecified and may be the moment the page opened, so the
    // wall clock is mixed in to make the seed differ between runs.
    Random::InitState(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    WebAudio::Install(std::string(kGameData) + "/sounds");
    // The page is asked at each call, so a lost or regained network shows without an event for it.
    Device::SetReachabilitySource([] { return tapfall_web_online() != 0; });
    Device::SetUrlOpener([](const std::string& url) {
        tapfall_web_open_url(url.c_str());
        Log::Info("Opened " + url);
        return true;
    });
    RefreshScreen();
    // Static because the render hook goes on drawing through g_Drawer after Open has returned.
    static WebDrawer drawer;
    g_Drawer = &drawer;
    Engine::AddHook(FramePhase::Render, [] { g_Drawer->DrawFrame(BuildDrawList()); });
}

void WebApp::Run() {
    tapfall_web_start();
    // Measured again after the page's start, so the log line gives the canvas as it stands then.
    RefreshScreen();
    Log::Info("web: the game is running (" + std::to_string(Screen::width) + "x" + std::to_string(Screen::height) +
              " pixels at ratio " + std::to_string(tapfall_web_pixel_ratio()) + ")");
}
