#pragma once
// Small helpers shared by the pieces: picture lookups in the game's picture
// lists, building the parts of a piece template in code, and the z-axis
// wobbles and shakes that pieces play.
#include <functional>
#include <string>

#include "level/LevelTypes.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class SpriteRenderer;

namespace PieceArt {

// Entry `index` of a flat picture list ("" when missing).
const std::string& Pic(const std::string& list, int index);
// Entry [row][index] of a list of lists ("" when missing).
const std::string& Pic(const std::string& list, int row, int index);
// Index by colour: OBJECT_COLOR value - 1 (BLUE 0 ... YELLOW 5; NONE gives -1).
inline int ColorIndex(OBJECT_COLOR color) { return EnumValue(color) - 1; }

// A child object carrying a sprite renderer on the pieces' layer. Later parts
// draw in front of earlier ones through a small step towards the viewer.
SpriteRenderer* AddSprite(GameObject* parent, const std::string& name, const std::string& picture, float depthStep = 0,
                          const char* layer = "Default", int order = 0);
// A sprite renderer on the object itself.
SpriteRenderer* AddOwnSprite(GameObject* object, const std::string& picture, const char* layer = "Default",
                             int order = 0);

// Four tweened turns about the object's own z axis: +a in t, -2a in 2t,
// +2a in 2t, -a in t; then the local rotation is set back to 0 and `then`
// runs. Killed with the object's tweens (no callback then).
Tween Wobble(GameObject* object, float amplitude, float quarter, std::function<void()> then = {});

// The hint flash of a tappable candy: its highlight shown for 0.2 s, hidden
// for 0.1 s, shown for 0.2 s again, then hidden.
Co coHintFlash(GameObject* overlay);

// Helpers for renderers that may be missing in a template.
void Show(SpriteRenderer* renderer, bool on);
void Show(GameObject* object, bool on);
void SetLayer(SpriteRenderer* renderer, const char* layer);
void SetOrder(SpriteRenderer* renderer, int order);

}  // namespace PieceArt
