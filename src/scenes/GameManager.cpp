#include "scenes/GameManager.h"

GameManager* GameManager::s_Instance = nullptr;

GameManager* GameManager::Instance() {
    if (!s_Instance) GameObject::Create("GameManager")->AddComponent<GameManager>();
    return s_Instance;
}

bool GameManager::HasInstance() { return s_Instance != nullptr; }

void GameManager::Awake() {
    if (!s_Instance) s_Instance = this;
}

void GameManager::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

std::optional<std::string> GameManager::GetMap(const std::string& level) const {
    if (!bundle) return std::nullopt;
    return bundle->Read(level);
}
