// tapfall-levelstats: plays levels with the autoplay bot over many seeds and
// prints, per level, how often it wins, the moves it has left at a win, the
// scores of its wins and the stars they earn against the level's thresholds:
//
//   tapfall-levelstats [--seeds N] [--first-seed S] [--level-number N] [--max-turns N] [--each-play]
//                      [--bot largest|goal] [--compare] [--moves N] [--jobs N] [--progress auto|bar|lines|none]
//                      [--plan FILE] [--csv FILE] [--svg FILE] [--balance] [--merge CSV]... LEVEL.json...
//
// The plays run in --jobs worker processes (default: every processor this
// process may use), with a progress bar on a terminal. --compare plays the
// other bot over the same seeds as well. --plan names the campaign plan, whose
// target difficulty of each level goes into the report (--csv, --svg).
// --balance (with --plan) sets each level's moves and star thresholds from
// the goal bot's plays (see Balance.h) and rewrites the documents of the
// levels the plan does not mark as hand-made, then measures the result.
// --merge folds earlier reports into this run's (a level played now replaces
// its earlier line), so that a few levels balanced again need not replay all.
//
// A level whose file name is a number (such as 7.json) is played as that
// level number, otherwise as --level-number (default 1). Exit status 0; 2
// when the arguments are wrong or a level document cannot be read (the file
// and the problem on stderr); 3 when some play had a turn that never ended;
// 1 when --balance found a level the goal bot cannot win.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "Balance.h"
#include "CampaignPlan.h"
#include "LevelGen.h"
#include "LevelStats.h"
#include "ParallelPlays.h"
#include "Report.h"
#include "level/MapInfo.h"
#include "level/MapInfoOp.h"
#include "platform/DecimalOption.h"
#include "platform/Log.h"
#include "platform/TextFile.h"

namespace {

// The plan, read once already when it was loaded.
std::string ReadWhole(const std::string& path) {
    bool ok = false;
    return ReadTextFile(path, &ok);
}

bool WriteWhole(const std::string& path, const std::string& text) {
    std::string error;
    if (WriteTextFile(path, text, &error)) return true;
    std::cerr << "tapfall-levelstats: " << error << "\n";
    return false;
}

int LevelNumberOf(const std::string& path, int fallback) {
    const std::string stem = std::filesystem::path(path).stem().string();
    if (stem.empty() || stem.size() > 4 || stem.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stoi(stem);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Plays Tapfall levels with the autoplay bot over many seeds and prints win rate, moves left and "
        "score percentiles per level.",
        "tapfall-levelstats"};
    int seeds = 100;
    uint64_t firstSeed = 1;
    int levelNumber = 1;
    int maxTurns = 400;
    bool eachPlay = false;
    std::vector<std::string> files;
    DecimalOption::Add(app, "--seeds", seeds, 1, 100000, "Plays per level, one per seed (default 100)")->type_name("N");
    DecimalOption::Add(app, "--first-seed", firstSeed, uint64_t(0), UINT64_MAX,
                       "The first seed; the plays use it and the ones after (default 1)")
        ->type_name("S");
    DecimalOption::Add(app, "--level-number", levelNumber, 1, 1600,
                       "Level number for files not named by a number (default 1)")
        ->type_name("N");
    DecimalOption::Add(app, "--max-turns", maxTurns, 1, 100000, "Taps after which a play is given up (default 400)")
        ->type_name("N");
    app.add_flag("--each-play", eachPlay, "Also print one line per play: seed, end, taps, moves left, score, stars");
    std::string botName = "largest", progressMode = "auto", planPath, csvPath, svgPath;
    bool compare = false, balance = false;
    int moves = 0;
    int jobs = UsableCores(1024);
    app.add_option("--bot", botName, "Which bot plays: largest (the largest group, the default) or goal (goal-aware)")
        ->check(CLI::IsMember({"largest", "goal"}))
        ->type_name("BOT");
    app.add_flag("--compare", compare, "Play the other bot over the same seeds too (its win rate goes in the report)");
    DecimalOption::Add(app, "--moves", moves, 1, 999, "Play with this move limit instead of each level's own")
        ->type_name("N");
    DecimalOption::Add(app, "--jobs", jobs, 1, 1024, "Worker processes (default: every usable processor)")
        ->type_name("N");
    app.add_option("--progress", progressMode,
                   "auto (a bar on a terminal, lines for long runs otherwise), bar, lines or none")
        ->check(CLI::IsMember({"auto", "bar", "lines", "none"}))
        ->type_name("MODE");
    app.add_option("--plan", planPath, "The campaign plan: target difficulty per level, hand-made levels")
        ->type_name("FILE");
    app.add_option("--csv", csvPath, "Write the report, one line per level, to this file")->type_name("FILE");
    app.add_option("--svg", svgPath, "Draw the win rates against the target curve into this SVG")->type_name("FILE");
    app.add_flag("--balance", balance, "Set moves and star thresholds from the goal bot's plays (needs --plan)");
    std::vector<std::string> mergePaths;
    app.add_option("--merge", mergePaths,
                   "Merge earlier reports (CSV) into --csv and --svg; a level of a later report replaces the same "
                   "level of an earlier one, and this run's levels replace both")
        ->type_name("CSV");
    app.add_option("levels", files, "Level documents to play")->type_name("LEVEL.json");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << DecimalOption::UsageLine("tapfall-levelstats", e) << "\n";
        return 2;
    }

    if (files.empty() && mergePaths.empty()) {
        std::cerr << "tapfall-levelstats: name the level documents to play (LEVEL.json...)\n";
        return 2;
    }
    // Earlier reports to merge, read before anything is played.
    std::map<int, ReportRow> merged;
    for (const std::string& path : mergePaths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        std::optional<std::vector<ReportRow>> earlier = in ? ParseReportCsv(text.str(), &why) : std::nullopt;
        if (!earlier) {
            std::cerr << "tapfall-levelstats: " << path << ": " << (in ? why : "cannot be read") << "\n";
            return 2;
        }
        for (const ReportRow& r : *earlier) merged[r.level] = r;
    }
    // Read every level first, so that a broken one is reported before any
    // long run starts.
    std::vector<MapInfo> maps;
    for (const std::string& file : files) {
        std::string error;
        std::optional<MapInfo> map = MapInfo::LoadFromFile(file, &error);
        if (!map) {
            std::cerr << "tapfall-levelstats: " << error << "\n";
            return 2;
        }
        maps.push_back(std::move(*map));
    }

    Log::SetStderr(false);
    std::optional<CampaignPlan> plan;
    if (!planPath.empty()) {
        std::string error;
        plan = CampaignPlan::Load(planPath, &error);
        if (!plan) {
            std::cerr << "tapfall-levelstats: " << error << "\n";
            return 2;
        }
    }
    if (balance && !plan) {
        std::cerr << "tapfall-levelstats: --balance needs --plan FILE\n";
        return 2;
    }
    const BotKind bot = botName == "goal" ? BotKind::GoalAware : BotKind::LargestGroup;
    const BotKind otherBot = bot == BotKind::GoalAware ? BotKind::LargestGroup : BotKind::GoalAware;
    const std::string otherName = botName == "goal" ? "largest" : "goal";
    std::vector<int> numbers;
    for (const std::string& file : files) numbers.push_back(LevelNumberOf(file, levelNumber));

    // Progress: a bar redrawn in place on a terminal; elsewhere a plain line
    // every tenth of the way, for runs long enough to want one.
    const bool terminal = isatty(STDERR_FILENO) != 0;
    std::string mode = progressMode;
    if (mode == "auto") mode = terminal ? "bar" : files.size() >= 20 ? "lines" : "none";
    const auto started = std::chrono::steady_clock::now();
    auto progressFor = [&](const char* what, int total) {
        return [=, lastTenth = -1](int done) mutable {
            if (mode == "none" || total <= 0) return;
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (mode == "bar") {
                const int width = 30, filled = done * width / total;
                std::fprintf(stderr, "\r%s [%s%s] %d/%d levels, %.0f s", what, std::string(size_t(filled), '#').c_str(),
                             std::string(size_t(width - filled), ' ').c_str(), done, total, secs);
                if (done >= total) std::fprintf(stderr, "\n");
            } else {
                const int tenth = done * 10 / total;
                if (tenth == lastTenth) return;
                lastTenth = tenth;
                std::fprintf(stderr, "tapfall-levelstats: %s %d/%d levels, %.0f s\n", what, done, total, secs);
            }
            std::fflush(stderr);
        };
    };
    // One board scene for every play of this process (each worker has its
    // own). It lives in main so it goes before the engine's own statics do.
    std::unique_ptr<BotPlayer> player;
    // Plays the levels of `subset` (indices into maps; every level when
    // empty), their plays one after another in `out`.
    auto playSome = [&](const char* what, BotKind who, int movesOverride, const std::vector<size_t>& subset,
                        std::vector<BotPlay>& out) {
        ParallelRun run;
        run.jobs = jobs;
        run.levels = int(subset.size());
        run.playsPerLevel = seeds;
        run.play = [&](int k, BotPlay* plays) {
            if (!player) player = std::make_unique<BotPlayer>();
            const int l = int(subset[size_t(k)]);
            MapInfo map = maps[size_t(l)];
            if (movesOverride > 0) map.m_MapTarget.m_Moves = movesOverride;
            for (int s = 0; s < seeds; ++s)
                plays[s] = player->Play(map, numbers[size_t(l)], firstSeed + uint64_t(s), maxTurns, who);
        };
        run.progress = progressFor(what, run.levels);
        std::string error;
        if (!RunParallel(run, out, &error)) {
            std::cerr << "tapfall-levelstats: " << error << "\n";
            return false;
        }
        return true;
    };
    std::vector<size_t> everyLevel(maps.size());
    for (size_t i = 0; i < maps.size(); ++i) everyLevel[i] = i;
    auto playAll = [&](const char* what, BotKind who, int movesOverride, std::vector<BotPlay>& out) {
        return playSome(what, who, movesOverride, everyLevel, out);
    };

    bool unwinnable = false;
    std::vector<BotPlay> probe;
    if (balance) {
        // The probe: the goal bot with a generous move limit on every level.
        // A generated level the move limit cannot bring into its band has its
        // content tuned a step and is made and probed again, a few rounds at
        // most; of the tunings measured, the one closest to the band is kept.
        const int probeMoves = plan->m_Balance.probeMoves;
        auto targetOf = [&](int number, const MapInfo& map) {
            const double d = plan->Difficulty(number);
            BalanceTarget target;
            target.winRate = plan->TargetWinRate(d);
            target.band = plan->m_Balance.band;
            target.slack = plan->Slack(d);
            target.minMoves = plan->m_Balance.minMoves;
            if (plan->IsHandmade(number)) target.keptMoves = map.m_MapTarget.m_Moves;
            return target;
        };
        struct Best {
            LevelTuning tuning;
            MapInfo map;
            std::vector<BotPlay> plays;
            BalanceResult result;
            double miss = 0;
            bool measured = false;
        };
        std::vector<Best> best(maps.size());
        std::vector<std::vector<LevelTuning>> tried(maps.size());
        CampaignPlan tuned = *plan;
        std::vector<size_t> todo = everyLevel;
        for (int round = 0; !todo.empty(); ++round) {
            std::vector<BotPlay> plays;
            const std::string what = round == 0 ? "probe" : "tuning round " + std::to_string(round);
            if (!playSome(what.c_str(), BotKind::GoalAware, probeMoves, todo, plays)) return 2;
            std::vector<size_t> again;
            for (size_t k = 0; k < todo.size(); ++k) {
                const size_t i = todo[k];
                const int number = numbers[i];
                std::vector<BotPlay> mine(plays.begin() + long(k * size_t(seeds)),
                                          plays.begin() + long((k + 1) * size_t(seeds)));
                const BalanceTarget target = targetOf(number, maps[i]);
                const BalanceResult r = BalanceLevel(mine, probeMoves, target);
                const double miss = BandMiss(r, target);
                const LevelTuning now = tuned.TuningOf(number);
                tried[i].push_back(now);
                if (!best[i].measured || std::abs(miss) < std::abs(best[i].miss) - 1e-9)
                    best[i] = {now, maps[i], std::move(mine), r, miss, true};
                if (plan->IsHandmade(number) || round >= plan->m_Balance.tuneRounds) continue;
                if (std::optional<LevelTuning> next = NextTuning(miss, now, tried[i])) {
                    tuned.m_Tuning[number] = *next;
                    again.push_back(i);
                }
            }
            if (again.empty()) break;
            // Made again as tapfall-levelgen makes them; a tuning that makes
            // a level that cannot ship is not measured.
            const std::map<int, MapInfo> made = LevelGen::MakeAll(tuned);
            todo.clear();
            for (size_t i : again) {
                const int number = numbers[i];
                auto it = made.find(number);
                if (it == made.end() || !LevelGen::Check(it->second, number).empty()) {
                    tried[i].push_back(tuned.TuningOf(number));
                    tuned.m_Tuning[number] = best[i].tuning;
                    continue;
                }
                maps[i] = it->second;
                todo.push_back(i);
            }
            std::fprintf(stderr, "tapfall-levelstats: tuning round %d: %zu levels made again\n", round + 1,
                         todo.size());
        }
        // Every level as its best tuning made it.
        probe.assign(maps.size() * size_t(seeds), BotPlay{});
        for (size_t i = 0; i < maps.size(); ++i) {
            const int number = numbers[i];
            maps[i] = best[i].map;
            std::copy(best[i].plays.begin(), best[i].plays.end(), probe.begin() + long(i * size_t(seeds)));
            if (plan->IsHandmade(number)) continue;
            if (best[i].tuning.IsDefault())
                tuned.m_Tuning.erase(number);
            else
                tuned.m_Tuning[number] = best[i].tuning;
        }
        // The generator must make the kept levels again as they were measured
        // (a tuning changes which earlier level a level may come out like).
        if (tuned.m_Tuning != plan->m_Tuning) {
            const std::map<int, MapInfo> made = LevelGen::MakeAll(tuned);
            for (size_t i = 0; i < maps.size(); ++i) {
                auto it = made.find(numbers[i]);
                if (it != made.end() && LevelGen::ContentKey(it->second) != LevelGen::ContentKey(maps[i]))
                    std::fprintf(stderr,
                                 "tapfall-levelstats: %s: the plan's tuning now makes another level; balance it "
                                 "again\n",
                                 files[i].c_str());
            }
        }
        for (size_t i = 0; i < maps.size(); ++i) {
            const int number = numbers[i];
            const BalanceResult& r = best[i].result;
            if (!r.winnable) {
                int won = 0;
                for (const BotPlay& p : best[i].plays) won += p.end == BotPlay::End::Won;
                std::fprintf(stderr,
                             "tapfall-levelstats: %s: the goal bot won %d of %d plays with %d moves; left as it was\n",
                             files[i].c_str(), won, seeds, probeMoves);
                unwinnable = true;
                // Its document still follows the plan's tuning of it.
                if (!plan->IsHandmade(number) && !WriteWhole(files[i], LevelGen::CompactJson(maps[i]))) return 2;
                continue;
            }
            if (best[i].miss != 0.0)
                std::fprintf(stderr, "tapfall-levelstats: %s: wins %.0f%% at %d moves, %s its band\n", files[i].c_str(),
                             100.0 * r.winRate, r.moves, best[i].miss < 0 ? "below" : "above");
            MapTarget& t = maps[i].m_MapTarget;
            t.m_Moves = r.moves;
            t.m_Star1 = r.star1;
            t.m_Star2 = r.star2;
            t.m_Star3 = r.star3;
            std::string text;
            if (plan->IsHandmade(number)) {
                // A hand-made level keeps its document as it was made; only
                // its moves and star thresholds change.
                std::string error;
                std::optional<MapInfoOp> op = MapInfoOp::Load(files[i], &error);
                if (!op) {
                    std::cerr << "tapfall-levelstats: " << error << "\n";
                    return 2;
                }
                op->b.c = t.m_Moves;
                op->b.d = t.m_Star1;
                op->b.e = t.m_Star2;
                op->b.f = t.m_Star3;
                text = op->ToJsonText();
            } else {
                text = LevelGen::CompactJson(maps[i]);
            }
            if (!WriteWhole(files[i], text)) return 2;
        }
        if (tuned.m_Tuning != plan->m_Tuning && !WriteWhole(planPath, tuned.WithTuning(ReadWhole(planPath)))) return 2;
    }

    std::vector<BotPlay> all, others;
    if (balance && bot == BotKind::GoalAware && moves == 0) {
        // The goal bot's plays at the new limits follow from the probe: a
        // probe play that won within the limit wins there the same way, with
        // the rest of the limit left over; any other play is lost.
        all = probe;
        for (size_t i = 0; i < maps.size(); ++i)
            for (int s = 0; s < seeds; ++s)
                all[i * size_t(seeds) + size_t(s)] = PlayUnderLimit(probe[i * size_t(seeds) + size_t(s)],
                                                                    plan->m_Balance.probeMoves, maps[i].m_MapTarget);
    } else if (!playAll(compare ? botName.c_str() : "plays", bot, moves, all)) {
        return 2;
    }
    if (compare && !playAll(otherName.c_str(), otherBot, moves, others)) return 2;

    bool anyStuck = false;
    std::vector<ReportRow> rows;
    std::printf("%-28s %5s %6s %6s %5s %7s %7s %7s %7s %7s %5s %5s %5s  %s\n", "level", "plays", "win%", "left",
                "turns", "p10", "p25", "p50", "p75", "p90", "1*", "2*", "3*", "thresholds / other ends");
    for (size_t i = 0; i < maps.size(); ++i) {
        const int number = numbers[i];
        LevelSummary summary;
        long long turns = 0;
        std::vector<int> used;
        for (int s = 0; s < seeds; ++s) {
            const BotPlay& play = all[i * size_t(seeds) + size_t(s)];
            if (play.end == BotPlay::End::Stuck) {
                anyStuck = true;
                std::fprintf(stderr, "tapfall-levelstats: %s seed %llu: a turn did not end (tap %d)\n",
                             files[i].c_str(), (unsigned long long)(firstSeed + uint64_t(s)), play.turns);
            }
            if (eachPlay)
                std::printf("  seed %llu: %s after %d taps, %d moves left, score %d, %d stars\n",
                            (unsigned long long)(firstSeed + uint64_t(s)), EndName(play.end), play.turns,
                            play.movesLeft, play.score, play.stars);
            turns += play.turns;
            summary.Add(play);
            if (play.end == BotPlay::End::Won) used.push_back(play.turns);
        }
        const MapTarget& target = maps[i].m_MapTarget;
        std::string other = std::to_string(target.m_Star1) + "/" + std::to_string(target.m_Star2) + "/" +
                            std::to_string(target.m_Star3) + ", moves " + std::to_string(target.m_Moves);
        if (summary.stuck) other += ", stuck " + std::to_string(summary.stuck);
        if (summary.noTap) other += ", no tap " + std::to_string(summary.noTap);
        if (summary.turnCap) other += ", turn cap " + std::to_string(summary.turnCap);
        std::printf("%-28s %5d %5.1f%% %6.2f %5.1f %7d %7d %7d %7d %7d %5d %5d %5d  %s\n",
                    std::filesystem::path(files[i]).filename().string().c_str(), summary.plays,
                    100.0 * summary.WinRate(), summary.meanMovesLeft, double(turns) / summary.plays,
                    summary.ScorePercentile(0.10), summary.ScorePercentile(0.25), summary.ScorePercentile(0.50),
                    summary.ScorePercentile(0.75), summary.ScorePercentile(0.90), summary.winStars[1],
                    summary.winStars[2], summary.winStars[3], other.c_str());
        std::fflush(stdout);

        ReportRow row;
        row.level = number;
        if (plan) {
            row.handmade = plan->IsHandmade(number);
            row.difficulty = plan->Difficulty(number);
            row.targetWin = plan->TargetWinRate(row.difficulty);
            row.band = plan->m_Balance.band;
        }
        row.winRate = summary.WinRate();
        if (compare) {
            int won = 0;
            for (int s = 0; s < seeds; ++s) won += others[i * size_t(seeds) + size_t(s)].end == BotPlay::End::Won;
            row.otherWinRate = double(won) / seeds;
        }
        row.moves = moves > 0 ? moves : target.m_Moves;
        // Each accepted tap is one move, so a win's taps are the moves it used.
        std::sort(used.begin(), used.end());
        if (!used.empty()) row.bestMoves = used[std::max<size_t>(1, (used.size() * 5 + 99) / 100) - 1];
        row.meanMovesLeft = summary.meanMovesLeft;
        row.turns = double(turns) / summary.plays;
        row.p10 = summary.ScorePercentile(0.10);
        row.p25 = summary.ScorePercentile(0.25);
        row.p50 = summary.ScorePercentile(0.50);
        row.p75 = summary.ScorePercentile(0.75);
        row.p90 = summary.ScorePercentile(0.90);
        row.star1 = target.m_Star1;
        row.star2 = target.m_Star2;
        row.star3 = target.m_Star3;
        row.stars1 = summary.winStars[1];
        row.stars2 = summary.winStars[2];
        row.stars3 = summary.winStars[3];
        row.stuck = summary.stuck;
        std::string kinds;
        for (const std::string& k : LevelGen::FeaturesOf(maps[i])) kinds += (kinds.empty() ? "" : " ") + k;
        row.kinds = kinds;
        rows.push_back(row);
    }
    auto writeFile = [&](const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::cerr << "tapfall-levelstats: " << path << ": cannot be written\n";
            return false;
        }
        return true;
    };
    std::string reportBot = botName, reportOther = compare ? otherName : "";
    if (!merged.empty()) {
        if (files.empty() && !merged.empty()) {
            reportBot = merged.begin()->second.bot;
            reportOther = merged.begin()->second.other;
        }
        for (const ReportRow& r : rows) merged[r.level] = r;
        rows.clear();
        for (auto& [level, r] : merged) rows.push_back(r);
    }
    if (!csvPath.empty() && !writeFile(csvPath, ReportCsv(rows, reportBot, reportOther))) return 2;
    if (!svgPath.empty() && !writeFile(svgPath, ReportSvg(rows, reportBot, reportOther))) return 2;
    if (anyStuck) return 3;
    return unwinnable ? 1 : 0;
}
