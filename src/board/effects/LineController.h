#pragma once
// A rainbow line: a beam of light that grows from a rainbow (or from the cell
// where a rainbow was combined) to one candy of its colour. On arrival the
// candy wobbles until it is destroyed, or turns into a new line clearer or
// bomb. One line per pooled "EffectRainbowLine" object.
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class LineRenderer;
class Renderer;
class SpriteRenderer;
class Tile;

class LineController : public Component {
public:
    // What the line does to the piece it reaches.
    enum Combine { kWobble = 0, kToLine = 1, kToBomb = 2 };

    float scrollSpeed = 2.f;  // line lengths per second the light runs along the beam
    float speed = 30.f;       // units per second the beam grows
    LineRenderer* lineRenderer = nullptr;
    Renderer* rend = nullptr;
    GameObject* tfStart = nullptr;  // end markers
    GameObject* tfEnd = nullptr;
    // How far the beam's light has run, in line lengths: -(time x scrollSpeed).
    // The drawing has no texture offset of its own, so a spark (m_Flow) runs
    // along the beam at this offset instead.
    float textureOffset = 0;
    SpriteRenderer* m_Flow = nullptr;

    // The controller of a line object, added (and wired to the object's line
    // renderer and its "Start" and "End" children) the first time.
    static LineController* Of(GameObject* line);

    // Collapses the line onto `start` and grows it to `end`, the position of
    // the piece on `tile`. Nothing grows when the cell is empty now; nothing
    // happens on arrival when it has emptied by then.
    void SetPosition(Vector3 start, Vector3 end, Tile& tile, int combine);
    // The beam has reached its end (and acted on the piece there).
    bool arrived() const { return m_Arrived; }
    // The beam's far end as drawn now.
    Vector3 CurrentEnd() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Wire();
    void PlaceEnd(Vector3 p);
    Co coGrow(Vector3 start, Vector3 end, Tile* tile, int combine);
    bool m_Arrived = false;
};
