#pragma once
// The level the benchmarks that play through the scenario runner share: a
// shipped level made endless, far more moves than any run plays and goals it
// never meets, so that every tap is a real move on a full board.
#include <cstdint>
#include <memory>
#include <string>

#include "Scenario.h"
#include "level/MapInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace bench {

// Level `level` from the built level archive, else from its document in the
// source tree, made endless and loaded with `seed`; nullptr when it cannot be
// read. The log stays off stderr while the benchmark runs.
inline std::unique_ptr<Scenario> EndlessLevel(int level = 1, uint64_t seed = 7) {
    Log::SetStderr(false);
    std::string error;
    auto map = MapInfo::GetLevelInfo(level, &error);
    if (!map)
        map = MapInfo::LoadFromFile(std::string(TAPFALL_SOURCE_DIR) + "/assets/maps/" + std::to_string(level) + ".json",
                                    &error);
    if (!map) return nullptr;
    map->m_MapTarget.m_Moves = 1000000;
    for (auto& q : map->m_MapTarget.m_Quantity) q = 1000000;
    auto scenario = std::make_unique<Scenario>();
    ScenarioOptions options;
    options.seed = seed;
    scenario->LoadMap(std::make_shared<MapInfo>(std::move(*map)), options);
    return scenario;
}

// Takes the level down again, with everything the scene made.
inline void TakeDown(std::unique_ptr<Scenario>& scenario) {
    scenario.reset();
    Engine::Reset();
}

}  // namespace bench
