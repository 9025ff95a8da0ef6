// tapfall-sim: the scenario runner. Builds a level on the board exactly as the
// game does, without a window, and prints the board as one JSON object on one
// line to stdout; then plays taps, one line per turn:
//
//   tapfall-sim --level-file PATH [--level-number N] [--seed S] [--moves-reduction P]
//               [--tap X,Y]... [--boost TYPE@X,Y]... [--autoplay N]
//
// Each --tap presses the centre of cell (X, Y) through the input, as a
// player's finger would, and runs frames of 1/60 s until the turn is over;
// Each --boost arms a booster of TYPE (POP, SCRAMBLE, VH, V, H, BOMB,
// RAINBOW) and taps cell (X, Y) with it; SWAP@X1,Y1:X2,Y2 taps the two cells
// of a swap. Taps and boosters are played in the order they are given, and a
// booster's line carries "boost":TYPE besides its "tap".
// --autoplay N then plays up to N more taps on its own, each on the first cell
// of the largest group a tap would play. Every turn prints one more line with
// "tap":[X,Y], that turn's sounds and log lines, "warning" when the few-moves
// warning showed, and "outcome" "won" or "lost" once the level has ended;
// nothing is played after that. The same seed, level and taps always print
// the same lines.
//
// Exit status 0 on success; 2 when the arguments are wrong (usage on stderr)
// or the level document cannot be read (the file and the problem on stderr);
// 3 when a turn does not end within the frame cap (the log line on stderr).
//
// A soak of the board:
//
//   tapfall-sim --soak N [--seed S]
//
// plays N turns, each a random tap or a random booster on a random cell, over
// random levels holding every piece kind (a new level when one ends), and
// prints one JSON line: turns played, stuck turns (and the first stuck one's
// level seed and turn), levels played. Exit status 3 when a turn was stuck.
//
// The whole game, headless (see GameDriver.h):
//
//   tapfall-sim --game --data-dir DIR [--seed S] [--maps DIR] [--ads all|none] [--offline]
//               --do ACTION [--do ACTION ...]
//
// plays the actions in order (wait SECONDS, clock SECONDS, press NAME,
// tap X,Y, autoplay N, back, level N, restart) and prints one JSON line
// after each. An unknown action is a usage error (2); a button that cannot be
// pressed, or a tap with no board, prints {"error", "buttons"} and exits 3.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "GameDriver.h"
#include "RandomLevels.h"
#include "Scenario.h"
#include "level/LevelTypes.h"
#include "platform/DecimalOption.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace {

// "X,Y" with both inside the board; an empty text when it is.
std::string CheckCell(const std::string& text) {
    static const std::regex form("\\s*(-?[0-9]+)\\s*,\\s*(-?[0-9]+)\\s*");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return "expected a cell as X,Y (such as 3,4), got '" + text + "'";
    const auto x = DecimalOption::Parse<int>(m.str(1), 0, kMapColumns - 1);
    const auto y = DecimalOption::Parse<int>(m.str(2), 0, kMapRows - 1);
    if (!x || !y)
        return "cell '" + text + "' is off the board (columns 0-" + std::to_string(kMapColumns - 1) + ", rows 0-" +
               std::to_string(kMapRows - 1) + ")";
    return {};
}

// The cell of a text CheckCell accepted.
std::pair<int, int> ParseCell(const std::string& text) {
    static const std::regex form("\\s*([0-9]+)\\s*,\\s*([0-9]+)\\s*");
    std::smatch m;
    std::regex_match(text, m, form);
    return {*DecimalOption::Parse<int>(m.str(1), 0, kMapColumns - 1),
            *DecimalOption::Parse<int>(m.str(2), 0, kMapRows - 1)};
}

// One booster step: TYPE@X,Y, or SWAP@X1,Y1:X2,Y2.
struct BoostStep {
    BOOSTER_TYPE type = BOOSTER_TYPE::NONE;
    std::pair<int, int> cell;
    std::optional<std::pair<int, int>> second;
};

// The step of a --boost value, or nothing with *why saying what is wrong.
std::optional<BoostStep> ParseBoost(const std::string& text, std::string* why) {
    const auto at = text.find('@');
    if (at == std::string::npos) {
        *why = "expected a booster as TYPE@X,Y (such as BOMB@4,4, or SWAP@1,1:1,2), got '" + text + "'";
        return std::nullopt;
    }
    BoostStep step;
    const std::string name = text.substr(0, at);
    const auto type = EnumFromName<BOOSTER_TYPE>(name);
    if (!type || *type == BOOSTER_TYPE::NONE) {
        *why = "unknown booster '" + name + "' (POP, SWAP, SCRAMBLE, VH, V, H, BOMB, RAINBOW)";
        return std::nullopt;
    }
    step.type = *type;
    std::string cells = text.substr(at + 1);
    const auto colon = cells.find(':');
    if ((step.type == BOOSTER_TYPE::SWAP) != (colon != std::string::npos)) {
        *why = step.type == BOOSTER_TYPE::SWAP ? "a swap needs two cells, as SWAP@X1,Y1:X2,Y2"
                                               : "only a swap takes two cells: " + name + "@X,Y";
        return std::nullopt;
    }
    const std::string first = cells.substr(0, colon);
    if (std::string bad = CheckCell(first); !bad.empty()) {
        *why = bad;
        return std::nullopt;
    }
    step.cell = ParseCell(first);
    if (colon != std::string::npos) {
        const std::string second = cells.substr(colon + 1);
        if (std::string bad = CheckCell(second); !bad.empty()) {
            *why = bad;
            return std::nullopt;
        }
        step.second = ParseCell(second);
        if (*step.second == step.cell) {
            *why = "a swap needs two different cells, got '" + text + "'";
            return std::nullopt;
        }
    }
    return step;
}

std::string CheckBoost(const std::string& text) {
    std::string why;
    return ParseBoost(text, &why) ? std::string() : why;
}

// --soak N: random taps and boosters over random levels; the exit status.
int RunSoak(int turns, uint64_t seed) {
    Log::SetStderr(false);
    std::mt19937_64 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const BOOSTER_TYPE kBoosts[] = {BOOSTER_TYPE::POP,  BOOSTER_TYPE::SWAP,   BOOSTER_TYPE::SCRAMBLE,
                                           BOOSTER_TYPE::VH,   BOOSTER_TYPE::V,      BOOSTER_TYPE::H,
                                           BOOSTER_TYPE::BOMB, BOOSTER_TYPE::RAINBOW};
    std::unique_ptr<Scenario> scenario;
    uint32_t levelSeed = 0;
    int played = 0, stuck = 0, boosts = 0, levels = 0;
    size_t mostTweens = 0;  // running tweens after a turn, at most
    nlohmann::ordered_json firstStuck;
    for (int turn = 0; turn < turns; ++turn) {
        if (!scenario || scenario->Ended()) {
            scenario.reset();
            Engine::Reset();
            levelSeed = uint32_t(rng());
            scenario = std::make_unique<Scenario>();
            ScenarioOptions options;
            options.seed = rng();
            std::shared_ptr<MapInfo> level = RandomSoakLevel(levelSeed);
            // One level in four also carries special types on other pieces.
            if (levelSeed % 4 == 0) AddStraySpecialTypes(*level, levelSeed);
            scenario->LoadMap(level, options);
            ++levels;
        }
        const int x = pick(0, kMapColumns - 1), y = pick(0, kMapRows - 1);
        Scenario::TurnResult result;
        if (pick(0, 3) == 0) {
            const BOOSTER_TYPE type = kBoosts[pick(0, int(std::size(kBoosts)) - 1)];
            std::optional<std::pair<int, int>> second;
            if (type == BOOSTER_TYPE::SWAP) second = std::make_pair(x, y == 0 ? 1 : y - 1);
            result = scenario->PlayBoost(type, x, y, second);
            ++boosts;
        } else {
            result = scenario->PlayTurn(x, y);
        }
        ++played;
        mostTweens = std::max(mostTweens, Tweens::ActiveCount());
        if (result == Scenario::TurnResult::Stuck) {
            if (!stuck++) firstStuck = {{"level_seed", levelSeed}, {"turn", turn}, {"open", scenario->OpenWork()}};
            scenario.reset();  // a stuck board is not played on
        }
    }
    scenario.reset();
    Engine::Reset();
    nlohmann::ordered_json line = {
        {"turns", played}, {"boosts", boosts}, {"stuck", stuck}, {"levels", levels}, {"most_tweens", mostTweens}};
    if (stuck) line["first_stuck"] = firstStuck;
    std::cout << line.dump() << std::endl;
    return stuck ? 3 : 0;
}

// The whole game driven by actions; the exit status of the run.
int RunGame(GameDriver::Options options, uint64_t seed, const std::vector<std::string>& texts) {
    if (options.dataDir.empty()) {
        std::cerr << "tapfall-sim: --game needs --data-dir DIR (the folder of the progress store)\n";
        return 2;
    }
    std::vector<GameDriver::Action> actions;
    for (const std::string& text : texts) {
        std::string error;
        auto action = GameDriver::Parse(text, &error);
        if (!action) {
            std::cerr << "tapfall-sim: " << error << "\n";
            return 2;
        }
        actions.push_back(*action);
    }
    options.seed = seed;
    Log::SetStderr(false);
    GameDriver driver;
    std::string error;
    if (!driver.Start(options, &error)) {
        std::cerr << "tapfall-sim: " << error << "\n";
        return 2;
    }
    for (const GameDriver::Action& action : actions) {
        GameDriver::Result result = driver.Do(action);
        std::cout << result.line.dump() << std::endl;
        if (result.failed) return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds a Tapfall level on the board without a window, prints the board as JSON and plays taps.",
                 "tapfall-sim"};
    ScenarioOptions options;
    int movesReduction = 0;
    std::vector<std::string> taps;
    int autoplay = 0;
    auto* levelFile = app.add_option("--level-file", options.levelFile, "The level document to play")
                          ->type_name("PATH");
    bool game = false;
    GameDriver::Options gameOptions;
    std::vector<std::string> actions;
    int soak = 0;
    auto* soakOption = DecimalOption::Add(app, "--soak", soak, 1, 100000000,
                                          "Play N random taps and boosters over random levels of every piece kind "
                                          "and print the turns played and the stuck ones")
                           ->type_name("N");
    app.add_flag("--game", game, "Drive the whole game (home screen, popups, board) with --do actions");
    app.add_option("--data-dir", gameOptions.dataDir, "With --game: the folder of the progress store")
        ->type_name("DIR");
    app.add_option("--maps", gameOptions.mapsDir, "With --game: read levels from N.json files in this folder")
        ->type_name("DIR");
    std::string ads = "all";
    app.add_option("--ads", ads, "With --game: advertising stand-ins, 'all' (default) or 'none' (nothing ever loads)")
        ->check(CLI::IsMember({"all", "none"}))
        ->type_name("all|none");
    app.add_flag("--offline", gameOptions.offline, "With --game: act as if the device had no network connection");
    app.add_option("--do", actions, "With --game: an action, played in order (repeatable)")
        ->type_name("ACTION")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    DecimalOption::Add(app, "--level-number", options.levelNumber, 1, 1600,
                       "The level number it is played as (default 1)")
        ->type_name("N");
    DecimalOption::Add(app, "--seed", options.seed, uint64_t(0), UINT64_MAX,
                       "Random seed (default 1); the same seed gives the same board")
        ->type_name("S");
    auto* reduction = DecimalOption::Add(app, "--moves-reduction", movesReduction, 0, 100,
                                         "Remote moves reduction in percent for levels above 50 (default 0)")
                          ->type_name("P");
    auto* tapOption = app.add_option("--tap", taps, "Tap the centre of cell X,Y (repeatable; played in order)")
                          ->check(CLI::Validator(CheckCell, ""))
                          ->type_name("X,Y")
                          ->expected(1)
                          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                          ->allow_extra_args(false);
    std::vector<std::string> boosts;
    auto* boostOption = app.add_option("--boost", boosts,
                                       "Use a booster: TYPE@X,Y, or SWAP@X1,Y1:X2,Y2 (repeatable; played in order "
                                       "with the taps)")
                            ->check(CLI::Validator(CheckBoost, ""))
                            ->type_name("TYPE@X,Y")
                            ->expected(1)
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                            ->allow_extra_args(false);
    DecimalOption::Add(app, "--autoplay", autoplay, 0, 1000000,
                       "After the taps, play up to N taps on the largest group")
        ->type_name("N");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << DecimalOption::UsageLine("tapfall-sim", e) << "\n";
        return 2;
    }
    if (*reduction) options.movesReduction = movesReduction;
    gameOptions.adsNone = ads == "none";
    if (game) return RunGame(gameOptions, options.seed, actions);
    if (*soakOption) return RunSoak(soak, options.seed);
    if (!*levelFile) {
        std::cerr << "tapfall-sim: --level-file is required (or --game for the whole game; tapfall-sim --help shows "
                     "the usage)\n";
        return 2;
    }

    // Log lines belong in the output's "log" list, not on the terminal.
    Log::SetStderr(false);
    std::string error;
    Scenario scenario;
    if (!scenario.Load(options, &error)) {
        std::cerr << "tapfall-sim: " << error << "\n";
        return 2;
    }
    std::cout << scenario.Snapshot().dump() << std::endl;

    // One turn; false once nothing more is to be played.
    auto play = [&](int x, int y) -> int {
        if (scenario.PlayTurn(x, y) == Scenario::TurnResult::Stuck) {
            std::cerr << "tapfall-sim: the turn of the tap on " << x << "," << y << " did not end within "
                      << Scenario::kTurnFrameCap << " frames; still open: " << scenario.OpenWork() << "\n";
            // The board as the stuck turn left it, with that turn's log, to see why.
            std::cout << scenario.Snapshot().dump() << std::endl;
            return 3;
        }
        std::cout << scenario.Snapshot().dump() << std::endl;
        return 0;
    };
    auto boost = [&](const BoostStep& step) -> int {
        const auto [x, y] = step.cell;
        const Scenario::TurnResult result = scenario.PlayBoost(step.type, x, y, step.second);
        nlohmann::ordered_json line = scenario.Snapshot();
        line["boost"] = std::string(EnumName(step.type));
        if (result == Scenario::TurnResult::Stuck) {
            std::cerr << "tapfall-sim: the booster " << EnumName(step.type) << " on " << x << "," << y
                      << " did not end within " << Scenario::kTurnFrameCap
                      << " frames; still open: " << scenario.OpenWork() << "\n";
            std::cout << line.dump() << std::endl;
            return 3;
        }
        std::cout << line.dump() << std::endl;
        return 0;
    };
    // Taps and boosters in the order they were given.
    size_t nextTap = 0, nextBoost = 0;
    for (const CLI::Option* option : app.parse_order()) {
        if (scenario.Ended()) return 0;
        if (option == tapOption && nextTap < taps.size()) {
            auto [x, y] = ParseCell(taps[nextTap++]);
            if (int code = play(x, y)) return code;
        } else if (option == boostOption && nextBoost < boosts.size()) {
            std::string why;
            if (int code = boost(*ParseBoost(boosts[nextBoost++], &why))) return code;
        }
    }
    for (int i = 0; i < autoplay; ++i) {
        if (scenario.Ended()) return 0;
        auto cell = scenario.ChooseAutoplayTap();
        if (!cell) break;  // nothing a tap would play
        if (int code = play(cell->first, cell->second)) return code;
    }
    return 0;
}
