// tapfall-levelstats: plays levels with the autoplay bot over many seeds and
// prints, per level, how often it wins, the moves it has left at a win, the
// scores of its wins and the stars they earn against the level's thresholds:
//
//   tapfall-levelstats [--seeds N] [--first-seed S] [--level-number N] [--max-turns N] [--each-play]
//                      LEVEL.json...
//
// A level whose file name is a number (such as 7.json) is played as that
// level number, otherwise as --level-number (default 1). Exit status 0; 2
// when the arguments are wrong or a level document cannot be read (the file
// and the problem on stderr); 3 when some play had a turn that never ended.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "LevelStats.h"
#include "level/MapInfo.h"
#include "platform/DecimalOption.h"
#include "platform/Log.h"

namespace {

int LevelNumberOf(const std::string& path, int fallback) {
    const std::string stem = std::filesystem::path(path).stem().string();
    if (stem.empty() || stem.size() > 4 || stem.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stoi(stem);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays Tapfall levels with the autoplay bot over many seeds and prints win rate, moves left and "
                 "score percentiles per level.",
                 "tapfall-levelstats"};
    int seeds = 100;
    uint64_t firstSeed = 1;
    int levelNumber = 1;
    int maxTurns = 400;
    bool eachPlay = false;
    std::vector<std::string> files;
    DecimalOption::Add(app, "--seeds", seeds, 1, 100000, "Plays per level, one per seed (default 100)")
        ->type_name("N");
    DecimalOption::Add(app, "--first-seed", firstSeed, uint64_t(0), UINT64_MAX,
                       "The first seed; the plays use it and the ones after (default 1)")
        ->type_name("S");
    DecimalOption::Add(app, "--level-number", levelNumber, 1, 1600,
                       "Level number for files not named by a number (default 1)")
        ->type_name("N");
    DecimalOption::Add(app, "--max-turns", maxTurns, 1, 100000, "Taps after which a play is given up (default 400)")
        ->type_name("N");
    app.add_flag("--each-play", eachPlay, "Also print one line per play: seed, end, taps, moves left, score, stars");
    app.add_option("levels", files, "Level documents to play")->required()->type_name("LEVEL.json");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << DecimalOption::UsageLine("tapfall-levelstats", e) << "\n";
        return 2;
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
    bool anyStuck = false;
    std::printf("%-28s %5s %6s %6s %5s %7s %7s %7s %7s %7s %5s %5s %5s  %s\n", "level", "plays", "win%", "left",
                "turns", "p10", "p25", "p50", "p75", "p90", "1*", "2*", "3*", "thresholds / other ends");
    BotPlayer player;  // one board scene for every play
    for (size_t i = 0; i < maps.size(); ++i) {
        const int number = LevelNumberOf(files[i], levelNumber);
        LevelSummary summary;
        long long turns = 0;
        for (int s = 0; s < seeds; ++s) {
            BotPlay play = player.Play(maps[i], number, firstSeed + uint64_t(s), maxTurns);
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
    }
    return anyStuck ? 3 : 0;
}
