/*
 * Keeps a registry of colliders, answers overlap queries on them and reports when trigger areas
 * start or stop touching. A collider registers itself on construction and leaves on destruction;
 * the first one also hooks Step into the frame loop. Queries and Step both turn a collider into a
 * WorldShape from its current transform and run the same overlap tests. Step compares this frame's
 * touching pairs with the stored ones and passes the differences to Deliver. Pairs are kept as ids
 * rather than pointers, so a callback may destroy colliders while notices are still going out.
 */
#include "platform/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/Render.h"

namespace {
// The area in world space.
struct WorldShape {
    // A box uses half and the two axes, a circle only radius; the fields of the other shape keep
    // their defaults and mean nothing.
    ColliderShape shape = ColliderShape::Box;
    Vector2 center{};
    Vector2 half{};       // box half extents
    Vector2 axisX{1, 0};  // box axes
    Vector2 axisY{0, 1};
    float radius = 0;
};

struct PhysicsState {
    std::vector<Collider2D*> all;  // creation order
    std::unordered_map<uint64_t, Collider2D*> byId;
    // May name colliders destroyed since the last Step, so look an id up in byId before use.
    std::set<std::pair<uint64_t, uint64_t>> touching;  // trigger pairs, smaller id first
    uint64_t nextId = 1;
    bool installed = false;
    // Step's working lists, kept between frames so that a frame with the same
    // areas as the last one allocates nothing.
    std::vector<Collider2D*> live;
    std::vector<WorldShape> shapes;
};
PhysicsState& State() {
    static PhysicsState s;
    return s;
}

// Runs at each registration but adds the hooks once. A reset drops the touching pairs without exit
// notices; the colliders themselves leave the registry through their destructors.
void Install() {
    PhysicsState& s = State();
    if (s.installed) return;
    s.installed = true;
    Engine::AddHook(FramePhase::BeforeUpdate, [] { Physics2D::Step(); });
    Engine::AddResetHook([] { State().touching.clear(); });
}

void Register(Collider2D* c, uint64_t& id) {
    Install();
    PhysicsState& s = State();
    // Ids are not reused, so an old pair can't match a newer collider that happens to get the same
    // address.
    id = s.nextId++;
    s.all.push_back(c);
    s.byId[id] = c;
}

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// Takes absolute sizes so that a mirrored object keeps a valid area: size 2 by 1 under scale (-3,
// 2) gives half extents 3 and 1. A rotation of 90 degrees gives axisX (0, 1) and axisY (-1, 0),
// always perpendicular.
WorldShape ShapeOf(const Collider2D& c) {
    const Transform& t = c.transform();
    WorldShape w;
    w.shape = c.shape;
    Vector3 center = t.TransformPoint(Vector3{c.offset.x, c.offset.y, 0});
    w.center = {center.x, center.y};
    Vector3 s = t.lossyScale();
    if (c.shape == ColliderShape::Box) {
        w.half = {std::fabs(c.size.x * s.x) / 2, std::fabs(c.size.y * s.y) / 2};
        float rad = t.rotation() * Mathf::Deg2Rad;
        w.axisX = {std::cos(rad), std::sin(rad)};
        w.axisY = {-w.axisX.y, w.axisX.x};
    } else {
        w.radius = std::fabs(c.radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    }
    return w;
}

// Measures the offset from the centre along the box's own axes, which undoes the rotation. Points
// exactly on the edge count as inside, and the circle compares squares to avoid a square root.
bool Contains(const WorldShape& w, Vector2 p) {
    Vector2 d = p - w.center;
    if (w.shape == ColliderShape::Circle) return Dot(d, d) <= w.radius * w.radius;
    return std::fabs(Dot(d, w.axisX)) <= w.half.x && std::fabs(Dot(d, w.axisY)) <= w.half.y;
}

// Separating axis test: two rectangles are apart exactly when their projections leave a gap on one
// of their four side directions. Two upright unit boxes with centres 1 apart have ra + rb = 1 and
// a distance of 1, which is not greater, so touching edges overlap.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    Vector2 d = b.center - a.center;
    const Vector2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
    for (Vector2 ax : axes) {
        float ra = a.half.x * std::fabs(Dot(a.axisX, ax)) + a.half.y * std::fabs(Dot(a.axisY, ax));
        float rb = b.half.x * std::fabs(Dot(b.axisX, ax)) + b.half.y * std::fabs(Dot(b.axisY, ax));
        if (std::fabs(Dot(d, ax)) > ra + rb) return false;
    }
    return true;
}

// Finds the box point nearest to the circle's centre by clamping in box axes. With half extents 1
// and 1 at the origin and a circle of radius 2 at (3, 0), lx is 1, the gap is (2, 0) and 4 <= 4
// overlaps. A centre inside the box gives no gap.
bool CircleBox(const WorldShape& circle, const WorldShape& box) {
    Vector2 d = circle.center - box.center;
    float lx = std::clamp(Dot(d, box.axisX), -box.half.x, box.half.x);
    float ly = std::clamp(Dot(d, box.axisY), -box.half.y, box.half.y);
    Vector2 nearest = box.center + box.axisX * lx + box.axisY * ly;
    Vector2 gap = circle.center - nearest;
    return Dot(gap, gap) <= circle.radius * circle.radius;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.shape == ColliderShape::Circle && b.shape == ColliderShape::Circle) {
        Vector2 d = a.center - b.center;
        float r = a.radius + b.radius;
        return Dot(d, d) <= r * r;
    }
    if (a.shape == ColliderShape::Circle) return CircleBox(a, b);
    if (b.shape == ColliderShape::Circle) return CircleBox(b, a);
    return BoxBox(a, b);
}

// A layer outside 0..31 has no bit, so such an area is not found even with kAllLayers.
bool InMask(const Collider2D* c, uint32_t mask) { return (mask & Physics2D::LayerBit(c->gameObject()->layer)) != 0; }

// The drawing-order key of the area's object: its renderer's layer and order
// (its own renderer, else the first one below it), depth and creation.
struct DrawKey {
    int layer = 0;
    int order = 0;
    float depth = 0;
    uint64_t creation = 0;
};
DrawKey KeyOf(const Collider2D* c) {
    DrawKey k;
    GameObject* g = c->gameObject();
    const Renderer* r = g->GetComponent<Renderer>();
    // A disabled renderer of its own doesn't decide the order, so the search goes on as if there
    // were none.
    if (!r || !r->isActiveAndEnabled()) r = g->GetComponentInChildren<Renderer>();
    if (r) {
        k.layer = r->sortingLayerIndex();
        k.order = r->sortingOrder;
        k.depth = r->transform().position().z;
        k.creation = r->gameObject()->creationIndex();
    } else {
        k.layer = SortingLayers::IndexOf("Default");
        k.depth = g->transform.position().z;
        k.creation = g->creationIndex();
    }
    return k;
}
// True when a is drawn after (on top of) b.
bool DrawsOver(const DrawKey& a, const DrawKey& b) {
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    if (a.depth != b.depth) return a.depth < b.depth;
    // Equal keys give false both ways, as the sort's strict ordering requires.
    return a.creation > b.creation;
}

// Shapes are computed afresh for each query, so objects moved since the last Step are found where
// they are now. The live and mask checks come first because they spare that work.
template <class Pred>
std::vector<Collider2D*> Query(uint32_t mask, Pred hit) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : State().all)
        if (c->IsLive() && InMask(c, mask) && hit(ShapeOf(*c))) out.push_back(c);
    Physics2D::SortTopmostFirst(out);
    return out;
}

// Tells the listeners on one side of a pair. If either collider is gone nobody is told, so a
// destroyed area causes no exit notice; if the receiver is merely disabled, it hears nothing but
// its partner still does.
void Deliver(uint64_t toId, uint64_t otherId, bool enter) {
    PhysicsState& s = State();
    auto to = s.byId.find(toId);
    auto other = s.byId.find(otherId);
    if (to == s.byId.end() || other == s.byId.end()) return;
    Collider2D* self = to->second;
    Collider2D* partner = other->second;
    if (!self->IsLive()) return;
    // Collected before any call, because a callback may add or remove components and upset a loop
    // over them.
    std::vector<ITriggerListener2D*> listeners;
    for (auto& comp : self->gameObject()->components())
        if (comp->isActiveAndEnabled())
            if (auto* l = dynamic_cast<ITriggerListener2D*>(comp.get())) listeners.push_back(l);
    for (ITriggerListener2D* l : listeners) {
        // A notice may destroy either area or the listener's object.
        if (!s.byId.count(toId) || !s.byId.count(otherId) || !self->IsLive()) return;
        // Only the address of l is compared until it is found again among the components, since an
        // earlier callback may have removed that listener.
        bool stillThere = false;
        for (auto& comp : self->gameObject()->components())
            if (dynamic_cast<ITriggerListener2D*>(comp.get()) == l) stillThere = true;
        if (!stillThere) continue;
        if (enter)
            l->OnTriggerEnter2D(partner);
        else
            l->OnTriggerExit2D(partner);
    }
}
}  // namespace

// ---------------------------------------------------------------- Collider2D

Collider2D::Collider2D() { Register(this, m_Id); }

// The copy gets an id of its own, so it starts with no touching pairs even when the original has
// some.
Collider2D::Collider2D(const Collider2D& other)
    : CloneableComponent<Collider2D>(other),
      shape(other.shape),
      size(other.size),
      radius(other.radius),
      offset(other.offset),
      isTrigger(other.isTrigger) {
    Register(this, m_Id);
}

Collider2D::~Collider2D() {
    PhysicsState& s = State();
    std::erase(s.all, this);
    s.byId.erase(m_Id);
}

Collider2D* Collider2D::Box(GameObject* object, Vector2 size, Vector2 offset) {
    auto* c = object->AddComponent<Collider2D>();
    c->shape = ColliderShape::Box;
    c->size = size;
    c->offset = offset;
    return c;
}

Collider2D* Collider2D::Circle(GameObject* object, float radius, Vector2 offset) {
    auto* c = object->AddComponent<Collider2D>();
    c->shape = ColliderShape::Circle;
    c->radius = radius;
    c->offset = offset;
    return c;
}

// Needs an object but not a live collider: a disabled area still answers here, unlike in the
// Physics2D queries.
bool Collider2D::OverlapPoint(Vector2 world) const { return gameObject() && Contains(ShapeOf(*this), world); }

bool Collider2D::Overlaps(const Collider2D& other) const {
    return gameObject() && other.gameObject() && ShapesOverlap(ShapeOf(*this), ShapeOf(other));
}

Vector2 Collider2D::WorldCenter() const { return gameObject() ? ShapeOf(*this).center : offset; }

// ---------------------------------------------------------------- queries

void Physics2D::SortTopmostFirst(std::vector<Collider2D*>& colliders) {
    // Keys are worked out once per collider, since finding a renderer in each comparison would
    // repeat the search. The colliders must be attached to objects.
    std::vector<std::pair<DrawKey, Collider2D*>> keyed;
    keyed.reserve(colliders.size());
    for (Collider2D* c : colliders) keyed.emplace_back(KeyOf(c), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return DrawsOver(a.first, b.first); });
    for (size_t i = 0; i < keyed.size(); ++i) colliders[i] = keyed[i].second;
}

Collider2D* Physics2D::OverlapPoint(Vector2 world, uint32_t mask) {
    auto all = OverlapPointAll(world, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 world, uint32_t mask) {
    return Query(mask, [world](const WorldShape& w) { return Contains(w, world); });
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, uint32_t mask) {
    WorldShape probe;
    probe.shape = ColliderShape::Circle;
    probe.center = center;
    probe.radius = std::fabs(radius);
    return Query(mask, [&probe](const WorldShape& w) { return ShapesOverlap(probe, w); });
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 world, uint32_t mask) {
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : OverlapPointAll(world, mask)) hits.push_back(RaycastHit2D{c, world});
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 world, uint32_t mask) {
    Collider2D* c = OverlapPoint(world, mask);
    return c ? RaycastHit2D{c, world} : RaycastHit2D{};
}

std::vector<Collider2D*> Physics2D::All() {
    std::vector<Collider2D*> out;
    for (Collider2D* c : State().all)
        if (c->IsLive()) out.push_back(c);
    return out;
}

// ---------------------------------------------------------------- triggers

void Physics2D::Step() {
    PhysicsState& s = State();
    // With no colliders left, old pairs must still be cleared out, so both lists have to be empty
    // to stop here.
    if (s.all.empty() && s.touching.empty()) return;
    std::vector<Collider2D*>& live = s.live;
    std::vector<WorldShape>& shapes = s.shapes;
    live.clear();
    shapes.clear();
    for (Collider2D* c : s.all)
        if (c->IsLive()) {
            live.push_back(c);
            // Entry i of shapes belongs to entry i of live; the pair loops rely on it.
            shapes.push_back(ShapeOf(*c));
        }
    std::set<std::pair<uint64_t, uint64_t>> now;
    for (size_t i = 0; i < live.size(); ++i) {
        // Pairs start from a trigger, so two plain areas never form one. A plain area is met at
        // whatever index it has.
        if (!live[i]->isTrigger) continue;
        for (size_t j = 0; j < live.size(); ++j) {
            if (i == j) continue;
            // Two triggers: the pair is looked at once, from the first of them.
            if (live[j]->isTrigger && j < i) continue;
            if (!ShapesOverlap(shapes[i], shapes[j])) continue;
            uint64_t a = live[i]->id(), b = live[j]->id();
            now.insert({std::min(a, b), std::max(a, b)});
        }
    }
    std::vector<std::pair<uint64_t, uint64_t>> exits, enters;
    // Both sets are sorted, as set_difference needs. With (1,2) and (1,3) touching before and
    // (1,3) and (2,3) now, exits holds (1,2) and enters holds (2,3). A disabled area is missing
    // from now, so its pairs end up in exits.
    std::set_difference(s.touching.begin(), s.touching.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), s.touching.begin(), s.touching.end(), std::back_inserter(enters));
    // Stored before the first notice; the loops below run on their own lists, and whatever
    // callbacks move or create is seen by the next Step.
    s.touching = std::move(now);
    for (auto [a, b] : exits) {
        Deliver(a, b, false);
        Deliver(b, a, false);
    }
    for (auto [a, b] : enters) {
        Deliver(a, b, true);
        Deliver(b, a, true);
    }
}
