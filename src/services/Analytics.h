#pragma once
// The analytics event logger. The real service lives outside the game; this
// stand-in writes one JSON line per event to "analytics.jsonl" in the data
// folder: the event's name, its parameters, the local time and the player's
// current level. The file is rotated at kRotateBytes (the previous one is kept
// as "analytics.jsonl.1"). Nothing goes to the terminal.
//
//   Analytics::LogEvent(Analytics::kAppOpen);
//   Analytics::LogEvent("level_failed", {{"level", "12"}});
//
//   {"event":"level_failed","params":{"level":"12"},"time":"2026-12-24T18:02:11+0100","level":12}
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Analytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Logged once when the play scene is created.
    static constexpr const char* kAppOpen = "app_open";
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr long kRotateBytes = 4L * 1024 * 1024;

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const Parameters& parameters);

    // The JSON line of an event (without the newline).
    static std::string FormatEvent(const std::string& name, const Parameters& parameters, int level,
                                   const std::string& time);

    // The file events go to. Empty (the default): <data folder>/analytics.jsonl,
    // or no file at all when no data folder has been chosen (tools, tests).
    static void SetFile(const std::string& path);
    static std::string FilePath();
    // Where the "level" of an event comes from (default: the stored current level).
    static void SetLevelSource(std::function<int()> level);

    using Listener = std::function<void(const std::string& name, const Parameters& parameters)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects every event logged while it lives (tests).
class AnalyticsCapture {
public:
    struct Event {
        std::string name;
        Analytics::Parameters parameters;
        std::string Parameter(const std::string& key) const;
    };
    AnalyticsCapture();
    ~AnalyticsCapture();
    AnalyticsCapture(const AnalyticsCapture&) = delete;
    AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

    std::vector<Event> events;
    int Count(const std::string& name) const;
    bool Contains(const std::string& name) const { return Count(name) > 0; }
    // The last event of that name, or nullptr.
    const Event* Last(const std::string& name) const;
    void Clear() { events.clear(); }

private:
    int m_Id;
};
