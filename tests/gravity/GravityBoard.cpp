/*
 * Puts a real board scene into a known state and reads it back for the gravity tests. SetUp must
 * run first: it builds the scene and finds the board that the other fixture methods use. Play
 * turns a picture or a level file into a started level, after which a test triggers falls or
 * refills itself. Settle then runs engine frames until the main waiter is complete, and the Expect
 * methods compare grid, records and object positions with what the test drew.
 */
#include "GravityBoard.h"

#include "board/TileObject.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "scenes/BoardScene.h"

namespace gravity {

MapInfo MapFromPicture(const Picture& rows) {
    MapInfo map = boardpicture::RecordsFromPicture(rows);
    map.m_MapTarget.m_Moves = 20;
    return map;
}

MapObject SpawnCandy(OBJECT_COLOR color) {
    return MapObject(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, color, OBJECT_SPECIAL_TYPE::NONE,
                     OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
}

void AddGoal(MapInfo& map, OBJECT_ID id, OBJECT_COLOR color, int quantity, OBJECT_UPPER_TYPE upper) {
    map.m_MapTarget.m_TypeNeed.emplace_back(0, 0, 1, id, OBJECT_TYPE::POP, color, OBJECT_SPECIAL_TYPE::NONE, upper,
                                            OBJECT_BOTTOM_TYPE::NONE, true);
    // Kind and quantity sit at the same index of two parallel lists, so both must grow together.
    map.m_MapTarget.m_Quantity.push_back(quantity);
}

std::string CellToken(const Board& board, int x, int y) { return boardpicture::WordAt(board, x, y); }

// ------------------------------------------------------------------ fixture

void GravityBoard::SetUp() {
    // A fixed seed makes spawn colours and line directions repeat from run to run.
    Random::InitState(20261223);
    PlayerPrefs::Set(nullptr);
    // The player has to be in place before the first frame below, when the sound manager takes it.
    Audio::Set(std::make_unique<HeadlessAudio>());
    scene = BoardScene::Build();
    board = scene->m_Board;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a null
    // board.
    ASSERT_NE(board, nullptr);
    Engine::Frame();  // the managers start (the sound manager takes its player)
}

void GravityBoard::TearDown() {
    Engine::Reset();
    Audio::Set(nullptr);
}

void GravityBoard::Play(MapInfo level, int number) {
    map = std::make_shared<MapInfo>(std::move(level));
    scene->StartLevel(number, map, false, /*asDrawn=*/true);  // dead boards too, as the picture lays them out
    for (auto& column : board->board)
        for (Tile& tile : column)
            if (tile.IsEnable && !tile.boardObject) {
                // These are the flags Clear leaves behind, so a cell drawn empty and a cell
                // cleared later look alike to falls and refills. Holes are not enabled and stay as
                // they are.
                tile.IsNeedFill = true;
                tile.IsBlock = false;
            }
}

void GravityBoard::PlayFile(const std::string& name) {
    const std::string path = std::string(TAPFALL_FIXTURES) + "/gravity/" + name;
    std::string error;
    std::optional<MapInfo> level = MapInfo::LoadFromFile(path, &error);
    ASSERT_TRUE(level.has_value()) << error;
    Play(std::move(*level));
}

OBJECT_ID GravityBoard::IdAt(int x, int y) const {
    const Tile& t = board->At(x, y);
    return Board::HoldsPiece(t) ? t.boardObject->m_MapObject->m_ID : OBJECT_ID::NONE;
}

OBJECT_COLOR GravityBoard::ColorAt(int x, int y) const {
    const Tile& t = board->At(x, y);
    return Board::HoldsPiece(t) ? t.boardObject->m_MapObject->m_Color : OBJECT_COLOR::NONE;
}

// Touches this one cell only: nothing falls or refills until the test asks for it. On an empty
// cell just the flags are set. Pointers to the piece taken earlier must not be used afterwards.
void GravityBoard::Clear(int x, int y) {
    Tile& tile = board->At(x, y);
    if (BoardObject* piece = tile.boardObject) {
        piece->m_MapObject.reset();
        Pools::Despawn(piece->gameObject());
    }
    tile.boardObject = nullptr;
    tile.IsNeedFill = true;
    tile.IsBlock = false;
}

// Counts at 60 frames a second, so a bouncing time of 0.3 s gives (0.3 + 0.2) * 60 = 30 frames,
// plus one to make up for the cut to a whole number.
void GravityBoard::Settle(int maxFrames) {
    const bool landed = Engine::RunUntil([&] { return board->m_MainRW.IsCompleted(); }, maxFrames);
    EXPECT_TRUE(landed) << "falls still running: " << board->m_MainRW.GetTaskFinished() << " of "
                        << board->m_MainRW.GetTaskCount() << " landed";
    // Let the landing bounces finish, so that pieces rest on their cells.
    Engine::RunFrames(int((board->m_BouncingTime + 0.2f) * 60.f) + 1);
}

// The fall comes first because the refill stops at the first occupied cell from the top; gaps
// under a piece would otherwise stay empty. No frames are needed between the two, as the fall
// changes the grid at once.
void GravityBoard::SettleAndRefill() {
    board->FallEntities();
    board->RefillEntities();
    Settle();
}

std::string GravityBoard::Dump() const { return boardpicture::Dump(*board); }

void GravityBoard::ExpectPicture(const Picture& expected) const {
    const std::string differences = boardpicture::Differences(expected, *board);
    EXPECT_TRUE(differences.empty()) << differences << "board:\n" << Dump();
}

// Call it after Settle: during a fall the record already names the new cell while the object is
// still on its way.
void GravityBoard::ExpectPiecesOnTheirCells() const {
    for (int x = 0; x < board->m_BoardWidth; ++x)
        for (int y = 0; y < board->m_BoardHeight; ++y) {
            const Tile& tile = board->At(x, y);
            if (!Board::HoldsPiece(tile)) continue;
            const MapObject& record = *tile.boardObject->m_MapObject;
            EXPECT_EQ(record.m_X, x) << "record column of the piece on " << x << "," << y;
            EXPECT_EQ(record.m_Y, y) << "record row of the piece on " << x << "," << y;
            const Vector3 at = tile.boardObject->transform().position();
            EXPECT_NEAR(at.x, tile.Position.x, 1e-3f) << "piece on " << x << "," << y;
            EXPECT_NEAR(at.y, tile.Position.y, 1e-3f) << "piece on " << x << "," << y;
        }
}

}  // namespace gravity
