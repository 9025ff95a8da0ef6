#include "BlockerBoard.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "board/TileObject.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

namespace blockers {

namespace {

std::vector<std::string> Words(const std::string& row) {
    std::vector<std::string> words;
    std::istringstream in(row);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

OBJECT_COLOR ColourLetter(char c) {
    switch (c) {
        case 'R': return OBJECT_COLOR::RED;
        case 'G': return OBJECT_COLOR::GREEN;
        case 'B': return OBJECT_COLOR::BLUE;
        case 'O': return OBJECT_COLOR::ORANGE;
        case 'P': return OBJECT_COLOR::PURPLE;
        case 'Y': return OBJECT_COLOR::YELLOW;
        default: return OBJECT_COLOR::NONE;
    }
}

char LetterOf(OBJECT_COLOR c) {
    switch (c) {
        case OBJECT_COLOR::RED: return 'R';
        case OBJECT_COLOR::GREEN: return 'G';
        case OBJECT_COLOR::BLUE: return 'B';
        case OBJECT_COLOR::ORANGE: return 'O';
        case OBJECT_COLOR::PURPLE: return 'P';
        case OBJECT_COLOR::YELLOW: return 'Y';
        default: return 0;
    }
}

// What each kind word makes: its id, the HP it has without a number, and
// whether it must (1), may (0) or must not (-1) carry a colour.
struct KindWord {
    const char* word;
    OBJECT_ID id;
    int hp;
    int colour;
    OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE;
    OBJECT_TYPE type = OBJECT_TYPE::BLOCK;
};
const KindWord kKinds[] = {
    {"", OBJECT_ID::CANDY, 1, 1, OBJECT_SPECIAL_TYPE::NONE, OBJECT_TYPE::POP},
    {"box", OBJECT_ID::WOOD_BOX, 1, 0},
    {"iron", OBJECT_ID::IRON_BOX, 1, -1},
    {"mball", OBJECT_ID::BALLOON, 1, -1},
    {"ball", OBJECT_ID::BALLOON, 2, 0},
    {"candle", OBJECT_ID::BALLOON, 3, -1},
    {"snow", OBJECT_ID::SNOW, 1, -1},
    {"sman", OBJECT_ID::SNOW_MAN, 1, -1},
    {"cage", OBJECT_ID::BIRD_CAGE, 1, 0},
    {"mush", OBJECT_ID::MUSHROOM_COLOR, 1, 1},
    {"btree", OBJECT_ID::BUBBLE_TREE, 1, -1},
    {"ltree", OBJECT_ID::BALLOON_TREE, 1, -1},
    {"rick", OBJECT_ID::RICKSHAW, 1, -1},
    {"octo", OBJECT_ID::OCTOPUS, 1, -1},
    {"dtb", OBJECT_ID::DROP_TO_BOT, 1, 1, OBJECT_SPECIAL_TYPE::NONE, OBJECT_TYPE::POP},
    {"ghost", OBJECT_ID::GHOST, 1, -1},
    {"walker", OBJECT_ID::GHOST_MOVING, 1, -1},
    {"cd", OBJECT_ID::CANDY_COOLDOWN, 1, 1, OBJECT_SPECIAL_TYPE::NONE, OBJECT_TYPE::POP},
    {"x", OBJECT_ID::CANDY_CHANGE_COLOR, 1, 1, OBJECT_SPECIAL_TYPE::NONE, OBJECT_TYPE::POP},
    {"card", OBJECT_ID::CARD, 1, -1, OBJECT_SPECIAL_TYPE::NONE, OBJECT_TYPE::POP},
};

std::optional<MapObject> SpecialOf(const std::string& body, int x, int y) {
    OBJECT_SPECIAL_TYPE s;
    if (body == "spV") s = OBJECT_SPECIAL_TYPE::VERTICAL;
    else if (body == "spH") s = OBJECT_SPECIAL_TYPE::HORIZONTAL;
    else if (body == "spB") s = OBJECT_SPECIAL_TYPE::BOMB;
    else if (body == "spW") s = OBJECT_SPECIAL_TYPE::RAINBOW;
    else return std::nullopt;
    return MapObject(x, y, 1, OBJECT_ID::SPECIAL_CANDY, OBJECT_TYPE::POP, OBJECT_COLOR::NONE, s,
                     OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
}

}  // namespace

std::optional<MapObject> RecordOf(const std::string& word, int x, int y, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<MapObject> {
        if (error) *error = "picture word \"" + word + "\": " + why;
        return std::nullopt;
    };
    std::vector<std::string> parts;
    {
        std::istringstream in(word);
        std::string p;
        while (std::getline(in, p, '/')) parts.push_back(p);
    }
    if (parts.empty()) return fail("is empty");
    const std::string body = parts[0];
    std::optional<MapObject> m;
    if (body == "#") {
        m = MapObject(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE,
                      OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, false);
    } else if (body == "." || body.empty()) {
        m = MapObject(x, y, 1, OBJECT_ID::NONE, OBJECT_TYPE::POP, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE,
                      OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    } else if ((m = SpecialOf(body, x, y))) {
    } else {
        static const std::regex shape("^([a-z]*)([RGBOPY]?)([0-9]*)$");
        std::smatch match;
        if (!std::regex_match(body, match, shape)) return fail("is no piece");
        const KindWord* kind = nullptr;
        for (const KindWord& k : kKinds)
            if (match[1].str() == k.word) kind = &k;
        if (!kind) return fail("names no kind of piece");
        const OBJECT_COLOR colour = match[2].length() ? ColourLetter(match[2].str()[0]) : OBJECT_COLOR::NONE;
        if (kind->colour > 0 && colour == OBJECT_COLOR::NONE) return fail("needs a colour");
        if (kind->colour < 0 && colour != OBJECT_COLOR::NONE) return fail("takes no colour");
        const int hp = match[3].length() ? std::stoi(match[3].str()) : kind->hp;
        // A coloured balloon is its own kind.
        const OBJECT_ID id = kind->id == OBJECT_ID::BALLOON && colour != OBJECT_COLOR::NONE ? OBJECT_ID::BALLOON_COLOR
                             : kind->id == OBJECT_ID::WOOD_BOX && colour != OBJECT_COLOR::NONE
                                 ? OBJECT_ID::WOOD_BOX_COLOR
                                 : kind->id;
        m = MapObject(x, y, id == OBJECT_ID::BALLOON_COLOR ? 1 : hp, id, kind->type, colour, kind->special,
                      OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& layer = parts[i];
        if (layer == "u") m->m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
        else if (layer == "b") m->m_UpperType = OBJECT_UPPER_TYPE::BASKET;
        else if (layer == "f") m->m_BottomType = OBJECT_BOTTOM_TYPE::DTB_FINISH;
        else if (layer == "i") m->m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_IN;
        else if (layer == "o") m->m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_OUT;
        else return fail("has the unknown layer /" + layer);
    }
    return m;
}

MapInfo LevelFromPicture(const Picture& rows, const std::string& spawn) {
    MapInfo map;
    std::vector<std::vector<bool>> seen(kMapColumns, std::vector<bool>(kMapRows, false));
    const int top = int(rows.size()) - 1;
    for (int r = 0; r <= top; ++r) {
        const std::vector<std::string> words = Words(rows[size_t(r)]);
        for (int x = 0; x < int(words.size()) && x < kMapColumns; ++x) {
            const int y = top - r;
            std::string error;
            std::optional<MapObject> m = RecordOf(words[size_t(x)], x, y, &error);
            if (!m) {
                ADD_FAILURE() << error << " (row " << y << ", column " << x << ")";
                continue;
            }
            map.m_ListMapObject.push_back(*m);
            seen[size_t(x)][size_t(y)] = true;
        }
    }
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y)
            if (!seen[size_t(x)][size_t(y)])
                map.m_ListMapObject.emplace_back(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                                 OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                                                 OBJECT_BOTTOM_TYPE::NONE, false);
    for (char c : spawn) {
        map.m_ListSpawn.emplace_back(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, ColourLetter(c),
                                     OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE,
                                     true);
        map.m_Percent.push_back(100 / int(spawn.size()));
    }
    map.m_MapTarget.m_Moves = 50;
    map.m_MapTarget.m_Star1 = 1000;
    map.m_MapTarget.m_Star2 = 2000;
    map.m_MapTarget.m_Star3 = 3000;
    return map;
}

void AddGoal(MapInfo& map, const std::string& kind, int quantity) {
    MapObject goal(0, 0, 1, OBJECT_ID::NONE, OBJECT_TYPE::POP, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE,
                   OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    if (kind == "/u") {
        goal.m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
    } else if (kind == "/b") {
        goal.m_UpperType = OBJECT_UPPER_TYPE::BASKET;
    } else {
        std::string error;
        std::optional<MapObject> m = RecordOf(kind, 0, 0, &error);
        if (!m) {
            ADD_FAILURE() << "goal " << error;
            return;
        }
        goal = *m;
    }
    map.m_MapTarget.m_TypeNeed.push_back(goal);
    map.m_MapTarget.m_Quantity.push_back(quantity);
}

std::optional<MapInfo> LevelFromFile(const std::string& name, std::string* error) {
    const std::string path = std::string(TAPFALL_FIXTURES) + "/blockers/" + name;
    auto fail = [&](const std::string& why) -> std::optional<MapInfo> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be opened");
    nlohmann::json doc;
    try {
        in >> doc;
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("is not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object() || !doc.contains("picture") || !doc["picture"].is_array())
        return fail("needs a \"picture\": a list of rows");
    Picture rows;
    for (const auto& row : doc["picture"]) {
        if (!row.is_string()) return fail("every row of the picture must be a text");
        rows.push_back(row.get<std::string>());
    }
    // Check the words here so that a bad one names the file.
    for (size_t r = 0; r < rows.size(); ++r)
        for (const std::string& w : Words(rows[r])) {
            std::string why;
            if (!RecordOf(w, 0, 0, &why)) return fail("row " + std::to_string(r + 1) + " of the picture: " + why);
        }
    MapInfo map = LevelFromPicture(rows, doc.value("spawn", std::string("P")));
    map.m_MapTarget.m_Moves = doc.value("moves", 50);
    for (const auto& g : doc.value("goals", nlohmann::json::array())) {
        if (!g.is_object() || !g.contains("kind") || !g["kind"].is_string() || !g.contains("quantity") ||
            !g["quantity"].is_number_integer())
            return fail("every goal needs a \"kind\" word and a whole \"quantity\"");
        const std::string kind = g["kind"].get<std::string>();
        std::string why;
        if (kind != "/u" && kind != "/b" && !RecordOf(kind, 0, 0, &why)) return fail("goal " + why);
        AddGoal(map, kind, g["quantity"].get<int>());
    }
    for (const auto& p : doc.value("portals", nlohmann::json::array())) {
        try {
            map.m_Portals.push_back(p.get<PortalPair>());
        } catch (const nlohmann::json::exception&) {
            return fail("every portal must be [[entry x, entry y], [exit x, exit y]]");
        }
    }
    return map;
}

// -------------------------------------------------------------------- fixture

void BlockerBoard::TearDown() {
    m_Scenario.reset();
    Engine::Reset();
}

void BlockerBoard::Play(MapInfo map, uint64_t seed) {
    m_Scenario = std::make_unique<Scenario>();
    ScenarioOptions options;
    options.seed = seed;
    m_Scenario->LoadMap(std::make_shared<MapInfo>(std::move(map)), options);
    Settle();
    m_Scenario->Snapshot();  // forget the set-up's sounds and log lines
}

void BlockerBoard::PlayFile(const std::string& name, uint64_t seed) {
    std::string error;
    std::optional<MapInfo> map = LevelFromFile(name, &error);
    ASSERT_TRUE(map) << error;
    Play(std::move(*map), seed);
}

void BlockerBoard::Tap(int x, int y) {
    ASSERT_EQ(m_Scenario->PlayTurn(x, y, 60 * 30), Scenario::TurnResult::Played)
        << "the turn of the tap on " << x << "," << y << " never ended\n"
        << Dump();
}

void BlockerBoard::RunSeconds(float seconds) { Engine::RunFrames(int(seconds * 60 + 0.5f)); }

void BlockerBoard::Settle() {
    EXPECT_TRUE(Engine::RunUntil([this] { return m_Scenario->Quiet(); }, 60 * 30)) << "the board never came to rest";
}

BoardObject* BlockerBoard::Piece(int x, int y) const {
    const Tile& t = Cell(x, y);
    return Board::HoldsPiece(t) ? t.boardObject : nullptr;
}

OBJECT_ID BlockerBoard::Id(int x, int y) const {
    BoardObject* p = Piece(x, y);
    return p ? p->m_MapObject->m_ID : OBJECT_ID::NONE;
}

OBJECT_COLOR BlockerBoard::Colour(int x, int y) const {
    BoardObject* p = Piece(x, y);
    return p ? p->m_MapObject->m_Color : OBJECT_COLOR::NONE;
}

int BlockerBoard::Hp(int x, int y) const {
    BoardObject* p = Piece(x, y);
    return p ? p->m_MapObject->m_HP : 0;
}

OBJECT_UPPER_TYPE BlockerBoard::Upper(int x, int y) const { return Board::UpperOf(Cell(x, y)); }

void BlockerBoard::Clear(int x, int y) {
    Tile& t = Cell(x, y);
    if (t.boardObject) {
        t.boardObject->m_MapObject.reset();
        Pools::Despawn(t.boardObject->gameObject());
    }
    Board::EmptyTile(t);
}

float BlockerBoard::MaxTurn(BoardObject* piece, int frames) {
    float most = 0;
    for (int i = 0; i < frames; ++i) {
        Engine::Frame();
        most = std::max(most, std::fabs(piece->transform().localRotation));
    }
    return most;
}

int BlockerBoard::Count(OBJECT_ID id) const { return board()->FindObjectCountOnBoard(id); }

int BlockerBoard::Remaining(int slot) const {
    const auto& items = UIOrder::Instance()->m_ListUIOrderItem;
    return slot < int(items.size()) && items[size_t(slot)] ? items[size_t(slot)]->m_Quantity : -1;
}

std::vector<std::string> BlockerBoard::Sounds() {
    return m_Scenario->Snapshot()["sounds"].get<std::vector<std::string>>();
}

bool BlockerBoard::Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void BlockerBoard::ExpectNoWaiterHeld() const {
    const Board& b = *board();
    for (const RoutineWaiter* w : {&b.m_MainRW, &b.m_CreateSpecialRW, &b.m_DestroySpecialRW, &b.m_EndMoveRW,
                                   &b.m_MatchRW, &b.m_NoMoveRW, &b.m_BoostAnimRW, &b.m_FlyerRW})
        EXPECT_EQ(w->GetTaskFinished(), w->GetTaskCount()) << "waiter " << w->name;
}

std::string BlockerBoard::Dump() const {
    std::ostringstream out;
    for (int y = board()->m_BoardHeight - 1; y >= 0; --y) {
        out << "  row " << y << ":";
        for (int x = 0; x < board()->m_BoardWidth; ++x) {
            const Tile& t = Cell(x, y);
            std::string w;
            if (!t.IsEnable) {
                w = "#";
            } else if (BoardObject* p = Piece(x, y)) {
                const MapObject& m = *p->m_MapObject;
                w = std::string(EnumName(m.m_ID));
                if (char c = LetterOf(m.m_Color)) w += std::string(":") + c;
                w += "(" + std::to_string(m.m_HP) + ")";
            } else {
                w = ".";
            }
            if (Upper(x, y) == OBJECT_UPPER_TYPE::BUBBLE) w += "/u";
            if (Upper(x, y) == OBJECT_UPPER_TYPE::BASKET) w += "/b";
            out << " " << w;
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace blockers
