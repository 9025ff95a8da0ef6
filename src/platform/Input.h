#pragma once
// Pointer, touch and key input. Backends (the SDL window) and tests feed raw
// events with the Feed* calls; at the start of every frame the queued events
// are applied, so "down this frame" and "up this frame" hold for exactly one
// frame. A press and a release that arrive before the same frame are spread
// over two frames, so every tap is seen held for at least one frame.
//
// Touches also drive mouse button 0 (the first finger), as on a phone.
#include <string>
#include <vector>

#include "platform/Math.h"

enum class KeyCode {
    None,
    Escape,  // also the phone's back key
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    PageUp,
    PageDown,
    Home,
    End,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};       // screen pixels
    Vector2 deltaPosition{};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEvent { Down, Move, Up, Cancel };

class Input {
public:
    static constexpr int kMouseButtons = 3;

    // The pointer in screen pixels (origin bottom-left, y up; z is 0).
    static inline Vector3 mousePosition{};
    // The pointer's movement since the last frame.
    static inline Vector2 mouseDelta{};
    static inline int touchCount = 0;
    // Mouse-wheel notches turned this frame (y > 0: away from the player, up).
    static inline Vector2 mouseScrollDelta{};

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // 0 <= index < touchCount.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // --- feeding (backends and tests) -------------------------------------
    // A mouse button or the pointer's movement at screen pixel `position`.
    static void FeedPointer(PointerEvent event, Vector2 position, int button = 0);
    // A finger: Down starts a touch, Move moves it, Up ends it, Cancel cancels it.
    static void FeedTouch(PointerEvent event, int fingerId, Vector2 position);
    static void FeedKey(KeyCode key, bool down);
    // Wheel notches (y > 0 up); what arrives before a frame is added up and
    // seen as that frame's mouseScrollDelta.
    static void FeedWheel(Vector2 notches);
    // Convenience for tests and the scenario runner: a press at `position`
    // (applied on the next frame) and its release (applied on the one after).
    static void FeedTap(Vector2 position);

    // Applies the queued events; the loop's BeforeUpdate hook calls it once a
    // frame (more calls in the same frame do nothing).
    static void BeginFrame();
    // Forgets every state and queued event (Engine::Reset does it).
    static void Reset();
    // Whether this frame's events have been applied already.
    static bool FrameBegun();

    // Name of a key for logs ("Escape", "F11").
    static std::string KeyName(KeyCode key);
};
