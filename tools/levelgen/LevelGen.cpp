#include "LevelGen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "CampaignPlan.h"
#include "Scenario.h"
#include "board/Board.h"
#include "board/BoardRules.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace LevelGen {

const std::vector<std::string>& Features() {
    static const std::vector<std::string> names = {
        "WOOD_BOX",
        "WOOD_BOX_COLOR",
        "IRON_BOX",
        "BUBBLE",
        "BASKET",
        "BALLOON",
        "MUSHROOM",
        "CANDLE",
        "BALLOON_COLOR",
        "MUSHROOM_COLOR",
        "SPECIAL_CANDY",
        "DROP_TO_BOT",
        "SNOW",
        "CARD",
        "GHOST",
        "GHOST_MOVING",
        "CANDY_CHANGE_COLOR",
        "CANDY_COOLDOWN",
        "BIRD_CAGE",
        "SNOW_MAN",
        "BALLOON_TREE",
        "BUBBLE_TREE",
        "RICKSHAW",
        "OCTOPUS",
        "PORTAL",
        "shape:holes",
        "goal:SPECIAL_LINE",
        "goal:SPECIAL_BOMB",
        "goal:SPECIAL_RAINBOW",
    };
    return names;
}

bool IsFeature(const std::string& name) {
    const auto& all = Features();
    return std::find(all.begin(), all.end(), name) != all.end();
}

namespace {

MapObject Piece(int x, int y, OBJECT_ID id, OBJECT_TYPE type, int hp, OBJECT_COLOR colour = OBJECT_COLOR::NONE,
                OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE) {
    return MapObject(x, y, hp, id, type, colour, special, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
}

MapObject GoalOf(OBJECT_ID id, OBJECT_TYPE type, int hp = 1, OBJECT_COLOR colour = OBJECT_COLOR::NONE,
                 OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE,
                 OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE) {
    return MapObject(0, 0, hp, id, type, colour, special, upper, OBJECT_BOTTOM_TYPE::NONE, true);
}

int BalloonVariant(const MapObject& cell) {
    return cell.m_HP == 3 ? 3 : (cell.m_HP == 1 && cell.m_Color == OBJECT_COLOR::NONE ? 1 : 2);
}

// How many pieces (or layers) of a goal's kind the level starts with.
int OnBoard(const MapInfo& map, const MapObject& goal) {
    int count = 0;
    for (const MapObject& cell : map.m_ListMapObject) {
        if (!cell.m_Enable) continue;
        if (goal.m_UpperType != OBJECT_UPPER_TYPE::NONE)
            count += cell.m_UpperType == goal.m_UpperType;
        else if (cell.m_ID == goal.m_ID)
            count += goal.m_ID != OBJECT_ID::BALLOON || BalloonVariant(cell) == goal.m_HP;
    }
    return count;
}

// The choices that make a level what it is beyond its amounts: its board
// shape, whether it asks for candies, of which colour and how many. A tuned
// level takes them from the level as it would be untuned, so that an easier
// or harder step makes the same level easier or harder, not another one.
struct Choices {
    int shape = -1;  // index into the plan's shapes
    bool mirror = false;
    bool candyGoals = false;
    int firstColour = 1;
    std::vector<int> steps;  // of five, added to each candy goal
};

// One level under construction: the grid, the goals and the random source.
class Builder {
public:
    Builder(const CampaignPlan& plan, int level, int variant, const LevelTuning& tuning,
            const Choices* follow = nullptr)
        : m_Plan(plan), m_Level(level), m_Difficulty(plan.Difficulty(level)), m_Tuning(tuning), m_Follow(follow) {
        // SplitMix-style scramble of plan seed, level and variant: nearby
        // levels get unrelated streams.
        uint64_t z = plan.m_Seed * 0x9E3779B97F4A7C15ull + uint64_t(level) * 0xBF58476D1CE4E5B9ull +
                     uint64_t(variant) * 0x94D049BB133111EBull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        m_Rng.seed(z ^ (z >> 31));
        // How much of everything: 0.5 on the easiest level, 1.5 on the
        // hardest; a variant (a level the bot could not win) a little less.
        m_Amount = (0.5 + m_Difficulty) * std::pow(0.85, variant) * m_Tuning.amount;
    }

    MapInfo Build();
    const Choices& Made() const { return m_Made; }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_Rng) < p; }
    int Scaled(double base, double perAmount) { return std::max(1, int(std::lround(base + perAmount * m_Amount))); }
    OBJECT_COLOR AnyColour() { return OBJECT_COLOR(Pick(1, m_Colours)); }
    // Hit points drawn for a piece, moved by the level's tuning within the
    // range the piece takes.
    int Hp(int drawn, int most) const { return std::clamp(drawn + m_Tuning.hp, 1, most); }

    MapObject& At(int x, int y) { return m_Cells[size_t(x * kMapRows + y)]; }
    bool Enabled(int x, int y) const {
        return x >= 0 && y >= 0 && x < kMapColumns && y < kMapRows && m_Cells[size_t(x * kMapRows + y)].m_Enable;
    }
    // A cell still holding a plain candy with nothing over or under it.
    bool Free(int x, int y) const {
        if (!Enabled(x, y)) return false;
        const MapObject& c = m_Cells[size_t(x * kMapRows + y)];
        return c.m_ID == OBJECT_ID::CANDY && c.m_UpperType == OBJECT_UPPER_TYPE::NONE &&
               c.m_BottomType == OBJECT_BOTTOM_TYPE::NONE;
    }
    int Bottom(int x) const {
        for (int y = 0; y < kMapRows; ++y)
            if (Enabled(x, y)) return y;
        return -1;
    }
    int Top(int x) const {
        for (int y = kMapRows - 1; y >= 0; --y)
            if (Enabled(x, y)) return y;
        return -1;
    }
    // Free cells within rows [y0, y1], in a shuffled order.
    std::vector<std::pair<int, int>> FreeCells(int y0, int y1, bool shuffled = true) {
        std::vector<std::pair<int, int>> cells;
        for (int x = 0; x < kMapColumns; ++x)
            for (int y = std::max(0, y0); y <= std::min(kMapRows - 1, y1); ++y)
                if (Free(x, y) && !m_Reserved[size_t(x)]) cells.emplace_back(x, y);
        if (shuffled) std::shuffle(cells.begin(), cells.end(), m_Rng);
        return cells;
    }
    // Puts `n` pieces made by `make` on free cells of rows [y0, y1], the
    // board's two halves mirrored when `mirrored`; the count placed.
    template <class Make>
    int Scatter(int n, int y0, int y1, Make make, bool mirrored = false) {
        int placed = 0;
        for (auto [x, y] : FreeCells(y0, y1)) {
            if (placed >= n) break;
            if (!Free(x, y)) continue;
            const int mx = kMapColumns - 1 - x;
            if (mirrored && mx != x) {
                if (!Free(mx, y) || m_Reserved[size_t(mx)] || placed + 2 > n) continue;
                At(x, y) = make(x, y);
                At(mx, y) = make(mx, y);
                placed += 2;
            } else {
                At(x, y) = make(x, y);
                ++placed;
            }
        }
        return placed;
    }
    // A symmetric block of `rows` rows from the bottom of every column
    // (bottom rows), or a centred patch: the count placed.
    template <class Make>
    int Block(int cells, Make make) {
        int placed = 0;
        if (Chance(0.5)) {
            const int rows = std::clamp((cells + 8) / 9, 1, 3);
            for (int x = 0; x < kMapColumns; ++x) {
                if (m_Reserved[size_t(x)]) continue;
                const int b = Bottom(x);
                if (b < 0) continue;
                for (int y = b; y < std::min(kMapRows, b + rows); ++y)
                    if (Free(x, y)) At(x, y) = make(x, y), ++placed;
            }
            return placed;
        }
        const int w = std::clamp(int(std::lround(std::sqrt(double(cells)) * 1.3)) | 1, 3, 7);
        const int h = std::clamp((cells + w - 1) / w, 2, 5);
        const int x0 = (kMapColumns - w) / 2;
        const int y0 = Pick(1, std::max(1, 5 - h));
        for (int x = x0; x < x0 + w; ++x)
            for (int y = y0; y < y0 + h; ++y)
                if (Free(x, y) && !m_Reserved[size_t(x)]) At(x, y) = make(x, y), ++placed;
        return placed;
    }
    // Pieces fixed for good, put on the lowest cell of distinct columns
    // (nothing under them waits for a refill), mirrored in pairs.
    template <class Make>
    int OnBottoms(int n, Make make) {
        std::vector<int> columns;
        for (int x = 0; x < kMapColumns; ++x)
            if (!m_Reserved[size_t(x)] && Bottom(x) >= 0 && Free(x, Bottom(x))) columns.push_back(x);
        std::shuffle(columns.begin(), columns.end(), m_Rng);
        int placed = 0;
        for (int x : columns) {
            if (placed >= n) break;
            const int b = Bottom(x);
            if (!Free(x, b)) continue;
            At(x, b) = make(x, b);
            ++placed;
        }
        return placed;
    }
    void AddGoal(const MapObject& goal, int quantity) {
        if (quantity <= 0 || m_Goals.size() >= size_t(kMaxGoals)) return;
        for (size_t i = 0; i < m_Goals.size(); ++i)
            if (m_Goals[i] == goal) {
                m_Quantities[i] = std::min(kMaxGoalQuantity, m_Quantities[i] + quantity);
                return;
            }
        m_Goals.push_back(goal);
        m_Quantities.push_back(std::min(kMaxGoalQuantity, quantity));
    }
    int CountUpper(OBJECT_UPPER_TYPE upper) const {
        int n = 0;
        for (const MapObject& c : m_Cells) n += c.m_Enable && c.m_UpperType == upper;
        return n;
    }

    void ChooseShape(const std::vector<std::string>& features);
    std::vector<std::string> ChooseFeatures();
    void Place(const std::string& feature);
    bool PortalColumns(std::vector<std::pair<int, int>>& out) const;

    const CampaignPlan& m_Plan;
    int m_Level;
    double m_Difficulty;
    LevelTuning m_Tuning;
    const Choices* m_Follow;
    Choices m_Made;
    double m_Amount = 1.0;
    bool m_Intro = false;
    std::mt19937_64 m_Rng;
    int m_Colours = 4;
    std::vector<MapObject> m_Cells;
    std::array<bool, kMapColumns> m_Reserved{};  // columns kept clear for drop-to-bottom pieces
    std::vector<MapObject> m_Goals;
    std::vector<int32_t> m_Quantities;
    std::vector<PortalPair> m_Portals;
};

// The columns where a portal can stand: a hole with a cell above it (the
// entry) and a cell below it (the exit). As (column, row of the hole).
bool Builder::PortalColumns(std::vector<std::pair<int, int>>& out) const {
    out.clear();
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 1; y < kMapRows - 1; ++y)
            if (!Enabled(x, y) && Enabled(x, y + 1) && Enabled(x, y - 1)) {
                out.emplace_back(x, y);
                break;
            }
    return !out.empty();
}

void Builder::ChooseShape(const std::vector<std::string>& features) {
    const bool portals = std::count(features.begin(), features.end(), "PORTAL") != 0;
    const int holesFrom = m_Plan.IntroductionOf("shape:holes");
    std::vector<const CampaignShape*> candidates;
    for (const CampaignShape& shape : m_Plan.m_Shapes) {
        if (shape.from > m_Level) continue;
        if (holesFrom && m_Level < holesFrom && shape.Cells() != 81) continue;
        if (m_Level == holesFrom && shape.Cells() == 81) continue;
        // An introduction shows its feature on a plain, roomy board.
        if ((m_Intro || m_Tuning.roomy) && m_Level != holesFrom && !portals && shape.Cells() < 75) continue;
        candidates.push_back(&shape);
    }
    if (candidates.empty()) candidates.push_back(&m_Plan.m_Shapes.front());
    // The shape the untuned level has, when it is one of those allowed here.
    const CampaignShape* followed = nullptr;
    if (m_Follow && m_Follow->shape >= 0)
        for (const CampaignShape* c : candidates)
            if (c == &m_Plan.m_Shapes[size_t(m_Follow->shape)]) followed = c;
    bool mirror = Chance(0.5);
    if (m_Follow) mirror = m_Follow->mirror;
    m_Made.mirror = mirror;
    for (int attempt = 0; attempt < 64; ++attempt) {
        const CampaignShape* drawn = candidates[size_t(Pick(0, int(candidates.size()) - 1))];
        const CampaignShape& shape = attempt == 0 && followed ? *followed : *drawn;
        m_Made.shape = int(&shape - m_Plan.m_Shapes.data());
        m_Cells.clear();
        for (int x = 0; x < kMapColumns; ++x)
            for (int y = 0; y < kMapRows; ++y) {
                const int sx = mirror ? kMapColumns - 1 - x : x;
                if (shape.Enabled(sx, y))
                    m_Cells.push_back(Piece(x, y, OBJECT_ID::CANDY, OBJECT_TYPE::POP, 1));
                else
                    m_Cells.emplace_back(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                         OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE,
                                         false);
            }
        std::vector<std::pair<int, int>> columns;
        if (!portals || PortalColumns(columns)) return;
    }
    // No shape of those allowed has a hole to bridge: the bridge shape does.
    for (const CampaignShape& shape : m_Plan.m_Shapes)
        if (shape.name == "bridge") {
            m_Made.shape = int(&shape - m_Plan.m_Shapes.data());
            m_Made.mirror = false;
            m_Cells.clear();
            for (int x = 0; x < kMapColumns; ++x)
                for (int y = 0; y < kMapRows; ++y) {
                    if (shape.Enabled(x, y))
                        m_Cells.push_back(Piece(x, y, OBJECT_ID::CANDY, OBJECT_TYPE::POP, 1));
                    else
                        m_Cells.emplace_back(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                             OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                                             OBJECT_BOTTOM_TYPE::NONE, false);
                }
        }
}

std::vector<std::string> Builder::ChooseFeatures() {
    if (const CampaignIntroduction* intro = m_Plan.IntroductionAt(m_Level)) {
        m_Intro = true;
        return {intro->what};
    }
    // What the player has met so far; the latest ones come up most often,
    // so that a new kind is practised in the levels right after it.
    std::vector<std::pair<std::string, double>> known;
    for (const CampaignIntroduction& intro : m_Plan.m_Introductions) {
        if (intro.level >= m_Level || intro.what == "shape:holes") continue;
        const int age = m_Level - intro.level;
        known.emplace_back(intro.what, age < 12 ? 4.0 : age < 40 ? 2.0 : 1.0);
    }
    int count = 1;
    if (m_Level > 30 && Chance(0.35 + m_Difficulty)) ++count;
    if (m_Level > 120 && Chance(m_Difficulty * 0.8)) ++count;
    // Now and then a level of plain candies only, for a breather.
    if (known.empty() || (m_Difficulty < 0.3 && Chance(0.08))) return {};
    std::vector<std::string> chosen;
    for (int i = 0; i < count && !known.empty(); ++i) {
        double total = 0;
        for (auto& k : known) total += k.second;
        double r = std::uniform_real_distribution<double>(0.0, total)(m_Rng);
        size_t pick = 0;
        for (; pick + 1 < known.size(); ++pick) {
            r -= known[pick].second;
            if (r <= 0) break;
        }
        const std::string f = known[pick].first;
        known.erase(known.begin() + long(pick));
        // Finish cells run along the bottom, where baskets would sit.
        auto has = [&](const char* n) { return std::count(chosen.begin(), chosen.end(), n) != 0; };
        if ((f == "DROP_TO_BOT" && has("BASKET")) || (f == "BASKET" && has("DROP_TO_BOT"))) continue;
        chosen.push_back(f);
    }
    // Drop-to-bottom pieces and portals are laid out first: they decide
    // which columns and cells the others may use.
    std::stable_sort(chosen.begin(), chosen.end(), [](const std::string& a, const std::string& b) {
        auto rank = [](const std::string& f) { return f == "PORTAL" ? 0 : f == "DROP_TO_BOT" ? 1 : 2; };
        return rank(a) < rank(b);
    });
    return chosen;
}

void Builder::Place(const std::string& f) {
    using ID = OBJECT_ID;
    using T = OBJECT_TYPE;
    const double a = m_Amount;
    if (f == "WOOD_BOX") {
        const int hp = Hp(1 + Chance(m_Difficulty) + Chance(m_Difficulty * 0.5), 3);
        const int n = Block(Scaled(4, 10), [&](int x, int y) { return Piece(x, y, ID::WOOD_BOX, T::BLOCK, hp); });
        AddGoal(GoalOf(ID::WOOD_BOX, T::BLOCK), n);
    } else if (f == "WOOD_BOX_COLOR") {
        const OBJECT_COLOR c = AnyColour();
        const int hp = Hp(1 + Chance(m_Difficulty), 2);
        const int n = Block(Scaled(4, 8),
                            [&](int x, int y) { return Piece(x, y, ID::WOOD_BOX_COLOR, T::BLOCK, hp, c); });
        AddGoal(GoalOf(ID::WOOD_BOX_COLOR, T::BLOCK, 1, c), n);
    } else if (f == "IRON_BOX") {
        const int n = Scatter(
            Scaled(1, 3), 1, 5, [&](int x, int y) { return Piece(x, y, ID::IRON_BOX, T::BLOCK, 1); }, true);
        AddGoal(GoalOf(ID::IRON_BOX, T::BLOCK), n);
    } else if (f == "BUBBLE") {
        int n = 0;
        const int want = Scaled(4, 12);
        const int w = Pick(3, 7) | 1;
        const int x0 = (kMapColumns - w) / 2;
        for (int y = Pick(1, 3); y < kMapRows && n < want; ++y)
            for (int x = x0; x < x0 + w && n < want; ++x)
                if (Free(x, y)) At(x, y).m_UpperType = OBJECT_UPPER_TYPE::BUBBLE, ++n;
        AddGoal(GoalOf(ID::NONE, T::NONE, 1, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::BUBBLE),
                CountUpper(OBJECT_UPPER_TYPE::BUBBLE));
    } else if (f == "BASKET") {
        int n = 0;
        const int want = Scaled(1, 5);
        for (int x : {4, 3, 5, 2, 6, 1, 7, 0, 8}) {
            if (n >= want) break;
            const int b = Bottom(x);
            if (b >= 0 && Free(x, b)) At(x, b).m_UpperType = OBJECT_UPPER_TYPE::BASKET, ++n;
        }
        AddGoal(GoalOf(ID::NONE, T::NONE, 1, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::BASKET),
                n);
    } else if (f == "BALLOON" || f == "MUSHROOM" || f == "CANDLE") {
        const int hp = f == "MUSHROOM" ? 1 : f == "BALLOON" ? 2 : 3;
        const int n = Scatter(
            Scaled(2, 6), 3, 8, [&](int x, int y) { return Piece(x, y, ID::BALLOON, T::POP, hp); }, Chance(0.5));
        AddGoal(GoalOf(ID::BALLOON, T::POP, hp), n);
    } else if (f == "BALLOON_COLOR" || f == "MUSHROOM_COLOR") {
        const ID id = f == "BALLOON_COLOR" ? ID::BALLOON_COLOR : ID::MUSHROOM_COLOR;
        const OBJECT_COLOR c = AnyColour();
        const int n = Scatter(
            Scaled(2, 6), 2, 8, [&](int x, int y) { return Piece(x, y, id, T::POP, 1, c); }, Chance(0.5));
        AddGoal(GoalOf(id, T::POP, 1, c), n);
    } else if (f == "SPECIAL_CANDY") {
        // Specials in touching pairs, to be fired together.
        int placed = 0;
        const int pairs = Scaled(0.5, 1.2);
        // A firm level has them alone, none touching another, so that no
        // one tap sets off a chain of them.
        auto apart = [&](int x, int y) {
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (Enabled(x + dx, y + dy) && At(x + dx, y + dy).m_ID == ID::SPECIAL_CANDY) return false;
            return true;
        };
        for (auto [x, y] : FreeCells(1, 7)) {
            if (placed >= pairs) break;
            if (m_Tuning.firm) {
                if (!Free(x, y) || !apart(x, y)) continue;
                const OBJECT_SPECIAL_TYPE single = OBJECT_SPECIAL_TYPE(Pick(1, 3));
                At(x, y) = Piece(x, y, ID::SPECIAL_CANDY, T::POP, 1, AnyColour(), single);
                ++placed;
                continue;
            }
            if (!Free(x, y) || !Free(x, y + 1)) continue;
            auto special = [&] {
                return Chance(0.12) ? OBJECT_SPECIAL_TYPE::RAINBOW : OBJECT_SPECIAL_TYPE(Pick(1, 3));
            };
            At(x, y) = Piece(x, y, ID::SPECIAL_CANDY, T::POP, 1, AnyColour(), special());
            At(x, y + 1) = Piece(x, y + 1, ID::SPECIAL_CANDY, T::POP, 1, AnyColour(), special());
            ++placed;
        }
        if (m_Intro) AddGoal(GoalOf(ID::SPECIAL_CANDY, T::POP, 1, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::BOMB), 1);
    } else if (f == "DROP_TO_BOT") {
        const OBJECT_COLOR c = AnyColour();
        const int want = Scaled(1, 2.5);
        std::vector<int> columns;
        for (int x = 0; x < kMapColumns; ++x)
            if (Top(x) >= 0 && Free(x, Top(x)) && Free(x, Bottom(x)) && Top(x) > Bottom(x)) columns.push_back(x);
        std::shuffle(columns.begin(), columns.end(), m_Rng);
        int n = 0;
        for (int x : columns) {
            if (n >= want) break;
            At(x, Top(x)) = Piece(x, Top(x), ID::DROP_TO_BOT, T::DROP, 1, c);
            m_Reserved[size_t(x)] = true;
            ++n;
        }
        // Every column's lowest cell is a finish cell, so a piece that
        // wanders through a portal or a swap still has one below it.
        for (int x = 0; x < kMapColumns; ++x) {
            const int b = Bottom(x);
            if (b >= 0 && Free(x, b)) At(x, b).m_BottomType = OBJECT_BOTTOM_TYPE::DTB_FINISH;
        }
        AddGoal(GoalOf(ID::DROP_TO_BOT, T::DROP, 1, c), n);
    } else if (f == "SNOW") {
        const int hp = Hp(1 + Chance(m_Difficulty * 0.7), 2);
        const int n = Block(Scaled(3, 7), [&](int x, int y) { return Piece(x, y, ID::SNOW, T::BLOCK, hp); });
        AddGoal(GoalOf(ID::SNOW, T::BLOCK), n);
    } else if (f == "CARD") {
        // Runs of equal faces down a column, so that cards meet cards.
        int n = 0;
        const int want = Scaled(3, 7);
        for (auto [x, y] : FreeCells(1, 7)) {
            if (n >= want) break;
            const int len = Pick(2, 3);
            bool room = true;
            for (int k = 0; k < len; ++k) room = room && Free(x, y + k);
            if (!room) continue;
            const int face = Chance(m_Difficulty * 0.5) ? 3 : Pick(1, 2);
            for (int k = 0; k < len; ++k) At(x, y + k) = Piece(x, y + k, ID::CARD, T::POP, face), ++n;
        }
        // A group of ones goes to the goal as one card, a group of twos
        // becomes a one first: a card goal asks for a third of them. A
        // firm level asks for as many as it starts with, so that the refill's
        // cards must be worked through too.
        AddGoal(GoalOf(ID::CARD, T::POP), m_Tuning.firm ? std::max(2, n) : std::max(2, n / 3));
    } else if (f == "GHOST" || f == "GHOST_MOVING") {
        const ID id = f == "GHOST" ? ID::GHOST : ID::GHOST_MOVING;
        const int hp = id == ID::GHOST ? Hp(1 + Chance(m_Difficulty * 0.6), 2) : 1;
        const int n = Scatter(
            Scaled(1, 2.5), 2, 6, [&](int x, int y) { return Piece(x, y, id, T::BLOCK, hp); }, true);
        AddGoal(GoalOf(id, T::BLOCK), n);
    } else if (f == "CANDY_CHANGE_COLOR") {
        // No goal of its own: its colour would be luck. It mixes up the
        // candy goals around it.
        Scatter(Scaled(3, 5), 0, 8,
                [&](int x, int y) { return Piece(x, y, ID::CANDY_CHANGE_COLOR, T::POP, 1, AnyColour()); });
        if (m_Intro) AddGoal(GoalOf(ID::CANDY, T::POP, 1, AnyColour()), 12);
    } else if (f == "CANDY_COOLDOWN") {
        const OBJECT_COLOR c = AnyColour();
        const int n = Scatter(Scaled(1, 2), 3, 8,
                              [&](int x, int y) { return Piece(x, y, ID::CANDY_COOLDOWN, T::POP, 1, c); });
        AddGoal(GoalOf(ID::CANDY_COOLDOWN, T::POP, 1, c), n);
    } else if (f == "BIRD_CAGE") {
        const int hp = Hp(1 + Chance(m_Difficulty), 2);
        const int n = OnBottoms(Scaled(1, 2), [&](int x, int y) { return Piece(x, y, ID::BIRD_CAGE, T::BLOCK, hp); });
        AddGoal(GoalOf(ID::BIRD_CAGE, T::BLOCK), n);
    } else if (f == "SNOW_MAN") {
        OnBottoms(1 + Chance(a - 0.8), [&](int x, int y) { return Piece(x, y, ID::SNOW_MAN, T::BLOCK, 1); });
        const int n = Scatter(Scaled(2, 3), 1, 4, [&](int x, int y) { return Piece(x, y, ID::SNOW, T::BLOCK, 1); });
        AddGoal(GoalOf(ID::SNOW, T::BLOCK), n);
    } else if (f == "BALLOON_TREE" || f == "RICKSHAW") {
        const ID id = f == "BALLOON_TREE" ? ID::BALLOON_TREE : ID::RICKSHAW;
        OnBottoms(1 + Chance(a - 0.8), [&](int x, int y) { return Piece(x, y, id, T::BLOCK, 1); });
        const int n = Scatter(Scaled(2, 3), 4, 8, [&](int x, int y) { return Piece(x, y, ID::BALLOON, T::POP, 2); });
        AddGoal(GoalOf(ID::BALLOON, T::POP, 2), n);
    } else if (f == "BUBBLE_TREE") {
        OnBottoms(1 + Chance(a - 0.8), [&](int x, int y) { return Piece(x, y, ID::BUBBLE_TREE, T::BLOCK, 1); });
        int n = 0;
        for (auto [x, y] : FreeCells(2, 6)) {
            if (n >= Scaled(2, 4)) break;
            At(x, y).m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
            ++n;
        }
        AddGoal(GoalOf(ID::NONE, T::NONE, 1, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::BUBBLE),
                CountUpper(OBJECT_UPPER_TYPE::BUBBLE));
    } else if (f == "OCTOPUS") {
        // The octopus serves a bubble goal: a blast bursts it over the
        // cells around it, and the refill sends another while bubbles fall short.
        Scatter(1 + Chance(a - 1.0), 3, 5, [&](int x, int y) { return Piece(x, y, ID::OCTOPUS, T::BLOCK, 1); });
        int n = 0;
        for (auto [x, y] : FreeCells(1, 7)) {
            if (n >= Scaled(2, 4)) break;
            At(x, y).m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
            ++n;
        }
        AddGoal(GoalOf(ID::NONE, T::NONE, 1, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::BUBBLE),
                CountUpper(OBJECT_UPPER_TYPE::BUBBLE));
    } else if (f == "PORTAL") {
        std::vector<std::pair<int, int>> holes;
        if (!PortalColumns(holes)) return;
        std::shuffle(holes.begin(), holes.end(), m_Rng);
        const int pairs = std::min(int(holes.size()), Scaled(0.5, 1.5));
        // An exit in the next chosen column now and then: the pieces cross over.
        const bool cross = pairs > 1 && Chance(0.5);
        for (int p = 0; p < pairs; ++p) {
            const auto [ix, iy] = holes[size_t(p)];
            const auto [ox, oy] = cross ? holes[size_t((p + 1) % pairs)] : holes[size_t(p)];
            MapObject& in = At(ix, iy + 1);
            MapObject& out = At(ox, oy - 1);
            if (in.m_BottomType != OBJECT_BOTTOM_TYPE::NONE || out.m_BottomType != OBJECT_BOTTOM_TYPE::NONE) continue;
            in.m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_IN;
            out.m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_OUT;
            PortalPair pair;
            pair[0] = {ix, iy + 1};
            pair[1] = {ox, oy - 1};
            m_Portals.push_back(pair);
        }
    } else if (f == "goal:SPECIAL_LINE") {
        AddGoal(GoalOf(ID::SPECIAL_CANDY, T::POP, 1, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::VERTICAL),
                Scaled(0.5, 2));
    } else if (f == "goal:SPECIAL_BOMB") {
        AddGoal(GoalOf(ID::SPECIAL_CANDY, T::POP, 1, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::BOMB), Scaled(0, 1.5));
    } else if (f == "goal:SPECIAL_RAINBOW") {
        AddGoal(GoalOf(ID::SPECIAL_CANDY, T::POP, 1, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::RAINBOW),
                1 + Chance(m_Difficulty - 0.4));
    }
}

MapInfo Builder::Build() {
    const std::vector<std::string> features = ChooseFeatures();
    m_Colours = 4 + (m_Difficulty > 0.3) + (m_Difficulty > 0.6 && Chance(0.5));
    if (m_Intro) m_Colours = 4;
    m_Colours = std::clamp(m_Colours + m_Tuning.colours, 3, 6);
    ChooseShape(features);
    for (const std::string& f : features) Place(f);

    // A candy goal when the features left room for one (and always beside
    // a lone goal that may be met by luck, like a few specials).
    // A level of candies alone asks for two colours.
    const int candyGoals = features.empty() ? 2 : 1;
    bool wanted = m_Goals.empty();
    if (!wanted && m_Goals.size() < size_t(kMaxGoals)) {
        wanted = Chance(m_Intro ? 0.3 : 0.55);
        if (m_Follow) wanted = m_Follow->candyGoals;
    }
    // A firm level always asks for candies, beside whatever else it asks for.
    if (m_Tuning.firm && m_Goals.size() < size_t(kMaxGoals)) wanted = true;
    m_Made.candyGoals = wanted;
    if (wanted) {
        int first = Pick(1, m_Colours);
        if (m_Follow) first = (m_Follow->firstColour - 1) % m_Colours + 1;
        m_Made.firstColour = first;
        for (int k = 0; k < candyGoals; ++k) {
            int step = Pick(0, 2);
            if (m_Follow && size_t(k) < m_Follow->steps.size()) step = m_Follow->steps[size_t(k)];
            m_Made.steps.push_back(step);
            const int drawn = int(std::lround((10 + 28 * m_Difficulty + m_Level / 80.0) / 5.0)) * 5 + 5 * step;
            // A tuned level scales its candy goals too, in steps of five.
            const double firm = m_Tuning.firm ? 1.5 : 1.0;
            const int quantity = int(std::lround(drawn * m_Tuning.amount * firm / 5.0)) * 5;
            AddGoal(GoalOf(OBJECT_ID::CANDY, OBJECT_TYPE::POP, 1, OBJECT_COLOR((first - 1 + k) % m_Colours + 1)),
                    std::max(m_Tuning.amount < 1.0 ? 5 : 10, quantity));
        }
    }

    MapInfo map;
    map.m_ListMapObject = m_Cells;
    // A goal never asks for more than the board holds (pieces placed later
    // may have taken cells of earlier ones); layers count what is there.
    for (size_t i = 0; i < m_Goals.size();) {
        const MapObject& g = m_Goals[i];
        if (g.m_ID != OBJECT_ID::CANDY && g.m_ID != OBJECT_ID::SPECIAL_CANDY) {
            const int there = OnBoard(map, g);
            m_Quantities[i] = g.m_UpperType != OBJECT_UPPER_TYPE::NONE ? there : std::min(m_Quantities[i], there);
        }
        if (m_Quantities[i] <= 0) {
            m_Goals.erase(m_Goals.begin() + long(i));
            m_Quantities.erase(m_Quantities.begin() + long(i));
        } else {
            ++i;
        }
    }
    if (m_Goals.empty()) AddGoal(GoalOf(OBJECT_ID::CANDY, OBJECT_TYPE::POP, 1, AnyColour()), 15);
    // A goal of specials asks the player to make them: the specials already
    // on the board that it would count come on top (else one tap on a
    // pre-placed pair could meet it).
    for (size_t i = 0; i < m_Goals.size(); ++i) {
        const MapObject& g = m_Goals[i];
        if (g.m_ID != OBJECT_ID::SPECIAL_CANDY) continue;
        int there = 0;
        for (const MapObject& c : m_Cells) {
            if (!c.m_Enable || c.m_ID != OBJECT_ID::SPECIAL_CANDY) continue;
            const bool line = g.m_SpecialType == OBJECT_SPECIAL_TYPE::VERTICAL &&
                              c.m_SpecialType == OBJECT_SPECIAL_TYPE::HORIZONTAL;
            there += c.m_SpecialType == g.m_SpecialType || line;
        }
        m_Quantities[i] += there;
    }
    map.m_Portals = m_Portals;
    map.m_MapTarget.m_TypeNeed = m_Goals;
    map.m_MapTarget.m_Quantity = m_Quantities;
    // Provisional until the balancing plays the level: a move per goal
    // piece or so.
    int pieces = 0;
    for (int32_t q : m_Quantities) pieces += q;
    map.m_MapTarget.m_Moves = std::clamp(15 + pieces / 3, 15, 60);
    map.m_MapTarget.m_Star1 = 3000;
    map.m_MapTarget.m_Star2 = 6000;
    map.m_MapTarget.m_Star3 = 9000;
    // The refill: every colour alike, unless the tuning gives the colours
    // a goal asks for (candies, coloured boxes, balloons, mushrooms,
    // count-down candies) a larger share.
    std::set<int> goalColours;
    for (const MapObject& g : m_Goals)
        if (g.m_Color != OBJECT_COLOR::NONE && int(g.m_Color) <= m_Colours) goalColours.insert(int(g.m_Color));
    const int extra = !goalColours.empty() && goalColours.size() < size_t(m_Colours) ? m_Tuning.goalSpawn : 0;
    std::vector<int> shares(size_t(m_Colours), 0);
    auto spread = [&](int total, bool goal) {
        std::vector<int> which;
        for (int c = 1; c <= m_Colours; ++c)
            if (goalColours.count(c) == size_t(goal)) which.push_back(c);
        for (size_t i = 0; i < which.size(); ++i)
            shares[size_t(which[i] - 1)] += total / int(which.size()) + (int(i) < total % int(which.size()) ? 1 : 0);
    };
    if (extra > 0) {
        const int goalShare = int(std::lround(100.0 * double(goalColours.size()) / m_Colours)) + extra;
        spread(goalShare, true);
        spread(100 - goalShare, false);
    } else {
        for (int c = 1; c <= m_Colours; ++c) shares[size_t(c - 1)] = 100 / m_Colours + (c <= 100 % m_Colours ? 1 : 0);
    }
    for (int c = 1; c <= m_Colours; ++c) {
        map.m_ListSpawn.push_back(GoalOf(OBJECT_ID::CANDY, OBJECT_TYPE::POP, 1, OBJECT_COLOR(c)));
        map.m_Percent.push_back(shares[size_t(c - 1)]);
    }
    return map;
}

}  // namespace

MapInfo Make(const CampaignPlan& plan, int level, int variant) {
    const LevelTuning tuning = plan.TuningOf(level);
    if (tuning.IsDefault()) return Builder(plan, level, variant, tuning).Build();
    Builder untuned(plan, level, variant, LevelTuning{});
    untuned.Build();
    return Builder(plan, level, variant, tuning, &untuned.Made()).Build();
}

namespace {
double Hundredths(double v) { return std::round(v * 100.0) / 100.0; }
}  // namespace

LevelTuning Easier(const LevelTuning& from) {
    LevelTuning t = from;
    // Undo what made it harder before anything else, the last step first.
    if (t.firm) {
        t.firm = false;
        return t;
    }
    if (t.colours > 0 || t.hp > 0 || t.amount > 1.0) {
        t.colours = std::max(0, t.colours - 1);
        t.hp = std::max(0, t.hp - 1);
        t.amount = Hundredths(std::max(1.0, t.amount - 0.2));
        return t;
    }
    t.amount = Hundredths(std::max(0.3, t.amount - 0.15));
    if (t.amount <= 0.75) t.goalSpawn = std::min(30, t.goalSpawn + 10);
    if (t.amount <= 0.6) t.hp = std::max(-2, t.hp - 1), t.roomy = true;
    if (t.amount <= 0.45) t.colours = std::max(-2, t.colours - 1);
    return t;
}

LevelTuning Harder(const LevelTuning& from) {
    LevelTuning t = from;
    // Undo what made it easier first, in the opposite order.
    if (t.colours < 0 || t.hp < 0 || t.goalSpawn > 0 || t.roomy || t.amount < 1.0) {
        if (t.colours < 0) ++t.colours;
        if (t.hp < 0) ++t.hp;
        t.goalSpawn = std::max(0, t.goalSpawn - 10);
        t.amount = Hundredths(std::min(1.0, t.amount + 0.15));
        if (t.amount > 0.6) t.roomy = false;
        return t;
    }
    // With the most of everything the level is made firm.
    if (t.amount >= 2.0 && t.hp >= 2 && t.colours >= 2) {
        t.firm = true;
        return t;
    }
    t.amount = Hundredths(std::min(2.0, t.amount + 0.2));
    if (t.amount >= 1.4) t.hp = std::min(2, t.hp + 1);
    if (t.amount >= 1.6) t.colours = std::min(2, t.colours + 1);
    return t;
}

std::string ContentKey(const MapInfo& map) {
    MapInfo bare = map;
    bare.m_MapTarget.m_Moves = 1;
    bare.m_MapTarget.m_Star1 = bare.m_MapTarget.m_Star2 = bare.m_MapTarget.m_Star3 = 0;
    return CompactJson(bare);
}

std::map<int, MapInfo> MakeAll(const CampaignPlan& plan, int last) {
    std::map<int, MapInfo> levels;
    std::set<std::string> seen;
    const int upTo = last > 0 ? std::min(last, plan.m_Levels) : plan.m_Levels;
    for (int level = 1; level <= upTo; ++level) {
        if (plan.IsHandmade(level)) continue;
        int variant = plan.VariantOf(level);
        MapInfo map = Make(plan, level, variant);
        for (int tries = 0; tries < 100 && !seen.insert(ContentKey(map)).second; ++tries)
            map = Make(plan, level, ++variant);
        levels.emplace(level, std::move(map));
    }
    return levels;
}

std::set<std::string> FeaturesOf(const MapInfo& map) {
    std::set<std::string> out;
    for (const MapObject& cell : map.m_ListMapObject) {
        if (!cell.m_Enable) {
            out.insert("shape:holes");
            continue;
        }
        if (cell.m_UpperType == OBJECT_UPPER_TYPE::BUBBLE) out.insert("BUBBLE");
        if (cell.m_UpperType == OBJECT_UPPER_TYPE::BASKET) out.insert("BASKET");
        if (cell.m_BottomType == OBJECT_BOTTOM_TYPE::PORTAL_IN || cell.m_BottomType == OBJECT_BOTTOM_TYPE::PORTAL_OUT)
            out.insert("PORTAL");
        switch (cell.m_ID) {
            case OBJECT_ID::NONE:
            case OBJECT_ID::CANDY:
            case OBJECT_ID::PORTAL_IN:
            case OBJECT_ID::PORTAL_OUT: break;
            case OBJECT_ID::BALLOON: {
                const int v = BalloonVariant(cell);
                out.insert(v == 1 ? "MUSHROOM" : v == 2 ? "BALLOON" : "CANDLE");
                break;
            }
            default: out.insert(EnumText(cell.m_ID));
        }
    }
    if (!map.m_Portals.empty()) out.insert("PORTAL");
    for (const MapObject& goal : map.m_MapTarget.m_TypeNeed) {
        if (goal.m_ID != OBJECT_ID::SPECIAL_CANDY) continue;
        switch (goal.m_SpecialType) {
            case OBJECT_SPECIAL_TYPE::VERTICAL:
            case OBJECT_SPECIAL_TYPE::HORIZONTAL: out.insert("goal:SPECIAL_LINE"); break;
            case OBJECT_SPECIAL_TYPE::BOMB: out.insert("goal:SPECIAL_BOMB"); break;
            case OBJECT_SPECIAL_TYPE::RAINBOW: out.insert("goal:SPECIAL_RAINBOW"); break;
            default: break;
        }
    }
    return out;
}

std::vector<std::string> Check(const MapInfo& map, int level, int seeds) {
    std::vector<std::string> problems;
    // It reads back from its own text as the same level.
    std::string error;
    std::optional<MapInfoOp> op = MapInfoOp::LoadFromJson(CompactJson(map), &error);
    if (!op) {
        problems.push_back("does not load: " + error);
        return problems;
    }
    MapInfo reread(*op);
    if (!(reread == map)) problems.push_back("does not read back as the level it was written from");

    std::set<OBJECT_COLOR> spawnColours;
    for (const MapObject& kind : map.m_ListSpawn)
        if (kind.m_ID == OBJECT_ID::CANDY) spawnColours.insert(kind.m_Color);
    const MapTarget& target = map.m_MapTarget;
    for (size_t k = 0; k < target.m_TypeNeed.size(); ++k) {
        const MapObject& goal = target.m_TypeNeed[k];
        const int need = k < target.m_Quantity.size() ? target.m_Quantity[k] : 0;
        std::ostringstream name;
        name << goal;
        if (goal.m_ID == OBJECT_ID::CANDY && goal.m_UpperType == OBJECT_UPPER_TYPE::NONE) {
            if (!spawnColours.count(goal.m_Color))
                problems.push_back("goal " + name.str() + ": the refill makes no candy of its colour");
        } else if (goal.m_ID == OBJECT_ID::SPECIAL_CANDY) {
            if (goal.m_SpecialType == OBJECT_SPECIAL_TYPE::NONE)
                problems.push_back("goal " + name.str() + ": no special type");
        } else if (OnBoard(map, goal) < need) {
            problems.push_back("goal " + name.str() + " asks for " + std::to_string(need) + " but the board holds " +
                               std::to_string(OnBoard(map, goal)));
        }
    }

    // Portals: every pair marked at both ends on the board, every marking in a pair.
    auto cellAt = [&](int x, int y) -> const MapObject* {
        for (const MapObject& c : map.m_ListMapObject)
            if (c.m_X == x && c.m_Y == y) return &c;
        return nullptr;
    };
    std::set<std::pair<int, int>> ends;
    for (const PortalPair& pair : map.m_Portals) {
        const MapObject* in = cellAt(pair[0][0], pair[0][1]);
        const MapObject* out = cellAt(pair[1][0], pair[1][1]);
        if (!in || !in->m_Enable || in->m_BottomType != OBJECT_BOTTOM_TYPE::PORTAL_IN)
            problems.push_back("portal entry " + std::to_string(pair[0][0]) + "," + std::to_string(pair[0][1]) +
                               " is not a marked cell of the board");
        if (!out || !out->m_Enable || out->m_BottomType != OBJECT_BOTTOM_TYPE::PORTAL_OUT)
            problems.push_back("portal exit " + std::to_string(pair[1][0]) + "," + std::to_string(pair[1][1]) +
                               " is not a marked cell of the board");
        ends.insert({pair[0][0], pair[0][1]});
        ends.insert({pair[1][0], pair[1][1]});
    }
    bool finish = false, dropPiece = false;
    for (const MapObject& c : map.m_ListMapObject) {
        if ((c.m_BottomType == OBJECT_BOTTOM_TYPE::PORTAL_IN || c.m_BottomType == OBJECT_BOTTOM_TYPE::PORTAL_OUT) &&
            !ends.count({c.m_X, c.m_Y}))
            problems.push_back("portal marking at " + std::to_string(c.m_X) + "," + std::to_string(c.m_Y) +
                               " has no pair");
        finish = finish || (c.m_Enable && c.m_BottomType == OBJECT_BOTTOM_TYPE::DTB_FINISH);
        dropPiece = dropPiece || (c.m_Enable && c.m_ID == OBJECT_ID::DROP_TO_BOT);
    }
    if (dropPiece && !finish) problems.push_back("drop-to-bottom pieces without a finish cell");

    // A move at the start, on the board as the game builds it.
    Log::SetStderr(false);
    for (int s = 1; s <= seeds; ++s) {
        bool move = false;
        {
            Scenario scenario;
            ScenarioOptions options;
            options.levelNumber = level;
            options.seed = uint64_t(s);
            scenario.LoadMap(std::make_shared<MapInfo>(map), options);
            CellList scratch;
            move = scenario.board() && BoardRules::HasMove(scenario.board()->Snapshot(), scratch);
        }
        Engine::Reset();
        if (!move) {
            problems.push_back("no move at the start with seed " + std::to_string(s));
            break;
        }
    }
    return problems;
}

namespace {

void WriteRecord(std::ostream& out, const MapObjectOp& r, bool cell) {
    out << "{";
    bool first = true;
    auto member = [&](const char* name, int32_t v, bool always) {
        if (v == 0 && !always) return;
        out << (first ? "" : ",") << '"' << name << "\":" << v;
        first = false;
    };
    member("a", r.a, cell);
    member("b", r.b, cell);
    member("c", r.c, false);
    member("d", r.d, false);
    member("e", r.e, false);
    member("f", r.f, false);
    member("g", r.g, false);
    member("h", r.h, false);
    member("i", r.i, false);
    member("j", r.j, true);
    out << "}";
}

template <class List, class Write>
void WriteList(std::ostream& out, const List& list, Write write, const char* sep) {
    out << "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out << "," << sep;
        write(list[i]);
    }
    out << "]";
}

}  // namespace

std::string CompactJson(const MapInfo& map) {
    MapInfoOp op = map.ToOp();
    op.e = map.m_Portals;  // the level writer leaves portal pairs out; the campaign keeps them
    std::ostringstream out;
    out << "{\"a\":[\n";
    for (size_t i = 0; i < op.a.size(); ++i) {
        WriteRecord(out, op.a[i], true);
        out << (i + 1 < op.a.size() ? ",\n" : "\n");
    }
    out << "],\n\"b\":{\"a\":";
    WriteList(
        out, op.b.a, [&](const MapObjectOp& r) { WriteRecord(out, r, false); }, "");
    out << ",\"b\":";
    WriteList(
        out, op.b.b, [&](int32_t v) { out << v; }, "");
    out << ",\"c\":" << op.b.c << ",\"d\":" << op.b.d << ",\"e\":" << op.b.e << ",\"f\":" << op.b.f << "},\n\"c\":";
    WriteList(
        out, op.c, [&](const MapObjectOp& r) { WriteRecord(out, r, false); }, "");
    out << ",\n\"d\":";
    WriteList(
        out, op.d, [&](int32_t v) { out << v; }, "");
    out << ",\n\"e\":";
    WriteList(
        out, op.e,
        [&](const PortalPair& p) {
            out << "[[" << p[0][0] << "," << p[0][1] << "],[" << p[1][0] << "," << p[1][1] << "]]";
        },
        "");
    out << "}\n";
    return out.str();
}

}  // namespace LevelGen
