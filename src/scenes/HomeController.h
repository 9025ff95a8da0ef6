#pragma once
// A home screen standing on its own, as a scene of its own would have it:
// its background settles in, the settings open over it, and its two ways
// out load the level-select map ("SelectLevel") or the main scene
// ("PlayScene") in the background behind a loading sign, taking over once
// the load is ready. The game's own flow keeps its home screen inside the
// main scene; this one is for a scene built around it.
#include <memory>

#include "platform/GameObject.h"

class Animator;
class BackgroundManager;
struct AsyncOperation;

class HomeController : public Component {
public:
    GameObject* popupSetting = nullptr;  // the settings popup
    Animator* m_BGObject = nullptr;      // the background's animation ("Show" at start)
    BackgroundManager* bgManager = nullptr;
    GameObject* loading = nullptr;  // the loading sign shown while a scene loads
    std::shared_ptr<AsyncOperation> m_LoadLevelAsync;

    void Start() override;
    // Lets the load under way take over once it reaches 90 %.
    void Update() override;

    void OpenMapScene();
    void SwitchToPlayScene();
    void OpenSetting();
    void CloseSetting();

private:
    void Load(const char* scene);
};
