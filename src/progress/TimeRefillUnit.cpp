/*
 * Counts a value up to a maximum by one unit per refill period, also for time that passed while
 * the game was not running. Load restores the value and the moment the running period began,
 * repairs what it cannot use, then credits the units that came due; Update does the same crediting
 * while the game runs. Consuming or adding changes the value between credits, and both are stored
 * at once. Load has to come before the other calls, since the constructors read nothing from the
 * store.
 */
#include "progress/TimeRefillUnit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"

TimeRefillUnit::TimeRefillUnit() : m_LastTimeChange(Device::Now()) {}

// The time key is the prefix followed by the value key, "LastTimeAddLifeRefill" for "LifeRefill".
// Changing either text orphans the values players already have stored.
TimeRefillUnit::TimeRefillUnit(int refillTime, int maxValue, int defaultValue, const std::string& key)
    : m_TimeForRefill(refillTime),
      m_MaxVlue(maxValue),
      m_DefaultValue(defaultValue),
      m_LastTimeChange(Device::Now()),
      m_KeyValue(key),
      m_KeyTime("LastTimeAdd" + key) {}

void TimeRefillUnit::Load() {
    int stored = PlayerPrefs::GetInt(m_KeyValue, m_DefaultValue);
    m_CurrentValue = std::clamp(stored, 0, m_MaxVlue);
    if (m_CurrentValue != stored) {
        Log::Warning("Stored value " + std::to_string(stored) + " under \"" + m_KeyValue + "\" is outside 0 to " +
                     std::to_string(m_MaxVlue) + "; it reads as " + std::to_string(m_CurrentValue) + ".");
        PlayerPrefs::SetInt(m_KeyValue, m_CurrentValue);
    }
    TimePoint now = Device::Now();
    // With no stored time the current one is used, so a first start begins a full period. It goes
    // through the same parsing as a stored text.
    std::string text = PlayerPrefs::GetString(m_KeyTime, FormatTime(now));
    if (auto parsed = ParseTime(text)) {
        m_LastTimeChange = *parsed;
    } else {
        Log::Warning("Stored time \"" + text + "\" under \"" + m_KeyTime +
                     "\" is not a date and time; the refill is timed from now.");
        m_LastTimeChange = now;
        PlayerPrefs::SetString(m_KeyTime, FormatTime(now));
    }
    if (m_LastTimeChange > now) {
        // Stored by a clock that ran ahead, or moved since: a refill timed
        // from the future would never come. It is timed from now instead.
        Log::Warning("Stored time \"" + text + "\" under \"" + m_KeyTime +
                     "\" lies in the future; the refill is timed from now.");
        m_LastTimeChange = now;
        PlayerPrefs::SetString(m_KeyTime, FormatTime(now));
    }
    // Comes last because crediting needs both the value and a start moment that is not in the
    // future.
    PreloadData();
}

void TimeRefillUnit::PreloadData() { Credit(false); }

void TimeRefillUnit::Update() { Credit(true); }

// With a period of 600 s, a maximum of 5, a value of 2 and 1500 s elapsed, two units are due: the
// value becomes 4, the start moves on by 1200 s, and 300 s remain until the next unit. At the
// maximum nothing is timed.
void TimeRefillUnit::Credit(bool fromUpdate) {
    if (m_CurrentValue >= m_MaxVlue) return;
    TimePoint now = Device::Now();
    // The clock was set back past the last refill: time from now rather than
    // wait for the old moment to come round again.
    if (now < m_LastTimeChange) {
        m_LastTimeChange = now;
        Save();
    }
    double elapsed = std::chrono::duration<double>(now - m_LastTimeChange).count();
    // All the units that came due at once, in one write: the next unit is
    // timed from when the last of them was due, not from now.
    int due = elapsed >= m_TimeForRefill ? int(std::min<double>(elapsed / m_TimeForRefill, m_MaxVlue)) : 0;
    // Limits the units to the room left, so a long absence cannot pass the maximum.
    int credited = std::min(due, m_MaxVlue - m_CurrentValue);
    if (credited > 0) {
        m_CurrentValue += credited;
        m_LastTimeChange += std::chrono::seconds(int64_t(credited) * m_TimeForRefill);
        elapsed -= double(credited) * m_TimeForRefill;
        // Stored before the callbacks run, so they find the new value and time already in place.
        Save();
        if (m_RefillCallback)
            for (int k = 0; k < credited; ++k) m_RefillCallback();
    }
    if (m_CurrentValue < m_MaxVlue) {
        int next = int(m_TimeForRefill - elapsed);  // truncated toward zero
        if (next != m_TimeToNextAdd) m_TimeToNextAdd = next;
    } else if (fromUpdate) {
        m_TimeToNextAdd = 0;
    }
}

void TimeRefillUnit::Save() {
    PlayerPrefs::SetInt(m_KeyValue, m_CurrentValue);
    PlayerPrefs::SetString(m_KeyTime, FormatTime(m_LastTimeChange));
}

// Leaves the start moment alone, so a period already under way keeps its progress. Returns false,
// storing nothing, when the value is already full.
bool TimeRefillUnit::Add(int amount) {
    if (m_CurrentValue >= m_MaxVlue) return false;
    m_CurrentValue = std::min(m_CurrentValue + amount, m_MaxVlue);
    Save();
    return true;
}

void TimeRefillUnit::Consume() {
    // No period runs while the value is full, so the first unit taken starts one. Without this the
    // old start moment would give the unit straight back. Later units taken leave the running
    // period as it is.
    if (m_CurrentValue == m_MaxVlue) m_LastTimeChange = Device::Now();
    m_CurrentValue = std::max(m_CurrentValue - 1, 0);
    Save();
}

namespace {
std::string TwoDigits(int v) {
    std::string digits = std::to_string(v);
    if (v < 10) digits.insert(digits.begin(), '0');
    return digits;
}
}  // namespace

// Formats the seconds Credit last worked out. Type 2 does not wrap the minutes at 60: 3725 s gives
// "62:05", and type 3 gives "01:02:05". A full value returns defValue whatever the type.
std::optional<std::string> TimeRefillUnit::GetTimeToNextAdd(int type, const std::string& defValue) const {
    if (m_CurrentValue >= m_MaxVlue) return defValue;
    int s = m_TimeToNextAdd;
    switch (type) {
        case 2: return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
        case 3: return TwoDigits(s / 3600) + ":" + TwoDigits((s / 60) % 60) + ":" + TwoDigits(s % 60);
        default: return std::nullopt;
    }
}

// Restarts the period in memory only; the store keeps the old moment until the next Save.
void TimeRefillUnit::UpdateLastTimeChanged() { m_LastTimeChange = Device::Now(); }

// Reads back what it wrote, so the start moment in memory has the same whole seconds as the stored
// text.
void TimeRefillUnit::Reset() {
    PlayerPrefs::SetInt(m_KeyValue, m_DefaultValue);
    PlayerPrefs::SetString(m_KeyTime, FormatTime(Device::Now()));
    m_CurrentValue = PlayerPrefs::GetInt(m_KeyValue, m_DefaultValue);
    m_LastTimeChange = ParseTime(PlayerPrefs::GetString(m_KeyTime)).value_or(Device::Now());
}

// The new length also applies to the period already running, measured from its unchanged start.
// Save writes the value and start moment, not the length.
void TimeRefillUnit::SetupRefillTime(int refillTime) {
    m_TimeForRefill = refillTime;
    Save();
}

std::string TimeRefillUnit::FormatTime(TimePoint t) {
    // Rounds down, so a moment just stored never reads back as later than it was.
    std::time_t secs = Device::Clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm tm{};
    localtime_r(&secs, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

std::optional<TimeRefillUnit::TimePoint> TimeRefillUnit::ParseTime(const std::string& text) {
    int year, month, day, hour, minute, second, used = 0;
    // %n gives the number of characters read; comparing it with the length refuses text with
    // anything after the seconds.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
            6 ||
        size_t(used) != text.size())
        return std::nullopt;
    // The game's clock counts in nanoseconds and ends in 2262: a year beyond
    // these is no moment it can time a refill from.
    if (year < 1970 || year > 2200) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime decide whether daylight saving applies, as the text does not say. It may shift
    // an hour the clocks skipped, which is why the hour is missing from the comparison below; an
    // hour such as 25 still fails there through the changed day.
    tm.tm_isdst = -1;
    std::tm asGiven = tm;
    std::time_t secs = std::mktime(&tm);
    if (secs == std::time_t(-1)) return std::nullopt;
    // mktime quietly moves impossible dates (the 31st of April) along; refuse them.
    if (tm.tm_year != asGiven.tm_year || tm.tm_mon != asGiven.tm_mon || tm.tm_mday != asGiven.tm_mday ||
        tm.tm_min != asGiven.tm_min || tm.tm_sec != asGiven.tm_sec)
        return std::nullopt;
    return Device::Clock::from_time_t(secs);
}
