#pragma once
// The game window: a portrait, resizable, high-DPI aware SDL window with a
// vsynced renderer. It feeds SDL's events to Input, runs Engine::Frame at the
// display rate and draws the frame's draw list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlDrawer.h"

struct SDL_Window;
struct SDL_Renderer;

struct WindowOptions {
    int width = 540;  // window size in screen points
    int height = 960;
    bool fullscreen = false;
    std::string title = "Tapfall";
    FontSettings fonts;
    // When set: after `frames` frames the frame is saved there as PNG and the loop ends.
    std::string screenshot;
    // Frames to run before stopping (0: until the window closes).
    int frames = 0;
    // Every frame counts 1/60 s whatever the real time took, so frames saved
    // along the way come out the same every run (always so with `screenshot`).
    bool fixedStep = false;
    // auto: accelerated on a real GPU, SDL's software renderer where OpenGL is a CPU rasterizer.
    RendererMode renderer = RendererMode::Auto;
};

class SdlApp {
public:
    SdlApp() = default;
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Empty unless there is plainly no display to open (on Linux: neither
    // DISPLAY nor WAYLAND_DISPLAY set); then why not. Video is started once,
    // by Open, which reports any other problem.
    static std::string DisplayProblem();

    // Starts SDL video and opens the window. On failure returns false with *error set.
    bool Open(const WindowOptions& options, std::string* error);
    // Open in two steps. OpenWindow starts SDL video and makes the window;
    // on Linux it may run on another thread while the game's thread does
    // work of its own, as long as nothing else calls SDL meanwhile (the
    // video system's start is mostly waiting for the display server).
    // FinishOpen, on the game's thread afterwards, makes the renderer and
    // the drawer.
    bool OpenWindow(const WindowOptions& options, std::string* error);
    bool FinishOpen(std::string* error);
    // Runs frames until the window closes, Engine::quitRequested is set, or the
    // frame count / screenshot is reached. Returns the process exit code.
    int Run();
    void ToggleFullscreen();
    // Asked after every frame is drawn: a non-empty path saves that frame there
    // as PNG before it is shown (a failure ends the run with exit code 1).
    void SetFrameCapture(std::function<std::string()> capture) { m_Capture = std::move(capture); }
    // Work the first frame has no use for: run once that frame is on screen
    // (at once when it already is).
    void AfterFirstFrame(std::function<void()> task);

    SDL_Window* window() const { return m_Window; }
    SDL_Renderer* renderer() const { return m_Renderer; }
    // Null until FinishOpen has made it.
    SdlDrawer* drawer() const { return m_Drawer.get(); }
    // Whether the renderer taken is SDL's software one.
    bool softwareRenderer() const { return m_Software; }

private:
    bool CreateRenderer(std::string* error);
    void PumpEvents();
    void RefreshScreenSize();
    bool SaveScreenshot(const std::string& path, std::string* error);
    float PointScaleX() const;
    float PointScaleY() const;

    WindowOptions m_Options;
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<SdlDrawer> m_Drawer;
    std::function<std::string()> m_Capture;
    std::vector<std::function<void()>> m_AfterFirstFrame;
    bool m_FirstFrameShown = false;
    int m_RenderHook = 0;
    bool m_Closed = false;
    bool m_FirstFrameDrawn = false;
    bool m_VideoStarted = false;
    bool m_Software = false;
};
