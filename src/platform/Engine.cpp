#include "platform/Engine.h"

#include <map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Sequence.h"
#include "platform/Time.h"

bool Engine::quitRequested = false;

namespace {
struct Hook {
    FramePhase phase;
    std::function<void()> fn;
};
std::map<int, Hook>& Hooks() {
    static std::map<int, Hook> hooks;
    return hooks;
}
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
int g_NextHook = 1;

void RunHooks(FramePhase phase) {
    // Copy the ids first: a hook may add or remove hooks.
    std::vector<int> ids;
    for (auto& [id, h] : Hooks())
        if (h.phase == phase) ids.push_back(id);
    for (int id : ids) {
        auto it = Hooks().find(id);
        if (it != Hooks().end()) {
            auto fn = it->second.fn;
            fn();
        }
    }
}

template <class F>
void ForEachActive(F f) {
    const auto& all = Component::All();
    size_t n = all.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = all[i];
        if (c && c->isActiveAndEnabled()) f(c);
    }
}
}  // namespace

void Engine::Frame(float realSeconds) {
    Time::Advance(realSeconds);
    RunHooks(FramePhase::BeforeUpdate);
    ForEachActive([](Component* c) {
        if (!c->m_Started) {
            c->m_Started = true;
            c->Start();
        }
    });
    ForEachActive([](Component* c) {
        if (c->m_Started) c->Update();
    });
    Sequences::RunUpdatePhase();
    RunHooks(FramePhase::AfterUpdate);
    ForEachActive([](Component* c) {
        if (c->m_Started) c->LateUpdate();
    });
    RunHooks(FramePhase::Render);
    Sequences::RunEndOfFramePhase();
    RunHooks(FramePhase::EndOfFrame);
    GameObject::FlushDestroyed();
}

void Engine::RunFrames(int count, float step) {
    for (int i = 0; i < count && !quitRequested; ++i) Frame(step);
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float step) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame(step);
    }
    return done();
}

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    int id = g_NextHook++;
    Hooks()[id] = Hook{phase, std::move(hook)};
    return id;
}

void Engine::RemoveHook(int id) { Hooks().erase(id); }

void Engine::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

void Engine::Reset() {
    Sequences::StopAll();
    for (auto& h : ResetHooks()) h();
    GameObject::DestroyAll();
    Sequences::StopAll();
    Time::Reset();
    quitRequested = false;
}
