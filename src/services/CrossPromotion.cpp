/*
 * Fetches the list of other games and tracks whether their panel is open. Start sets a reply time,
 * and the first Update past it calls Answer, which parses a file or the built-in list into m_List.
 * Until then, or when the list is rejected, CanShow is false and Show refuses. Show and Close
 * change m_Showing and log an event only when the state really changes.
 */
#include "services/CrossPromotion.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/DataDir.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/Analytics.h"
#include "services/RemoteSettingsHandler.h"

namespace {
// The publisher's other games, as the game ships them.
const char* kShippedList = R"({
  "large": {"id": "com.tapfall.bubbles", "name": "Bubble Harbour", "picture": "balloon_color",
            "link": "https://tapfall.example/games/bubble-harbour"},
  "small": [
    {"id": "com.tapfall.garden", "name": "Mushroom Garden", "picture": "mushroom_color",
     "link": "https://tapfall.example/games/mushroom-garden"},
    {"id": "com.tapfall.snow", "name": "Snowball Lane", "picture": "snow_man",
     "link": "https://tapfall.example/games/snowball-lane"},
    {"id": "com.tapfall.cards", "name": "Card Orchard", "picture": "card_5",
     "link": "https://tapfall.example/games/card-orchard"}
  ],
  "more": {"id": "", "name": "More games", "picture": "special_rainbow",
           "link": "https://tapfall.example/games"}
})";

// Returns false with the reason in problem at the first bad field. The id is optional: a missing
// one, or one that is not text, becomes empty.
bool ReadApp(const nlohmann::json& j, const std::string& where, PromotedApp* out, std::string* problem) {
    if (!j.is_object()) {
        *problem = where + " is not an object";
        return false;
    }
    for (const char* field : {"name", "picture", "link"}) {
        if (!j.contains(field) || !j[field].is_string()) {
            *problem = where + " has no text \"" + field + "\"";
            return false;
        }
    }
    out->id = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "";
    out->name = j["name"];
    out->picture = j["picture"];
    out->link = j["link"];
    if (!Device::IsOpenableURL(out->link)) {
        *problem = where + "'s link is not an http or https address";
        return false;
    }
    return true;
}
}  // namespace

// Accepts a list whole or not at all: one bad entry rejects everything, even if it is the entry
// for formAppId, because ReadApp checks it before the skip.
std::optional<PromotionList> CrossPromotion::Parse(const std::string& text, const std::string& formAppId,
                                                   std::string* problem) {
    // The last argument turns exceptions off; bad text gives a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        *problem = "is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("large") || !doc.contains("more") || !doc.contains("small") ||
        !doc["small"].is_array()) {
        *problem = "needs \"large\", \"small\" (a list) and \"more\"";
        return std::nullopt;
    }
    PromotionList list;
    if (!ReadApp(doc["large"], "\"large\"", &list.large, problem)) return std::nullopt;
    if (!ReadApp(doc["more"], "\"more\"", &list.more, problem)) return std::nullopt;
    for (size_t i = 0; i < doc["small"].size(); ++i) {
        // Problems count items from 1, so index 0 is reported as item 1.
        PromotedApp app;
        if (!ReadApp(doc["small"][i], "\"small\" item " + std::to_string(i + 1), &app, problem)) return std::nullopt;
        // The game does not promote itself.
        if (!formAppId.empty() && app.id == formAppId) continue;
        list.small.push_back(std::move(app));
    }
    return list;
}

// A file at path replaces the built-in list. If that file is bad the result is empty, with the
// reason logged, and the built-in list does not step in. The error code keeps exists from
// throwing.
std::optional<PromotionList> CrossPromotion::Answer(const std::string& formAppId, const std::string& path) {
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string problem;
        if (!in && !in.eof()) problem = "cannot be read";
        auto list = problem.empty() ? Parse(text.str(), formAppId, &problem) : std::nullopt;
        if (!list) Log::Error("Promotion list " + path + " " + problem + "; no other games are shown");
        return list;
    }
    std::string problem;
    return Parse(kShippedList, formAppId, &problem);
}

// Unscaled time lets the reply arrive even while the time scale is 0.
void CrossPromotion::Start() {
    // The request: the service answers a moment later.
    m_ReplyAt = Time::unscaledTime + kReplyDelay;
}

void CrossPromotion::Update() {
    // A negative m_ReplyAt means no reply is due; setting it to -1 below makes the answer load
    // once per Start.
    if (m_ReplyAt < 0 || Time::unscaledTime < m_ReplyAt) return;
    m_ReplyAt = -1;
    std::string path = m_SourcePath;
    // m_SourcePath wins over the data directory; when both are empty, path stays empty and Answer
    // uses the built-in list.
    if (path.empty() && !DataDir::Get().empty()) path = DataDir::Get() + "/" + kFileName;
    m_List = Answer(m_AppId, path);
}

bool CrossPromotion::CanShow() const {
    return m_List.has_value() && RemoteSettingsHandler::Instance()->display_home_ads;
}

bool CrossPromotion::Show() {
    if (m_Showing || !CanShow()) return false;
    m_Showing = true;
    Analytics::LogEvent("show_more_app");
    return true;
}

// Does not ask CanShow, so an open panel can still be closed after the remote setting is switched
// off.
bool CrossPromotion::Close() {
    if (!m_Showing) return false;
    m_Showing = false;
    Analytics::LogEvent("close_more_app");
    return true;
}
