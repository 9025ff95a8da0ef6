#pragma once
#include <string>

// Counts outstanding animated tasks of one kind. Complete when as many tasks
// have been reported finished as were registered; any report counts against
// any registration.
class RoutineWaiter {
public:
    explicit RoutineWaiter(std::string n = {}) : name(std::move(n)) {}
    void AddTask() { ++m_TaskCount; }
    void OnTaskComplete() { ++m_TaskFinished; }
    bool IsCompleted() const { return m_TaskFinished >= m_TaskCount; }
    void Reset() { m_TaskCount = m_TaskFinished = 0; }
    void SetNumberTaskToWait(int n) { m_TaskCount = n; }
    int GetTaskCount() const { return m_TaskCount; }
    int GetTaskFinished() const { return m_TaskFinished; }

    int m_TaskCount = 0;
    int m_TaskFinished = 0;
    std::string name;
};
