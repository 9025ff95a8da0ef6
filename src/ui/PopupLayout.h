#pragma once
// Building blocks for the interface made in code: pictures, texts, candy
// buttons with their pressed look, volume sliders, and the common shell of a
// popup (dimmed backdrop, framed panel, title ribbon, close button) with its
// open and close animations.
//
// Positions are canvas units from the centre of the parent element, y up.
//
//   PopupShell shell = PopupLayout::Shell(canvas, PopupName::PopupSetting, "SETTINGS", {860, 820});
//   Button* ok = PopupLayout::CandyButton(shell.panel, "ButtonOk", "green", {0, -260}, {420, 140}, "OK");
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "ui/UIEnums.h"

class AnimationSet;
class Animator;
class Button;
class Selectable;
class Slider;
class UIImage;
class UIPopup;
class UIText;

// The interface palette (it matches the pictures of the art folder).
namespace UIColors {
// "#rrggbb" to a colour; anything unreadable is white.
Color Hex(const std::string& hex, float alpha = 1);
inline const char* kInk = "#2a1a66";          // dark violet: outlines and shadows of big words
inline const char* kTextOnCream = "#7a4a2a";  // words on the cream popup field
inline const char* kVioletDark = "#37248a";
// The rim colour of a candy button ("green", "blue", "orange", "grey", "pink", "red").
Color ButtonRim(const std::string& colour);
}  // namespace UIColors

// Shows a button's pressed picture while it is held and lets its content (label
// or icon) sink with the body.
class PressedLook : public Component {
public:
    std::string normal;
    std::string pressed;
    UIImage* image = nullptr;
    Selectable* control = nullptr;
    GameObject* content = nullptr;  // moved down by `sink` while pressed
    float sink = 0;

    void LateUpdate() override;

private:
    bool m_Down = false;
};

// The parts of a popup made by PopupLayout::Shell.
struct PopupShell {
    GameObject* root = nullptr;  // the popup's object: a direct child of the canvas
    UIPopup* popup = nullptr;
    Animator* animator = nullptr;
    GameObject* dim = nullptr;    // backdrop over the whole screen
    GameObject* panel = nullptr;  // the frame; the popup's content goes here
    UIText* title = nullptr;      // on the ribbon (nullptr without a title)
    Button* close = nullptr;      // the close button (a direct child of root)
    Vector2 panelSize{};
    // Objects placed directly under root that must pop with the panel:
    // their names and positions. Filled by RootButton.
    std::vector<std::pair<std::string, Vector2>> rootChildren;
};

namespace PopupLayout {
// A UI object under `parent`, centred at `pos`, of `size`.
GameObject* Element(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size);
// A picture. Without a size the picture's own size is used.
UIImage* Image(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos,
               Vector2 size = {0, 0});
// A picture stretched over its parent.
UIImage* FullImage(GameObject* parent, const std::string& name, const std::string& sprite);
// Nine-slice insets (left, top, right, bottom) in picture pixels, as the art catalogue gives them.
void Slice(UIImage* image, float left, float top, float right, float bottom);
UIText* Text(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Vector2 pos,
             Vector2 size, Color color, bool bold = false);
// White bold words with a dark outline and a drop shadow (titles, button labels).
void Stroke(UIText* text, Color outline, Color shadow, Vector2 shadowOffset = {0, -5});

// A long candy button ("green", "blue", "orange", "grey") with a label.
Button* CandyButton(GameObject* parent, const std::string& name, const std::string& colour, Vector2 pos, Vector2 size,
                    const std::string& label, float fontSize = 64);
// A round candy button ("green", "blue", "orange", "grey", "pink", "red") with an icon picture.
Button* RoundButton(GameObject* parent, const std::string& name, const std::string& colour, const std::string& icon,
                    Vector2 pos, float diameter = 150);
// The red round close button.
Button* CloseButton(GameObject* parent, const std::string& name, Vector2 pos, float diameter = 120);
// A 0..1 slider: groove, green fill up to a pink knob. `width` is the groove's.
Slider* VolumeSlider(GameObject* parent, const std::string& name, Vector2 pos, float width);

// A popup of the canvas: inactive, with its animator and the framework's
// UIPopup. `title` empty: no ribbon. `ribbon`: "popup_title_ribbon" (pink),
// "popup_title_ribbon_blue" or "popup_title_ribbon_gold". With `closeButton`
// a ButtonClose sits on the frame's upper-right corner.
PopupShell Shell(GameObject* canvas, PopupName name, const std::string& title, Vector2 panelSize,
                 const std::string& ribbon = "popup_title_ribbon", bool closeButton = true);
// Moves a button made under the panel to the popup's own object (close-style
// buttons must be direct children of their popup), keeping its place on screen.
void MoveToRoot(PopupShell& shell, Button* button);
// Gives the popup its open and close animations; call after the last MoveToRoot.
void Animate(PopupShell& shell);

// The popup animations: "Show" (and "ShowWin") fade the popup in while the panel
// pops from small with an overshoot; "Hide" shrinks and fades it; then "End".
// They follow the game's shared popup set ("popup") where it is available, with
// its scaling moved from the popup's object (which carries the full-screen
// backdrop) to the panel. `rootChildren` pop together with the panel as if
// they were on it.
std::shared_ptr<const AnimationSet> PopupAnimations(const std::vector<std::pair<std::string, Vector2>>& rootChildren);
}  // namespace PopupLayout
