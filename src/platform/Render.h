#pragma once
// What the world looks like: sprites, world-space text, two-point lines and
// particles. These components are plain data; the drawing backend reads them
// through BuildDrawList and nothing here decides anything about the game.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

class Camera;
class Canvas;

// The ordered list of sorting layers. A layer further down the list draws on
// top of the ones before it. Unknown names sort as "Default".
class SortingLayers {
public:
    // "Background", "Default", "Board", "Effect", "Foreground", "Overlay".
    static const std::vector<std::string>& Names();
    static void SetNames(std::vector<std::string> names);
    // Position of a layer in the list; unknown names give the position of "Default"
    // (or 0 when the list has no "Default").
    static int IndexOf(const std::string& name);
};

// Picture names are SVG file stems under the art folder ("candy_red" ->
// <art>/candy_red.svg). The natural size of a picture is its viewBox at 100
// pixels per world unit.
class Sprites {
public:
    static constexpr float kPixelsPerUnit = 100.f;
    // Where pictures are looked up; by default art/ in the game data folder.
    static void SetArtFolder(const std::string& folder);
    static const std::string& ArtFolder();
    static std::string PathOf(const std::string& sprite);
    static bool Exists(const std::string& sprite);
    // Width and height of the viewBox (or width/height attributes) in pixels;
    // (100, 100) for a picture that is missing or unreadable.
    static Vector2 PixelSize(const std::string& sprite);
    // PixelSize / kPixelsPerUnit.
    static Vector2 NaturalSize(const std::string& sprite);
    static void ClearCache();
};

// Common part of everything drawn in the world.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Color color = Color::White();
    // Part of the still backdrop of a screen (background, board cells): a
    // drawer may keep such items, when they lead the frame, in one cached
    // picture and redraw it only when one of them changes.
    bool staticLayer = false;

    int sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }
};

class SpriteRenderer : public CloneableComponent<SpriteRenderer, Renderer> {
public:
    std::string sprite;  // empty: draws nothing
    bool flipX = false;
    bool flipY = false;
    // World size before the object's scale; (0, 0) uses the picture's natural size.
    Vector2 size{0, 0};

    // The drawn size in world units before the transform's scale.
    Vector2 BaseSize() const;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Text placed in the world; the object's position is the anchor point.
class TextRenderer : public CloneableComponent<TextRenderer, Renderer> {
public:
    std::string text;
    float fontSize = 0.5f;  // line height in world units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
};

// A textured band between two points.
class LineRenderer : public CloneableComponent<LineRenderer, Renderer> {
public:
    Vector3 startPoint{};
    Vector3 endPoint{};
    bool useWorldSpace = true;  // false: the points are local to the object
    float width = 0.1f;
    std::string sprite;  // empty: a plain band of the colour

    void SetPosition(int index, Vector3 p) { (index == 0 ? startPoint : endPoint) = p; }
    Vector3 WorldStart() const;
    Vector3 WorldEnd() const;
};

// A small particle system. Particles live inside the component (not as
// objects); everything random comes from the game's Random, so a seeded run
// gives the same particles every time.
class ParticleEmitter : public CloneableComponent<ParticleEmitter, Renderer> {
public:
    struct Particle {
        Vector3 position;  // world (or local when !worldSpace)
        Vector2 velocity;  // units per second
        float age = 0;
        float lifetime = 1;
        float rotation = 0;       // degrees
        float rotationSpeed = 0;  // degrees per second
    };

    std::string sprite;         // empty: a soft square of the colour
    int burstCount = 10;        // particles at Play()
    float rate = 0;             // particles per second while emitting
    float duration = 0;         // seconds of rate emission; 0 with loop: forever
    bool loop = false;          // keep emitting at `rate` until Stop()
    bool playOnEnable = false;  // Play() whenever the object becomes active
    bool worldSpace = true;     // particles stay where they were born
    int maxParticles = 256;
    Vector2 lifetime{0.5f, 1.0f};   // seconds, min..max
    Vector2 speed{1.0f, 2.0f};      // units per second, min..max
    Vector2 angle{0.f, 360.f};      // direction in degrees, min..max (0 = +x, 90 = up)
    Vector2 spawnRadius{0.f, 0.f};  // distance from the centre at birth, min..max
    float gravity = 0;              // units per second squared, pulling down
    float drag = 0;                 // fraction of speed lost per second
    float startScale = 0.3f;        // world size at birth
    float endScale = 0.0f;          // world size at death
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    Vector2 rotationSpeed{0.f, 0.f};  // degrees per second, min..max

    // Starts emitting: a burst of `burstCount`, then `rate` for `duration`.
    void Play();
    // Stops emitting; particles already alive finish their lives.
    void Stop();
    // Removes every particle and stops.
    void Clear();
    bool isEmitting() const { return m_Emitting; }
    // Emitting or still showing particles.
    bool IsAlive() const { return m_Emitting || !m_Particles.empty(); }
    bool StillPlaying() const override { return IsAlive(); }
    // Emits `count` particles now.
    void Emit(int count);
    // Moves the system on by `seconds` (the loop calls it with the frame time).
    void Simulate(float seconds);
    const std::vector<Particle>& particles() const { return m_Particles; }
    // Where a particle is drawn, in world space.
    Vector3 ParticleWorldPosition(const Particle& p) const;

    void OnEnable() override;
    // Switched off (its object hidden, or put back on a pool's shelf), an
    // emitter lets its particles go: shown again it starts from nothing, as a
    // fresh copy does, instead of bringing back the old ones where they were
    // left and cutting its new burst short by as many.
    void OnDisable() override;
    void Update() override;

private:
    std::vector<Particle> m_Particles;
    bool m_Emitting = false;
    float m_EmitTime = 0;   // seconds since Play
    float m_EmitCarry = 0;  // fractional particles owed by `rate`
};

enum class DrawKind { Sprite, Text, Line, Particle, UIImage, UIText };

// One thing to draw. World items carry world units; UI items carry screen
// pixels (origin at the bottom-left, y up).
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    const Component* source = nullptr;
    const Camera* camera = nullptr;  // world items: the camera that sees them
    const Canvas* canvas = nullptr;  // UI items: their canvas

    // Sort keys of world items.
    int layer = 0;
    int order = 0;
    float depth = 0;
    uint64_t creation = 0;
    int subIndex = 0;          // particles of one emitter: birth order
    bool staticLayer = false;  // see Renderer::staticLayer

    std::string sprite;
    Color color = Color::White();
    Vector3 position{};  // centre (sprites, particles), anchor (text)
    Vector2 size{};      // world (or pixel) size, scale included
    float rotation = 0;  // degrees, counter-clockwise
    bool flipX = false;
    bool flipY = false;

    // Lines.
    Vector3 start{}, end{};
    float width = 0;

    // Text.
    std::string text;
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    Color outlineColor{0, 0, 0, 0};
    Color shadowColor{0, 0, 0, 0};
    Vector2 shadowOffset{};
    bool wrap = false;

    // UI images: the rectangle (pixels), fill and 9-slice borders (picture pixels).
    float rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    float fillAmount = 1;
    int fillMethod = 0;  // UIImage::FillMethod
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
};

// Where a UI image lands on a screen `screenH` pixels tall, in pixels from the
// top-left: its rectangle, fitted to the picture's shape when it keeps its
// aspect; whether it is drawn as a 9-slice; the picture's own size; and the
// longer side, in pixels, to rasterize the picture at (a 9-slice's picture at
// its own size on the canvas, since its corners are drawn unscaled).
struct UIImageBox {
    float x = 0, y = 0, w = 0, h = 0;
    bool sliced = false;
    Vector2 natural{1, 1};
    float pixels = 0;
};
UIImageBox PlaceUIImage(const DrawItem& d, int screenH);

// A 9-slice UI image as nine pieces: the corners keep their size, the edges
// stretch one way and the middle both. The item's borders are screen pixels;
// in the picture they are its own pixels (over the canvas scale). On screen the
// borders shrink in proportion where the rectangle is narrower than both
// together, and the column and row edges are whole pixels shared by the
// pieces on either side: each piece rounded on its own would leave seams.
struct NineSlice {
    float left = 0, right = 0, top = 0, bottom = 0;  // in the picture, its pixels
    float x[4]{}, y[4]{};                            // on screen, from the top-left
};
NineSlice SliceUIImage(const DrawItem& d, const UIImageBox& box);

// The part of a UI image a horizontal or vertical fill shows: the piece of
// the rectangle (pixels from the top-left) and the same piece of the picture,
// in fractions of its size, both at the fill's origin.
struct LinearFill {
    float x = 0, y = 0, w = 0, h = 0;
    float srcX = 0, srcY = 0, srcW = 1, srcH = 1;
    // The piece of a picture rasterized at `texW` x `texH`, in whole pixels:
    // at least one each way, and flush with the origin's side.
    void SourcePixels(int texW, int texH, int* x, int* y, int* w, int* h) const;
};
LinearFill FillUIImage(const DrawItem& d, const UIImageBox& box);

// The outline a radial fill shows over a `w` x `h` rectangle, as offsets from
// its centre (pixels, y up): where the sweep starts, every corner of the
// rectangle it passes, and where it ends. With the centre they make a fan.
struct RadialFill {
    int count = 0;
    Vector2 points[6];
};
RadialFill SweepUIImage(const DrawItem& d, float w, float h);

// Where a world item's anchor lands, in pixels from the top-left, and how many
// pixels one world unit covers; false for an item without a camera.
bool PlaceWorldItem(const DrawItem& d, int screenH, Vector2* at, float* pixelsPerUnit);

// Everything to draw this frame, in drawing order: for each camera (by depth),
// its world items sorted by layer, order, depth (far first) and creation; then
// every canvas by its sort order, its elements in hierarchy order.
std::vector<DrawItem> BuildDrawList();
// Only the world items one camera sees, sorted.
std::vector<DrawItem> BuildWorldDrawList(const Camera& camera);
// The sorting rule of world items (true when a draws before b).
bool DrawsBefore(const DrawItem& a, const DrawItem& b);
