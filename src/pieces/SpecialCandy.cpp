/*
 * Shows a special candy through one of three pictures on the same object: the line picture, the
 * bomb picture, or the root's own sprite for a rainbow. UpdateSprite chooses it from m_SpecialType
 * and also puts the combine marker back to hidden and small. ComboAlert grows or shrinks that
 * marker, with currentAlert holding which way it went last. LostHP and CreateSpecialComplete hand
 * the object back to its pool.
 */
#include "pieces/SpecialCandy.h"

#include "pieces/PieceArt.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/Tween.h"

using PieceArt::Pic;

void SpecialCandy::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void SpecialCandy::UpdateSprite() {
    currentAlert = false;
    // A reused copy may come with the marker half grown. The tween is killed before the scale is
    // set, or it would go on changing the scale afterwards.
    if (m_ComboAlert) {
        Tweens::Kill(m_ComboAlert);
        m_ComboAlert->SetActive(false);
        m_ComboAlert->transform.localScale = Vector3{kAlertSmall, kAlertSmall, kAlertSmall};
    }
    if (!m_MapObject) return;
    auto marker = [this](float x, float y) {
        if (!m_ComboAlert) return;
        Vector3& p = m_ComboAlert->transform.localPosition;
        p = Vector3{x, y, p.z};  // the marker keeps its own depth
    };
    // Sets the three pictures together, so that none stays on from the type a reused object had
    // before. The root's picture is assigned even when it is not drawn.
    auto look = [this](int picture, bool drawn, bool vh, float vhTurn, bool bomb) {
        if (m_Sprite) {
            m_Sprite->sprite = Pic("m_ListSpecialCandySprite", picture);
            m_Sprite->SetEnabled(drawn);
        }
        PieceArt::Show(m_VH, vh);
        if (m_VH) m_VH->transform.localRotation = vhTurn;
        PieceArt::Show(m_Bomb, bomb);
    };
    switch (m_MapObject->m_SpecialType) {
        case OBJECT_SPECIAL_TYPE::VERTICAL:
            look(0, false, true, 90.f, false);
            marker(0, -kMarkerAnchor);
            break;
        case OBJECT_SPECIAL_TYPE::HORIZONTAL:
            look(1, false, true, 0.f, false);
            marker(0, -kMarkerAnchor);
            break;
        case OBJECT_SPECIAL_TYPE::BOMB:
            look(2, false, false, 0.f, true);
            marker(-0.04f, -0.73f);
            break;
        // The list's colour pictures start at 3: BLUE (1) gives picture 3 and YELLOW (6) picture
        // 8.
        case OBJECT_SPECIAL_TYPE::RAINBOW:
            // A rainbow carries the colour of the group that made it.
            look(EnumValue(m_MapObject->m_Color) + 2, true, false, 0.f, false);
            marker(0, -kMarkerAnchor);
            break;
        default: break;
    }
}

void SpecialCandy::LostHP() {
    if (!m_MapObject || m_MapObject->m_HP != 0) return;
    PieceArt::SetOrder(m_Sprite, 2);
    const int type = EnumValue(m_MapObject->m_SpecialType);
    if (type >= 1 && type <= 4) Pools::Despawn(gameObject());
    Despawn(true, true, false);
}

void SpecialCandy::CreateSpecial(Vector2 pos, int numTile) {
    BoardObject::CreateSpecial(pos, numTile);
    PullBackFlight(pos, kPullBack);
}

void SpecialCandy::CreateSpecialComplete() {
    PieceArt::SetOrder(m_Sprite, 2);
    Despawn(false, false, true);
    Pools::Despawn(gameObject());
}

// currentAlert makes a repeated call with the same value do nothing, so a running tween is not
// restarted.
void SpecialCandy::ComboAlert(bool alert) {
    if (!m_ComboAlert) return;
    if (alert && !currentAlert) {
        m_ComboAlert->SetActive(true);
        currentAlert = true;
        Tweens::Kill(m_ComboAlert);
        // Growth starts from the small size even if a shrink was under way: a marker caught at 0.5
        // goes back to 0.1 and reaches 1 in 0.25 s.
        m_ComboAlert->transform.localScale = Vector3{kAlertSmall, kAlertSmall, kAlertSmall};
        Tweens::Scale(m_ComboAlert, 1.f, kAlertTime);
    } else if (!alert && currentAlert) {
        m_ComboAlert->SetActive(true);
        currentAlert = false;
        Tweens::Kill(m_ComboAlert);
        m_ComboAlert->transform.localScale = Vector3::One();
        // The marker stays active while it shrinks and is hidden at the end. The callback holds
        // the marker itself, not this candy.
        GameObject* marker = m_ComboAlert;
        Tweens::Scale(marker, kAlertSmall, kAlertTime).OnComplete([marker] { marker->SetActive(false); });
    }
}

GameObject* SpecialCandy::MakeTemplate() {
    GameObject* root = GameObject::Create("SpecialCandy");
    root->SetActive(false);
    auto* special = root->AddComponent<SpecialCandy>();
    special->m_Sprite = PieceArt::AddOwnSprite(root, Pic("m_ListSpecialCandySprite", 3));
    const std::string& vh = Pic("SpecialCandy.m_VH", 0);
    special->m_VH = PieceArt::AddSprite(root, "VH", vh.empty() ? "special_line_h" : vh, 0.01f)->gameObject();
    const std::string& bomb = Pic("SpecialCandy.m_Bomb", 0);
    special->m_Bomb = PieceArt::AddSprite(root, "Bomb", bomb.empty() ? "special_bomb" : bomb, 0.01f)->gameObject();
    // The marker object stands at its anchor under the candy; its ring picture
    // is drawn around the candy itself, so it grows out from below.
    const std::string& alert = Pic("SpecialCandy.m_ComboAlert", 0);
    special->m_ComboAlert = GameObject::Create("ComboAlert", root);
    special->m_ComboAlert->transform.localPosition = Vector3{0, -kMarkerAnchor, -0.02f};
    GameObject* ring = PieceArt::AddSprite(special->m_ComboAlert, "Ring", alert.empty() ? "special_combo_alert" : alert)
                           ->gameObject();
    // The ring is moved up by as much as its parent is moved down. At scale 1 it is centred on the
    // candy; at scale 0.1 its centre lies at -0.596 + 0.0596, about -0.54.
    ring->transform.localPosition = Vector3{0, kMarkerAnchor, 0};
    // UpdateSprite later turns on the picture that fits the type.
    special->m_VH->SetActive(false);
    special->m_Bomb->SetActive(false);
    special->m_ComboAlert->SetActive(false);
    return root;
}
