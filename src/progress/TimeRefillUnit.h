#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/Device.h"

// A counter that refills by itself on the wall clock, also while the game is
// closed: one unit every m_TimeForRefill seconds up to m_MaxVlue. The value and
// the moment from which the next unit is timed are kept in the persistent
// store, so the time that passed between runs is credited at the next Load.
// The game uses one for lives (900 s, cap 5, key "LifeRefill").
class TimeRefillUnit {
public:
    using TimePoint = Device::Clock::time_point;
    using RefillCallback = std::function<void()>;

    int m_TimeForRefill = 72000;  // seconds for one unit to come back
    int m_MaxVlue = 1;            // refilling stops here
    int m_CurrentValue = 5;
    int m_DefaultValue = 5;      // the value when nothing is stored yet
    TimePoint m_LastTimeChange;  // the next unit is due m_TimeForRefill after this
    int m_TimeToNextAdd = 0;     // seconds to the next unit; meaningful below the cap
    std::string m_KeyValue = "LifeTime";
    std::string m_KeyTime = "LastTimeAdd";
    RefillCallback m_RefillCallback;  // after each unit credited by time

    TimeRefillUnit();
    // The value is stored under `key`, the time under "LastTimeAdd" + key.
    TimeRefillUnit(int refillTime, int maxValue, int defaultValue, const std::string& key);

    // Reads the stored value and time, then credits the time that has passed.
    // A stored time that cannot be read counts as now (one log line) and is
    // written back as now.
    void Load();
    // The crediting of Update, except that m_TimeToNextAdd is left alone when
    // the counter ends up full.
    void PreloadData();
    void Save();
    // Adds up to the cap; false (and nothing changes) when already full. The
    // timer keeps running as it was.
    bool Add(int amount);
    // Takes one unit (never below 0). Leaving the full state starts the timer.
    void Consume();
    int GetCurrentValue() const { return m_CurrentValue; }
    // `defValue` while full; otherwise the time to the next unit: type 2 gives
    // "mm:ss", type 3 "hh:mm:ss" (fields below 10 padded with a 0, larger ones
    // in full: 3725 s is "62:05" as type 2). Any other type gives nothing.
    std::optional<std::string> GetTimeToNextAdd(int type, const std::string& defValue) const;
    // Called every frame by the owner: credits the units that came due.
    void Update();
    // The timer restarts now (not saved).
    void UpdateLastTimeChanged();

    // Not used by the game itself.
    void InitNew() { m_CurrentValue = m_DefaultValue; }
    void Reset();
    void SetupRefillTime(int refillTime);
    void SetRefillCallback(RefillCallback callback) { m_RefillCallback = std::move(callback); }

    // The stored form of a moment: local time "2026-12-23T14:05:00".
    static std::string FormatTime(TimePoint t);
    // Reads FormatTime's form back; nothing when the text is not a valid local time.
    static std::optional<TimePoint> ParseTime(const std::string& text);

private:
    // The crediting loop; `fromUpdate` decides what happens to m_TimeToNextAdd
    // when the counter reaches the cap.
    void Credit(bool fromUpdate);
};
