#include "services/Analytics.h"

#include "platform/Log.h"

std::string Analytics::FormatEvent(const std::string& name, const Parameters& parameters) {
    std::string line = kLinePrefix + name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    return line;
}

void Analytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void Analytics::LogEvent(const std::string& name, const Parameters& parameters) {
    Log::Info(FormatEvent(name, parameters));
}
