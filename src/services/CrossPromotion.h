#pragma once
// The cross-promotion panel's controller: the publisher's other games. When it
// starts it asks the promotion service for the list, giving the game's
// application identifier (the form field "appId"); when asked, and only once
// the list has arrived and display_home_ads is on, the panel opens.
//
// The promotion service is a local stand-in: the list is "promotions.json" in
// the data folder when there is one, else the list shipped with the game.
// Nothing is sent anywhere. The game's own entry is left out of the list.
//
//   {"large": {"id": "...", "name": "...", "picture": "candy_red", "link": "https://..."},
//    "small": [{...}, {...}],
//    "more":  {"name": "More games", "picture": "...", "link": "https://..."}}
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"

struct PromotedApp {
    std::string id;  // the application identifier
    std::string name;
    std::string picture;  // a picture of the game's art
    std::string link;     // its page (http or https)
};

struct PromotionList {
    PromotedApp large;
    std::vector<PromotedApp> small;
    PromotedApp more;
};

class CrossPromotion : public MonoSingleton<CrossPromotion> {
public:
    static constexpr const char* kFileName = "promotions.json";
    static constexpr const char* kFormField = "appId";
    // Seconds the stand-in service takes to answer.
    static constexpr float kReplyDelay = 0.3f;

    std::string m_AppId;  // sent to the service (the game's own identifier)
    // Where the stand-in reads the list; empty: <data folder>/promotions.json,
    // else the shipped list.
    std::string m_SourcePath;

    void Start() override;
    void Update() override;

    // The list, once it has arrived.
    const std::optional<PromotionList>& List() const { return m_List; }
    bool CanShow() const;
    // Opens the panel (when it can); "show_more_app".
    bool Show();
    // Closes it; "close_more_app". False when it was not open.
    bool Close();
    bool IsShowing() const { return m_Showing; }

    // The stand-in service: the reply to a request with this form, read from
    // `path` (the shipped list when empty or missing). Broken text gives no
    // list and one log line naming the file.
    static std::optional<PromotionList> Answer(const std::string& formAppId, const std::string& path);
    static std::optional<PromotionList> Parse(const std::string& text, const std::string& formAppId,
                                              std::string* problem);

private:
    std::optional<PromotionList> m_List;
    double m_ReplyAt = -1;
    bool m_Showing = false;
};
