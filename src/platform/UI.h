#pragma once
// Screen-space interface: canvases, rectangles laid out by anchors, images,
// text, buttons and sliders. Like the world renderers these are plain data;
// the event system turns pointer input into button clicks and slider drags.
//
// A canvas is a root (or any object) carrying `Canvas`; its UI children each
// carry a `UIRect` (added on first use when missing). Canvas units are screen
// pixels divided by the canvas scale factor, which the `CanvasScaler` on the
// canvas object works out from its reference resolution. Children draw in
// hierarchy order (parents before children, siblings in order).
#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"

// An axis-aligned rectangle (x, y = bottom-left corner).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// A list of listeners: AddListener to subscribe, Invoke to call them all.
class UIEvent : public std::vector<std::function<void()>> {
public:
    void AddListener(std::function<void()> f) { push_back(std::move(f)); }
    void RemoveAllListeners() { clear(); }
    // Calls every listener; a listener added while invoking runs next time.
    void Invoke() const {
        auto copy = static_cast<const std::vector<std::function<void()>>&>(*this);
        for (auto& f : copy)
            if (f) f();
    }
};

// The root of a screen-space interface. Canvases draw above the world, in
// order of `sortingOrder` (then creation).
class Canvas : public CloneableComponent<Canvas> {
public:
    int sortingOrder = 0;

    // Every canvas in existence is listed, so that finding them (on every
    // tap and every drawn frame) does not look through every component.
    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    // Screen pixels per canvas unit (from the CanvasScaler on this object, else 1).
    float scaleFactor() const;
    // The canvas rectangle in canvas units: (0, 0, screen / scaleFactor).
    Rect rect() const;

    // Every active canvas, sorted by sortingOrder then creation.
    static std::vector<Canvas*> AllCanvases();
};

// Scales a canvas with the screen, from a reference resolution: match 0 fits
// the reference width to the screen ("fits by width"), 1 the height ("fits by
// height"), values between blend the two logarithmically.
class CanvasScaler : public CloneableComponent<CanvasScaler> {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;

    void FitByWidth() { matchWidthOrHeight = 0; }
    void FitByHeight() { matchWidthOrHeight = 1; }
    float ScaleFactorFor(Vector2 screenSize) const;
};

// Where a UI element sits inside its parent's rectangle.
//   anchor box = parent rect spanned by anchorMin..anchorMax;
//   size = anchor box size + sizeDelta;
//   pivot point = anchor box point at `pivot` + anchoredPosition.
// The object's localScale scales the element (and its children) about the pivot.
class UIRect : public CloneableComponent<UIRect> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // The element's rectangle in its own units, relative to its pivot
    // (x = -pivot.x * width ...), before scale.
    Rect rect() const;
    // The rectangle on screen in pixels, every parent's layout and scale included.
    Rect ScreenRect() const;
    // The same in canvas units.
    Rect CanvasRect() const;
    // Sets anchors and offsets so the element fills its parent.
    void StretchToParent();
    // Sets anchors = pivot = `point` and the size, at `position` from the anchor.
    void Place(Vector2 point, Vector2 position, Vector2 size);
    // The canvas this element belongs to (nearest one up the hierarchy).
    Canvas* canvas() const;

    // Gets the element's UIRect, adding one when missing.
    static UIRect* Of(GameObject* object);
};

// Something drawn on a canvas.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // catches the pointer (IsPointerOverUI, buttons)

    UIRect* rectTransform() const { return UIRect::Of(gameObject()); }
};

class UIImage : public CloneableComponent<UIImage, Graphic> {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    struct Borders {
        float left = 0, right = 0, top = 0, bottom = 0;  // picture pixels; all 0 = no 9-slice
        bool Any() const { return left > 0 || right > 0 || top > 0 || bottom > 0; }
    };

    std::string sprite;        // empty: a plain rectangle of the colour
    bool staticLayer = false;  // part of a screen's still backdrop (see Renderer::staticLayer)
    float fillAmount = 1;      // 0..1; below 1 only part of the picture shows
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial only
    bool preserveAspect = false;
    Borders border;

    // Sets the element's size to the picture's pixel size.
    void SetNativeSize();
};

class UIText : public CloneableComponent<UIText, Graphic> {
public:
    std::string text;
    float fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;                // break lines at the rectangle's width
    Color outlineColor{0, 0, 0, 0};  // alpha 0: none
    Color shadowColor{0, 0, 0, 0};   // alpha 0: none
    Vector2 shadowOffset{3, -3};     // canvas units

    UIText() { raycastTarget = false; }
};

// Something the pointer can press. It must sit on an object with a raycast
// target graphic or a UIRect; the press area is its screen rectangle.
class Selectable : public Component {
public:
    bool interactable = true;

    Selectable() = default;
    // A copy starts out released.
    Selectable(const Selectable& o) : Component(o), interactable(o.interactable) {}

    bool IsInteractable() const;  // interactable, active, and no parent group blocks it
    bool isPressed() const { return m_Pressed; }

    // The event system calls these.
    virtual void OnPointerDown(Vector2 screen);
    virtual void OnPointerDrag(Vector2 screen);
    virtual void OnPointerUp(Vector2 screen, bool inside);

    void OnDisable() override;
    void OnDestroy() override;

protected:
    bool m_Pressed = false;
};

// Fires onClick when the pointer is released over it after pressing it.
// While held it shrinks to `pressedScale`.
class Button : public CloneableComponent<Button, Selectable> {
public:
    UIEvent onClick;
    float pressedScale = 0.92f;  // 1: no press feedback

    Button() = default;
    Button(const Button& o) : CloneableComponent(o), onClick(o.onClick), pressedScale(o.pressedScale) {}

    void AddListener(std::function<void()> f) { onClick.AddListener(std::move(f)); }
    // Fires the click as if tapped (when interactable).
    void Click();

    void OnPointerDown(Vector2 screen) override;
    void OnPointerUp(Vector2 screen, bool inside) override;
    void OnDisable() override;

private:
    void RestoreScale();
    Vector3 m_RestScale{1, 1, 1};
    bool m_Scaled = false;
};

// A horizontal (or vertical) value control. The pointer pressed on it sets the
// value from its position along the slider and drags it; `fillRect` and
// `handleRect` (optional children) follow the value.
class Slider : public CloneableComponent<Slider, Selectable> {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    std::function<void(float)> onValueChanged;
    UIRect* fillRect = nullptr;
    UIRect* handleRect = nullptr;

    Slider() = default;
    // A copy made by GameObject::Instantiate points at the fill and handle of
    // its own copied children, not at the original's.
    Slider(const Slider& o);
    void Awake() override;

    // Clamps (and rounds with wholeNumbers); calls onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Moves fill and handle to the current value.
    void UpdateVisuals();

    void OnPointerDown(Vector2 screen) override;
    void OnPointerDrag(Vector2 screen) override;
    void Start() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }

private:
    float ClampValue(float v) const;
    void SetFromPointer(Vector2 screen);
    // Child indices from the slider's object down to fill and handle (copies only).
    std::vector<int> m_FillPath, m_HandlePath;
    bool m_RemapFill = false, m_RemapHandle = false;
};

// Blocks or greys out the interface below it (popups in transition).
class CanvasGroup : public CloneableComponent<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Routes the pointer to the interface: the topmost raycast target under a
// press receives it; buttons click on release inside; sliders follow drags.
class EventSystem {
public:
    // The pointer (mouse or first touch) is over a raycast target of an active canvas.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Vector2 screen);
    // The topmost raycast target at a screen point, or nullptr.
    static GameObject* RaycastTop(Vector2 screen);
    // Every raycast target at a screen point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screen);
    // The control the current press went to (nullptr when none).
    static Selectable* pressed();
    // A control going away drops the press it holds (Selectable does it).
    static void Forget(const Selectable* control);
    // Applies this frame's pointer input to the interface; the loop's
    // BeforeUpdate hook calls it once a frame, right after Input::BeginFrame.
    static void Process();
    static void Reset();
    // Off: the interface ignores the pointer (tests of the world input alone).
    static inline bool enabled = true;
};

// Builds a UI object: a child of `parent` with a UIRect.
GameObject* CreateUIObject(const std::string& name, GameObject* parent);

// A debug overlay with the smoothed frame time: "16.7 ms (60 fps)", white,
// top-left aligned, in a strip of full screen width whose top edge is 200
// pixels above the bottom of the screen. It makes its own canvas child.
class FPSDisplay : public Component {
public:
    float deltaTime = 0;  // smoothed frame time, seconds

    // The overlay's text for a smoothed frame time.
    static std::string Format(float deltaTime);
    UIText* label() const { return m_Label; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    UIText* m_Label = nullptr;
};
