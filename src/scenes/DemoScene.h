#pragma once
// A small scene that shows the whole view stack working: a camera, pictures
// from the art folder, world text, a line and particles in the world; a canvas
// with a panel, a label, a slider and a button that react to the pointer.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"

// Turns and gently bobs a picture.
class DemoSpinner : public Component {
public:
    float degreesPerSecond = 45;
    float bobHeight = 0.1f;
    float phase = 0;
    float speedFactor = 1;
    void Start() override { m_Base = transform().localPosition; }
    void Update() override;

private:
    Vector3 m_Base{};
    float m_Time = 0;
};

// Reacts to taps: on the world a burst of particles where the pointer is, on
// the button a counter; the slider sets how fast the pictures spin.
class DemoController : public Component {
public:
    ParticleEmitter* burst = nullptr;
    UIText* tapsLabel = nullptr;
    UIText* speedLabel = nullptr;
    UIImage* dial = nullptr;
    std::vector<DemoSpinner*> spinners;
    int taps = 0;
    int worldTaps = 0;

    void OnButton();
    void OnSpeed(float value);
    void Update() override;
    void RefreshLabels();
};

class DemoScene {
public:
    // Builds the scene under fresh root objects; returns its controller.
    static DemoController* Build();
    // Picture names found under the art folder (stems, sorted).
    static std::vector<std::string> FindPictures();
};
