#pragma once
// The one camera and the one interface canvas of the run. The intro makes
// them and the main scene takes them over; both survive scene loads, so the
// screen keeps its camera and canvas from the first frame to the last.
//
//   GameObject* canvas = SharedUI::MainCanvas();   // "Canvas", 1080 x 1920 reference
//   Camera* camera = SharedUI::MainCamera();       // "Main Camera"
#include "platform/GameObject.h"

class Camera;
class Canvas;

// Keeps its object (the interface canvas) across scene loads.
class KeepCamvas : public Component {
public:
    Canvas* canvas = nullptr;  // the canvas of this object

    void Awake() override;
};

// Keeps a picture of the reference shape (1080 x 1920) covering its whole
// parent, cropping what does not fit, whatever the shape of the screen.
class CoverFit : public Component {
public:
    Vector2 aspect{1080, 1920};

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

namespace SharedUI {
// Half the camera's view height on the home screen, in world units.
float HomeOrthographicSize();
// The run's camera, made when there is none yet (tagged "MainCamera").
Camera* MainCamera();
// Frames the camera for the home screen and the map (the board frames it for
// itself while a level shows).
void FrameForHome(Camera* camera);
// The run's interface canvas: the kept one no play scene has taken yet, else
// a new one (fitted by height, reference 1080 x 1920).
GameObject* MainCanvas();
}  // namespace SharedUI
