#include "FuzzLevel.h"

#include <memory>
#include <optional>
#include <string>

#include "Scenario.h"
#include "level/MapInfo.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

// FNV-1a: the seed and the taps follow from the input alone.
uint64_t Hash(const uint8_t* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// A turn of the fuzzer may take this many frames (a long win sequence with
// every flight takes well under a tenth of it).
constexpr int kFuzzTurnFrames = 60 * 60;
constexpr int kTurns = 4;

}  // namespace

std::string FuzzLevelOnce(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<MapInfoOp> op = MapInfoOp::LoadFromJson(text, &error);
    if (!op) return {};
    Log::SetStderr(false);
    uint64_t seed = Hash(data, size);
    std::string problem;
    {
        Scenario scenario;
        ScenarioOptions options;
        options.seed = seed;
        options.levelNumber = int(seed % 1600) + 1;
        scenario.LoadMap(std::make_shared<MapInfo>(*op), options);
        for (int turn = 0; turn < kTurns && problem.empty() && !scenario.Ended(); ++turn) {
            // Half the taps go where the bot would tap (groups, specials),
            // half anywhere (refused taps, blockers, holes).
            std::optional<std::pair<int, int>> tap;
            if (turn % 2 == 0) tap = scenario.ChooseAutoplayTap();
            if (!tap) tap = std::make_pair(Random::Range(0, 9), Random::Range(0, 9));
            if (scenario.PlayTurn(tap->first, tap->second, kFuzzTurnFrames) == Scenario::TurnResult::Stuck)
                problem = "the tap on (" + std::to_string(tap->first) + ", " + std::to_string(tap->second) +
                          ") of turn " + std::to_string(turn + 1) + " never ended: " + scenario.OpenWork();
        }
    }
    Log::SetStderr(true);
    return problem;
}
