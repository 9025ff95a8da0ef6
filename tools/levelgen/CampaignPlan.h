#pragma once
// The campaign plan (assets/campaign/plan.json): chapters of ten levels, the
// level at which each piece kind, layer, marking, portal, board shape and goal
// kind is first met, the board shapes, and the target difficulty of every
// level on a saw-tooth curve. The level generator builds the levels from it,
// the balancing reads each level's target from it.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct CampaignShape {
    std::string name;
    int from = 1;  // the first level that may use it
    // Rows from the top (y = 8) down; '#' a cell of the board, '.' a hole.
    std::array<std::string, 9> rows;
    bool Enabled(int x, int y) const { return rows[size_t(8 - y)][size_t(x)] == '#'; }
    int Cells() const;
};

struct CampaignIntroduction {
    int level = 0;
    std::string what;  // a feature name (see LevelGen.h)
};

// How one level's content is made easier or harder than its target
// difficulty alone would make it: the balancing's knobs, kept per level in
// the plan ("tuning") so that the generator makes the balanced level again.
struct LevelTuning {
    double amount = 1.0;  // goal quantities and blocker counts, times this
    int hp = 0;           // added to the hit points of boxes, snow, ghosts and cages (kept in their range)
    int colours = 0;      // added to the number of candy colours (3 to 6 in all)
    int goalSpawn = 0;    // percentage points of the refill given to the goal colours
    bool roomy = false;   // only board shapes of 75 cells or more
    // For a level that is won at once even with the most of everything: a card
    // goal asks for every card, specials stand alone and apart, and a candy
    // goal (half as large again) always comes with the level.
    bool firm = false;
    bool IsDefault() const { return *this == LevelTuning{}; }
    bool operator==(const LevelTuning&) const = default;
};

struct CampaignBalance {
    int seeds = 100;
    int probeMoves = 150;                       // the move limit of the measuring plays
    std::array<double, 2> slack{0.9, 0.12};     // at difficulty 0 and 1
    std::array<double, 2> winRate{0.97, 0.35};  // at difficulty 0 and 1
    double band = 0.12;
    int minMoves = 10;
    int tuneRounds = 4;  // rounds of content tuning for a level the moves alone cannot bring into its band
};

class CampaignPlan {
public:
    uint64_t m_Seed = 0;
    int m_Levels = 1600;
    int m_ChapterLength = 10;
    std::set<int> m_Handmade;
    double m_Start = 0.1, m_End = 0.5, m_IntroCap = 0.12;
    std::vector<double> m_Tooth;
    CampaignBalance m_Balance;
    std::vector<CampaignIntroduction> m_Introductions;  // in level order
    std::vector<CampaignShape> m_Shapes;
    // Levels the balancing sent back: made again with another variant.
    std::map<int, int> m_Variants;
    // Levels whose content the balancing turned easier or harder.
    std::map<int, LevelTuning> m_Tuning;

    // Reads the plan; nothing with *error naming the file and the problem.
    static std::optional<CampaignPlan> Load(const std::string& path, std::string* error);
    static std::optional<CampaignPlan> Parse(const std::string& text, const std::string& name, std::string* error);

    bool IsHandmade(int level) const { return m_Handmade.count(level) != 0; }
    // The target difficulty, 0 (a stroll) to 1: the slow trend plus the
    // chapter's tooth; an introduction level stays easy.
    double Difficulty(int level) const;
    // The introduction at exactly this level, if any.
    const CampaignIntroduction* IntroductionAt(int level) const;
    // The level that introduces a feature; 0 when the plan never does.
    int IntroductionOf(const std::string& what) const;
    // The bot's target win rate and the move slack at a difficulty.
    double TargetWinRate(double difficulty) const;
    double Slack(double difficulty) const;
    LevelTuning TuningOf(int level) const {
        auto it = m_Tuning.find(level);
        return it == m_Tuning.end() ? LevelTuning{} : it->second;
    }
    // The plan's text with its "tuning" member replaced by m_Tuning (one
    // level a line, the last member of the plan); the rest of the text as
    // it stands.
    std::string WithTuning(const std::string& text) const;
    int VariantOf(int level) const {
        auto it = m_Variants.find(level);
        return it == m_Variants.end() ? 0 : it->second;
    }
};
