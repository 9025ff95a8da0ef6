#pragma once
// The editor's bot check: the level being edited is played by the goal-aware
// bot over a few dozen seeds, in a separate process (the level statistics
// tool) so that the editor stays responsive, and what the plays add up to is
// shown beside the level's star thresholds.
//
//   BotCheck check;
//   check.Start(editor->BuildDefinition(), 12, 40, BotCheck::ToolNextTo(exeFolder));
//   ... every frame: check.Poll();  check.Summary() ...
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "level/MapInfoOp.h"

class BotCheck {
public:
    static constexpr int kDefaultSeeds = 40;
    static constexpr int kMaxTurns = 300;

    struct Play {
        uint64_t seed = 0;
        bool won = false;
        std::string end;  // "won", "lost", ...
        int score = 0;
        int stars = 0;
    };
    struct Result {
        int plays = 0;
        int wins = 0;
        std::vector<int> winScores;   // ascending
        int stars[4] = {0, 0, 0, 0};  // wins by stars
        double WinRate() const { return plays ? double(wins) / plays : 0; }
        // The score below which `fraction` of the wins lie; 0 without wins.
        int Percentile(double fraction) const;
    };

    BotCheck() = default;
    ~BotCheck();
    BotCheck(const BotCheck&) = delete;
    BotCheck& operator=(const BotCheck&) = delete;

    // The level statistics tool beside the game's executable.
    static std::string ToolNextTo(const std::string& folder);
    // Starts playing `level` as level number `number` over `seeds` seeds with
    // the tool at `tool`. A check still running is stopped first. False, with
    // Error(), when the level cannot be written or the tool not started.
    bool Start(const MapInfoOp& level, int number, int seeds, const std::string& tool);
    // Reads what the tool has printed so far; call it every frame.
    void Poll();
    // Stops a running check (its plays so far stay).
    void Cancel();

    bool Running() const { return m_Pid > 0; }
    bool Finished() const { return m_Finished; }
    int SeedsAsked() const { return m_Seeds; }
    const std::vector<Play>& Plays() const { return m_Plays; }
    Result Summary() const;
    const std::string& Error() const { return m_Error; }

    // One line of the tool's per-play output, or nothing for other lines:
    // "  seed 7: won after 12 taps, 3 moves left, score 4200, 2 stars".
    static std::optional<Play> ParseLine(const std::string& line);

private:
    void TakeLines();
    void Reap(bool wait);

    pid_t m_Pid = -1;
    int m_Out = -1;
    std::string m_Pending;
    std::string m_Errors;  // what the tool wrote on its error stream
    int m_Err = -1;
    std::string m_Folder;  // where the level was written for the tool
    std::vector<Play> m_Plays;
    int m_Seeds = 0;
    bool m_Finished = false;
    std::string m_Error;
};
