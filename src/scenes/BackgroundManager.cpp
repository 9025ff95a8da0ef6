/*
 * Shows the background and decoration for the player's stored level, and drifts clouds across the
 * sky. LoadBG turns the level into an index, looks the picture up through the two load helpers,
 * puts it on whichever targets exist and then switches the decorations. BGCloud works apart from
 * this, in a coroutine that moves its own object.
 */
#include "scenes/BackgroundManager.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "progress/PlayerInfo.h"

// Integer division does the wrapping: level 57 gives 5 - 5 * 1 = 0, and level 123 gives 12 - 5 * 2
// = 2.
int BackgroundManager::IndexForLevel(int level) { return level / 10 - kBackgroundCount * (level / 50); }

std::optional<std::string> BackgroundManager::LoadTextureFromBytesFile(const std::string& path) {
    if (path.empty() || !Sprites::Exists(path)) return std::nullopt;
    return path;
}

std::optional<std::string> BackgroundManager::LoadSpriteFromBytesFile(const std::string& path, int type) {
    std::optional<std::string> picture = LoadTextureFromBytesFile(path);
    if (picture && type == 0) m_CurrentBg = *picture;
    return picture;
}

void BackgroundManager::LoadBG() {
    int index = IndexForLevel(PlayerInfo::GetCurrentLevel());
    if (index == savedNumLoad) return;
    m_CurrentBg.clear();
    // Remembered before the lookup, so a missing picture is logged once and not looked for again
    // until the index changes.
    savedNumLoad = index;

    const std::string path = index >= 0 && index < int(m_ListTextAssetsBG.size()) ? m_ListTextAssetsBG[size_t(index)]
                                                                                  : std::string();
    std::optional<std::string> picture = LoadSpriteFromBytesFile(path, 0);
    if (picture) {
        if (m_BGProg) m_BGProg->sprite = *picture;
        if (m_BGIngame) m_BGIngame->sprite = *picture;
    } else {
        // The pictures already shown stay as they are.
        Log::Warning("Background " + std::to_string(index) + ": picture \"" + path + "\" not found under " +
                     Sprites::ArtFolder());
    }
    for (GameObject* decoration : m_ListChar)
        if (decoration) decoration->SetActive(false);
    if (index >= 0 && index < int(m_ListChar.size()) && m_ListChar[size_t(index)])
        m_ListChar[size_t(index)]->SetActive(true);
}

// ------------------------------------------------------------------ clouds

Vector2 BGCloud::LocalPosition() const {
    if (auto* rect = gameObject()->GetComponent<UIRect>()) return rect->anchoredPosition;
    return {transform().localPosition.x, transform().localPosition.y};
}

void BGCloud::SetLocalPosition(Vector2 p) {
    if (auto* rect = gameObject()->GetComponent<UIRect>())
        rect->anchoredPosition = p;
    else
        transform().localPosition = {p.x, p.y, 0};
}

void BGCloud::OnEnable() { StartCoroutine(coDrift(), "coDrift"); }

Co BGCloud::coDrift() {
    for (;;) {
        const Vector2 from = LocalPosition();
        const Vector2 to{kEdgeX, from.y};
        const float distance = Vector2::Distance(from, to);
        // The share of the way covered per second, as t runs from 0 to 1. A full crossing is 2612
        // units, so at speed 40 the step is about 0.0153 and the trip takes about 65 seconds.
        const float step = distance > 1e-4f ? m_Speed / distance : 0.f;
        float t = 0;
        // A cloud already at the edge goes round at once.
        while (distance > 1e-4f && t <= 1) {
            t += step * Time::deltaTime;
            SetLocalPosition(Vector2::Lerp(from, to, std::min(t, 1.f)));
            co_await WaitForEndOfFrame();
        }
        // No wait is needed here: from the left edge the next pass has 2612 units to go, so it
        // reaches the frame wait.
        SetLocalPosition({-kEdgeX, from.y});
    }
}
