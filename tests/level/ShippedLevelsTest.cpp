// The level documents shipped in assets/maps: each one loads cleanly and is
// a level a player can actually finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "level/MapInfo.h"
#include "platform/Archive.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/GameManager.h"

namespace fs = std::filesystem;

namespace {

fs::path MapsFolder() { return fs::path(TAPFALL_SOURCE_DIR) / "assets" / "maps"; }

std::vector<std::string> ShippedNames() {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(MapsFolder()))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// How many of a blocker goal's pieces the level starts with.
int OnBoard(const MapInfo& info, const MapObject& goal) {
    int count = 0;
    for (const MapObject& cell : info.m_ListMapObject) {
        if (!cell.m_Enable) continue;
        if (goal.m_UpperType != OBJECT_UPPER_TYPE::NONE) {
            count += cell.m_UpperType == goal.m_UpperType;
        } else if (cell.m_ID == goal.m_ID) {
            if (goal.m_ID == OBJECT_ID::BALLOON) {
                // the goal's HP names the balloon variant: 1 mushroom, 2 balloon, 3 candle
                int variant = cell.m_HP == 3 ? 3 : (cell.m_HP == 1 && cell.m_Color == OBJECT_COLOR::NONE ? 1 : 2);
                count += variant == goal.m_HP;
            } else {
                count += 1;
            }
        }
    }
    return count;
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { Engine::Reset(); }
    std::string Path() const { return (MapsFolder() / (GetParam() + ".json")).string(); }
};

TEST_P(ShippedLevel, LoadsCleanly) {
    LogCapture log;
    std::string error;
    std::optional<MapInfo> info = MapInfo::LoadFromFile(Path(), &error);
    ASSERT_TRUE(info) << error;
    EXPECT_TRUE(log.lines.empty());
}

TEST_P(ShippedLevel, IsPlayable) {
    std::optional<MapInfo> loaded = MapInfo::LoadFromFile(Path());
    ASSERT_TRUE(loaded);
    const MapInfo& info = *loaded;

    // Every cell of the board once, column by column, as the editor writes them.
    ASSERT_EQ(info.m_ListMapObject.size(), size_t(kMapColumns * kMapRows));
    int enabled = 0;
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            const MapObject& cell = info.m_ListMapObject[size_t(x * kMapRows + y)];
            EXPECT_EQ(cell.m_X, x);
            EXPECT_EQ(cell.m_Y, y);
            if (cell.m_Enable) {
                ++enabled;
            } else {
                EXPECT_EQ(cell.m_ID, OBJECT_ID::NONE) << "a hole holds a piece at " << cell;
                EXPECT_EQ(cell.m_Type, OBJECT_TYPE::NONE) << cell;
            }
        }
    EXPECT_GE(enabled, 49) << "too small a board to play on";

    const MapTarget& target = info.m_MapTarget;
    EXPECT_GT(target.m_Moves, 0);
    EXPECT_GT(target.m_Star1, 0);
    EXPECT_LT(target.m_Star1, target.m_Star2);
    EXPECT_LT(target.m_Star2, target.m_Star3);

    // The refill makes plain candies at percentages adding up to 100, and
    // any candy drawn onto the board is of a colour the refill makes too.
    ASSERT_FALSE(info.m_ListSpawn.empty());
    EXPECT_EQ(info.m_Percent.size(), info.m_ListSpawn.size());
    EXPECT_EQ(std::accumulate(info.m_Percent.begin(), info.m_Percent.end(), 0), 100);
    std::set<OBJECT_COLOR> spawnColors;
    for (const MapObject& kind : info.m_ListSpawn) {
        EXPECT_EQ(kind.m_ID, OBJECT_ID::CANDY) << kind;
        spawnColors.insert(kind.m_Color);
    }
    for (const MapObject& cell : info.m_ListMapObject) {
        if (cell.m_ID == OBJECT_ID::CANDY && cell.m_Color != OBJECT_COLOR::NONE) {
            EXPECT_TRUE(spawnColors.count(cell.m_Color)) << cell;
        }
    }

    // Every goal can be met: candies of a colour the refill makes, blockers
    // and layers the board starts with at least as many of.
    ASSERT_FALSE(target.m_TypeNeed.empty());
    for (size_t k = 0; k < target.m_TypeNeed.size(); ++k) {
        const MapObject& goal = target.m_TypeNeed[k];
        int need = target.m_Quantity[k];
        SCOPED_TRACE(::testing::PrintToString(goal));
        EXPECT_GT(need, 0);
        EXPECT_EQ(goal.m_X, 0);
        EXPECT_EQ(goal.m_Y, 0);
        if (goal.m_ID == OBJECT_ID::CANDY) {
            EXPECT_TRUE(spawnColors.count(goal.m_Color));
        } else if (goal.m_ID == OBJECT_ID::SPECIAL_CANDY) {
            EXPECT_NE(goal.m_SpecialType, OBJECT_SPECIAL_TYPE::NONE);
        } else {
            EXPECT_GE(OnBoard(info, goal), need);
        }
    }

    // Portals: each pair joins an entry cell to an exit cell, and every
    // marked entry has its pair.
    std::map<std::pair<int, int>, OBJECT_BOTTOM_TYPE> bottom;
    for (const MapObject& cell : info.m_ListMapObject) bottom[{cell.m_X, cell.m_Y}] = cell.m_BottomType;
    std::set<std::pair<int, int>> entries;
    for (const PortalPair& pair : info.m_Portals) {
        EXPECT_EQ((bottom[{pair[0][0], pair[0][1]}]), OBJECT_BOTTOM_TYPE::PORTAL_IN);
        EXPECT_EQ((bottom[{pair[1][0], pair[1][1]}]), OBJECT_BOTTOM_TYPE::PORTAL_OUT);
        entries.insert({pair[0][0], pair[0][1]});
    }
    for (auto& [at, type] : bottom) {
        if (type == OBJECT_BOTTOM_TYPE::PORTAL_IN) {
            EXPECT_TRUE(entries.count(at)) << at.first << ", " << at.second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedLevel, ::testing::ValuesIn(ShippedNames()),
                         [](const auto& info) { return "map_" + info.param; });

TEST(ShippedLevels, FallbackAndFirstTenAreThere) {
    std::vector<std::string> names = ShippedNames();
    for (std::string name : {"base", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
        EXPECT_TRUE(std::count(names.begin(), names.end(), name)) << name;
}

// The archive the build packs from these files serves each of them under its
// level number and "base" for any other level.
class PackedArchive : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

TEST_F(PackedArchive, ServesEveryLevel) {
    fs::path archive = fs::path(TAPFALL_BIN_DIR) / "data" / "maps.sqlar";
    if (!fs::exists(archive)) GTEST_SKIP() << archive << " has not been built";
    for (const std::string& name : ShippedNames())
        if (fs::last_write_time(MapsFolder() / (name + ".json")) > fs::last_write_time(archive))
            GTEST_SKIP() << archive << " is older than " << name << ".json; build tapfall_maps";
    std::string error;
    std::unique_ptr<AssetArchive> bundle = AssetArchive::Open(archive.string(), &error);
    ASSERT_TRUE(bundle) << error;
    GameManager::Instance()->bundle = std::move(bundle);
    for (const std::string& name : ShippedNames()) {
        SCOPED_TRACE(name);
        std::optional<MapInfo> file = MapInfo::LoadFromFile((MapsFolder() / (name + ".json")).string());
        ASSERT_TRUE(file);
        if (name == "base") {
            std::optional<MapInfo> beyond = MapInfo::GetLevelInfo(1601);
            ASSERT_TRUE(beyond);
            EXPECT_EQ(*beyond, *file);
        } else {
            std::optional<MapInfo> packed = MapInfo::GetLevelInfo(std::stoi(name));
            ASSERT_TRUE(packed);
            EXPECT_EQ(*packed, *file);
        }
    }
}

}  // namespace
