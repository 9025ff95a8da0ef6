#pragma once
// The row of the two booster buttons under the board. It keeps to the bottom
// of the view wherever the camera has moved to frame the level.
#include "platform/GameObject.h"

class Camera;

class BoosterRow : public Component {
public:
    // The row's centre this far above the bottom edge of the view.
    static constexpr float kLift = 1.75f;
    Camera* m_Camera = nullptr;  // nullptr: the main camera

    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }
    void Place();
};
