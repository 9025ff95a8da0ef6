/*
 * Starts scene loads with activation held back, then lets Update release them once they are far
 * enough along; the settings popup is simply switched on and off.
 */
#include "scenes/HomeController.h"

#include "platform/Animation.h"
#include "platform/SceneManager.h"
#include "scenes/BackgroundManager.h"

void HomeController::Start() {
    if (loading) loading->SetActive(false);
    if (m_BGObject) m_BGObject->SetTrigger("Show");
    if (!bgManager) bgManager = BackgroundManager::Existing();
    if (bgManager) bgManager->LoadBG();
}

void HomeController::Update() {
    // The allowSceneActivation check makes the release happen once per load, and a null handle, as
    // before the first load, is skipped.
    if (m_LoadLevelAsync && !m_LoadLevelAsync->allowSceneActivation && m_LoadLevelAsync->progress >= 0.9f)
        m_LoadLevelAsync->allowSceneActivation = true;
}

void HomeController::OpenMapScene() {
    if (loading) loading->SetActive(true);
    Load("SelectLevel");
}

void HomeController::SwitchToPlayScene() { Load("PlayScene"); }

void HomeController::Load(const char* scene) {
    m_LoadLevelAsync = SceneManager::LoadSceneAsync(scene);
    if (m_LoadLevelAsync) m_LoadLevelAsync->allowSceneActivation = false;
}

void HomeController::OpenSetting() {
    if (popupSetting) popupSetting->SetActive(true);
}

void HomeController::CloseSetting() {
    if (popupSetting) popupSetting->SetActive(false);
}
