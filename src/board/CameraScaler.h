#pragma once
// Fits the board camera to the screen and centres it on the level's board.
//
// The scene is framed for a 9:16 portrait screen. On taller screens (height
// over width above 1.8) the view grows in height by aspect / (16 / 9), so the
// board keeps its width, and the background grows with it. Each level then
// anchors the camera on its enabled cells (AnchorBoard).
#include "platform/GameObject.h"

class Camera;
class CanvasScaler;

class CameraScaler : public Component {
public:
    static constexpr float kReferenceAspect = 1.7777778f;  // 16:9, height over width
    static constexpr float kBackgroundScale = 1.5625f;     // the background's scale on the reference screen

    // Vertical offset of the camera above the board centre (plus -0.2), in world units.
    float m_Bunny = 0.4f;
    Camera* m_Camera = nullptr;              // found on this object when not set
    GameObject* m_Background = nullptr;      // follows the camera; optional
    CanvasScaler* m_CanvasScaler = nullptr;  // the play canvas; optional

    // The fitting done when the camera object is created. The scene calls it
    // once its references are set; otherwise the camera's first frame does.
    void FitScreen();
    bool fitted() const { return m_Fitted; }
    // Canvas fits by width; camera to (0, m_Bunny - 0.2, -20) moved by the
    // offsets; the background follows the camera.
    void AnchorBoard(float offsetX, float offsetY);

    void Start() override;

private:
    Camera* Cam();
    bool m_Fitted = false;
};
