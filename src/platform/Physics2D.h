#pragma once
// 2D hit areas: what is under a tap, and which areas touch (the map's avatar
// notices the level nodes it walks over). No bodies and no forces.
//
// A collider is a box (size and offset in the object's own units) or a circle
// (radius and offset), placed by the object's world position, rotation and
// scale. Point queries return hits topmost first, in the renderer's drawing
// order: sorting layer, then order, then nearer depth (smaller z), then the
// later created object.
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

enum class ColliderShape { Box, Circle };

class Collider2D : public CloneableComponent<Collider2D> {
public:
    ColliderShape shape = ColliderShape::Box;
    Vector2 size{1, 1};    // box, before scale
    float radius = 0.5f;   // circle, before scale (the larger scale axis)
    Vector2 offset{0, 0};  // from the object's origin, before scale and rotation
    // Trigger areas report when other areas start and stop touching them.
    bool isTrigger = false;

    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    static Collider2D* Box(GameObject* object, Vector2 size, Vector2 offset = {0, 0});
    static Collider2D* Circle(GameObject* object, float radius, Vector2 offset = {0, 0});

    // Active on an active object: only those take part.
    bool IsLive() const { return isActiveAndEnabled(); }
    bool OverlapPoint(Vector2 world) const;
    bool Overlaps(const Collider2D& other) const;
    // The world centre of the area.
    Vector2 WorldCenter() const;
    uint64_t id() const { return m_Id; }

private:
    uint64_t m_Id = 0;
};

// Components that hear when a trigger area on their object starts or stops
// touching another area. Both objects of a pair hear it.
class ITriggerListener2D {
public:
    virtual ~ITriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{};
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    // The mask bit of a layer number (GameObject::layer, 0..31).
    static constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // The topmost area containing the point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 world, uint32_t layerMask = kAllLayers);
    // Every area containing the point, topmost first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 world, uint32_t layerMask = kAllLayers);
    // Every area touching the circle, topmost first.
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask = kAllLayers);
    // A tap's ray straight into the screen at `world`: hits topmost first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 world, uint32_t layerMask = kAllLayers);
    static RaycastHit2D Raycast(Vector2 world, uint32_t layerMask = kAllLayers);

    // Sorts areas topmost first (the order the queries use).
    static void SortTopmostFirst(std::vector<Collider2D*>& colliders);

    // Compares every trigger area with every other area and delivers the
    // enter and exit notices; the frame loop calls it at the start of each
    // frame (before Update), so it sees where things stood after the last one.
    static void Step();
    // Live areas, in the order they were made.
    static std::vector<Collider2D*> All();
};
