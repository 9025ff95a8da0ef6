#pragma once
// A level on the board scene, played through the same Scenario class the
// scenario runner uses: taps go in through the input feed, frames run on the
// simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BoardConsistency.h"
#include "Scenario.h"
#include "board/Board.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"
#include "ui/SoundManager.h"

// The fixture levels share one 3 x 3 corner of the board (the rest are holes);
// every refill is a purple candy:
//
//   row 2:  blue   green  blue
//   row 1:  red    yellow yellow
//   row 0:  red    green  orange      (columns 0, 1, 2)
//
// so (0,0)-(0,1) is a red pair, (1,1)-(2,1) a yellow pair, the rest lone.
class TurnTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_Scenario.reset();
        Engine::Reset();
    }

    static std::string Fixture(const std::string& name) { return std::string(TAPFALL_FIXTURES) + "/turn/" + name; }

    // Loads a fixture level; `moves` >= 0 replaces the level's moves.
    Board* Load(const std::string& name, int moves = -1, uint64_t seed = 1) {
        m_Scenario = std::make_unique<Scenario>();
        ScenarioOptions options;
        options.levelFile = Fixture(name);
        options.seed = seed;
        std::string error;
        EXPECT_TRUE(m_Scenario->Load(options, &error)) << error;
        Board* b = m_Scenario->board();
        if (moves >= 0) b->AddMove(moves - b->m_Moves);
        m_Scenario->Snapshot();  // forget the set-up's sounds and log lines
        return b;
    }

    // A whole turn; fails the test when it does not end.
    void Tap(int x, int y) {
        ASSERT_EQ(m_Scenario->PlayTurn(x, y, 60 * 30), Scenario::TurnResult::Played) << "tap " << x << "," << y;
    }

    Board* board() const { return m_Scenario->board(); }
    BoardObject* PieceAt(int x, int y) const { return board()->At(x, y).boardObject; }
    OBJECT_COLOR ColourAt(int x, int y) const {
        BoardObject* p = PieceAt(x, y);
        return p && p->m_MapObject ? p->m_MapObject->m_Color : OBJECT_COLOR::NONE;
    }

    // The sounds since the last call (the snapshot takes them).
    std::vector<std::string> Sounds() { return m_Scenario->Snapshot()["sounds"].get<std::vector<std::string>>(); }
    static bool Has(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }

    // Every waiter of the board has reported every task it registered.
    static void ExpectNoWaiterHeld(const Board& b) { boardcheck::ExpectNoWaiterHeld(b); }

    std::unique_ptr<Scenario> m_Scenario;
};
