#include "platform/Sequence.h"

#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
std::vector<std::shared_ptr<SequenceState>>& Running() {
    static std::vector<std::shared_ptr<SequenceState>> list;
    return list;
}

// The sequences of each owner, in start order, so that deactivating an object
// (which happens to every pooled piece put away) looks only at its own
// sequences instead of every running one.
using OwnerIndex = std::unordered_map<const GameObject*, std::vector<std::shared_ptr<SequenceState>>>;
OwnerIndex& ByOwner() {
    static OwnerIndex index;
    return index;
}

void Unlist(SequenceState& s) {
    if (!s.owner) return;
    auto& index = ByOwner();
    auto it = index.find(s.owner);
    if (it == index.end()) return;  // already taken out by StopOwnedBy
    std::erase_if(it->second, [&s](const auto& p) { return p.get() == &s; });
    if (it->second.empty()) index.erase(it);
}

void Finish(SequenceState& s) {
    s.finished = true;
    s.condition = nullptr;
    Unlist(s);
    s.top.Reset();
}

void Resume(const std::shared_ptr<SequenceState>& sp) {
    SequenceState& s = *sp;
    if (s.finished) return;
    auto h = s.current;
    s.wait = WaitKind::None;
    s.running = true;
    h.resume();
    s.running = false;
    if (s.top.handle().done()) {
        if (auto err = s.top.handle().promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Log::Error("Sequence " + (s.name.empty() ? std::string("(unnamed)") : s.name) + " failed: " + e.what());
            } catch (...) {
                Log::Error("Sequence " + (s.name.empty() ? std::string("(unnamed)") : s.name) +
                           " failed with an unknown exception");
            }
        }
        Finish(s);
    } else if (s.stopped) {
        Finish(s);
    }
}

void Suspend(Co::Handle h, WaitKind kind) {
    SequenceState* s = h.promise().state;
    s->current = h;
    s->wait = kind;
    s->waitFrame = Time::frameCount;
}

void Prune() {
    auto& list = Running();
    std::erase_if(list, [](auto& s) { return s->finished; });
}
}  // namespace

Coroutine Sequences::Start(Co co, GameObject* owner, std::string name, const Component* component) {
    if (!co.valid()) return {};
    if (owner && !owner->activeInHierarchy()) {
        Log::Warning("Sequence " + name + " not started: " + owner->name + " is inactive");
        return {};
    }
    auto s = std::make_shared<SequenceState>();
    s->name = std::move(name);
    s->owner = owner;
    s->component = component;
    s->top = std::move(co);
    s->top.handle().promise().state = s.get();
    s->current = s->top.handle();
    Running().push_back(s);
    if (owner) ByOwner()[owner].push_back(s);
    Resume(s);
    return Coroutine(s);
}

namespace {
// Index loop and a held reference: ending a sequence runs destructors in its
// frame, which may start or stop other sequences.
template <class Pred>
void StopWhere(Pred pred) {
    auto& list = Running();
    for (size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<SequenceState> s = list[i];
        if (s->finished || !pred(*s)) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}
}  // namespace

void Sequences::StopOwnedBy(const GameObject* owner) {
    auto& index = ByOwner();
    auto it = index.find(owner);
    if (it == index.end()) return;
    // Taken out first: ending a sequence runs destructors that may start or
    // stop others. Every sequence of this owner is in the list until it ends.
    std::vector<std::shared_ptr<SequenceState>> mine = std::move(it->second);
    index.erase(it);
    for (auto& s : mine) {
        if (s->finished) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

void Sequences::StopOwnedByComponent(const Component* component) {
    StopWhere([component](const SequenceState& s) { return s.component == component; });
}

void Sequences::StopAll() {
    StopWhere([](const SequenceState&) { return true; });
    Prune();
    // Only a sequence that was running when stopped can still be listed; it
    // unlists itself when it ends.
    auto& index = ByOwner();
    for (auto it = index.begin(); it != index.end();) {
        std::erase_if(it->second, [](const auto& p) { return p->finished; });
        it = it->second.empty() ? index.erase(it) : std::next(it);
    }
}

void Sequences::RunUpdatePhase() {
    auto& list = Running();
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Looked at in place; held (a sequence may end others) only to resume.
        SequenceState& s = *list[i];
        if (s.finished || s.running || s.waitFrame >= Time::frameCount) continue;
        bool go = false;
        switch (s.wait) {
            case WaitKind::NextFrame: go = true; break;
            case WaitKind::Seconds: go = Time::time >= s.until; break;
            case WaitKind::RealSeconds: go = Time::unscaledTime >= s.until; break;
            case WaitKind::Until: {
                // The condition may start or stop sequences: hold this one meanwhile.
                std::shared_ptr<SequenceState> held = list[i];
                if (held->condition && held->condition()) Resume(held);
                continue;
            }
            default: break;
        }
        if (go) Resume(std::shared_ptr<SequenceState>(list[i]));
    }
    Prune();
}

void Sequences::RunEndOfFramePhase() {
    auto& list = Running();
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        const SequenceState& s = *list[i];
        if (!s.finished && !s.running && s.wait == WaitKind::EndOfFrame)
            Resume(std::shared_ptr<SequenceState>(list[i]));
    }
    Prune();
}

size_t Sequences::RunningCount() {
    size_t n = 0;
    for (auto& s : Running()) n += !s->finished;
    return n;
}

bool Coroutine::IsRunning() const { return m_State && !m_State->finished; }
void Coroutine::Stop() {
    if (!m_State || m_State->finished) return;
    m_State->stopped = true;
    if (!m_State->running) Finish(*m_State);
}
const std::string& Coroutine::name() const {
    static const std::string none;
    return m_State ? m_State->name : none;
}
void Coroutine::await_suspend(Co::Handle h) {
    auto target = m_State;
    Suspend(h, WaitKind::Until);
    h.promise().state->condition = [target] { return target->finished; };
}

void WaitForSeconds::await_suspend(Co::Handle h) const {
    Suspend(h, WaitKind::Seconds);
    h.promise().state->until = double(Time::time) + seconds;
}
void WaitForSecondsRealtime::await_suspend(Co::Handle h) const {
    Suspend(h, WaitKind::RealSeconds);
    h.promise().state->until = double(Time::unscaledTime) + seconds;
}
void NextFrame::await_suspend(Co::Handle h) const { Suspend(h, WaitKind::NextFrame); }
void WaitForEndOfFrame::await_suspend(Co::Handle h) const {
    Suspend(h, WaitKind::EndOfFrame);
    // End-of-frame waits resume within the same frame.
    h.promise().state->waitFrame = Time::frameCount - 1;
}
void WaitUntil::await_suspend(Co::Handle h) {
    Suspend(h, WaitKind::Until);
    h.promise().state->condition = std::move(condition);
}
