#pragma once
// Timed sequences: game work spread over frames, written as C++20 coroutines
// returning `Co`. Starting one runs it inside the caller up to its first wait.
//
//   Co coFall() {
//       co_await WaitForSeconds(0.2f);   // seconds of scaled game time
//       co_await NextFrame();            // one frame
//       co_await WaitForEndOfFrame();    // after this frame's drawing
//       co_await WaitUntil([&] { return done; });
//       co_await coLand();               // run another sequence as a step
//   }
//   Coroutine h = component->StartCoroutine(coFall(), "coFall");
//   h.Stop();
//
// A sequence started through a component (or with an owner) stops when its
// object is deactivated or destroyed. An exception escaping a sequence ends it
// and is written to the log with the sequence's name.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/coro.h"

class GameObject;
class Component;
struct SequenceState;

class [[nodiscard]] Co {
public:
    struct promise_type {
        SequenceState* state = nullptr;
        corons::coroutine_handle<> continuation;
        std::exception_ptr error;

        Co get_return_object() { return Co(corons::coroutine_handle<promise_type>::from_promise(*this)); }
        corons::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            corons::coroutine_handle<> await_suspend(corons::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return corons::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = corons::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle h) : m_Handle(h) {}
    Co(Co&& o) noexcept : m_Handle(o.m_Handle) { o.m_Handle = nullptr; }
    Co& operator=(Co&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = o.m_Handle;
            o.m_Handle = nullptr;
        }
        return *this;
    }
    Co(const Co&) = delete;
    Co& operator=(const Co&) = delete;
    ~Co() { Reset(); }

    bool valid() const { return bool(m_Handle); }
    Handle handle() const { return m_Handle; }
    void Reset() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = nullptr;
    }

    // Awaiting a sequence from inside another runs it as a step of the outer one.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    corons::coroutine_handle<> await_suspend(Handle outer) noexcept {
        m_Handle.promise().state = outer.promise().state;
        m_Handle.promise().continuation = outer;
        return m_Handle;
    }
    void await_resume() {
        if (m_Handle && m_Handle.promise().error) std::rethrow_exception(m_Handle.promise().error);
    }

private:
    Handle m_Handle;
};

// A running sequence, as seen from outside. Empty handles are fine to stop.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<SequenceState> s) : m_State(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    const std::string& name() const;
    explicit operator bool() const { return bool(m_State); }
    bool operator==(const Coroutine& o) const { return m_State == o.m_State; }

    // `co_await handle` waits until that sequence has ended.
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Co::Handle h);
    void await_resume() const {}

private:
    std::shared_ptr<SequenceState> m_State;
};

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct SequenceState {
    std::string name;
    GameObject* owner = nullptr;
    const Component* component = nullptr;
    Co top;
    corons::coroutine_handle<> current;  // the innermost step to resume
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long waitFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h) const;
    void await_resume() const noexcept {}
};
// Goes on at once when the condition already holds; otherwise checks it once a frame.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Co::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

class Sequences {
public:
    // Starts a sequence; it runs at once up to its first wait. With an owner it
    // stops when the owner is deactivated or destroyed; an owner that is not
    // active refuses to start it (a log line says so) and the handle is empty.
    static Coroutine Start(Co co, GameObject* owner = nullptr, std::string name = {},
                           const Component* component = nullptr);
    static void StopOwnedBy(const GameObject* owner);
    static void StopOwnedByComponent(const Component* component);
    static void StopAll();
    // The loop calls these once a frame: after Update, and after drawing.
    static void RunUpdatePhase();
    static void RunEndOfFramePhase();
    static size_t RunningCount();
};
