/*
 * Writes each event as one log line and copies it to every living Capture. Captures add and remove
 * themselves, so the shared list owns none of them.
 */
#include "services/Analytics.h"

#include <algorithm>

#include "platform/Log.h"

namespace {
std::vector<Analytics::Capture*>& Captures() {
    // Created on first use, so a Capture built during static initialisation finds it ready.
    static std::vector<Analytics::Capture*> captures;
    return captures;
}
}  // namespace

Analytics::Capture::Capture() { Captures().push_back(this); }

Analytics::Capture::~Capture() { std::erase(Captures(), this); }

std::string Analytics::FormatEvent(const std::string& name, const Parameters& parameters) {
    std::string line = kLinePrefix + name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    return line;
}

void Analytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
    Log::Info(FormatEvent(name, parameters));
    for (Capture* capture : Captures()) capture->events.push_back({name, parameters});
}
