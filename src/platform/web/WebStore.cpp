/*
 * Keeps typed values in memory over a storage that knows only text. The constructor decodes the
 * entries under the prefix into m_Values, reads are answered from that map alone, and a write goes
 * to the storage first and then into the map. Because the storage's values are not read again, a
 * change made by another tab is not seen until a new WebStore is built.
 */
#include "platform/web/WebStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

WebStore::WebStore(std::unique_ptr<IStringStorage> storage) : m_Storage(std::move(storage)) {
    const std::string prefix = kPrefix;
    int unreadable = 0;
    for (const std::string& full : m_Storage->Keys()) {
        // Entries of other pages are passed over. The prefix is cut off for the map, so
        // "tapfall/score" is kept as "score".
        if (full.compare(0, prefix.size(), prefix) != 0) continue;
        std::optional<std::string> text = m_Storage->Get(full);
        // An entry may be gone between listing the keys and reading it.
        if (!text) continue;
        if (std::optional<Value> v = Decode(*text))
            m_Values[full.substr(prefix.size())] = std::move(*v);
        else
            ++unreadable;
    }
    if (unreadable > 0)
        Log::Warning("store: " + std::to_string(unreadable) + " entries in " + m_Storage->Describe() +
                     " are not in the game's form and read as their defaults (they are left as they are)");
}

std::string WebStore::Encode(const Value& value) {
    if (auto* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        // Nine significant digits bring every float back bit for bit.
        char buf[32];
        // 0.1f is written as 0.100000001.
        std::snprintf(buf, sizeof buf, "%.9g", double(*f));
        return std::string("f:") + buf;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<WebStore::Value> WebStore::Decode(const std::string& text) {
    // "s:" passes with its two characters and is the empty string, not a bad entry.
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    const std::string body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            // The longest int, -2147483648, has 11 characters.
            if (body.empty() || body.size() > 11) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(body.c_str(), &end, 10);
            // strtoll stops at the first character that is not a digit, so the end test refuses
            // "12x". It would also accept a leading space or plus, which Encode does not write.
            // 9999999999 fits a long long and is caught by the range.
            if (errno != 0 || *end != '\0' || body[0] == ' ' || body[0] == '+' || v < INT32_MIN || v > INT32_MAX)
                return std::nullopt;
            return Value(int(v));
        }
        case 'f': {
            if (body.empty() || body[0] == ' ') return std::nullopt;
            char* end = nullptr;
            float v = std::strtof(body.c_str(), &end);
            // The finite test refuses "inf" and "nan", and also a number too large for a float,
            // such as 1e99, which strtof turns into infinity.
            if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
            return Value(v);
        }
        case 's': return Value(body);
        default: return std::nullopt;
    }
}

// The type must match exactly: a key stored as an int gives GetFloat its fallback, with no
// conversion between the two.
template <class T>
T WebStore::Read(const std::string& key, const T& fallback) const {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return fallback;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

int WebStore::GetInt(const std::string& key, int d) { return Read<int>(key, d); }
float WebStore::GetFloat(const std::string& key, float d) { return Read<float>(key, d); }
std::string WebStore::GetString(const std::string& key, const std::string& d) { return Read<std::string>(key, d); }
void WebStore::SetInt(const std::string& key, int value) { Write(key, value); }
void WebStore::SetFloat(const std::string& key, float value) { Write(key, value); }
void WebStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }
// True for a value of any type, so a getter of another type may still return its default.
bool WebStore::HasKey(const std::string& key) { return m_Values.count(key) > 0; }

void WebStore::Write(const std::string& key, Value value) {
    // The value holds for this run whatever the browser says, so play goes on.
    m_LastWriteKept = m_Storage->Set(kPrefix + key, Encode(value));
    // Moved only now, because Encode had to read the value first.
    m_Values[key] = std::move(value);
    if (m_LastWriteKept) {
        // A write that succeeds arms the message again. While writes keep failing, each one is
        // logged but the player is told once.
        m_Reported = false;
        return;
    }
    Log::Error("store: cannot save \"" + key + "\" in " + m_Storage->Describe() + " (full or switched off)");
    if (!m_Reported) {
        m_Reported = true;
        PlayerPrefs::ReportProblem(
            "Your progress cannot be saved in this browser (its storage is full or switched "
            "off). Progress made now lasts until the page is closed.");
    }
}

void WebStore::DeleteKey(const std::string& key) {
    m_Values.erase(key);
    m_Storage->Remove(kPrefix + key);
}

// Goes by the storage's keys and not by the map, so entries that Decode refused are removed too.
// Keys returns its own list, which removing entries does not disturb.
void WebStore::DeleteAll() {
    const std::string prefix = kPrefix;
    for (const std::string& full : m_Storage->Keys())
        if (full.compare(0, prefix.size(), prefix) == 0) m_Storage->Remove(full);
    m_Values.clear();
}
