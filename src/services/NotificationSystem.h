#pragma once
// Local reminders. The game keeps a history of the hours at which the player
// starts it, takes the most frequent one as the player's usual hour, and
// schedules its reminder items (at that hour, some days ahead, or on a day of
// the week) through the local-notification scheduler every time the remote
// settings are applied; with enable_notify off they are all cancelled.
//
// The scheduler is a local stand-in (ReminderScheduler): the pending reminders
// are kept in the progress store, `tapfall --reminders` lists them, and one
// whose time comes while the game runs is shown as a desktop notification.
//
//   NotificationSystem* n = NotificationSystem::Instance();
//   n->notifyItems.push_back(item);
//   n->Init(RemoteSettingsHandler::Instance()->enable_notify);
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"

enum class NotificationType { Once = 0, Repeat = 1 };
enum class NotificationTimeType { DelayTime = 0, DelayDate = 1, DelayDateInWeek = 2, SpecificDate = 3 };

// One reminder of the scene. How its moments are found:
// - Once + DelayTime: delayTime seconds from now;
// - Once + DelayDate: number_day_notify days from today, at the usual hour;
// - Once + DelayDateInWeek: the next `dateInWeek` (today included), at the usual hour;
// - Once + SpecificDate: `exactDate` ("YYYY-MM-DD") at exactHour:exactMinute:exactSecond;
// - Repeat + DelayTime: repeatTimes reminders, the k-th k x delayTime seconds from now;
// - Repeat + DelayDate: repeatTimes reminders, the k-th k x number_day_notify days ahead;
// - Repeat + DelayDateInWeek: repeatTimes weeks from the next `dateInWeek`, with the week texts;
// - Repeat + SpecificDate: `exactDate` and the same day of the following years.
// At the usual hour means at almostHours with the item's exactMinute and exactSecond.
struct NotificationItem {
    int id = 0;
    std::string title;  // used when the handler's texts are empty
    std::string content;
    std::string small_icon;
    std::string big_icon;
    bool hasSound = true;
    bool hasVibrate = true;
    NotificationType notificationType = NotificationType::Once;
    NotificationTimeType notificationTimeType = NotificationTimeType::DelayDate;
    int delayTime = 0;   // seconds
    int delayDate = 0;   // days
    int dateInWeek = 0;  // 0 = Sunday ... 6 = Saturday
    int exactHour = 0;
    int exactMinute = 0;
    int exactSecond = 0;
    std::string exactDate;
    int repeatTimes = 1;
};

// A reminder waiting in the scheduler.
struct PendingReminder {
    int id = 0;
    long long due = 0;  // seconds since the epoch
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string bigIcon;
    bool sound = true;
    bool vibrate = true;
};

// The local-notification scheduler's stand-in: pending reminders live in the
// progress store under kStoreKey, as a JSON list.
class ReminderScheduler {
public:
    static constexpr const char* kStoreKey = "pending_reminders";

    // Schedules a reminder `delaySeconds` from now.
    static void Schedule(long long delaySeconds, PendingReminder reminder);
    static void CancelAll();
    // The pending reminders, soonest first. An unreadable list reads as empty
    // (and is said once in the log).
    static std::vector<PendingReminder> Pending();
    // Shows the reminders whose time has come (those due since `since`) on the
    // desktop and takes every due one off the list. Returns how many were shown.
    static int DeliverDue(long long since);
    // The list for `tapfall --reminders`, one line each with its due time.
    static std::string Describe(const std::vector<PendingReminder>& reminders, long long now);
};

class NotificationSystem : public MonoSingleton<NotificationSystem> {
public:
    static constexpr int kDefaultHour = 20;
    static constexpr int kHistoryLength = 10;
    static constexpr const char* kNonPositiveDelay = "can't start a notification with time <=0";

    int almostHours = kDefaultHour;                                            // the player's usual start hour
    std::vector<int> startup_recently = std::vector<int>(kHistoryLength, -1);  // newest first
    bool _enableNotify = true;
    int repeatitionID = 0;
    std::vector<NotificationItem> notifyItems;

    void InitInstance() override;
    void Update() override;

    // Records this start's hour (once per run), finds the usual hour, and
    // reschedules every item (enable) or cancels them all (not enable).
    void Init(bool enable);

    // The hour of `t`, rounded up when the minute is past 30 (0..24).
    static int RoundedHour(const std::tm& local);
    // The most frequent hour 1..24 of the history (lowest on a tie), else 20.
    static int MostFrequentHour(const std::vector<int>& history);
    // The moments (seconds since the epoch) an item fires at, from `now`.
    std::vector<long long> Moments(const NotificationItem& item, long long now, int dayNotify) const;

private:
    void PushStartHour();
    void ScheduleItem(const NotificationItem& item, long long now);

    bool m_HourPushed = false;
    long long m_RunStarted = 0;
    double m_NextCheck = 0;
};
