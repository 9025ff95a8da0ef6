// The browser's local storage under WebStore (the browser build only).
#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/web/WebStore.h"

extern "C" {
// library.js: each returns a string made with malloc (freed here), or null.
char* tapfall_storage_get(const char* key);
int tapfall_storage_set(const char* key, const char* value);
void tapfall_storage_remove(const char* key);
char* tapfall_storage_keys();
}

namespace {
// Copies the text and gives the page's buffer back, so a pointer passed here must not be used or
// freed again by the caller. Null becomes an empty optional, which keeps a missing entry apart
// from one that holds an empty text.
std::optional<std::string> Take(char* s) {
    if (!s) return std::nullopt;
    std::string out(s);
    std::free(s);
    return out;
}

class BrowserStorage : public IStringStorage {
public:
    std::optional<std::string> Get(const std::string& key) override { return Take(tapfall_storage_get(key.c_str())); }
    // The page answers nonzero when the entry was stored; WebStore relies on this to tell the
    // player when progress is not being kept.
    bool Set(const std::string& key, const std::string& value) override {
        return tapfall_storage_set(key.c_str(), value.c_str()) != 0;
    }
    void Remove(const std::string& key) override { tapfall_storage_remove(key.c_str()); }
    std::vector<std::string> Keys() override {
        std::vector<std::string> keys;
        std::optional<std::string> text = Take(tapfall_storage_keys());
        if (!text) return keys;
        // With exceptions off, a text that does not parse gives a discarded value. That is no
        // array either, so the one test below turns bad JSON and JSON of another shape into an
        // empty list.
        nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
        if (!list.is_array()) return keys;
        for (const auto& k : list)
            if (k.is_string()) keys.push_back(k.get<std::string>());
        return keys;
    }
    std::string Describe() const override { return "the browser's local storage"; }
};
}  // namespace

std::unique_ptr<IStringStorage> MakeBrowserStorage() { return std::make_unique<BrowserStorage>(); }
