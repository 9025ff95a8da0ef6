/*
 * Checks the data side of animation without playing anything: how curves give values and pictures
 * at a time, how a set is read from JSON or refused, and how the library finds sets by name. The
 * curve tests build clips in code, the JSON tests use a fixture file and a table of broken
 * documents. The library tests share static state, the folder and the loaded sets, so their
 * fixture sets it up and puts it back around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

TEST(AnimCurveTest, ValuesHoldOutsideTheKeysAndFollowTheEaseBetween) {
    AnimationClip clip;
    clip.Offset("", 1, {2, 0}, Ease::OutQuad).Offset("", 2, {4, 8}).Offset("", 0, {0, 0});
    const AnimCurve* c = clip.FindCurve("", AnimProperty::Offset);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->keys.size(), 3u);  // sorted whatever the order they came in
    EXPECT_EQ(c->Evaluate(-1), Vector2(0, 0));
    EXPECT_EQ(c->Evaluate(0.5f), Vector2(1, 0));     // linear segment
    // The ease belongs to the key that starts the segment, here the one at 1. Progress is 0.5,
    // eased to 0.75, so x = 2 + 2 * 0.75 = 3.5 and y = 0 + 8 * 0.75 = 6.
    EXPECT_EQ(c->Evaluate(1.5f), Vector2(3.5f, 6));  // OutQuad at half = 0.75
    EXPECT_EQ(c->Evaluate(9), Vector2(4, 8));
    // The length is the latest key time, not the time of the key added last, which was 0.
    EXPECT_FLOAT_EQ(clip.length, 2);
}

TEST(AnimCurveTest, PicturesSwitchAtTheirKeysAndAKeyAtTheSameTimeReplaces) {
    AnimationClip clip;
    clip.Sprite("Eye", 0.2f, "b").Sprite("Eye", 0, "a").Sprite("Eye", 0.4f, "c").Sprite("Eye", 0.4f, "d");
    const AnimCurve* c = clip.FindCurve("Eye", AnimProperty::Sprite);
    // Four calls leave three keys, because "d" takes the place of "c" at 0.4. The size is asserted
    // first, as the lookups below mean little with a wrong key list.
    ASSERT_EQ(c->keys.size(), 3u);
    EXPECT_EQ(c->SpriteAt(0.19f), "a");
    EXPECT_EQ(c->SpriteAt(0.2f), "b");
    EXPECT_EQ(c->SpriteAt(5), "d");
    // Before the first key the first picture already holds, just as values do.
    EXPECT_EQ(c->SpriteAt(-1), "a");
}

TEST(AnimationSetJsonTest, TheFileFormReadsIntoClipsSkinsAndStates) {
    std::string error;
    auto set = AnimationSet::LoadFile(std::string(TAPFALL_FIXTURES) + "/anim/blink.json", &error);
    ASSERT_NE(set, nullptr) << error;
    EXPECT_EQ(set->name, "blink");
    const AnimationClip* open = set->FindClip("open");
    ASSERT_NE(open, nullptr);
    EXPECT_FLOAT_EQ(open->length, 0.2f);
    const AnimCurve* scale = open->FindCurve("", AnimProperty::Scale);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->keys[0].value, Vector2(0.5f, 0.5f));  // one number scales both ways
    EXPECT_EQ(scale->keys[0].ease, Ease::OutBack);
    EXPECT_FLOAT_EQ(set->FindClip("wink")->length, 0.6f);
    ASSERT_NE(set->FindSkin("blue"), nullptr);
    EXPECT_EQ(set->FindSkin("blue")->attachments[0], (std::pair<std::string, std::string>{"Body", "body_blue"}));
    EXPECT_EQ(set->controller.defaultState, "Closed");
    ASSERT_NE(set->controller.FindState("Awake"), nullptr);
    EXPECT_TRUE(set->controller.FindState("Awake")->loop);
    EXPECT_EQ(set->controller.FindState("Opening")->next, "Awake");
    ASSERT_EQ(set->controller.transitions.size(), 1u);
    EXPECT_EQ(set->controller.transitions[0].from, "Closed");
}

// One row of the table below: a document with a single flaw and the words its message must
// contain.
struct BrokenCase {
    const char* document;
    const char* problem;  // part of the message
};

// GoogleTest finds this overload by the argument's type and prints the expected problem for a
// failing row instead of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.problem; }

class AnimationSetErrorTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(AnimationSetErrorTest, ABrokenSetIsRefusedWithAMessageNamingTheFileAndThePlace) {
    std::string error;
    auto set = AnimationSet::FromJson(GetParam().document, "anim/hero.json", &error);
    EXPECT_EQ(set, nullptr);
    // rfind with start position 0 can only match at the very beginning, so this demands that the
    // message starts with the file name.
    EXPECT_EQ(error.rfind("anim/hero.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

// Positions in the messages count from one, so the first curve is "curve 1" and the first
// transition "transition 1". A new rule for refusing a set gets its own row here, with a document
// that is correct in every other respect.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimationSetErrorTest,
    ::testing::Values(
        BrokenCase{"{\"clips\": ", "not valid JSON"}, BrokenCase{"[1, 2]", "must be a JSON object"},
        BrokenCase{R"({"clips": {"a": {"curves": [{"property": "colour", "keys": [{"t": 0, "v": 1}]}]}}})",
                   "clip \"a\", curve 1: unknown property \"colour\""},
        BrokenCase{R"({"clips": {"a": {"curves": [{"property": "alpha", "keys": []}]}}})", "non-empty list \"keys\""},
        BrokenCase{
            R"({"clips": {"a": {"curves": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "ease": "Wobbly"}]}]}}})",
            "key 1: unknown ease \"Wobbly\""},
        BrokenCase{R"({"clips": {"a": {"curves": [{"property": "offset", "keys": [{"t": 0, "v": 3}]}]}}})",
                   "must be [x, y]"},
        BrokenCase{R"({"clips": {"a": {"curves": [{"property": "sprite", "keys": [{"t": 0, "v": 3}]}]}}})",
                   "must be a text"},
        BrokenCase{R"({"clips": {"a": {"curves": [{"property": "alpha", "keys": [{"t": -1, "v": 1}]}]}}})", "negative"},
        BrokenCase{R"({"clips": {"a": {"curves": [{"property": "alpha", "keys": [{"v": 1}]}]}}})", "no time \"t\""},
        BrokenCase{R"({"animator": {"states": [{"name": "Idle", "clip": "nope"}]}})",
                   "plays the clip \"nope\", which the set does not have"},
        BrokenCase{R"({"animator": {"default": "Gone", "states": [{"name": "Idle"}]}})",
                   "default state \"Gone\" does not exist"},
        BrokenCase{R"({"animator": {"states": [{"name": "Idle", "next": "Later"}]}})",
                   "goes on to \"Later\", which does not exist"},
        BrokenCase{R"({"animator": {"states": [{"name": "Idle"}], "transitions": [{"trigger": "Go", "to": "Run"}]}})",
                   "transition 1: goes to \"Run\""},
        BrokenCase{R"({"animator": {"states": [{"name": "Idle"}, {"name": "Idle"}]}})", "named twice"},
        BrokenCase{R"({"skins": {"default": {"Body": 4}}})", "skin \"default\", slot \"Body\""}));

class AnimationLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { AnimationLibrary::SetFolder(std::string(TAPFALL_FIXTURES) + "/anim"); }
    // The folder is static and outlives the test, so it is pointed back at the real assets for
    // whatever runs next in the same process.
    void TearDown() override {
        Engine::Reset();
        AnimationLibrary::SetFolder(std::string(TAPFALL_SOURCE_DIR) + "/assets/anim");
    }
};

TEST_F(AnimationLibraryTest, SetsAreLoadedOnceByName) {
    auto a = AnimationLibrary::Get("blink");
    ASSERT_NE(a, nullptr);
    // Compares pointers: the second call has to hand out the same object, not an equal one read
    // again.
    EXPECT_EQ(AnimationLibrary::Get("blink"), a);
}

TEST_F(AnimationLibraryTest, MissingAndBrokenSetsAreReportedOnceEach) {
    // Has to exist before the first lookup, since each problem is logged only once. Three lookups
    // give two lines, the repeated name staying silent while still returning null.
    LogCapture log;
    EXPECT_EQ(AnimationLibrary::Get("nothing_here"), nullptr);
    EXPECT_EQ(AnimationLibrary::Get("nothing_here"), nullptr);
    EXPECT_EQ(AnimationLibrary::Get("broken"), nullptr);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("nothing_here.json: cannot be opened"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("broken.json: not valid JSON"), std::string::npos) << log.lines[1];
}

TEST_F(AnimationLibraryTest, SetsBuiltInCodeAreFoundByNameUntilTheEngineResets) {
    auto set = std::make_shared<AnimationSet>();
    set->name = "blink";  // a registered set comes before a file of the same name
    set->AddClip("only");
    AnimationLibrary::Register(set);
    EXPECT_EQ(AnimationLibrary::Get("blink"), set);
    Engine::Reset();
    auto fromFile = AnimationLibrary::Get("blink");
    ASSERT_NE(fromFile, nullptr);
    // The local pointer still holds the registered set, so its address cannot be reused and a
    // different pointer really means a different set.
    EXPECT_NE(fromFile, set);
}

}  // namespace
