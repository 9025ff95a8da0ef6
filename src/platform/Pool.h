#pragma once
// Named object pools. Pieces and effects are never made or destroyed during
// play: a pool holds ready copies (inactive, under the pool's own object),
// Spawn lends one out at a position and Despawn takes it back.
//
//   Pools::Prepare("Candy", [] { return MakeCandy(); }, 162);
//   GameObject* c = Pools::Spawn("Candy", cellPosition, board);
//   ...
//   Pools::Despawn(c);          // or Pools::Despawn(effect, 1.5f) after a delay
//
// The pools live under one root object named "Pools" with a child per pool.
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

class GameObject;

// Components that want to know when their object is lent out or given back.
// Spawn calls OnSpawned after the object is active and placed; Despawn calls
// OnDespawned while it is still active, before it is put away.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
    // Pools::RecallAll puts the copy back for a new round of play: forget
    // whatever the last lending left on it that a new copy would not have.
    virtual void OnRecalled() {}
};

class Pools {
public:
    // Makes one ready copy of the pool's object.
    using Factory = std::function<GameObject*()>;

    // Sets up the pool `name` with `count` copies made by `factory`. Preparing
    // a name again keeps its copies, takes the new factory and makes copies
    // until it holds at least `count`.
    static void Prepare(const std::string& name, Factory factory, int count);
    // Lends out a copy: placed at world `position`, under `parent` (or under the
    // pool's own object), back at the rotation and scale it was made with, then
    // activated. An empty pool makes a new copy. An unknown name writes a log
    // line and gives nullptr.
    static GameObject* Spawn(const std::string& name, Vector3 position, GameObject* parent = nullptr);
    // Takes a copy back: its tweens are killed, it is deactivated and put
    // under the pool's object. Giving back a copy twice does nothing; an object
    // that no pool lent out is destroyed, with a log line.
    static void Despawn(GameObject* object);
    // The same after `delay` seconds of game time, unless the copy has been
    // given back (and perhaps lent out again) in the meantime.
    static void Despawn(GameObject* object, float delay);

    static bool Has(const std::string& name);
    // Lent out right now.
    static bool IsSpawned(const GameObject* object);
    // The pool a copy belongs to ("" when none).
    static std::string PoolOf(const GameObject* object);
    static int CountSpawned(const std::string& name);
    static int CountAvailable(const std::string& name);
    static std::vector<std::string> Names();
    // The object the pools hang under (made on first use).
    static GameObject* Root();

    // Puts every pool back as it was prepared, for a new round of play on the
    // same scene: every copy lent out is taken back, the copies made since
    // the pool was prepared (when it ran dry) are destroyed, the shelf is put
    // back in the order its copies were made, and each copy lent out since
    // the last recall counts as never started and hears OnRecalled. The copies are lent out again in the order, and
    // wake up in the way, of a freshly prepared pool.
    static void RecallAll();

    // Forgets every pool (Engine::Reset does it; the objects go with the scene).
    static void Clear();
};
