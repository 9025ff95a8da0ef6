#pragma once
// The screen and the orthographic cameras that look at the world.
// Screen pixels have their origin at the bottom-left corner, y up.
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"

// The size of the drawing surface in pixels. The backend sets it when the
// window opens or changes; headless runs keep the default portrait size.
class Screen {
public:
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 96;
    static inline bool fullScreen = false;
    static void SetResolution(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
    static Vector2 size() { return {float(width), float(height)}; }
};

// An orthographic camera looking along +z from its position. It sees objects
// whose layer bit is in `cullingMask`; cameras draw in order of `depth`.
class Camera : public CloneableComponent<Camera> {
public:
    float orthographicSize = 5;  // half the view height in world units
    float depth = 0;             // lower draws first
    uint32_t cullingMask = 0xFFFFFFFFu;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool clearColor = true;  // fill the screen with backgroundColor first

    // The first enabled camera tagged "MainCamera", else the first enabled one.
    static inline Camera* main = nullptr;

    float aspect() const { return float(Screen::width) / float(Screen::height); }
    // World units per screen pixel.
    float UnitsPerPixel() const { return 2.f * orthographicSize / float(Screen::height); }
    Vector2 ViewSize() const { return {2.f * orthographicSize * aspect(), 2.f * orthographicSize}; }

    // Screen pixels (z = distance in front of the camera) to world.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World to screen pixels (z = distance in front of the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    bool Sees(const GameObject& object) const { return (cullingMask >> (object.layer & 31)) & 1u; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every enabled camera, sorted by depth then creation.
    static std::vector<Camera*> AllCameras();
    // Picks Camera::main again from the enabled cameras.
    static void RefreshMain();
};
