// tapfall-mapdata [TABLE]: grows the level-select map's position table from
// its 50 hand-placed levels to every level of the game, in place.
//   build/rel/tapfall-mapdata assets/art/map/level_positions.json
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "progress/GlobalConfig.h"
#include "scenes/LevelSelectDatabase.h"

// Nothing is written until the table has loaded and passed the length check, so those failures
// return 1 with the file unchanged. Bad arguments return CLI11's own exit code.
int main(int argc, char** argv) {
    CLI::App app{"Writes the level-select map's positions of levels 51 and up from the first 50"};
    std::string path = "assets/art/map/level_positions.json";
    app.add_option("table", path, "the position table (default: assets/art/map/level_positions.json)");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    auto db = LevelSelectDatabase::Load(path, &error);
    if (!db) {
        std::cerr << "tapfall-mapdata: " << error << "\n";
        return 1;
    }
    // A longer table passes too, so the output of an earlier run can be fed in again; one of 49
    // entries stops here.
    if (db->levelSelectDatas.size() < size_t(LevelSelectDatabase::kHandPlaced)) {
        std::cerr << "tapfall-mapdata: " << path << ": lists " << db->levelSelectDatas.size() << " levels; the first "
                  << LevelSelectDatabase::kHandPlaced << " must be placed by hand\n";
        return 1;
    }
    db->ReCalculateSelectDatabase(GlobalConfig::MAX_LEVEL);
    // The whole text is built before the stream opens, because opening with trunc empties the same
    // file the table was loaded from.
    const std::string text = db->ToJson();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush brings out write errors still hidden in the buffer, such as a full disk, which the
    // destructor would swallow. By now the old contents are gone.
    if (!(out << text) || !out.flush()) {
        std::cerr << "tapfall-mapdata: " << path << ": cannot be written\n";
        return 1;
    }
    std::cout << path << ": " << db->levelSelectDatas.size() << " levels\n";
    return 0;
}
