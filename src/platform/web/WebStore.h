#pragma once
// The browser build's progress store: every key is one entry of the page's
// local storage, written the moment it is set, so a tab closed (or a phone
// that kills the browser) loses nothing. Values carry their type in front
// ("i:12", "f:0.75", "s:text"); an entry of another type, or one some other
// page wrote without a type, reads as the caller's default.
//
// The string storage underneath is an interface so the typing rules run and
// are tested without a browser.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/KeyValueStore.h"

// Plain string entries that survive the page: the browser's local storage.
class IStringStorage {
public:
    virtual ~IStringStorage() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // False when the browser refused (storage full, or switched off).
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
    virtual std::vector<std::string> Keys() = 0;
    // Where the entries live, for messages ("the browser's local storage").
    virtual std::string Describe() const = 0;
};

class WebStore : public IKeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr const char* kPrefix = "tapfall/";

    // Reads every entry under kPrefix at once; later reads come from memory
    // and every change is written through.
    explicit WebStore(std::unique_ptr<IStringStorage> storage);

    int GetInt(const std::string& key, int defaultValue = 0) override;
    float GetFloat(const std::string& key, float defaultValue = 0) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    // Only this game's entries: other pages of the same site keep theirs.
    void DeleteAll() override;

    // The stored form of a value, and back (nothing for a text that is not one).
    static std::string Encode(const Value& value);
    static std::optional<Value> Decode(const std::string& text);

    // Whether the last write reached the storage.
    bool lastWriteKept() const { return m_LastWriteKept; }

private:
    template <class T>
    T Read(const std::string& key, const T& fallback) const;
    void Write(const std::string& key, Value value);

    std::unique_ptr<IStringStorage> m_Storage;
    std::map<std::string, Value> m_Values;
    bool m_LastWriteKept = true;
    bool m_Reported = false;
};

// The browser's local storage (only in the browser build).
std::unique_ptr<IStringStorage> MakeBrowserStorage();
