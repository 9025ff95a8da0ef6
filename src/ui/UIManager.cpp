#include "ui/UIManager.h"

#include "platform/Device.h"
#include "ui/UICanvas.h"
#include "ui/UIHooks.h"

void UIManager::ShowPopup(PopupName name) {
    if (m_CurrentCanvas) m_CurrentCanvas->ShowPopup(name);
}

void UIManager::HidePopup(PopupName name) {
    if (m_CurrentCanvas) m_CurrentCanvas->HidePopup(name);
}

void UIManager::ExitGame() { Device::Quit(); }

std::string UIManager::StorePageAddress() { return std::string(kStoreDetailsAddress) + kApplicationId; }

void UIManager::OpenStorePage() { UIHooks::Get().OpenURL(StorePageAddress()); }
