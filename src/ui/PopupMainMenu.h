#pragma once
// The home screen's menu: the game's title, the Play button, the settings
// button, the level label and the lives in the top bar. The lives counter and
// the time to the next life follow the game's lives counter every frame.
#include "platform/GameObject.h"

class UIText;

class PopupMainMenu : public Component {
public:
    UIText* m_LabelLife = nullptr;         // lives left
    UIText* m_LabelLifeCounter = nullptr;  // "FULL", or the time to the next life ("14:59")

    void Start() override;
    void Update() override;
    // Writes the lives and the refill time now.
    void RefreshLives();
};
