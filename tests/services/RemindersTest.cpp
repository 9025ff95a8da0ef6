// Reminders: the start-hour history, the moments of each kind, scheduling
// and cancelling as the remote settings say, and delivery when the time comes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/DesktopNotifier.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SqliteStore.h"
#include "services/NotificationSystem.h"
#include "services/RemoteSettingsHandler.h"

namespace {
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Seconds since the epoch of a UTC date and time (the tests run in UTC).
long long At(int y, int mo, int d, int h, int mi, int s) {
    // The tm fields count years from 1900 and months from 0, so 2026-12-23 goes in as 126, 11, 23.
    // timegm reads them as UTC whatever TZ says.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return (long long)timegm(&t);
}

// Pins everything the due times depend on: time zone, clock and store. SetUp builds the settings
// and the reminder system but never calls Init, so each test chooses when the start hour is
// recorded and scheduling happens.
class RemindersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into savedTz before setenv, which may invalidate the pointer getenv
        // returned. hadTz keeps an unset TZ apart from one set to an empty string, so TearDown can
        // restore either.
        const char* tz = std::getenv("TZ");
        savedTz = tz ? tz : "";
        hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        Engine::Reset();
        PlayerPrefs::Set(nullptr);
        SetNow(At(2026, 12, 23, 10, 15, 0));  // a Wednesday
        // The override reads the fixture's field at each call, so SetNow moves the clock without
        // installing it again. It holds this, so TearDown must remove it before the fixture is
        // destroyed.
        Device::SetNowOverride([this] { return std::chrono::system_clock::from_time_t(std::time_t(now)); });
        settings = GameObject::Create("Settings")->AddComponent<RemoteSettingsHandler>();
        settings->notify_day_title_value = "Day title";
        settings->notify_day_content_value = "Day text";
        settings->notify_week_title_value = "Week title";
        settings->notify_week_content_value = "Week text";
        reminders = MakeSystem();
    }
    void TearDown() override {
        Engine::Reset();
        Device::SetNowOverride({});
        // Tests install notifiers that refer to their own local variables. Those are gone by now,
        // so the notifier must not outlive the test.
        DesktopNotifier::Set(nullptr);
        if (hadTz)
            setenv("TZ", savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void SetNow(long long t) { now = t; }
    // One single reminder and one weekly reminder repeated three times make the four entries that
    // the tests below count. A test that starts a new run must call this again after
    // Engine::Reset.
    NotificationSystem* MakeSystem() {
        auto* n = GameObject::Create("Reminders")->AddComponent<NotificationSystem>();
        NotificationItem away;
        away.id = 1;
        away.notificationType = NotificationType::Once;
        away.notificationTimeType = NotificationTimeType::DelayDate;
        // Five minutes past the hour keeps this reminder apart from the weekly one, which stays on
        // the full hour, so their order is fixed when both fall on the same Saturday.
        away.exactMinute = 5;
        NotificationItem weekly;
        weekly.id = 2;
        weekly.notificationType = NotificationType::Repeat;
        weekly.notificationTimeType = NotificationTimeType::DelayDateInWeek;
        // Weekdays count from Sunday as 0, as in tm_wday, so 6 is Saturday.
        weekly.dateInWeek = 6;
        weekly.repeatTimes = 3;
        n->notifyItems = {away, weekly};
        return n;
    }
    // Keeps the order of Pending, which is soonest first, so front() is the next reminder to come.
    std::vector<long long> Dues() {
        std::vector<long long> out;
        for (const PendingReminder& r : ReminderScheduler::Pending()) out.push_back(r.due);
        return out;
    }

    long long now = 0;
    std::string savedTz;
    bool hadTz = false;
    RemoteSettingsHandler* settings = nullptr;
    NotificationSystem* reminders = nullptr;
};

// Only hours 1 to 24 count. Zeros, -1 and values such as 25 are ignored, and 20 is the answer when
// nothing valid is left. A tie goes to the smaller hour, not the first one seen: {21, 9} gives 9.
TEST(StartHourTest, TheUsualHourIsTheMostFrequentOne) {
    struct Case {
        std::vector<int> history;
        int hour;
    };
    const Case cases[] = {
        {{9, 9, 21}, 9}, {{}, 20},          {{-1, -1, -1}, 20}, {{21, 9}, 9},
        {{0, 0, 5}, 5},  {{24, 24, 3}, 24}, {{25, 30, -4}, 20}, {{7, 21, 21, 7, 8}, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotificationSystem::MostFrequentHour(c.history), c.hour) << ::testing::PrintToString(c.history);
}

// Exactly half past stays with the current hour, so 10:30 gives 10 and 10:31 gives 11. 23:45 gives
// 24 rather than 0, which matters because the history counts 24 as an hour and ignores 0.
TEST(StartHourTest, TheHourIsRoundedUpPastTheHalf) {
    struct Case {
        int hour, minute, rounded;
    };
    for (const Case& c : {Case{10, 15, 10}, Case{10, 30, 10}, Case{10, 31, 11}, Case{23, 45, 24}, Case{0, 10, 0}}) {
        std::tm t{};
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        EXPECT_EQ(NotificationSystem::RoundedHour(t), c.rounded) << c.hour << ":" << c.minute;
    }
}

// The clock stands at 10:15, so this run's hour is 10. It enters at slot 0 and moves the two
// stored 21s down one slot, and 21 remains the usual hour by two to one.
TEST_F(RemindersTest, EachRunPushesItsStartHourOnceOntoTheHistory) {
    PlayerPrefs::SetInt("startup_ago_session_0", 21);
    PlayerPrefs::SetInt("startup_ago_session_1", 21);
    reminders->Init(true);
    reminders->Init(true);  // a later settings update in the same run
    EXPECT_EQ(PlayerPrefs::GetInt("startup_ago_session_0", -1), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("startup_ago_session_1", -1), 21);
    EXPECT_EQ(PlayerPrefs::GetInt("startup_ago_session_2", -1), 21);
    // The fallback -7 differs from the expected -1, so this proves that the empty slot was really
    // written and not just missing.
    EXPECT_EQ(PlayerPrefs::GetInt("startup_ago_session_3", -7), -1);
    EXPECT_EQ(reminders->almostHours, 21);
    EXPECT_THAT(std::vector<int>(reminders->startup_recently.begin(), reminders->startup_recently.begin() + 4),
                ElementsAre(10, 21, 21, -1));

    // Two more runs at about ten: ten becomes the usual hour.
    for (int run = 0; run < 2; ++run) {
        // Resetting the engine stands for a new run, while the store keeps the history. After both
        // runs it begins 10, 10, 10, 21, 21, so 10 wins by three to two.
        Engine::Reset();
        settings = GameObject::Create("Settings")->AddComponent<RemoteSettingsHandler>();
        reminders = MakeSystem();
        reminders->Init(true);
    }
    EXPECT_EQ(reminders->almostHours, 10);
}

// Moments is called directly with a start time and a number of days, so neither the history nor
// the store takes part. By days, December 23 plus 3 is December 26, at the usual hour 20 with the
// item's own minute and second.
TEST_F(RemindersTest, EachKindFiresAtItsMoments) {
    reminders->almostHours = 20;
    const long long t = now;
    struct Case {
        const char* name;
        NotificationItem item;
        std::vector<long long> moments;
    };
    // Every field is filled in for every kind, so a case also shows which fields its kind ignores.
    // The usual hour 20 and exactHour 9 differ on purpose: only the specific dates come out at 9.
    auto item = [](NotificationType type, NotificationTimeType time) {
        NotificationItem i;
        i.notificationType = type;
        i.notificationTimeType = time;
        i.exactMinute = 30;
        i.exactSecond = 15;
        i.repeatTimes = 3;
        i.delayTime = 3600;
        i.dateInWeek = 6;
        i.exactHour = 9;
        i.exactDate = "2027-01-02";
        return i;
    };
    using NT = NotificationType;
    using NTT = NotificationTimeType;
    // The single kinds give one moment although repeatTimes is 3. The repeating ones step by their
    // own unit: 3600 seconds, a week, the three days passed in, or a year.
    const Case cases[] = {
        {"OnceByDays", item(NT::Once, NTT::DelayDate), {At(2026, 12, 26, 20, 30, 15)}},
        {"OnceOnSaturday", item(NT::Once, NTT::DelayDateInWeek), {At(2026, 12, 26, 20, 30, 15)}},
        {"OnceAfterADelay", item(NT::Once, NTT::DelayTime), {t + 3600}},
        {"OnceOnADate", item(NT::Once, NTT::SpecificDate), {At(2027, 1, 2, 9, 30, 15)}},
        {"RepeatAfterDelays", item(NT::Repeat, NTT::DelayTime), {t + 3600, t + 7200, t + 10800}},
        {"RepeatWeekly",
         item(NT::Repeat, NTT::DelayDateInWeek),
         {At(2026, 12, 26, 20, 30, 15), At(2027, 1, 2, 20, 30, 15), At(2027, 1, 9, 20, 30, 15)}},
        {"RepeatByDays",
         item(NT::Repeat, NTT::DelayDate),
         {At(2026, 12, 26, 20, 30, 15), At(2026, 12, 29, 20, 30, 15), At(2027, 1, 1, 20, 30, 15)}},
        {"RepeatYearly",
         item(NT::Repeat, NTT::SpecificDate),
         {At(2027, 1, 2, 9, 30, 15), At(2028, 1, 2, 9, 30, 15), At(2029, 1, 2, 9, 30, 15)}},
    };
    for (const Case& c : cases) EXPECT_EQ(reminders->Moments(c.item, t, 3), c.moments) << c.name;

    // Wednesday's own weekday counts as the next one; midnight as hour 24.
    NotificationItem today = item(NT::Once, NTT::DelayDateInWeek);
    // Weekday 3 is the Wednesday of the start time itself. 20:30:15 is still ahead of 10:15, and
    // the answer is that same day, not a week later.
    today.dateInWeek = 3;
    EXPECT_EQ(reminders->Moments(today, t, 3), std::vector<long long>{At(2026, 12, 23, 20, 30, 15)});
    // Hour 24 runs over into the following day: December 23 plus 1 day is the 24th, and hour 24 of
    // that day is December 25 at 00:30:15.
    reminders->almostHours = 24;
    EXPECT_EQ(reminders->Moments(item(NT::Once, NTT::DelayDate), t, 1),
              std::vector<long long>{At(2026, 12, 25, 0, 30, 15)});
    NotificationItem noDate = item(NT::Once, NTT::SpecificDate);
    // February 30 must give no moment at all. The C time functions would otherwise quietly carry
    // it over into March.
    noDate.exactDate = "2027-02-30";
    EXPECT_TRUE(reminders->Moments(noDate, t, 3).empty());
}

// Init runs while the first frame is made: the start hour's history and every
// reminder it schedules reach the progress file in one commit, not one each.
TEST_F(RemindersTest, InitSavesTheHistoryAndTheRemindersInOneCommit) {
    // mkdtemp replaces the six X characters inside this string, so it cannot be const, and the
    // path below may only be built after the call.
    std::string folder = (std::filesystem::temp_directory_path() / "tapfall-reminders-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/progress.db";
    {
        auto owned = SqliteStore::OpenOrRecover(path);
        // Ownership moves to PlayerPrefs on the next line. This plain pointer is kept to read the
        // commit count and must not be used once the store is replaced.
        SqliteStore* store = owned.get();
        PlayerPrefs::Set(std::move(owned));
        reminders->Init(true);
        EXPECT_EQ(store->Commits(), 1);
        // Letting go of the first store before the file is opened again means the checks below
        // read what reached the disk.
        PlayerPrefs::Set(nullptr);
    }
    auto reopened = SqliteStore::OpenOrRecover(path);
    EXPECT_EQ(reopened->GetInt("startup_ago_session_0", -1), 10);
    // The tenth slot exists after a single run, so Init writes the whole history and not only the
    // hours it knows.
    EXPECT_TRUE(reopened->HasKey("startup_ago_session_9"));
    PlayerPrefs::Set(std::move(reopened));
    EXPECT_EQ(ReminderScheduler::Pending().size(), 4u);
    PlayerPrefs::Set(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST_F(RemindersTest, EnableNotifyAndNumberDayNotifyScheduleAndCancel) {
    // As the scene wires them: every update of the settings runs Init.
    settings->onUpdated.push_back([this](const RemoteSettingsHandler& h) { reminders->Init(h.enable_notify); });
    ASSERT_TRUE(settings->Apply(nlohmann::json{{"enable_notify", true}, {"number_day_notify", 3}}));
    settings->HandleRemoteUpdate();
    // Usual hour 10 (this run's start); days texts for the once, week texts for the weekly.
    // Soonest first: the weekly one on Saturday at 10:00, then the day one at 10:05.
    auto pending = ReminderScheduler::Pending();
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(pending[0].due, At(2026, 12, 26, 10, 0, 0));
    EXPECT_EQ(pending[0].title, "Week title");
    EXPECT_EQ(pending[0].text, "Week text");
    EXPECT_EQ(pending[1].due, At(2026, 12, 26, 10, 5, 0));
    EXPECT_EQ(pending[1].title, "Day title");
    EXPECT_EQ(pending[1].text, "Day text");
    // The weekly reminders fall on December 26, January 2 and January 9, at indexes 0, 2 and 3,
    // with the day reminder between the first two.
    EXPECT_EQ(pending[3].due, At(2027, 1, 9, 10, 0, 0));

    // enable_notify is left out here and the reminders stay scheduled, so a key that is absent
    // keeps its earlier value.
    ASSERT_TRUE(settings->Apply(nlohmann::json{{"number_day_notify", 1}}));
    settings->HandleRemoteUpdate();
    // One day after December 23 is the 24th, so the day reminder now comes before Saturday's. A
    // total still at four shows that the old entries were replaced.
    EXPECT_EQ(Dues().front(), At(2026, 12, 24, 10, 5, 0)) << "rescheduled, not added";
    EXPECT_EQ(Dues().size(), 4u);

    ASSERT_TRUE(settings->Apply(nlohmann::json{{"enable_notify", false}}));
    settings->HandleRemoteUpdate();
    EXPECT_TRUE(ReminderScheduler::Pending().empty());
    // Cancelling removes the stored key itself and does not leave an empty list behind.
    EXPECT_FALSE(PlayerPrefs::HasKey(ReminderScheduler::kStoreKey));

    // The scene's own switch off: enable true schedules nothing new.
    reminders->_enableNotify = false;
    // Both the argument and the component's own flag must be true before anything is scheduled.
    reminders->Init(true);
    EXPECT_TRUE(ReminderScheduler::Pending().empty());
}

// The history is empty, so this run's rounded hour, 10, becomes the usual one. The moment is 10:00
// today, 900 seconds behind the clock, and Init logs that instead of storing it.
TEST_F(RemindersTest, AReminderWhoseMomentHasPassedIsNotScheduled) {
    NotificationItem earlier;
    earlier.notificationType = NotificationType::Once;
    earlier.notificationTimeType = NotificationTimeType::DelayDateInWeek;
    earlier.dateInWeek = 3;  // today, at the usual hour 10:00, already past at 10:15
    reminders->notifyItems = {earlier};
    LogCapture log;
    reminders->Init(true);
    EXPECT_TRUE(ReminderScheduler::Pending().empty());
    EXPECT_TRUE(log.Contains(NotificationSystem::kNonPositiveDelay));
}

// Two reminders stand at 600 and 1200 seconds. Moving the clock on by 601 makes only the first one
// due, so one is shown and one stays in the list.
TEST_F(RemindersTest, ADueReminderIsShownOnceWhileTheGameRunsWithTheClockMovedOn) {
    std::vector<std::string> shown;
    DesktopNotifier::Set([&](const std::string& title, const std::string& text) {
        shown.push_back(title + "|" + text);
        return true;
    });
    NotificationItem soon;
    soon.notificationType = NotificationType::Repeat;
    soon.notificationTimeType = NotificationTimeType::DelayTime;
    soon.delayTime = 600;
    soon.repeatTimes = 2;
    reminders->notifyItems = {soon};
    reminders->Init(true);
    ASSERT_EQ(Dues().size(), 2u);
    // Frames pass but the overridden clock stands still, so nothing can become due.
    Engine::RunFrames(120);
    EXPECT_TRUE(shown.empty());
    SetNow(now + 601);
    Engine::RunFrames(120);
    EXPECT_THAT(shown, ElementsAre("Day title|Day text"));
    EXPECT_EQ(Dues().size(), 1u);
    Engine::RunFrames(120);
    EXPECT_EQ(shown.size(), 1u) << "shown once";
}

// Unlike the test above, the first reminder is already an hour late when the first frame runs. It
// must leave the list without reaching the notifier, while the later one stays.
TEST_F(RemindersTest, RemindersDueWhileTheGameWasClosedAreDroppedNotShown) {
    int shown = 0;
    // Counts the call and returns true each time, since the count is already above zero when it is
    // compared.
    DesktopNotifier::Set([&](const std::string&, const std::string&) { return ++shown > 0; });
    PendingReminder old;
    old.title = "Old";
    ReminderScheduler::Schedule(-3600, old);
    PendingReminder later;
    later.title = "Later";
    ReminderScheduler::Schedule(3600, later);
    Engine::RunFrames(120);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(ReminderScheduler::Pending().size(), 1u);
    EXPECT_EQ(ReminderScheduler::Pending()[0].title, "Later");
}

// From December 23 at 10:15 to December 26 at 10:05 is ten minutes short of three days, hence 2d
// 23h 50m. The current time is passed in, so the text does not depend on the clock.
TEST_F(RemindersTest, TheListNamesEachReminderWithItsDueTime) {
    EXPECT_EQ(ReminderScheduler::Describe({}, now), "No reminders are scheduled.\n");
    PendingReminder r;
    r.title = "Day title";
    r.text = "Day text";
    r.due = At(2026, 12, 26, 10, 5, 0);
    EXPECT_EQ(ReminderScheduler::Describe({r}, now), "2026-12-26 10:05:00 UTC  (in 2d 23h 50m)  Day title: Day text\n");
}

// The text is valid JSON, but its due time is a word where a number belongs. Reading must give an
// empty list and log the key, and must not throw.
TEST_F(RemindersTest, AnUnreadableListInTheStoreReadsAsNone) {
    PlayerPrefs::SetString(ReminderScheduler::kStoreKey, "[{\"due\": \"soon\"}]");
    LogCapture log;
    EXPECT_TRUE(ReminderScheduler::Pending().empty());
    EXPECT_TRUE(log.Contains(ReminderScheduler::kStoreKey));
    reminders->Init(true);  // rescheduling replaces it
    EXPECT_EQ(ReminderScheduler::Pending().size(), 4u);
}
}  // namespace
