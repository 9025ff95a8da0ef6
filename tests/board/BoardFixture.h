#pragma once
// Shared set-up of the board tests: the level screen built exactly as the game
// builds it (headless), and fixture levels read from tests/fixtures/board/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/Board.h"
#include "board/TileObject.h"
#include "level/MapInfo.h"
#include "platform/Camera.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "scenes/BoardScene.h"

inline std::string BoardFixturePath(const std::string& name) {
    return std::string(TAPFALL_FIXTURES) + "/board/" + name;
}

inline std::shared_ptr<MapInfo> LoadBoardFixture(const std::string& name) {
    std::string error;
    std::optional<MapInfo> map = MapInfo::LoadFromFile(BoardFixturePath(name), &error);
    EXPECT_TRUE(map) << error;
    return std::make_shared<MapInfo>(map ? std::move(*map) : MapInfo());
}

class BoardSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        scene = BoardScene::Build();
        board = scene->m_Board;
        Engine::Frame();  // everything in the scene has started
    }
    void TearDown() override {
        Engine::Reset();
        Screen::SetResolution(540, 960);
        DataDir::Set("");
    }

    // Plays a fixture level (or a definition made in the test) as `level`.
    std::shared_ptr<MapInfo> Play(const std::string& fixture, int level = 1) {
        auto map = LoadBoardFixture(fixture);
        scene->StartLevel(level, map);
        return map;
    }
    void Play(std::shared_ptr<MapInfo> map, int level = 1) { scene->StartLevel(level, std::move(map)); }

    TileObject& Cell(int x, int y) { return *board->At(x, y).tileObject; }

    BoardScene* scene = nullptr;
    Board* board = nullptr;
};
