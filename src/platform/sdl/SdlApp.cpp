/*
 * Puts the game on screen through SDL. Opening starts video, makes the window, picks a renderer,
 * builds the drawer on it and hooks drawing into the engine's Render phase. Run then loops: it
 * feeds queued events to Input, steps Engine::Frame, saves a picture if one is asked for, and
 * presents. The steps must come in that order, window before renderer before drawer, and the
 * destructor undoes them backwards. Screen's width and height, kept in renderer pixels, are the
 * shared state that turns window positions into game positions.
 */
#include "platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/sdl/StartupTrace.h"

namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a stall (debugger, window drag) counts as one slow frame

// A variable that is set but empty counts as not set.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The range tests rely on letters, digits and F-keys being consecutive in both SDL's codes and
// KeyCode: SDLK_c is SDLK_a + 2, so it becomes KeyCode::A + 2. Keys without a mapping give None,
// which PumpEvents drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        default: return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while the game wants right as 1 and middle
// as 2, hence the table. Side buttons give -1 and are ignored by the caller.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

std::string SdlApp::DisplayProblem() {
#if defined(__linux__)
    // A video driver named by hand may need no display server (SDL's dummy driver, for one), so
    // SDL_VIDEODRIVER alone is enough to go on.
    if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
#endif
    return "";
}

bool SdlApp::Open(const WindowOptions& options, std::string* error) {
    // The && stops at a failed OpenWindow, so FinishOpen never runs without a window.
    return OpenWindow(options, error) && FinishOpen(error);
}

bool SdlApp::OpenWindow(const WindowOptions& options, std::string* error) {
    // Kept as a copy because FinishOpen, CreateRenderer and Run read the options after this call
    // has returned.
    m_Options = options;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Android's back button then arrives as the key SDLK_AC_BACK, which MapKey turns into Escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Keeps SDL from making touch events out of mouse events; otherwise one click could reach
    // Input as both.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("the video system did not start: ") + SDL_GetError();
        return false;
    }
    // Set before the window is tried, so that the destructor also shuts video down when the window
    // cannot be made.
    m_VideoStarted = true;
    StartupTrace::Mark("video started");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
    if (!m_Window) {
        if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    StartupTrace::Mark("window made");
    return true;
}

bool SdlApp::FinishOpen(std::string* error) {
    if (!CreateRenderer(error)) return false;
    StartupTrace::Mark("renderer made");
    int imgFlags = IMG_INIT_PNG;
    // IMG_Init returns the formats that are ready, so the PNG bit is checked. A missing one only
    // warns: the game can still run.
    if ((IMG_Init(imgFlags) & imgFlags) != imgFlags)
        Log::Warning(std::string("window: PNG support missing: ") + IMG_GetError());
    m_Drawer = std::make_unique<SdlDrawer>(m_Renderer, m_Options.fonts);
    // Frames saved for review come out the same every run.
    m_Drawer->SetSynchronous(m_Options.fixedStep || !m_Options.screenshot.empty());
    RefreshScreenSize();
    StartupTrace::Mark("drawer ready");
    // The hook captures this and uses the drawer, so it has to be removed before either goes away.
    // It only draws; presenting is left to Run, which may want to read the frame back first.
    m_RenderHook = Engine::AddHook(FramePhase::Render, [this] {
        const bool first = !m_FirstFrameDrawn;
        if (first) StartupTrace::Mark("first frame: scene updated");
        std::vector<DrawItem> items = BuildDrawList();
        if (first) StartupTrace::Mark("first frame: draw list built");
        m_Drawer->DrawFrame(items);
        m_FirstFrameDrawn = true;
    });
    return true;
}

namespace {
// The GL_RENDERER string of the GL context current on this thread ("" without one).
std::string CurrentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // GL may not be asked anything without a current context. The empty string tells
    // ChooseAfterProbe that there is no GL renderer to judge.
    if (!SDL_GL_GetCurrentContext()) return "";
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

bool SdlApp::CreateRenderer(std::string* error) {
    const RendererMode mode = m_Options.renderer;
    // Only Auto looks at the machine; a mode the user named gets the default hints.
    RendererDecision choice = ChooseRenderer(mode,
                                             mode == RendererMode::Auto ? DetectRendererHints() : RendererHints{});
    if (!choice.software) {
        m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m_Renderer) {
            // Whatever the mode, a failed accelerated renderer falls through to the software block
            // below. SDL's error text is copied now, before later SDL calls can replace it.
            choice = {true, false, std::string("no accelerated renderer could be made: ") + SDL_GetError()};
        } else if (choice.probeGl) {
            choice = ChooseAfterProbe(mode, CurrentGlRenderer());
            if (choice.software) {
                // A window can hold one renderer at a time, so the probed one must go before the
                // software one is made.
                SDL_DestroyRenderer(m_Renderer);
                m_Renderer = nullptr;
            }
        }
    }
    if (choice.software) {
        // The window's pixels go straight to the display: left to itself SDL
        // would copy them through an accelerated renderer, the very software
        // OpenGL this choice avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_Renderer) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    m_Software = choice.software;
    // Zeroed first, so that a failed query leaves name null and the log shows "?".
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_Renderer, &info);
    Log::Info(std::string("window: ") + (m_Software ? "software" : "accelerated") + " renderer '" +
              (info.name ? info.name : "?") + "' (" + RendererModeName(mode) + ": " + choice.reason + ")");
    return true;
}

// Works from any stage of opening, since each step is undone only if it was reached. The hook goes
// first because it draws with the drawer, and the drawer goes while the renderer it was built on
// still exists.
SdlApp::~SdlApp() {
    if (m_RenderHook) Engine::RemoveHook(m_RenderHook);
    m_Drawer.reset();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_VideoStarted) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// Renderer pixels per window point. On a high-DPI display a window 540 points wide may have 1080
// pixels, giving 2, so a mouse at x 100 lands at 200. A width of zero gives 1 instead of a
// division by zero.
float SdlApp::PointScaleX() const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    return ww > 0 ? float(Screen::width) / float(ww) : 1.f;
}

float SdlApp::PointScaleY() const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    return wh > 0 ? float(Screen::height) / float(wh) : 1.f;
}

void SdlApp::RefreshScreenSize() {
    int w = 0, h = 0;
    // Falls back to the size in points when the renderer reports an error or an empty size.
    if (SDL_GetRendererOutputSize(m_Renderer, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(m_Window, &w, &h);
    Screen::SetResolution(w, h);
    // SDL's desktop full screen flag includes this bit, so the test holds for both kinds of full
    // screen.
    Screen::fullScreen = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0;
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(m_Window);
    // When the display's density is unknown, the earlier Screen::dpi stays.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
}

void SdlApp::ToggleFullscreen() {
    // Asks the window itself, so the toggle stays right however full screen was entered.
    bool full = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(m_Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("window: cannot switch full screen: ") + SDL_GetError());
    RefreshScreenSize();
}

void SdlApp::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: m_Closed = true; break;
            // SDL sends these when the contents of render targets are lost, so the drawer must not
            // go on using a backdrop it kept.
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: m_Drawer->InvalidateBackdrop(); break;
            case SDL_WINDOWEVENT:
                // Done at once, not after the queue is empty, so that pointer events later in the
                // same queue are scaled by the new size.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    RefreshScreenSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    Device::NotifyFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touches
                // SDL counts y down from the top, the game up from the bottom. With a scale of 2
                // and a screen 1920 high, a mouse at y 100 becomes 1920 - 200 = 1720.
                Input::FeedPointer(PointerEvent::Move, {float(e.motion.x) * PointScaleX(),
                                                        float(Screen::height) - float(e.motion.y) * PointScaleY()});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int b = MapButton(e.button.button);
                if (b < 0) break;
                Input::FeedPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up,
                                   {float(e.button.x) * PointScaleX(),
                                    float(Screen::height) - float(e.button.y) * PointScaleY()},
                                   b);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A flipped wheel ("natural" scrolling) reports reversed signs; negating both axes
                // gives the game one direction for all settings.
                float y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(e.wheel.y) : float(e.wheel.y);
                float x = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -float(e.wheel.x) : float(e.wheel.x);
                Input::FeedWheel({x, y});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already fed
                PointerEvent ev = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                                  : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                           : PointerEvent::Move;
                // Finger positions are fractions of the window from 0 to 1, so they need no point
                // scale: y 0.25 on a screen 1920 high becomes 1440.
                Vector2 p{e.tfinger.x * float(Screen::width), (1.f - e.tfinger.y) * float(Screen::height)};
                // SDL's finger id has 64 bits; the mask keeps the low 31, so the int is never
                // negative.
                Input::FeedTouch(ev, int(e.tfinger.fingerId & 0x7fffffff), p);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Repeats are skipped, or holding F11 would keep switching back and forth.
                if (down && !e.key.repeat && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                KeyCode k = MapKey(e.key.keysym.sym);
                // A held key gives one down and one up: repeated downs are dropped, while releases
                // always pass.
                if (k != KeyCode::None && !(down && e.key.repeat)) Input::FeedKey(k, down);
                break;
            }
            default: break;
        }
    }
}

// Call this after drawing and before SDL_RenderPresent, since the back buffer's contents are not
// to be relied on after presenting. The size is in renderer pixels, so a high-DPI picture is
// larger than the window's size in points.
bool SdlApp::SaveScreenshot(const std::string& path, std::string* error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok && error) *error = std::string("cannot read the frame back: ") + SDL_GetError();
    if (ok && IMG_SavePNG(s, path.c_str()) != 0) {
        ok = false;
        if (error) *error = IMG_GetError();
    }
    SDL_FreeSurface(s);
    return ok;
}

void SdlApp::AfterFirstFrame(std::function<void()> task) {
    if (m_FirstFrameShown)
        task();
    else
        m_AfterFirstFrame.push_back(std::move(task));
}

int SdlApp::Run() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    int refresh = 60;
    SDL_DisplayMode mode;
    // The display index is -1 on failure, and max turns that into the first display. A refresh
    // rate of 0 means unknown, which leaves 60.
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(m_Window)), &mode) == 0 &&
        mode.refresh_rate > 0)
        refresh = mode.refresh_rate;
    const double target = 1.0 / refresh;
    // Screenshots come out the same every run.
    const bool fixedStep = m_Options.fixedStep || !m_Options.screenshot.empty();
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    StartupTrace::Mark("frame loop");
    while (!m_Closed && !Engine::quitRequested) {
        Uint64 start = SDL_GetPerformanceCounter();
        PumpEvents();
        // A window closed during the pump gets no further frame.
        if (m_Closed) break;
        RefreshScreenSize();
        double dt = double(start - last) / double(freq);
        last = start;
        // The first frame has no earlier one to measure from, so it counts as 1/60 s too.
        if (fixedStep || frames == 0) dt = 1.0 / 60.0;
        // A stall of 3 s advances the game by 0.1 s only.
        Engine::Frame(float(std::clamp(dt, 0.0, double(kMaxFrameSeconds))));
        ++frames;
        if (m_Capture) {
            if (std::string path = m_Capture(); !path.empty()) {
                std::string error;
                if (!SaveScreenshot(path, &error)) {
                    std::fprintf(stderr, "tapfall: cannot save the screenshot %s: %s\n", path.c_str(), error.c_str());
                    return 1;
                }
                Log::Info("window: screenshot saved to " + path);
            }
        }
        // With a screenshot asked for and frames left at 0, one frame is still drawn. The run ends
        // here without presenting that last frame.
        if (!m_Options.screenshot.empty() && frames >= std::max(1, m_Options.frames)) {
            std::string error;
            if (!SaveScreenshot(m_Options.screenshot, &error)) {
                std::fprintf(stderr, "tapfall: cannot save the screenshot %s: %s\n", m_Options.screenshot.c_str(),
                             error.c_str());
                return 1;
            }
            Log::Info("window: screenshot saved to " + m_Options.screenshot);
            return 0;
        }
        SDL_RenderPresent(m_Renderer);
        if (frames == 1) {
            StartupTrace::Mark("first frame presented");
            m_FirstFrameShown = true;
            std::vector<std::function<void()>> tasks;
            // The flag is already set and the list is swapped out before the tasks run, so a task
            // that calls AfterFirstFrame runs its work at once and cannot change the vector being
            // walked.
            tasks.swap(m_AfterFirstFrame);
            for (auto& task : tasks) task();
        }
        if (m_Options.screenshot.empty() && m_Options.frames > 0 && frames >= m_Options.frames) break;
        // Vsync normally paces the loop; without it (or on a virtual display)
        // sleep out the rest of the frame instead of spinning.
        double used = double(SDL_GetPerformanceCounter() - start) / double(freq);
        // The 2 ms margin avoids sleeping when the frame is nearly over. At 60 Hz the target is
        // 16.67 ms: after 5 ms of work it sleeps 11 ms (11.67 cut down), after 15 ms not at all.
        if (used < target - 0.002) SDL_Delay(Uint32((target - used) * 1000.0));
    }
    return 0;
}
