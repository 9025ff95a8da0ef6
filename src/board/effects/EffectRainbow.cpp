/*
 * Equips a rainbow effect object with a small icon that tells which special candy type it stands
 * for. Of finds or adds the component, Awake locates or creates the parts, and Setup then picks
 * the icon or hides both parts.
 */
#include "board/effects/EffectRainbow.h"

#include "pieces/PieceArt.h"
#include "platform/Render.h"

namespace {

// The rainbow picture of the effect: the sprite showing a rainbow candy.
GameObject* FindRainbowPicture(GameObject* root) {
    std::vector<SpriteRenderer*> sprites;
    root->GetComponentsInChildren<SpriteRenderer>(sprites, true);
    for (SpriteRenderer* s : sprites)
        if (s->sprite.find("rainbow") != std::string::npos) return s->gameObject();
    return nullptr;
}

}  // namespace

EffectRainbow* EffectRainbow::Of(GameObject* effect) {
    if (!effect) return nullptr;
    if (auto* c = effect->GetComponent<EffectRainbow>()) return c;
    return effect->AddComponent<EffectRainbow>();
}

void EffectRainbow::Awake() {
    // Parts assigned beforehand are kept; the search by picture name only fills a gap.
    if (!m_Rainbow) m_Rainbow = FindRainbowPicture(gameObject());
    if (!m_Icon) {
        GameObject* icon = gameObject()->Find("Icon");
        // An existing child named "Icon" is used with its own size and sorting; the values below
        // apply to a newly created one.
        if (!icon) {
            icon = GameObject::Create("Icon", gameObject());
            auto* s = icon->AddComponent<SpriteRenderer>();
            s->size = {0.55f, 0.55f};
            s->sortingLayerName = "Effect";
            s->sortingOrder = 20;
            icon->transform.localPosition = {0.28f, 0.28f, 0};
        }
        m_Icon = icon->GetComponent<SpriteRenderer>();
    }
}

int EffectRainbow::IconOf(OBJECT_SPECIAL_TYPE type) {
    switch (type) {
        case OBJECT_SPECIAL_TYPE::RAINBOW: return 1;
        case OBJECT_SPECIAL_TYPE::VERTICAL: return 2;
        case OBJECT_SPECIAL_TYPE::HORIZONTAL: return 3;
        case OBJECT_SPECIAL_TYPE::BOMB: return 4;
        default: return -1;
    }
}

void EffectRainbow::Setup(OBJECT_SPECIAL_TYPE type) {
    const int icon = IconOf(type);
    // A type without an icon hides the rainbow too. BOMB, for example, maps to 4 and shows entry 4
    // of the icon list.
    if (icon < 0) {
        PieceArt::Show(m_Icon, false);
        PieceArt::Show(m_Rainbow, false);
        return;
    }
    if (m_Icon) {
        m_Icon->sprite = PieceArt::Pic("m_ListCandyIcon", 0, icon);
        m_Icon->SetEnabled(true);
    }
    PieceArt::Show(m_Rainbow, true);
}
