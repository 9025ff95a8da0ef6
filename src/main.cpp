// The tapfall executable: reads the command line, finds the data folders,
// opens the progress store, the window and the sound device, builds the main
// scene (the home screen, or the level asked for) and runs it.
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "editor/EditorScene.h"
#include "editor/gui/EditorGui.h"
#include "gallery/Gallery.h"
#include "gallery/TutorialPages.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/DataDir.h"
#include "platform/DecimalOption.h"
#include "scenes/GameManager.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/NetworkRoute.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/SqliteStore.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlNotify.h"
#include "platform/sdl/StartupTrace.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/SceneFlow.h"
#include "services/NotificationSystem.h"

#if defined(__SANITIZE_ADDRESS__)
// The window system, GL drivers and sound back-ends that SDL loads at run time
// keep a few allocations until the process ends, some in libraries already
// unloaded by then, so leak reports of the windowed game name nothing of ours.
// Leaks are checked by the headless tests; ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {

// --- the review gallery (tapfall --gallery) ----------------------------------
bool g_Gallery = false;
// --editor [N]: open the level editor (on level N) instead of the home screen.
bool g_Editor = false;
int g_EditorLevel = 0;
std::string g_Ads = "all";
bool g_Reminders = false;

// tapfall --reminders: the reminders waiting in the progress store.
int ListReminders(const LaunchOptions& o) {
    std::string error;
    if (!DataDir::Init(o.dataDir, &error)) {
        std::fprintf(stderr, "tapfall: %s\n", error.c_str());
        return 1;
    }
    auto store = SqliteStore::OpenOrRecover(DataDir::StorePath());
    PlayerPrefs::Set(std::move(store));
    long long now = (long long)std::chrono::system_clock::to_time_t(Device::Now());
    std::printf("Reminders in %s:\n%s", DataDir::StorePath().c_str(),
                ReminderScheduler::Describe(ReminderScheduler::Pending(), now).c_str());
    PlayerPrefs::Set(nullptr);
    return 0;
}

// The gallery saves its pages itself (--screenshot names a folder), turns them
// on a fixed clock, and gets a taller window than the game unless one is asked for.
void PrepareGalleryWindow(const LaunchOptions& o, WindowOptions& w) {
    w.screenshot.clear();
    w.frames = 0;
    w.fixedStep = !o.screenshot.empty();
    w.title = "Tapfall gallery";
    if (o.windowWidth == 540 && o.windowHeight == 960) {
        w.width = 720;
        w.height = 1280;
    }
}

int RunGallery(SdlApp& app, const LaunchOptions& o) {
    const std::string& folder = o.screenshot;
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "tapfall: cannot use %s as the screenshot folder: %s\n", folder.c_str(),
                         ec ? ec.message().c_str() : "it is not a folder");
            return 1;
        }
        if (!o.seed) Random::InitState(1);  // the same particles every run
    }
    // The tutorial's steps over their levels.
    {
        std::vector<GalleryPage> tutorial;
        AddTutorialPages(tutorial);
        for (GalleryPage& page : tutorial) Gallery::AddPage(std::move(page));
    }
    // The level editor's page: its panels on the third level.
    if (EditorGui::Install(app.window(), app.renderer()))
        Gallery::AddPage({"editor", "Level editor", [](GameObject* root) {
                              // The editor reads its level from the archive the game manager opens.
                              GameManager::Instance();
                              EditorScene::ShowInGallery(root, 3);
                          }});
    Gallery* gallery = Gallery::Build(folder, o.frames > 0 ? o.frames : Gallery::kDefaultShotFrames);
    app.SetFrameCapture([gallery] { return gallery->FrameDone(); });
    int code = app.Run();
    if (code == 0 && !folder.empty())
        std::printf("tapfall: %d gallery pages saved in %s\n", gallery->PageCount(), folder.c_str());
    return code;
}

// Parses the command line into `o`. Returns -1 to go on, else the exit code
// (0 after --help, 2 after a usage error).
int ParseArguments(int argc, char** argv, LaunchOptions& o, WindowOptions& w) {
    CLI::App app{"Tapfall: a tap-to-clear puzzle game.", "tapfall"};
    std::string window;
    uint64_t seed = 0;
    app.add_option("--data-dir", o.dataDir,
                   "Folder for progress, the log and saved levels (default: $TAPFALL_DATA_DIR, "
                   "$XDG_DATA_HOME/tapfall or ~/.local/share/tapfall)")
        ->type_name("DIR");
    DecimalOption::Add(app, "--level", o.level, 1, 1600, "Start this level at once")->type_name("N");
    app.add_option("--level-file", o.levelFile, "Play the level document in this file")
        ->check(CLI::ExistingFile)
        ->type_name("PATH");
    app.add_option("--preboost", o.preboost,
                   "With --level: start holding this pre-boost (POP, SWAP, SCRAMBLE, VH, V, H, BOMB, RAINBOW)")
        ->check(CLI::IsMember({"POP", "SWAP", "SCRAMBLE", "VH", "V", "H", "BOMB", "RAINBOW"}))
        ->type_name("TYPE");
    auto* seedOption = DecimalOption::Add(app, "--seed", seed, uint64_t(0), UINT64_MAX,
                                          "Fixed random seed (the same seed plays the same)")
                           ->type_name("S");
    app.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    app.add_option("--window", window, "Window size in points, e.g. 540x960")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                static const std::regex re("([1-9][0-9]{1,4})x([1-9][0-9]{1,4})");
                return std::regex_match(v, re) ? std::string()
                                               : "expected WIDTHxHEIGHT such as 540x960, got '" + v + "'";
            },
            "WxH"))
        ->type_name("WxH");
    app.add_option("--screenshot", o.screenshot, "Save the frame as a PNG file after --frames frames, then exit")
        ->type_name("FILE");
    DecimalOption::Add(app, "--frames", o.frames, 1, 1000000,
                       "Frames to run before the screenshot (default 30) or before exiting")
        ->type_name("N");
    app.add_option("--font", w.fonts.regular, "Regular text font (TTF)")
        ->check(CLI::ExistingFile)
        ->type_name("FILE")
        ->capture_default_str();
    app.add_flag("--gallery", g_Gallery,
                 "Show every picture and animation for review (arrows or taps turn the pages); with "
                 "--screenshot DIR save each page there as PNG and exit");
    app.add_option("--ads", g_Ads, "Advertising stand-ins: 'all' (default) or 'none' (nothing ever loads)")
        ->check(CLI::IsMember({"all", "none"}))
        ->type_name("all|none");
    app.add_flag("--offline", o.offline, "Act as if the device had no network connection");
    app.add_option("--remote-settings", o.remoteSettings,
                   "Remote settings file (default: remote-settings.json in the data folder)")
        ->check(CLI::ExistingFile)
        ->type_name("FILE");
    app.add_flag("--reminders", g_Reminders, "List the scheduled reminders with their due times and exit");
    app.add_option("--bold-font", w.fonts.bold, "Bold text font (TTF)")
        ->check(CLI::ExistingFile)
        ->type_name("FILE")
        ->capture_default_str();
    std::string editorLevel;
    auto* editorOption = app.add_option("--editor", editorLevel,
                                        "Open the level editor, on level N when given (1-1600)")
                             ->expected(0, 1)
                             ->type_name("[N]")
                             ->check(CLI::Validator(
                                 [](std::string& v) -> std::string {
                                     return v.empty() || DecimalOption::Parse(v, 1, 1600)
                                                ? std::string()
                                                : "expected a level number from 1 to 1600, got '" + v + "'";
                                 },
                                 "N"));
    app.add_option("--renderer", w.renderer,
                   "auto (accelerated on a GPU, software where OpenGL runs on the CPU), software or accelerated")
        ->transform(CLI::CheckedTransformer(std::map<std::string, RendererMode>{{"auto", RendererMode::Auto},
                                                                                {"software", RendererMode::Software},
                                                                                {"accelerated",
                                                                                 RendererMode::Accelerated}},
                                            CLI::ignore_case))
        ->type_name("MODE")
        ->default_str("auto");
    app.set_version_flag("--version", std::string("tapfall ") + TAPFALL_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n", DecimalOption::UsageLine("tapfall", e).c_str());
        return 2;
    }
    if (*seedOption) o.seed = seed;
    if (*editorOption) {
        g_Editor = true;
        g_EditorLevel = editorLevel.empty() ? 0 : *DecimalOption::Parse(editorLevel, 1, 1600);
    }
    o.adsNone = g_Ads == "none";
    if (!window.empty()) {
        auto x = window.find('x');
        o.windowWidth = std::stoi(window.substr(0, x));
        o.windowHeight = std::stoi(window.substr(x + 1));
    }
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 30;
    w.width = o.windowWidth;
    w.height = o.windowHeight;
    w.fullscreen = o.fullscreen;
    w.screenshot = o.screenshot;
    w.frames = o.frames;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    StartupTrace::Mark("main");
    LaunchOptions& options = LaunchOptions::Current();
    WindowOptions window;
    if (int code = ParseArguments(argc, argv, options, window); code >= 0) return code;
    if (g_Reminders) return ListReminders(options);
    if (g_Gallery) PrepareGalleryWindow(options, window);

    // Without a display there is nothing to show: say so in one line and stop.
    if (std::string problem = SdlApp::DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "tapfall: no display available (%s); set DISPLAY or run under a desktop session\n",
                     problem.c_str());
        return 1;
    }

    std::string error;
    if (!DataDir::Init(options.dataDir, &error)) {
        std::fprintf(stderr, "tapfall: %s\n", error.c_str());
        return 1;
    }
    StartupTrace::Mark("data folder ready");
    if (!Log::OpenFile(DataDir::LogPath()))
        std::fprintf(stderr, "tapfall: cannot write the log file %s; logging to the terminal only\n",
                     DataDir::LogPath().c_str());

    // The player's progress. A damaged file is moved aside (and logged) and a
    // fresh one started; a file that cannot be used at all is left untouched
    // and this run keeps its progress in memory.
    auto store = SqliteStore::OpenOrRecover(DataDir::StorePath());
    if (!store->IsPersistent())
        std::fprintf(stderr, "tapfall: cannot use the progress file %s; progress made in this run will not be kept\n",
                     DataDir::StorePath().c_str());
    PlayerPrefs::Set(std::move(store));
    StartupTrace::Mark("progress store open");

    // The pictures, animations, sounds and levels: next to a built game, or
    // where an installed one keeps them; never the source tree.
    std::string gameData = DataDir::GameData(argv[0]);
    std::error_code ec;
    if (!std::filesystem::is_directory(gameData + "/art", ec)) {
        std::fprintf(stderr,
                     "tapfall: the game data folder %s has no pictures (art/ is missing; an installed "
                     "game keeps them in %s/%s); rebuild or reinstall the game, or point "
                     "TAPFALL_GAME_DATA at its data folder\n",
                     gameData.c_str(), DataDir::ExecutableFolder(argv[0]).c_str(), DataDir::kInstalledDataFromBin);
        return 1;
    }
    Sprites::SetArtFolder(gameData + "/art");
    AnimationLibrary::SetFolder(gameData + "/anim");

    Random::InitState(options.seed ? *options.seed
                                   : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));

    // SDL itself is shut down last, after the window and its drawer have let
    // go of their textures and fonts (the window is also closed explicitly in
    // shutDown below, before SDL_Quit).
    struct SdlQuitAtEnd {
        ~SdlQuitAtEnd() { SDL_Quit(); }
    } sdlQuitAtEnd;
    std::optional<SdlApp> app;
    app.emplace();
    auto noDisplay = [](const std::string& why) {
        std::fprintf(stderr, "tapfall: no display available (%s); set DISPLAY or run under a desktop session\n",
                     why.c_str());
    };
    // Starting the video system is mostly waiting for the display server:
    // on Linux it runs on a thread of its own while this one builds the
    // scene (which calls no SDL, and the window thread nothing of the game's).
    // The scene is built for the window size asked for; the real one is
    // taken in once the window is there.
    std::string videoError;
    bool videoStarted = false;
    std::thread videoStarter;
#if defined(__linux__)
    const bool startVideoAside = !g_Gallery;
#else
    const bool startVideoAside = false;
#endif
    if (startVideoAside) {
        Screen::SetResolution(window.width, window.height);
        // SDL's first start of any part connects to the session bus, which
        // may fork a helper; a fork is made here, while this is the only
        // thread (a child forked while another thread holds a lock can hang).
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        videoStarter = std::thread([&] { videoStarted = app->OpenWindow(window, &videoError); });
    } else if (!app->Open(window, &error)) {
        noDisplay(error);
        return 1;
    }
    SdlAudio::Install(gameData + "/sounds");
    // The network as the machine has it (unless --offline), and reminders on the desktop.
    Device::SetReachabilitySource(NetworkRoute::Reachable);
    SdlNotify::Install("Tapfall");
    StartupTrace::Mark("services installed");

    // Everything the run opened is closed in this order, whichever way it ends.
    auto shutDown = [&app](int code) {
        EditorGui::Shutdown();
        Engine::Reset();
        Audio::Set(nullptr);
        PlayerPrefs::Set(nullptr);
        SdlNotify::Shutdown();
        app.reset();
        SDL_Quit();
        Log::OpenFile("");
        return code;
    };
    if (g_Gallery) return shutDown(RunGallery(*app, options));

    // A level asked for, or the editor, goes straight to its scene; a plain
    // start shows the intro while the main scene loads.
    SceneFlow::Register(options);
    std::string sceneError;
    if (options.level > 0 || !options.levelFile.empty() || g_Editor) {
        sceneError = BuildGameScene(options).error;
    } else {
        SceneManager::LoadScene("Intro");
    }
    StartupTrace::Mark("scene built");
    if (startVideoAside) {
        // The pictures the scene shows are begun while the window opens
        // (frames saved for review make theirs where they are drawn, and a
        // full screen's size is not known yet).
        std::shared_ptr<SdlDrawer::EarlyPictures> early;
        if (sceneError.empty() && window.screenshot.empty() && !window.fixedStep && !window.fullscreen)
            early = SdlDrawer::StartEarly(BuildDrawList(), Screen::height);
        StartupTrace::Mark("pictures begun");
        videoStarter.join();
        StartupTrace::Mark("video thread joined");
        if (!videoStarted || !app->FinishOpen(&videoError)) {
            noDisplay(videoError);
            return shutDown(1);
        }
        app->drawer()->TakeEarly(std::move(early));
    }
    if (!sceneError.empty()) {
        std::fprintf(stderr, "tapfall: cannot start the level: %s\n", sceneError.c_str());
        return shutDown(1);
    }
    // The editor button (and --editor) switch to the level editor and back.
    // Its panels are made once the first frame is on screen, unless the
    // editor is what that frame shows.
    EditorScene::Install();
    if (g_Editor) {
        if (!EditorGui::Install(app->window(), app->renderer())) {
            std::fprintf(stderr, "tapfall: the level editor cannot be shown on this display\n");
            return shutDown(1);
        }
        EditorScene::OpenEditor(g_EditorLevel);
    } else {
        SdlApp* window = &*app;
        window->AfterFirstFrame([window] { EditorGui::Install(window->window(), window->renderer()); });
    }
    return shutDown(app->Run());
}
