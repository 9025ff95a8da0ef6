#include "ui/PopupLayout.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Animation.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "ui/UIPopup.h"

// ------------------------------------------------------------------ colours

Color UIColors::Hex(const std::string& hex, float alpha) {
    if (hex.size() != 7 || hex[0] != '#') return Color::White();
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
    if (!end || *end != '\0') return Color::White();
    return {float((v >> 16) & 0xff) / 255.f, float((v >> 8) & 0xff) / 255.f, float(v & 0xff) / 255.f, alpha};
}

Color UIColors::ButtonRim(const std::string& colour) {
    if (colour == "green") return Hex("#2c7418");
    if (colour == "blue") return Hex("#1b4f9c");
    if (colour == "orange") return Hex("#a9500a");
    if (colour == "pink") return Hex("#8f1d57");
    if (colour == "red") return Hex("#951b33");
    return Hex("#55556a");  // grey
}

// ------------------------------------------------------------------ pressed look

void PressedLook::LateUpdate() {
    bool down = control && control->isPressed();
    if (down == m_Down) return;
    m_Down = down;
    if (image) image->sprite = down && !pressed.empty() ? pressed : normal;
    if (content)
        if (auto* rect = content->GetComponent<UIRect>()) rect->anchoredPosition.y += down ? -sink : sink;
}

// ------------------------------------------------------------------ elements

namespace {
// Picture names of the candy buttons, with their pressed looks.
std::string ButtonPicture(const std::string& kind, const std::string& colour, bool pressed) {
    return "button_" + kind + colour + (pressed ? "_pressed" : "");
}
}  // namespace

GameObject* PopupLayout::Element(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* g = CreateUIObject(name, parent);
    UIRect::Of(g)->Place({0.5f, 0.5f}, pos, size);
    return g;
}

UIImage* PopupLayout::Image(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
                            Vector2 size) {
    if (size.x <= 0 || size.y <= 0) size = Sprites::PixelSize(sprite);
    GameObject* g = Element(parent, name, pos, size);
    auto* image = g->AddComponent<UIImage>();
    image->sprite = sprite;
    return image;
}

UIImage* PopupLayout::FullImage(GameObject* parent, const std::string& name, const std::string& sprite) {
    GameObject* g = CreateUIObject(name, parent);
    UIRect::Of(g)->StretchToParent();
    auto* image = g->AddComponent<UIImage>();
    image->sprite = sprite;
    return image;
}

void PopupLayout::Slice(UIImage* image, float left, float top, float right, float bottom) {
    image->border.left = left;
    image->border.top = top;
    image->border.right = right;
    image->border.bottom = bottom;
}

UIText* PopupLayout::Text(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                          Vector2 pos, Vector2 size, Color color, bool bold) {
    GameObject* g = Element(parent, name, pos, size);
    auto* t = g->AddComponent<UIText>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

void PopupLayout::Stroke(UIText* text, Color outline, Color shadow, Vector2 shadowOffset) {
    text->outlineColor = outline;
    text->shadowColor = shadow;
    text->shadowOffset = shadowOffset;
}

Button* PopupLayout::CandyButton(GameObject* parent, const std::string& name, const std::string& colour, Vector2 pos,
                                 Vector2 size, const std::string& label, float fontSize) {
    UIImage* body = Image(parent, name, ButtonPicture("", colour, false), pos, size);
    // Rounded ends, gloss band and lip keep their size; the body between them stretches.
    Slice(body, 64, 44, 64, 52);
    GameObject* g = body->gameObject();
    auto* button = g->AddComponent<Button>();
    button->pressedScale = 0.97f;

    // The body sits above the lip, so the words sit a little above the middle.
    UIText* text = Text(g, "Label", label, fontSize, {0, size.y * 0.05f}, {size.x - 40, size.y * 0.8f}, Color::White(),
                        true);
    text->wrap = false;
    Stroke(text, UIColors::ButtonRim(colour), UIColors::Hex(UIColors::kInk, 0.35f), {0, -4});

    auto* look = g->AddComponent<PressedLook>();
    look->normal = body->sprite;
    look->pressed = ButtonPicture("", colour, true);
    look->image = body;
    look->control = button;
    look->content = text->gameObject();
    look->sink = size.y * 0.05f;
    return button;
}

Button* PopupLayout::RoundButton(GameObject* parent, const std::string& name, const std::string& colour,
                                 const std::string& icon, Vector2 pos, float diameter) {
    const Vector2 size{diameter, diameter * 156.f / 150.f};
    UIImage* body = Image(parent, name, ButtonPicture("round_", colour, false), pos, size);
    GameObject* g = body->gameObject();
    auto* button = g->AddComponent<Button>();
    button->pressedScale = 0.96f;
    // The glyph's centre is at (75, 72) of the 150 x 156 picture: 6 units above the middle.
    const float unit = diameter / 150.f;
    UIImage* glyph = Image(g, "Icon", icon, {0, 6 * unit}, {diameter * 0.6f, diameter * 0.6f});
    glyph->preserveAspect = true;
    glyph->raycastTarget = false;

    auto* look = g->AddComponent<PressedLook>();
    look->normal = body->sprite;
    look->pressed = ButtonPicture("round_", colour, true);
    look->image = body;
    look->control = button;
    look->content = glyph->gameObject();
    look->sink = 6 * unit;
    return button;
}

Button* PopupLayout::CloseButton(GameObject* parent, const std::string& name, Vector2 pos, float diameter) {
    UIImage* body = Image(parent, name, "button_close", pos, {diameter, diameter * 156.f / 150.f});
    auto* button = body->gameObject()->AddComponent<Button>();
    button->pressedScale = 0.94f;
    auto* look = body->gameObject()->AddComponent<PressedLook>();
    look->normal = "button_close";
    look->pressed = "button_close_pressed";
    look->image = body;
    look->control = button;
    return button;
}

Slider* PopupLayout::VolumeSlider(GameObject* parent, const std::string& name, Vector2 pos, float width) {
    // The slider's own rectangle is taller than the groove, so it is easy to grab.
    GameObject* g = Element(parent, name, pos, {width + 40, 100});
    auto* slider = g->AddComponent<Slider>();

    UIImage* groove = Image(g, "Track", "slider_track", {0, 0}, {width, 48});
    Slice(groove, 24, 0, 24, 0);
    groove->raycastTarget = false;

    // Fill and knob share one area, so the fill always ends under the knob's centre.
    const float inset = 40;
    GameObject* fillArea = CreateUIObject("FillArea", groove->gameObject());
    auto* fillAreaRect = UIRect::Of(fillArea);
    fillAreaRect->StretchToParent();
    fillAreaRect->sizeDelta = {-2 * inset, -12};
    UIImage* fill = FullImage(fillArea, "Fill", "slider_fill");
    Slice(fill, 18, 0, 18, 0);
    fill->raycastTarget = false;
    // The fill runs from the groove's left end (not the area's) to the knob.
    auto* fillRect = UIRect::Of(fill->gameObject());
    fillRect->pivot = {1, 0.5f};
    fillRect->sizeDelta = {inset - 6, 0};

    GameObject* handleArea = CreateUIObject("HandleArea", groove->gameObject());
    auto* handleAreaRect = UIRect::Of(handleArea);
    handleAreaRect->StretchToParent();
    handleAreaRect->sizeDelta = {-2 * inset, 0};
    UIImage* knob = Image(handleArea, "Handle", "slider_knob", {0, 4}, {84, 88});
    knob->raycastTarget = false;
    auto* knobRect = UIRect::Of(knob->gameObject());
    knobRect->anchorMin = {0, 0.5f};
    knobRect->anchorMax = {0, 0.5f};

    slider->fillRect = fillRect;
    slider->handleRect = knobRect;
    slider->UpdateVisuals();
    return slider;
}

// ------------------------------------------------------------------ popup shell

PopupShell PopupLayout::Shell(GameObject* canvas, PopupName name, const std::string& title, Vector2 panelSize,
                              const std::string& ribbon, bool closeButton) {
    PopupShell s;
    s.panelSize = panelSize;
    s.root = CreateUIObject(ToString(name), canvas);
    UIRect::Of(s.root)->StretchToParent();
    s.root->AddComponent<CanvasGroup>();
    s.animator = s.root->AddComponent<Animator>();
    s.popup = s.root->AddComponent<UIPopup>();
    s.popup->m_PopUpName = name;

    // The backdrop catches every tap meant for what lies behind the popup.
    UIImage* dim = FullImage(s.root, "Dim", "popup_dim");
    s.dim = dim->gameObject();
    auto* dimRect = UIRect::Of(s.dim);
    dimRect->sizeDelta = {400, 400};  // past the edges on screens wider or taller than the canvas

    UIImage* frame = Image(s.root, "Panel", "popup_frame", {0, 0}, panelSize);
    Slice(frame, 112, 112, 112, 112);
    s.panel = frame->gameObject();

    if (!title.empty()) {
        // The ribbon lies across the top rail; its words go on its middle band.
        UIImage* band = Image(s.panel, "Ribbon", ribbon, {0, panelSize.y / 2 + 10}, {760, 210});
        band->raycastTarget = false;
        UIText* t = Text(band->gameObject(), "Title", title, 68, {0, 12}, {500, 100}, Color::White(), true);
        t->wrap = false;
        Color rim = ribbon == "popup_title_ribbon_blue"   ? UIColors::Hex("#1b4f9c")
                    : ribbon == "popup_title_ribbon_gold" ? UIColors::Hex("#a55d06")
                                                          : UIColors::Hex("#8f1d57");
        Stroke(t, rim, UIColors::Hex(UIColors::kInk, 0.3f), {0, -4});
        s.title = t;
    }
    if (closeButton) {
        Vector2 corner{panelSize.x / 2 - 24, panelSize.y / 2 - 34};
        s.close = CloseButton(s.root, "ButtonClose", corner);
        s.rootChildren.emplace_back("ButtonClose", corner);
    }
    s.root->SetActive(false);
    return s;
}

void PopupLayout::MoveToRoot(PopupShell& shell, Button* button) {
    GameObject* g = button->gameObject();
    auto* rect = UIRect::Of(g);
    // Panel and root are both centred on the screen, so the place carries over.
    g->SetParent(shell.root, false);
    shell.rootChildren.emplace_back(g->name, rect->anchoredPosition);
}

void PopupLayout::Animate(PopupShell& shell) {
    std::vector<std::pair<std::string, Vector2>> children = shell.rootChildren;
    shell.animator->SetController(PopupAnimations(children));
}

namespace {
// The popup's own object only fades: the backdrop must stay over the whole
// screen. What the shared set scales on the popup's object is played on the
// panel instead, and on the buttons placed beside it.
std::shared_ptr<const AnimationSet> Retarget(const AnimationSet& shared,
                                             const std::vector<std::pair<std::string, Vector2>>& rootChildren) {
    auto set = std::make_shared<AnimationSet>();
    set->name = shared.name + "_panel";
    set->controller = shared.controller;
    for (const auto& [name, source] : shared.clips) {
        AnimationClip& clip = set->AddClip(name);
        clip.length = source.length;
        for (const AnimCurve& curve : source.curves) {
            if (!curve.target.empty()) continue;  // the set's preview parts
            if (curve.property == AnimProperty::Alpha) {
                clip.curves.push_back(curve);
            } else if (curve.property == AnimProperty::Scale) {
                AnimCurve panel = curve;
                panel.target = "Panel";
                clip.curves.push_back(panel);
                for (const auto& [path, at] : rootChildren) {
                    AnimCurve scale = curve;
                    scale.target = path;
                    clip.curves.push_back(scale);
                    // Drawn towards the middle just as far as the panel shrinks:
                    // with the same eases the two stay in step between keys too.
                    AnimCurve offset;
                    offset.target = path;
                    offset.property = AnimProperty::Offset;
                    for (AnimKey key : curve.keys) {
                        key.value = {at.x * (key.value.x - 1), at.y * (key.value.y - 1)};
                        offset.keys.push_back(key);
                    }
                    clip.curves.push_back(offset);
                }
            }
        }
    }
    return set;
}

// Built in, for when the shared popup set is not there.
std::shared_ptr<const AnimationSet> BuiltIn(const std::vector<std::pair<std::string, Vector2>>& rootChildren) {
    auto set = std::make_shared<AnimationSet>();
    set->name = "popup";
    auto pop = [&set](const std::string& name, float from, float to, float length, Ease ease, float fadeFrom,
                      float fadeTo, float fadeLength) {
        AnimationClip& clip = set->AddClip(name);
        clip.Scale("", 0, {from, from}, ease).Scale("", length, {to, to});
        clip.Alpha("", 0, fadeFrom, Ease::OutQuad).Alpha("", fadeLength, fadeTo);
    };
    pop("Show", 0.6f, 1, 0.34f, Ease::OutBack, 0, 1, 0.16f);
    pop("ShowWin", 0.3f, 1, 0.6f, Ease::OutElastic, 0, 1, 0.2f);
    pop("Hide", 1, 0.8f, 0.2f, Ease::InBack, 1, 0, 0.2f);
    UIPopup::AddPopupStates(*set);
    return Retarget(*set, rootChildren);
}
}  // namespace

std::shared_ptr<const AnimationSet> PopupLayout::PopupAnimations(
    const std::vector<std::pair<std::string, Vector2>>& rootChildren) {
    // Every popup of the game opens and closes the same way: the shared "popup" set.
    std::shared_ptr<const AnimationSet> shared = AnimationLibrary::Get("popup");
    const bool usable = shared && shared->FindClip("Show") && shared->FindClip("Hide") &&
                        shared->controller.FindState("Open") && shared->controller.FindState("End");
    return usable ? Retarget(*shared, rootChildren) : BuiltIn(rootChildren);
}
