// Turning a level definition into a playable board: spawn colours, moves with
// the remote reduction, portals, cell layers, what the factory makes of each
// record, and clearing the board afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "BoardFixture.h"
#include "pieces/BoardObject.h"
#include "pieces/PictureLists.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "play/IngamePanel.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"
#include "play/UIStarBar.h"
#include "services/RemoteSettingsHandler.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {
// Only the kind and the colour differ between spawn entries here; the rest is a plain, enabled
// record with no special type and no layers.
MapObject SpawnKind(OBJECT_ID id, OBJECT_COLOR color) {
    return MapObject(0, 0, 1, id, OBJECT_TYPE::POP, color, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                     OBJECT_BOTTOM_TYPE::NONE, true);
}
}  // namespace

// ------------------------------------------------------------ spawn colours

struct SpawnCase {
    // Becomes the last part of the test's name, so it may hold only letters and digits and must be
    // unique within the suite.
    const char* name;
    // Replaces the fixture's own spawn list before the level is played.
    std::vector<MapObject> spawn;
    std::vector<OBJECT_COLOR> colours;  // expected m_ListSpawnCandyColor
};

class SpawnColoursTest : public BoardSceneTest, public ::testing::WithParamInterface<SpawnCase> {};

// The list has to be swapped before Play, which derives the colours from it. The matcher compares
// order and repeats as well as content.
TEST_P(SpawnColoursTest, SpawnColoursFollowTheCandyEntriesInOrder) {
    auto map = LoadBoardFixture("plain.json");
    map->m_ListSpawn = GetParam().spawn;
    Play(map);
    EXPECT_THAT(board->m_ListSpawnCandyColor, ElementsAreArray(GetParam().colours));
}

// An empty list and a list without plain candies end differently: the first gets the four default
// colours, the second gets no colour at all. In the middle case the blue CANDY_COOLDOWN entry is
// skipped and both reds are kept, giving red, red, yellow.
INSTANTIATE_TEST_SUITE_P(
    Levels, SpawnColoursTest,
    ::testing::Values(
        SpawnCase{"EmptySpawnListPlaysTheFourDefaults",
                  {},
                  {OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE, OBJECT_COLOR::PURPLE}},
        SpawnCase{"OnlyPlainCandiesCountAndRepeatsStay",
                  {SpawnKind(OBJECT_ID::CANDY, OBJECT_COLOR::RED),
                   SpawnKind(OBJECT_ID::CANDY_COOLDOWN, OBJECT_COLOR::BLUE),
                   SpawnKind(OBJECT_ID::CANDY, OBJECT_COLOR::RED), SpawnKind(OBJECT_ID::CANDY, OBJECT_COLOR::YELLOW)},
                  {OBJECT_COLOR::RED, OBJECT_COLOR::RED, OBJECT_COLOR::YELLOW}},
        SpawnCase{"NoPlainCandyNoColour", {SpawnKind(OBJECT_ID::CANDY_CHANGE_COLOR, OBJECT_COLOR::GREEN)}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no spawn list in the level, the board supplies four candy entries with a share of 25 each,
// which adds up to 100.
TEST_F(BoardSceneTest, DefaultSpawnListIsFourPlainCandiesWithEqualShares) {
    auto map = Play("plain.json");
    ASSERT_EQ(board->m_ListSpawn->size(), 4u);
    for (const MapObject& entry : *board->m_ListSpawn) {
        EXPECT_EQ(entry.m_ID, OBJECT_ID::CANDY);
        EXPECT_EQ(entry.m_HP, 1);
        EXPECT_EQ(entry.m_Type, OBJECT_TYPE::POP);
        EXPECT_EQ(entry.m_SpecialType, OBJECT_SPECIAL_TYPE::NONE);
        EXPECT_TRUE(entry.m_Enable);
    }
    EXPECT_THAT(*board->m_ListSpawnPercent, ElementsAre(25, 25, 25, 25));
    // Playing it again after leaving does not pile up defaults.
    scene->LeaveLevel();
    // Eight entries here would mean that the defaults had been added to a list that still held the
    // first four.
    Play("plain.json");
    EXPECT_EQ(board->m_ListSpawn->size(), 4u);
    EXPECT_EQ(board->m_ListSpawnCandyColor.size(), 4u);
}

// The board keeps pointers to the level's own vectors and makes no copies. The level definition
// must therefore outlive the play, and whatever the board does to these lists happens to the
// definition itself.
TEST_F(BoardSceneTest, ALevelsOwnSpawnListsAreUsedInPlace) {
    auto map = Play("kinds.json");
    EXPECT_EQ(board->m_ListSpawn, &map->m_ListSpawn);
    EXPECT_EQ(board->m_ListSpawnPercent, &map->m_Percent);
    EXPECT_THAT(*board->m_ListSpawnPercent, ElementsAre(40, 20, 20, 20));
}

// ----------------------------------------------------------------- moves

struct MovesCase {
    const char* name;
    int level;
    int moves;
    // Percentage taken off the level's move limit.
    int reduction;
    // Adds a CANDY_CHANGE_COLOR entry to the spawn list, which switches the reduction off.
    bool changeColourSpawn;
    int expected;
};

class MovesReductionTest : public BoardSceneTest, public ::testing::WithParamInterface<MovesCase> {};

// Both the setting and the spawn list must be in place before Play, since the board works out its
// moves there. Level 51 with 30 moves and 10 percent loses 3 and plays with 27.
TEST_P(MovesReductionTest, MovesAreShortenedAboveLevelFifty) {
    const MovesCase& c = GetParam();
    RemoteSettingsHandler::Instance()->moves_reduction = c.reduction;
    auto map = LoadBoardFixture("plain.json");
    map->m_MapTarget.m_Moves = c.moves;
    // Two plain candies replace whatever the fixture spawns, so the flag alone decides whether a
    // change-colour entry is present.
    map->m_ListSpawn = {SpawnKind(OBJECT_ID::CANDY, OBJECT_COLOR::RED),
                        SpawnKind(OBJECT_ID::CANDY, OBJECT_COLOR::BLUE)};
    if (c.changeColourSpawn) map->m_ListSpawn.push_back(SpawnKind(OBJECT_ID::CANDY_CHANGE_COLOR, OBJECT_COLOR::NONE));
    Play(map, c.level);
    EXPECT_EQ(board->m_Moves, c.expected);
}

// It is the cut that is rounded toward zero, not the result: 10 percent of 25 is 2.5, so 2 moves
// go and 23 remain, where rounding the result would give 22. Level 50 is the last one left alone,
// and a reduction of 100 percent really yields 0 moves, with no lower bound of 1.
INSTANTIATE_TEST_SUITE_P(Levels, MovesReductionTest,
                         ::testing::Values(MovesCase{"Level51TenPercent", 51, 30, 10, false, 27},
                                           MovesCase{"ChangeColourSpawnKeepsMoves", 51, 30, 10, true, 30},
                                           MovesCase{"Level50IsNotReduced", 50, 30, 10, false, 30},
                                           MovesCase{"RoundsTowardZero", 51, 25, 10, false, 23},
                                           MovesCase{"NoReductionByDefault", 120, 30, 0, false, 30},
                                           MovesCase{"WholeLimit", 51, 30, 100, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardSceneTest, MovesReductionComesFromTheSettingsFileInTheDataFolder) {
    // The scene built by the fixture has to go first, so that the settings handler starts anew
    // with the data folder already set. The old scene and board pointers are dead after this and
    // are assigned again below.
    Engine::Reset();
    std::string folder = MakeTempFolder("tapfall-board-remote").string();
    { std::ofstream(folder + "/" + RemoteSettingsHandler::kFileName) << R"({"moves_reduction": 10})"; }
    // The stream in the block above is closed at the end of its statement, so the file is complete
    // on disk before the folder is put to use.
    DataDir::Set(folder);
    scene = BoardScene::Build();
    board = scene->m_Board;
    Engine::Frame();  // the settings handler's first update reads the file
    auto map = LoadBoardFixture("plain.json");
    Play(map, 51);
    EXPECT_EQ(board->m_Moves, 27);
    std::filesystem::remove_all(folder);
}

// One Play call has to fill the goals panel and the star bar as well as the board. The panel must
// show the moves left after the reduction, not the number in the level definition.
TEST_F(BoardSceneTest, GoalsPanelAndStarBarAreSetForTheLevel) {
    RemoteSettingsHandler::Instance()->moves_reduction = 10;
    Play("plain.json", 51);
    UIOrder* order = UIOrder::Instance();
    ASSERT_NE(order->m_TextMoves, nullptr);
    EXPECT_EQ(order->m_TextMoves->text, "27");  // the reduced moves
    ASSERT_NE(order->m_TextLevel, nullptr);
    EXPECT_EQ(order->m_TextLevel->text, "LV. 51");
    // These asserts stop the test before the first item or its record is used, as an empty list
    // would otherwise be indexed.
    ASSERT_FALSE(order->m_ListUIOrderItem.empty());
    ASSERT_TRUE(order->m_ListUIOrderItem[0]->m_MapObject);
    EXPECT_EQ(order->m_ListUIOrderItem[0]->m_MapObject->m_Color, OBJECT_COLOR::RED);
    EXPECT_EQ(order->m_ListUIOrderItem[0]->m_Quantity, 10);
    EXPECT_EQ(order->count, 0);
    UIStarBar* bar = LevelStarBar();
    ASSERT_NE(bar, nullptr);
    // The three scores are the thresholds for one, two and three stars, so a score of 0 earns
    // none.
    EXPECT_EQ(bar->m_StarScore, (std::array<int, 3>{1000, 2000, 3000}));
    EXPECT_EQ(bar->GetStar(), 0);
    EXPECT_EQ(board->m_Score, 0);
}

// --------------------------------------------------------- portals, layers

TEST_F(BoardSceneTest, PortalExitIsStoredOnTheEntryCellOnly) {
    Play("portal.json");
    EXPECT_TRUE(board->isPortalMode);
    // The entry at 2,6 holds the coordinates of its exit at 5,3; the link runs one way only.
    EXPECT_EQ(Cell(2, 6).m_OutX, 5);
    EXPECT_EQ(Cell(2, 6).m_OutY, 3);
    // Zeros are what a cell without an exit holds, but 0,0 is also a real cell. The bottom type,
    // not this pair, tells whether a cell is an entry.
    EXPECT_EQ(Cell(5, 3).m_OutX, 0);
    EXPECT_EQ(Cell(5, 3).m_OutY, 0);
    // The markers come from the cells' own bottom types.
    EXPECT_EQ(Cell(2, 6).m_BottomType, OBJECT_BOTTOM_TYPE::PORTAL_IN);
    EXPECT_TRUE(Cell(2, 6).m_PortalIn->activeSelf());
    EXPECT_FALSE(Cell(2, 6).m_PortalOut->activeSelf());
    EXPECT_EQ(Cell(5, 3).m_BottomType, OBJECT_BOTTOM_TYPE::PORTAL_OUT);
    EXPECT_TRUE(Cell(5, 3).m_PortalOut->activeSelf());
    EXPECT_FALSE(Cell(5, 3).m_PortalIn->activeSelf());
}

// A portal level is played first so that the flag has been true once; it must not carry over into
// the next level.
TEST_F(BoardSceneTest, ALevelWithoutPortalsIsNoPortalLevel) {
    Play("portal.json");
    scene->LeaveLevel();
    Play("plain.json");
    EXPECT_FALSE(board->isPortalMode);
}

// A level record describes both the piece and the layers of its cell. Building the board moves the
// layers to the TileObject, and the piece's own record ends up with NONE for both while keeping
// its coordinates. Code that needs a layer has to ask the cell.
TEST_F(BoardSceneTest, CellLayersLiveOnTheCellNotOnThePiece) {
    Play("portal.json");
    EXPECT_EQ(Cell(0, 0).m_BottomType, OBJECT_BOTTOM_TYPE::DTB_FINISH);
    EXPECT_TRUE(Cell(0, 0).m_Bottom->enabled());
    EXPECT_EQ(Cell(1, 1).m_UpperType, OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_TRUE(Cell(1, 1).m_Upper->enabled());
    EXPECT_EQ(Cell(1, 1).m_Upper->sprite, PictureLists::Get().At("m_ListUpperSprite", 0));
    EXPECT_EQ(Cell(1, 2).m_UpperType, OBJECT_UPPER_TYPE::BASKET);
    EXPECT_EQ(Cell(1, 2).m_Upper->sprite, PictureLists::Get().At("m_ListUpperSprite", 1));
    EXPECT_FALSE(Cell(3, 3).m_Upper->enabled());
    // One cell for each layer in the level: bubble, basket and finish marking.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{0, 0}}) {
        BoardObject* piece = board->At(x, y).boardObject;
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->m_MapObject->m_UpperType, OBJECT_UPPER_TYPE::NONE);
        EXPECT_EQ(piece->m_MapObject->m_BottomType, OBJECT_BOTTOM_TYPE::NONE);
        EXPECT_EQ(piece->m_MapObject->m_X, x);
        EXPECT_EQ(piece->m_MapObject->m_Y, y);
    }
}

// --------------------------------------------------------- piece factory

TEST_F(BoardSceneTest, FactoryPicksPoolAndBlockFlagByKind) {
    Play("kinds.json");
    // Names the pool a piece was taken from, or "none" for a cell without a piece, so a missing
    // piece shows up as a readable mismatch and not as a crash.
    auto poolAt = [&](int x, int y) {
        BoardObject* piece = board->At(x, y).boardObject;
        return piece ? Pools::PoolOf(piece->gameObject()) : std::string("none");
    };
    EXPECT_EQ(poolAt(0, 0), "Candle");  // a balloon with 3 hit points
    EXPECT_EQ(poolAt(1, 0), "Balloon");
    EXPECT_EQ(poolAt(2, 0), "WoodBox");
    EXPECT_TRUE(board->At(2, 0).IsBlock);
    EXPECT_FALSE(board->At(0, 0).IsBlock);
    EXPECT_EQ(poolAt(6, 0), "Octopus");
    EXPECT_TRUE(board->isOctopusMode);
    EXPECT_TRUE(board->isCardMode);  // the level asks for cards
    EXPECT_FALSE(board->isDTBMode);
    // A candy without a colour takes one of the level's spawn colours.
    BoardObject* candy = board->At(7, 0).boardObject;
    ASSERT_NE(candy, nullptr);
    // The colour is drawn from the spawn colours, so the test can only check that it is one of the
    // level's two.
    EXPECT_THAT(candy->m_MapObject->m_Color, ::testing::AnyOf(OBJECT_COLOR::RED, OBJECT_COLOR::YELLOW));
    // Every piece stands where its record says and its cell needs no fill.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const Tile& t = board->At(x, y);
            // Checked before empty cells are skipped: a cell that was built without a piece must
            // not ask for one either.
            EXPECT_FALSE(t.IsNeedFill) << x << "," << y;
            if (!t.boardObject) continue;
            EXPECT_EQ(t.boardObject->m_MapObject->m_X, x);
            EXPECT_EQ(t.boardObject->m_MapObject->m_Y, y);
            EXPECT_EQ(t.boardObject->gameObject()->parent(), board->gameObject());
            // The piece is a child of the board, so its world position is compared with the
            // position stored in the tile.
            Vector2 at = t.boardObject->transform().position().xy();
            EXPECT_FLOAT_EQ(at.x, t.Position.x);
            EXPECT_FLOAT_EQ(at.y, t.Position.y);
        }
}

struct NoPieceCase {
    const char* name;
    // A plain number and not an OBJECT_ID, so that a value without any known kind, such as 99, can
    // be tested too.
    int32_t id;
};

class NoPieceRecordTest : public BoardSceneTest, public ::testing::WithParamInterface<NoPieceCase> {};

// A record may yield no piece for three reasons: it is NONE, it is a portal marker, or its kind is
// unknown. In each case the cell stays enabled, is no block and asks for no fill, which sets it
// apart from a cell emptied during play.
TEST_P(NoPieceRecordTest, RecordThatMakesNoPieceLeavesAnEnabledCellThatNeedsNoFill) {
    auto map = LoadBoardFixture("plain.json");
    for (MapObject& cell : map->m_ListMapObject)
        if (cell.m_X == 4 && cell.m_Y == 4) {
            cell.m_ID = OBJECT_ID(GetParam().id);
            // A layer is added so the test can show that layers do not depend on a piece being
            // made.
            cell.m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
        }
    Play(map);
    const Tile& t = board->At(4, 4);
    EXPECT_TRUE(t.IsEnable);
    EXPECT_EQ(t.boardObject, nullptr);
    EXPECT_FALSE(t.IsNeedFill);
    EXPECT_FALSE(t.IsBlock);
    EXPECT_TRUE(Cell(4, 4).gameObject()->activeSelf());
    // Its layers are still laid.
    EXPECT_EQ(Cell(4, 4).m_UpperType, OBJECT_UPPER_TYPE::BUBBLE);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoPieceRecordTest,
                         ::testing::Values(NoPieceCase{"None", 0}, NoPieceCase{"PortalIn", 17},
                                           NoPieceCase{"PortalOut", 18}, NoPieceCase{"UnknownKind", 99}),
                         [](const auto& info) { return std::string(info.param.name); });

// PieceKindOf is static and needs no scene, hence the plain TEST. Hit points matter for BALLOON:
// with 3 it comes from the Candle pool, with 2 or 1 from Balloon. A BALLOON_COLOR with 3 still
// comes from Balloon.
TEST(PieceKindTable, EveryKindHasItsPoolAndBlockFlag) {
    struct Row {
        OBJECT_ID id;
        int hp;
        // Null means that the kind makes no piece.
        const char* pool;
        bool block;
    };
    const Row rows[] = {
        {OBJECT_ID::CANDY, 1, "Candy", false},
        {OBJECT_ID::SPECIAL_CANDY, 1, "SpecialCandy", false},
        {OBJECT_ID::BALLOON, 3, "Candle", false},
        {OBJECT_ID::BALLOON, 2, "Balloon", false},
        {OBJECT_ID::BALLOON, 1, "Balloon", false},
        {OBJECT_ID::BALLOON_COLOR, 3, "Balloon", false},
        {OBJECT_ID::WOOD_BOX, 1, "WoodBox", true},
        {OBJECT_ID::WOOD_BOX_COLOR, 1, "WoodBox", true},
        {OBJECT_ID::IRON_BOX, 1, "IronBox", true},
        {OBJECT_ID::DROP_TO_BOT, 1, "DropToBot", false},
        {OBJECT_ID::GHOST, 1, "Ghost", false},
        {OBJECT_ID::GHOST_MOVING, 1, "Ghost", false},
        {OBJECT_ID::SNOW, 1, "Snow", true},
        {OBJECT_ID::CARD, 3, "Card", false},
        {OBJECT_ID::CANDY_CHANGE_COLOR, 1, "CandyChangeColor", false},
        {OBJECT_ID::CANDY_COOLDOWN, 1, "CandyCooldown", false},
        {OBJECT_ID::SNOW_MAN, 1, "SnowMan", true},
        {OBJECT_ID::BIRD_CAGE, 1, "BirdCage", true},
        {OBJECT_ID::MUSHROOM_COLOR, 1, "MushroomColor", false},
        {OBJECT_ID::BALLOON_TREE, 1, "BalloonTree", true},
        {OBJECT_ID::BUBBLE_TREE, 1, "BubbleTree", true},
        {OBJECT_ID::RICKSHAW, 1, "RickShaw", true},
        {OBJECT_ID::OCTOPUS, 1, "Octopus", false},
        {OBJECT_ID::NONE, 1, nullptr, false},
        {OBJECT_ID::PORTAL_IN, 1, nullptr, false},
        {OBJECT_ID::PORTAL_OUT, 1, nullptr, false},
        {OBJECT_ID(42), 1, nullptr, false},
    };
    for (const Row& r : rows) {
        // Only the kind and the hit points are set, so the answer has to follow from these two.
        MapObject m;
        m.m_ID = r.id;
        m.m_HP = r.hp;
        PieceKind k = Board::PieceKindOf(m);
        SCOPED_TRACE(EnumText(r.id) + " hp " + std::to_string(r.hp));
        // Pool names are C strings and need a comparison by content; a null pool is compared as a
        // pointer, which also prints a clear message.
        if (r.pool)
            EXPECT_STREQ(k.pool, r.pool);
        else
            EXPECT_EQ(k.pool, nullptr);
        EXPECT_EQ(k.isBlock, r.block);
    }
}

// ---------------------------------------------------------------- clearing

TEST_F(BoardSceneTest, ResetMapGivesEverythingBackAndEmptiesTheDefinition) {
    auto map = Play("kinds.json");
    // Every piece of state that ResetMap might touch is made dirty first, since a value that was
    // already at its default would prove nothing. Each counter gets one open task.
    board->m_MainRW.AddTask();
    board->m_MatchRW.AddTask();
    board->m_BoostAnimRW.AddTask();
    board->m_FlyerRW.AddTask();
    board->m_IsBoostSelecting = true;
    board->m_BoostSelecting = BOOSTER_TYPE::BOMB;
    // The hand is taken off the board and shown, so the reset has to undo both.
    board->m_Hand1->SetParent(nullptr);
    board->m_Hand1->SetActive(true);
    // An effect still playing under the board must go back to its pool along with the pieces.
    GameObject* effect = Pools::Spawn("CANDY_RED", Vector3{0, 0, 0}, board->gameObject());
    ASSERT_NE(effect, nullptr);

    board->ResetMap();

    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const Tile& t = board->At(x, y);
            // A cleared cell is enabled and waits to be filled, whereas a freshly built one has
            // IsNeedFill off.
            EXPECT_TRUE(t.IsEnable && t.IsNeedFill && !t.IsBlock && !t.boardObject) << x << "," << y;
            EXPECT_EQ(t.tileObject->m_UpperType, OBJECT_UPPER_TYPE::NONE);
            EXPECT_EQ(t.tileObject->m_BottomType, OBJECT_BOTTOM_TYPE::NONE);
        }
    for (const char* pool : {"Candy", "Candle", "Balloon", "WoodBox", "Octopus", "CANDY_RED"})
        EXPECT_EQ(Pools::CountSpawned(pool), 0) << pool;
    // The board's list pointers lead into the map, so clearing them empties the definition itself.
    // The same map object cannot be played again with its own spawn list; it has to be loaded
    // anew.
    EXPECT_TRUE(map->m_ListSpawn.empty());
    EXPECT_TRUE(map->m_Percent.empty());
    EXPECT_TRUE(board->m_ListSpawnCandyColor.empty());
    EXPECT_EQ(board->m_MainRW.GetTaskCount(), 0);
    EXPECT_EQ(board->m_MatchRW.GetTaskCount(), 0);
    EXPECT_EQ(board->m_BoostAnimRW.GetTaskCount(), 1);  // these two keep their counts
    EXPECT_EQ(board->m_FlyerRW.GetTaskCount(), 1);
    EXPECT_FALSE(board->m_IsBoostSelecting);
    EXPECT_EQ(board->m_BoostSelecting, BOOSTER_TYPE::NONE);
    EXPECT_FALSE(board->m_Hand1->activeSelf());
    EXPECT_EQ(board->m_Hand1->parent(), board->gameObject());
    EXPECT_FALSE(board->isOctopusMode || board->isCardMode || board->isPortalMode);
}

// The second level has holes, so it needs fewer visible cells, yet the grid from the first level
// must be reused whole.
TEST_F(BoardSceneTest, CellVisualsAreMadeOnceAndSitOnTheGrid) {
    Play("plain.json");
    scene->LeaveLevel();
    Play("hole.json");
    std::vector<TileObject*> cells;
    // The flag also counts inactive objects, without which hidden cells would be missed. 9 x 9
    // gives 81; a second set of cells would make it 162.
    board->gameObject()->GetComponentsInChildren<TileObject>(cells, true);
    EXPECT_EQ(cells.size(), 81u);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            Vector3 p = Cell(x, y).transform().position();
            EXPECT_FLOAT_EQ(p.x, float(x - 4));
            EXPECT_FLOAT_EQ(p.y, float(y - 4));
            // The column adds at most 0.8 to the depth and each row adds a whole 1, so rows never
            // mix: cell 8,0 lies at 0.8 and cell 0,1 at 1. Cell 4,4 sits at the origin in x and y.
            EXPECT_FLOAT_EQ(p.z, float(x) / 10.f + float(y));
            EXPECT_EQ(board->At(x, y).Position, (Vector2{float(x - 4), float(y - 4)}));
        }
}

TEST_F(BoardSceneTest, ASecondBoardDestroysItself) {
    // Has to exist before the second board is added, because the message is logged during
    // AddComponent.
    LogCapture log;
    GameObject* second = GameObject::Create("Board 2");
    second->AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), board);
    // The whole game object goes, not just the component, and no frame needs to pass first.
    // Instance() keeps pointing at the first board.
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_TRUE(log.Contains("Another instance of Board"));
}
