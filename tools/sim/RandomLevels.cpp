/*
 * Draws a whole level document from one seeded generator in a fixed order: colour count, blocker
 * kinds, cells, portal pairs, spawn list, then goal quantities and moves. Adding, dropping or
 * moving a single draw shifts the later ones, and with them the level a known seed gives. Goals
 * are gathered while the cells are filled, so blocker and bubble goals name kinds the board holds.
 * Stray special types are put on a finished level afterwards, by a generator of their own.
 */
#include "RandomLevels.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "level/MapInfo.h"

namespace {

struct Kind {
    OBJECT_ID id;
    OBJECT_TYPE type;
    int minHp, maxHp;
    bool coloured;
};

// Every kind the factory turns into a piece, with hit points it is used with.
const std::vector<Kind>& BlockerKinds() {
    // A kind is drawn by its row, so BALLOON, with three of the 22 rows, comes up three times as
    // often as a kind with one. New or moved rows change the levels of known seeds.
    static const std::vector<Kind> kinds = {
        {OBJECT_ID::SPECIAL_CANDY, OBJECT_TYPE::POP, 1, 1, true},
        {OBJECT_ID::BALLOON, OBJECT_TYPE::POP, 1, 1, true},   // coloured balloon
        {OBJECT_ID::BALLOON, OBJECT_TYPE::POP, 1, 1, false},  // mushroom skin
        {OBJECT_ID::BALLOON, OBJECT_TYPE::POP, 3, 3, false},  // candle
        {OBJECT_ID::BALLOON_COLOR, OBJECT_TYPE::POP, 1, 1, true},
        {OBJECT_ID::WOOD_BOX, OBJECT_TYPE::BLOCK, 1, 3, false},
        {OBJECT_ID::WOOD_BOX_COLOR, OBJECT_TYPE::BLOCK, 1, 2, true},
        {OBJECT_ID::IRON_BOX, OBJECT_TYPE::BLOCK, 1, 2, false},
        {OBJECT_ID::DROP_TO_BOT, OBJECT_TYPE::DROP, 1, 1, true},
        {OBJECT_ID::GHOST, OBJECT_TYPE::BLOCK, 1, 1, false},
        {OBJECT_ID::GHOST_MOVING, OBJECT_TYPE::BLOCK, 1, 1, false},
        {OBJECT_ID::SNOW, OBJECT_TYPE::BLOCK, 1, 2, false},
        {OBJECT_ID::CARD, OBJECT_TYPE::POP, 1, 4, false},
        {OBJECT_ID::CANDY_CHANGE_COLOR, OBJECT_TYPE::POP, 1, 1, true},
        {OBJECT_ID::CANDY_COOLDOWN, OBJECT_TYPE::POP, 6, 15, true},
        {OBJECT_ID::SNOW_MAN, OBJECT_TYPE::BLOCK, 1, 3, false},
        {OBJECT_ID::BIRD_CAGE, OBJECT_TYPE::BLOCK, 1, 2, false},
        {OBJECT_ID::MUSHROOM_COLOR, OBJECT_TYPE::POP, 1, 1, true},
        {OBJECT_ID::BALLOON_TREE, OBJECT_TYPE::BLOCK, 1, 3, false},
        {OBJECT_ID::BUBBLE_TREE, OBJECT_TYPE::BLOCK, 1, 3, false},
        {OBJECT_ID::RICKSHAW, OBJECT_TYPE::BLOCK, 1, 3, false},
        {OBJECT_ID::OCTOPUS, OBJECT_TYPE::BLOCK, 1, 1, false},
    };
    return kinds;
}

}  // namespace

std::shared_ptr<MapInfo> RandomSoakLevel(uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int colours = pick(3, 6);
    // The level's colours are the values 1 to `colours`; the spawn list below covers the same
    // range, so new pieces can match those on the board.
    auto colour = [&] { return OBJECT_COLOR(pick(1, colours)); };
    auto map = std::make_shared<MapInfo>();

    // A few blocker kinds per level, as real levels have, rather than all at once.
    const auto& all = BlockerKinds();
    // Draws may repeat: with {SNOW, SNOW, CARD} two blockers in three are snow on average.
    std::vector<Kind> kinds;
    const int kindCount = pick(1, 4);
    for (int i = 0; i < kindCount; ++i) kinds.push_back(all[size_t(pick(0, int(all.size()) - 1))]);
    const int blockerShare = pick(5, 30);
    const bool portals = pick(0, 3) == 0;

    std::vector<MapObject> goals;
    // The goals panel has four slots.
    auto addGoal = [&](const MapObject& kind) {
        // Goals past the fourth are dropped, so the cells scanned first, from column 0 on, decide
        // which kinds are asked for.
        if (goals.size() >= 4) return;
        for (const MapObject& g : goals)
            if (g.m_ID == kind.m_ID && g.m_Color == kind.m_Color && g.m_HP == kind.m_HP &&
                g.m_UpperType == kind.m_UpperType && g.m_SpecialType == kind.m_SpecialType)
                return;
        goals.push_back(kind);
    };

    // Added before the cells are scanned, so the goal list is never empty and its first slot is a
    // candy.
    addGoal(MapObject(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, colour(), OBJECT_SPECIAL_TYPE::NONE,
                      OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true));
    // Column by column with one object per cell, holes included: cell (x, y) ends up at index x *
    // 9 + y, which the portal code relies on.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE;
            OBJECT_BOTTOM_TYPE bottom = OBJECT_BOTTOM_TYPE::NONE;
            if (pick(0, 99) < 7) {
                map->m_ListMapObject.emplace_back(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                                  OBJECT_SPECIAL_TYPE::NONE, upper, bottom, false);
                continue;
            }
            const int u = pick(0, 99);
            if (u < 8)
                upper = OBJECT_UPPER_TYPE::BUBBLE;
            else if (u < 11)
                upper = OBJECT_UPPER_TYPE::BASKET;
            if (y == 0 && pick(0, 2) == 0) bottom = OBJECT_BOTTOM_TYPE::DTB_FINISH;
            MapObject cell(x, y, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, colour(), OBJECT_SPECIAL_TYPE::NONE, upper,
                           bottom, true);
            // The blocker replaces the candy but keeps its upper and bottom layers, so a box may
            // sit in a bubble or on a finish cell.
            if (pick(0, 99) < blockerShare) {
                const Kind& k = kinds[size_t(pick(0, int(kinds.size()) - 1))];
                cell.m_ID = k.id;
                cell.m_Type = k.type;
                cell.m_HP = pick(k.minHp, k.maxHp);
                cell.m_Color = k.coloured ? colour() : OBJECT_COLOR::NONE;
                if (k.id == OBJECT_ID::SPECIAL_CANDY) cell.m_SpecialType = OBJECT_SPECIAL_TYPE(pick(1, 4));
                // Balloon goals keep the hit points, so a candle (3) and a mushroom skin (1) are
                // separate goals. Other kinds ask for 1: wood boxes of 1 and 3 hit points give the
                // same goal, and addGoal drops the second.
                if (pick(0, 1))
                    addGoal(MapObject(0, 0, cell.m_ID == OBJECT_ID::BALLOON ? cell.m_HP : 1, cell.m_ID, cell.m_Type,
                                      cell.m_Color, cell.m_SpecialType, OBJECT_UPPER_TYPE::NONE,
                                      OBJECT_BOTTOM_TYPE::NONE, true));
            }
            if (upper == OBJECT_UPPER_TYPE::BUBBLE && pick(0, 1))
                addGoal(MapObject(0, 0, 1, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                  OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::BUBBLE, OBJECT_BOTTOM_TYPE::NONE,
                                  true));
            map->m_ListMapObject.push_back(cell);
        }

    if (portals) {
        // Entry in an upper row, exit lower in another column, both on the board.
        const int pairs = pick(1, 2);
        for (int p = 0; p < pairs; ++p) {
            const int inX = pick(0, 8), inY = pick(3, 6);
            // A shift of 1 to 8 columns modulo 9 never lands on the entry's own column: 7 + 5 = 12
            // gives column 3. The exit row is 1 to inY - 1, below the entry and clear of the
            // finish cells in row 0.
            const int outX = (inX + pick(1, 8)) % 9, outY = pick(1, inY - 1);
            MapObject& in = map->m_ListMapObject[size_t(inX * 9 + inY)];
            MapObject& out = map->m_ListMapObject[size_t(outX * 9 + outY)];
            // Finish cells lie in row 0 alone, so what is met here is a portal of the first pair;
            // the second pair is then left out.
            if (in.m_BottomType != OBJECT_BOTTOM_TYPE::NONE || out.m_BottomType != OBJECT_BOTTOM_TYPE::NONE) continue;
            // Either end may have fallen on a hole, which becomes an enabled cell without a piece.
            in.m_Enable = out.m_Enable = true;
            in.m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_IN;
            out.m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_OUT;
            PortalPair pair;
            pair[0] = {inX, inY};
            pair[1] = {outX, outY};
            map->m_Portals.push_back(pair);
        }
    }

    for (int c = 1; c <= colours; ++c) {
        map->m_ListSpawn.emplace_back(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, OBJECT_COLOR(c),
                                      OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE,
                                      true);
        // m_Percent runs parallel to m_ListSpawn. The division drops the remainder: 3 colours get
        // 33 each, 6 get 16 each.
        map->m_Percent.push_back(100 / colours);
    }
    // Now and then a spawn entry of another matchable kind or cards.
    if (pick(0, 3) == 0) {
        const OBJECT_ID extra = std::array{OBJECT_ID::CANDY_CHANGE_COLOR, OBJECT_ID::CANDY_COOLDOWN,
                                           OBJECT_ID::CARD}[size_t(pick(0, 2))];
        map->m_ListSpawn.emplace_back(0, 0, extra == OBJECT_ID::CANDY_COOLDOWN ? 12 : 1, extra, OBJECT_TYPE::POP,
                                      extra == OBJECT_ID::CARD ? OBJECT_COLOR::NONE : colour(),
                                      OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE,
                                      true);
        // The extra entry's 5 points come off the last colour, so the sum stays the same: with 6
        // colours the last goes from 16 to 11.
        map->m_Percent.back() -= 5;
        map->m_Percent.push_back(5);
    }

    for (const MapObject& g : goals) {
        map->m_MapTarget.m_TypeNeed.push_back(g);
        map->m_MapTarget.m_Quantity.push_back(pick(2, 20));
    }
    map->m_MapTarget.m_Moves = pick(8, 30);
    map->m_MapTarget.m_Star1 = 3000;
    map->m_MapTarget.m_Star2 = 20000;
    map->m_MapTarget.m_Star3 = 60000;
    return map;
}

void AddStraySpecialTypes(MapInfo& map, uint32_t seed, int oneIn) {
    // The seed is altered so that these draws do not repeat the ones the level was built from when
    // both functions get the same seed.
    std::mt19937 rng(seed ^ 0x5eed5eedu);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (MapObject& cell : map.m_ListMapObject) {
        if (cell.m_ID == OBJECT_ID::NONE || cell.m_ID == OBJECT_ID::SPECIAL_CANDY) continue;
        // A `oneIn` of 0 or less counts as 1, which keeps the range valid and gives each piece not
        // skipped above a special type.
        if (pick(1, std::max(oneIn, 1)) == 1) cell.m_SpecialType = OBJECT_SPECIAL_TYPE(pick(1, 4));
    }
}
