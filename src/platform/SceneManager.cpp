#include "platform/SceneManager.h"

#include <map>
#include <unordered_set>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {

// Objects are known by creation index: an address may be reused once the
// object is gone, a creation index never.
using ObjectSet = std::unordered_set<uint64_t>;

struct Load {
    std::shared_ptr<AsyncOperation> op;
    SceneRecipe recipe;  // a copy: registering again meanwhile changes nothing here
    size_t nextStep = 0;
    ObjectSet madeByLoad;  // roots the loading steps made: the new scene's
};

struct State {
    std::map<std::string, SceneRecipe> recipes;
    ObjectSet kept;
    std::string active;
    std::unique_ptr<Load> load;
    uint64_t loadGeneration = 0;  // goes up with every load started
    int hook = 0;
    bool resetHooked = false;
};

State& S() {
    static State s;
    return s;
}

ObjectSet CurrentRoots() {
    ObjectSet roots;
    for (const auto& r : GameObject::Roots()) roots.insert(r->creationIndex());
    return roots;
}

// Runs one loading step and notes the roots it made.
void RunStep(const std::function<void()>& step, ObjectSet& madeByLoad) {
    if (!step) return;
    const ObjectSet before = CurrentRoots();
    step();
    for (const auto& r : GameObject::Roots())
        if (!before.count(r->creationIndex())) madeByLoad.insert(r->creationIndex());
}

// The scene before goes (but not what is kept nor what the load made), then
// the new one is built. `immediately`: the old objects are freed now, which
// is safe only outside every component's code (the end-of-frame hook).
void Activate(Load& load, bool immediately) {
    State& s = S();
    std::vector<GameObject*> leaving;
    for (const auto& r : GameObject::Roots())
        if (!load.madeByLoad.count(r->creationIndex()) && !s.kept.count(r->creationIndex()) && !r->IsDestroyed())
            leaving.push_back(r.get());
    for (GameObject* g : leaving) {
        if (immediately)
            GameObject::DestroyImmediate(g);
        else
            GameObject::Destroy(g);
    }
    s.active = load.op->sceneName;
    if (load.recipe.activate) load.recipe.activate();
    load.op->progress = 1;
    load.op->isDone = true;
    Log::Info("Scene " + load.op->sceneName + " loaded");
}

void StopHook() {
    State& s = S();
    if (s.hook) Engine::RemoveHook(s.hook);
    s.hook = 0;
}

// One step of the load under way at the end of each frame.
void Advance() {
    State& s = S();
    if (!s.load) {
        StopHook();
        return;
    }
    Load& load = *s.load;
    const size_t total = load.recipe.steps.size();
    if (load.nextStep < total) {
        // The step may start another load, which replaces this one: then
        // nothing more of this one is touched.
        const uint64_t generation = s.loadGeneration;
        const std::function<void()> step = load.recipe.steps[load.nextStep++];
        std::shared_ptr<AsyncOperation> op = load.op;
        ObjectSet made;
        RunStep(step, made);
        if (s.loadGeneration != generation) return;
        load.madeByLoad.insert(made.begin(), made.end());
        op->progress = 0.9f * float(load.nextStep) / float(total);
        return;
    }
    load.op->progress = 0.9f;
    if (!load.op->allowSceneActivation) return;
    std::unique_ptr<Load> done = std::move(s.load);
    Activate(*done, true);
    if (!s.load) StopHook();
}

void HookReset() {
    State& s = S();
    if (s.resetHooked) return;
    s.resetHooked = true;
    Engine::AddResetHook([] {
        State& st = S();
        st.load.reset();
        st.kept.clear();
        st.active.clear();
        ++st.loadGeneration;
        StopHook();
    });
}

const SceneRecipe* Find(const std::string& name) {
    State& s = S();
    auto it = s.recipes.find(name);
    if (it != s.recipes.end()) return &it->second;
    Log::Error("Scene " + name + " cannot be loaded: no such scene");
    return nullptr;
}

}  // namespace

void SceneManager::Register(const std::string& name, SceneRecipe recipe) { S().recipes[name] = std::move(recipe); }

bool SceneManager::IsRegistered(const std::string& name) { return S().recipes.count(name) > 0; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const SceneRecipe* recipe = Find(name);
    if (!recipe) return nullptr;
    State& s = S();
    HookReset();
    auto load = std::make_unique<Load>();
    load->op = std::make_shared<AsyncOperation>();
    load->op->sceneName = name;
    load->recipe = *recipe;
    auto op = load->op;
    s.load = std::move(load);
    ++s.loadGeneration;
    if (!s.hook) s.hook = Engine::AddHook(FramePhase::EndOfFrame, Advance);
    return op;
}

bool SceneManager::LoadScene(const std::string& name) {
    const SceneRecipe* recipe = Find(name);
    if (!recipe) return false;
    State& s = S();
    HookReset();
    // A background load under way gives way to this one.
    s.load.reset();
    ++s.loadGeneration;
    StopHook();
    Load load;
    load.op = std::make_shared<AsyncOperation>();
    load.op->sceneName = name;
    load.recipe = *recipe;
    for (const auto& step : load.recipe.steps) RunStep(step, load.madeByLoad);
    Activate(load, false);
    return true;
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }

std::shared_ptr<AsyncOperation> SceneManager::LoadInProgress() {
    State& s = S();
    return s.load ? s.load->op : nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    HookReset();
    while (object->parent()) object = object->parent();
    S().kept.insert(object->creationIndex());
}

bool SceneManager::IsKeptOnLoad(const GameObject* object) {
    if (!object) return false;
    while (object->parent()) object = object->parent();
    return S().kept.count(object->creationIndex()) > 0;
}
