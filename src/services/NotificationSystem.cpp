/*
 * Turns the configured reminders into moments in time and shows the ones that come due while the
 * game runs. Init records the hour of this start, picks the hour the player most often starts at,
 * and then replaces the stored list with freshly computed reminders. ReminderScheduler keeps that
 * list as JSON under one key of the progress store, and adding a reminder reads, sorts and
 * rewrites the whole of it. Update looks at the list about once a second, and the moment noted by
 * InitInstance separates reminders of this run from those missed before it.
 */
#include "services/NotificationSystem.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/DesktopNotifier.h"
#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "progress/KeyString.h"
#include "services/RemoteSettingsHandler.h"

namespace {
long long NowSeconds() { return (long long)std::chrono::system_clock::to_time_t(Device::Now()); }

std::tm LocalOf(long long seconds) {
    std::time_t t = std::time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// `daysAhead` days from the day of `now`, at hour:minute:second local time
// (hour 24 is midnight at the end of that day).
long long AtTime(long long now, int daysAhead, int hour, int minute, int second) {
    std::tm local = LocalOf(now);
    // mktime sorts out values beyond their range: January 30 plus 3 days is given as January 33
    // and becomes February 2, and hour 24 becomes 0 of the next day.
    local.tm_mday += daysAhead;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime find out whether daylight saving applies on the target day; keeping today's
    // flag would move the hour when the clocks change in between.
    local.tm_isdst = -1;
    return (long long)std::mktime(&local);
}

// "YYYY-MM-DD" at hour:minute:second, years later; false when the text is no date.
bool OnDate(const std::string& text, int yearsLater, int hour, int minute, int second, long long* out) {
    int y = 0, m = 0, d = 0;
    char end = 0;
    // The fourth field is there to catch trailing text: "2027-03-05x" fills four and is refused,
    // "2027-03-05" fills three.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &end) != 3) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1970) return false;
    std::tm local{};
    local.tm_year = y + yearsLater - 1900;
    local.tm_mon = m - 1;
    local.tm_mday = d;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    std::tm check = local;
    long long t = (long long)std::mktime(&local);
    // 2027-02-30 is no date: mktime would roll it into March.
    if (local.tm_mon != check.tm_mon || local.tm_mday != check.tm_mday) return false;
    *out = t;
    return true;
}

nlohmann::json ToJson(const PendingReminder& r) {
    return {{"id", r.id},
            {"due", r.due},
            {"title", r.title},
            {"text", r.text},
            {"small_icon", r.smallIcon},
            {"big_icon", r.bigIcon},
            {"sound", r.sound},
            {"vibrate", r.vibrate}};
}

void Store(const std::vector<PendingReminder>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const PendingReminder& r : list) out.push_back(ToJson(r));
    // Text that is not valid UTF-8 would make dump throw; with this handler the bad bytes are
    // replaced and the list is still stored.
    PlayerPrefs::SetString(ReminderScheduler::kStoreKey,
                           out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
}  // namespace

// --------------------------------------------------------- ReminderScheduler

void ReminderScheduler::Schedule(long long delaySeconds, PendingReminder reminder) {
    std::vector<PendingReminder> list = Pending();
    reminder.due = NowSeconds() + delaySeconds;
    list.push_back(std::move(reminder));
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    Store(list);
}

void ReminderScheduler::CancelAll() {
    if (PlayerPrefs::HasKey(kStoreKey)) PlayerPrefs::DeleteKey(kStoreKey);
}

std::vector<PendingReminder> ReminderScheduler::Pending() {
    std::vector<PendingReminder> list;
    const std::string text = PlayerPrefs::GetString(kStoreKey, "");
    if (text.empty()) return list;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    auto broken = [&] {
        // Update comes here about once a second, so the text last complained about is remembered
        // and not logged again.
        static std::string said;
        if (said != text) {
            said = text;
            Log::Warning(std::string("The pending reminders under \"") + kStoreKey +
                         "\" in the progress store cannot be read; they are treated as none");
        }
        return std::vector<PendingReminder>{};
    };
    if (!doc.is_array()) return broken();
    for (const auto& item : doc) {
        // One bad entry rejects the whole list. Only due is required; other missing fields take
        // the defaults below.
        if (!item.is_object() || !item.contains("due") || !item["due"].is_number_integer()) return broken();
        PendingReminder r;
        r.id = item.value("id", 0);
        r.due = item["due"].get<long long>();
        r.title = item.value("title", "");
        r.text = item.value("text", "");
        r.smallIcon = item.value("small_icon", "");
        r.bigIcon = item.value("big_icon", "");
        r.sound = item.value("sound", true);
        r.vibrate = item.value("vibrate", true);
        list.push_back(std::move(r));
    }
    // DeliverDue relies on this order, and the stored text need not have it.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    return list;
}

int ReminderScheduler::DeliverDue(long long since) {
    std::vector<PendingReminder> list = Pending();
    const long long now = NowSeconds();
    // Splits the sorted list: with since 1000 and now 1005, a reminder due at 990 is dropped, one
    // due at 1000 is shown and one due at 1010 stays, so the result is 1.
    auto firstLater = std::find_if(list.begin(), list.end(), [now](const auto& r) { return r.due > now; });
    if (firstLater == list.begin()) return 0;
    int shown = 0;
    for (auto it = list.begin(); it != firstLater; ++it) {
        if (it->due < since) {
            // Its time came while the game was closed; showing it now would only be noise.
            Log::Info("Reminder \"" + it->title + "\" was due while the game was closed; dropped");
            continue;
        }
        DesktopNotifier::Show(it->title, it->text);
        ++shown;
    }
    list.erase(list.begin(), firstLater);
    Store(list);
    return shown;
}

std::string ReminderScheduler::Describe(const std::vector<PendingReminder>& reminders, long long now) {
    if (reminders.empty()) return "No reminders are scheduled.\n";
    std::string out;
    for (const PendingReminder& r : reminders) {
        std::tm local = LocalOf(r.due);
        char when[64];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %Z", &local);
        long long left = r.due - now;
        std::string in;
        if (left <= 0) {
            in = "due";
        } else {
            // 93784 seconds give "in 1d 2h 3m"; leftover seconds are cut off, so 45 of them read
            // "in 0h 0m".
            long long d = left / 86400, h = left / 3600 % 24, m = left / 60 % 60;
            in = "in " + (d ? std::to_string(d) + "d " : std::string()) + std::to_string(h) + "h " + std::to_string(m) +
                 "m";
        }
        out += std::string(when) + "  (" + in + ")  " + r.title + ": " + r.text + "\n";
    }
    return out;
}

// -------------------------------------------------------- NotificationSystem

void NotificationSystem::InitInstance() { m_RunStarted = NowSeconds(); }

void NotificationSystem::Update() {
    // The interval runs on unscaled time, so checks go on while the time scale is 0.
    if (Existing() != this || Time::unscaledTime < m_NextCheck) return;
    m_NextCheck = Time::unscaledTime + 1.0;
    ReminderScheduler::DeliverDue(m_RunStarted);
}

// 7:30 gives 7, 7:31 gives 8 and 23:45 gives 24 instead of wrapping to 0.
int NotificationSystem::RoundedHour(const std::tm& local) { return local.tm_hour + (local.tm_min > 30 ? 1 : 0); }

// Values outside 1 to 24, such as the -1 of an unfilled slot, do not count, and a best of 0 means
// none found yet. The strict comparison lets the earlier hour win a tie: 20, 9, 20, 9 gives 9. A
// history without a usable hour gives kDefaultHour.
int NotificationSystem::MostFrequentHour(const std::vector<int>& history) {
    std::array<int, 25> count{};
    for (int h : history)
        if (h >= 1 && h <= 24) ++count[size_t(h)];
    int best = 0;
    for (int h = 1; h <= 24; ++h)
        if (count[size_t(h)] > (best ? count[size_t(best)] : 0)) best = h;
    return best ? best : kDefaultHour;
}

void NotificationSystem::PushStartHour() {
    const int length = std::max(1, int(startup_recently.size()));
    const std::string& key = KeyString::KEY_STARTUP_AGO_SESSION;
    // Older values move one slot up; the newest goes into slot 0.
    for (int i = length - 1; i >= 1; --i) {
        // From the top slot down, so each value is copied before it is overwritten: with three
        // slots, 1 goes to 2, then 0 to 1, and the oldest is lost.
        int older = PlayerPrefs::GetInt(key + std::to_string(i - 1), -1);
        PlayerPrefs::SetInt(key + std::to_string(i), older);
    }
    PlayerPrefs::SetInt(key + "0", RoundedHour(LocalOf(NowSeconds())));
}

void NotificationSystem::Init(bool enable) {
    // The history and the reminders are saved in one go: this runs while the
    // first frame is being made, and every write on its own would be one
    // more wait for the disk.
    PlayerPrefs::Batch batch;
    // One start, one entry: later updates of the settings in the same run do
    // not count as starts.
    if (!m_HourPushed) {
        m_HourPushed = true;
        PushStartHour();
    }
    const std::string& key = KeyString::KEY_STARTUP_AGO_SESSION;
    if (startup_recently.empty()) startup_recently.assign(1, -1);
    for (size_t i = 0; i < startup_recently.size(); ++i)
        startup_recently[i] = PlayerPrefs::GetInt(key + std::to_string(i), -1);
    // The history was read back after the push, so this start counts too. Moments uses the result,
    // so it must be set before anything is scheduled.
    almostHours = MostFrequentHour(startup_recently);

    if (!enable) {
        ReminderScheduler::CancelAll();
        return;
    }
    if (!_enableNotify) return;
    // Init can run more than once in a run; without this, every reminder would be stored again.
    ReminderScheduler::CancelAll();
    const long long now = NowSeconds();
    for (const NotificationItem& item : notifyItems) ScheduleItem(item, now);
}

std::vector<long long> NotificationSystem::Moments(const NotificationItem& item, long long now, int dayNotify) const {
    std::vector<long long> out;
    const bool repeat = item.notificationType == NotificationType::Repeat;
    const int times = repeat ? std::max(0, item.repeatTimes) : 1;
    const int weekday = LocalOf(now).tm_wday;
    // Days until the wanted weekday, counted from Sunday as 0: on a Friday (5), Monday (1) gives
    // (1 + 7 - 5) % 7 = 3. The same weekday gives 0, which means today even when the hour has
    // passed; ScheduleItem then leaves that moment out.
    const int toWeekday = ((item.dateInWeek % 7) + 7 - weekday) % 7;
    for (int k = 1; k <= times; ++k) {
        switch (item.notificationTimeType) {
            case NotificationTimeType::DelayTime: out.push_back(now + (long long)k * item.delayTime); break;
            case NotificationTimeType::DelayDate:
                out.push_back(AtTime(now, k * dayNotify, almostHours, item.exactMinute, item.exactSecond));
                break;
            case NotificationTimeType::DelayDateInWeek:
                out.push_back(AtTime(now, toWeekday + 7 * (k - 1), almostHours, item.exactMinute, item.exactSecond));
                break;
            case NotificationTimeType::SpecificDate: {
                long long t = 0;
                // The first moment is the date itself, later ones the same day in following years.
                // A refused date gives up the whole item.
                if (!OnDate(item.exactDate, k - 1, item.exactHour, item.exactMinute, item.exactSecond, &t)) {
                    Log::Warning("Reminder " + std::to_string(item.id) + ": \"" + item.exactDate +
                                 "\" is not a date of the form YYYY-MM-DD; it is not scheduled");
                    return {};
                }
                out.push_back(t);
                break;
            }
        }
    }
    return out;
}

void NotificationSystem::ScheduleItem(const NotificationItem& item, long long now) {
    const RemoteSettingsHandler* s = RemoteSettingsHandler::Instance();
    const bool weekly = item.notificationType == NotificationType::Repeat &&
                        item.notificationTimeType == NotificationTimeType::DelayDateInWeek;
    const std::string& title = weekly ? s->notify_week_title_value : s->notify_day_title_value;
    const std::string& text = weekly ? s->notify_week_content_value : s->notify_day_content_value;
    for (long long moment : Moments(item, now, s->number_day_notify)) {
        const long long delay = moment - now;
        if (delay <= 0) {
            Log::Info(kNonPositiveDelay);
            continue;
        }
        PendingReminder r;
        // The last three digits come from a counter that runs on across items: item 3 with the
        // counter at 12 gets 3013.
        r.id = item.id * 1000 + (++repeatitionID % 1000);
        r.title = title.empty() ? item.title : title;
        r.text = text.empty() ? item.content : text;
        r.smallIcon = item.small_icon;
        r.bigIcon = item.big_icon;
        r.sound = item.hasSound;
        r.vibrate = item.hasVibrate;
        ReminderScheduler::Schedule(delay, r);
    }
}
