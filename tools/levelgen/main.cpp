// tapfall-levelgen: makes the campaign's level documents from the plan.
//
//   tapfall-levelgen [--plan FILE] [--out DIR] [--first N] [--last N] [--keep-tuning] [--check-only]
//
// Every level from --first to --last that the plan does not mark as hand-made
// is built from the plan's seed and checked (it loads, its goals can be met,
// every portal has both ends, the board has a move at the start); a level
// that fails a check is reported and not written. --keep-tuning keeps the
// moves and star thresholds of a document already in DIR when the level is
// otherwise the same, so regenerating after a balancing run changes nothing.
// --check-only checks the documents in DIR instead of writing any.
// Exit status 0; 1 when a level failed its checks; 2 for wrong arguments or
// an unreadable plan.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "CampaignPlan.h"
#include "LevelGen.h"
#include "platform/DecimalOption.h"
#include "platform/Log.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Makes Tapfall's campaign levels from the campaign plan, each checked before it is written.",
                 "tapfall-levelgen"};
    std::string planPath = "assets/campaign/plan.json";
    std::string outDir = "assets/maps";
    int first = 1, last = 1600;
    bool keepTuning = false, checkOnly = false;
    app.add_option("--plan", planPath, "The campaign plan (default assets/campaign/plan.json)")->type_name("FILE");
    app.add_option("--out", outDir, "The folder of the level documents (default assets/maps)")->type_name("DIR");
    DecimalOption::Add(app, "--first", first, 1, 1600, "The first level to make (default 1)")->type_name("N");
    DecimalOption::Add(app, "--last", last, 1, 1600, "The last level to make (default: the plan's last)")
        ->type_name("N");
    app.add_flag("--keep-tuning", keepTuning, "Keep the moves and stars of an existing document of the same level");
    app.add_flag("--check-only", checkOnly, "Check the documents in the folder; write nothing");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << DecimalOption::UsageLine("tapfall-levelgen", e) << "\n";
        return 2;
    }
    std::string error;
    std::optional<CampaignPlan> plan = CampaignPlan::Load(planPath, &error);
    if (!plan) {
        std::cerr << "tapfall-levelgen: " << error << "\n";
        return 2;
    }
    last = std::min(last, plan->m_Levels);
    Log::SetStderr(false);

    const std::map<int, MapInfo> made = checkOnly ? std::map<int, MapInfo>{} : LevelGen::MakeAll(*plan);
    int written = 0, kept = 0, failed = 0;
    for (int level = first; level <= last; ++level) {
        if (plan->IsHandmade(level) && !checkOnly) continue;
        const fs::path file = fs::path(outDir) / (std::to_string(level) + ".json");
        MapInfo map;
        bool readable = false;
        std::optional<std::string> existing = ReadTextFile(file.string(), &readable);
        if (!readable) existing.reset();
        if (checkOnly) {
            std::string why;
            std::optional<MapInfoOp> op = existing ? MapInfoOp::LoadFromJson(*existing, &why) : std::nullopt;
            if (!op) {
                std::fprintf(stderr, "tapfall-levelgen: %s: %s\n", file.string().c_str(),
                             existing ? why.c_str() : "cannot be read");
                ++failed;
                continue;
            }
            map = MapInfo(*op);
        } else {
            map = made.at(level);
            if (keepTuning && existing) {
                if (std::optional<MapInfoOp> op = MapInfoOp::LoadFromJson(*existing)) {
                    MapInfo old(*op);
                    MapInfo same = map;
                    same.m_MapTarget.m_Moves = old.m_MapTarget.m_Moves;
                    same.m_MapTarget.m_Star1 = old.m_MapTarget.m_Star1;
                    same.m_MapTarget.m_Star2 = old.m_MapTarget.m_Star2;
                    same.m_MapTarget.m_Star3 = old.m_MapTarget.m_Star3;
                    if (same == old) map = same, ++kept;
                }
            }
        }
        const std::vector<std::string> problems = LevelGen::Check(map, level);
        for (const std::string& p : problems)
            std::fprintf(stderr, "tapfall-levelgen: level %d (%s): %s\n", level, file.string().c_str(), p.c_str());
        if (!problems.empty()) {
            ++failed;
            continue;
        }
        if (checkOnly) continue;
        const std::string text = LevelGen::CompactJson(map);
        if (existing && *existing == text) continue;
        if (!WriteTextFile(file.string(), text, &error)) {
            std::fprintf(stderr, "tapfall-levelgen: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    if (checkOnly)
        std::printf("tapfall-levelgen: checked levels %d-%d, %d failed\n", first, last, failed);
    else
        std::printf("tapfall-levelgen: levels %d-%d: %d written, %d kept their tuning, %d failed\n", first, last,
                    written, kept, failed);
    return failed ? 1 : 0;
}
