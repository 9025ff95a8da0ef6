#include "play/ButtonBooster.h"

#include <cmath>

#include "board/Board.h"
#include "platform/Animation.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "ui/SoundManager.h"

namespace {

void SetVisible(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// Every renderer under `g` on or off (for the one frame a restarted
// animation must not show).
void SetRenderersEnabled(GameObject* g, bool on) {
    if (!g) return;
    std::vector<Renderer*> parts;
    g->GetComponentsInChildren<Renderer>(parts, true);
    for (Renderer* r : parts) r->SetEnabled(on);
}

BoosterHost* HostOfBoard() { return Board::HasInstance() ? Board::Instance()->Host() : nullptr; }

}  // namespace

const char* BoosterIdleAnimation(BOOSTER_TYPE type) {
    switch (type) {
        case BOOSTER_TYPE::VH: return "idle";
        case BOOSTER_TYPE::V: return "idle_V";
        case BOOSTER_TYPE::H: return "idle_H";
        default: return "";
    }
}

GameObject* ShowBoosterPicture(const std::vector<GameObject*>& pictures, BOOSTER_TYPE type) {
    GameObject* shown = nullptr;
    for (size_t i = 0; i < pictures.size(); ++i) {
        GameObject* p = pictures[i];
        if (!p) continue;
        const bool on = int(i) == int(type) - 1;
        p->SetActive(on);
        if (on) shown = p;
    }
    if (shown && *BoosterIdleAnimation(type))
        if (auto* skeleton = shown->GetComponent<SkeletonAnimation>()) {
            skeleton->Initialize();
            skeleton->SetAnimation(0, BoosterIdleAnimation(type), true);
        }
    return shown;
}

// ------------------------------------------------------------------ button

void ButtonBooster::OnEnable() {
    // The button shows with the board, before the level is read: the level
    // is looked at in the first frame.
    m_CheckOffer = true;
    Setup(m_Shown);
}

void ButtonBooster::StartOfferWait() {
    m_CheckOffer = false;
    // The offer's wait starts again whenever the button shows, from its
    // level on; below it the offer keeps the state it had.
    const int level = Board::HasInstance() ? Board::Instance()->m_CurrentLevel : 1;
    if (!isBoost || level < kOfferLevel) return;
    isAdsAvailable = false;
    coolDown = kOfferWait;
    counting = true;
    if (m_LabelCooldown) m_LabelCooldown->text = std::to_string(int(coolDown));
    Setup(m_Shown);
}

void ButtonBooster::Update() {
    if (m_CheckOffer) StartOfferWait();
    if (isBoost && counting) {
        coolDown -= Time::deltaTime;
        if (coolDown <= 0) {
            coolDown = 0;
            isAdsAvailable = true;
            counting = false;
            Setup(m_Shown);  // the chest, when the button is empty
        } else if (m_LabelCooldown) {
            m_LabelCooldown->text = std::to_string(int(coolDown));
        }
        if (counting) ShowCountDown(m_Shown == BOOSTER_TYPE::NONE);
    }

    // A press on the button, unless the interface took it (a control, or a
    // popup over the board). Where the press is is asked first: the question
    // of what interface lies under it walks every canvas.
    if (Input::GetMouseButtonDown(0) && EventSystem::pressed() == nullptr) {
        Vector2 world;
        if (Board::PointerWorld(world) && Contains(world) && !EventSystem::IsPointerOverUI()) Press();
    }
}

void ButtonBooster::LateUpdate() {
    // The picture hidden when it was shown comes back from the next frame on.
    if (m_Glitched && Time::frameCount > m_GlitchFrame) {
        SetRenderersEnabled(m_Glitched, true);
        m_Glitched = nullptr;
    }
}

bool ButtonBooster::Contains(Vector2 world) const {
    const Vector3 c = transform().position();
    const Vector3 s = transform().lossyScale();
    return std::fabs(world.x - c.x) <= m_Size.x * std::fabs(s.x) / 2 &&
           std::fabs(world.y - c.y) <= m_Size.y * std::fabs(s.y) / 2;
}

void ButtonBooster::Press() {
    if (!Board::HasInstance()) return;
    Board* board = Board::Instance();
    // The button answers only when the board would take it.
    const bool tutorial = !isBoost && board->m_DoTutorial && board->m_Tutorial &&
                          board->m_Tutorial->DoingBoosterTutorial();
    if (board->IsNormalInputOpen() || tutorial) {
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
        Tweens::Kill(gameObject(), true);
        transform().localScale = Vector3{1, 1, 1};
        Tweens::PunchScale(gameObject(), Vector3{-0.12f, -0.12f, 0}, 0.25f, 6);
    }
    if (isBoost)
        board->OnBoost();
    else
        board->OnPreboost();
}

void ButtonBooster::ShowCountDown(bool on) {
    SetVisible(m_LabelCooldown ? m_LabelCooldown->gameObject() : nullptr, on);
    SetVisible(m_CooldownBack, on);
    if (on) {
        SetVisible(m_Icon, false);
        SetVisible(m_Chest, false);
    }
}

void ButtonBooster::Setup(BOOSTER_TYPE type) {
    m_Shown = type;
    BoosterHost* host = HostOfBoard();
    if (m_Glitched) SetRenderersEnabled(m_Glitched, true);
    m_Glitched = nullptr;
    GameObject* picture = ShowBoosterPicture(m_ListBooster, type);
    if (type != BOOSTER_TYPE::NONE) {
        SetVisible(m_Icon, false);
        SetVisible(m_Chest, false);
        ShowCountDown(false);
        const int uses = host ? (isBoost ? host->BoostUses() : host->PreboostUses()) : 1;
        if (m_TextCount) m_TextCount->text = std::to_string(uses);
        SetVisible(m_CountBadge, true);
        SetVisible(m_TextCount ? m_TextCount->gameObject() : nullptr, true);
        if (picture && *BoosterIdleAnimation(type)) {
            SetRenderersEnabled(picture, false);
            m_Glitched = picture;
            m_GlitchFrame = Time::frameCount;
        }
        return;
    }
    if (m_TextCount) m_TextCount->text = "0";
    SetVisible(m_CountBadge, true);
    SetVisible(m_TextCount ? m_TextCount->gameObject() : nullptr, true);
    if (isBoost && isAdsAvailable && !counting) {
        SetVisible(m_Icon, false);
        ShowCountDown(false);
        SetVisible(m_Chest, true);
        // The offer is no use as a count of zero: the badge goes with it.
        SetVisible(m_CountBadge, false);
        SetVisible(m_TextCount ? m_TextCount->gameObject() : nullptr, false);
        return;
    }
    SetVisible(m_Chest, false);
    const bool countingDown = isBoost && counting;
    SetVisible(m_Icon, !countingDown);
    ShowCountDown(countingDown);
}

void ButtonBooster::UsedAds() {
    isAdsAvailable = false;
    Setup(m_Shown);
}

bool ButtonBooster::ChestShown() const { return m_Chest && m_Chest->activeSelf(); }

std::string ButtonBooster::CountText() const { return m_TextCount ? m_TextCount->text : std::string(); }

std::string ButtonBooster::CooldownText() const {
    return m_LabelCooldown && m_LabelCooldown->gameObject()->activeSelf() ? m_LabelCooldown->text : std::string();
}
