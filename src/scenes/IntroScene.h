#pragma once
// The first scene: the chapter picture, the game's name and a loading bar,
// shown while the main scene "PlayScene" loads in the background.
//
// Half a second in, the load starts with its activation held back. The
// intro then stays until it has been shown for `m_DisplayTime` and the load
// reports 90 %, whichever comes last; then the main scene takes over.
#include <memory>

#include "platform/GameObject.h"

struct AsyncOperation;
class UIImage;
class UIText;

class IntroScene : public Component {
public:
    // Seconds after the intro appears before the main scene starts loading.
    static constexpr float kLoadStartTime = 0.5f;
    static constexpr const char* kMainScene = "PlayScene";

    float m_Timer = 0;                                 // seconds since the intro started
    std::shared_ptr<AsyncOperation> m_LoadLevelAsync;  // the main scene's load
    float m_DisplayTime = 1.f;                         // the least time the intro shows
    bool m_StartLoad = false;
    bool done = false;

    UIImage* m_BarFill = nullptr;  // the loading bar's fill, 0..1 as the load goes
    UIText* m_BarLabel = nullptr;  // "LOADING 40%"

    // Frame rate, quality and vertical sync belong to the window here (it
    // draws at the display's rate), so creating the intro sets none of them.
    void Update() override;
    // Starts the main scene's load with its activation held back.
    void SwitchToPlayScene();
    // How far the loading bar is filled: the load's progress, of which 0.9
    // means ready.
    float BarProgress() const;

    // Builds the intro on the run's canvas (SharedUI) and returns it.
    static IntroScene* Build();
};
