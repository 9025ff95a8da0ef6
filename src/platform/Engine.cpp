#include "platform/Engine.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Sequence.h"
#include "platform/Time.h"

bool Engine::quitRequested = false;

namespace {
// The hooks of each phase in the order they were added. A hook may add or
// remove hooks while its phase runs: one added then first runs in the next
// frame, one removed is skipped at once; removed entries are swept out once
// no phase is running.
struct Hook {
    int id = 0;  // 0 once removed
    std::function<void()> fn;
};
struct HookTable {
    // A deque: a hook added while another runs must not move the running one.
    std::deque<Hook> phases[int(FramePhase::Count)];
    int running = 0;
    bool removed = false;
};
HookTable& Hooks() {
    static HookTable table;
    return table;
}
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
int g_NextHook = 1;

void RunHooks(FramePhase phase) {
    HookTable& table = Hooks();
    std::deque<Hook>& list = table.phases[int(phase)];
    ++table.running;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (list[i].id != 0) list[i].fn();
    if (--table.running == 0 && table.removed) {
        for (auto& hooks : table.phases) std::erase_if(hooks, [](const Hook& h) { return h.id == 0; });
        table.removed = false;
    }
}

// The components that are active and want `hook`, in the order they were
// added; ones added during the walk wait for the next frame.
template <class F>
void ForEachWithHook(Component::Hook hook, F f) {
    const Component::Slots& slots = Component::LoopSlots();
    const std::vector<Component*>& all = *slots.all;
    const std::vector<uint64_t>& due = *slots.due[int(hook)];
    const std::vector<uint64_t>& dueWords = *slots.dueWords[int(hook)];
    const size_t end = all.size();
    const size_t endWords = (end + 63) / 64;
    // Both read afresh after every call: a hook may switch any component.
    auto dueWord = [&](size_t w) { return w < due.size() ? due[w] : 0; };
    size_t w = 0;  // the next word of `due` to look at
    while (w < endWords) {
        // The next word that holds any, found through the words' own bits.
        size_t s = w / 64;
        uint64_t words = s < dueWords.size() ? dueWords[s] & (~uint64_t(0) << (w % 64)) : 0;
        while (!words) {
            if (++s >= dueWords.size()) return;
            words = dueWords[s];
        }
        w = s * 64 + size_t(std::countr_zero(words));
        if (w >= endWords) return;
        uint64_t bits = dueWord(w);
        while (bits) {
            const size_t i = w * 64 + size_t(std::countr_zero(bits));
            if (i >= end) return;
            // A slot's bit is kept equal to isActiveAndEnabled() (and the
            // hook's wish) wherever either may change (RefreshListed), so the
            // component itself need not be asked.
            Component* c = all[i];
            assert(!c || c->isActiveAndEnabled());
            if (c) f(c);
            const unsigned next = unsigned(i % 64) + 1;
            bits = next == 64 ? 0 : dueWord(w) & (~uint64_t(0) << next);
        }
        ++w;
    }
}
}  // namespace

void Engine::Frame(float realSeconds) {
    Time::Advance(realSeconds);
    RunHooks(FramePhase::BeforeUpdate);
    ForEachWithHook(Component::Hook::Start, [](Component* c) {
        c->m_Started = true;
        c->SetHookBit(Component::Hook::Start, false);
        c->Start();
    });
    ForEachWithHook(Component::Hook::Update, [](Component* c) {
        if (c->m_Started) c->Update();
    });
    Sequences::RunUpdatePhase();
    RunHooks(FramePhase::AfterUpdate);
    ForEachWithHook(Component::Hook::LateUpdate, [](Component* c) {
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
    Hooks().phases[int(phase)].push_back(Hook{id, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    HookTable& table = Hooks();
    for (auto& hooks : table.phases)
        for (size_t i = 0; i < hooks.size(); ++i)
            if (hooks[i].id == id) {
                if (table.running) {
                    // The hook may be the one running now: keep it alive until its phase ends.
                    hooks[i].id = 0;
                    table.removed = true;
                } else {
                    hooks.erase(hooks.begin() + std::ptrdiff_t(i));
                }
                return;
            }
}

void Engine::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

void Engine::Reset() {
    Sequences::StopAll();
    for (auto& h : ResetHooks()) h();
    GameObject::DestroyAll();
    Sequences::StopAll();
    Time::Reset();
    quitRequested = false;
}
