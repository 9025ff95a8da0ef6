// Converting outside-format levels: the piece, cell and goal codes, the rows
// counted from the top, portals, the spawn list the conversion makes up, the
// goal-driven changes and the documents it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "level/LevelStealing.h"
#include "level/MapInfo.h"
#include "platform/Random.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using ID = OBJECT_ID;
using C = OBJECT_COLOR;

// An outside level: every cell a plain candy of code 1 on a normal cell,
// one red candy goal, moves 20, thresholds 100/200/300.
struct Outside {
    // The outer index is the row and the inner one the column, as in the outside document, so
    // candy[0] is the top row. The converted level counts y from the bottom, hence y = 8 - row
    // when a test looks a cell up again.
    std::vector<std::vector<int>> candy = std::vector<std::vector<int>>(9, std::vector<int>(9, 1));
    std::vector<std::vector<int>> tile = std::vector<std::vector<int>>(9, std::vector<int>(9, 1));
    json goals = json::array({{0, 10}});
    json portals = json::array();

    // Row from the top, column from the left.
    Outside& Piece(int column, int rowFromTop, int code) {
        // The arguments come column first but the grid is indexed row first, so Piece(3, 0, 65)
        // sets candy[0][3]. Returning the object lets calls be chained; a later call for the same
        // cell overwrites the earlier one.
        candy[size_t(rowFromTop)][size_t(column)] = code;
        return *this;
    }
    // Changes only the tile grid, so the piece on the same cell stays as it was and the two layers
    // can be set independently.
    Outside& Cell(int column, int rowFromTop, int code) {
        tile[size_t(rowFromTop)][size_t(column)] = code;
        return *this;
    }
    // Four score thresholds are written, although a converted level is expected to carry only the
    // first three. Tests that need a broken document take this one and alter the JSON.
    json Document() const {
        return json{{"candy", candy},         {"tile", tile},
                    {"win_condition", goals}, {"score_target", {100, 200, 300, 400}},
                    {"portals", portals},     {"move_limit", 20}};
    }
    // Goes through JSON text and LoadFromJson rather than filling an object directly, so each
    // conversion also exercises the parser. The random state is set right before converting, which
    // makes drawn colours repeatable for a given seed. If loading fails, the failure is recorded
    // and an empty level comes back, so the calling test carries on and should check sizes before
    // indexing.
    MapInfoOp Convert(int level = 7, uint64_t seed = 1) const {
        std::string error;
        std::optional<LevelStealing> outside = LevelStealing::LoadFromJson(Document().dump(), &error);
        EXPECT_TRUE(outside) << error;
        Random::InitState(seed);
        return outside ? outside->ToMapInfoOp(level) : MapInfoOp();
    }
};

// Finds a cell by its converted coordinates, with y counted from the bottom, so that tests do not
// depend on list order. The reference points into op.a, so the level must outlive it and must not
// be reassigned while the reference is in use.
const MapObjectOp& CellAt(const MapInfoOp& op, int x, int y) {
    for (const MapObjectOp& c : op.a)
        if (c.a == x && c.b == y) return c;
    // A miss still has to return a reference to something, so a static default cell stands in
    // after the failure has been recorded.
    static MapObjectOp none;
    ADD_FAILURE() << "no cell (" << x << ", " << y << ")";
    return none;
}

// The file form keeps kinds and colours as plain integers; the casts allow comparison with the
// enums.
ID Kind(const MapObjectOp& op) { return static_cast<ID>(op.d); }
C Colour(const MapObjectOp& op) { return static_cast<C>(op.f); }

// What one piece code must turn into. The hp value is compared with the cell's member c, and the
// rest with d, e, f and g.
struct PieceCase {
    int code;
    ID id;
    int hp;
    OBJECT_TYPE type;
    C color;
    OBJECT_SPECIAL_TYPE special;
};

}  // namespace

TEST(LevelStealing, EveryPieceCodeBecomesItsKind) {
    using T = OBJECT_TYPE;
    using S = OBJECT_SPECIAL_TYPE;
    // The position in this list decides where a code is placed: nine to a row, starting at the top
    // left. Code 92 has index 10, so it goes to column 1 of row 1 from the top and is looked up at
    // (1, 7).
    const std::vector<PieceCase> cases = {
        {2, ID::SPECIAL_CANDY, 1, T::POP, C::NONE, S::HORIZONTAL},
        {3, ID::SPECIAL_CANDY, 1, T::POP, C::NONE, S::VERTICAL},
        {5, ID::SPECIAL_CANDY, 1, T::POP, C::NONE, S::BOMB},
        {7, ID::BALLOON, 1, T::BLOCK, C::NONE, S::NONE},
        {27, ID::SNOW, 1, T::BLOCK, C::NONE, S::NONE},
        {28, ID::BIRD_CAGE, 1, T::BLOCK, C::NONE, S::NONE},
        {65, ID::CANDY, 1, T::POP, C::RED, S::NONE},
        {70, ID::SPECIAL_CANDY, 1, T::POP, C::RED, S::RAINBOW},
        {71, ID::MUSHROOM_COLOR, 1, T::BLOCK, C::RED, S::NONE},
        {76, ID::CANDY_COOLDOWN, 1, T::POP, C::RED, S::NONE},
        {92, ID::BIRD_CAGE, 1, T::BLOCK, C::RED, S::NONE},
        {96, ID::BALLOON_COLOR, 1, T::BLOCK, C::RED, S::NONE},
        {129, ID::CANDY, 1, T::POP, C::YELLOW, S::NONE},
        {134, ID::SPECIAL_CANDY, 1, T::POP, C::YELLOW, S::RAINBOW},
        {135, ID::MUSHROOM_COLOR, 1, T::BLOCK, C::YELLOW, S::NONE},
        {140, ID::CANDY_COOLDOWN, 1, T::POP, C::YELLOW, S::NONE},
        {156, ID::BIRD_CAGE, 1, T::BLOCK, C::YELLOW, S::NONE},
        {160, ID::BALLOON_COLOR, 1, T::BLOCK, C::YELLOW, S::NONE},
        {193, ID::CANDY, 1, T::POP, C::BLUE, S::NONE},
        {198, ID::SPECIAL_CANDY, 1, T::POP, C::BLUE, S::RAINBOW},
        {199, ID::MUSHROOM_COLOR, 1, T::BLOCK, C::BLUE, S::NONE},
        {204, ID::CANDY_COOLDOWN, 1, T::POP, C::BLUE, S::NONE},
        {220, ID::BIRD_CAGE, 1, T::BLOCK, C::BLUE, S::NONE},
        {224, ID::BALLOON_COLOR, 1, T::BLOCK, C::BLUE, S::NONE},
        {257, ID::CANDY, 1, T::POP, C::GREEN, S::NONE},
        {263, ID::MUSHROOM_COLOR, 1, T::BLOCK, C::GREEN, S::NONE},
        {268, ID::CANDY_COOLDOWN, 1, T::POP, C::GREEN, S::NONE},
        {284, ID::BIRD_CAGE, 1, T::BLOCK, C::GREEN, S::NONE},
        {288, ID::BALLOON_COLOR, 1, T::BLOCK, C::GREEN, S::NONE},
        {321, ID::CANDY, 1, T::POP, C::PURPLE, S::NONE},
        {327, ID::MUSHROOM_COLOR, 1, T::BLOCK, C::PURPLE, S::NONE},
        {332, ID::CANDY_COOLDOWN, 1, T::POP, C::PURPLE, S::NONE},
        {348, ID::BIRD_CAGE, 1, T::BLOCK, C::ORANGE, S::NONE},
        {352, ID::BALLOON_COLOR, 1, T::BLOCK, C::PURPLE, S::NONE},
        {391, ID::MUSHROOM_COLOR, 1, T::BLOCK, C::ORANGE, S::NONE},
        {412, ID::BIRD_CAGE, 1, T::BLOCK, C::PURPLE, S::NONE},
        {522, ID::WOOD_BOX, 1, T::BLOCK, C::NONE, S::NONE},
        {523, ID::DROP_TO_BOT, 1, T::BLOCK, C::BLUE, S::NONE},
        {539, ID::SNOW_MAN, 1, T::BLOCK, C::NONE, S::NONE},
        {541, ID::GHOST, 1, T::BLOCK, C::NONE, S::NONE},
        {545, ID::CARD, 1, T::POP, C::NONE, S::NONE},
        {547, ID::BUBBLE_TREE, 1, T::BLOCK, C::NONE, S::NONE},
        {586, ID::WOOD_BOX_COLOR, 1, T::BLOCK, C::RED, S::NONE},
        {650, ID::WOOD_BOX_COLOR, 1, T::BLOCK, C::YELLOW, S::NONE},
        {714, ID::WOOD_BOX_COLOR, 1, T::BLOCK, C::BLUE, S::NONE},
        {778, ID::WOOD_BOX_COLOR, 1, T::BLOCK, C::GREEN, S::NONE},
        {842, ID::WOOD_BOX_COLOR, 1, T::BLOCK, C::PURPLE, S::NONE},
        {906, ID::WOOD_BOX_COLOR, 1, T::BLOCK, C::ORANGE, S::NONE},
        {970, ID::IRON_BOX, 1, T::BLOCK, C::NONE, S::NONE},
        {1031, ID::BALLOON, 2, T::BLOCK, C::NONE, S::NONE},
        {1034, ID::WOOD_BOX, 2, T::BLOCK, C::NONE, S::NONE},
        {1035, ID::DROP_TO_BOT, 1, T::BLOCK, C::GREEN, S::NONE},
        {1053, ID::GHOST, 2, T::BLOCK, C::NONE, S::NONE},
        {1057, ID::CARD, 2, T::POP, C::NONE, S::NONE},
        {1058, ID::BALLOON_TREE, 1, T::BLOCK, C::NONE, S::NONE},
        {1059, ID::OCTOPUS, 1, T::BLOCK, C::NONE, S::NONE},
        {1060, ID::BALLOON, 3, T::BLOCK, C::NONE, S::NONE},
        {1061, ID::RICKSHAW, 1, T::BLOCK, C::NONE, S::NONE},
        {1546, ID::WOOD_BOX, 3, T::BLOCK, C::NONE, S::NONE},
        {1547, ID::DROP_TO_BOT, 1, T::BLOCK, C::ORANGE, S::NONE},
        {2058, ID::WOOD_BOX, 4, T::BLOCK, C::NONE, S::NONE},
        {2059, ID::DROP_TO_BOT, 1, T::BLOCK, C::PURPLE, S::NONE},
        {2570, ID::WOOD_BOX, 5, T::BLOCK, C::NONE, S::NONE},
        {8733, ID::GHOST_MOVING, 1, T::BLOCK, C::NONE, S::NONE},
        {9250, ID::BALLOON_TREE, 1, T::BLOCK, C::NONE, S::NONE},
        // Codes without an entry (0 and 1 included) are plain candies coloured at play time.
        {0, ID::CANDY, 1, T::POP, C::NONE, S::NONE},
        {1, ID::CANDY, 1, T::POP, C::NONE, S::NONE},
        {66, ID::CANDY, 1, T::POP, C::NONE, S::NONE},
        {99999, ID::CANDY, 1, T::POP, C::NONE, S::NONE},
    };
    // The codes share one 9 x 9 board, so a table of more than 81 entries would write past the
    // grid. This stops the test before that happens.
    ASSERT_LE(cases.size(), 81u);
    Outside level;
    // Goals can make the conversion replace pieces that have no entry of their own, such as codes
    // 66 and 99999 here. Without goals, the result depends on the piece code alone.
    level.goals = json::array();
    for (size_t i = 0; i < cases.size(); ++i) level.Piece(int(i % 9), int(i / 9), cases[i].code);
    MapInfoOp op = level.Convert();
    for (size_t i = 0; i < cases.size(); ++i) {
        const PieceCase& c = cases[i];
        SCOPED_TRACE("piece code " + std::to_string(c.code));
        // Undoes the placement above: row i / 9 from the top is y = 8 - i / 9 from the bottom.
        const MapObjectOp& cell = CellAt(op, int(i % 9), 8 - int(i / 9));
        EXPECT_EQ(Kind(cell), c.id);
        EXPECT_EQ(cell.c, c.hp);
        EXPECT_EQ(static_cast<OBJECT_TYPE>(cell.e), c.type);
        EXPECT_EQ(Colour(cell), c.color);
        EXPECT_EQ(static_cast<OBJECT_SPECIAL_TYPE>(cell.g), c.special);
    }
}

TEST(LevelStealing, CellCodesGiveHolesLayersAndFinishMarkings) {
    using U = OBJECT_UPPER_TYPE;
    using B = OBJECT_BOTTOM_TYPE;
    struct Case {
        int code;
        bool enabled;
        U upper;
        B bottom;
    };
    // Code 0 is the one that makes a hole. The upper layer and the finish marking are independent,
    // so 37 gives both a basket and a finish, while 33 gives only the finish. Codes without an
    // entry, such as 34 and 70000, give a normal enabled cell rather than an error.
    const std::vector<Case> cases = {
        {0, false, U::NONE, B::NONE},
        {1, true, U::NONE, B::NONE},
        {4, true, U::NONE, B::NONE},
        {5, true, U::BASKET, B::NONE},
        {6, true, U::NONE, B::NONE},
        {32, true, U::NONE, B::NONE},
        {33, true, U::NONE, B::DTB_FINISH},
        {37, true, U::BASKET, B::DTB_FINISH},
        {61, true, U::BASKET, B::DTB_FINISH},
        {65539, true, U::BUBBLE, B::NONE},
        {65547, true, U::BUBBLE, B::NONE},
        {65563, true, U::BUBBLE, B::NONE},
        {65571, true, U::BUBBLE, B::DTB_FINISH},
        {34, true, U::NONE, B::NONE},
        {70000, true, U::NONE, B::NONE},
    };
    Outside level;
    for (size_t i = 0; i < cases.size(); ++i) level.Cell(int(i % 9), int(i / 9), cases[i].code);
    MapInfoOp op = level.Convert();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("cell code " + std::to_string(cases[i].code));
        const MapObjectOp& cell = CellAt(op, int(i % 9), 8 - int(i / 9));
        // Only zero or non-zero matters for j in this check, so it does not pin the exact number
        // used for an enabled cell.
        EXPECT_EQ(cell.j != 0, cases[i].enabled);
        EXPECT_EQ(static_cast<U>(cell.h), cases[i].upper);
        EXPECT_EQ(static_cast<B>(cell.i), cases[i].bottom);
    }
}

TEST(LevelStealing, RowsCountFromTheTopAndAreListedTopFirst) {
    Outside level;
    // One piece in the top row and one in the bottom row, in different columns and colours, so
    // that a missing flip or swapped axes would show up.
    level.Piece(3, 0, 65).Piece(0, 8, 193);
    MapInfoOp op = level.Convert();
    ASSERT_EQ(op.a.size(), 81u);
    EXPECT_EQ(Colour(CellAt(op, 3, 8)), C::RED);
    EXPECT_EQ(Colour(CellAt(op, 0, 0)), C::BLUE);
    // Top row first, left to right.
    EXPECT_EQ(op.a[0].a, 0);
    // The list index is (8 - y) * 9 + x: index 0 is (0, 8), index 9 opens the second row at (0,
    // 7), and index 80 is (8, 0).
    EXPECT_EQ(op.a[0].b, 8);
    EXPECT_EQ(op.a[1].a, 1);
    EXPECT_EQ(op.a[9].b, 7);
    EXPECT_EQ(op.a[80].a, 8);
    EXPECT_EQ(op.a[80].b, 0);
    EXPECT_EQ(op.b.c, 20);
    // The document gives 100, 200, 300 and 400; the first three are expected, in their original
    // order.
    EXPECT_EQ((std::vector<int32_t>{op.b.d, op.b.e, op.b.f}), (std::vector<int32_t>{100, 200, 300}));
}

TEST(LevelStealing, PortalsMarkTheirCellsWithRowsFromTheTop) {
    Outside level;
    // Each portal is an entry followed by an exit, and each point is a column followed by a row
    // from the top. So {2, 0} becomes (2, 8) and {2, 8} becomes (2, 0), while row 4 is the middle
    // row and keeps its number.
    level.portals = json::array({{{2, 0}, {2, 8}}, {{5, 3}, {6, 4}}});
    level.Cell(6, 4, 33);  // a finish cell keeps its marking even as a portal exit
    MapInfoOp op = level.Convert();
    EXPECT_EQ(static_cast<OBJECT_BOTTOM_TYPE>(CellAt(op, 2, 8).i), OBJECT_BOTTOM_TYPE::PORTAL_IN);
    EXPECT_EQ(static_cast<OBJECT_BOTTOM_TYPE>(CellAt(op, 2, 0).i), OBJECT_BOTTOM_TYPE::PORTAL_OUT);
    EXPECT_EQ(static_cast<OBJECT_BOTTOM_TYPE>(CellAt(op, 5, 5).i), OBJECT_BOTTOM_TYPE::PORTAL_IN);
    EXPECT_EQ(static_cast<OBJECT_BOTTOM_TYPE>(CellAt(op, 6, 4).i), OBJECT_BOTTOM_TYPE::DTB_FINISH);
    ASSERT_EQ(op.e.size(), 2u);
    EXPECT_EQ(op.e[0], (PortalPair{PortalPoint{2, 8}, PortalPoint{2, 0}}));
    // The second pair stays in the portal list even though its exit cell shows the finish marking,
    // so the list, not the markings, tells where portals lead.
    EXPECT_EQ(op.e[1], (PortalPair{PortalPoint{5, 5}, PortalPoint{6, 4}}));

    // A cell that two portals name takes the marking of the later one.
    Outside twice;
    // Row 5 from the top is y = 3. That cell is the exit of the first portal and the entry of the
    // second, so the entry marking is the one that remains.
    twice.portals = json::array({{{1, 1}, {1, 5}}, {{1, 5}, {1, 7}}});
    op = twice.Convert();
    EXPECT_EQ(static_cast<OBJECT_BOTTOM_TYPE>(CellAt(op, 1, 3).i), OBJECT_BOTTOM_TYPE::PORTAL_IN);
}

TEST(LevelStealing, GoalCodesBecomeGoalKinds) {
    struct Case {
        int code;
        ID id;
        int hp;
        C color;
        OBJECT_SPECIAL_TYPE special;
        OBJECT_UPPER_TYPE upper;
    };
    using S = OBJECT_SPECIAL_TYPE;
    using U = OBJECT_UPPER_TYPE;
    // Goal codes are numbered separately from piece codes: 5 is an orange candy goal here but a
    // bomb piece on the board. Goals for something on the upper layer, 7 and 16, have no kind and
    // are told apart by their upper type alone. Codes such as 25 and 51 still give a goal, with
    // everything left at NONE.
    const std::vector<Case> cases = {
        {0, ID::CANDY, 1, C::RED, S::NONE, U::NONE},
        {5, ID::CANDY, 1, C::ORANGE, S::NONE, U::NONE},
        {6, ID::NONE, 1, C::NONE, S::NONE, U::NONE},
        {7, ID::NONE, 1, C::NONE, S::NONE, U::BUBBLE},
        {8, ID::DROP_TO_BOT, 1, C::BLUE, S::NONE, U::NONE},
        {12, ID::DROP_TO_BOT, 1, C::RED, S::NONE, U::NONE},
        {15, ID::SPECIAL_CANDY, 1, C::NONE, S::VERTICAL, U::NONE},
        {16, ID::NONE, 1, C::NONE, S::NONE, U::BASKET},
        {17, ID::SPECIAL_CANDY, 1, C::NONE, S::RAINBOW, U::NONE},
        {19, ID::SPECIAL_CANDY, 1, C::NONE, S::BOMB, U::NONE},
        {25, ID::NONE, 1, C::NONE, S::NONE, U::NONE},
        {30, ID::SNOW, 1, C::NONE, S::NONE, U::NONE},
        {33, ID::BIRD_CAGE, 1, C::NONE, S::NONE, U::NONE},
        {36, ID::CANDY_CHANGE_COLOR, 1, C::RED, S::NONE, U::NONE},
        {41, ID::CANDY_CHANGE_COLOR, 1, C::ORANGE, S::NONE, U::NONE},
        {44, ID::NONE, 1, C::NONE, S::NONE, U::NONE},
        {47, ID::CARD, 1, C::NONE, S::NONE, U::NONE},
        {48, ID::BALLOON, 2, C::NONE, S::NONE, U::NONE},
        {49, ID::BALLOON, 3, C::NONE, S::NONE, U::NONE},
        {50, ID::IRON_BOX, 1, C::NONE, S::NONE, U::NONE},
        {51, ID::NONE, 1, C::NONE, S::NONE, U::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("goal code " + std::to_string(c.code));
        Outside level;
        // A level with a single goal per code keeps the results apart. The quantity 9 must arrive
        // unchanged in op.b.b, which runs parallel to the goal list op.b.a.
        level.goals = json::array({{c.code, 9}});
        MapInfoOp op = level.Convert();
        ASSERT_EQ(op.b.a.size(), 1u);
        const MapObjectOp& g = op.b.a[0];
        EXPECT_EQ(Kind(g), c.id);
        EXPECT_EQ(g.c, c.hp);
        EXPECT_EQ(Colour(g), c.color);
        EXPECT_EQ(static_cast<S>(g.g), c.special);
        EXPECT_EQ(static_cast<U>(g.h), c.upper);
        EXPECT_EQ(g.j, 1);
        EXPECT_EQ(op.b.b, (std::vector<int32_t>{9}));
    }
}

TEST(LevelStealing, SpawnListFromTheLevelsColoursAndExtraKinds) {
    // Reduces the spawn list to kind and colour in list order, so that order is part of the
    // comparison.
    auto kinds = [](const MapInfoOp& op) {
        std::vector<std::pair<ID, C>> out;
        for (const MapObjectOp& s : op.c) out.push_back({Kind(s), Colour(s)});
        return out;
    };
    {
        SCOPED_TRACE("nothing coloured: four default candies at 25 %");
        Outside level;
        level.goals = json::array({{14, 5}});  // wood boxes: no colour, no extra kind
        MapInfoOp op = level.Convert();
        EXPECT_EQ(kinds(op),
                  (std::vector<std::pair<ID, C>>{
                      {ID::CANDY, C::BLUE}, {ID::CANDY, C::GREEN}, {ID::CANDY, C::RED}, {ID::CANDY, C::YELLOW}}));
        EXPECT_EQ(op.d, (std::vector<int32_t>{25, 25, 25, 25}));
    }
    {
        SCOPED_TRACE("two colours and one extra kind on level 7: 22 % each, the rest to the last");
        Outside level;
        level.Piece(0, 0, 65).Piece(1, 0, 193);         // red, blue
        level.goals = json::array({{34, 3}, {0, 10}});  // ghosts (none on the board), red candies
        // Red and blue come from the level, and two more colours are drawn to reach four. The
        // drawn ones depend on the seed, so several seeds are tried, and the checks ask only that
        // the four colours differ.
        for (uint64_t seed : {1, 2, 3}) {
            MapInfoOp op = level.Convert(7, seed);
            ASSERT_EQ(op.c.size(), 5u);
            EXPECT_EQ(Colour(op.c[0]), C::RED);
            EXPECT_EQ(Colour(op.c[1]), C::BLUE);
            std::vector<C> colours;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(Kind(op.c[size_t(i)]), ID::CANDY);
                colours.push_back(Colour(op.c[size_t(i)]));
            }
            // std::unique only notices equal neighbours, so the colours have to be sorted first.
            // It returns the end iterator when nothing repeats.
            std::sort(colours.begin(), colours.end());
            EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end()) << "a colour drawn twice";
            EXPECT_EQ(Kind(op.c[4]), ID::GHOST);
            // Four candies at 22 make 88, and the last entry, the ghost, takes the remaining 12 so
            // that the sum is 100.
            EXPECT_EQ(op.d, (std::vector<int32_t>{22, 22, 22, 22, 12}));
        }
    }
    {
        SCOPED_TRACE("level 5 gives an extra kind 20 %");
        Outside level;
        // Four colours are already on the board, so none has to be drawn. With 20 going to the
        // extra kind, the remaining 80 is split into 20 for each candy.
        level.Piece(0, 0, 65).Piece(1, 0, 193).Piece(2, 0, 257).Piece(3, 0, 321);
        level.goals = json::array({{35, 2}});
        MapInfoOp op = level.Convert(5);
        EXPECT_EQ(op.d, (std::vector<int32_t>{20, 20, 20, 20, 20}));
    }
    {
        SCOPED_TRACE("three colours with count-down candies: 23 % and 2 %");
        Outside level;
        // The count-down piece is blue like the candy beside it, so the board still has three
        // colours and a fourth is drawn.
        level.Piece(0, 0, 65).Piece(1, 0, 193).Piece(2, 0, 204);  // red, blue, a blue count-down
        level.Piece(3, 0, 257);                                   // green
        MapInfoOp op = level.Convert();
        ASSERT_EQ(op.c.size(), 8u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Kind(op.c[size_t(i)]), ID::CANDY);
        // A single blue count-down candy on the board brings in count-down candies of all four
        // spawn colours, listed in the same order as the plain ones. That is why entry i has the
        // colour of entry i - 4. The shares add up to 4 * 23 + 4 * 2 = 100.
        for (int i = 4; i < 8; ++i) {
            EXPECT_EQ(Kind(op.c[size_t(i)]), ID::CANDY_COOLDOWN);
            EXPECT_EQ(Colour(op.c[size_t(i)]), Colour(op.c[size_t(i - 4)]));
        }
        EXPECT_EQ(op.d, (std::vector<int32_t>{23, 23, 23, 23, 2, 2, 2, 2}));
    }
    {
        SCOPED_TRACE("balloons from a balloon tree: no extra kind");
        Outside level;
        // Five balloons stand on the board and the goal wants 20, so the others have to come from
        // somewhere. The tree counts as that source, and balloons stay out of the spawn list.
        for (int x = 0; x < 5; ++x) level.Piece(x, 2, 7);
        level.Piece(8, 8, 1058);
        level.goals = json::array({{13, 20}});
        MapInfoOp op = level.Convert();
        for (const MapObjectOp& s : op.c) EXPECT_NE(Kind(s), ID::BALLOON);
        Outside without = level;
        // Overwrites the tree with a plain piece. The same shortage of balloons now has to be met
        // by the spawn list, where the extra kind comes last.
        without.Piece(8, 8, 1);
        op = without.Convert();
        ASSERT_FALSE(op.c.empty());
        EXPECT_EQ(Kind(op.c.back()), ID::BALLOON);
    }
}

TEST(LevelStealing, GoalsForColouredBlockersTakeOverAGroupOfUnnamedPieces) {
    Outside level;
    level.Piece(0, 0, 65).Piece(1, 0, 193);  // red, blue
    // Three cells of code 900 and two of code 901, the rest code 1.
    level.Piece(0, 4, 900).Piece(1, 4, 900).Piece(2, 4, 900).Piece(5, 5, 901).Piece(6, 5, 901);
    level.Cell(1, 4, 65539);               // its bubble stays
    level.goals = json::array({{32, 4}});  // coloured wood boxes: 4 wanted, 0 on the board
    level.Piece(8, 8, 714);                // one is there: 3 missing
    MapInfoOp op = level.Convert();
    for (int x = 0; x < 3; ++x) {
        const MapObjectOp& cell = CellAt(op, x, 4);
        // Kind, type and colour must change together: a plain candy is POP without a colour,
        // whereas the box must be BLOCK with one. The goal names no colour, so the test accepts
        // any except NONE.
        EXPECT_EQ(Kind(cell), ID::WOOD_BOX_COLOR);
        EXPECT_EQ(static_cast<OBJECT_TYPE>(cell.e), OBJECT_TYPE::BLOCK);
        EXPECT_NE(Colour(cell), C::NONE);
    }
    // The bubble comes from the cell code, not the piece code, so replacing the piece must leave
    // it in place.
    EXPECT_EQ(static_cast<OBJECT_UPPER_TYPE>(CellAt(op, 1, 4).h), OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_EQ(Kind(CellAt(op, 5, 3)), ID::CANDY);  // the other group is left alone

    // With no group of exactly the number missing, the first smaller one.
    Outside smaller = level;
    // This replaces the wood box goal, so the box of code 714 no longer counts towards anything.
    // Two balloons are missing and code 901 has exactly two cells, so it is taken even though code
    // 900 comes earlier on the board and has more cells.
    smaller.goals = json::array({{46, 2}});  // coloured balloons, 2 missing: code 900 has 3, code 901 has 2
    op = smaller.Convert();
    EXPECT_EQ(Kind(CellAt(op, 5, 3)), ID::BALLOON_COLOR);
    EXPECT_EQ(Kind(CellAt(op, 0, 4)), ID::CANDY);
}

TEST(LevelStealing, ChangeColourGoalTurnsAllButTheLargestGroup) {
    Outside level;
    level.Piece(0, 4, 900).Piece(1, 4, 900).Piece(7, 7, 901);  // plus 78 cells of code 1
    level.goals = json::array({{36, 5}});
    MapInfoOp op = level.Convert();
    EXPECT_EQ(Kind(CellAt(op, 3, 3)), ID::CANDY);  // code 1 is the largest group
    // These are the three cells outside the largest group: two of code 900 and one of code 901,
    // whose row 7 from the top is y = 1. They turn although the goal asks for 5, so the change
    // follows the groups and not the wanted amount.
    for (auto [x, y] : {std::pair{0, 4}, std::pair{1, 4}, std::pair{7, 1}}) {
        const MapObjectOp& cell = CellAt(op, x, y);
        EXPECT_EQ(Kind(cell), ID::CANDY_CHANGE_COLOR);
        EXPECT_NE(Colour(cell), C::NONE);
    }
}

// A board of nothing but unnamed pieces with a coloured-blocker goal: the
// colours come from the four default candies.
TEST(LevelStealing, UncolouredLevelStillColoursTheBlockersItMakes) {
    Outside level;
    level.Piece(0, 0, 900).Piece(1, 0, 900);
    level.goals = json::array({{31, 2}});  // mushrooms, colour left open
    MapInfoOp op = level.Convert();
    for (int x = 0; x < 2; ++x) {
        const MapObjectOp& cell = CellAt(op, x, 8);
        EXPECT_EQ(Kind(cell), ID::MUSHROOM_COLOR);
        C c = Colour(cell);
        // The seed decides which of the four colours is drawn, so the test checks membership
        // instead of a fixed colour.
        EXPECT_TRUE(c == C::BLUE || c == C::GREEN || c == C::RED || c == C::YELLOW) << int(c);
    }
    // Colouring the new blockers must not count as the level having colours of its own; the spawn
    // list stays at the four default candies.
    EXPECT_EQ(op.d, (std::vector<int32_t>{25, 25, 25, 25}));
}

TEST(LevelStealing, ConvertedLevelIsASoundDocument) {
    Outside level;
    level.portals = json::array({{{4, 2}, {4, 6}}});
    // Holes in two top corners and a portal pair put the less ordinary cell data through the
    // checks too.
    level.Cell(0, 0, 0).Cell(8, 0, 0);
    MapInfoOp op = level.Convert();
    // Check returns a description of the problem, so an empty string means that none was found.
    EXPECT_EQ(op.Check(), "");
    std::string error;
    // Writing and reading back must give an equal level, which also shows that the loader accepts
    // what the converter produces.
    std::optional<MapInfoOp> again = MapInfoOp::LoadFromJson(op.ToJsonText(), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, op);
}

TEST(LevelStealing, BrokenDocumentsAreRefusedNamingMemberAndProblem) {
    struct Case {
        const char* name;
        // Receives the document by value and returns the altered copy, so no case can affect
        // another.
        std::function<json(json)> change;
        std::string text;  // used instead of the document when set
        std::vector<std::string> said;
    };
    // A case has either a change or a text. The members named in messages are indexed row first,
    // so d["candy"][2][5] is reported as candy[2][5]. Negative codes are refused, unlike unknown
    // positive ones, which convert to plain pieces or cells.
    const std::vector<Case> cases = {
        {"not JSON", nullptr, "{\"candy\": [", {"not JSON"}},
        {"not an object", nullptr, "[1, 2]", {"JSON object"}},
        {"missing candy",
         [](json d) {
             d.erase("candy");
             return d;
         },
         "",
         {"\"candy\"", "missing"}},
        {"missing move_limit",
         [](json d) {
             d.erase("move_limit");
             return d;
         },
         "",
         {"\"move_limit\"", "missing"}},
        {"short row",
         [](json d) {
             d["candy"][3].erase(0);
             return d;
         },
         "",
         {"\"candy[3]\"", "8 entries", "9"}},
        {"long tile row",
         [](json d) {
             d["tile"][0].push_back(1);
             return d;
         },
         "",
         {"\"tile[0]\"", "10 entries"}},
        {"too few rows",
         [](json d) {
             d["tile"].erase(8);
             return d;
         },
         "",
         {"\"tile\"", "8 rows"}},
        {"text as a code",
         [](json d) {
             d["candy"][2][5] = "red";
             return d;
         },
         "",
         {"\"candy[2][5]\"", "integer"}},
        {"negative piece code",
         [](json d) {
             d["candy"][1][1] = -4;
             return d;
         },
         "",
         {"\"candy[1][1]\"", "-4", "piece code"}},
        {"negative cell code",
         [](json d) {
             d["tile"][0][8] = -1;
             return d;
         },
         "",
         {"\"tile[0][8]\"", "cell code"}},
        {"negative goal code",
         [](json d) {
             d["win_condition"][0][0] = -2;
             return d;
         },
         "",
         {"\"win_condition[0][0]\"", "goal code"}},
        {"goal not a pair",
         [](json d) {
             d["win_condition"][0] = json::array({1});
             return d;
         },
         "",
         {"\"win_condition[0]\"", "pair"}},
        {"zero quantity",
         [](json d) {
             d["win_condition"][0][1] = 0;
             return d;
         },
         "",
         {"\"win_condition[0][1]\"", "above 0"}},
        {"two thresholds",
         [](json d) {
             // Four thresholds are accepted elsewhere, so the rule is a minimum of three and two
             // fall short.
             d["score_target"] = json::array({1, 2});
             return d;
         },
         "",
         {"\"score_target\"", "three"}},
        {"portal off the board",
         [](json d) {
             // Rows run from 0 to 8, so 9 is the first one off the board. The message must point
             // to portals[0][1], the second point of the first pair.
             d["portals"] = json::array({{{2, 0}, {2, 9}}});
             return d;
         },
         "",
         {"\"portals[0][1]\"", "off the"}},
        {"no moves",
         [](json d) {
             d["move_limit"] = 0;
             return d;
         },
         "",
         {"\"move_limit\"", "at least one move"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases with a text have no change function, and calling an empty std::function would
        // throw, so the text is tested first.
        std::string text = c.text.empty() ? c.change(Outside().Document()).dump() : c.text;
        std::string error;
        EXPECT_FALSE(LevelStealing::LoadFromJson(text, &error));
        // The reason has to fit on a single line, whatever was wrong with the document.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        for (const std::string& piece : c.said) EXPECT_NE(error.find(piece), std::string::npos) << error;
    }
    // Rows after the ninth are dropped unread; portals may be left out.
    json extra = Outside().Document();
    // This tenth row is too short and holds text, either of which would be refused in the first
    // nine rows. Loading succeeds only if the row is never looked at.
    extra["candy"].push_back(json::array({"anything"}));
    extra.erase("portals");
    std::string error;
    EXPECT_TRUE(LevelStealing::LoadFromJson(extra.dump(), &error)) << error;
}

TEST(LevelStealing, FindsOutsideFilesByLevelNumberAndWritesTheLevel) {
    fs::path dir = MakeTempFolder("tapfall-stealing");
    fs::create_directories(dir / "in");
    {
        // One file has no extension and the other ends in .json, so both accepted names are
        // covered. Each stream is a temporary that closes at the end of its statement, so the
        // content is on disk before anything reads it.
        std::ofstream(dir / "in" / "level_3") << Outside().Document().dump();
        std::ofstream(dir / "in" / "level_4.json") << "{broken";
    }
    // The folder part and the .json ending are ignored. The name must start with "level_" followed
    // by a number above 0, so "level_0" and a bare "12.json" give nothing.
    EXPECT_EQ(LevelStealing::LevelNumberOfFile("x/level_12.json"), 12);
    EXPECT_EQ(LevelStealing::LevelNumberOfFile("level_7"), 7);
    EXPECT_EQ(LevelStealing::LevelNumberOfFile("level_.json"), std::nullopt);
    EXPECT_EQ(LevelStealing::LevelNumberOfFile("12.json"), std::nullopt);
    EXPECT_EQ(LevelStealing::LevelNumberOfFile("level_0"), std::nullopt);

    // The source folder is a static setting shared with other tests, as is the level folder set
    // further down; both are changed again at the end.
    LevelStealing::SetSourceFolder((dir / "in").string());
    std::string error;
    std::optional<LevelStealing> three = LevelStealing::GetLevelInfo(3, &error);
    ASSERT_TRUE(three) << error;
    // Level 4 exists but cannot be parsed, while level 5 has no file at all. Both give nothing,
    // and the error must name the file concerned in either case.
    EXPECT_FALSE(LevelStealing::GetLevelInfo(4, &error));
    EXPECT_NE(error.find("level_4.json"), std::string::npos) << error;
    EXPECT_FALSE(LevelStealing::GetLevelInfo(5, &error));
    EXPECT_NE(error.find("level_5"), std::string::npos) << error;

    MapInfo::SetLevelFolder((dir / "out").string());
    // Converts and saves in one call. The result goes to the folder set through MapInfo, under the
    // game's own naming, so level_3 becomes 3.json.
    ASSERT_TRUE(three->Convert(3, &error)) << error;
    std::optional<MapInfoOp> written = MapInfoOp::Load((dir / "out" / "3.json").string(), &error);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(written->a.size(), 81u);
    // The settings are moved off the temporary folder before it is deleted, so that later tests do
    // not look for levels in a folder that is gone.
    MapInfo::SetLevelFolder("");
    LevelStealing::SetSourceFolder("MapStealing");
    fs::remove_all(dir);
}
