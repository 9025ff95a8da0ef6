#pragma once
// The analytics event logger. The real service lives outside the game; this
// stand-in writes one developer-log line per event, so the events of a run can
// be read back from the log ("analytics: play_level_12", or with parameters
// "analytics: level_completed level=12 duration=48").
//
//   Analytics::LogEvent(Analytics::kAppOpen);
//   Analytics::LogEvent("level_failed", {{"level", "12"}});
#include <string>
#include <utility>
#include <vector>

class Analytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Logged once when the play scene is created.
    static constexpr const char* kAppOpen = "app_open";
    // Every event line starts with this.
    static constexpr const char* kLinePrefix = "analytics: ";

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const Parameters& parameters);
    // The log line of an event, as LogEvent writes it.
    static std::string FormatEvent(const std::string& name, const Parameters& parameters = {});

    // Collects every event logged while it exists (tools and tests that read
    // the events of a run back).
    struct Event {
        std::string name;
        Parameters parameters;
    };
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        std::vector<Event> events;
    };
};
