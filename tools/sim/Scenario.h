#pragma once
// One scenario of the scenario runner: a level built on the board exactly as
// the game builds it (the same scene, headless), and what the board holds
// after each step as a JSON object. Presses go through the input feed, the
// same way a player's tap arrives.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/LevelTypes.h"
#include "platform/Math.h"

class Board;
class BoardScene;
class LogCapture;
class MapInfo;
class SoundCapture;

struct ScenarioOptions {
    std::string levelFile;              // the level document to play
    int levelNumber = 1;                // the level it is played as
    uint64_t seed = 1;                  // the random seed
    std::optional<int> movesReduction;  // the remote moves reduction, in percent
};

class Scenario {
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Builds the scene and starts the level. False with *error naming the
    // file and the problem when the level cannot be read; nothing is built then.
    bool Load(const ScenarioOptions& options, std::string* error = nullptr);
    // The same with a level already read (the file in the options is not used).
    // Loading again plays the new level on the same scene, rewound: the board
    // left, every pooled copy home, sequences, tweens, input and the clock
    // started again; the play is the one a freshly built scene gives.
    void LoadMap(std::shared_ptr<MapInfo> map, const ScenarioOptions& options);

    // The board now: moves, score, stars, outcome, goals, all 81 cells, and
    // the sounds played and log lines written since the previous snapshot.
    nlohmann::ordered_json Snapshot();
    // Moves, score, stars, outcome, goals and cells of a board.
    static nlohmann::ordered_json BoardJson(Board& board);
    // Plays on a board built elsewhere (the whole game's) instead of building one.
    void Attach(Board* board) { m_Board = board; }

    // A tap on cell (x, y): fed to the input as a press and release over the
    // cell's centre on screen, then the frames run until the board is still.
    // False (nothing fed) for a cell outside the grid.
    bool Press(int x, int y);

    // One turn: the tap on cell (x, y), then frames of 1/60 s until the turn
    // lock is open again and everything the tap set going has ended (falls,
    // collection and star flights, the win sequence), at most `maxFrames`.
    // Stuck when the cap is reached; Refused for a cell outside the grid.
    enum class TurnResult { Played, Stuck, Refused };
    TurnResult PlayTurn(int x, int y, int maxFrames = kTurnFrameCap);
    // One booster turn: the booster of `type` armed as its button would arm
    // it, then applied with a tap on cell (x, y) (a swap with a second tap on
    // `second`), and frames until the booster cycle and everything it set
    // going have ended, at most `maxFrames`. Refused for a cell outside the
    // grid or a swap without its second cell.
    TurnResult PlayBoost(BOOSTER_TYPE type, int x, int y, std::optional<std::pair<int, int>> second = std::nullopt,
                         int maxFrames = kTurnFrameCap);
    // Frames a turn may take before it counts as stuck: far more than the
    // longest win sequence with all its flights.
    static constexpr int kTurnFrameCap = 60 * 120;
    // Feeds the tap on cell (x, y) without running any frame.
    bool FeedTap(int x, int y);
    // The cell's centre in screen pixels, through the main camera.
    Vector2 ScreenPointOf(int x, int y) const;
    // Nothing of a turn is going on: no waiter busy, nothing falling, no
    // collection or star flight in the air.
    bool Quiet() const;
    // What keeps a turn open, for the message when one never ends: the
    // waiters still short of their tasks ("match 3/2") and the flights out.
    std::string OpenWork() const;
    // The level has been won or lost.
    bool Ended() const;
    // The tap the autoplay makes: the first cell (x outer, y inner) of the
    // largest group a tap would play (candy and card groups of two or more,
    // clusters of specials, a lone special); nothing when no tap would play.
    std::optional<std::pair<int, int>> ChooseAutoplayTap();

    // Runs frames until no task waiter is busy and nothing falls, at most
    // `maxFrames`; returns whether the board came to rest.
    bool Settle(int maxFrames = 1200);

    Board* board() const { return m_Board; }

private:
    void RewindScene();
    bool Busy() const;
    // The size of the group a tap on (x, y) would play; 0 when it plays none.
    int TappableGroupSize(int x, int y);

    std::unique_ptr<LogCapture> m_Log;
    std::unique_ptr<SoundCapture> m_Sounds;
    BoardScene* m_Scene = nullptr;
    Board* m_Board = nullptr;
    std::optional<std::pair<int, int>> m_LastTap;
    int m_SettingsMovesReduction = 0;  // the settings' moves reduction when the scene was built
};
