#pragma once
#include <functional>
#include <memory>
#include <string>

// The persistent key-value store of ints, floats and strings. A key read with
// the wrong type, or missing, reads as the caller's default.
class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // The writes (sets and deletes) between BeginBatch and the matching
    // EndBatch are saved together at EndBatch, in one go: a store that syncs
    // every write to the disk syncs once for all of them. Batches nest (the
    // outermost saves); reads in between see the writes. A store that keeps
    // nothing on disk has nothing to gather.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
};

// The store the game uses (PlayerPrefs). An in-memory store until the game
// opens the one in its data folder.
class PlayerPrefs {
public:
    static IKeyValueStore& Get();
    static void Set(std::unique_ptr<IKeyValueStore> store);
    // Shorthands for the store in use.
    static int GetInt(const std::string& k, int d = 0) { return Get().GetInt(k, d); }
    static float GetFloat(const std::string& k, float d = 0) { return Get().GetFloat(k, d); }
    static std::string GetString(const std::string& k, const std::string& d = "") { return Get().GetString(k, d); }
    static void SetInt(const std::string& k, int v) { Get().SetInt(k, v); }
    static void SetFloat(const std::string& k, float v) { Get().SetFloat(k, v); }
    static void SetString(const std::string& k, const std::string& v) { Get().SetString(k, v); }
    static bool HasKey(const std::string& k) { return Get().HasKey(k); }
    static void DeleteKey(const std::string& k) { Get().DeleteKey(k); }

    // The store's writes made while one lives are saved together when it
    // ends (BeginBatch / EndBatch on the store in use when it was made).
    class Batch {
    public:
        Batch() : m_Store(Get()) { m_Store.BeginBatch(); }
        ~Batch() { m_Store.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        IKeyValueStore& m_Store;
    };

    // What the player must hear about the store (it cannot be written, a
    // save failed). The game shows it as a message; said before anyone
    // listens, it waits for the first listener.
    using ProblemListener = std::function<void(const std::string& message)>;
    static void SetProblemListener(ProblemListener listener);
    static void ReportProblem(const std::string& message);
};
