// The browser build's progress store and sound-length reader, run natively:
// the typing rules over plain string entries, what a refused write does, and
// WAV headers as the game's files and broken ones have them.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/KeyValueStore.h"
#include "platform/web/WavLength.h"
#include "platform/web/WebStore.h"

namespace {

// Local storage as a map the test can look into; it can be made to refuse writes.
struct FakeStorage : IStringStorage {
    std::map<std::string, std::string>* entries;
    bool* full;
    FakeStorage(std::map<std::string, std::string>* e, bool* f) : entries(e), full(f) {}
    std::optional<std::string> Get(const std::string& k) override {
        auto it = entries->find(k);
        if (it == entries->end()) return std::nullopt;
        return it->second;
    }
    bool Set(const std::string& k, const std::string& v) override {
        if (*full) return false;
        (*entries)[k] = v;
        return true;
    }
    void Remove(const std::string& k) override { entries->erase(k); }
    std::vector<std::string> Keys() override {
        std::vector<std::string> keys;
        for (auto& [k, v] : *entries) keys.push_back(k);
        return keys;
    }
    std::string Describe() const override { return "the test's storage"; }
};

class WebStoreTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> entries;
    bool full = false;
    std::unique_ptr<WebStore> Open() {
        return std::make_unique<WebStore>(std::make_unique<FakeStorage>(&entries, &full));
    }
    void TearDown() override { PlayerPrefs::SetProblemListener(nullptr); }
};

TEST_F(WebStoreTest, ValuesComeBackWithTheirTypeAfterThePageIsOpenedAgain) {
    {
        auto store = Open();
        store->SetInt("level", 1234);
        store->SetInt("negative", -2147483647 - 1);
        store->SetFloat("volume", 0.1f);
        store->SetFloat("tiny", 1.17549435e-38f);
        store->SetString("reminders", "[{\"text\":\"a: b\\nc\"}]\n\xc3\xa9");
        store->SetString("empty", "");
    }
    // Written through at once: the entries are there without closing anything.
    EXPECT_EQ(entries.at("tapfall/level"), "i:1234");
    auto store = Open();
    EXPECT_EQ(store->GetInt("level"), 1234);
    EXPECT_EQ(store->GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("volume"), 0.1f);  // bit for bit
    EXPECT_EQ(store->GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(store->GetString("reminders"), "[{\"text\":\"a: b\\nc\"}]\n\xc3\xa9");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
}

TEST_F(WebStoreTest, AnEntryOfAnotherTypeOrFormReadsAsTheDefault) {
    struct Case {
        const char* stored;
        int asInt;
        float asFloat;
        const char* asString;
    };
    const Case cases[] = {
        {"i:7", 7, -1.f, "dflt"},     {"f:2.5", -1, 2.5f, "dflt"},
        {"s:7", -1, -1.f, "7"},       {"7", -1, -1.f, "dflt"},  // written by some other page, without a type
        {"i:", -1, -1.f, "dflt"},     {"i:12abc", -1, -1.f, "dflt"},
        {"i: 12", -1, -1.f, "dflt"},  {"i:99999999999", -1, -1.f, "dflt"},  // beyond an int
        {"f:nan", -1, -1.f, "dflt"},  {"f:inf", -1, -1.f, "dflt"},
        {"f:1.5x", -1, -1.f, "dflt"}, {"x:1", -1, -1.f, "dflt"},
        {"", -1, -1.f, "dflt"},
    };
    for (const Case& c : cases) {
        entries.clear();
        entries["tapfall/k"] = c.stored;
        auto store = Open();
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(store->GetInt("k", -1), c.asInt);
        EXPECT_EQ(store->GetFloat("k", -1.f), c.asFloat);
        EXPECT_EQ(store->GetString("k", "dflt"), c.asString);
        // What cannot be read is left as it is for whoever wrote it.
        EXPECT_EQ(entries.at("tapfall/k"), c.stored);
    }
}

TEST_F(WebStoreTest, DeletingTouchesOnlyTheGamesOwnEntries) {
    entries["other-site-setting"] = "keep";
    entries["tapfallish"] = "keep";
    auto store = Open();
    store->SetInt("a", 1);
    store->SetString("b", "x");
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(entries.count("tapfall/a"), 0u);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(entries, (std::map<std::string, std::string>{{"other-site-setting", "keep"}, {"tapfallish", "keep"}}));
    // Keys of other pages never show up as the game's.
    EXPECT_FALSE(Open()->HasKey("other-site-setting"));
}

TEST_F(WebStoreTest, ARefusedWriteKeepsTheValueForTheRunAndTellsThePlayerOnce) {
    std::vector<std::string> heard;
    PlayerPrefs::SetProblemListener([&](const std::string& m) { heard.push_back(m); });
    auto store = Open();
    store->SetInt("level", 3);
    full = true;
    store->SetInt("level", 4);
    store->SetInt("stars", 2);
    EXPECT_FALSE(store->lastWriteKept());
    EXPECT_EQ(store->GetInt("level"), 4);           // play goes on with what the player did
    EXPECT_EQ(entries.at("tapfall/level"), "i:3");  // the last value the browser took stays
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].find("cannot be saved"), std::string::npos);
    // Once the browser takes writes again the next refusal is told again.
    full = false;
    store->SetInt("level", 5);
    EXPECT_TRUE(store->lastWriteKept());
    EXPECT_EQ(entries.at("tapfall/level"), "i:5");
    full = true;
    store->SetInt("level", 6);
    EXPECT_EQ(heard.size(), 2u);
}

// A WAV header: RIFF, then the chunks given (id, declared size, bytes present).
std::string Wav(std::vector<std::tuple<std::string, uint32_t, std::string>> chunks) {
    std::string out("RIFF\0\0\0\0WAVE", 12);
    for (auto& [id, size, body] : chunks) {
        out += id;
        for (int i = 0; i < 4; ++i) out += char((size >> (8 * i)) & 0xff);
        out += body;
        if (body.size() == size && (size & 1)) out += '\0';
    }
    return out;
}

std::string Fmt(uint32_t byteRate) {
    std::string f(16, '\0');
    f[0] = 1;  // PCM
    f[2] = 2;  // channels
    for (int i = 0; i < 4; ++i) f[8 + i] = char((byteRate >> (8 * i)) & 0xff);
    return f;
}

TEST(WavSecondsTest, LengthsFromTheHeader) {
    const uint32_t rate = 44100 * 4;  // 16-bit stereo
    struct Case {
        const char* what;
        std::string head;
        uint64_t fileSize;  // 0: the head is the whole file
        float seconds;
    };
    const std::string twoSeconds = Wav({{"fmt ", 16, Fmt(rate)}, {"data", 2 * rate, ""}});
    const std::string withList = Wav({{"fmt ", 16, Fmt(rate)}, {"LIST", 5, "abcde"}, {"data", rate / 2, ""}});
    const Case cases[] = {
        {"the sound after the header", twoSeconds, twoSeconds.size() + 2 * rate, 2.f},
        {"an odd chunk before the sound is padded", withList, withList.size() + rate / 2, 0.5f},
        {"a header claiming more than the file has", twoSeconds, twoSeconds.size() + rate, 1.f},
        {"no format before the sound", Wav({{"data", rate, ""}}), 0, 0.f},
        {"a format chunk too short", Wav({{"fmt ", 8, std::string(8, '\0')}, {"data", rate, ""}}), 0, 0.f},
        {"no sound chunk", Wav({{"fmt ", 16, Fmt(rate)}}), 0, 0.f},
        {"not RIFF", "RIFX" + twoSeconds.substr(4), 0, 0.f},
        {"empty", "", 0, 0.f},
        {"a chunk size running past the end", Wav({{"fmt ", 0xfffffff0u, Fmt(rate)}}), 0, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(WavSeconds(c.head, c.fileSize ? c.fileSize : c.head.size()), c.seconds, 1e-4);
    }
}

}  // namespace
