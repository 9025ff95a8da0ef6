/*
 * Reads the plan of a level campaign from JSON, checks it, and answers what a given level should
 * be like. Load hands the text to Parse, whose helpers throw on the first bad value; Parse turns
 * that into one message and no plan. Reading order matters: later sections are checked against the
 * campaign length and the hand-made levels read before them. Difficulty combines the curve, the
 * place in the chapter and the introductions into 0 to 1, and TargetWinRate and Slack take such a
 * number. WithTuning puts the current tuning back into the plan's text.
 */
#include "CampaignPlan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "LevelGen.h"

using json = nlohmann::json;

int CampaignShape::Cells() const {
    int n = 0;
    for (const std::string& row : rows) n += int(std::count(row.begin(), row.end(), '#'));
    return n;
}

namespace {

// Carries only the place and the problem; Parse adds the file's name in front.
struct PlanError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into the document, so it must not outlive it. A value that is no object holds
// no members either: a "difficulty" of 5 is reported as lacking "start".
const json& Member(const json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw PlanError(where + " has no member \"" + name + "\"");
    return *it;
}

double Number(const json& object, const char* name, const std::string& where, double lo, double hi) {
    const json& v = Member(object, name, where);
    if (!v.is_number()) throw PlanError(where + "." + name + " must be a number");
    const double d = v.get<double>();
    if (d < lo || d > hi)
        throw PlanError(where + "." + name + " is " + v.dump() + ", outside " + std::to_string(lo) + " to " +
                        std::to_string(hi));
    return d;
}

// Goes by how the number is written: 5 passes, 5.0 does not, as the JSON library keeps it as a
// floating-point value.
int Whole(const json& object, const char* name, const std::string& where, int lo, int hi) {
    const json& v = Member(object, name, where);
    if (!v.is_number_integer()) throw PlanError(where + "." + name + " must be a whole number");
    // Held as a long long until the range is checked, so 3000000000 is refused rather than wrapped
    // into an int.
    const long long n = v.get<long long>();
    if (n < lo || n > hi)
        throw PlanError(where + "." + name + " is " + v.dump() + ", outside " + std::to_string(lo) + " to " +
                        std::to_string(hi));
    return int(n);
}

bool Flag(const json& object, const char* name, const std::string& where) {
    const json& v = Member(object, name, where);
    if (!v.is_boolean()) throw PlanError(where + "." + name + " must be true or false");
    return v.get<bool>();
}

// The two values are the ends of a straight line and have no range of their own; the first may be
// the larger.
std::array<double, 2> Pair(const json& object, const char* name, const std::string& where) {
    const json& v = Member(object, name, where);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw PlanError(where + "." + name + " must be [at difficulty 0, at difficulty 1]");
    return {v[0].get<double>(), v[1].get<double>()};
}

}  // namespace

std::optional<CampaignPlan> CampaignPlan::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

std::optional<CampaignPlan> CampaignPlan::Parse(const std::string& text, const std::string& name, std::string* error) {
    CampaignPlan plan;
    try {
        const json doc = json::parse(text);
        if (!doc.is_object()) throw PlanError("the plan must be a JSON object");
        plan.m_Seed = uint64_t(Whole(doc, "seed", "plan", 0, 2147483647));
        plan.m_Levels = Whole(doc, "levels", "plan", 1, 1600);
        plan.m_ChapterLength = Whole(doc, "chapter_length", "plan", 1, 100);
        for (const json& n : Member(doc, "handmade", "plan")) {
            if (!n.is_number_integer()) throw PlanError("plan.handmade must list level numbers");
            plan.m_Handmade.insert(n.get<int>());
        }

        const json& curve = Member(doc, "difficulty", "plan");
        plan.m_Start = Number(curve, "start", "difficulty", 0, 1);
        plan.m_End = Number(curve, "end", "difficulty", 0, 1);
        plan.m_IntroCap = Number(curve, "intro_cap", "difficulty", 0, 1);
        for (const json& t : Member(curve, "tooth", "difficulty")) {
            if (!t.is_number()) throw PlanError("difficulty.tooth must list numbers");
            plan.m_Tooth.push_back(t.get<double>());
        }
        // Difficulty indexes the teeth by a level's place in its chapter, so a shorter list would
        // be read past its end.
        if (int(plan.m_Tooth.size()) != plan.m_ChapterLength)
            throw PlanError("difficulty.tooth gives " + std::to_string(plan.m_Tooth.size()) +
                            " steps for chapters of " + std::to_string(plan.m_ChapterLength) + " levels");

        const json& balance = Member(doc, "balance", "plan");
        plan.m_Balance.seeds = Whole(balance, "seeds", "balance", 1, 100000);
        plan.m_Balance.probeMoves = Whole(balance, "probe_moves", "balance", 1, 999);
        plan.m_Balance.slack = Pair(balance, "slack", "balance");
        plan.m_Balance.winRate = Pair(balance, "win_rate", "balance");
        plan.m_Balance.band = Number(balance, "band", "balance", 0, 1);
        plan.m_Balance.minMoves = Whole(balance, "min_moves", "balance", 1, 999);
        if (balance.contains("tune_rounds"))
            plan.m_Balance.tuneRounds = Whole(balance, "tune_rounds", "balance", 0, 20);

        int last = 0;
        const json& intros = Member(doc, "introductions", "plan");
        for (size_t i = 0; i < intros.size(); ++i) {
            const std::string where = "introductions[" + std::to_string(i) + "]";
            CampaignIntroduction intro;
            intro.level = Whole(intros[i], "level", where, 1, plan.m_Levels);
            const json& what = Member(intros[i], "what", where);
            if (!what.is_string()) throw PlanError(where + ".what must be a feature name");
            intro.what = what.get<std::string>();
            if (!LevelGen::IsFeature(intro.what))
                throw PlanError(where + " introduces \"" + intro.what + "\", which the generator does not know");
            // Levels must rise strictly, so no two introductions share a level and IntroductionAt
            // has one answer at most. Starting from 0 lets the first one fall on level 1.
            if (intro.level <= last) throw PlanError(where + " is not after the introduction before it");
            if (plan.IsHandmade(intro.level)) throw PlanError(where + " falls on a hand-made level");
            // Only the introductions before this one are in the plan yet; 0 means not found, which
            // no level can be as they start at 1.
            if (plan.IntroductionOf(intro.what)) throw PlanError(where + " introduces \"" + intro.what + "\" again");
            last = intro.level;
            plan.m_Introductions.push_back(intro);
        }

        const json& shapes = Member(doc, "shapes", "plan");
        for (size_t i = 0; i < shapes.size(); ++i) {
            const std::string where = "shapes[" + std::to_string(i) + "]";
            CampaignShape shape;
            shape.name = Member(shapes[i], "name", where).get<std::string>();
            shape.from = Whole(shapes[i], "from", where, 1, plan.m_Levels);
            const json& rows = Member(shapes[i], "rows", where);
            if (!rows.is_array() || rows.size() != 9) throw PlanError(where + ".rows must list 9 rows");
            for (size_t r = 0; r < 9; ++r) {
                if (!rows[r].is_string()) throw PlanError(where + ".rows must be strings");
                std::string row = rows[r].get<std::string>();
                if (row.size() != 9 || row.find_first_not_of("#.") != std::string::npos)
                    throw PlanError(where + ".rows[" + std::to_string(r) + "] must be 9 of '#' and '.'");
                shape.rows[r] = row;
            }
            if (shape.Cells() < 49) throw PlanError(where + " has fewer than 49 cells");
            plan.m_Shapes.push_back(shape);
        }
        if (auto it = doc.find("variants"); it != doc.end()) {
            if (!it->is_object()) throw PlanError("plan.variants must map level numbers to variants");
            for (auto& [key, value] : it->items()) {
                if (key.empty() || key.size() > 4 || key.find_first_not_of("0123456789") != std::string::npos ||
                    !value.is_number_integer() || value.get<int>() < 0)
                    throw PlanError("plan.variants[\"" + key +
                                    "\"] must be a level number with a variant of 0 or more");
                plan.m_Variants[std::stoi(key)] = value.get<int>();
            }
        }
        if (auto it = doc.find("tuning"); it != doc.end()) {
            if (!it->is_object()) throw PlanError("plan.tuning must map level numbers to their tuning");
            for (auto& [key, value] : it->items()) {
                const std::string where = "tuning[\"" + key + "\"]";
                // The order of these tests matters: std::stoi throws on text without digits and on
                // a number too large, and neither handler below takes its exceptions. So digits
                // and length come first.
                if (key.empty() || key.size() > 4 || key.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoi(key) < 1 || std::stoi(key) > plan.m_Levels)
                    throw PlanError(where + " must be a level number of the campaign");
                if (!value.is_object()) throw PlanError(where + " must be an object of knobs");
                // A misspelled knob would otherwise be skipped in silence and the level would keep
                // its defaults.
                for (auto& [knob, unused] : value.items())
                    if (knob != "amount" && knob != "hp" && knob != "colours" && knob != "goal_spawn" &&
                        knob != "roomy" && knob != "firm")
                        throw PlanError(where + " has an unknown knob \"" + knob + "\"");
                LevelTuning t;
                if (value.contains("amount")) t.amount = Number(value, "amount", where, 0.2, 2.5);
                if (value.contains("hp")) t.hp = Whole(value, "hp", where, -2, 2);
                if (value.contains("colours")) t.colours = Whole(value, "colours", where, -3, 2);
                if (value.contains("goal_spawn")) t.goalSpawn = Whole(value, "goal_spawn", where, 0, 40);
                if (value.contains("roomy")) t.roomy = Flag(value, "roomy", where);
                if (value.contains("firm")) t.firm = Flag(value, "firm", where);
                if (plan.IsHandmade(std::stoi(key))) throw PlanError(where + " tunes a hand-made level");
                // An entry that changes nothing is checked like the others but not kept.
                if (!t.IsDefault()) plan.m_Tuning[std::stoi(key)] = t;
            }
        }
        // Emptiness is tested first because the second test looks at the first shape; 81 is every
        // cell of 9 rows of 9.
        if (plan.m_Shapes.empty() || plan.m_Shapes[0].Cells() != 81)
            throw PlanError("the first shape must be the full board");
    } catch (const json::exception& e) {
        // Covers malformed text as well as values of the wrong type met by get, such as a shape
        // whose name is a number.
        if (error) *error = name + ": " + e.what();
        return std::nullopt;
    } catch (const PlanError& e) {
        if (error) *error = name + ": " + e.what();
        return std::nullopt;
    }
    return plan;
}

// Expects a level of 1 or more. With 101 levels, start 0.1 and end 0.9, level 26 is a quarter of
// the way along; the root makes that a half, so the trend is 0.5. A tooth of -0.1 brings it to
// 0.4, and an introduction with a cap of 0.3 brings it to 0.3.
double CampaignPlan::Difficulty(int level) const {
    // A campaign of one level would divide by zero, so it stays at the start of the curve.
    const double along = m_Levels > 1 ? double(level - 1) / double(m_Levels - 1) : 0.0;
    // Quick to rise at first, then slower: a new player learns fastest.
    const double trend = m_Start + (m_End - m_Start) * std::sqrt(std::clamp(along, 0.0, 1.0));
    // With chapters of 10, levels 1, 11 and 21 share the first tooth and level 20 takes the last.
    const double tooth = m_Tooth[size_t((level - 1) % m_ChapterLength)];
    double d = std::clamp(trend + tooth, 0.0, 1.0);
    // A level that shows something new is a stroll, and so is each of the
    // hand-made levels: they teach the first steps of the game.
    if (IntroductionAt(level) || IsHandmade(level)) d = std::min(d, m_IntroCap);
    return d;
}

// Points into the plan's own list, so it is good only while the plan lives and that list is
// unchanged; null when the level introduces nothing.
const CampaignIntroduction* CampaignPlan::IntroductionAt(int level) const {
    for (const CampaignIntroduction& intro : m_Introductions)
        if (intro.level == level) return &intro;
    return nullptr;
}

int CampaignPlan::IntroductionOf(const std::string& what) const {
    for (const CampaignIntroduction& intro : m_Introductions)
        if (intro.what == what) return intro.level;
    return 0;
}

// With win rates of 0.9 and 0.5, a difficulty of 0.25 asks for 0.9 - 0.4 * 0.25 = 0.8. Values
// outside 0 to 1 are held to the ends.
double CampaignPlan::TargetWinRate(double difficulty) const {
    const auto& w = m_Balance.winRate;
    return w[0] + (w[1] - w[0]) * std::clamp(difficulty, 0.0, 1.0);
}

double CampaignPlan::Slack(double difficulty) const {
    const auto& s = m_Balance.slack;
    return s[0] + (s[1] - s[0]) * std::clamp(difficulty, 0.0, 1.0);
}

// Edits the text instead of writing the document anew, so the other members keep their order and
// layout. It relies on members indented by two spaces and on the tuning standing last: everything
// from the cut onwards is replaced.
std::string CampaignPlan::WithTuning(const std::string& text) const {
    std::ostringstream member;
    member << "\"tuning_note\": \"levels whose content the balancing made easier (amount below 1, fewer hit points and "
              "colours, more of the goal colours in the refill, a roomy board) or harder, after their moves alone "
              "could not bring them into their band\",\n  \"tuning\": {";
    bool first = true;
    for (const auto& [level, t] : m_Tuning) {
        if (t.IsDefault()) continue;
        member << (first ? "\n" : ",\n") << "    \"" << level << "\": {";
        first = false;
        char amount[32];
        std::snprintf(amount, sizeof amount, "%.2f", t.amount);
        std::vector<std::string> parts;
        // Only knobs away from their defaults are written; Parse leaves the missing ones at their
        // defaults, so they read back the same.
        if (t.amount != 1.0) parts.push_back(std::string("\"amount\": ") + amount);
        if (t.hp) parts.push_back("\"hp\": " + std::to_string(t.hp));
        if (t.colours) parts.push_back("\"colours\": " + std::to_string(t.colours));
        if (t.goalSpawn) parts.push_back("\"goal_spawn\": " + std::to_string(t.goalSpawn));
        if (t.roomy) parts.push_back("\"roomy\": true");
        if (t.firm) parts.push_back("\"firm\": true");
        for (size_t i = 0; i < parts.size(); ++i) member << (i ? ", " : "") << parts[i];
        member << "}";
    }
    member << (first ? "}" : "\n  }");
    // The tuning is the plan's last member: cut the old one (with its note)
    // and put the new one in its place, before the closing brace.
    std::string out = text;
    // The note stands before the tuning, so it is looked for first to cut both; the search takes
    // in the comma, which the new text brings again.
    size_t cut = out.find(",\n  \"tuning_note\":");
    if (cut == std::string::npos) cut = out.find(",\n  \"tuning\":");
    // A plan may have neither member. Stepping back from the last brace over the white space puts
    // the new comma straight after the last value.
    if (cut == std::string::npos) {
        cut = out.find_last_of('}');
        while (cut > 0 && std::isspace(static_cast<unsigned char>(out[cut - 1]))) --cut;
    }
    return out.substr(0, cut) + ",\n  " + member.str() + "\n}\n";
}
