// tapfall-convert: converts outside-format level documents into level
// documents of this game.
//
//   tapfall-convert [--out DIR] FILE...            FILE named level_N or level_N.json
//   tapfall-convert [--out DIR] --from DIR --level N
//
// Each converted level N is written as DIR/N.json (by default the data
// folder's levels/, where the game and the editor read it first). A file that
// cannot be converted is reported in one line naming the file, the member and
// the problem, and nothing is written for it; the other files still convert.
// Exit status: 0 when every file converted, 1 when some did not, 2 for wrong
// arguments.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "level/LevelStealing.h"
#include "level/MapInfoOp.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Converts outside-format level documents (level_N, level_N.json) into Tapfall level documents N.json.",
                 "tapfall-convert"};
    std::string out;
    std::string from;
    int level = 0;
    std::vector<std::string> files;
    app.add_option("--out", out, "Folder the level documents are written to (default: the data folder's levels/)")
        ->type_name("DIR");
    auto* fromOption = app.add_option("--from", from, "Folder holding outside documents, with --level")
                           ->type_name("DIR");
    auto* levelOption = app.add_option("--level", level, "The level to convert from the --from folder")
                            ->check(CLI::PositiveNumber)
                            ->type_name("N");
    fromOption->needs(levelOption);
    levelOption->needs(fromOption);
    app.add_option("files", files, "Outside documents named level_N or level_N.json")
        ->type_name("FILE")
        ->excludes(fromOption);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tapfall-convert: %s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    if (files.empty() && from.empty()) {
        std::fprintf(stderr, "tapfall-convert: name the files to convert, or --from DIR --level N\n\n%s",
                     app.help().c_str());
        return 2;
    }
    Log::SetStderr(false);

    struct Job {
        std::string path;
        int level = 0;
    };
    std::vector<Job> jobs;
    bool failed = false;
    if (!from.empty()) {
        std::string path = LevelStealing::FindLevelFile(from, level);
        if (path.empty()) {
            std::fprintf(stderr, "tapfall-convert: %s: no level_%d or level_%d.json there\n", from.c_str(), level,
                         level);
            return 1;
        }
        jobs.push_back({path, level});
    }
    for (const std::string& file : files) {
        std::optional<int> n = LevelStealing::LevelNumberOfFile(file);
        if (!n) {
            std::fprintf(stderr, "tapfall-convert: %s: the name must be level_N or level_N.json, N the level number\n",
                         file.c_str());
            failed = true;
            continue;
        }
        jobs.push_back({file, *n});
    }

    std::string folder = out.empty() ? MapInfoOp::LevelFolder() : out;
    if (folder.empty()) {
        std::fprintf(stderr,
                     "tapfall-convert: no data folder is known (set TAPFALL_DATA_DIR or HOME, or give --out)\n");
        return 2;
    }
    for (const Job& job : jobs) {
        std::string error;
        std::optional<LevelStealing> outside = LevelStealing::Load(job.path, &error);
        if (!outside) {
            std::fprintf(stderr, "tapfall-convert: %s\n", error.c_str());
            failed = true;
            continue;
        }
        // The colours an outside level leaves open are drawn from a source
        // seeded by the level number: converting again gives the same level.
        Random::InitState(uint64_t(job.level));
        std::string target = (fs::path(folder) / (std::to_string(job.level) + ".json")).string();
        if (!outside->ConvertTo(job.level, target, &error)) {
            std::fprintf(stderr, "tapfall-convert: %s: %s\n", job.path.c_str(), error.c_str());
            failed = true;
            continue;
        }
        std::printf("%s -> %s\n", job.path.c_str(), target.c_str());
    }
    return failed ? 1 : 0;
}
