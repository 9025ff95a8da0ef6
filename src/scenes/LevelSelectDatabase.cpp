/*
 * Builds, searches, reads and writes the table of level button positions. Load turns JSON pairs
 * into entries numbered from 1 in file order and gives up on the first bad one, so a caller gets a
 * whole table or none. ReCalculateSelectDatabase extends the first 50 entries upward, Find looks a
 * level up, and ToJson writes the form Load accepts.
 */
#include "scenes/LevelSelectDatabase.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/Render.h"
#include "platform/TextFile.h"

void LevelSelectDatabase::ReCalculateSelectDatabase(int maxLevel, float chapterHeight, int levelPerChapter) {
    // Cutting back to 50 first drops earlier repeats, so running this again rebuilds the table
    // instead of appending a second set. With fewer than 50 entries there is no full pattern to
    // copy, and the table is left as it is.
    if (levelSelectDatas.size() > size_t(kHandPlaced)) levelSelectDatas.resize(size_t(kHandPlaced));
    if (levelSelectDatas.size() < size_t(kHandPlaced) || levelPerChapter <= 0) return;
    for (int i = kHandPlaced; i < maxLevel; ++i) {
        LevelSelectData entry = levelSelectDatas[size_t(i % kHandPlaced)];
        entry.levelID = i + 1;
        // Both divisions are on integers, so the shift grows in whole blocks of five chapters.
        // With the defaults, i = 120 (level 121) copies entry 20, and (120 / 10) / 5 = 2 lifts it
        // by 2 * 122.31 = 244.63 units.
        entry.position.y += chapterHeight * 5.f * float((i / levelPerChapter) / 5);
        levelSelectDatas.push_back(entry);
    }
}

const LevelSelectData* LevelSelectDatabase::Find(int levelID) const {
    // Entries are in level order: the entry of level k is normally at k - 1.
    if (levelID >= 1 && size_t(levelID) <= levelSelectDatas.size()) {
        const LevelSelectData& guess = levelSelectDatas[size_t(levelID - 1)];
        if (guess.levelID == levelID) {
            // The last one if the level is listed again further on.
            for (size_t k = levelSelectDatas.size(); k-- > size_t(levelID);)
                if (levelSelectDatas[k].levelID == levelID) return &levelSelectDatas[k];
            return &guess;
        }
    }
    // Reached when the table is not in level order or the level lies outside it; scanning from the
    // back keeps the rule that the last duplicate wins.
    for (size_t k = levelSelectDatas.size(); k-- > 0;)
        if (levelSelectDatas[k].levelID == levelID) return &levelSelectDatas[k];
    return nullptr;
}

std::string LevelSelectDatabase::DefaultPath() { return Sprites::ArtFolder() + "/map/level_positions.json"; }

std::optional<LevelSelectDatabase> LevelSelectDatabase::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& problem) -> std::optional<LevelSelectDatabase> {
        if (error) *error = path + ": " + problem;
        return std::nullopt;
    };
    bool ok = false;
    const std::string text = ReadTextFile(path, &ok);
    if (!ok) return fail("cannot be read");
    // The false turns exceptions off: bad text yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("is not JSON");
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) return fail("has no \"levels\" list");
    LevelSelectDatabase db;
    const auto& levels = doc["levels"];
    db.levelSelectDatas.reserve(levels.size());
    for (size_t k = 0; k < levels.size(); ++k) {
        const auto& p = levels[k];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return fail("entry " + std::to_string(k + 1) + " is not a pair of numbers [x, y]");
        const float x = p[0].get<float>(), y = p[1].get<float>();
        // A number too large for a float can become infinite here, though it was valid JSON.
        if (!std::isfinite(x) || !std::isfinite(y)) return fail("entry " + std::to_string(k + 1) + " is not finite");
        db.levelSelectDatas.push_back({int(k) + 1, {x, y, 0}});
    }
    if (db.levelSelectDatas.empty()) return fail("lists no level");
    return db;
}

std::string LevelSelectDatabase::ToJson() const {
    // One entry a line, four decimals: readable, and stable under rewriting.
    std::string out =
        "{\n  \"about\": \"level-select map: the button position of level k (entry k - 1), in world units "
        "from the centre of the first chapter's background; levels 1-50 placed along the drawn path, "
        "the rest repeat them five chapters higher per 50 levels\",\n  \"levels\": [\n";
    for (size_t k = 0; k < levelSelectDatas.size(); ++k) {
        char line[64];
        // The last entry gets no comma, since JSON allows none before the closing bracket.
        std::snprintf(line, sizeof line, "    [%.4f, %.4f]%s\n", double(levelSelectDatas[k].position.x),
                      double(levelSelectDatas[k].position.y), k + 1 < levelSelectDatas.size() ? "," : "");
        out += line;
    }
    out += "  ]\n}\n";
    return out;
}
