#pragma once
// Whole plays of a level by the autoplay bot, and what many of them add up
// to: how often the bot wins, how many moves it still has at a win, and the
// scores and stars its wins reach. The level tuning tool prints these; the
// soak tests use the same plays to check that every play ends.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MapInfo;
class Scenario;

struct BotPlay {
    enum class End { Won, Lost, Stuck, NoTap, TurnCap };
    End end = End::TurnCap;
    int turns = 0;      // taps played
    int movesLeft = 0;  // moves still unused when the winning turn ended (before the bonus)
    int score = 0;      // the final score, bonus stars included
    int stars = 0;      // stars the win earns (1-3); 0 when not won
};

const char* EndName(BotPlay::End end);

// Which bot plays: the largest group every turn, or the goal-aware player
// of GoalBot.h.
enum class BotKind { LargestGroup, GoalAware };

// Plays the level from the start with `seed`, tapping the bot's choice each
// turn until the level ends, a turn never ends (Stuck), no tap would play
// (NoTap) or `maxTurns` taps have been played. The definition is copied:
// every play reads a fresh one, as the game does. Builds the board scene for
// this one play and takes the whole engine down after it.
BotPlay PlayWithBot(const MapInfo& map, int levelNumber, uint64_t seed, int maxTurns = 400,
                    BotKind bot = BotKind::LargestGroup);

// Many plays on one board scene: it is built for the first play and rewound
// for each next one (pools, templates and canvases kept), and each play is
// exactly the play PlayWithBot gives for the same level and seed. The scene
// is the engine's only one while the player lives: make no other scene and
// do not reset the engine meanwhile.
class BotPlayer {
public:
    BotPlayer();
    ~BotPlayer();  // takes the scene and the whole engine down
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;
    BotPlay Play(const MapInfo& map, int levelNumber, uint64_t seed, int maxTurns = 400,
                 BotKind bot = BotKind::LargestGroup);

private:
    std::unique_ptr<Scenario> m_Scenario;
};

struct LevelSummary {
    int plays = 0;
    int won = 0, lost = 0, stuck = 0, noTap = 0, turnCap = 0;
    double meanMovesLeft = 0;       // over the wins
    std::vector<int> winScores;     // sorted ascending
    std::array<int, 4> winStars{};  // wins by stars earned (1-3)

    void Add(const BotPlay& play);
    double WinRate() const { return plays ? double(won) / plays : 0.0; }
    // The score below which `fraction` of the wins lie (nearest rank); 0
    // without wins.
    int ScorePercentile(double fraction) const;

private:
    long long m_MovesLeftSum = 0;
};
