#pragma once
// The main scene, headless, as a player meets it on a fresh install: no saved
// progress, sound that only records what it was asked to play, the small
// level archive of tests/fixtures/game, the network up, and a wall clock that
// moves with the frames (lives and pacing follow the game's own time).
#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "scenes/GameScene.h"

class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HeadlessAudio* audio = nullptr;
    GameScene s;
};
