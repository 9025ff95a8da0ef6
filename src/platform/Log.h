#pragma once
#include <functional>
#include <string>
#include <vector>

// The developer log: plain text lines, to stderr and to a log file in the data
// folder. Tools and tests can also listen to it (the scenario runner prints the
// lines of each turn).
enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(const std::string& line) { Write(LogLevel::Info, line); }
    static void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
    static void Error(const std::string& line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, const std::string& line);

    // Where lines go. Opening a file appends to it; an empty path closes it.
    static bool OpenFile(const std::string& path);
    static void SetStderr(bool on);
    // The log writes to its own copy of stderr, taken the first time it is
    // used; this takes it now, before stderr is pointed elsewhere for a while.
    static void KeepStderr();

    using Listener = std::function<void(LogLevel, const std::string&)>;
    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects every line written while it lives (tests, the scenario runner).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
    bool Contains(const std::string& text) const;
    void Clear() { lines.clear(); }

private:
    int m_Id;
};
