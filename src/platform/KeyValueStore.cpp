/*
 * Supplies the store behind PlayerPrefs and delivers its problem messages. Slot owns the current
 * store, starting with an in-memory one that Set can replace, and PlayerPrefs::Get hands out a
 * reference to it. Problem messages go to the one listener, or wait in Unheard until a listener is
 * set.
 */
#include "platform/KeyValueStore.h"

#include <map>
#include <variant>
#include <vector>

namespace {
// The store before the game opens its real one, and in tests.
class MemoryStore : public IKeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;
    int GetInt(const std::string& k, int d) override { return Get<int>(k, d); }
    float GetFloat(const std::string& k, float d) override { return Get<float>(k, d); }
    std::string GetString(const std::string& k, const std::string& d) override { return Get<std::string>(k, d); }
    void SetInt(const std::string& k, int v) override { m_Values[k] = v; }
    void SetFloat(const std::string& k, float v) override { m_Values[k] = v; }
    void SetString(const std::string& k, const std::string& v) override { m_Values[k] = v; }
    bool HasKey(const std::string& k) override { return m_Values.count(k) > 0; }
    void DeleteKey(const std::string& k) override { m_Values.erase(k); }
    void DeleteAll() override { m_Values.clear(); }

private:
    template <class T>
    T Get(const std::string& k, const T& d) {
        auto it = m_Values.find(k);
        if (it == m_Values.end()) return d;
        // Types must match exactly, with no conversion: a key stored as int 3 and read with
        // GetFloat gives the default.
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return d;
    }
    std::map<std::string, Value> m_Values;
};

std::unique_ptr<IKeyValueStore>& Slot() {
    static std::unique_ptr<IKeyValueStore> store = std::make_unique<MemoryStore>();
    return store;
}
}  // namespace

IKeyValueStore& PlayerPrefs::Get() { return *Slot(); }
void PlayerPrefs::Set(std::unique_ptr<IKeyValueStore> store) {
    // Null installs a fresh, empty memory store, so Get can dereference without a check. The old
    // store is destroyed, and references to it end here.
    Slot() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

namespace {
PlayerPrefs::ProblemListener& Listener() {
    static PlayerPrefs::ProblemListener listener;
    return listener;
}
std::vector<std::string>& Unheard() {
    static std::vector<std::string> messages;
    return messages;
}
}  // namespace

void PlayerPrefs::SetProblemListener(ProblemListener listener) {
    Listener() = std::move(listener);
    // Clearing the listener leaves waiting messages in place.
    if (!Listener()) return;
    std::vector<std::string> waiting;
    // Emptied before the calls, so each message is delivered once and the loop's vector stays
    // unchanged if a listener reports a problem itself.
    waiting.swap(Unheard());
    for (const std::string& message : waiting) Listener()(message);
}

void PlayerPrefs::ReportProblem(const std::string& message) {
    if (Listener())
        Listener()(message);
    else
        Unheard().push_back(message);
}
