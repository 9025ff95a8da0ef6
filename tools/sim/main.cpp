// tapfall-sim: the scenario runner. Builds a level on the board exactly as the
// game does, without a window, and prints the board as one JSON object on one
// line to stdout; then plays taps, one line per turn:
//
//   tapfall-sim --level-file PATH [--level-number N] [--seed S] [--moves-reduction P]
//               [--tap X,Y]... [--autoplay N]
//
// Each --tap presses the centre of cell (X, Y) through the input, as a
// player's finger would, and runs frames of 1/60 s until the turn is over;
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
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "Scenario.h"
#include "level/LevelTypes.h"
#include "platform/Log.h"

namespace {

// "X,Y" with both inside the board; an empty text when it is.
std::string CheckCell(const std::string& text) {
    static const std::regex form("\\s*(-?[0-9]+)\\s*,\\s*(-?[0-9]+)\\s*");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return "expected a cell as X,Y (such as 3,4), got '" + text + "'";
    const int x = std::stoi(m[1]), y = std::stoi(m[2]);
    if (x < 0 || x >= kMapColumns || y < 0 || y >= kMapRows)
        return "cell '" + text + "' is off the board (columns 0-" + std::to_string(kMapColumns - 1) + ", rows 0-" +
               std::to_string(kMapRows - 1) + ")";
    return {};
}

std::pair<int, int> ParseCell(const std::string& text) {
    const auto comma = text.find(',');
    return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds a Tapfall level on the board without a window, prints the board as JSON and plays taps.",
                 "tapfall-sim"};
    ScenarioOptions options;
    int movesReduction = 0;
    std::vector<std::string> taps;
    int autoplay = 0;
    app.add_option("--level-file", options.levelFile, "The level document to play")
        ->required()
        ->type_name("PATH");
    app.add_option("--level-number", options.levelNumber, "The level number it is played as (default 1)")
        ->check(CLI::Range(1, 1600))
        ->type_name("N");
    app.add_option("--seed", options.seed, "Random seed (default 1); the same seed gives the same board")
        ->type_name("S");
    auto* reduction = app.add_option("--moves-reduction", movesReduction,
                                     "Remote moves reduction in percent for levels above 50 (default 0)")
                          ->check(CLI::Range(0, 100))
                          ->type_name("P");
    app.add_option("--tap", taps, "Tap the centre of cell X,Y (repeatable; played in order)")
        ->check(CLI::Validator(CheckCell, "X,Y"))
        ->type_name("X,Y")
        ->take_all()
        ->allow_extra_args(false);
    app.add_option("--autoplay", autoplay, "After the taps, play up to N taps on the largest group")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tapfall-sim: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    if (*reduction) options.movesReduction = movesReduction;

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
    for (const std::string& tap : taps) {
        if (scenario.Ended()) return 0;
        auto [x, y] = ParseCell(tap);
        if (int code = play(x, y)) return code;
    }
    for (int i = 0; i < autoplay; ++i) {
        if (scenario.Ended()) return 0;
        auto cell = scenario.ChooseAutoplayTap();
        if (!cell) break;  // nothing a tap would play
        if (int code = play(cell->first, cell->second)) return code;
    }
    return 0;
}
