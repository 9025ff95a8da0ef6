/*
 * Lends out reusable game objects by pool name and takes them back instead of destroying them.
 * Prepare stores a factory and fills the pool, Spawn takes a waiting copy or makes another, and
 * Despawn resets it to inactive and returns it to the pool. One shared state maps names to pools
 * and objects to their lending records, and an object listener keeps it right when something is
 * destroyed elsewhere. RecallAll takes everything back and trims the pools to their prepared size,
 * while Clear just forgets them.
 */
#include "platform/Pool.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {
// The record of one copy, kept from MakeCopy until the object is destroyed or the pools are
// cleared. The rest values are what Spawn restores, so changes made during one lending don't reach
// the next.
struct Instance {
    std::string pool;
    bool spawned = false;
    uint64_t spawnId = 0;  // which lending this is (delayed despawns check it)
    bool lent = false;     // lent out since it was made or last recalled
    float restRotation = 0;
    Vector3 restScale = Vector3::One();
};

// Between calls, available.size() + spawned is the number of copies the pool has; Prepare and
// RecallAll count on that sum.
struct PoolData {
    Pools::Factory factory;
    GameObject* group = nullptr;
    std::vector<GameObject*> available;  // the last one given back is lent first
    int spawned = 0;
    int prepared = 0;  // the copies Prepare asked for
};

struct PoolState {
    std::map<std::string, PoolData> pools;
    std::unordered_map<const GameObject*, Instance> instances;
    // Leads from a group object back to its pool's name, so a destroyed group can be found by
    // pointer alone.
    std::unordered_map<const GameObject*, std::string> groups;
    GameObject* root = nullptr;
    uint64_t nextSpawnId = 1;
    bool installed = false;
};
PoolState& State() {
    static PoolState s;
    return s;
}

// A pooled object, or a pool's own object, destroyed from outside (a scene
// teardown, a stray Destroy): the pool forgets it rather than keep a dangling
// pointer.
void OnObjectEvent(GameObject* object, GameObject::Event event) {
    if (event != GameObject::Event::Destroyed) return;
    PoolState& s = State();
    if (object == s.root) s.root = nullptr;
    if (auto g = s.groups.find(object); g != s.groups.end()) {
        if (auto p = s.pools.find(g->second); p != s.pools.end() && p->second.group == object)
            p->second.group = nullptr;
        s.groups.erase(g);
    }
    auto it = s.instances.find(object);
    if (it == s.instances.end()) return;
    if (auto p = s.pools.find(it->second.pool); p != s.pools.end()) {
        PoolData& pool = p->second;
        // A copy is either counted as spawned or listed as available, so its removal must correct
        // just the one that applies.
        if (it->second.spawned)
            --pool.spawned;
        else
            std::erase(pool.available, object);
    }
    s.instances.erase(it);
}

void Install() {
    PoolState& s = State();
    if (s.installed) return;
    s.installed = true;
    Engine::AddResetHook([] { Pools::Clear(); });
    GameObject::AddObjectListener(OnObjectEvent);
}

// Makes the group again if it was destroyed, since OnObjectEvent sets the pointer to null.
GameObject* GroupOf(const std::string& name, PoolData& pool) {
    if (!pool.group) {
        pool.group = GameObject::Create(name, Pools::Root());
        State().groups[pool.group] = name;
    }
    return pool.group;
}

// The new copy is recorded but neither listed as available nor counted as spawned; the caller must
// do one of the two.
GameObject* MakeCopy(const std::string& name, PoolData& pool) {
    GameObject* g = pool.factory ? pool.factory() : nullptr;
    if (!g) {
        Log::Error("Pool " + name + ": its factory made no object");
        return nullptr;
    }
    PoolState& s = State();
    // Pooling the same object twice would let two borrowers hold it at once.
    if (s.instances.count(g)) {
        Log::Error("Pool " + name + ": its factory gave back an object that is already pooled");
        return nullptr;
    }
    g->SetActive(false);
    g->SetParent(GroupOf(name, pool), false);
    Instance inst;
    inst.pool = name;
    inst.restRotation = g->transform.localRotation;
    inst.restScale = g->transform.localScale;
    s.instances[g] = inst;
    return g;
}

void NotifyPoolables(GameObject* g, bool spawned) {
    // One list per depth, kept: a callback may lend or take back another copy.
    static std::vector<std::vector<IPoolable*>> scratch;
    static size_t depth = 0;
    if (scratch.size() <= depth) scratch.resize(depth + 1);
    // Moved out because a nested call may resize scratch and shift its entries. The outer call
    // uses entry 0 and a nested one entry 1; each puts its list back by index so its memory is
    // reused.
    std::vector<IPoolable*> list = std::move(scratch[depth]);
    list.clear();
    g->GetComponentsInChildren<IPoolable>(list, true);
    ++depth;
    for (IPoolable* p : list) {
        if (spawned)
            p->OnSpawned();
        else
            p->OnDespawned();
    }
    --depth;
    scratch[depth] = std::move(list);
}
}  // namespace

GameObject* Pools::Root() {
    Install();
    PoolState& s = State();
    if (!s.root) s.root = GameObject::Create("Pools");
    return s.root;
}

// A repeated call for a name replaces the factory for later copies and can raise the prepared size
// but not lower it.
void Pools::Prepare(const std::string& name, Factory factory, int count) {
    Install();
    if (!factory) {
        Log::Error("Pool " + name + " not prepared: no factory");
        return;
    }
    PoolData& pool = State().pools[name];
    pool.factory = std::move(factory);
    pool.prepared = std::max(pool.prepared, count);
    GroupOf(name, pool);
    // Lent copies count too: for 5 wanted with 2 lent and 1 available, 2 are made.
    while (int(pool.available.size()) + pool.spawned < count) {
        GameObject* g = MakeCopy(name, pool);
        // A factory that fails would otherwise keep this loop going forever.
        if (!g) break;
        pool.available.push_back(g);
    }
}

GameObject* Pools::Spawn(const std::string& name, Vector3 position, GameObject* parent) {
    PoolState& s = State();
    auto p = s.pools.find(name);
    if (p == s.pools.end()) {
        Log::Warning("Pool " + name + " is unknown: nothing spawned");
        return nullptr;
    }
    PoolData& pool = p->second;
    GameObject* g = nullptr;
    if (!pool.available.empty()) {
        g = pool.available.back();
        pool.available.pop_back();
    } else {
        g = MakeCopy(name, pool);  // the pool grows
        if (!g) return nullptr;
    }
    Instance& inst = s.instances[g];
    inst.spawned = true;
    inst.lent = true;
    // A fresh number for each lending lets a delayed Despawn recognise the one it was meant for.
    inst.spawnId = s.nextSpawnId++;
    ++pool.spawned;
    // Parent and pose are set while the copy is still inactive, so it becomes active in place, and
    // OnSpawned finds it placed and active.
    g->SetParent(parent ? parent : GroupOf(name, pool), false);
    g->transform.localRotation = inst.restRotation;
    g->transform.localScale = inst.restScale;
    g->transform.SetPosition(position);
    g->SetActive(true);
    NotifyPoolables(g, true);
    return g;
}

void Pools::Despawn(GameObject* g) {
    if (!g) return;
    PoolState& s = State();
    auto it = s.instances.find(g);
    if (it == s.instances.end()) {
        Log::Warning("Despawn: " + g->name + " does not come from a pool; destroyed instead");
        GameObject::Destroy(g);
        return;
    }
    if (!it->second.spawned) return;  // already given back
    // Lowered before the callbacks: a nested Despawn of the same copy then stops at the check
    // above, and if a callback destroys it OnObjectEvent doesn't lower the count a second time.
    it->second.spawned = false;
    // Copied, because a callback may remove the record that holds it.
    std::string name = it->second.pool;
    auto p = s.pools.find(name);
    if (p != s.pools.end()) --p->second.spawned;
    NotifyPoolables(g, false);
    // A callback may have destroyed it.
    if (!s.instances.count(g)) return;
    // Comes after OnDespawned, so tweens a callback starts on the copy are ended as well.
    Tweens::Kill(g);
    g->SetActive(false);
    // Searched again because callbacks have run since the first lookup and may have changed the
    // pools.
    p = s.pools.find(name);
    if (p == s.pools.end()) return;
    g->SetParent(GroupOf(name, p->second), false);
    p->second.available.push_back(g);
}

// With no delay, or an object that isn't lent, the immediate version decides at once. Otherwise
// the timer remembers the lending: if the copy went out as 7 and is out again as 9 when the timer
// fires, nothing happens.
void Pools::Despawn(GameObject* g, float delay) {
    if (!g) return;
    PoolState& s = State();
    auto it = s.instances.find(g);
    if (delay <= 0 || it == s.instances.end() || !it->second.spawned) return Despawn(g);
    uint64_t id = it->second.spawnId;
    Tweens::DelayedCall(delay, [g, id] {
        // Only the same lending: the copy may have been given back and lent
        // out again since, or destroyed (then it is no longer listed).
        PoolState& st = State();
        auto i = st.instances.find(g);
        if (i != st.instances.end() && i->second.spawned && i->second.spawnId == id) Despawn(g);
    });
}

bool Pools::Has(const std::string& name) { return State().pools.count(name) > 0; }

bool Pools::IsSpawned(const GameObject* g) {
    auto& m = State().instances;
    auto it = m.find(g);
    return it != m.end() && it->second.spawned;
}

std::string Pools::PoolOf(const GameObject* g) {
    auto& m = State().instances;
    auto it = m.find(g);
    return it == m.end() ? std::string() : it->second.pool;
}

int Pools::CountSpawned(const std::string& name) {
    auto& m = State().pools;
    auto it = m.find(name);
    return it == m.end() ? 0 : it->second.spawned;
}

int Pools::CountAvailable(const std::string& name) {
    auto& m = State().pools;
    auto it = m.find(name);
    return it == m.end() ? 0 : int(it->second.available.size());
}

std::vector<std::string> Pools::Names() {
    std::vector<std::string> out;
    for (auto& [name, pool] : State().pools) out.push_back(name);
    return out;
}

void Pools::RecallAll() {
    PoolState& s = State();
    // Gathered first because Despawn runs callbacks that may change instances, and sorted because
    // a hash map has no dependable order.
    std::vector<GameObject*> out;
    for (auto& [g, inst] : s.instances)
        if (inst.spawned) out.push_back(const_cast<GameObject*>(g));
    std::sort(out.begin(), out.end(),
              [](const GameObject* a, const GameObject* b) { return a->creationIndex() < b->creationIndex(); });
    for (GameObject* g : out) Despawn(g);
    std::vector<GameObject*> extra;
    for (auto& [name, pool] : s.pools) {
        // Oldest first, so the trimming below removes from the new end: with 3 prepared and 5
        // made, the 2 newest go. Later spawns then start from the newest copy that remains,
        // whatever order they were given back in.
        std::sort(pool.available.begin(), pool.available.end(),
                  [](const GameObject* a, const GameObject* b) { return a->creationIndex() < b->creationIndex(); });
        // The newest copies are the ones the pool made when it ran dry.
        while (int(pool.available.size()) + pool.spawned > pool.prepared && !pool.available.empty()) {
            extra.push_back(pool.available.back());
            pool.available.pop_back();
        }
    }
    // Destroyed only after the loop, since OnObjectEvent edits the pools being walked there.
    for (GameObject* g : extra) GameObject::DestroyImmediate(g);
    std::vector<IPoolable*> list;
    for (auto& [g, inst] : s.instances) {
        // Copies not lent since the last recall have nothing to reset.
        if (!inst.lent) continue;
        inst.lent = false;
        GameObject* copy = const_cast<GameObject*>(g);
        copy->ForgetStarted();
        list.clear();
        copy->GetComponentsInChildren<IPoolable>(list, true);
        for (IPoolable* p : list) p->OnRecalled();
    }
}

// Drops the records without destroying any object. nextSpawnId runs on, so a timer from before
// can't match a later lending, and installed stays set so the hooks aren't added twice.
void Pools::Clear() {
    PoolState& s = State();
    s.pools.clear();
    s.instances.clear();
    s.groups.clear();
    s.root = nullptr;
}
