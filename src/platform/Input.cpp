/*
 * Gathers raw mouse, finger and key events in one queue and turns them, once a frame, into states
 * that the rest of the program polls. The Feed calls only append, except the wheel, which is
 * summed directly. BeginFrame clears last frame's edges, then hands events to Apply from the front
 * until one has to wait; that one and those behind it stay queued for the next frame. The getters
 * read the resulting flags and a rebuilt list of touches. Everything lives in the single
 * InputState returned by S(), apart from the public static members of Input.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>

#include "platform/Engine.h"
#include "platform/Time.h"

namespace {

// The state of one key or button. held lasts until a release is applied, while down and up are
// cleared at the next BeginFrame. Conflicts keeps down and up from both being set in the same
// frame.
struct Flags {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
};

enum class Source { Mouse, Finger, Key };

// All sources share this type and one queue, so events keep their arrival order even across
// devices.
struct Queued {
    Source source;
    PointerEvent event;
    int id;  // button, finger or key
    Vector2 position;
};

// lastPosition is where the finger was when the frame began, or where it landed if it is new; the
// reported delta is measured from it.
struct TouchState {
    Touch touch;
    Vector2 lastPosition;
    bool begunThisFrame = false;
};

struct InputState {
    std::array<Flags, Input::kMouseButtons> mouse{};
    std::array<Flags, size_t(KeyCode::Count)> keys{};
    std::vector<TouchState> touches;
    // Copies of the touches with their deltas filled in. touches() returns a reference to this
    // vector, so its contents change at the next BeginFrame or Reset.
    std::vector<Touch> touchView;
    std::vector<Queued> queue;
    // It is -1 when no finger does. The role is given only at a press, so a second finger already
    // down does not inherit it when the first lifts.
    int mouseFinger = -1;  // the finger that drives mouse button 0
    // The Time::frameCount last begun. Reset puts it back to -1, which lets BeginFrame run again
    // within the same frame.
    int64_t frameBegun = -1;
    Vector2 frameStartMouse{};
    Vector2 wheel{};  // notches fed since the last frame began
};

// Built on first use, so code that runs during static initialization can reach it safely in any
// order.
InputState& S() {
    static InputState s;
    return s;
}

// Ended and canceled touches stay in the list until the next frame but are skipped here, so a late
// Move or Up cannot revive them. The pointer is into a vector and does not survive a push_back.
TouchState* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.touch.fingerId == finger && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

// Whether changing a button to `goingDown` now would make it both go down and
// up within one frame; such an event waits for the next frame.
bool Conflicts(const Flags& f, bool goingDown) { return goingDown ? f.up || f.held : f.down; }

void SetFlags(Flags& f, bool down) {
    if (down) {
        f.held = true;
        f.down = true;
    } else {
        f.held = false;
        f.up = true;
    }
}

// Applies one queued event; false when it has to wait for the next frame.
bool Apply(const Queued& e) {
    InputState& s = S();
    switch (e.source) {
        case Source::Key: {
            // Returning true discards the event. Returning false for a bad id would block the
            // whole queue forever.
            if (e.id <= 0 || e.id >= int(KeyCode::Count)) return true;
            Flags& f = s.keys[size_t(e.id)];
            bool down = e.event == PointerEvent::Down;
            if (down && f.held) return true;  // key repeat
            if (!down && !f.held) return true;
            // With Down, Up, Down queued for one key, the first frame applies Down, the second
            // applies Up, and the third applies the last Down.
            if (Conflicts(f, down)) return false;
            SetFlags(f, down);
            return true;
        }
        case Source::Mouse: {
            if (e.id < 0 || e.id >= Input::kMouseButtons) return true;
            Flags& f = s.mouse[size_t(e.id)];
            if (e.event == PointerEvent::Move) {
                Input::mousePosition = Vector3(e.position);
                return true;
            }
            bool down = e.event == PointerEvent::Down;
            // A press of a button already held counts as a plain move and raises no new down edge.
            if (down && f.held) {
                Input::mousePosition = Vector3(e.position);
                return true;
            }
            if (!down && !f.held) return true;
            // Tested before the position is written, so the pointer does not jump to a click that
            // is still waiting.
            if (Conflicts(f, down)) return false;
            Input::mousePosition = Vector3(e.position);
            SetFlags(f, down);
            return true;
        }
        case Source::Finger: {
            TouchState* t = FindTouch(e.id);
            bool drivesMouse = false;
            Flags& m = s.mouse[0];
            switch (e.event) {
                case PointerEvent::Down: {
                    if (t) return true;  // already down
                    // A finger takes button 0 only if no other finger has it and the button is not
                    // held already; otherwise it is tracked as a touch alone.
                    drivesMouse = s.mouseFinger < 0 && !m.held;
                    // Both waiting checks come before any change, so a postponed press leaves
                    // nothing half done and can be retried whole.
                    if (drivesMouse && Conflicts(m, true)) return false;
                    // A finger id reused in the same frame as its release waits.
                    for (auto& old : s.touches)
                        if (old.touch.fingerId == e.id) return false;
                    TouchState n;
                    n.touch.fingerId = e.id;
                    n.touch.position = e.position;
                    n.touch.phase = TouchPhase::Began;
                    n.lastPosition = e.position;
                    n.begunThisFrame = true;
                    s.touches.push_back(n);
                    if (drivesMouse) {
                        s.mouseFinger = e.id;
                        Input::mousePosition = Vector3(e.position);
                        SetFlags(m, true);
                    }
                    return true;
                }
                case PointerEvent::Move: {
                    if (!t) return true;
                    t->touch.position = e.position;
                    // Began outlasts a move in the same frame, so readers do not miss the start.
                    // Down at (10, 10) and Move to (14, 10) give one Began touch at (14, 10) with
                    // delta (4, 0).
                    if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
                    if (s.mouseFinger == e.id) Input::mousePosition = Vector3(e.position);
                    return true;
                }
                case PointerEvent::Up:
                case PointerEvent::Cancel: {
                    if (!t) return true;
                    // Waiting here lets the touch be seen as Began for a frame before it ends.
                    if (t->begunThisFrame) return false;
                    drivesMouse = s.mouseFinger == e.id;
                    if (drivesMouse && Conflicts(m, false)) return false;
                    // The touch is kept for this frame with its final position and phase; the next
                    // BeginFrame removes it.
                    t->touch.position = e.position;
                    t->touch.phase = e.event == PointerEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                    if (drivesMouse) {
                        s.mouseFinger = -1;
                        Input::mousePosition = Vector3(e.position);
                        SetFlags(m, false);
                    }
                    return true;
                }
            }
            return true;
        }
    }
    return true;
}

// Must run after the queue is applied, since the deltas and touchCount are computed from the final
// positions. The view keeps the order in which the fingers landed.
void RefreshTouchView() {
    InputState& s = S();
    s.touchView.clear();
    for (auto& t : s.touches) {
        Touch view = t.touch;
        view.deltaPosition = t.touch.position - t.lastPosition;
        s.touchView.push_back(view);
    }
    Input::touchCount = int(s.touchView.size());
}

// The initializer is run for its side effect: it registers the frame and reset hooks during static
// initialization.
const bool g_Installed = [] {
    Engine::AddHook(FramePhase::BeforeUpdate, [] { Input::BeginFrame(); });
    Engine::AddResetHook([] { Input::Reset(); });
    return true;
}();

// Indexed by KeyCode value, so the order must match the enum. The assertion below catches a
// missing or extra name, but not two that are swapped.
const char* const kKeyNames[] = {
    "None",      "Escape", "Return", "Space",  "Backspace", "Tab",      "LeftArrow", "RightArrow", "UpArrow",
    "DownArrow", "F1",     "F2",     "F3",     "F4",        "F5",       "F6",        "F7",         "F8",
    "F9",        "F10",    "F11",    "F12",    "Alpha0",    "Alpha1",   "Alpha2",    "Alpha3",     "Alpha4",
    "Alpha5",    "Alpha6", "Alpha7", "Alpha8", "Alpha9",    "A",        "B",         "C",          "D",
    "E",         "F",      "G",      "H",      "I",         "J",        "K",         "L",          "M",
    "N",         "O",      "P",      "Q",      "R",         "S",        "T",         "U",          "V",
    "W",         "X",      "Y",      "Z",      "PageUp",    "PageDown", "Home",      "End",
};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == size_t(KeyCode::Count));

}  // namespace

bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && S().mouse[size_t(b)].down; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kMouseButtons && S().mouse[size_t(b)].held; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && S().mouse[size_t(b)].up; }

Touch Input::GetTouch(int index) {
    const auto& v = S().touchView;
    // The fallback has fingerId 0 and phase Began, so it looks like a real touch; callers need to
    // keep index below touchCount.
    if (index < 0 || size_t(index) >= v.size()) return Touch{};
    return v[size_t(index)];
}
const std::vector<Touch>& Input::touches() { return S().touchView; }

bool Input::GetKeyDown(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().keys[size_t(k)].down; }
bool Input::GetKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().keys[size_t(k)].held; }
bool Input::GetKeyUp(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count && S().keys[size_t(k)].up; }
// Mouse buttons count too, and so does a finger that presses button 0.
bool Input::anyKeyDown() {
    for (auto& f : S().keys)
        if (f.down) return true;
    for (auto& f : S().mouse)
        if (f.down) return true;
    return false;
}

void Input::FeedPointer(PointerEvent event, Vector2 position, int button) {
    // Buttons have no canceled state, so a cancel is a release.
    if (event == PointerEvent::Cancel) event = PointerEvent::Up;
    S().queue.push_back({Source::Mouse, event, button, position});
}

void Input::FeedTouch(PointerEvent event, int fingerId, Vector2 position) {
    S().queue.push_back({Source::Finger, event, fingerId, position});
}

void Input::FeedKey(KeyCode key, bool down) {
    S().queue.push_back({Source::Key, down ? PointerEvent::Down : PointerEvent::Up, int(key), {}});
}

// Bypasses the queue, so a waiting event does not delay scrolling.
void Input::FeedWheel(Vector2 notches) { S().wheel = S().wheel + notches; }

// The Up waits because the Down set this frame's down flag. If button 0 was already held from an
// earlier frame, the Down only moves the pointer and the Up releases it at once.
void Input::FeedTap(Vector2 position) {
    FeedPointer(PointerEvent::Move, position);
    FeedPointer(PointerEvent::Down, position);
    FeedPointer(PointerEvent::Up, position);
}

bool Input::FrameBegun() { return S().frameBegun == Time::frameCount; }

void Input::BeginFrame() {
    InputState& s = S();
    // A second pass in the same frame would wipe edges that readers may not have seen yet.
    if (s.frameBegun == Time::frameCount) return;
    s.frameBegun = Time::frameCount;

    for (auto& f : s.mouse) f.down = f.up = false;
    for (auto& f : s.keys) f.down = f.up = false;
    // Touches that ended last frame are gone; the rest stand still until moved.
    std::erase_if(s.touches, [](const TouchState& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    // Done before the queue is applied, so that a Move this frame can replace Stationary and the
    // delta covers this frame only.
    for (auto& t : s.touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.lastPosition = t.touch.position;
        t.begunThisFrame = false;
    }
    s.frameStartMouse = mousePosition.xy();

    // Stopping at the first refusal preserves order: a finger event that must wait also holds back
    // the keys behind it.
    size_t applied = 0;
    while (applied < s.queue.size() && Apply(s.queue[applied])) ++applied;
    s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(applied));

    // This is the net movement; a pointer that goes out and returns within one frame gives zero.
    mouseDelta = mousePosition.xy() - s.frameStartMouse;
    mouseScrollDelta = s.wheel;
    s.wheel = {};
    RefreshTouchView();
}

void Input::Reset() {
    InputState& s = S();
    s = InputState{};
    mousePosition = {};
    mouseDelta = {};
    mouseScrollDelta = {};
    touchCount = 0;
}

std::string Input::KeyName(KeyCode key) {
    if (key < KeyCode::None || key >= KeyCode::Count) return "Unknown";
    return kKeyNames[size_t(key)];
}
