/*
 * Fills the goal previews of two level popups and runs the booster chest of one of them.
 * PopupLevelInfo::Setup stores the level and OnEnable reads it to pick the chest's state, so Setup
 * has to come before the popup is enabled. OnAds opens the chest: it asks UIHooks for a booster,
 * keeps the type in m_Opened and leaves the showing to coOpenChest. Both popups share
 * FillGoalPreview.
 */
#include "ui/PopupLevelInfo.h"

#include <algorithm>

#include "level/MapInfo.h"
#include "platform/Device.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "services/Analytics.h"
#include "ui/SoundManager.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

namespace {
std::string LevelText(int level) { return "LEVEL " + std::to_string(level); }

// Fits a picture into a square of `side`, keeping its shape.
void FitPicture(UIImage* image, const std::string& sprite, float side) {
    image->sprite = sprite;
    Vector2 size = Sprites::PixelSize(sprite);
    // An unknown size falls back to a square, which also keeps k from dividing by zero.
    if (size.x <= 0 || size.y <= 0) size = {side, side};
    // The longer edge becomes side: 200 x 100 with side 80 gives k = 0.4 and 80 x 32.
    const float k = side / std::max(size.x, size.y);
    UIRect::Of(image->gameObject())->sizeDelta = {size.x * k, size.y * k};
}
}  // namespace

// ------------------------------------------------------------------ goal preview

void PopupLevelInfoOrder::Setup(const std::string& picture, const std::string& overlay, int quantity) {
    if (m_Image) FitPicture(m_Image, picture, m_PictureSize);
    if (m_LabelQuantity) m_LabelQuantity->text = std::to_string(quantity);
    if (m_Icon) {
        // Switched both ways, because a slot can be set up again with a goal that has no overlay.
        m_Icon->gameObject()->SetActive(!overlay.empty());
        if (!overlay.empty()) FitPicture(m_Icon, overlay, m_PictureSize);
    }
}

// Hides every slot first, then shows one per goal, so slots from an earlier level don't linger.
// Goals beyond the number of slots are dropped. The slot's parent is what gets switched and moved,
// not the slot itself.
void FillGoalPreview(const std::vector<PopupLevelInfoOrder*>& slots, const MapInfo& mapInfo,
                     const GoalPictures& pictures) {
    for (PopupLevelInfoOrder* slot : slots)
        if (GameObject* parent = slot->gameObject()->parent()) parent->SetActive(false);
    const MapTarget& target = mapInfo.m_MapTarget;
    for (size_t i = 0; i < target.m_TypeNeed.size() && i < slots.size(); ++i) {
        const auto look = pictures ? pictures(target.m_TypeNeed[i]) : std::pair<std::string, std::string>{};
        const int quantity = i < target.m_Quantity.size() ? target.m_Quantity[i] : 0;
        if (GameObject* parent = slots[i]->gameObject()->parent()) parent->SetActive(true);
        slots[i]->Setup(look.first, look.second, quantity);
    }
    // The shown slots stand side by side, centred as a group.
    const size_t shown = std::min(target.m_TypeNeed.size(), slots.size());
    constexpr float kPitch = 184;
    // Three slots land at x = -184, 0 and 184, two at -92 and 92. With none shown the body is
    // skipped, so shown - 1 never wraps around.
    for (size_t i = 0; i < shown; ++i)
        if (GameObject* parent = slots[i]->gameObject()->parent())
            UIRect::Of(parent)->anchoredPosition.x = (float(i) - float(shown - 1) / 2) * kPitch;
}

// ------------------------------------------------------------------ level info

void PopupLevelInfo::Setup(const MapInfo* mapInfo, int level) {
    if (!mapInfo) return;
    m_Level = level;
    if (m_LabelLevel) m_LabelLevel->text = LevelText(level);
    FillGoalPreview(m_ListOrder, *mapInfo, m_GoalPictures);
}

// Three cases by level: below kChestLevel the chest is covered and can't be pressed; at
// kChestLevel the hand shows and Play stays hidden until OnAds brings it back; above it, chest and
// Play are both available.
void PopupLevelInfo::OnEnable() {
    m_Opened = BOOSTER_TYPE::NONE;
    if (m_ButtonAds) m_ButtonAds->SetActive(true);
    if (m_ChestLid) m_ChestLid->SetActive(true);
    if (m_ChestLidOpen) m_ChestLidOpen->SetActive(false);
    if (m_ChestGlow) m_ChestGlow->SetActive(false);
    for (GameObject* b : m_ListBooster)
        if (b) b->SetActive(false);
    const bool covered = m_Level < kChestLevel;
    const bool lesson = m_Level == kChestLevel;
    if (m_Cover) m_Cover->SetActive(covered);
    if (m_ButtonAds)
        if (auto* chest = m_ButtonAds->GetComponent<Button>()) chest->interactable = !covered;
    if (m_Hand) m_Hand->SetActive(lesson);
    if (lesson && m_BGTut) m_BGTut->SetActive(true);
    if (m_ButtonPlay) m_ButtonPlay->SetActive(!lesson);
    if (m_Key) m_Key->SetActive(!lesson);
    if (m_ChestCaption)
        m_ChestCaption->text = covered  ? "Boosters unlock at level " + std::to_string(kChestLevel)
                               : lesson ? "Open the chest:\na free booster!"
                                        : "Open the chest\nfor a booster!";
}

void PopupLevelInfo::OnClose() {
    if (m_ButtonAds) m_ButtonAds->SetActive(false);
}

void PopupLevelInfo::OnAds() {
    if (m_Level < kChestLevel) return;  // the chest is covered
    // Done before the early returns below, so the lesson level gets its Play button back even when
    // no booster is handed out.
    if (m_ButtonPlay) m_ButtonPlay->SetActive(true);
    if (m_Hand) m_Hand->SetActive(false);
    if (m_BGTut) m_BGTut->SetActive(false);
    const UIHooks& hooks = UIHooks::Get();
    if (hooks.HeldPreboost() != BOOSTER_TYPE::NONE) return;  // one per attempt
    // The lesson level's chest needs no network and forces no interstitial.
    if (m_Level != kChestLevel) {
        if (!Device::IsNetworkReachable()) {
            hooks.ShowNoInternet();
            return;
        }
        Analytics::LogEvent("get_preboost");
        UIManager::Instance()->ForceShowInterstitial();
    }
    for (GameObject* b : m_ListBooster)
        if (b) b->SetActive(false);
    const BOOSTER_TYPE type = hooks.GetPreboost();
    m_Opened = type;
    // Type value 1 is list index 0. A type outside the list leaves picture null, and the chest
    // still opens, without a booster picture.
    const int index = int(type) - 1;
    GameObject* picture = index >= 0 && index < int(m_ListBooster.size()) ? m_ListBooster[size_t(index)] : nullptr;
    if (m_ButtonAds)
        if (auto* chest = m_ButtonAds->GetComponent<Button>()) chest->interactable = false;  // one per attempt
    if (m_ChestLid) m_ChestLid->SetActive(false);
    if (m_ChestLidOpen) m_ChestLidOpen->SetActive(true);
    if (m_ChestGlow) m_ChestGlow->SetActive(true);
    if (m_ChestCaption) m_ChestCaption->text = type == BOOSTER_TYPE::NONE ? "" : "Your booster for this level!";
    StartCoroutine(coOpenChest(picture), "coOpenChest");
}

// Shows the booster small at once, plays the sound at 0.4 s, then lets the booster grow and rise
// from 1.0 s to 1.35 s. With a null booster only the sound is left.
Co PopupLevelInfo::coOpenChest(GameObject* booster) {
    if (booster) {
        booster->SetActive(true);
        booster->transform.localScale = Vector3{0.2f, 0.2f, 1};
        UIRect::Of(booster)->anchoredPosition = {0, 0};
    }
    co_await WaitForSeconds(0.4f);
    SoundManager::Instance()->PlaySoundFx(SoundName::Open_Ads);
    co_await WaitForSeconds(0.6f);
    // The booster rises out of the chest.
    if (booster) {
        Tweens::Scale(booster, 1.f, 0.35f).SetEase(Ease::OutBack);
        Tweens::AnchorPos(UIRect::Of(booster), {0, 70}, 0.35f).SetEase(Ease::OutQuad);
    }
}

// ------------------------------------------------------------------ pre-play

void PopupPreplay::Setup(const MapInfo* mapInfo, int level) {
    // Unlike in PopupLevelInfo::Setup, the label is set even without map data.
    if (m_LabelLevel) m_LabelLevel->text = LevelText(level);
    if (mapInfo) FillGoalPreview(m_ListOrder, *mapInfo, m_GoalPictures);
}
