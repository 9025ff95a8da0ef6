#pragma once
#include <string>

// Counts outstanding animated tasks of one kind. Complete when as many tasks
// have been reported finished as were registered; any report counts against
// any registration.
class RoutineWaiter {
public:
    // One registered task that reports itself finished when it is done with
    // (Finish) or dropped, whichever comes first, and only once. A timed
    // sequence that keeps its task in one releases it however the sequence
    // ends: run to the end, stopped with its object, or ended by an error.
    // After a Reset of its waiter a task reports nothing: the counts it
    // belonged to are gone. The waiter must outlive its tasks.
    class Task {
    public:
        Task() = default;
        explicit Task(RoutineWaiter& waiter) : m_Waiter(&waiter), m_Round(waiter.m_Round) { waiter.AddTask(); }
        Task(Task&& other) noexcept : m_Waiter(other.m_Waiter), m_Round(other.m_Round) { other.m_Waiter = nullptr; }
        Task& operator=(Task&& other) noexcept {
            if (this != &other) {
                Finish();
                m_Waiter = other.m_Waiter;
                m_Round = other.m_Round;
                other.m_Waiter = nullptr;
            }
            return *this;
        }
        Task(const Task&) = delete;
        Task& operator=(const Task&) = delete;
        ~Task() { Finish(); }

        void Finish() {
            if (m_Waiter && m_Waiter->m_Round == m_Round) m_Waiter->OnTaskComplete();
            m_Waiter = nullptr;
        }
        bool IsHeld() const { return m_Waiter != nullptr; }

    private:
        RoutineWaiter* m_Waiter = nullptr;
        unsigned m_Round = 0;
    };

    explicit RoutineWaiter(std::string n = {}) : name(std::move(n)) {}
    void AddTask() { ++m_TaskCount; }
    // Registers a task held by the returned token.
    [[nodiscard]] Task Hold() { return Task(*this); }
    void OnTaskComplete() { ++m_TaskFinished; }
    bool IsCompleted() const { return m_TaskFinished >= m_TaskCount; }
    void Reset() {
        m_TaskCount = m_TaskFinished = 0;
        ++m_Round;
    }
    void SetNumberTaskToWait(int n) { m_TaskCount = n; }
    int GetTaskCount() const { return m_TaskCount; }
    int GetTaskFinished() const { return m_TaskFinished; }

    int m_TaskCount = 0;
    int m_TaskFinished = 0;
    std::string name;

private:
    unsigned m_Round = 0;  // how many times the counts were set back
};
