#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Sequence.h"

class GameObject;
class Component;

// dynamic_cast<T*>(component), the same answer, remembered per dynamic type
// (defined below Component).
template <class T>
T* ComponentCast(Component* component);

// Position, rotation about z (degrees) and scale of an object, relative to its
// parent. z is depth: larger z is further away and drawn first.
class Transform {
public:
    Vector3 localPosition{};
    float localRotation = 0;  // degrees, counter-clockwise
    Vector3 localScale = Vector3::One();

    GameObject* gameObject() const { return m_Owner; }
    Transform* parent() const;  // inline, below GameObject

    // World-space values, through every parent.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;
    // Sets only the world z (the depth), leaving x and y exactly as they are:
    // parents' rotation and scale do not touch z, only their z adds up.
    void SetDepth(float worldZ);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class GameObject;
    GameObject* m_Owner = nullptr;
};

// A node of the scene: name, tag, layer, active flag, parent and children,
// transform, and the components that give it behaviour and looks.
// Objects are owned by their parent (roots by the scene) and destroyed at the
// end of the frame in which Destroy was called.
class GameObject {
public:
    std::string name;
    std::string tag;
    int layer = 0;
    Transform transform;

    // Makes a new root object (or a child of `parent`). The scene owns it.
    static GameObject* Create(const std::string& name = "GameObject", GameObject* parent = nullptr);
    // Deep copy of an object, its children and their components (each component
    // type that supports copying; see Component::Clone).
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    // Marks the object for destruction at the end of the frame; it is deactivated at once.
    static void Destroy(GameObject* object);
    // Destroys now; used by the scene at shutdown and by tests.
    static void DestroyImmediate(GameObject* object);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return m_Destroyed; }

    GameObject* parent() const { return m_Parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_Children; }
    int childCount() const { return int(m_Children.size()); }
    GameObject* GetChild(int index) const { return m_Children.at(size_t(index)).get(); }
    int GetSiblingIndex() const;
    // Moves the object under another parent (nullptr: a root). With
    // `worldPositionStays` the world position is kept, else the local one.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    // The first descendant with that name (depth first), or nullptr. A name with
    // "/" walks a path of child names.
    GameObject* Find(const std::string& pathOrName) const;
    // Stable creation order; ties in drawing order are broken by it.
    uint64_t creationIndex() const { return m_CreationIndex; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : m_Children) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : m_Components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : m_Children) {
            if (!includeInactive && !ch->activeSelf()) continue;
            ch->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->m_Parent)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_Components; }
    // Goes up by one with every component added or removed: a component that
    // looked for another need not look again while it stays the same.
    uint64_t componentsAdded() const { return m_ComponentsAdded; }
    // Goes up whenever an object joins or leaves this object's subtree (made
    // under it, moved in or out, destroyed): while it stays the same, what Find
    // found below it is still there (unless an object was renamed).
    uint64_t hierarchyChanges() const { return m_HierarchyChanges; }
    void RemoveComponent(Component* component);
    // Every component of the object and of its children counts as never
    // started again, as on a fresh copy: each gets its Start before its next
    // Update (and none in the frame in which it wakes, as a new one would).
    void ForgetStarted();

    // All root objects of the scene, in creation order.
    static const std::vector<std::unique_ptr<GameObject>>& Roots();
    // Destroys every object (end of a test or of the run).
    static void DestroyAll();
    // Runs the destructions requested during this frame.
    static void FlushDestroyed();
    // Searches the whole scene.
    static GameObject* FindByName(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    // Engine parts that keep their own records about objects (tweens, pools)
    // hear here when an object leaves the active hierarchy and when it is
    // destroyed. Listeners run inside SetActive / the destruction and must not
    // touch the object's components; the id is for RemoveObjectListener.
    enum class Event { Deactivated, Destroyed };
    using Listener = std::function<void(GameObject*, Event)>;
    static int AddObjectListener(Listener listener);
    static void RemoveObjectListener(int id);

    template <class T>
    static T* FindObjectOfType() {
        for (auto& r : Roots())
            if (auto* t = r->GetComponentInChildren<T>(true)) return t;
        return nullptr;
    }

private:
    explicit GameObject(std::string n);
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    std::unique_ptr<GameObject> DetachFromParent();
    void NoteHierarchyChange();  // on this object and every ancestor

    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroyed = false;
    uint64_t m_CreationIndex = 0;
    uint64_t m_ComponentsAdded = 0;
    uint64_t m_HierarchyChanges = 0;
    GameObject* m_Parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    friend class Component;
    friend class Transform;
};

// Behaviour attached to a GameObject. The loop calls the hooks in this order:
// Awake when added; OnEnable whenever it becomes active and enabled; Start
// before its first Update; Update every frame; LateUpdate after every
// Update and the frame's sequences; OnDisable when it stops being active;
// OnDestroy when removed.
class Component {
public:
    virtual ~Component();
    GameObject* gameObject() const { return m_GameObject; }
    Transform& transform() const { return m_GameObject->transform; }

    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled.
    bool isActiveAndEnabled() const { return m_Enabled && m_GameObject && m_GameObject->activeInHierarchy(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The versions here do nothing and tell the loop so, which then stops
    // calling them for this component: an override never calls them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Whether it is still showing something that an effect made of it waits
    // for (particles in the air, a flash under way); an effect whose parts
    // all say no is over. Asked every frame of every effect.
    virtual bool StillPlaying() const { return false; }
    // A copy of this component for GameObject::Instantiate, or nullptr when the
    // type cannot be copied (it is then left out of the copy).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // Starts a sequence bound to this component's object: it stops when the
    // object is deactivated or destroyed, or by StopAllCoroutines.
    Coroutine StartCoroutine(Co co, std::string name = {});
    void StopCoroutine(Coroutine& c) { c.Stop(); }
    void StopAllCoroutines();

    // Every live component, in the order they were added (nullptr where one
    // was removed since the last tidy-up).
    static const std::vector<Component*>& All();
    bool started() const { return m_Started; }

    // What the frame loop walks: one bit per slot of All() and hook for
    // "active and enabled, and still wants it" (Start: not started yet), and
    // one bit per 64 slots for "some of these do". The loop walks the slots
    // whose bit is set, in the order the components were added, reading the
    // bits afresh after each call, so components that become active or
    // inactive meanwhile are met or skipped just as a walk over every
    // component would.
    enum class Hook { Start, Update, LateUpdate };
    struct Slots {
        const std::vector<Component*>* all;
        const std::vector<uint64_t>* due[3];
        const std::vector<uint64_t>* dueWords[3];
    };
    static const Slots& LoopSlots();
    // The place in All(): later-added components have larger ones.
    size_t RegistryIndex() const { return m_RegistryIndex; }

protected:
    Component() = default;
    Component(const Component& other) : m_Enabled(other.m_Enabled) {}
    // Turns the loop's calls of this component's LateUpdate on or off, for an
    // override that has work only now and then.
    void WantLateUpdate(bool on) { SetHookBit(Hook::LateUpdate, on); }
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Engine;
    void SetActiveState(bool nowActive);
    // Keeps the loop's record of this component in step with
    // isActiveAndEnabled(); called wherever that may change.
    void RefreshListed();
    void SetHookBit(Hook hook, bool on);
    static void CompactRegistry();
    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_WasActive = false;  // the last OnEnable/OnDisable delivered
    bool m_Started = false;
    size_t m_RegistryIndex = 0;
};

// A cast from Component depends on nothing but the object's dynamic type, so
// the lookups by type (GetComponent and the like, which cast every component
// they pass, many times a frame) ask dynamic_cast once per type and keep where
// the T part lies in that type (or that there is none). A type_info seen
// through two copies (two libraries) only takes two entries.
template <class T>
T* ComponentCast(Component* component) {
    if (!component) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    constexpr size_t kEntries = 128;
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    thread_local Entry table[kEntries];
    const std::type_info* type = &typeid(*component);
    size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) % kEntries;
    for (size_t probe = 0; probe < kEntries; ++probe, slot = (slot + 1) % kEntries) {
        Entry& e = table[slot];
        if (e.type == type)
            return e.offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + e.offset);
        if (!e.type) {
            T* t = dynamic_cast<T*>(component);
            e.type = type;
            e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(component) : kNone;
            return t;
        }
    }
    return dynamic_cast<T*>(component);  // more types than entries
}

// Helper for components that are copyable as plain values.
template <class Derived, class Base = Component>
class CloneableComponent : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Asked on every walk up the parents (world positions, the pieces' depth pass
// each frame): kept inline.
inline Transform* Transform::parent() const {
    return m_Owner && m_Owner->parent() ? &m_Owner->parent()->transform : nullptr;
}
