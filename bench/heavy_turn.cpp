// The heaviest turn the board can be given, headless: four line clearers
// tapped together release the board-wide wave over a full board of blockers
// and specials, every special it reaches fires in turn (bombs, lines and
// rainbows with their lines), then the board refills. Measured as the whole
// turn from the tap to the settled board, and as the cost of one frame of it.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_SDL=OFF -DTAPFALL_TESTS=OFF
//   cmake --build build/bench --target heavy_turn
//   build/bench/bench/heavy_turn
#include <benchmark/benchmark.h>

#include <memory>

#include "board/Board.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "scenes/BoardScene.h"

namespace {

constexpr int kTapX = 3, kTapY = 3;
constexpr int kMaxFrames = 60 * 60;

MapObject Piece(int x, int y, OBJECT_ID id, int hp, OBJECT_COLOR color, OBJECT_SPECIAL_TYPE special,
                OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE) {
    const OBJECT_TYPE type = id == OBJECT_ID::CANDY || id == OBJECT_ID::SPECIAL_CANDY ? OBJECT_TYPE::POP
                                                                                      : OBJECT_TYPE::BLOCK;
    return MapObject(x, y, hp, id, type, color, special, upper, OBJECT_BOTTOM_TYPE::NONE, true);
}

// Four line clearers in the middle, fenced by boxes under bubbles so that
// they tap as a cluster of four; everywhere else specials of every kind,
// boxes, iron boxes and candies under bubbles.
std::shared_ptr<MapInfo> HeavyLevel() {
    using S = OBJECT_SPECIAL_TYPE;
    auto map = std::make_shared<MapInfo>();
    const OBJECT_COLOR colors[] = {OBJECT_COLOR::BLUE,   OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE,
                                   OBJECT_COLOR::PURPLE, OBJECT_COLOR::RED,   OBJECT_COLOR::YELLOW};
    const S specials[] = {S::BOMB, S::VERTICAL, S::HORIZONTAL, S::RAINBOW};
    int special = 0;
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            const bool cluster = (x == 3 || x == 4) && (y == 3 || y == 4);
            const bool fence = !cluster &&
                               ((x >= 3 && x <= 4 && y >= 2 && y <= 5) || (y >= 3 && y <= 4 && x >= 2 && x <= 5));
            const OBJECT_COLOR c = colors[(x + 2 * y) % 6];
            if (cluster) {
                map->m_ListMapObject.push_back(Piece(x, y, OBJECT_ID::SPECIAL_CANDY, 1, OBJECT_COLOR::NONE,
                                                     (x + y) % 2 ? S::VERTICAL : S::HORIZONTAL));
            } else if (fence) {
                map->m_ListMapObject.push_back(Piece(x, y, OBJECT_ID::WOOD_BOX, 3, OBJECT_COLOR::NONE, S::NONE,
                                                     OBJECT_UPPER_TYPE::BUBBLE));
            } else if ((x + y) % 3 == 0) {
                const S s = specials[special++ % 4];
                map->m_ListMapObject.push_back(Piece(x, y, OBJECT_ID::SPECIAL_CANDY, 1,
                                                     s == S::RAINBOW ? c : OBJECT_COLOR::NONE, s));
            } else if ((x + y) % 3 == 1) {
                map->m_ListMapObject.push_back(x % 2
                                                   ? Piece(x, y, OBJECT_ID::WOOD_BOX, 2, OBJECT_COLOR::NONE, S::NONE)
                                                   : Piece(x, y, OBJECT_ID::IRON_BOX, 1, OBJECT_COLOR::NONE, S::NONE));
            } else {
                map->m_ListMapObject.push_back(Piece(x, y, OBJECT_ID::CANDY, 1, c, S::NONE, OBJECT_UPPER_TYPE::BUBBLE));
            }
        }
    for (OBJECT_COLOR c : colors) map->m_ListSpawn.push_back(Piece(0, 0, OBJECT_ID::CANDY, 1, c, S::NONE));
    // A goal the turn never meets keeps the level in play.
    map->m_MapTarget.m_TypeNeed.push_back(Piece(0, 0, OBJECT_ID::CANDY, 1, OBJECT_COLOR::RED, S::NONE));
    map->m_MapTarget.m_Quantity.push_back(1000000);
    map->m_MapTarget.m_Moves = 1000;
    return map;
}

// A fresh board scene playing the heavy level, its tap fed.
Board* Prepare() {
    Engine::Reset();
    Log::SetStderr(false);
    Random::InitState(11);
    PlayerPrefs::Set(nullptr);
    BoardScene* scene = BoardScene::Build();
    Engine::Frame();
    scene->StartLevel(1, HeavyLevel(), true);
    Engine::RunFrames(2);
    const Vector2 p = scene->m_Board->GetTilePos(kTapX, kTapY);
    Input::FeedTap(Camera::main->WorldToScreenPoint(Vector3{p.x, p.y, 0}).xy());
    return scene->m_Board;
}

bool TurnOver(const Board& b) {
    for (const RoutineWaiter* w : {&b.m_MainRW, &b.m_CreateSpecialRW, &b.m_DestroySpecialRW, &b.m_EndMoveRW,
                                   &b.m_MatchRW, &b.m_NoMoveRW, &b.m_FlyerRW})
        if (!w->IsCompleted()) return false;
    for (const auto& column : b.board)
        for (const Tile& t : column)
            if (t.boardObject && t.boardObject->m_Falling) return false;
    return !(Pools::Has("OrderCollect") && Pools::CountSpawned("OrderCollect") > 0);
}

// The wave has been over the board: no iron box (one hit each) is left.
bool WaveWentOver(const Board& b) {
    for (const auto& column : b.board)
        for (const Tile& t : column)
            if (Board::HoldsPiece(t) && t.boardObject->m_MapObject->m_ID == OBJECT_ID::IRON_BOX) return false;
    return true;
}

// Frames until the turn has begun (the tap taken) and ended again.
int PlayTurn(Board& b) {
    int frames = 0;
    while (b.m_MatchRW.IsCompleted() && frames < 10) {
        Engine::Frame();
        ++frames;
    }
    while (!TurnOver(b) && frames < kMaxFrames) {
        Engine::Frame();
        ++frames;
    }
    return frames;
}

void BM_HeavyTurn(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Board* b = Prepare();
        state.ResumeTiming();
        const int n = PlayTurn(*b);
        if (n >= kMaxFrames || !WaveWentOver(*b)) {
            state.SkipWithError(n >= kMaxFrames ? "the heavy turn did not end" : "the tap made no wave");
            break;
        }
        frames += n;
    }
    state.counters["frames_per_turn"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    Engine::Reset();
}
BENCHMARK(BM_HeavyTurn)->Unit(benchmark::kMillisecond)->Iterations(10);

// One frame of the heavy turn, over every frame of it (a new board is set
// up, untimed, whenever a turn ends).
void BM_HeavyTurnFrame(benchmark::State& state) {
    Board* b = Prepare();
    bool begun = false;
    for (auto _ : state) {
        Engine::Frame();
        if (!b->m_MatchRW.IsCompleted()) begun = true;
        if (begun && TurnOver(*b)) {
            state.PauseTiming();
            b = Prepare();
            begun = false;
            state.ResumeTiming();
        }
    }
    Engine::Reset();
}
BENCHMARK(BM_HeavyTurnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
