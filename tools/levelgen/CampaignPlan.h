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

struct CampaignBalance {
    int seeds = 100;
    int probeMoves = 150;                       // the move limit of the measuring plays
    std::array<double, 2> slack{0.9, 0.12};     // at difficulty 0 and 1
    std::array<double, 2> winRate{0.97, 0.35};  // at difficulty 0 and 1
    double band = 0.12;
    int minMoves = 10;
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
    int VariantOf(int level) const {
        auto it = m_Variants.find(level);
        return it == m_Variants.end() ? 0 : it->second;
    }
};
