#include "services/Analytics.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/DataDir.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "progress/PlayerInfo.h"

namespace {
struct State {
    std::string file;
    std::function<int()> level;
    std::map<int, Analytics::Listener> listeners;
    int nextId = 1;
    std::string lastFailure;  // the file that could not be written, said once
};

State& S() {
    static State state;
    return state;
}

std::string LocalTimeText() {
    std::time_t t = std::chrono::system_clock::to_time_t(Device::Now());
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    return text;
}

void Rotate(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || long(size) < Analytics::kRotateBytes) return;
    std::filesystem::rename(path, path + ".1", ec);
    if (ec) Log::Warning("Analytics: cannot rotate " + path + ": " + ec.message());
}

void Append(const std::string& path, const std::string& line) {
    Rotate(path);
    std::FILE* f = std::fopen(path.c_str(), "a");
    bool ok = f && std::fputs(line.c_str(), f) >= 0 && std::fputc('\n', f) != EOF;
    if (f && std::fclose(f) != 0) ok = false;
    State& s = S();
    if (!ok && s.lastFailure != path) {
        s.lastFailure = path;
        Log::Warning("Analytics: cannot write " + path + "; events are not kept");
    } else if (ok && s.lastFailure == path) {
        s.lastFailure.clear();
    }
}
}  // namespace

std::string Analytics::FormatEvent(const std::string& name, const Parameters& parameters, int level,
                                   const std::string& time) {
    nlohmann::ordered_json line;
    line["event"] = name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    line["params"] = params;
    line["time"] = time;
    line["level"] = level;
    // Text that is not UTF-8 is written with replacement characters, never dropped.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
    State& s = S();
    // Copied: a listener may remove itself.
    auto listeners = s.listeners;
    for (auto& [id, l] : listeners)
        if (l) l(name, parameters);
    std::string path = FilePath();
    if (path.empty()) return;
    int level = s.level ? s.level() : PlayerInfo::GetCurrentLevel();
    Append(path, FormatEvent(name, parameters, level, LocalTimeText()));
}

void Analytics::SetFile(const std::string& path) { S().file = path; }

std::string Analytics::FilePath() {
    const State& s = S();
    if (!s.file.empty()) return s.file;
    if (DataDir::Get().empty()) return {};
    return DataDir::Get() + "/" + kFileName;
}

void Analytics::SetLevelSource(std::function<int()> level) { S().level = std::move(level); }

int Analytics::AddListener(Listener listener) {
    State& s = S();
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Analytics::RemoveListener(int id) { S().listeners.erase(id); }

std::string AnalyticsCapture::Event::Parameter(const std::string& key) const {
    for (const auto& [k, v] : parameters)
        if (k == key) return v;
    return {};
}

AnalyticsCapture::AnalyticsCapture()
    : m_Id(Analytics::AddListener([this](const std::string& name, const Analytics::Parameters& p) {
          events.push_back({name, p});
      })) {}

AnalyticsCapture::~AnalyticsCapture() { Analytics::RemoveListener(m_Id); }

int AnalyticsCapture::Count(const std::string& name) const {
    int n = 0;
    for (const Event& e : events) n += e.name == name;
    return n;
}

const AnalyticsCapture::Event* AnalyticsCapture::Last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}
