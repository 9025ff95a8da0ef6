// The remote settings stand-in and the picture lists the board and the goals
// panel draw their pictures from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "pieces/PictureLists.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/RemoteSettingsHandler.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// ---------------------------------------------------------- remote settings

namespace {
// Fixture for the settings tests. SetUp points a handler at a path in a fresh folder where no file
// exists yet, so a test that skips Write runs the missing-file case. It runs no frame, so Start
// has not fired yet.
class RemoteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("tapfall-remote-settings").string();
        path = folder + "/" + RemoteSettingsHandler::kFileName;
        handler = GameObject::Create("Settings")->AddComponent<RemoteSettingsHandler>();
        handler->m_SourcePath = path;
    }
    // The engine is reset first, which drops the handler's object; then the data folder is put
    // back, because one test redirects it for the whole process. The files go last, when the
    // handler is gone.
    void TearDown() override {
        Engine::Reset();
        DataDir::Set("");
        std::filesystem::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line reads it. Opening truncates, so a second Write replaces the earlier text.
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string folder, path;
    RemoteSettingsHandler* handler = nullptr;
};

struct FileCase {
    const char* name;
    const char* text;
    bool accepted;
    int moves_reduction;  // after the update
    const char* problem;  // a part of the log line for a refused file
};
class RemoteSettingsFileTest : public RemoteSettingsTest, public ::testing::WithParamInterface<FileCase> {};
}  // namespace

TEST_P(RemoteSettingsFileTest, FileValuesAreTakenOrTheWholeFileRefused) {
    const FileCase& c = GetParam();
    // Both fields get a known value first, so that a partly applied file would show. OutOfRange,
    // for example, holds a valid display_home_ads of false ahead of moves_reduction 150, and the
    // handler must still read true and 0 afterwards.
    handler->moves_reduction = 0;
    handler->display_home_ads = true;
    Write(c.text);
    LogCapture log;
    EXPECT_EQ(handler->HandleRemoteUpdate(), c.accepted);
    EXPECT_EQ(handler->moves_reduction, c.moves_reduction);
    if (c.accepted) {
        EXPECT_TRUE(log.lines.empty());
    } else {
        // ASSERT stops the test here when the count is wrong, since the next lines index lines[0]
        // and would read past an empty vector.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr(path));
        EXPECT_THAT(log.lines[0], HasSubstr(c.problem));
        EXPECT_TRUE(handler->display_home_ads);  // nothing of a refused file is used
    }
}

// The last argument turns the name field into the test's suffix, so names must be unique and made
// of letters, digits or underscores. NotJson breaks off after a complete moves_reduction of 10,
// yet 0 is expected: the readable part is dropped too.
INSTANTIATE_TEST_SUITE_P(
    Files, RemoteSettingsFileTest,
    ::testing::Values(
        FileCase{"Reduction", R"({"moves_reduction": 10})", true, 10, ""},
        FileCase{"UnknownKey", R"({"some_other_key": 3, "moves_reduction": 5})", false, 0,
                 "\"some_other_key\": not a setting of the game"},
        FileCase{"StandInAdsKey", R"({"ads": "all", "moves_reduction": 5})", true, 5, ""},
        FileCase{"StandInAdsKeyWrong", R"({"ads": "some", "moves_reduction": 5})", false, 0, "\"ads\""},
        FileCase{"NotJson", R"({"moves_reduction": 10, "display_home_ads": fals)", false, 0, "not valid JSON"},
        FileCase{"NotAnObject", R"([10])", false, 0, "object"},
        FileCase{"WrongType", R"({"display_home_ads": false, "moves_reduction": "ten"})", false, 0, "moves_reduction"},
        FileCase{"OutOfRange", R"({"display_home_ads": false, "moves_reduction": 150})", false, 0, "from 0 to 100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteSettingsTest, BuiltInValuesStandWithoutAFile) {
    EXPECT_TRUE(handler->HandleRemoteUpdate());
    // This object is not const, so operator[] on a missing key would insert a null, which then
    // fails its comparison. The size check at the end ties ToJson to Keys(), so a setting added to
    // just one of them is noticed.
    nlohmann::json values = handler->ToJson();
    EXPECT_EQ(values["moves_reduction"], 0);
    EXPECT_EQ(values["display_home_ads"], true);
    EXPECT_EQ(values["display_banner_ads"], true);
    EXPECT_EQ(values["display_interstitial_ads"], true);
    EXPECT_EQ(values["display_video_ads"], true);
    EXPECT_EQ(values["enable_notify"], true);
    EXPECT_EQ(values["number_day_notify"], 3);
    EXPECT_EQ(values["level_to_show_inters"], 2);
    EXPECT_EQ(values["delay_interstital_time"], 5.0);
    EXPECT_EQ(values["inters_share_network_1"], 50);
    EXPECT_EQ(values["inters_share_network_2"], 50);
    EXPECT_EQ(values["network_2_interstitial_placement"], "YOUR_PLACEMENT_ID");
    EXPECT_EQ(values["network_1_interstitial_unit"], "");
    EXPECT_EQ(values.size(), RemoteSettingsHandler::Keys().size());
}

TEST_F(RemoteSettingsTest, KeysMissingFromAnUpdateKeepTheirCurrentValue) {
    // 7 differs from the built-in 2, so the test can tell a kept value from one that the update
    // reset to its default.
    handler->level_to_show_inters = 7;  // set in code
    Write(R"({"delay_interstital_time": 2.5, "privacy_policy_link": "https://tapfall.example/p"})");
    EXPECT_TRUE(handler->HandleRemoteUpdate());
    EXPECT_EQ(handler->level_to_show_inters, 7);
    EXPECT_FLOAT_EQ(handler->delay_interstital_time, 2.5f);
    EXPECT_EQ(handler->privacy_policy_link, "https://tapfall.example/p");
}

TEST_F(RemoteSettingsTest, ListenersHearEveryUpdateAndTheFirstRunsAtStart) {
    // With no path of its own the handler looks for its file in the data folder, which is set to
    // the fixture's folder here. SourcePath() therefore equals path, and Write still reaches the
    // file that is read.
    handler->m_SourcePath.clear();
    DataDir::Set(folder);
    Write(R"({"enable_notify": false})");
    std::vector<bool> heard;
    // The listener has to be added before the frame below, or the update made by Start would go
    // unheard. It runs after the new values are in, so it records the flag from the file.
    handler->onUpdated.push_back([&](const RemoteSettingsHandler& h) { heard.push_back(h.enable_notify); });
    EXPECT_EQ(handler->SourcePath(), path);
    Engine::Frame();  // Start: the first update
    EXPECT_THAT(heard, ElementsAre(false));
    Write(R"({"enable_notify": true})");
    handler->HandleRemoteUpdate();
    EXPECT_THAT(heard, ElementsAre(false, true));
}

TEST_F(RemoteSettingsTest, InstanceIsTheSceneHandlerOrANewOne) {
    EXPECT_EQ(RemoteSettingsHandler::Instance(), handler);
    // The reset removes the scene's handler, so the fixture's pointer must not be used from here
    // on. Instance() then has to make a new one, which starts with moves_reduction at the built-in
    // 0.
    Engine::Reset();
    RemoteSettingsHandler* made = RemoteSettingsHandler::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->moves_reduction, 0);
}

// ------------------------------------------------------------- picture lists

TEST(PictureListsTest, ListsOfListsReadAsRowsAndFlat) {
    PictureLists lists;
    ASSERT_TRUE(lists.LoadText(R"({"lists": {"plain": ["a", "b"], "rows": [["c", "d"], ["e"]]}})", "test"));
    EXPECT_THAT(lists.List("plain"), ElementsAre("a", "b"));
    EXPECT_THAT(lists.List("rows"), ElementsAre("c", "d", "e"));
    EXPECT_EQ(lists.Table("rows").size(), 2u);
    // Row 1 is ["e"]: column 0 exists and column 1 is past its end. On the plain list, -1 and 2
    // lie just outside the valid 0 to 1. An index out of range gives an empty string.
    EXPECT_EQ(lists.At("rows", 1, 0), "e");
    EXPECT_EQ(lists.At("rows", 1, 1), "");
    EXPECT_EQ(lists.At("plain", -1), "");
    EXPECT_EQ(lists.At("plain", 2), "");
    EXPECT_TRUE(lists.List("missing").empty());
}

// Lists asked for are kept at hand; what is read afterwards still wins: a
// list loaded again, a name that was missing and is set later, more names
// than are kept at once, and a copy that goes its own way.
TEST(PictureListsTest, ListsReadAgainOrAddedLaterAreWhatIsAskedFor) {
    PictureLists lists;
    ASSERT_TRUE(lists.LoadText(R"({"lists": {"a": ["a0"], "b": [["b0", "b1"]]}})", "first"));
    // These reads have to come before the second load: they put both lists, and the miss for
    // "late", at hand, so a stale answer would show up below.
    EXPECT_EQ(lists.At("a", 0), "a0");
    EXPECT_EQ(lists.At("b", 0, 1), "b1");
    EXPECT_TRUE(lists.List("late").empty());
    ASSERT_TRUE(lists.LoadText(R"({"lists": {"a": ["A0", "A1"], "b": [["B0"], ["B1"]]}})", "second"));
    lists.Set("late", {"l0"});
    EXPECT_THAT(lists.List("a"), ElementsAre("A0", "A1"));
    EXPECT_EQ(lists.At("b", 1, 0), "B1");
    // The second load replaced "b" instead of merging into it: row 0 had b1 in column 1 and is now
    // ["B0"] alone.
    EXPECT_EQ(lists.At("b", 0, 1), "");
    EXPECT_EQ(lists.At("late", 0), "l0");
    // Round 0 sets and reads nine names in turn. Round 1 reads them without setting, so n0 is
    // asked for again after eight others have come between, and must not be answered with another
    // name's list.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 9; ++i) {
            const std::string name = "n" + std::to_string(i);
            if (round == 0) lists.Set(name, {name + "!"});
            EXPECT_EQ(lists.At(name, 0), name + "!");
        }
    // The copy is changed, then the source is replaced by an empty object. Reading B1 from the
    // copy afterwards shows that what it keeps at hand does not point into the source's lists.
    PictureLists copy = lists;
    copy.Set("a", {"copied"});
    lists = PictureLists{};
    EXPECT_EQ(copy.At("a", 0), "copied");
    EXPECT_EQ(copy.At("b", 1, 0), "B1");
    EXPECT_TRUE(lists.List("a").empty());
}

TEST(PictureListsTest, BrokenCatalogueAddsNothingAndSaysWhere) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Entries count from 0, so in ["y", 3] the number is entry 1. That case also has a good "ok"
    // list ahead of the bad one, and Names() must still be empty: a catalogue is taken whole or
    // not at all.
    const Case cases[] = {
        {R"({"lists": {"a": ["x"], )", "not valid JSON"},
        {R"({"pictures": {}})", "no \"lists\" object"},
        {R"({"lists": {"ok": ["x"], "bad": ["y", 3]}})", "\"bad\" entry 1"},
        {R"({"lists": {"mixed": [["x"], "y"]}})", "mixes lists and names"},
    };
    for (const Case& c : cases) {
        PictureLists lists;
        LogCapture log;
        std::string error;
        EXPECT_FALSE(lists.LoadText(c.text, "Picture catalogue art/catalogue.json", &error)) << c.text;
        EXPECT_THAT(error, HasSubstr("art/catalogue.json"));
        EXPECT_THAT(error, HasSubstr(c.problem));
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(lists.Names().empty()) << c.text;
    }
    PictureLists lists;
    std::string error;
    EXPECT_FALSE(lists.LoadFile("/nonexistent/catalogue.json", &error));
    EXPECT_THAT(error, HasSubstr("/nonexistent/catalogue.json"));
}

TEST(PictureListsTest, ShippedCatalogueHasTheBoardLists) {
    PictureLists::Reset();
    LogCapture log;
    // The capture is in place before Get(), so complaints from loading land in it. The message on
    // the next line is built only when the check fails, so front() is not called on an empty
    // vector.
    const PictureLists& lists = PictureLists::Get();
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(lists.List("m_ListCandySprite").size(), 6u);
    EXPECT_EQ(lists.Table("m_ListCandyIcon").size(), 6u);
    EXPECT_EQ(lists.List("m_ListUpperSprite").size(), 2u);
}

// ---------------------------------------------------------- goal pictures

namespace {
// Lists whose entries spell out their own stem and index, so an expected name shows which slot was
// chosen: icon4_0 is row 4, column 0 of the icon table.
PictureLists NumberedLists() {
    PictureLists lists;
    auto numbered = [](const std::string& stem, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
        return out;
    };
    lists.Set("m_ListCandySprite", numbered("candy", 6));
    std::vector<std::vector<std::string>> icons;
    for (int c = 0; c < 6; ++c) icons.push_back(numbered("icon" + std::to_string(c) + "_", 5));
    lists.SetTable("m_ListCandyIcon", icons);
    lists.Set("m_ListSpecialCandySprite", numbered("special", 10));
    lists.Set("m_MusroomSprite", {"mushroom"});
    lists.Set("m_ListBalloonSprite", numbered("balloon", 10));
    lists.Set("m_ListWoodBoxSprite", numbered("wood", 8));
    lists.Set("m_StoneSprite", {"stone"});
    lists.Set("m_ListDropSprite", numbered("drop", 6));
    lists.Set("m_ListGhostSprite", numbered("ghost", 3));
    lists.Set("m_CloudSprite", {"cloud"});
    lists.Set("m_ListCardSprite", numbered("card", 5));
    lists.Set("m_ListSpriteChangeColor", numbered("change", 6));
    lists.Set("m_BirdSprite", {"bird"});
    lists.Set("m_ListMushroomColorSprite", numbered("mush", 7));
    lists.Set("m_ListUpperSprite", numbered("upper", 2));
    return lists;
}

MapObject Goal(OBJECT_ID id, OBJECT_COLOR color = OBJECT_COLOR::NONE, int hp = 1,
               OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE,
               OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE) {
    return MapObject(0, 0, hp, id, OBJECT_TYPE::POP, color, special, upper, OBJECT_BOTTOM_TYPE::NONE, true);
}
}  // namespace

TEST(GoalPictureTest, EachGoalKindShowsItsPicture) {
    const PictureLists lists = NumberedLists();
    struct Case {
        MapObject goal;
        OrderSprite expected;
    };
    using S = OBJECT_SPECIAL_TYPE;
    // A pair of empty strings means no picture, as for a colourless candy or a balloon with 4 hit
    // points. Red gives slot 4 in the candy list but slot 8 in the balloon list, so a colour's
    // slot depends on the list. In the last case the basket replaces the main picture while the
    // candy's icon4_0 overlay stays.
    const Case cases[] = {
        {Goal(OBJECT_ID::CANDY, OBJECT_COLOR::RED), {"candy4", "icon4_0"}},
        {Goal(OBJECT_ID::CANDY, OBJECT_COLOR::NONE), {"", ""}},
        {Goal(OBJECT_ID::SPECIAL_CANDY, OBJECT_COLOR::NONE, 1, S::VERTICAL), {"special0", ""}},
        {Goal(OBJECT_ID::SPECIAL_CANDY, OBJECT_COLOR::NONE, 1, S::HORIZONTAL), {"special1", ""}},
        {Goal(OBJECT_ID::SPECIAL_CANDY, OBJECT_COLOR::NONE, 1, S::BOMB), {"special2", ""}},
        {Goal(OBJECT_ID::SPECIAL_CANDY, OBJECT_COLOR::BLUE, 1, S::RAINBOW), {"special9", ""}},
        {Goal(OBJECT_ID::BALLOON, OBJECT_COLOR::NONE, 1), {"mushroom", ""}},
        {Goal(OBJECT_ID::BALLOON, OBJECT_COLOR::NONE, 2), {"balloon0", ""}},
        {Goal(OBJECT_ID::BALLOON, OBJECT_COLOR::NONE, 3), {"balloon9", ""}},
        {Goal(OBJECT_ID::BALLOON, OBJECT_COLOR::NONE, 4), {"", ""}},
        {Goal(OBJECT_ID::BALLOON_COLOR, OBJECT_COLOR::RED), {"balloon8", ""}},
        {Goal(OBJECT_ID::WOOD_BOX), {"wood0", ""}},
        {Goal(OBJECT_ID::WOOD_BOX_COLOR, OBJECT_COLOR::GREEN), {"wood7", ""}},
        {Goal(OBJECT_ID::IRON_BOX), {"stone", ""}},
        {Goal(OBJECT_ID::DROP_TO_BOT, OBJECT_COLOR::ORANGE), {"drop2", ""}},
        {Goal(OBJECT_ID::GHOST), {"ghost0", ""}},
        {Goal(OBJECT_ID::GHOST_MOVING), {"ghost2", ""}},
        {Goal(OBJECT_ID::SNOW), {"cloud", ""}},
        {Goal(OBJECT_ID::CARD, OBJECT_COLOR::NONE, 5), {"card2", ""}},
        {Goal(OBJECT_ID::CANDY_CHANGE_COLOR, OBJECT_COLOR::GREEN), {"candy1", "change1"}},
        {Goal(OBJECT_ID::CANDY_COOLDOWN, OBJECT_COLOR::BLUE), {"candy0", ""}},
        {Goal(OBJECT_ID::BIRD_CAGE), {"bird", ""}},
        {Goal(OBJECT_ID::MUSHROOM_COLOR, OBJECT_COLOR::YELLOW), {"mush6", ""}},
        {Goal(OBJECT_ID::OCTOPUS), {"", ""}},
        // A goal with an upper layer shows the layer, whatever its kind.
        {Goal(OBJECT_ID::NONE, OBJECT_COLOR::NONE, 1, S::NONE, OBJECT_UPPER_TYPE::BUBBLE), {"upper0", ""}},
        {Goal(OBJECT_ID::CANDY, OBJECT_COLOR::RED, 1, S::NONE, OBJECT_UPPER_TYPE::BASKET), {"upper1", "icon4_0"}},
    };
    for (const Case& c : cases) {
        OrderSprite got = GetOrderSprite(c.goal, lists);
        EXPECT_EQ(got.main, c.expected.main) << c.goal;
        EXPECT_EQ(got.overlay, c.expected.overlay) << c.goal;
    }
}
