// The level document: how its single-letter members map onto the definition,
// what a missing member means, and which documents are refused and why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "level/MapInfo.h"

namespace {

// TAPFALL_FIXTURES is the root directory of the fixtures; wrapping it in std::string makes the
// joins work on strings rather than on raw pointers.
std::string Fixture(const std::string& name) { return std::string(TAPFALL_FIXTURES) + "/level/" + name; }

// The file form alone: these documents are fragments, not playable levels.
MapInfoOp Parse(const std::string& text) {
    // A refused document is recorded as a failure with the reader's message, and the test goes on
    // with an empty object. An ASSERT cannot be used here, because it returns nothing from a
    // function that must return a value. Indexing a list of that empty object would be out of
    // range, which is why several tests assert the size first.
    std::string error;
    std::optional<MapInfoOp> op = MapInfoOp::ParseJson(text, &error);
    EXPECT_TRUE(op) << error;
    return op.value_or(MapInfoOp());
}

// Each letter of a record carries a different number, so a letter mapped to
// the wrong field shows up as a wrong number.
TEST(MapFileForm, RecordLettersMapToTheirFields) {
    // The expected names follow from the number tables: d 6 is WOOD_BOX_COLOR, e 2 is DROP, g 3 is
    // BOMB and i 4 is CLEAR. The combination need not be playable, as ParseJson converts the
    // record without applying the playable ranges.
    MapInfoOp op = Parse(R"({"a": [{"a":3,"b":4,"c":5,"d":6,"e":2,"f":1,"g":3,"h":2,"i":4,"j":1}]})");
    ASSERT_EQ(op.a.size(), 1u);
    MapObject cell(op.a[0]);
    EXPECT_EQ(cell.m_X, 3);
    EXPECT_EQ(cell.m_Y, 4);
    EXPECT_EQ(cell.m_HP, 5);
    EXPECT_EQ(cell.m_ID, OBJECT_ID::WOOD_BOX_COLOR);
    EXPECT_EQ(cell.m_Type, OBJECT_TYPE::DROP);
    EXPECT_EQ(cell.m_Color, OBJECT_COLOR::BLUE);
    EXPECT_EQ(cell.m_SpecialType, OBJECT_SPECIAL_TYPE::BOMB);
    EXPECT_EQ(cell.m_UpperType, OBJECT_UPPER_TYPE::BASKET);
    EXPECT_EQ(cell.m_BottomType, OBJECT_BOTTOM_TYPE::CLEAR);
    EXPECT_TRUE(cell.m_Enable);
    // and back, letter for letter
    EXPECT_EQ(cell.ToOp(), op.a[0]);
}

TEST(MapFileForm, TargetAndLevelLettersMapToTheirFields) {
    // The same letter means different things by depth: the outer "a" lists cells while "b.a" lists
    // goals, and the outer "c" lists spawn kinds while "b.c" is the number of moves. The two goals
    // differ in the letter they set, f for the colour and h for the upper layer, so swapped goals
    // would show.
    MapInfo info(Parse(R"({
        "a": [{"a":2,"j":1}],
        "b": {"a": [{"d":1,"f":5,"c":1}, {"h":1,"c":1}], "b": [30, 7], "c": 25, "d": 1000, "e": 2000, "f": 3000},
        "c": [{"d":1,"f":6,"c":1}],
        "d": [100],
        "e": [[[2,6],[3,1]]]})"));
    ASSERT_EQ(info.m_ListMapObject.size(), 1u);
    EXPECT_EQ(info.m_ListMapObject[0].m_X, 2);
    const MapTarget& target = info.m_MapTarget;
    ASSERT_EQ(target.m_TypeNeed.size(), 2u);
    EXPECT_EQ(target.m_TypeNeed[0].m_Color, OBJECT_COLOR::RED);
    EXPECT_EQ(target.m_TypeNeed[1].m_UpperType, OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_EQ(target.m_Quantity, (std::vector<int32_t>{30, 7}));
    EXPECT_EQ(target.m_Moves, 25);
    EXPECT_EQ(target.m_Star1, 1000);
    EXPECT_EQ(target.m_Star2, 2000);
    EXPECT_EQ(target.m_Star3, 3000);
    ASSERT_EQ(info.m_ListSpawn.size(), 1u);
    EXPECT_EQ(info.m_ListSpawn[0].m_Color, OBJECT_COLOR::YELLOW);
    EXPECT_EQ(info.m_Percent, (std::vector<int32_t>{100}));
    ASSERT_EQ(info.m_Portals.size(), 1u);
    // The first point is the entry and the second the exit, each as column then row: column 2, row
    // 6 leads to column 3, row 1.
    EXPECT_EQ(info.m_Portals[0], (PortalPair{PortalPoint{2, 6}, PortalPoint{3, 1}}));
}

// Missing members read as empty lists and zeros, so even "{}" is a (bare)
// definition; a document without portals gives a definition without portals.
TEST(MapFileForm, MissingMembersReadAsEmptyAndZero) {
    // Reading succeeds because only the form is checked. LoadFromJson refuses the same text, since
    // a moves count of 0 is not playable.
    MapInfo info(Parse("{}"));
    EXPECT_TRUE(info.m_ListMapObject.empty());
    EXPECT_TRUE(info.m_MapTarget.m_TypeNeed.empty());
    EXPECT_TRUE(info.m_MapTarget.m_Quantity.empty());
    EXPECT_EQ(info.m_MapTarget.m_Moves, 0);
    EXPECT_EQ(info.m_MapTarget.m_Star3, 0);
    EXPECT_TRUE(info.m_ListSpawn.empty());
    EXPECT_TRUE(info.m_Percent.empty());
    EXPECT_TRUE(info.m_Portals.empty());

    MapInfoOp sparse = Parse(R"({"a": [{"a":4,"b":2}], "e": []})");
    MapObject cell(sparse.a[0]);
    // The constructor takes column, row and hit points, then kind, class, colour, special type,
    // upper layer, bottom marking and the enabled flag. The class comes out as POP because that is
    // its number 0. A missing "j" leaves the cell disabled, so a document has to set it for each
    // cell that is in play.
    EXPECT_EQ(cell, MapObject(4, 2, 0, OBJECT_ID::NONE, OBJECT_TYPE::POP, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE,
                              OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, false));
    EXPECT_TRUE(MapInfo(sparse).m_Portals.empty());
}

TEST(MapFileForm, FreshObjectsHoldZerosAndEmptyLists) {
    MapObject none;
    // The comparison goes through ToOp, so it covers what a fresh object would be written as, not
    // just the flag checked below.
    EXPECT_EQ(none.ToOp(), MapObjectOp());
    EXPECT_FALSE(none.m_Enable);
    EXPECT_EQ(MapInfo().ToOp(), MapInfoOp());
    EXPECT_EQ(MapTarget().ToOp(), MapTargetOp());
}

// The refill falls back to these when a level lists no spawn kinds.
TEST(MapFileForm, DefaultSpawnIsFourPlainCandies) {
    // The count of four matters elsewhere too: a document without spawn kinds may give up to four
    // percentages and is refused with a fifth. A change to this list has to be matched by that
    // limit.
    std::vector<MapObject> spawn = MapInfo::DefaultSpawn();
    std::vector<OBJECT_COLOR> colors;
    for (const MapObject& kind : spawn) {
        EXPECT_EQ(kind.m_ID, OBJECT_ID::CANDY);
        EXPECT_EQ(kind.m_HP, 1);
        EXPECT_EQ(kind.m_Type, OBJECT_TYPE::POP);
        EXPECT_EQ(kind.m_SpecialType, OBJECT_SPECIAL_TYPE::NONE);
        EXPECT_EQ(kind.m_UpperType, OBJECT_UPPER_TYPE::NONE);
        EXPECT_TRUE(kind.m_Enable);
        colors.push_back(kind.m_Color);
    }
    // Comparing the whole list fixes the number and order of the candies as well as their colours;
    // RED and YELLOW are not part of it.
    EXPECT_EQ(colors, (std::vector<OBJECT_COLOR>{OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE,
                                                 OBJECT_COLOR::PURPLE}));
}

// Any non-zero "j" is an enabled cell, and the writer puts it back as 1.
TEST(MapFileForm, EnabledFlagReadsAnyNonZeroAndWritesOne) {
    MapInfo info(Parse(R"({"a": [{"a":0,"b":0,"j":2}, {"a":0,"b":1,"j":-1}, {"a":0,"b":2,"j":0}]})"));
    ASSERT_EQ(info.m_ListMapObject.size(), 3u);
    EXPECT_TRUE(info.m_ListMapObject[0].m_Enable);
    EXPECT_TRUE(info.m_ListMapObject[1].m_Enable);
    EXPECT_FALSE(info.m_ListMapObject[2].m_Enable);
    // The flag becomes a bool on reading, so 2 and -1 cannot be recovered. A rewritten document
    // can therefore differ from its source in "j" while meaning the same.
    MapInfoOp written = Parse(info.ToOp().ToJsonText());
    EXPECT_EQ(written.a[0].j, 1);
    EXPECT_EQ(written.a[1].j, 1);
    EXPECT_EQ(written.a[2].j, 0);
}

// Kinds and colours this game has no name for are carried through untouched.
TEST(MapFileForm, WriterEmitsMembersInLetterOrderOneRecordPerLine) {
    MapInfoOp op;
    // Designated initialisers have to follow declaration order, so the members of the record must
    // stay declared from a to j.
    MapObjectOp cell{.a = 1, .b = 2, .c = 3, .d = 1, .e = 0, .f = 5, .g = 0, .h = 1, .i = 2, .j = 1};
    op.a = {cell, cell};
    // Puts the second record in row 3, so the two lines of output can be told apart.
    op.a[1].b = 3;
    op.b.a = {cell};
    op.b.b = {9};
    op.b.c = 20;
    // op.c stays empty, yet the order check below still looks for its member, so the writer has to
    // emit empty lists too.
    op.d = {100};
    op.e = {PortalPair{PortalPoint{1, 2}, PortalPoint{1, 0}}};
    std::string text = op.ToJsonText();
    // The newline with two spaces in front and the comma with a newline behind pin the layout: the
    // record has its line to itself.
    EXPECT_NE(text.find("\n  {\"a\":1,\"b\":2,\"c\":3,\"d\":1,\"e\":0,\"f\":5,\"g\":0,\"h\":1,\"i\":2,\"j\":1},\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n  {\"a\":1,\"b\":3,"), std::string::npos) << text;
    // Outer members have a newline before them and a space after the colon, while letters inside a
    // record have neither, so each search lands on the outer member.
    std::vector<size_t> at;
    for (const char* member :
         {"\n\"a\": ", "\n\"b\": {\"a\":", "\n\"c\": ", "\n\"d\": [100]", "\n\"e\": [[[1,2],[1,0]]]"})
        at.push_back(text.find(member));
    for (size_t k = 0; k < at.size(); ++k) {
        // A failed search gives npos, the largest size_t, which would pass the order check as a
        // very late position. It has to be ruled out first.
        ASSERT_NE(at[k], std::string::npos) << "member " << k << " in\n" << text;
        if (k) {
            EXPECT_LT(at[k - 1], at[k]);
        }
    }
    // and the text is a plain JSON document that reads back to the same object
    EXPECT_EQ(Parse(text), op);
}

// The nlohmann mapping is usable directly (tools build documents with it).
TEST(MapFileForm, JsonMappingRoundTrip) {
    MapInfoOp op = Parse(R"({"a":[{"a":8,"b":8,"c":2,"d":5,"e":1,"j":1}],"b":{"a":[{"d":5,"c":1}],"b":[1],"c":9},
                              "c":[{"d":1,"f":3}],"d":[100],"e":[[[0,8],[0,1]]]})");
    nlohmann::json document = op;
    EXPECT_EQ(document["a"][0]["d"], 5);
    // Portal 0, second point, second coordinate: the exit is [0, 1], so its row is 1.
    EXPECT_EQ(document["e"][0][1][1], 1);
    EXPECT_EQ(document.get<MapInfoOp>(), op);
    // The text is valid JSON, so parsing passes and the conversion itself throws. Code that uses
    // this mapping directly has to expect LevelFormatError, whereas ParseJson hands back an empty
    // optional and a message.
    EXPECT_THROW(nlohmann::json::parse(R"({"a": 1})").get<MapInfoOp>(), LevelFormatError);
}

// A long spawn list is kept whole (only the editor shows no more than six);
// portals, holes and members the game does not know come through the file.
TEST(MapFileForm, FixtureWithPortalsAndLongSpawnList) {
    std::optional<MapInfo> info = MapInfo::LoadFromFile(Fixture("portals.json"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_ListSpawn.size(), 7u);
    EXPECT_EQ(info->m_ListSpawn[6].m_ID, OBJECT_ID::CANDY_COOLDOWN);
    // One share for each of the seven kinds: six times 15 plus 10 makes 100.
    EXPECT_EQ(info->m_Percent, (std::vector<int32_t>{15, 15, 15, 15, 15, 15, 10}));
    ASSERT_EQ(info->m_Portals.size(), 1u);
    EXPECT_EQ(info->m_Portals[0], (PortalPair{PortalPoint{1, 5}, PortalPoint{1, 3}}));
    ASSERT_EQ(info->m_ListMapObject.size(), 5u);
    EXPECT_EQ(info->m_ListMapObject[0].m_BottomType, OBJECT_BOTTOM_TYPE::PORTAL_IN);
    EXPECT_EQ(info->m_ListMapObject[2].m_BottomType, OBJECT_BOTTOM_TYPE::PORTAL_OUT);
    EXPECT_TRUE(info->m_ListMapObject[2].m_Enable);   // stored as 2
    EXPECT_FALSE(info->m_ListMapObject[3].m_Enable);  // the hole
    // NONE is 3 in this enumeration, so the hole has to store it; a cell without "e" would read as
    // POP.
    EXPECT_EQ(info->m_ListMapObject[3].m_Type, OBJECT_TYPE::NONE);
}

// --- broken documents ---------------------------------------------------------

struct BrokenCase {
    // Also becomes the suffix of the test name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // Not owned: the text has to outlive the tests, which holds for literals and for the static
    // strings in BrokenCases.
    const char* text;
    const char* problem;  // part of the reported problem
};

// Builds a list of enabled candies with one hit point. The opening bracket alone has size 1, so a
// comma goes before every record except the first. Positions are plain ints and are not checked,
// so cells off the board can be written as well.
std::string Cells(const std::vector<std::pair<int, int>>& at) {
    std::string out = "[";
    for (auto [x, y] : at) {
        if (out.size() > 1) out += ",";
        out += "{\"a\":" + std::to_string(x) + ",\"b\":" + std::to_string(y) + ",\"c\":1,\"d\":1,\"j\":1}";
    }
    return out + "]";
}

// A goal for red candies, repeated below to reach the wanted count.
const std::string kGoal = R"({"c":1,"d":1,"f":5})";

// The table is built on the first call and then shared. The strings assembled here are static
// because the table keeps only their c_str() pointers; as ordinary locals they would be destroyed
// on return and leave those pointers dangling.
const std::vector<BrokenCase>& BrokenCases() {
    // Five quantities accompany the five goals, so the counts agree and only the limit of four
    // slots is broken.
    static const std::string fiveGoals = R"({"b": {"a": [)" + kGoal + "," + kGoal + "," + kGoal + "," + kGoal + "," +
                                         kGoal + R"(], "b": [1,1,1,1,1]}})";
    static const std::string goalsWithoutQuantity = R"({"b": {"a": [)" + kGoal + "," + kGoal + R"(], "b": [10]}})";
    static const std::string quantitiesWithoutGoal = R"({"b": {"a": [], "b": [10]}})";
    // An acceptable cell comes first, so the message has to name index 1 and not simply the first
    // record.
    static const std::string offRight = "{\"a\": " + Cells({{0, 0}, {9, 0}}) + "}";
    // Row -1 is below the board and row 9 above it, so rows count upwards from 0 at the bottom to
    // 8 at the top.
    static const std::string offBottom = "{\"a\": " + Cells({{0, -1}}) + "}";
    static const std::string offTop = "{\"a\": " + Cells({{4, 9}}) + "}";
    // Another cell sits between the duplicates, and the message must name indices 0 and 2, so
    // comparing neighbours alone would not find them.
    static const std::string twice = "{\"a\": " + Cells({{2, 3}, {5, 5}, {2, 3}}) + "}";
    // Unreadable text comes first, then wrong types, numbers, portals and rules that span several
    // members. 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits; -2147483649 is one
    // below the smallest 32-bit value. Several of these fragments also leave the moves at 0, which
    // is refused too, so the problem named here has to appear in the message all the same.
    static const std::vector<BrokenCase> cases = {
        {"NotJsonAtAll", "level twelve", "not JSON"},
        {"EmptyText", "", "not JSON"},
        {"CutShort", R"({"a": [{"a": 1, )", "not JSON"},
        {"TrailingGarbage", R"({"a": []} x)", "not JSON"},
        {"TopLevelArray", "[1, 2]", "the document must be a JSON object, found an array of 2"},
        {"TopLevelNumber", "7", "the document must be a JSON object"},
        {"CellsNotAList", R"({"a": {}})", "member \"a\" must be an array, found an object"},
        {"CellsNull", R"({"a": null})", "member \"a\" must be an array, found null"},
        {"CellNotAnObject", R"({"a": [null]})", "member \"a[0]\" must be an object, found null"},
        {"ColumnAsText", R"({"a": [{"a": "3", "b": 0}]})", "member \"a[0].a\" must be an integer, found a string"},
        {"FlagAsBool", R"({"a": [{"a": 0, "b": 0, "j": true}]})",
         "member \"a[0].j\" must be an integer, found a boolean"},
        {"MovesAsFraction", R"({"b": {"c": 20.5}})", "member \"b.c\" must be an integer, found 20.5"},
        {"TargetNotAnObject", R"({"b": [20]})", "member \"b\" must be an object, found an array of 1"},
        {"GoalFieldWrongType", R"({"b": {"a": [{"d": [1]}], "b": [1]}})", "member \"b.a[0].d\" must be an integer"},
        {"QuantityWrongType", R"({"b": {"a": [{"d": 1}], "b": ["ten"]}})", "member \"b.b[0]\" must be an integer"},
        {"SpawnWrongType", R"({"c": [{"d": 1, "f": {}}]})", "member \"c[0].f\" must be an integer, found an object"},
        {"PercentWrongType", R"({"c": [{"d": 1}], "d": [50.5]})", "member \"d[0]\" must be an integer, found 50.5"},
        {"NumberTooBig", R"({"d": [4294967296]})", "member \"d[0]\" is 4294967296, outside the 32-bit integer range"},
        {"NumberTooSmall", R"({"b": {"d": -2147483649}})", "member \"b.d\" is -2147483649, outside the 32-bit"},
        {"PortalsNotAList", R"({"e": 3})", "member \"e\" must be an array, found a number"},
        {"PortalWithOnePoint", R"({"e": [[[1, 5]]]})", "member \"e[0]\" must be a portal"},
        {"PortalPointTooShort", R"({"e": [[[1, 5], [1]]]})", "member \"e[0][1]\" must be a point [column, row]"},
        {"PortalCoordinateAsText", R"({"e": [[[1, 5], [1, "3"]]]})", "member \"e[0][1][1]\" must be an integer"},
        {"CellRightOfTheBoard", offRight.c_str(), "cell a[1] at (9, 0) lies outside the 9 x 9 board"},
        {"CellBelowTheBoard", offBottom.c_str(), "cell a[0] at (0, -1) lies outside the 9 x 9 board"},
        {"CellAboveTheBoard", offTop.c_str(), "cell a[0] at (4, 9) lies outside"},
        {"CellListedTwice", twice.c_str(), "cells a[0] and a[2] both describe cell (2, 3)"},
        {"MoreGoalsThanSlots", fiveGoals.c_str(), "b.a lists 5 goals, but the goals panel has only 4 slots"},
        {"GoalWithoutQuantity", goalsWithoutQuantity.c_str(), "b.a lists 2 goals but b.b gives 1 quantity"},
        {"QuantityWithoutGoal", quantitiesWithoutGoal.c_str(), "b.a lists 0 goals but b.b gives 1 quantity"},
        {"MorePercentagesThanSpawnKinds", R"({"c": [{"d": 1, "f": 1}], "d": [50, 50]})",
         "d gives 2 spawn percentages for 1 spawn kind in c"},
        {"MorePercentagesThanDefaultCandies", R"({"d": [20, 20, 20, 20, 20]})",
         "d gives 5 spawn percentages for the 4 default spawn candies"},
        {"NegativePercentage", R"({"c": [{"d": 1}, {"d": 1}], "d": [80, -10]})",
         "spawn percentage d[1] is -10; a percentage lies between 0 and 100"},
        {"PortalEntryOffTheBoard", R"({"e": [[[1, 9], [1, 3]]]})", "portal e[0] entry (1, 9) lies outside"},
        {"PortalExitOffTheBoard", R"({"e": [[[1, 5], [-1, 3]]]})", "portal e[0] exit (-1, 3) lies outside"},
    };
    return cases;
}

// A playable document with one member set to the value under test: the
// reader checks every number against what the game can play and draw.
std::string PlayableWith(const std::string& cell, const std::string& target = R"("c": 20)",
                         const std::string& spawn = R"({"d": 1, "f": 1})") {
    // The cell under test follows a fixed green candy at (0, 0), so its index is 1 and it must use
    // another position. A target that brings its own "a" and "b" repeats those members inside the
    // object. The nlohmann parser keeps the last one, so the goals given by the test replace the
    // fixed goal and its quantity of 5.
    return R"({"a": [{"a":0,"b":0,"d":1,"f":2,"j":1}, )" + cell + R"(], "b": {"a": [{"d":1,"f":2}], "b": [5], )" +
           target + R"(}, "c": [)" + spawn + "]}";
}

struct RangeCase {
    const char* name;
    // Owned here, since texts are put together at run time and one of them contains a NUL byte,
    // where a plain C string would end.
    std::string text;
    // Searched for as a part of the message, so the wording around it is free to change.
    const char* problem;
};

std::vector<RangeCase> RangeCases() {
    // An unfinished record for the enabled cell (1, 0); each case adds its own members and the
    // closing brace.
    const std::string r = R"({"a":1,"b":0,"j":1,)";
    // Lists all 81 cells with "j" set to 0. The comma is skipped only where x + y is 0, which is
    // the first cell alone. The moves are a valid 20, so the holes are the one thing left to
    // refuse.
    std::string allHoles = R"({"a": [)";
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            allHoles += (x + y ? "," : "") + std::string("{\"a\":") + std::to_string(x) +
                        ",\"b\":" + std::to_string(y) + ",\"j\":0}";
    allHoles += R"(], "b": {"c": 20}})";
    // The extreme numbers still fit in 32 bits, so they pass the type check and must be caught by
    // the range check: -2147483648 moves gets this far, while one less already fails as a number.
    // For cards, 0 and 6 are refused and 5 is accepted further down. In the last case the JSON
    // before the NUL is complete and fills offsets 0 to 15, which puts the NUL at 16; it is
    // appended as a string because a literal converted to std::string would stop there.
    return {
        {"EmptyDocument", "{}", "moves b.c is 0"},
        {"EveryCellAHole", allHoles, "every cell of the board is a hole"},
        {"ZeroMoves", PlayableWith(r + R"("d":1})", R"("c": 0)"), "moves b.c is 0; a level has 1 to 999 moves"},
        {"NegativeMoves", PlayableWith(r + R"("d":1})", R"("c": -2147483648)"), "moves b.c is -2147483648"},
        {"HugeMoves", PlayableWith(r + R"("d":1})", R"("c": 100000)"), "moves b.c is 100000"},
        {"NegativeStarScore", PlayableWith(r + R"("d":1})", R"("c": 20, "e": -5)"), "star score b.e is -5"},
        {"UnknownKind", PlayableWith(r + R"("d":99})"), "cell a[1] has d = 99, which is no piece kind (0 to 23)"},
        {"NegativeKind", PlayableWith(r + R"("d":-1})"), "has d = -1, which is no piece kind"},
        {"UnknownClass", PlayableWith(r + R"("d":1,"e":5})"), "has e = 5, which is no piece class (0 to 3)"},
        {"ColourPastYellow", PlayableWith(r + R"("d":1,"f":2147483647})"), "has f = 2147483647, which is no colour"},
        {"UnknownSpecial", PlayableWith(r + R"("d":2,"g":5})"), "has g = 5, which is no special type"},
        {"SpecialOnAPlainCandy", PlayableWith(r + R"("d":1,"g":3})"), "special type g = 3 on a CANDY"},
        {"SpecialCandyWithoutType", PlayableWith(r + R"("d":2})"), "is a SPECIAL_CANDY without a special type"},
        {"UnknownUpperLayer", PlayableWith(r + R"("d":1,"h":7})"), "has h = 7, which is no upper layer (0 to 2)"},
        {"UnknownBottomMarking", PlayableWith(r + R"("d":1,"i":9})"), "has i = 9, which is no bottom marking"},
        {"HugeHitPoints", PlayableWith(r + R"("d":5,"c":2147483647})"), "has hit points c = 2147483647"},
        {"NegativeHitPoints", PlayableWith(r + R"("d":5,"c":-1})"), "has hit points c = -1"},
        {"CardWithoutFace", PlayableWith(r + R"("d":12,"c":0})"), "a card of face value c = 0"},
        {"CardPastFive", PlayableWith(r + R"("d":12,"c":6})"), "a card of face value c = 6"},
        {"GoalOfUnknownKind", PlayableWith(r + R"("d":1})", R"("c": 20, "a": [{"d": 40}], "b": [3])"),
         "goal b.a[0] has d = 40"},
        {"ZeroQuantity", PlayableWith(r + R"("d":1})", R"("c": 20, "a": [{"d": 1}], "b": [0])"),
         "goal quantity b.b[0] is 0"},
        {"NegativeQuantity", PlayableWith(r + R"("d":1})", R"("c": 20, "a": [{"d": 1}], "b": [-4])"),
         "goal quantity b.b[0] is -4"},
        {"SpawnOfHugeColour", PlayableWith(r + R"("d":1})", R"("c": 20)", R"({"d": 1, "f": 99})"),
         "spawn kind c[0] has f = 99"},
        {"PercentPastHundred", R"({"c": [{"d": 1}], "d": [101], "b": {"c": 20}})", "spawn percentage d[0] is 101"},
        {"TextAfterNul", std::string(R"({"b": {"c": 20}})") + std::string(1, '\0') + "junk", "a NUL byte at offset 16"},
    };
}

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// RangeCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

// Has no set-up of its own; it is the type through which TEST_P receives a RangeCase.
class UnplayableDocument : public ::testing::TestWithParam<RangeCase> {};

TEST_P(UnplayableDocument, IsRefusedNamingTheMember) {
    std::string error;
    // LoadFromJson applies the playable ranges as well as the form. ParseJson would let a document
    // such as "{}" through.
    EXPECT_EQ(MapInfoOp::LoadFromJson(GetParam().text, &error), std::nullopt) << GetParam().text;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << "reported: " << error;
}

// The lambda names each test after its case, which gives names that can be filtered on, such as
// MapFileForm/UnplayableDocument.IsRefusedNamingTheMember/ZeroMoves.
INSTANTIATE_TEST_SUITE_P(MapFileForm, UnplayableDocument, ::testing::ValuesIn(RangeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The document every case above alters is itself playable, and so are the
// ends of every range.
TEST(MapFileForm, PlayableDocumentsAtTheEndsOfTheRanges) {
    // Between them these reach kind 23, hit points 99, colour 6, card 5, 999 moves, a star score
    // of 100000000 and a quantity of 9999, along with the low ends of 1 move and a star score of
    // 0. When a limit moves, this list and RangeCases have to be changed together.
    for (const std::string& text :
         {PlayableWith(R"({"a":1,"b":0,"j":1,"d":1})"), PlayableWith(R"({"a":1,"b":0,"j":1,"d":12,"c":5})"),
          PlayableWith(R"({"a":1,"b":0,"j":1,"d":23,"c":99,"f":6,"h":2,"i":4,"e":3})"),
          PlayableWith(R"({"a":1,"b":0,"j":1,"d":2,"g":4})", R"("c": 999, "d": 0, "f": 100000000)"),
          PlayableWith(R"({"a":1,"b":0,"j":1,"d":1})", R"("c": 1, "a": [{"d": 2}], "b": [9999])")}) {
        std::string error;
        EXPECT_TRUE(MapInfoOp::LoadFromJson(text, &error)) << text << "\n" << error;
    }
}

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenDocument : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDocument, IsRefusedWithItsProblem) {
    std::string error;
    // Refusal is an empty optional with a message and not an exception, even for text that is not
    // JSON.
    EXPECT_EQ(MapInfoOp::LoadFromJson(GetParam().text, &error), std::nullopt);
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << "reported: " << error;
}

// ValuesIn copies the table, but the pointers inside the copies still refer to the literals and
// static strings behind BrokenCases.
INSTANTIATE_TEST_SUITE_P(MapFileForm, BrokenDocument, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The limits themselves are allowed: the last row and column, four goals,
// as many percentages as spawn kinds (or default candies).
TEST(MapFileForm, DocumentsAtTheLimitsAreAccepted) {
    // The quantities match the goals one for one, so the count of four is what is being tried.
    std::string fourGoals = R"({"b": {"a": [)" + kGoal + "," + kGoal + "," + kGoal + "," + kGoal +
                            R"(], "b": [1,2,3,4]}})";
    // Literals are wrapped in std::string because the elements of a braced list in a range-for
    // must all have one type. The case with 100 alone for two spawn kinds shows that fewer
    // percentages than kinds are accepted; only a surplus is refused.
    for (const std::string& text :
         {"{\"a\": " + Cells({{0, 0}, {8, 8}, {8, 0}, {0, 8}}) + "}", fourGoals,
          std::string(R"({"c": [{"d":1},{"d":1}], "d": [60, 40]})"), std::string(R"({"d": [25, 25, 25, 25]})"),
          std::string(R"({"c": [{"d":1},{"d":1}], "d": [100]})"), std::string(R"({"e": [[[0, 8], [8, 0]]]})")}) {
        std::string error;
        std::optional<MapInfoOp> op = MapInfoOp::ParseJson(text, &error);
        // Has to end the test on failure, as op is dereferenced next.
        ASSERT_TRUE(op) << text << "\n" << error;
        // Fragments of a level: only the playable ranges below may object.
        op->b.c = 20;
        // Check returns an empty string when it finds no problem. Most of these fragments list no
        // cells and still pass, whereas a document that lists all 81 cells as holes is refused.
        EXPECT_EQ(op->Check(), "") << text;
    }
}

TEST(MapFileForm, TruncatedFileIsReportedWithItsPath) {
    std::string error;
    // The file loader reports the path together with the parser's problem, so a failing level can
    // be found among many; the calls that take text have no path to report.
    EXPECT_EQ(MapInfo::LoadFromFile(Fixture("truncated.json"), &error), std::nullopt);
    EXPECT_NE(error.find(Fixture("truncated.json")), std::string::npos) << error;
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
}

}  // namespace
