/*
 * Passes popup requests to the current canvas and answers the board from that canvas's list of
 * open popups. Without a canvas, requests are dropped.
 */
#include "ui/UIManager.h"

#include "platform/Device.h"
#include "ui/UICanvas.h"
#include "ui/UIHooks.h"
#include "ui/UIPopup.h"

void UIManager::InitInstance() {
    PopupState::Set(this);
    InitAds();
}

void UIManager::OnDestroy() {
    PopupState::Unset(this);
    ReleaseAds();
}

// -1 means no canvas, as distinct from 0 for a canvas with nothing open.
int UIManager::OpenPopupCount() const { return m_CurrentCanvas ? int(m_CurrentCanvas->m_ListPopupOpening.size()) : -1; }

bool UIManager::LeavesBoardInputOpen() const {
    if (!m_CurrentCanvas) return true;
    const auto& open = m_CurrentCanvas->m_ListPopupOpening;
    // The in-game panel is itself an open popup, so alone it leaves input open; with the pause
    // popup over it the size is 2 and input is closed.
    if (open.size() == 1) return open.front()->m_PopUpName == PopupName::PopupIngame;
    // Nothing open is enough only on a canvas that has no in-game panel.
    return open.empty() && !m_CurrentCanvas->GetPopup(PopupName::PopupIngame);
}

void UIManager::ShowPopup(PopupName name) {
    if (m_CurrentCanvas) m_CurrentCanvas->ShowPopup(name);
}

void UIManager::HidePopup(PopupName name) {
    if (m_CurrentCanvas) m_CurrentCanvas->HidePopup(name);
}

void UIManager::ExitGame() { Device::Quit(); }

std::string UIManager::StorePageAddress() { return std::string(kStoreDetailsAddress) + kApplicationId; }

void UIManager::OpenStorePage() { UIHooks::Get().OpenURL(StorePageAddress()); }
