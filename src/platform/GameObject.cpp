/*
 * Keeps the scene tree and the registry of components that the frame loop walks. Objects own their
 * children and components through unique_ptr, and one SceneState owns the roots and also holds the
 * registry, the loop's bits, the live set and the destroy queue. A change of the active flag or
 * parent runs down the tree through RefreshActive, which updates the loop's bits before it
 * delivers OnEnable or OnDisable. Destroy deactivates and queues; FlushDestroyed deletes later and
 * tidies the registry, which must not happen while the loop is walking it.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include "platform/Sequence.h"

namespace {
// One bit per slot of the component registry. The frame loop walks the set
// bits of "active and wants this hook" a word at a time, so an inactive
// component (a pooled piece waiting on its shelf) costs it nothing.
class SlotBits {
public:
    // Clearing a bit past the end needs no growth, because Get and Word read missing words as
    // zero. Setting slot 130 grows the vector to 3 words and sets bit 2 of word 2.
    void Set(size_t i, bool on) {
        if (i / 64 >= m_Words.size()) {
            if (!on) return;
            m_Words.resize(i / 64 + 1, 0);
        }
        const uint64_t bit = uint64_t(1) << (i % 64);
        if (on)
            m_Words[i / 64] |= bit;
        else
            m_Words[i / 64] &= ~bit;
    }
    bool Get(size_t i) const { return i / 64 < m_Words.size() && (m_Words[i / 64] >> (i % 64) & 1); }
    uint64_t Word(size_t w) const { return w < m_Words.size() ? m_Words[w] : 0; }
    size_t Words() const { return m_Words.size(); }
    void Clear() { m_Words.clear(); }
    const std::vector<uint64_t>& words() const { return m_Words; }

private:
    std::vector<uint64_t> m_Words;
};

// The frame loop's record of every listed component: whether it is active and
// enabled, whether it still wants each hook, and per hook both at once ("due",
// what the loop calls), with one bit per word of "due" that says whether the
// word holds any (so that the walk steps over the pooled copies on their
// shelves, most of the slots, without looking at them).
class LoopRecord {
public:
    void SetActive(size_t i, bool on) {
        if (m_Active.Get(i) == on) return;
        m_Active.Set(i, on);
        // Activity is shared by the three hooks, so a change has to be carried into each due set;
        // SetHook touches just its own.
        for (int h = 0; h < 3; ++h) Refresh(h, i);
    }
    void SetHook(int hook, size_t i, bool on) {
        if (m_Hooks[hook].Get(i) == on) return;
        m_Hooks[hook].Set(i, on);
        Refresh(hook, i);
    }
    bool Active(size_t i) const { return m_Active.Get(i); }
    bool Hook(int hook, size_t i) const { return m_Hooks[hook].Get(i); }
    const std::vector<uint64_t>& Due(int hook) const { return m_Due[hook].words(); }
    const std::vector<uint64_t>& DueWords(int hook) const { return m_DueWords[hook].words(); }

private:
    // Must follow a change to either input, and the due word must be written before its summary
    // bit is derived from it. Slot 4200 is bit 40 of due word 65; that word's summary is bit 65 of
    // m_DueWords, which is bit 1 of its word 1.
    void Refresh(int hook, size_t i) {
        m_Due[hook].Set(i, m_Active.Get(i) && m_Hooks[hook].Get(i));
        m_DueWords[hook].Set(i / 64, m_Due[hook].Word(i / 64) != 0);
    }
    SlotBits m_Active;       // isActiveAndEnabled()
    SlotBits m_Hooks[3];     // not started yet; may update; may late-update
    SlotBits m_Due[3];       // active and wanting the hook
    SlotBits m_DueWords[3];  // bit w: word w of m_Due is not empty
};

// Ownership lies in `roots` and, below them, in the objects; the other pointers here are plain
// references. `live` lets a queued pointer be checked by its value, without reading an object that
// may already be deleted.
struct SceneState {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> components;  // nullptr where one was removed
    size_t removedComponents = 0;
    LoopRecord loop;
    std::unordered_set<const GameObject*> live;
    std::vector<GameObject*> pendingDestroy;
    uint64_t nextCreation = 1;
    std::vector<std::pair<int, GameObject::Listener>> listeners;
    int nextListener = 1;
};
// Built on first use, so an object created during static initialisation elsewhere still finds it
// ready.
SceneState& Scene() {
    static SceneState s;
    return s;
}
void Notify(GameObject* object, GameObject::Event event) {
    auto& list = Scene().listeners;
    // By index: a listener may add another one.
    for (size_t i = 0; i < list.size(); ++i) list[i].second(object, event);
}
}  // namespace

// ---------------------------------------------------------------- Transform

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale comes first, then rotation, then translation, and last the parents. With scale 2,
    // rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    // z is merely shifted, not scaled.
    float sx = p.x * localScale.x, sy = p.y * localScale.y;
    Vector3 local;
    if (localRotation == 0) {
        // Most objects are not turned: no trigonometry. cos 0 is 1 and sin of
        // a zero angle is that zero itself (its sign kept), so this is the
        // same sum to the last bit.
        const float s = localRotation;
        local = {localPosition.x + sx - sy * s, localPosition.y + sx * s + sy, localPosition.z + p.z};
    } else {
        float rad = localRotation * Mathf::Deg2Rad;
        float c = std::cos(rad), s = std::sin(rad);
        local = {localPosition.x + sx * c - sy * s, localPosition.y + sx * s + sy * c, localPosition.z + p.z};
    }
    if (Transform* par = parent()) return par->TransformPoint(local);
    return local;
}

// Undoes TransformPoint in reverse: the outermost parent first, then at each level position,
// rotation and scale. World (5, 2) in the example there becomes (0, 2), then (2, 0), then (1, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = world;
    if (Transform* par = parent()) p = par->InverseTransformPoint(world);
    p = p - localPosition;
    float rad = -localRotation * Mathf::Deg2Rad;
    float c = std::cos(rad), s = std::sin(rad);
    Vector3 r{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    // A zero scale flattens the axis, so the original coordinate cannot be recovered; 0 is
    // returned rather than an infinity or NaN.
    r.x = localScale.x != 0 ? r.x / localScale.x : 0;
    r.y = localScale.y != 0 ? r.y / localScale.y : 0;
    return r;
}

// localPosition is already in the parent's space, so the object's own rotation and scale play no
// part and the walk starts at the parent.
Vector3 Transform::position() const {
    if (Transform* par = parent()) return par->TransformPoint(localPosition);
    return localPosition;
}

void Transform::SetPosition(Vector3 world) {
    if (Transform* par = parent())
        localPosition = par->InverseTransformPoint(world);
    else
        localPosition = world;
}

namespace {
// The z InverseTransformPoint gives for a world z: the root's z taken off
// first, then each child's on the way down to `t`.
float LocalDepth(const Transform& t, float worldZ) {
    const float above = t.parent() ? LocalDepth(*t.parent(), worldZ) : worldZ;
    return above - t.localPosition.z;
}
}  // namespace

// Starts at the parent, as this object's own z is the unknown. For a world z of 15 under a parent
// at z 2 whose root is at z 10: 15 - 10 = 5, then 5 - 2 = 3.
void Transform::SetDepth(float worldZ) { localPosition.z = parent() ? LocalDepth(*parent(), worldZ) : worldZ; }

// A plain sum of degrees, not wrapped: 270 under 180 gives 450.
float Transform::rotation() const {
    float r = localRotation;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    float parentRot = 0;
    for (Transform* p = parent(); p; p = p->parent()) parentRot += p->localRotation;
    localRotation = worldDegrees - parentRot;
}

// Multiplies axis by axis and ignores rotations between the levels. z is included here although
// TransformPoint does not scale depth.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
        s.z *= p->localScale.z;
    }
    return s;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) {
    transform.m_Owner = this;
    m_CreationIndex = Scene().nextCreation++;
    Scene().live.insert(this);
}

// The raw pointer stays valid after the moves below, since they pass on ownership and leave the
// object where it is.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    GameObject* raw = go.get();
    if (parent) {
        raw->m_Parent = parent;
        // Set directly rather than through RefreshActive: a new object has no components or
        // children to tell.
        raw->m_ActiveInHierarchy = parent->m_ActiveInHierarchy;
        parent->m_Children.push_back(std::move(go));
        parent->NoteHierarchyChange();
    } else {
        Scene().roots.push_back(std::move(go));
    }
    return raw;
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    GameObject* copy = Create(original->name, parent);
    copy->tag = original->tag;
    copy->layer = original->layer;
    copy->transform.localPosition = original->transform.localPosition;
    copy->transform.localRotation = original->transform.localRotation;
    copy->transform.localScale = original->transform.localScale;
    // Children first, inactive while being built, so components see a whole tree.
    bool active = original->m_ActiveSelf;
    // There are no components yet, so no OnDisable runs, but under an active parent the listeners
    // do hear Deactivated. Child copies inherit the inactive state and wake with the last
    // SetActive below.
    copy->SetActive(false);
    for (auto& ch : original->m_Children) Instantiate(ch.get(), copy);
    for (auto& c : original->m_Components)
        if (auto clone = c->Clone()) copy->AttachComponent(std::move(clone));
    copy->SetActive(active);
    return copy;
}

// The OnDestroy hooks run while the object's components and children still exist. Children are
// then deleted before the components, and the object leaves `live` last.
GameObject::~GameObject() {
    SceneState& s = Scene();
    for (auto& c : m_Components) c->OnDestroy();
    Sequences::StopOwnedBy(this);
    Notify(this, Event::Destroyed);
    m_Children.clear();
    m_Components.clear();
    s.live.erase(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    SceneState& s = Scene();
    Component* raw = c.get();
    raw->m_GameObject = this;
    // Taking the slot at the end keeps the registry in order of addition and puts the newcomer
    // beyond the end that a running walk has noted. The slot must be filled before SetHookBit and
    // RefreshListed, which ignore a component that is not in its slot.
    raw->m_RegistryIndex = s.components.size();
    s.components.push_back(raw);
    // Each hook is assumed wanted at first: the loop clears Start once it is delivered, and the
    // base Update and LateUpdate clear theirs when called.
    for (auto hook : {Component::Hook::Start, Component::Hook::Update, Component::Hook::LateUpdate})
        raw->SetHookBit(hook, true);
    raw->RefreshListed();
    // Owned before Awake, so that GetComponent called from there already finds it.
    m_Components.push_back(std::move(c));
    ++m_ComponentsAdded;
    raw->Awake();
    // Asked after Awake, which may have disabled the component or deactivated the object. If
    // OnEnable was already delivered meanwhile, SetActiveState does nothing.
    if (raw->isActiveAndEnabled()) raw->SetActiveState(true);
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(m_Components.begin(), m_Components.end(), [&](auto& c) { return c.get() == component; });
    if (it == m_Components.end()) return;
    // OnDisable comes before OnDestroy, and is skipped if the component was not active. Erasing
    // then runs ~Component, which empties the registry slot.
    component->SetActiveState(false);
    component->OnDestroy();
    m_Components.erase(it);
    ++m_ComponentsAdded;  // what was found among them may be gone
}

void GameObject::ForgetStarted() {
    for (auto& c : m_Components) {
        c->m_Started = false;
        // The bit brings Start back and m_Started holds Update and LateUpdate off until then. A
        // component that is inactive now keeps the bit and gets Start after it wakes.
        c->SetHookBit(Component::Hook::Start, true);
    }
    for (auto& ch : m_Children) ch->ForgetStarted();
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active && !(active && m_Destroyed)) {
        // Still refresh in case the hierarchy state changed under us.
    }
    // An object marked for destruction can still be switched off, but not on again.
    if (m_Destroyed && active) return;
    m_ActiveSelf = active;
    RefreshActive(m_Parent ? m_Parent->m_ActiveInHierarchy : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && m_ActiveSelf;
    // The children's state depends on this one, so if it is unchanged the whole subtree is too and
    // the walk stops here.
    if (now == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = now;
    // The bits are brought up to date for all the components before any hook runs, because the
    // loop trusts them without asking the component.
    for (auto& c : m_Components) c->RefreshListed();
    if (!now) {
        Sequences::StopOwnedBy(this);
        Notify(this, Event::Deactivated);
    }
    // Components may reparent or deactivate things in their hooks: iterate by index.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        c->SetActiveState(c->isActiveAndEnabled());
        // The nested call has already brought the remaining components and the children to the
        // newer state; going on would spread the outdated `now`.
        if (m_ActiveInHierarchy != now) return;  // a hook flipped us back
    }
    for (size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->RefreshActive(now);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = m_Parent ? m_Parent->m_Children : Scene().roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    // Reached when the object is in no list, as during its OnDestroy after DestroyImmediate has
    // detached it.
    return -1;
}

// Hands the ownership to the caller: dropping the result deletes the object. Returns null if the
// object is not in its list.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& list = m_Parent ? m_Parent->m_Children : Scene().roots;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // Must come before m_Parent is cleared, or the old ancestors would not learn that their
    // subtree changed.
    if (m_Parent) m_Parent->NoteHierarchyChange();
    m_Parent = nullptr;
    return self;
}

void GameObject::NoteHierarchyChange() {
    for (GameObject* g = this; g; g = g->m_Parent) ++g->m_HierarchyChanges;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == m_Parent) return;
    // A cycle would make the subtree own itself, cut off from the roots, and the walks up the
    // parents would not end.
    for (GameObject* p = newParent; p; p = p->m_Parent)
        if (p == this) return;  // would make a cycle
    // Read while the old parents are still linked; after the move the same calls would answer for
    // the new place.
    Vector3 world = transform.position();
    float worldRot = transform.rotation();
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;
    m_Parent = newParent;
    if (newParent) {
        newParent->m_Children.push_back(std::move(self));
        newParent->NoteHierarchyChange();
    } else {
        Scene().roots.push_back(std::move(self));
    }
    // Scale is not compensated, so the world scale can change under a differently scaled parent.
    if (worldPositionStays) {
        transform.SetPosition(world);
        transform.SetRotation(worldRot);
    }
    // Comes last, so that OnEnable and OnDisable see the new parent and the final transform.
    RefreshActive(newParent ? newParent->m_ActiveInHierarchy : true);
}

GameObject* GameObject::Find(const std::string& pathOrName) const {
    auto slash = pathOrName.find('/');
    if (slash != std::string::npos) {
        std::string head = pathOrName.substr(0, slash);
        // Just the first child with that name is followed, with no return to a later namesake. The
        // last part of the path is an ordinary name search, so "A/B" also finds a B deeper below
        // A.
        for (auto& ch : m_Children)
            if (ch->name == head) return ch->Find(pathOrName.substr(slash + 1));
        return nullptr;
    }
    // Direct children are compared before any deeper search, so a direct child wins over a deeper
    // match under an earlier sibling.
    for (auto& ch : m_Children)
        if (ch->name == pathOrName) return ch.get();
    for (auto& ch : m_Children)
        if (GameObject* g = ch->Find(pathOrName)) return g;
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->m_Destroyed) return;
    object->SetActive(false);
    object->m_Destroyed = true;
    Scene().pendingDestroy.push_back(object);
}

void GameObject::DestroyImmediate(GameObject* object) {
    // The pointer is looked up before it is read, so one to an object already deleted is ignored.
    if (!object || !Scene().live.count(object)) return;
    // Marked first, so that a hook run by SetActive cannot switch the object on again or queue it
    // through Destroy.
    object->m_Destroyed = true;
    object->SetActive(false);
    std::unique_ptr<GameObject> self = object->DetachFromParent();
    self.reset();
}

void GameObject::FlushDestroyed() {
    SceneState& s = Scene();
    while (!s.pendingDestroy.empty()) {
        // The batch is moved out because OnDestroy may queue further objects; the outer loop
        // deletes those in the same flush.
        auto pending = std::move(s.pendingDestroy);
        s.pendingDestroy.clear();
        // If a parent and its child are both queued, deleting the parent deletes the child, and
        // the child's pointer is then skipped here.
        for (GameObject* g : pending)
            if (s.live.count(g)) DestroyImmediate(g);
    }
    // Tidies when more than 64 slots and over a quarter of the registry are empty, so the cost is
    // spread over many removals. With 65 empty, 200 slots are compacted (260 > 200) but 300 are
    // not.
    if (s.removedComponents > 64 && s.removedComponents * 4 > s.components.size()) Component::CompactRegistry();
}

const std::vector<std::unique_ptr<GameObject>>& GameObject::Roots() { return Scene().roots; }

int GameObject::AddObjectListener(Listener listener) {
    int id = Scene().nextListener++;
    Scene().listeners.emplace_back(id, std::move(listener));
    return id;
}

void GameObject::RemoveObjectListener(int id) {
    std::erase_if(Scene().listeners, [id](auto& l) { return l.first == id; });
}

void GameObject::DestroyAll() {
    SceneState& s = Scene();
    // Tested afresh each time, since an OnDestroy may create new roots.
    while (!s.roots.empty()) {
        GameObject* last = s.roots.back().get();
        DestroyImmediate(last);
    }
    s.pendingDestroy.clear();
    Component::CompactRegistry();
}

// Roots are searched in order, inactive objects included. A path with "/" starts at a root's
// children, so it leaves out the root's own name.
GameObject* GameObject::FindByName(const std::string& name) {
    for (auto& r : Scene().roots) {
        if (r->name == name) return r.get();
        if (GameObject* g = r->Find(name)) return g;
    }
    return nullptr;
}

namespace {
// Depth first with the object itself before its children, so unlike Find a deep match under an
// early child wins over a later direct child.
GameObject* FindTagIn(GameObject* g, const std::string& tag) {
    if (g->tag == tag) return g;
    for (auto& ch : g->children())
        if (GameObject* f = FindTagIn(ch.get(), tag)) return f;
    return nullptr;
}
}  // namespace

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& r : Scene().roots)
        if (GameObject* g = FindTagIn(r.get(), tag)) return g;
    return nullptr;
}

// ---------------------------------------------------------------- Component

Component::~Component() {
    SceneState& s = Scene();
    // A component that was not attached has index 0, which may be another's slot; comparing the
    // pointer keeps that one intact. The slot is emptied, not erased, so the other indices stay
    // valid during a walk.
    if (m_RegistryIndex < s.components.size() && s.components[m_RegistryIndex] == this) {
        s.components[m_RegistryIndex] = nullptr;
        ++s.removedComponents;
        s.loop.SetActive(m_RegistryIndex, false);
        for (int h = 0; h < 3; ++h) s.loop.SetHook(h, m_RegistryIndex, false);
    }
}

// Nothing but attaching sets this bit again, so an override that called this would lose its later
// updates. LateUpdate can be switched back on with WantLateUpdate.
void Component::Update() { SetHookBit(Hook::Update, false); }

void Component::LateUpdate() { SetHookBit(Hook::LateUpdate, false); }

void Component::RefreshListed() {
    SceneState& s = Scene();
    if (m_RegistryIndex < s.components.size() && s.components[m_RegistryIndex] == this)
        s.loop.SetActive(m_RegistryIndex, isActiveAndEnabled());
}

void Component::SetHookBit(Hook hook, bool on) {
    SceneState& s = Scene();
    if (m_RegistryIndex < s.components.size() && s.components[m_RegistryIndex] == this)
        s.loop.SetHook(int(hook), m_RegistryIndex, on);
}

const Component::Slots& Component::LoopSlots() {
    // The vectors stay where they are for the whole run (the tidy-up moves
    // their contents, never the vectors themselves).
    static const Slots slots = [] {
        SceneState& s = Scene();
        return Slots{&s.components,
                     {&s.loop.Due(0), &s.loop.Due(1), &s.loop.Due(2)},
                     {&s.loop.DueWords(0), &s.loop.DueWords(1), &s.loop.DueWords(2)}};
    }();
    return slots;
}

// Closes the gaps while keeping the order: [A, null, B] becomes [A, B] and B's index goes from 2
// to 1. `w` does not pass `r`, so no unread slot is overwritten, and the bits go into a fresh
// record so the old ones can still be read. Indices change, so no walk may be under way.
void Component::CompactRegistry() {
    SceneState& s = Scene();
    LoopRecord loop;
    size_t w = 0;
    for (size_t r = 0; r < s.components.size(); ++r) {
        Component* c = s.components[r];
        if (!c) continue;
        loop.SetActive(w, s.loop.Active(r));
        for (int h = 0; h < 3; ++h) loop.SetHook(h, w, s.loop.Hook(h, r));
        c->m_RegistryIndex = w;
        s.components[w++] = c;
    }
    s.components.resize(w);
    s.removedComponents = 0;
    s.loop = std::move(loop);
}

Coroutine Component::StartCoroutine(Co co, std::string name) {
    return Sequences::Start(std::move(co), m_GameObject, std::move(name), this);
}

void Component::StopAllCoroutines() { Sequences::StopOwnedByComponent(this); }

const std::vector<Component*>& Component::All() { return Scene().components; }

void Component::SetEnabled(bool on) {
    if (m_Enabled == on) return;
    m_Enabled = on;
    RefreshListed();
    // Before attachment just the flag is kept, and AttachComponent reads it later. Disabling does
    // not itself stop the component's sequences, as deactivating the object does.
    if (m_GameObject) SetActiveState(isActiveAndEnabled());
}

void Component::SetActiveState(bool nowActive) {
    if (nowActive == m_WasActive) return;
    // Recorded before the hook, so a hook that switches the component again is compared with the
    // new state. OnEnable and OnDisable therefore alternate, and enabling a component on an
    // inactive object calls neither.
    m_WasActive = nowActive;
    if (nowActive)
        OnEnable();
    else
        OnDisable();
}
