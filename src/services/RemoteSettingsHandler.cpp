/*
 * Fills the handler's public fields from a JSON file and tells the listeners. One table of member
 * pointers drives checking, storing, exporting and listing, so a new key needs a field in the
 * class and a row here. Start and the polling in Update both go through HandleRemoteUpdate, which
 * records the file's stamp, has LoadFile parse the text and Apply check and store it, then calls
 * onUpdated. Update compares the file with that recorded stamp to decide whether to read again.
 */
#include "services/RemoteSettingsHandler.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/LocalAdNetwork.h"

namespace {
using Handler = RemoteSettingsHandler;

// One remote key: its name, the field it fills, and the values it accepts.
struct Key {
    const char* name;
    // The member type held here picks both the check in Misfit and the conversion in Take, so the
    // field's C++ type decides what the key accepts.
    std::variant<bool Handler::*, int Handler::*, float Handler::*, std::string Handler::*> field;
    // Both limits are inclusive. minValue is tested for int and float fields, maxValue for int
    // fields alone; bool and text rows ignore them.
    int minValue = std::numeric_limits<int>::min();
    int maxValue = std::numeric_limits<int>::max();
};

const std::vector<Key>& Table() {
    static const std::vector<Key> keys{
        {"display_home_ads", &Handler::display_home_ads},
        {"display_banner_ads", &Handler::display_banner_ads},
        {"display_interstitial_ads", &Handler::display_interstitial_ads},
        {"display_video_ads", &Handler::display_video_ads},
        {"enable_notify", &Handler::enable_notify},
        {"number_day_notify", &Handler::number_day_notify, 0},
        {"level_to_show_inters", &Handler::level_to_show_inters},
        {"delay_interstital_time", &Handler::delay_interstital_time, 0},
        {"moves_reduction", &Handler::moves_reduction, 0, 100},
        {"privacy_policy_link", &Handler::privacy_policy_link},
        {"inters_share_network_1", &Handler::inters_share_network_1, 0},
        {"inters_share_network_2", &Handler::inters_share_network_2, 0},
        {"banner_share_network_1", &Handler::banner_share_network_1, 0},
        {"banner_share_network_2", &Handler::banner_share_network_2, 0},
        {"network_1_banner_unit", &Handler::network_1_banner_unit},
        {"network_1_interstitial_unit", &Handler::network_1_interstitial_unit},
        {"network_1_rewarded_unit", &Handler::network_1_rewarded_unit},
        {"network_2_banner_placement", &Handler::network_2_banner_placement},
        {"network_2_interstitial_placement", &Handler::network_2_interstitial_placement},
    };
    return keys;
}

// Whether `v` fits key `k`; the reason when it does not.
std::string Misfit(const Key& k, const nlohmann::json& v) {
    return std::visit(
        [&](auto member) -> std::string {
            using T = std::remove_reference_t<decltype(std::declval<Handler>().*member)>;
            if constexpr (std::is_same_v<T, bool>) {
                if (!v.is_boolean()) return "expected true or false";
            } else if constexpr (std::is_same_v<T, int>) {
                // 10.0 is refused here: the JSON library counts it as a floating-point number
                // although its value is whole.
                if (!v.is_number_integer()) return "expected a whole number";
                // Read wide before comparing, so 3000000000 is refused as above the int maximum
                // instead of wrapping into range.
                auto n = v.get<long long>();
                if (n < k.minValue || n > k.maxValue)
                    return k.maxValue == std::numeric_limits<int>::max()
                               ? "expected a number of at least " + std::to_string(k.minValue)
                               : "expected a number from " + std::to_string(k.minValue) + " to " +
                                     std::to_string(k.maxValue);
            } else if constexpr (std::is_same_v<T, float>) {
                if (!v.is_number()) return "expected a number";
                double d = v.get<double>();
                if (!std::isfinite(d) || d < double(k.minValue)) return "expected a number of at least 0";
            } else {
                if (!v.is_string()) return "expected a text";
            }
            return {};
        },
        k.field);
}

// Stores without checking. Misfit must have accepted the value first, because get throws on a type
// it cannot convert.
void Take(Handler& h, const Key& k, const nlohmann::json& v) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(h.*member)>;
            h.*member = v.get<T>();
        },
        k.field);
}
}  // namespace

void RemoteSettingsHandler::Start() {
    if (Existing() == this) HandleRemoteUpdate();
}

RemoteSettingsHandler::FileStamp RemoteSettingsHandler::StampOf(const std::string& path) {
    // The default stamp stands for no file. An empty path and a missing file both return it and so
    // compare equal, which Update takes as no change.
    FileStamp stamp;
    if (path.empty()) return stamp;
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return stamp;
    stamp.exists = true;
    stamp.size = std::filesystem::is_regular_file(status) ? (long long)std::filesystem::file_size(path, ec) : -1;
    auto changed = std::filesystem::last_write_time(path, ec);
    if (!ec) stamp.changed = (long long)changed.time_since_epoch().count();
    return stamp;
}

void RemoteSettingsHandler::Update() {
    if (Existing() != this || Time::unscaledTime < m_NextWatch) return;
    m_NextWatch = Time::unscaledTime + kWatchInterval;
    const std::string path = SourcePath();
    if (path != m_SeenPath) {
        // A different file (the data folder was chosen later): read it as new.
        m_SeenPath = path;
        m_Seen = StampOf(path);
        if (m_Seen.exists) HandleRemoteUpdate();
        return;
    }
    FileStamp now = StampOf(path);
    if (now == m_Seen) return;
    // Stored before the read and whatever its outcome, so a broken file is logged once per change
    // and not at every check.
    m_Seen = now;
    // A file that went away delivers nothing: the values stay as they are.
    if (now.exists) {
        Log::Info("Remote settings file " + path + " changed; reading it again");
        HandleRemoteUpdate();
    }
}

std::string RemoteSettingsHandler::SourcePath() const {
    if (!m_SourcePath.empty()) return m_SourcePath;
    if (DataDir::Get().empty()) return {};
    return DataDir::Get() + "/" + kFileName;
}

// Counts and notifies even when there is no file or it is broken. The listeners then see unchanged
// values, and the return value alone tells of a failed read.
bool RemoteSettingsHandler::HandleRemoteUpdate() {
    std::string path = SourcePath();
    ++m_Updates;
    // A direct call, such as the one from Start, must record the stamp too, or the next Update
    // would read the same file again. Taking it before loading lets a write during the read show
    // up as a change at the next check.
    if (path != m_SeenPath || !(StampOf(path) == m_Seen)) {
        m_SeenPath = path;
        m_Seen = StampOf(path);
    }
    bool ok = path.empty() || LoadFile(path);
    // Copy: a listener may add listeners.
    auto listeners = onUpdated;
    for (auto& l : listeners)
        if (l) l(*this);
    return ok;
}

bool RemoteSettingsHandler::LoadFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::string where = "Remote settings file " + path;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, ec)) {
        Log::Error(where + " cannot be read (" + (ec ? ec.message() : std::strerror(errno)) +
                   "); the current settings are kept");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, bad syntax yields a discarded value. An empty file counts as bad
    // syntax, unlike a missing one, which has already returned true.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        Log::Error(where + " is not valid JSON; the current settings are kept");
        return false;
    }
    std::string problem;
    if (!Apply(doc, &problem)) {
        Log::Error(where + ": " + problem + "; the current settings are kept");
        return false;
    }
    return true;
}

// Works in two passes, check then store, so one bad key cannot leave half the file applied:
// {"moves_reduction": 10, "number_day_notify": -1} fails on the -1 and moves_reduction keeps its
// old value. It does not call onUpdated; HandleRemoteUpdate does that.
bool RemoteSettingsHandler::Apply(const nlohmann::json& values, std::string* error) {
    if (!values.is_object()) {
        if (error) *error = "expected a JSON object of settings";
        return false;
    }
    std::vector<std::string> problems;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& name = it.key();
        // This key has no field and no table row, so it must be handled before the lookup, which
        // would report it as unknown.
        if (name == kAdsKey) {
            if (!it->is_string() || (*it != "none" && *it != "all"))
                problems.push_back(std::string("\"") + kAdsKey + "\": expected \"none\" or \"all\", got " + it->dump());
            continue;
        }
        const Key* key = nullptr;
        for (const Key& k : Table())
            if (name == k.name) key = &k;
        if (!key) {
            problems.push_back("\"" + name + "\": not a setting of the game");
            continue;
        }
        if (std::string why = Misfit(*key, *it); !why.empty())
            problems.push_back("\"" + name + "\": " + why + ", got " + it->dump());
    }
    if (!problems.empty()) {
        if (error) {
            std::string text;
            for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + p;
            *error = text;
        }
        return false;
    }
    for (const Key& k : Table()) {
        auto it = values.find(k.name);
        if (it != values.end()) Take(*this, k, *it);
    }
    // "all" passes false here; without the key the call is skipped and the earlier choice stands.
    if (auto it = values.find(kAdsKey); it != values.end()) LocalAds::SetNoFillFromSettings(*it == "none");
    return true;
}

// Members come out sorted by name, since the default JSON object is a sorted map, while Keys
// follows the table. kAdsKey is in neither.
nlohmann::json RemoteSettingsHandler::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const Key& k : Table()) std::visit([&](auto member) { out[k.name] = this->*member; }, k.field);
    return out;
}

std::vector<std::string> RemoteSettingsHandler::Keys() {
    std::vector<std::string> out;
    for (const Key& k : Table()) out.push_back(k.name);
    return out;
}
