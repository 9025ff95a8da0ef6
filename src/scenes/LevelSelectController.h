#pragma once
// The map camera's mover, and the map's tap handler.
//
// One finger drags the map; let go and it carries on, slowing down
// (a fling). On a desktop the mouse drags the same way, the wheel and
// Page Up / Page Down scroll, and Home goes back to the current level. The
// camera never leaves [minY, maxY]. Nothing scrolls while a popup is
// opening or open. The controller also keeps the lives and the refill
// count-down written on the map.
#include <functional>

#include "platform/GameObject.h"
#include "platform/Math.h"

class Camera;
class LevelSelectButtonSpawner;
class UIText;

class LevelSelectController : public Component {
public:
    // The map camera's half height on a 9:16 screen: one chapter fills it.
    static constexpr float kBaseOrthographicSize = 12.231371f;
    // World units one wheel notch scrolls, and the share of the view height
    // that Page Up / Page Down scroll.
    static constexpr float kWheelStep = 3.f;
    static constexpr float kPageShare = 0.8f;

    static LevelSelectController* Instance();

    Camera* mapCamera = nullptr;
    LevelSelectButtonSpawner* spawner = nullptr;
    float panSpeed = 1.f;
    float maxY = 0, minY = 0;
    Vector2 prevPosition{}, firstV{}, deltaV{};
    double currentTime = 0;
    bool touched = false;
    int referenceDpi = 100;
    UIText* m_LabelLife = nullptr;
    UIText* m_LabelLifeCounter = nullptr;
    // Whether a popup is opening or open (no scrolling then); empty: the
    // play scene's list of opening popups.
    std::function<bool()> m_PopupShowing;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void HandleTouchInput();
    // The drag: the rig follows the finger's vertical movement.
    void MoveCamera(Vector2 previous, Vector2 current);
    // Places the rig at a height, clamped.
    void SetPosition(Vector2 position);
    void SetCamToPosition(Vector3 position);
    Vector2 ApplyBounds(Vector2 position) const;
    // The orthographic size for the screen's shape: 4:3-like screens see a
    // little less of the map, and no screen ever sees past the map's sides.
    void FitToScreen();
    // Scrolls smoothly to a height (the wheel, the page keys, Home).
    void ScrollTo(float y);
    bool Scrolling() const { return m_HasTarget; }

private:
    bool PopupShowing() const;
    void WriteLives();
    void HandleDesktopInput();
    bool m_HasTarget = false;
    float m_TargetY = 0;
    bool m_MouseDrag = false;  // the mouse stands in for a finger
    int m_FitWidth = 0, m_FitHeight = 0;
    int m_LivesShown = -1;
};

// Presses on the map: a press and a release on the same unlocked level's
// button select it; a press on the avatar makes it cheer. A press that turned
// into a drag selects nothing.
class ButtonClickChecker : public Component {
public:
    // Screen pixels (at 96 dpi; scaled to the screen's) the pointer may move
    // between press and release and still count as a tap.
    static constexpr float kTapSlop = 24.f;

    Camera* mapCamera = nullptr;
    uint32_t LevelSeclectBtnLayer = 0;
    int selectedID = 0;
    bool buttonClick = false;
    std::function<bool()> m_PopupShowing;

    void Update() override;
    void OnPointerDown(Vector2 screen);
    void OnPointerUp(Vector2 screen);
    void OnDisable() override { buttonClick = false; }

private:
    Vector2 m_PressAt{};
    float m_Travel = 0;
};
