/*
 * Places UI elements and routes the mouse to them. Rectangles are not stored: each query walks up
 * the parents, turning anchors, pivots and scales into a frame in canvas units, and a canvas's
 * scale factor turns that into pixels. Before each Update the pointer is hit-tested against the
 * outermost canvases, and the nearest enabled control at or above the topmost hit gets the press,
 * the drags and the release. That one pressed control is shared state held by raw pointer, so
 * controls must drop out of it when disabled or destroyed. Sliders and buttons build on these
 * calls, as does a frame-time label.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"

// ----------------------------------------------------------------- layout

namespace {

// How an element's own coordinates (relative to its pivot) map into canvas
// units: canvas = origin + scale * local.
struct Frame {
    Vector2 origin{0, 0};
    Vector2 scale{1, 1};
    Rect local;  // the element's rectangle around its pivot
    // The outermost canvas, or null when there is none; ScreenRect then takes units as pixels.
    const Canvas* canvas = nullptr;
};

const Canvas* OwnCanvas(const GameObject* g) { return g->GetComponent<Canvas>(); }

bool HasCanvasAbove(const GameObject* g) {
    for (const GameObject* p = g->parent(); p; p = p->parent())
        if (OwnCanvas(p)) return true;
    return false;
}

// Recurses to the outermost canvas or the parentless object, then builds each child's frame from
// its parent's on the way back. A nested canvas is laid out like any other element, and an
// outermost one fills the screen whatever its UIRect says.
Frame FrameOf(const GameObject* g) {
    const Canvas* own = OwnCanvas(g);
    if (own && !HasCanvasAbove(g)) {
        Frame f;
        f.canvas = own;
        f.local = own->rect();
        return f;
    }
    if (!g->parent()) {
        // Not on a canvas: lay out against the whole screen at one unit per pixel.
        Frame f;
        f.local = Rect(0, 0, float(Screen::width), float(Screen::height));
        if (auto* r = g->GetComponent<UIRect>()) {
            Rect pr = f.local;
            Vector2 amin{pr.x + pr.width * r->anchorMin.x, pr.y + pr.height * r->anchorMin.y};
            Vector2 amax{pr.x + pr.width * r->anchorMax.x, pr.y + pr.height * r->anchorMax.y};
            Vector2 size = (amax - amin) + r->sizeDelta;
            Vector2 pivotAt{amin.x + (amax.x - amin.x) * r->pivot.x + r->anchoredPosition.x,
                            amin.y + (amax.y - amin.y) * r->pivot.y + r->anchoredPosition.y};
            f.origin = pivotAt;
            f.scale = {g->transform.localScale.x, g->transform.localScale.y};
            f.local = Rect(-r->pivot.x * size.x, -r->pivot.y * size.y, size.x, size.y);
        }
        return f;
    }
    Frame p = FrameOf(g->parent());
    auto* r = g->GetComponent<UIRect>();
    if (!r) return p;  // a plain object passes its parent's layout through
    Rect pr = p.local;
    // Anchors are fractions of the parent's rectangle. In an 800x600 parent at (0, 0), anchors and
    // pivot at 0.5, anchoredPosition (0, -50) and sizeDelta 200x100 give pivotAt (400, 250) and
    // local (-100, -50, 200, 100), so the element covers x 300 to 500 and y 200 to 300.
    Vector2 amin{pr.x + pr.width * r->anchorMin.x, pr.y + pr.height * r->anchorMin.y};
    Vector2 amax{pr.x + pr.width * r->anchorMax.x, pr.y + pr.height * r->anchorMax.y};
    // With anchors apart, sizeDelta is added to the span between them, so a negative value leaves
    // a margin; with anchors together it is the whole size.
    Vector2 size = (amax - amin) + r->sizeDelta;
    Vector2 pivotAt{amin.x + (amax.x - amin.x) * r->pivot.x + r->anchoredPosition.x,
                    amin.y + (amax.y - amin.y) * r->pivot.y + r->anchoredPosition.y};
    Frame f;
    f.canvas = p.canvas;
    // The pivot's place is in the parent's coordinates, so it takes the parent's scale only. The
    // element's own scale enters below, which makes it grow and shrink around its pivot.
    f.origin = {p.origin.x + p.scale.x * pivotAt.x, p.origin.y + p.scale.y * pivotAt.y};
    f.scale = {p.scale.x * g->transform.localScale.x, p.scale.y * g->transform.localScale.y};
    f.local = Rect(-r->pivot.x * size.x, -r->pivot.y * size.y, size.x, size.y);
    return f;
}

// A negative scale swaps the edges, hence min and fabs: origin 200, scale -1 and local x 0 to 100
// give x 100 and width 100.
Rect ToCanvas(const Frame& f) {
    float x0 = f.origin.x + f.scale.x * f.local.x;
    float x1 = f.origin.x + f.scale.x * f.local.xMax();
    float y0 = f.origin.y + f.scale.y * f.local.y;
    float y1 = f.origin.y + f.scale.y * f.local.yMax();
    return Rect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
}

}  // namespace

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms treats doubling and halving as equal and opposite. With the width ratio
    // 2, the height ratio 0.5 and a match of 0.5, the logs 1 and -1 meet at 0 and the factor is 1,
    // where a plain average would give 1.25.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::Lerp(lw, lh, m));
}

float Canvas::scaleFactor() const {
    if (auto* s = gameObject()->GetComponent<CanvasScaler>(); s && s->enabled()) {
        float f = s->ScaleFactorFor(Screen::size());
        // rect() divides by this factor, so it must stay above zero.
        return f > 0 ? f : 1.f;
    }
    return 1.f;
}

Rect Canvas::rect() const {
    // Size in canvas units: a screen 1600 pixels wide at factor 2 is 800 units wide.
    float sf = scaleFactor();
    return Rect(0, 0, float(Screen::width) / sf, float(Screen::height) / sf);
}

namespace {
// Never freed: canvases destroyed during static destruction still leave it.
std::vector<Canvas*>& CanvasList() {
    static auto* list = new std::vector<Canvas*>();
    return *list;
}
}  // namespace

Canvas::Canvas() { CanvasList().push_back(this); }

// A copy does not run the default constructor, so it has to register itself or AllCanvases would
// miss it.
Canvas::Canvas(const Canvas& other) : CloneableComponent<Canvas>(other), sortingOrder(other.sortingOrder) {
    CanvasList().push_back(this);
}

Canvas::~Canvas() { std::erase(CanvasList(), this); }

// Nested canvases are left out because the hit test reaches them through their parents; listing
// them too would visit their elements twice.
std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* cv : CanvasList())
        if (cv->isActiveAndEnabled() && !HasCanvasAbove(cv->gameObject())) out.push_back(cv);
    // By sorting order, then creation; two canvases on one object in the
    // order they were added.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // std::sort may reorder equal elements, so ties need further keys to give the same order
        // each time.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        if (a->gameObject()->creationIndex() != b->gameObject()->creationIndex())
            return a->gameObject()->creationIndex() < b->gameObject()->creationIndex();
        return a->RegistryIndex() < b->RegistryIndex();
    });
    return out;
}

Rect UIRect::rect() const { return FrameOf(gameObject()).local; }

Rect UIRect::CanvasRect() const { return ToCanvas(FrameOf(gameObject())); }

Rect UIRect::ScreenRect() const {
    Frame f = FrameOf(gameObject());
    Rect r = ToCanvas(f);
    float sf = f.canvas ? f.canvas->scaleFactor() : 1.f;
    return Rect(r.x * sf, r.y * sf, r.width * sf, r.height * sf);
}

void UIRect::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void UIRect::Place(Vector2 point, Vector2 position, Vector2 size) {
    // One point serves as both anchors and pivot, so that point of the element sits at `position`
    // from the same point of the parent. Point (1, 1), position (-10, -10) and size 100x50 in an
    // 800x600 parent cover x 690 to 790 and y 540 to 590.
    anchorMin = anchorMax = pivot = point;
    anchoredPosition = position;
    sizeDelta = size;
}

Canvas* UIRect::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Can change the layout: an object without a UIRect passes its parent's frame through, but once
// one is added it has a rectangle of its own.
UIRect* UIRect::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* r = object->GetComponent<UIRect>()) return r;
    return object->AddComponent<UIRect>();
}

// This is the final size only while the anchors coincide, since sizeDelta is added to their span.
void UIImage::SetNativeSize() { rectTransform()->sizeDelta = Sprites::PixelSize(sprite); }

GameObject* CreateUIObject(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<UIRect>();
    return g;
}

// ------------------------------------------------------------- selectables

namespace {
// One enabled group with interactable off, on the object or anywhere above it, is enough to block;
// a group further down cannot lift that.
bool GroupsAllowInteraction(const GameObject* g) {
    for (; g; g = g->parent())
        if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}
}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void Selectable::OnPointerDown(Vector2) { m_Pressed = true; }
void Selectable::OnPointerDrag(Vector2) {}
void Selectable::OnPointerUp(Vector2, bool) { m_Pressed = false; }

void Selectable::OnDisable() {
    // No release will follow once the event system forgets this control, so the pressed state is
    // cleared here.
    m_Pressed = false;
    EventSystem::Forget(this);
}
void Selectable::OnDestroy() { EventSystem::Forget(this); }

void Button::OnPointerDown(Vector2 screen) {
    Selectable::OnPointerDown(screen);
    // The m_Scaled check keeps a second press from saving the shrunken scale as the rest scale: at
    // 0.9, a rest scale of 1 would come back as 0.9.
    if (pressedScale != 1.f && !m_Scaled) {
        m_RestScale = transform().localScale;
        transform().localScale = {m_RestScale.x * pressedScale, m_RestScale.y * pressedScale, m_RestScale.z};
        m_Scaled = true;
    }
}

void Button::OnPointerUp(Vector2 screen, bool inside) {
    Selectable::OnPointerUp(screen, inside);
    // The scale is restored before the click, so handlers see the button at rest. Interactability
    // is checked again because it may have changed since the press.
    RestoreScale();
    if (inside && IsInteractable()) onClick.Invoke();
}

void Button::OnDisable() {
    // A button disabled while held gets no release, and would otherwise stay shrunken.
    RestoreScale();
    Selectable::OnDisable();
}

void Button::RestoreScale() {
    if (!m_Scaled) return;
    transform().localScale = m_RestScale;
    m_Scaled = false;
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

namespace {
// Child indices leading from `root` down to `target`; false when it is not below root.
bool PathBelow(const GameObject* root, const GameObject* target, std::vector<int>& path) {
    path.clear();
    for (const GameObject* g = target; g; g = g->parent()) {
        // When target is root itself the path is empty, and FollowPath then returns the root's own
        // rectangle.
        if (g == root) {
            std::reverse(path.begin(), path.end());
            return true;
        }
        path.push_back(g->GetSiblingIndex());
    }
    return false;
}
UIRect* FollowPath(GameObject* root, const std::vector<int>& path) {
    GameObject* g = root;
    for (int i : path) {
        // Gives null rather than a wrong element when the hierarchy no longer has a child at that
        // index.
        if (!g || i < 0 || i >= g->childCount()) return nullptr;
        g = g->GetChild(i);
    }
    return g ? UIRect::Of(g) : nullptr;
}
}  // namespace

// The copied fillRect and handleRect still point into the original. For those at or below the
// original slider, the child indices are recorded here and Awake uses them to find the matching
// objects under the new slider; references elsewhere stay shared.
Slider::Slider(const Slider& o)
    : CloneableComponent(o),
      value(o.value),
      minValue(o.minValue),
      maxValue(o.maxValue),
      wholeNumbers(o.wholeNumbers),
      direction(o.direction),
      onValueChanged(o.onValueChanged),
      fillRect(o.fillRect),
      handleRect(o.handleRect) {
    if (o.gameObject()) {
        if (fillRect) m_RemapFill = PathBelow(o.gameObject(), fillRect->gameObject(), m_FillPath);
        if (handleRect) m_RemapHandle = PathBelow(o.gameObject(), handleRect->gameObject(), m_HandlePath);
    }
}

void Slider::Awake() {
    if (m_RemapFill) fillRect = FollowPath(gameObject(), m_FillPath);
    if (m_RemapHandle) handleRect = FollowPath(gameObject(), m_HandlePath);
    m_RemapFill = m_RemapHandle = false;
}

float Slider::ClampValue(float v) const {
    // The bounds may be given in either order, but std::clamp requires the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Refreshes the visuals even when the value is unchanged, unlike SetValue.
void Slider::SetValueWithoutNotify(float v) {
    value = ClampValue(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float nv = ClampValue(v);
    // Compared after clamping, so dragging on past an end sends no further notifications, and a
    // callback that sets the same value again does not recurse.
    if (nv == value) return;
    value = nv;
    UpdateVisuals();
    if (onValueChanged) onValueChanged(value);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. A reversed range works: from 10 to 0, the value 2.5 gives -7.5 /
    // -10 = 0.75.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((ClampValue(value) - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, Mathf::Clamp01(t))); }

// Moves only the anchors along the slider's axis, so the layout follows without any size being
// computed. At t = 0.25 a reversed slider fills 0.75 to 1 and has its handle at 0.75.
void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    float* minAxis = nullptr;
    if (fillRect) {
        float& lo = vertical ? fillRect->anchorMin.y : fillRect->anchorMin.x;
        float& hi = vertical ? fillRect->anchorMax.y : fillRect->anchorMax.x;
        if (reverse) {
            lo = 1 - t;
            hi = 1;
        } else {
            lo = 0;
            hi = t;
        }
    }
    if (handleRect) {
        minAxis = vertical ? &handleRect->anchorMin.y : &handleRect->anchorMin.x;
        float& hi = vertical ? handleRect->anchorMax.y : handleRect->anchorMax.x;
        *minAxis = hi = reverse ? 1 - t : t;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // The track is the area the handle (or the fill) moves in.
    const GameObject* trackObject = gameObject();
    // Handle and fill anchors are fractions of their parent's rectangle, so measuring the pointer
    // against that same rectangle puts the handle under it.
    if (handleRect && handleRect->gameObject()->parent())
        trackObject = handleRect->gameObject()->parent();
    else if (fillRect && fillRect->gameObject()->parent())
        trackObject = fillRect->gameObject()->parent();
    Rect r = UIRect::Of(const_cast<GameObject*>(trackObject))->ScreenRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float length = vertical ? r.height : r.width;
    // A track without length has no position to read, so the value is left alone.
    if (length <= 0) return;
    float t = vertical ? (screen.y - r.y) / length : (screen.x - r.x) / length;
    t = Mathf::Clamp01(t);
    // On a track from x 100 to 300, a pointer at 150 gives 0.25, or 0.75 when reversed; over a
    // range of 0 to 10 that is 2.5 or 7.5.
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(Vector2 screen) {
    Selectable::OnPointerDown(screen);
    SetFromPointer(screen);
}

void Slider::OnPointerDrag(Vector2 screen) {
    if (m_Pressed) SetFromPointer(screen);
}

// ------------------------------------------------------------ event system

namespace {
struct EventState {
    // Not owned; Forget clears it before the control goes away.
    Selectable* pressed = nullptr;
    // Set by a press on any UI element, control or not, and kept until release.
    bool pressOverUI = false;
    Vector2 lastPosition{};
};
// Never freed: controls destroyed during static destruction still call Forget.
EventState& ES() {
    static auto* s = new EventState();
    return *s;
}

// The first enabled graphic with raycastTarget decides alone. If the enabled graphics all have it
// off, the object is no target; with no enabled graphic, an enabled Selectable makes its rectangle
// one.
bool IsTarget(const GameObject& g, Vector2 p) {
    bool hasGraphic = false;
    for (auto& comp : g.components()) {
        auto* gr = dynamic_cast<Graphic*>(comp.get());
        if (!gr || !gr->enabled()) continue;
        hasGraphic = true;
        if (gr->raycastTarget) {
            auto* r = g.GetComponent<UIRect>();
            return r && r->ScreenRect().Contains(p);
        }
    }
    if (hasGraphic) return false;
    auto* sel = g.GetComponent<Selectable>();
    auto* r = g.GetComponent<UIRect>();
    return sel && sel->enabled() && r && r->ScreenRect().Contains(p);
}

// Parents come before children and siblings go in order, so later entries lie on top. An inactive
// object, or a group that does not block raycasts, removes its whole subtree.
void CollectTargets(const GameObject& g, Vector2 p, std::vector<GameObject*>& out) {
    if (!g.activeInHierarchy()) return;
    if (auto* group = g.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts) return;
    if (IsTarget(g, p)) out.push_back(const_cast<GameObject*>(&g));
    for (auto& ch : g.children()) CollectTargets(*ch, p, out);
}

// Lets a hit on a child, such as a button's label, reach the control above it.
Selectable* SelectableFor(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent()) {
        if (auto* s = g->GetComponent<Selectable>(); s && s->enabled()) return s;
        if (g->GetComponent<Canvas>() && !g->parent()) break;
    }
    return nullptr;
}

const bool g_Installed = [] {
    Engine::AddHook(FramePhase::BeforeUpdate, [] {
        // Process reads the mouse state, so the input frame has to begin first.
        Input::BeginFrame();
        EventSystem::Process();
    });
    Engine::AddResetHook([] { EventSystem::Reset(); });
    return true;
}();
}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<GameObject*> hits;
    for (Canvas* c : Canvas::AllCanvases()) CollectTargets(*c->gameObject(), screen, hits);
    // Collected bottom to top; reversed, the first entry is the topmost.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUI(Vector2 screen) { return RaycastTop(screen) != nullptr; }

bool EventSystem::IsPointerOverUI() {
    // A press that began on the UI still counts after the pointer has left it, until release.
    if (ES().pressed || ES().pressOverUI) return true;
    return IsPointerOverUI(Input::mousePosition.xy());
}

Selectable* EventSystem::pressed() { return ES().pressed; }

void EventSystem::Forget(const Selectable* control) {
    if (ES().pressed == control) ES().pressed = nullptr;
}

void EventSystem::Process() {
    EventState& s = ES();
    Vector2 pos = Input::mousePosition.xy();
    if (!enabled) {
        if (s.pressed) {
            Selectable* sel = s.pressed;
            // Cleared before the callback, so code run by it no longer sees a pressed control. The
            // release is reported as outside, so a button does not click.
            s.pressed = nullptr;
            sel->OnPointerUp(pos, false);
        }
        s.pressOverUI = false;
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        GameObject* hit = RaycastTop(pos);
        // Only the topmost hit counts: a control that is not interactable still covers what lies
        // beneath it.
        s.pressOverUI = hit != nullptr;
        Selectable* sel = hit ? SelectableFor(hit) : nullptr;
        if (sel && sel->IsInteractable()) {
            s.pressed = sel;
            sel->OnPointerDown(pos);
        }
    } else if (s.pressed && Input::GetMouseButton(0) && pos != s.lastPosition) {
        // Reached only when the held pointer has moved, and not in the frame of the press, which
        // already reported its position.
        s.pressed->OnPointerDrag(pos);
    }
    // Tested separately from the press, so a press and release within one frame are both
    // delivered.
    if (Input::GetMouseButtonUp(0)) {
        if (Selectable* sel = s.pressed) {
            s.pressed = nullptr;
            GameObject* hit = RaycastTop(pos);
            // Compares controls rather than objects, so pressing a button's label and releasing on
            // its background is still a click.
            bool inside = hit && SelectableFor(hit) == sel;
            sel->OnPointerUp(pos, inside);
        }
        // Cleared after OnPointerUp, so click handlers still find the pointer over the UI.
        s.pressOverUI = false;
    }
    s.lastPosition = pos;
}

void EventSystem::Reset() {
    ES() = EventState{};
    enabled = true;
}

// -------------------------------------------------------------- frame time

std::string FPSDisplay::Format(float dt) {
    char buf[64];
    // A zero or negative dt shows 0 fps; 0.02 gives "20.0 ms (50 fps)".
    float fps = dt > 0 ? 1.f / dt : 0.f;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", double(dt * 1000.f), double(fps));
    return buf;
}

void FPSDisplay::Awake() {
    GameObject* overlay = GameObject::Create("FPS Overlay", gameObject());
    overlay->AddComponent<Canvas>()->sortingOrder = 32767;
    GameObject* text = CreateUIObject("FPS Text", overlay);
    m_Label = text->AddComponent<UIText>();
    m_Label->color = Color::White();
    m_Label->alignment = TextAnchor::UpperLeft;
    m_Label->wrap = false;
}

// Moves a tenth of the way to the newest frame time, which damps spikes: from 0.020, one frame of
// 0.120 gives 0.030. Unscaled time keeps the reading independent of the game's time scale.
void FPSDisplay::Update() { deltaTime += (Time::unscaledDeltaTime - deltaTime) * 0.1f; }

void FPSDisplay::LateUpdate() {
    if (!m_Label) return;
    // Set again each frame so that the label follows changes of screen size; a height of 1000
    // gives a font size of 20.
    float h = float(Screen::height);
    auto* r = m_Label->rectTransform();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 1};
    r->anchoredPosition = {0, 200};
    r->sizeDelta = {float(Screen::width), h / 50};
    m_Label->fontSize = h / 50;
    m_Label->text = Format(deltaTime);
}
