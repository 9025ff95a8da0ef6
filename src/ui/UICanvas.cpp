/*
 * Keeps the popups of a canvas in two lists, those it has and those open, and opens and closes
 * them by name. Init makes the canvas the UI manager's current one, so the manager's popup calls
 * land here. ShowPopup appends to the open list and HidePopup erases from it, which leaves the top
 * popup last for the back key in Update. Both lists hold plain pointers, so a popup going away has
 * to pass through Forget.
 */
#include "ui/UICanvas.h"

#include <algorithm>

#include "platform/Input.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

void UICanvas::Init() {
    UIManager* ui = UIManager::Instance();
    ui->m_UIState = m_UIState;
    ui->m_CurrentCanvas = this;
    for (auto& child : gameObject()->children()) AddPopup(child->GetComponent<UIPopup>());
}

void UICanvas::AddPopup(UIPopup* popup) {
    // Children without a UIPopup arrive here as null. Skipping duplicates lets Init run again
    // without listing a popup twice.
    if (!popup || std::find(m_ListUIPopup.begin(), m_ListUIPopup.end(), popup) != m_ListUIPopup.end()) return;
    popup->m_Canvas = this;
    m_ListUIPopup.push_back(popup);
}

UIPopup* UICanvas::GetPopup(PopupName name) const {
    for (UIPopup* p : m_ListUIPopup)
        if (p->m_PopUpName == name) return p;
    return nullptr;
}

bool UICanvas::IsOpen(PopupName name) const {
    return std::any_of(m_ListPopupOpening.begin(), m_ListPopupOpening.end(),
                       [name](UIPopup* p) { return p->m_PopUpName == name; });
}

void UICanvas::ShowPopup(PopupName name) {
    UIPopup* popup = GetPopup(name);
    if (!popup) return;
    if (std::find(m_ListPopupOpening.begin(), m_ListPopupOpening.end(), popup) != m_ListPopupOpening.end()) return;
    if (name == PopupName::PopupPause && !UIHooks::Get().CanShowPause()) return;
    popup->OnShow();
    m_ListPopupOpening.push_back(popup);
}

void UICanvas::HidePopup(PopupName name) {
    UIPopup* popup = GetPopup(name);
    if (!popup || !popup->gameObject()->activeInHierarchy()) return;
    // Leaves the open list before OnClose and OnHide, so code they call no longer counts this
    // popup as open.
    std::erase(m_ListPopupOpening, popup);
    if (name == PopupName::PopupLevelInfo)
        if (auto* levelInfo = popup->gameObject()->GetComponent<ILevelInfoPopup>()) levelInfo->OnClose();
    popup->OnHide();
}

bool UICanvas::CanBack(PopupName name) {
    switch (name) {
        case PopupName::PopupMainMenu:
            // One key press does one thing: the settings open only if no cross-promotion panel was
            // closed.
            if (!UIHooks::Get().CloseCrossPromotion()) ShowPopup(PopupName::PopupSetting);
            return false;
        case PopupName::PopupIngame: ShowPopup(PopupName::PopupPause); return false;
        case PopupName::PopupResult:
        case PopupName::PopupPreresult:
        case PopupName::PopupHeart: return false;
        default: return true;
    }
}

void UICanvas::Update() {
    if (!Input::GetKeyUp(KeyCode::Escape) || m_ListPopupOpening.empty()) return;
    // Read before CanBack, which may itself open a popup and so change the last entry.
    PopupName top = m_ListPopupOpening.back()->m_PopUpName;
    if (CanBack(top)) HidePopup(top);
}

void UICanvas::OnDestroy() {
    // Another canvas may have registered since, and its registration must survive this one's end.
    if (UIManager* ui = UIManager::Existing(); ui && ui->m_CurrentCanvas == this) ui->m_CurrentCanvas = nullptr;
    // A popup that outlives the canvas must not keep a pointer to it.
    for (UIPopup* p : m_ListUIPopup) p->m_Canvas = nullptr;
    m_ListUIPopup.clear();
    m_ListPopupOpening.clear();
}

void UICanvas::Forget(UIPopup* popup) {
    std::erase(m_ListUIPopup, popup);
    std::erase(m_ListPopupOpening, popup);
}
