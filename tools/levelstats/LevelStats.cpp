#include "LevelStats.h"

#include <algorithm>
#include <cmath>

#include "GoalBot.h"
#include "Scenario.h"
#include "board/Board.h"
#include "level/MapInfo.h"
#include "platform/Engine.h"

const char* EndName(BotPlay::End end) {
    switch (end) {
        case BotPlay::End::Won: return "won";
        case BotPlay::End::Lost: return "lost";
        case BotPlay::End::Stuck: return "stuck";
        case BotPlay::End::NoTap: return "no tap";
        case BotPlay::End::TurnCap: return "turn cap";
    }
    return "?";
}

BotPlayer::BotPlayer() : m_Scenario(std::make_unique<Scenario>()) {}

BotPlayer::~BotPlayer() = default;  // the scenario takes the scene down with it

BotPlay BotPlayer::Play(const MapInfo& map, int levelNumber, uint64_t seed, int maxTurns, BotKind bot) {
    BotPlay play;
    Scenario& scenario = *m_Scenario;
    ScenarioOptions options;
    options.levelNumber = levelNumber;
    options.seed = seed;
    scenario.LoadMap(std::make_shared<MapInfo>(map), options);
    Board* board = scenario.board();
    play.end = BotPlay::End::TurnCap;
    while (play.turns < maxTurns) {
        if (scenario.Ended()) break;
        auto cell = bot == BotKind::GoalAware ? GoalBot::ChooseTap(scenario) : scenario.ChooseAutoplayTap();
        if (!cell) {
            play.end = BotPlay::End::NoTap;
            break;
        }
        const int before = board->m_Moves;
        const Scenario::TurnResult result = scenario.PlayTurn(cell->first, cell->second);
        ++play.turns;
        if (result == Scenario::TurnResult::Stuck) {
            play.end = BotPlay::End::Stuck;
            break;
        }
        // The win sequence spends the rest of the moves as bonus stars;
        // what was left is the moves before the winning tap less its own.
        if (scenario.Ended() && board->m_Outcome == Board::LevelOutcome::Won) play.movesLeft = std::max(0, before - 1);
    }
    if (scenario.Ended())
        play.end = board->m_Outcome == Board::LevelOutcome::Won ? BotPlay::End::Won : BotPlay::End::Lost;
    play.score = board->m_Score;
    // A won level earns one star, two from the first threshold and three
    // from the second; a lost one none. Taken from the final score: the
    // star bar eases towards it and may still be filling.
    const MapTarget& target = map.m_MapTarget;
    if (play.end == BotPlay::End::Won) play.stars = 1 + (play.score >= target.m_Star1) + (play.score >= target.m_Star2);
    return play;
}

BotPlay PlayWithBot(const MapInfo& map, int levelNumber, uint64_t seed, int maxTurns, BotKind bot) {
    BotPlayer player;
    return player.Play(map, levelNumber, seed, maxTurns, bot);
}

void LevelSummary::Add(const BotPlay& play) {
    ++plays;
    switch (play.end) {
        case BotPlay::End::Won:
            ++won;
            m_MovesLeftSum += play.movesLeft;
            winScores.insert(std::upper_bound(winScores.begin(), winScores.end(), play.score), play.score);
            ++winStars[size_t(std::clamp(play.stars, 0, 3))];
            break;
        case BotPlay::End::Lost: ++lost; break;
        case BotPlay::End::Stuck: ++stuck; break;
        case BotPlay::End::NoTap: ++noTap; break;
        case BotPlay::End::TurnCap: ++turnCap; break;
    }
    meanMovesLeft = won ? double(m_MovesLeftSum) / won : 0.0;
}

int LevelSummary::ScorePercentile(double fraction) const {
    if (winScores.empty()) return 0;
    const double f = std::clamp(fraction, 0.0, 1.0);
    const int rank = std::max(1, int(std::ceil(f * double(winScores.size()))));
    return winScores[size_t(rank - 1)];
}
