#pragma once
// The whole game, headless, driven by actions: the main scene as the game
// builds it (home screen, popups, board), the progress store in a data
// folder, a wall clock that only moves when told to, and the seeded random
// source. After each action the game runs frames of 1/60 s until it is idle
// and the driver describes the game as one JSON object.
//
//   GameDriver driver;
//   if (!driver.Start({"/tmp/save", 1, ""}, &error)) ...
//   GameDriver::Result r = driver.Do(GameDriver::Parse("press ButtonStart").value());
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Device.h"
#include "services/Analytics.h"

class Board;
class TutorialManager;
class LogCapture;
class Scenario;
class SoundCapture;
class UIPopup;
struct GameScene;

class GameDriver {
public:
    struct Options {
        std::string dataDir;  // the writable data folder (progress store)
        uint64_t seed = 1;
        std::string mapsDir;   // a folder of N.json level documents; empty: the built level archive
        bool adsNone = false;  // no advertisement ever loads (--ads none)
        bool offline = false;  // the device has no network (--offline); else it always has one
    };

    enum class Kind { Wait, Clock, Press, Tap, Autoplay, Back, Level, Restart };
    struct Action {
        Kind kind = Kind::Wait;
        std::string text;    // as written
        double seconds = 0;  // wait, clock
        std::string name;    // press
        int x = 0, y = 0;    // tap
        int count = 0;       // autoplay, level
    };
    // One action as written ("press ButtonStart", "tap 3,4", "wait 2.5");
    // nothing, with *error saying why, for anything else.
    static std::optional<Action> Parse(const std::string& text, std::string* error);

    struct Result {
        nlohmann::ordered_json line;  // the state after the action, or {"error", "buttons"}
        bool failed = false;          // the action could not be done (exit status 3)
    };

    // The game's wall clock starts at this moment (local time), every run.
    static Device::Clock::time_point StartMoment();
    // Seconds of game time an action may take before the game counts as idle anyway.
    static constexpr double kIdleCap = 30;

    GameDriver();
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Opens the data folder and builds the game. False with *error naming the
    // folder and the problem.
    bool Start(const Options& options, std::string* error);
    Result Do(const Action& action);

    // The names `press` accepts now, in screen order: the buttons of the top
    // popup, then the booster buttons under the board while they would act.
    std::vector<std::string> PressableButtons();
    // No timed step of the game is under way: the board is still, no popup
    // is opening or closing, the level flow waits for the player.
    bool Idle();

private:
    struct Pressable {
        std::string name;
        std::function<void()> press;
    };
    std::vector<Pressable> Pressables();
    void Build();
    void TearDown();
    void Frame();
    void RunUntilIdle();
    void RunSeconds(double seconds);
    Board* PlayingBoard() const;
    UIPopup* TopPopup() const;
    TutorialManager* Tutorial() const;
    // The tutorial step on screen for the state line (null without one).
    nlohmann::ordered_json TutorialJson();
    nlohmann::ordered_json State(const std::string& action);
    // Shows the map (without the avatar's walk), scrolls to `level` and taps
    // its button. False, with *problem, when it cannot be pressed.
    bool PressOnMap(int level, std::string* problem);
    Result Failure(const std::string& message);

    Options m_Options;
    Device::Clock::time_point m_Now;
    std::unique_ptr<GameScene> m_Scene;
    std::unique_ptr<LogCapture> m_Log;
    std::unique_ptr<SoundCapture> m_Sounds;
    std::unique_ptr<AnalyticsCapture> m_Events;
    // Frames still run after an advertisement closed, for its notices.
    static constexpr int kAdTailFrames = 30;
    int m_AdTailFrames = 0;
    bool m_NoInternetSeen = false;       // the no-internet notice showed in this action
    std::unique_ptr<Scenario> m_Player;  // the bot and the tap path
};
