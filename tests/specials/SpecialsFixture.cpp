/*
 * Builds full-board test levels, plays them on the board scene and reports what happened to the
 * pieces. MakeLevel gives each cell one record, from a test's word or from the colour pattern.
 * Play hands the level to the scene, lets it run two frames and only then creates the departure
 * and sound records, so both start from the settled board. Taps enter through the camera and the
 * input, and Quiet tells when the turn they began is over. Play must come after SetUp and before
 * Sounds or any use of departures, which are null until then.
 */
#include "SpecialsFixture.h"

#include <sstream>

#include "BoardConsistency.h"
#include "BoardPicture.h"

#include "board/TileObject.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "scenes/BoardScene.h"
#include "ui/SoundManager.h"

namespace specials {

namespace {

MapObject Record(int x, int y, OBJECT_ID id, int hp = 1, OBJECT_COLOR color = OBJECT_COLOR::NONE) {
    return MapObject(x, y, hp, id, OBJECT_TYPE::POP, color, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                     OBJECT_BOTTOM_TYPE::NONE, true);
}

// A word that cannot be read fails the test without stopping it, and the cell gets an empty
// record, so the level still has one record for each cell.
MapObject RecordOf(const std::string& word, int x, int y) {
    std::string error;
    if (std::optional<MapObject> m = boardpicture::RecordOf(word, x, y, &error)) return *m;
    ADD_FAILURE() << error;
    return Record(x, y, OBJECT_ID::NONE);
}

}  // namespace

OBJECT_COLOR PatternColor(int x, int y) {
    // Neighbours across a column differ by 1, across a row by 2 (mod 4).
    static constexpr OBJECT_COLOR kCycle[4] = {OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE,
                                               OBJECT_COLOR::PURPLE};
    // (3,2) gives 3 + 4 = 7, which is 3 mod 4, purple; (3,3) above it gives 9, which is 1, green.
    // A negative sum would index before the array.
    return kCycle[(x + 2 * y) % 4];
}

MapInfo MakeLevel(const std::vector<Place>& places, int moves) {
    std::map<Cell, std::string> tokens;
    // When two places name the same cell the later one wins; a place outside the map is never
    // looked up.
    for (const Place& p : places) tokens[{p.x, p.y}] = p.token;
    MapInfo map;
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            auto it = tokens.find({x, y});
            map.m_ListMapObject.push_back(it != tokens.end() ? RecordOf(it->second, x, y)
                                                             : Record(x, y, OBJECT_ID::CANDY, 1, PatternColor(x, y)));
        }
    map.m_ListSpawn.push_back(Record(0, 0, OBJECT_ID::CANDY, 1, OBJECT_COLOR::YELLOW));
    map.m_Percent.push_back(100);
    // A goal no move here reaches (there is no iron box), so that the level
    // stays in play whatever a test clears.
    AddGoal(map, OBJECT_ID::IRON_BOX, 1);
    map.m_MapTarget.m_Moves = moves;
    map.m_MapTarget.m_Star1 = 1000;
    map.m_MapTarget.m_Star2 = 2000;
    map.m_MapTarget.m_Star3 = 3000;
    return map;
}

void AddGoal(MapInfo& map, OBJECT_ID id, int quantity, OBJECT_COLOR color) {
    // The two lists are paired by index, so both must grow together.
    map.m_MapTarget.m_TypeNeed.push_back(Record(0, 0, id, 1, color));
    map.m_MapTarget.m_Quantity.push_back(quantity);
}

// ------------------------------------------------------------ departures

Departures::Departures(const Board& board) {
    // Pieces are keyed by their object and filed under the cell where they stand now, so one that
    // falls later is still reported under its starting cell. An object that was not on the board
    // at this moment is ignored.
    for (int x = 0; x < board.m_BoardWidth; ++x)
        for (int y = 0; y < board.m_BoardHeight; ++y)
            if (Board::HoldsPiece(board.At(x, y))) m_Cells[board.At(x, y).boardObject->gameObject()] = {x, y};
    // The callback captures this object's address, which is why the class cannot be copied and its
    // destructor must remove the listener.
    m_Listener = GameObject::AddObjectListener([this](GameObject* g, GameObject::Event e) {
        if (e != GameObject::Event::Deactivated) return;
        auto it = m_Cells.find(g);
        if (it != m_Cells.end()) m_Times.emplace(it->second, Time::time);  // the first leave counts
    });
}

Departures::~Departures() { GameObject::RemoveObjectListener(m_Listener); }

Cells Departures::Left() const {
    Cells out;
    for (const auto& [cell, time] : m_Times) out.insert(cell);
    return out;
}

std::optional<double> Departures::TimeOf(int x, int y) const {
    auto it = m_Times.find({x, y});
    if (it == m_Times.end()) return std::nullopt;
    return it->second;
}

// --------------------------------------------------------------- fixture

void SpecialsTest::SetUp() {
    Random::InitState(424242);
    PlayerPrefs::Set(nullptr);
    Audio::Set(std::make_unique<HeadlessAudio>());
    scene = BoardScene::Build();
    board = scene->m_Board;
    ASSERT_NE(board, nullptr);
    Engine::Frame();  // the managers start (the sound manager takes its player)
}

void SpecialsTest::TearDown() {
    // Destroying the departures record removes its listener, so the callback cannot run during the
    // engine's reset.
    departures.reset();
    sounds.reset();
    Engine::Reset();
    Audio::Set(nullptr);
}

void SpecialsTest::Play(MapInfo level) {
    map = std::make_shared<MapInfo>(std::move(level));
    scene->StartLevel(1, map, true);
    // An enabled cell the level leaves without a piece waits for one.
    for (auto& column : board->board)
        for (Tile& tile : column)
            if (tile.IsEnable && !tile.boardObject) {
                tile.IsNeedFill = true;
                tile.IsBlock = false;
            }
    // Let the set-up settle, then watch from here on.
    Engine::RunFrames(2);
    departures = std::make_unique<Departures>(*board);
    sounds = std::make_unique<SoundCapture>();
}

void SpecialsTest::PlayFile(const std::string& name) {
    const std::string path = std::string(TAPFALL_FIXTURES) + "/specials/" + name;
    std::string error;
    std::optional<MapInfo> level = MapInfo::LoadFromFile(path, &error);
    // A fatal assertion returns from this method only, so the calling test goes on, with no level
    // played.
    ASSERT_TRUE(level.has_value()) << error;
    Play(std::move(*level));
}

void SpecialsTest::FeedTap(int x, int y) {
    ASSERT_TRUE(Camera::main);
    const Vector2 world = board->GetTilePos(x, y);
    Input::FeedTap(Camera::main->WorldToScreenPoint(Vector3{world.x, world.y, 0}).xy());
}

bool SpecialsTest::Quiet() const {
    for (const RoutineWaiter* w : {&board->m_MainRW, &board->m_CreateSpecialRW, &board->m_DestroySpecialRW,
                                   &board->m_EndMoveRW, &board->m_MatchRW, &board->m_NoMoveRW, &board->m_FlyerRW})
        if (!w->IsCompleted()) return false;
    for (const auto& column : board->board)
        for (const Tile& t : column)
            if (t.boardObject && t.boardObject->m_Falling) return false;
    for (const char* flight : {"OrderCollect", "StarCollect"})
        if (Pools::Has(flight) && Pools::CountSpawned(flight) > 0) return false;
    return true;
}

void SpecialsTest::Tap(int x, int y) {
    FeedTap(x, y);
    // The board still counts as quiet until the tap has been taken, so waiting straight away would
    // end before the turn began.
    Engine::RunFrames(2);  // pressed in the next frame, released in the one after
    RunUntil([this] { return Quiet(); }, 30, "the turn of the tap on " + std::to_string(x) + "," + std::to_string(y));
}

// Rounds to the nearest frame: 0.5 s gives 30 frames, and 0.02 s (1.2 frames) gives one.
void SpecialsTest::RunFor(float seconds) { Engine::RunFrames(int(std::lround(seconds * 60.f))); }

void SpecialsTest::RunUntil(const std::function<bool()>& done, float maxSeconds, const std::string& what) {
    // The limit is counted in frames, 30 s being 1800; a miss is a non-fatal failure, so the test
    // goes on.
    EXPECT_TRUE(Engine::RunUntil(done, int(maxSeconds * 60.f)))
        << what << " did not happen within " << maxSeconds << " s";
}

BoardObject* SpecialsTest::PieceAt(int x, int y) const {
    const Tile& t = board->At(x, y);
    return Board::HoldsPiece(t) ? t.boardObject : nullptr;
}

const MapObject* SpecialsTest::RecordAt(int x, int y) const {
    BoardObject* p = PieceAt(x, y);
    // This is the piece's own record, not a copy: it shows later changes and must not be kept once
    // the piece may have left.
    return p ? &*p->m_MapObject : nullptr;
}

OBJECT_SPECIAL_TYPE SpecialsTest::SpecialAt(int x, int y) const {
    const MapObject* m = RecordAt(x, y);
    // A special type set on another kind of piece, as on the stray carriers in TurnEndsTest, reads
    // as NONE here.
    return m && m->m_ID == OBJECT_ID::SPECIAL_CANDY ? m->m_SpecialType : OBJECT_SPECIAL_TYPE::NONE;
}

Cells SpecialsTest::SpecialCells() const {
    Cells out;
    for (int x = 0; x < board->m_BoardWidth; ++x)
        for (int y = 0; y < board->m_BoardHeight; ++y)
            if (const MapObject* m = RecordAt(x, y); m && m->m_ID == OBJECT_ID::SPECIAL_CANDY) out.insert({x, y});
    return out;
}

std::vector<std::string> SpecialsTest::Sounds() {
    std::vector<std::string> out = sounds->Names();
    // Emptying the capture makes the next call start from here.
    sounds->played.clear();
    return out;
}

int SpecialsTest::Count(const std::vector<std::string>& list, const std::string& name) {
    return int(std::count(list.begin(), list.end(), name));
}

int SpecialsTest::Spawned(const std::string& pool) { return Pools::Has(pool) ? Pools::CountSpawned(pool) : 0; }

void SpecialsTest::ExpectNoWaiterHeld() const { boardcheck::ExpectNoWaiterHeld(*board); }

Cells Rect(int x0, int y0, int x1, int y1) {
    Cells out;
    // 8 is the last index of the 9 x 9 board. Rect(7, -1, 10, 1) becomes columns 7 to 8 and rows 0
    // to 1, four cells; reversed bounds give an empty set.
    for (int x = std::max(x0, 0); x <= std::min(x1, 8); ++x)
        for (int y = std::max(y0, 0); y <= std::min(y1, 8); ++y) out.insert({x, y});
    return out;
}

Cells Union(std::initializer_list<Cells> parts) {
    Cells out;
    for (const Cells& p : parts) out.insert(p.begin(), p.end());
    return out;
}

Cells Without(Cells cells, const Cells& taken) {
    for (const Cell& c : taken) cells.erase(c);
    return cells;
}

std::string Describe(const Cells& cells) {
    std::ostringstream s;
    for (const Cell& c : cells) s << " (" << c.first << "," << c.second << ")";
    return s.str();
}

}  // namespace specials
