#pragma once
// The remotely tuned settings of the game, with their built-in values. The
// remote-configuration service is outside the game; here its stand-in is an
// optional local file, "remote-settings.json" in the writable data folder (or
// the file given with --remote-settings): a JSON object whose members are the
// keys below. The file is read when the handler starts and again whenever it
// changes while the game runs (looked at a few times a second); a key the file
// does not mention keeps its current value, so a missing file changes nothing.
// A broken file (not JSON, not an object, an unknown key, a value of the wrong
// type or out of range) is reported with one log line naming the file and the
// keys at fault, and nothing of it is used.
//
// Besides the game's keys the file may hold the stand-in's own "ads": "none"
// makes every stand-in advertising network report that nothing is loaded,
// "all" (the default) lets them serve.
//
//   RemoteSettingsHandler::Instance()->moves_reduction = 10;   // in code
//   {"moves_reduction": 10, "display_home_ads": false}          // in the file
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"

class RemoteSettingsHandler : public MonoSingleton<RemoteSettingsHandler> {
public:
    static constexpr const char* kFileName = "remote-settings.json";
    // The stand-in's own key (see above).
    static constexpr const char* kAdsKey = "ads";
    // How often the file is looked at for changes, in seconds of real time.
    static constexpr float kWatchInterval = 0.25f;

    // --- remote keys (field name = key) ---
    bool display_home_ads = true;          // home-screen interstitial on later starts
    bool display_banner_ads = true;        // stored only
    bool display_interstitial_ads = true;  // interstitials requested only while true
    bool display_video_ads = true;         // rewarded videos prepared only when true
    bool enable_notify = true;             // reminders rescheduled (true) or cancelled
    int number_day_notify = 3;             // days ahead of the by-days reminders
    int level_to_show_inters = 2;          // no interstitial below this level
    float delay_interstital_time = 5;      // seconds between two paced interstitials
    int moves_reduction = 0;               // percent taken off the moves above level 50
    std::string privacy_policy_link = "https://tapfall.example/privacy";
    int inters_share_network_1 = 50;  // interstitial shares of the two networks
    int inters_share_network_2 = 50;
    int banner_share_network_1 = 50;  // banner shares; stored only
    int banner_share_network_2 = 50;
    std::string network_1_banner_unit;  // unit identifiers of the first network
    std::string network_1_interstitial_unit;
    std::string network_1_rewarded_unit;
    std::string network_2_banner_placement = "YOUR_PLACEMENT_ID";  // stored only
    std::string network_2_interstitial_placement = "YOUR_PLACEMENT_ID";

    // --- scene values, not remote ---
    std::string network_1_app_id;
    std::string notify_day_title_value;
    std::string notify_day_content_value;
    std::string notify_week_title_value;
    std::string notify_week_content_value;

    // Where the stand-in file is read from; empty: <data folder>/remote-settings.json
    // (nothing at all when no data folder has been chosen, as in tools and tests).
    std::string m_SourcePath;
    // Heard after every update (the reminder scheduler follows enable_notify).
    std::vector<std::function<void(const RemoteSettingsHandler&)>> onUpdated;

    // Runs the first update.
    void Start() override;
    // Watches the file: a change is an update notice.
    void Update() override;

    // Reads every key from the service (the file) and tells the listeners.
    // False when the file was there but broken (then nothing changed).
    bool HandleRemoteUpdate();
    // Takes the keys present in `values`. False, with *error naming every key
    // at fault, when a member is unknown or a value does not fit; then nothing
    // is taken.
    bool Apply(const nlohmann::json& values, std::string* error = nullptr);
    // Reads a settings file: true when it is missing (nothing delivered) or was
    // taken; false with one log line naming it when it is broken.
    bool LoadFile(const std::string& path);
    // Every remote key with its current value.
    nlohmann::json ToJson() const;

    // The remote keys, in table order.
    static std::vector<std::string> Keys();
    // The file the next update reads ("" when none).
    std::string SourcePath() const;
    // Updates the service has reported (the first one at start included).
    int UpdateCount() const { return m_Updates; }

private:
    // What the file looked like when last read: existence, size, change time.
    struct FileStamp {
        bool exists = false;
        long long size = -1;
        long long changed = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const std::string& path);
    FileStamp m_Seen;
    std::string m_SeenPath;
    double m_NextWatch = 0;
    int m_Updates = 0;
};
