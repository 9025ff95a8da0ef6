// The campaign: the plan as data, the level generator and the levels it
// shipped, the goal-aware bot, the balancing arithmetic and the worker pool
// the level tool plays on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Balance.h"
#include "BoardPicture.h"
#include "CampaignPlan.h"
#include "GoalBot.h"
#include "LevelGen.h"
#include "ParallelPlays.h"
#include "board/BoardRules.h"
#include "level/MapInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

fs::path Source(const std::string& rel) { return fs::path(TAPFALL_SOURCE_DIR) / rel; }

const CampaignPlan& ShippedPlan() {
    static const CampaignPlan plan = [] {
        std::string error;
        std::optional<CampaignPlan> p = CampaignPlan::Load(Source("assets/campaign/plan.json").string(), &error);
        if (!p) ADD_FAILURE() << error;
        return p ? *p : CampaignPlan{};
    }();
    return plan;
}

// What the generator makes of the shipped plan, made once for the tests below.
const std::map<int, MapInfo>& Generated() {
    static const std::map<int, MapInfo> levels = LevelGen::MakeAll(ShippedPlan());
    return levels;
}

std::optional<MapInfo> Shipped(int level) {
    return MapInfo::LoadFromFile(Source("assets/maps/" + std::to_string(level) + ".json").string());
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ------------------------------------------------------------------ the plan

TEST(CampaignPlan, RefusesABrokenPlanNamingTheProblem) {
    const std::string good = ReadText(Source("assets/campaign/plan.json"));
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* name;
        std::string from, to;  // text replaced in the shipped plan
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"an unknown feature", "\"what\": \"WOOD_BOX\"", "\"what\": \"WOOD_CRATE\"", "WOOD_CRATE"},
        {"an introduction on a hand-made level", "{\"level\": 12, \"what\": \"WOOD_BOX\"}",
         "{\"level\": 11, \"what\": \"WOOD_BOX\"}", "hand-made"},
        {"a tooth of the wrong length", "[0.00, 0.05,", "[0.05,", "tooth"},
        {"a level count beyond the campaign", "\"levels\": 1600", "\"levels\": 1601", "levels"},
        {"not JSON", "{", "", "plan.json"},
        {"a shape row of the wrong width", "\".#######.\", \".#######.\", \".#######.\", \".#######.\"",
         "\".#######\", \".#######.\", \".#######.\", \".#######.\"", "rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_FALSE(CampaignPlan::Parse(text, "plan.json", &error));
        EXPECT_NE(error.find("plan.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(CampaignPlan, DifficultyIsASawToothOnARisingTrend) {
    const CampaignPlan& plan = ShippedPlan();
    const int n = plan.m_ChapterLength;
    ASSERT_EQ(n, 10);
    std::vector<double> chapterMeans;
    for (int first = 1; first + n - 1 <= plan.m_Levels; first += n) {
        // Levels that teach (introductions and the hand-made ones) are
        // strolls wherever they fall; the tooth is in the others.
        auto teaches = [&](int l) { return plan.IntroductionAt(l) || plan.IsHandmade(l); };
        int hardest = 0;
        double sum = 0;
        for (int l = first; l < first + n; ++l) {
            if (teaches(l)) continue;
            if (!hardest || plan.Difficulty(l) > plan.Difficulty(hardest)) hardest = l;
        }
        for (int l = first; l < first + n; ++l) sum += plan.Difficulty(l);
        chapterMeans.push_back(sum / n);
        // The hard level comes near the chapter's end, and the last level
        // of a chapter is a relief after it.
        if (hardest) {
            EXPECT_GE(hardest - first, n - 4) << "chapter from level " << first;
        }
        if (!teaches(first + n - 1) && !teaches(first + n - 2)) {
            EXPECT_LT(plan.Difficulty(first + n - 1), plan.Difficulty(first + n - 2)) << "chapter from " << first;
        }
    }
    // Slowly up over the campaign: every hundred levels harder than the last.
    for (size_t c = 10; c < chapterMeans.size(); c += 10)
        EXPECT_GT(chapterMeans[c], chapterMeans[c - 10] - 1e-9) << "chapter " << c;
    EXPECT_GT(chapterMeans.back(), chapterMeans.front() + 0.2);
    for (const CampaignIntroduction& intro : plan.m_Introductions)
        EXPECT_LE(plan.Difficulty(intro.level), plan.m_IntroCap) << intro.what;
    for (int l : {1, 5, 9, 10, 11, 45}) EXPECT_LE(plan.Difficulty(l), plan.m_IntroCap) << "hand-made level " << l;
}

// The balancing's tuning of a level's content is plan data: written into the
// plan's text as its last member, the rest of the text kept, and read back.
TEST(CampaignPlan, TuningIsWrittenIntoThePlanAndReadBack) {
    const std::string shipped = ReadText(Source("assets/campaign/plan.json"));
    CampaignPlan plan = ShippedPlan();
    plan.m_Tuning.clear();
    const std::string bare = plan.WithTuning(shipped);
    plan.m_Tuning[139] = LevelTuning{0.55, -1, 0, 20, true};
    plan.m_Tuning[1500] = LevelTuning{1.4, 1, 0, 0, false};
    plan.m_Tuning[1324] = LevelTuning{2.0, 2, 2, 0, false, true};
    plan.m_Tuning[200] = LevelTuning{};  // no tuning at all is left out
    const std::string text = plan.WithTuning(shipped);
    EXPECT_EQ(plan.WithTuning(text), text) << "written twice, the same text";
    const size_t cut = bare.find(",\n  \"tuning_note\"");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(text.substr(0, cut), bare.substr(0, cut)) << "the plan before the tuning is as it was";
    std::string error;
    std::optional<CampaignPlan> back = CampaignPlan::Parse(text, "plan.json", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->m_Tuning.size(), 3u);
    EXPECT_TRUE(back->TuningOf(139) == plan.m_Tuning[139]);
    EXPECT_TRUE(back->TuningOf(1324) == plan.m_Tuning[1324]);
    EXPECT_TRUE(back->TuningOf(1500) == plan.m_Tuning[1500]);
    EXPECT_TRUE(back->TuningOf(200).IsDefault());
    EXPECT_EQ(back->m_Shapes.size(), ShippedPlan().m_Shapes.size());
    EXPECT_EQ(back->m_Variants, ShippedPlan().m_Variants);

    struct Case {
        const char* name;
        const char* tuning;
        const char* expected;
    };
    const Case cases[] = {
        {"an amount out of range", R"({"300": {"amount": 5}})", "amount"},
        {"an unknown knob", R"({"300": {"moves": 3}})", "unknown knob"},
        {"a hand-made level", R"({"45": {"amount": 0.5}})", "hand-made"},
        {"a level beyond the campaign", R"({"1601": {"amount": 0.5}})", "level number"},
        {"hit points as text", R"({"300": {"hp": "-1"}})", "whole number"},
        {"firm as a number", R"({"300": {"firm": 1}})", "firm must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string spoilt = bare;
        const size_t at = spoilt.find("\"tuning\": {}");
        ASSERT_NE(at, std::string::npos);
        spoilt.replace(at, 12, std::string("\"tuning\": ") + c.tuning);
        EXPECT_FALSE(CampaignPlan::Parse(spoilt, "plan.json", &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// ------------------------------------------------------------- the generator

TEST(LevelGenerator, TheSameSeedMakesTheSameLevelsAndAnotherSeedOthers) {
    const CampaignPlan& plan = ShippedPlan();
    const std::map<int, MapInfo> again = LevelGen::MakeAll(plan);
    ASSERT_EQ(again.size(), Generated().size());
    for (const auto& [level, map] : Generated())
        ASSERT_EQ(LevelGen::CompactJson(again.at(level)), LevelGen::CompactJson(map)) << "level " << level;

    CampaignPlan other = plan;
    other.m_Seed = plan.m_Seed + 1;
    int differ = 0, compared = 0;
    for (int level = 100; level <= 1600; level += 100, ++compared)
        differ += LevelGen::CompactJson(LevelGen::Make(other, level)) != LevelGen::CompactJson(Generated().at(level));
    EXPECT_EQ(differ, compared);
}

TEST(LevelGenerator, NoTwoLevelsOfTheCampaignAreAlike) {
    std::map<std::string, int> seen;
    for (const auto& [level, map] : Generated()) {
        auto [it, fresh] = seen.emplace(LevelGen::ContentKey(map), level);
        EXPECT_TRUE(fresh) << "level " << level << " is level " << it->second << " again";
    }
}

// Each check refuses the fault it is there for.
TEST(LevelGenerator, ChecksRefuseUnshippableLevels) {
    const MapInfo good = Generated().at(12);
    ASSERT_TRUE(LevelGen::Check(good, 12, 1).empty());
    struct Case {
        const char* name;
        void (*spoil)(MapInfo&);
        const char* expected;
    };
    const Case cases[] = {
        {"a goal for more boxes than the board holds",
         [](MapInfo& m) {
             m.m_MapTarget.m_TypeNeed = {MapObject(0, 0, 1, OBJECT_ID::IRON_BOX, OBJECT_TYPE::BLOCK, OBJECT_COLOR::NONE,
                                                   OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                                                   OBJECT_BOTTOM_TYPE::NONE, true)};
             m.m_MapTarget.m_Quantity = {3};
         },
         "board holds 0"},
        {"a candy goal of a colour the refill never makes",
         [](MapInfo& m) {
             m.m_MapTarget.m_TypeNeed = {MapObject(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, OBJECT_COLOR::YELLOW,
                                                   OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                                                   OBJECT_BOTTOM_TYPE::NONE, true)};
             m.m_MapTarget.m_Quantity = {10};
         },
         "refill makes no candy"},
        {"a portal pair whose exit is not marked",
         [](MapInfo& m) {
             m.m_ListMapObject[5].m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_IN;
             m.m_Portals.push_back(PortalPair{PortalPoint{0, 5}, PortalPoint{0, 3}});
         },
         "portal exit 0,3"},
        {"a portal marking without its pair",
         [](MapInfo& m) { m.m_ListMapObject[7].m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_OUT; }, "has no pair"},
        {"drop-to-bottom pieces without a finish cell",
         [](MapInfo& m) {
             m.m_ListMapObject[8].m_ID = OBJECT_ID::DROP_TO_BOT;
             m.m_ListMapObject[8].m_Color = OBJECT_COLOR::BLUE;
         },
         "finish cell"},
        {"moves beyond what a level may have", [](MapInfo& m) { m.m_MapTarget.m_Moves = 1000; }, "does not load"},
        {"a board without a move",
         [](MapInfo& m) {
             // Iron boxes everywhere but a lone candy: nothing groups.
             for (MapObject& c : m.m_ListMapObject) {
                 c.m_ID = OBJECT_ID::IRON_BOX;
                 c.m_Type = OBJECT_TYPE::BLOCK;
                 c.m_HP = 1;
             }
             m.m_ListMapObject[40].m_ID = OBJECT_ID::CANDY;
             m.m_ListMapObject[40].m_Type = OBJECT_TYPE::POP;
             m.m_MapTarget.m_TypeNeed.clear();
             m.m_MapTarget.m_Quantity.clear();
         },
         "no move at the start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapInfo bad = good;
        c.spoil(bad);
        const std::vector<std::string> problems = LevelGen::Check(bad, 12, 1);
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

namespace {

struct ContentSize {
    int goalPieces = 0;  // the goals' quantities together
    int hitPoints = 0;   // of the blockers on the board
    int colours = 0;
    int goalColourShare = 0;  // of the refill, in percent
    int spawnTotal = 0;
    int cells = 0;
};

ContentSize SizeOf(const MapInfo& map) {
    ContentSize z;
    std::set<OBJECT_COLOR> goalColours;
    for (size_t k = 0; k < map.m_MapTarget.m_TypeNeed.size(); ++k) {
        z.goalPieces += map.m_MapTarget.m_Quantity[k];
        if (map.m_MapTarget.m_TypeNeed[k].m_Color != OBJECT_COLOR::NONE)
            goalColours.insert(map.m_MapTarget.m_TypeNeed[k].m_Color);
    }
    for (const MapObject& c : map.m_ListMapObject) {
        z.cells += c.m_Enable;
        if (c.m_Enable && c.m_Type == OBJECT_TYPE::BLOCK) z.hitPoints += c.m_HP;
    }
    z.colours = int(map.m_ListSpawn.size());
    for (size_t k = 0; k < map.m_ListSpawn.size(); ++k) {
        z.spawnTotal += map.m_Percent[k];
        if (goalColours.count(map.m_ListSpawn[k].m_Color)) z.goalColourShare += map.m_Percent[k];
    }
    return z;
}

MapInfo MadeWith(int level, const LevelTuning& tuning) {
    CampaignPlan plan = ShippedPlan();
    plan.m_Tuning[level] = tuning;
    return LevelGen::Make(plan, level, plan.VariantOf(level));
}

}  // namespace

// The knobs turn a level's content the way they say, step by step, and a
// step harder takes back a step easier (the balancing's loop relies on it
// to see a level that lies between two steps).
TEST(LevelGenerator, TuningStepsTurnTheContentEasierOrHarder) {
    std::vector<LevelTuning> ladder{LevelTuning{}};
    for (int k = 0; k < 5; ++k) ladder.insert(ladder.begin(), LevelGen::Easier(ladder.front()));
    for (int k = 0; k < 4; ++k) ladder.push_back(LevelGen::Harder(ladder.back()));
    for (size_t k = 0; k + 1 < ladder.size(); ++k) {
        EXPECT_FALSE(ladder[k] == ladder[k + 1]) << "step " << k;
        EXPECT_LT(ladder[k].amount, ladder[k + 1].amount) << "step " << k;
        EXPECT_LE(ladder[k].hp, ladder[k + 1].hp);
        EXPECT_LE(ladder[k].colours, ladder[k + 1].colours);
        EXPECT_GE(ladder[k].goalSpawn, ladder[k + 1].goalSpawn);
        if (k >= 1) {
            EXPECT_TRUE(LevelGen::Harder(ladder[k]) == ladder[k + 1]) << "step " << k;
        }
        if (k + 2 < ladder.size() && k >= 1) {
            EXPECT_TRUE(LevelGen::Easier(ladder[k + 1]) == ladder[k]) << "step " << k;
        }
    }
    // The easiest step stays where it is.
    EXPECT_TRUE(LevelGen::Easier(LevelGen::Easier(ladder.front())) == LevelGen::Easier(ladder.front()));

    // Levels of boxes, balloons, snow, cages and plain candy goals, late
    // enough for five colours: easier never asks for more, harder never less.
    Log::SetStderr(false);
    int colourGoals = 0;
    for (int level : {230, 412, 655, 981, 1218, 1597}) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::vector<ContentSize> sizes;
        for (const LevelTuning& t : ladder) {
            const MapInfo map = MadeWith(level, t);
            sizes.push_back(SizeOf(map));
            EXPECT_EQ(sizes.back().spawnTotal, 100);
            for (const std::string& p : LevelGen::Check(map, level, 1)) ADD_FAILURE() << p;
        }
        for (size_t k = 0; k + 1 < sizes.size(); ++k) {
            EXPECT_LE(sizes[k].goalPieces, sizes[k + 1].goalPieces) << "step " << k;
            EXPECT_LE(sizes[k].colours, sizes[k + 1].colours) << "step " << k;
        }
        EXPECT_LT(sizes.front().goalPieces, sizes[5].goalPieces);
        EXPECT_LT(sizes.front().colours, sizes.back().colours);
        EXPECT_LE(sizes.front().hitPoints, sizes[5].hitPoints);
        EXPECT_LE(sizes[5].hitPoints, sizes.back().hitPoints);
        // A level whose goals name colours gets more of them in the refill;
        // one without keeps the refill even.
        if (sizes[5].goalColourShare > 0) {
            ++colourGoals;
            EXPECT_GT(sizes.front().goalColourShare, sizes[5].goalColourShare);
        } else {
            EXPECT_EQ(sizes.front().goalColourShare, 0);
        }
        EXPECT_GE(sizes.front().cells, 75) << "the easiest board is roomy";
    }
    EXPECT_GE(colourGoals, 2) << "levels with colour goals among those made";
}

// A level won at once with the most of everything is made firm: its card
// goal asks for every card it starts with, its specials stand apart (no tap
// sets off two), and it asks for candies besides. Levels of cards, of
// specials beside balloons and colour-changing candies, and of specials with
// bubbles; a step harder from the ceiling is the firm step.
TEST(LevelGenerator, AFirmLevelAsksForEveryCardAndKeepsItsSpecialsApart) {
    LevelTuning ceiling{2.0, 2, 2, 0, false};
    LevelTuning firm = LevelGen::Harder(ceiling);
    EXPECT_TRUE(firm.firm);
    EXPECT_TRUE(LevelGen::Harder(firm) == firm) << "nothing is harder than firm";
    EXPECT_TRUE(LevelGen::Easier(firm) == ceiling) << "a step easier takes the firm step back first";
    Log::SetStderr(false);
    for (int level : {121, 673, 246, 1324, 1506}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const MapInfo map = MadeWith(level, firm);
        for (const std::string& p : LevelGen::Check(map, level, 1)) ADD_FAILURE() << p;
        int cards = 0;
        std::set<std::pair<int, int>> specials;
        for (const MapObject& c : map.m_ListMapObject) {
            if (!c.m_Enable) continue;
            cards += c.m_ID == OBJECT_ID::CARD;
            if (c.m_ID == OBJECT_ID::SPECIAL_CANDY) specials.insert({c.m_X, c.m_Y});
        }
        for (auto [x, y] : specials) {
            EXPECT_FALSE(specials.count({x + 1, y}) || specials.count({x, y + 1}))
                << "specials touch at " << x << "," << y;
        }
        bool candyGoal = false;
        const MapTarget& t = map.m_MapTarget;
        for (size_t k = 0; k < t.m_TypeNeed.size(); ++k) {
            if (t.m_TypeNeed[k].m_ID == OBJECT_ID::CARD) {
                EXPECT_EQ(t.m_Quantity[k], cards);
            }
            candyGoal = candyGoal || t.m_TypeNeed[k].m_ID == OBJECT_ID::CANDY;
        }
        EXPECT_TRUE(candyGoal);
    }
}

// An introduction made as easy as the knobs go still shows its feature, and
// shows it first.
TEST(LevelGenerator, AnEasedIntroductionStillShowsItsFeature) {
    LevelTuning easiest;
    for (int k = 0; k < 6; ++k) easiest = LevelGen::Easier(easiest);
    Log::SetStderr(false);
    for (const CampaignIntroduction& intro : ShippedPlan().m_Introductions) {
        SCOPED_TRACE(intro.what);
        const MapInfo map = MadeWith(intro.level, easiest);
        EXPECT_TRUE(LevelGen::FeaturesOf(map).count(intro.what)) << "level " << intro.level;
        for (const std::string& p : LevelGen::Check(map, intro.level, 1)) ADD_FAILURE() << p;
    }
}

// The shipped documents are the generator's levels (the balancing sets only
// their moves and stars). The generator checked each before writing it (and
// ShippedLevelsTest checks every document's goals and portals); here the
// checks run again, the board built, on every introduction and one level in
// a hundred.
TEST(ShippedCampaign, EveryGeneratedLevelIsShippedAsMadeAndPassesTheChecks) {
    Log::SetStderr(false);
    int checked = 0;
    // The documents are compared as text, the balanced numbers (moves and
    // the three thresholds, written together in the goals line) left out.
    auto untuned = [](std::string text, int* moves) {
        const size_t goals = text.find("\n\"b\":{");
        const size_t from = goals == std::string::npos ? goals : text.find(",\"c\":", goals);
        const size_t to = from == std::string::npos ? from : text.find('}', from);
        if (to == std::string::npos) return std::string("(no goals line)");
        *moves = std::atoi(text.c_str() + from + 5);
        return text.erase(from, to - from);
    };
    for (const auto& [level, map] : Generated()) {
        SCOPED_TRACE("level " + std::to_string(level));
        const fs::path file = Source("assets/maps/" + std::to_string(level) + ".json");
        ASSERT_TRUE(fs::exists(file)) << file << " is missing";
        int moves = 0, generatedMoves = 0;
        EXPECT_EQ(untuned(ReadText(file), &moves), untuned(LevelGen::CompactJson(map), &generatedMoves))
            << "the document is not what tapfall-levelgen makes; regenerate with --keep-tuning";
        EXPECT_GE(moves, ShippedPlan().m_Balance.minMoves);
        if (level % 100 != 0 && !ShippedPlan().IntroductionAt(level)) continue;
        std::optional<MapInfo> shipped = Shipped(level);
        ASSERT_TRUE(shipped);
        for (const std::string& p : LevelGen::Check(*shipped, level, 1)) ADD_FAILURE() << p;
        ++checked;
    }
    EXPECT_GT(checked, 40);
    for (int level = 1; level <= ShippedPlan().m_Levels; ++level)
        EXPECT_TRUE(fs::exists(Source("assets/maps/" + std::to_string(level) + ".json")) ||
                    ShippedPlan().IsHandmade(level))
            << "level " << level;
}

TEST(ShippedCampaign, EveryFeatureIsIntroducedInTurnOnAnEasyLevelThatShowsIt) {
    const CampaignPlan& plan = ShippedPlan();
    for (const std::string& feature : LevelGen::Features()) {
        SCOPED_TRACE(feature);
        const int intro = plan.IntroductionOf(feature);
        ASSERT_GT(intro, 0) << "the plan never introduces it";
        int first = 0;
        for (const auto& [level, map] : Generated()) {
            if (LevelGen::FeaturesOf(map).count(feature)) {
                first = level;
                break;
            }
        }
        EXPECT_EQ(first, intro) << "first met in level " << first;
        // The introduction level is built around it: it carries a goal
        // or the feature is the only new thing on the board.
        const std::set<std::string> there = LevelGen::FeaturesOf(Generated().at(intro));
        int others = 0;
        for (const std::string& f : there) others += f != feature && f != "shape:holes";
        EXPECT_LE(others, 1) << "level " << intro;
    }
}

// A goal of specials is met by specials the player makes: those placed on
// the board at the start never meet it alone (a level that asked for a bomb
// beside two touching bombs was won with its first tap).
TEST(ShippedCampaign, ASpecialGoalAsksForMoreThanTheBoardStartsWith) {
    int both = 0;
    for (const auto& [level, map] : Generated()) {
        const MapTarget& t = map.m_MapTarget;
        for (size_t k = 0; k < t.m_TypeNeed.size(); ++k) {
            const MapObject& g = t.m_TypeNeed[k];
            if (g.m_ID != OBJECT_ID::SPECIAL_CANDY) continue;
            int there = 0;
            for (const MapObject& c : map.m_ListMapObject)
                there += c.m_Enable && c.m_ID == OBJECT_ID::SPECIAL_CANDY &&
                         (c.m_SpecialType == g.m_SpecialType || (g.m_SpecialType == OBJECT_SPECIAL_TYPE::VERTICAL &&
                                                                 c.m_SpecialType == OBJECT_SPECIAL_TYPE::HORIZONTAL));
            both += there > 0;
            EXPECT_GT(t.m_Quantity[k], there) << "level " << level;
        }
    }
    EXPECT_GT(both, 5) << "levels with a special goal and such specials on the board";
}

// --------------------------------------------------------------- the goal bot

MapObject GoalKind(const std::string& word, int hp = 1) {
    std::optional<MapObject> k = boardpicture::RecordOf(word, 0, 0);
    EXPECT_TRUE(k) << word;
    MapObject kind = k ? *k : MapObject();
    kind.m_X = kind.m_Y = 0;
    if (kind.m_ID != OBJECT_ID::BALLOON) kind.m_HP = hp;
    return kind;
}

TEST(GoalBot, TakesTheTapThatAdvancesTheGoals) {
    struct Case {
        const char* name;
        boardpicture::Picture board;
        std::vector<GoalNeed> goals;
        CellRef expected;
    };
    const Case cases[] = {
        {"a small group of the goal colour before a bigger one of another",
         {"B B B G",  //
          "B O O G",  //
          "O Y O P"},
         {{GoalKind("G"), 10}},
         {3, 1}},
        {"the group next to the goal boxes",
         {"R R R Y P",    //
          "R O O Y box",  //
          "O P O Y box"},
         {{GoalKind("box"), 2}},
         {3, 0}},
        {"a big group that leaves a bomb when the goal colour has no group",
         {"R R R R P",  //
          "R R R O G",  //
          "O O Y P G"},
         {{GoalKind("Y"), 10}},
         {0, 1}},
        {"two touching specials fired together over a candy pair",
         {"G G O P",      //
          "spB spV O Y",  //
          "P Y B P"},
         {{GoalKind("P"), 10}},
         {0, 1}},
        {"the cell under a drop-to-bottom piece",
         {"dtbR O P Y",  //
          "B P O Y",     //
          "B G G P"},
         {{GoalKind("dtbR"), 1}},
         {0, 0}},
        {"without goals, the biggest group",
         {"R R G P",  //
          "Y R G P",  //
          "Y R O O"},
         {},
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardState state = boardpicture::StateFromPicture(c.board);
        std::optional<CellRef> tap = GoalBot::Choose(state, c.goals);
        ASSERT_TRUE(tap) << boardpicture::Dump(state);
        // Any cell of the expected group will do.
        CellList expected, chosen;
        BoardRules::TappableGroupSize(state, c.expected, expected);
        BoardRules::TappableGroupSize(state, *tap, chosen);
        EXPECT_TRUE(expected.Contains(state, *tap)) << "tapped " << int(tap->x) << "," << int(tap->y) << " on\n"
                                                    << boardpicture::Dump(state);
    }
}

TEST(GoalBot, HasNoTapWhereNothingPlays) {
    const BoardState state = boardpicture::StateFromPicture({"R G B", "box B R", "G iron G"});
    EXPECT_FALSE(GoalBot::Choose(state, {{GoalKind("R"), 5}}));
    const BoardState lone = boardpicture::StateFromPicture({"R spB G"});
    EXPECT_TRUE(GoalBot::Choose(lone, {}));
}

// ---------------------------------------------------------------- balancing

BotPlay Won(int movesLeft, int baseScore) {
    BotPlay p;
    p.end = BotPlay::End::Won;
    p.movesLeft = movesLeft;
    p.score = baseScore + BonusForMovesLeft(movesLeft);
    p.turns = 0;
    return p;
}

BotPlay Lost() {
    BotPlay p;
    p.end = BotPlay::End::Lost;
    return p;
}

TEST(Balance, BonusIsAStarFlightPerFiveMovesAndOneForTheRest) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 50000}, {5, 50000}, {6, 100000}, {10, 100000}, {11, 150000}};
    for (auto [left, bonus] : cases) EXPECT_EQ(BonusForMovesLeft(left), bonus) << left;
}

TEST(Balance, MovesComeFromTheBestWinsAndTheWinRateBand) {
    constexpr int probe = 90;
    // 100 plays: 80 wins needing 20, 20, 21, 21 ... 59, 59 moves, and 20
    // losses; M moves win 2 (M - 19) of the 100.
    std::vector<BotPlay> plays;
    for (int k = 0; k < 80; ++k) plays.push_back(Won(probe - (20 + k / 2), 10000 + 100 * k));
    for (int k = 0; k < 20; ++k) plays.push_back(Lost());
    struct Case {
        const char* name;
        BalanceTarget target;
        int moves;
    };
    const Case cases[] = {
        // best 5 % of 80 wins: the 4th best used 21 moves; 21 * 1.5 = 31.5 -> 32,
        // where 26 of 100 win; a band of 0.2 to 0.4 keeps it.
        {"slack alone lands in the band", {0.3, 0.1, 0.5, 10}, 32},
        // 21 * 1.1 = 23.1 -> 24 moves win only 10 %; raised until 30 % win: 34 moves.
        {"too few wins: more moves", {0.5, 0.2, 0.1, 10}, 34},
        // 21 * 3 = 63 moves wins all 80; lowered until at most 60 % win: 49 moves.
        {"too many wins: fewer moves", {0.5, 0.1, 2.0, 10}, 49},
        {"never below the least a level has", {0.05, 0.01, 0.0, 40}, 40},
        // A hand-made level made with 55 moves keeps them though 49 would do,
        // and gets more when it needs them.
        {"a hand-made level keeps its moves", {0.5, 0.1, 2.0, 10, 55}, 55},
        {"a hand-made level given more", {0.5, 0.2, 0.1, 10, 30}, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BalanceResult r = BalanceLevel(plays, probe, c.target);
        ASSERT_TRUE(r.winnable);
        EXPECT_EQ(r.bestMoves, 21);
        EXPECT_EQ(r.moves, c.moves);
        EXPECT_GT(r.star1, 0);
        EXPECT_LT(r.star1, r.star2);
        EXPECT_LT(r.star2, r.star3);
    }
}

TEST(Balance, AStrongWinEarnsThreeStarsAndAWeakOneOne) {
    std::vector<BotPlay> plays;
    for (int k = 0; k < 100; ++k) plays.push_back(Won(60 - k / 5, 20000 + 1000 * k));
    const BalanceResult r = BalanceLevel(plays, 90, {0.9, 0.1, 0.3, 10});
    MapTarget target;
    target.m_Moves = r.moves;
    target.m_Star1 = r.star1;
    target.m_Star2 = r.star2;
    target.m_Star3 = r.star3;
    std::array<int, 4> stars{};
    for (const BotPlay& p : plays) ++stars[size_t(PlayUnderLimit(p, 90, target).stars)];
    // Weaker wins one star, middling two, the best fifth or so three.
    EXPECT_GT(stars[1], 25);
    EXPECT_GT(stars[2], 25);
    EXPECT_GT(stars[3], 10);
    EXPECT_LT(stars[3], 35);
}

TEST(Balance, TooFewWinsCannotBeBalanced) {
    std::vector<BotPlay> plays(100, Lost());
    for (int k = 0; k < 9; ++k) plays[size_t(k)] = Won(10, 1000);
    EXPECT_FALSE(BalanceLevel(plays, 90, {}).winnable);
}

TEST(Balance, APlayUnderATighterLimit) {
    MapTarget target;
    target.m_Moves = 30;
    target.m_Star1 = 100000;
    target.m_Star2 = 200000;
    const BotPlay quick = PlayUnderLimit(Won(70, 5000), 90, target);  // used 20
    EXPECT_EQ(quick.end, BotPlay::End::Won);
    EXPECT_EQ(quick.movesLeft, 10);
    EXPECT_EQ(quick.score, 5000 + 100000);
    EXPECT_EQ(quick.stars, 2);
    const BotPlay slow = PlayUnderLimit(Won(50, 5000), 90, target);  // used 40
    EXPECT_EQ(slow.end, BotPlay::End::Lost);
    EXPECT_EQ(slow.stars, 0);
}

TEST(Balance, ALevelOutsideItsBandIsTunedAStepTowardsIt) {
    const BalanceTarget target{0.6, 0.1, 0.3, 10};
    BalanceResult r;
    r.winnable = true;
    struct Case {
        const char* name;
        bool winnable;
        double winRate;
        double miss;  // its sign is what matters to the loop
    };
    const Case cases[] = {
        {"inside", true, 0.55, 0.0},  {"at the lower edge", true, 0.5, 0.0}, {"too hard", true, 0.3, -0.2},
        {"too easy", true, 0.9, 0.2}, {"unwinnable", false, 0.0, -1.5},
    };
    const LevelTuning now = LevelGen::Easier(LevelTuning{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.winnable = c.winnable;
        r.winRate = c.winRate;
        const double miss = BandMiss(r, target);
        EXPECT_NEAR(miss, c.miss, 1e-9);
        const std::optional<LevelTuning> next = NextTuning(miss, now, {now});
        if (c.miss == 0.0) {
            EXPECT_FALSE(next);
        } else {
            ASSERT_TRUE(next);
            EXPECT_TRUE(*next == (c.miss < 0 ? LevelGen::Easier(now) : LevelGen::Harder(now)));
            // Back to a tuning measured before: the level lies between the two.
            EXPECT_FALSE(NextTuning(miss, now, {now, *next}));
        }
    }
    // Any level that can be balanced is nearer its band than one that cannot.
    r.winnable = true;
    r.winRate = 0.0;
    const double worstWinnable = BandMiss(r, target);
    r.winnable = false;
    EXPECT_LT(BandMiss(r, target), worstWinnable);
    // At the end of the steps nothing is left to try.
    LevelTuning easiest;
    for (int k = 0; k < 10; ++k) easiest = LevelGen::Easier(easiest);
    EXPECT_FALSE(NextTuning(-0.3, easiest, {easiest}));
}

// ----------------------------------------------------------- the worker pool

TEST(ParallelPlays, WorkersGiveWhatOneProcessGives) {
    ParallelRun run;
    run.levels = 37;
    run.playsPerLevel = 5;
    run.play = [](int level, BotPlay* out) {
        for (int s = 0; s < 5; ++s) {
            out[s].end = (level + s) % 3 ? BotPlay::End::Won : BotPlay::End::Lost;
            out[s].score = level * 1000 + s;
            out[s].turns = level;
        }
    };
    std::vector<BotPlay> one, many;
    int lastDone = 0;
    run.progress = [&](int done) { lastDone = done; };
    run.jobs = 1;
    ASSERT_TRUE(RunParallel(run, one, nullptr));
    run.jobs = 4;
    ASSERT_TRUE(RunParallel(run, many, nullptr));
    EXPECT_EQ(lastDone, 37);
    ASSERT_EQ(one.size(), many.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].score, many[i].score) << i;
        EXPECT_EQ(one[i].end, many[i].end) << i;
    }
}

TEST(ParallelPlays, AWorkerThatDiesIsReportedWithItsLevel) {
    ParallelRun run;
    run.levels = 6;
    run.playsPerLevel = 1;
    run.jobs = 2;
    run.play = [](int level, BotPlay* out) {
        if (level == 4) _exit(7);
        out[0].score = level;
    };
    std::vector<BotPlay> plays;
    std::string error;
    EXPECT_FALSE(RunParallel(run, plays, &error));
    EXPECT_NE(error.find("level index 4"), std::string::npos) << error;
}

}  // namespace
