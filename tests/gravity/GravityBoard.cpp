#include "GravityBoard.h"

#include <sstream>

#include "board/TileObject.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "scenes/BoardScene.h"

namespace gravity {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    if (separator == ' ') {
        while (in >> part) parts.push_back(part);
    } else {
        while (std::getline(in, part, separator)) parts.push_back(part);
    }
    return parts;
}

struct ColorLetter {
    char letter;
    OBJECT_COLOR color;
};
constexpr ColorLetter kColors[] = {{'R', OBJECT_COLOR::RED},    {'G', OBJECT_COLOR::GREEN},
                                   {'B', OBJECT_COLOR::BLUE},   {'O', OBJECT_COLOR::ORANGE},
                                   {'P', OBJECT_COLOR::PURPLE}, {'Y', OBJECT_COLOR::YELLOW}};

OBJECT_COLOR ColorOf(char c) {
    for (const ColorLetter& l : kColors)
        if (l.letter == c) return l.color;
    return OBJECT_COLOR::NONE;
}

std::string LetterOf(OBJECT_COLOR color) {
    for (const ColorLetter& l : kColors)
        if (l.color == color) return std::string(1, l.letter);
    return "";
}

// The record of one picture cell at (x, y); std::nullopt for "." without layers.
std::optional<MapObject> RecordOf(const std::string& token, int x, int y) {
    std::vector<std::string> parts = Split(token, '/');
    const std::string body = parts.empty() ? "." : parts[0];
    MapObject m(x, y, 1, OBJECT_ID::NONE, OBJECT_TYPE::POP, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE,
                OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& layer = parts[i];
        if (layer == "b") m.m_UpperType = OBJECT_UPPER_TYPE::BASKET;
        else if (layer == "u") m.m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
        else if (layer == "i") m.m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_IN;
        else if (layer == "o") m.m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_OUT;
        else if (layer == "f") m.m_BottomType = OBJECT_BOTTOM_TYPE::DTB_FINISH;
        else ADD_FAILURE() << "unknown layer '" << layer << "' in picture cell " << token;
    }
    if (body == "#") {
        m.m_Enable = false;
        return m;
    }
    if (body == ".") {
        if (parts.size() == 1) return std::nullopt;
        return m;  // an empty cell with a marking: a record that makes no piece
    }
    auto colored = [&](OBJECT_ID id, int hp) {
        m.m_ID = id;
        m.m_HP = hp;
        m.m_Color = ColorOf(body.back());
        if (m.m_Color == OBJECT_COLOR::NONE) ADD_FAILURE() << "no colour in picture cell " << token;
    };
    if (body.size() == 1 && ColorOf(body[0]) != OBJECT_COLOR::NONE) {
        colored(OBJECT_ID::CANDY, 1);
    } else if (body.size() == 2 && body[0] == 'c') {
        colored(OBJECT_ID::CANDY_COOLDOWN, 5);
    } else if (body.size() == 2 && body[0] == 'x') {
        colored(OBJECT_ID::CANDY_CHANGE_COLOR, 1);
    } else if (body.size() == 2 && body[0] == 'd') {
        colored(OBJECT_ID::DROP_TO_BOT, 1);
    } else if (body.size() >= 2 && body[0] == 'k') {
        m.m_ID = OBJECT_ID::CARD;
        m.m_HP = std::stoi(body.substr(1));
    } else if (body == "sV" || body == "sH" || body == "sB" || body == "sW") {
        m.m_ID = OBJECT_ID::SPECIAL_CANDY;
        m.m_SpecialType = body == "sV"   ? OBJECT_SPECIAL_TYPE::VERTICAL
                          : body == "sH" ? OBJECT_SPECIAL_TYPE::HORIZONTAL
                          : body == "sB" ? OBJECT_SPECIAL_TYPE::BOMB
                                         : OBJECT_SPECIAL_TYPE::RAINBOW;
    } else if (body == "W") {
        m.m_ID = OBJECT_ID::WOOD_BOX;
        m.m_Type = OBJECT_TYPE::BLOCK;
    } else if (body == "I") {
        m.m_ID = OBJECT_ID::IRON_BOX;
        m.m_Type = OBJECT_TYPE::BLOCK;
    } else if (body == "@") {
        m.m_ID = OBJECT_ID::OCTOPUS;
        m.m_Type = OBJECT_TYPE::BLOCK;
    } else {
        ADD_FAILURE() << "unknown picture cell '" << token << "'";
    }
    return m;
}

std::string PieceToken(const MapObject& m) {
    switch (m.m_ID) {
        case OBJECT_ID::CANDY: return LetterOf(m.m_Color);
        case OBJECT_ID::CANDY_COOLDOWN: return "c" + LetterOf(m.m_Color);
        case OBJECT_ID::CANDY_CHANGE_COLOR: return "x" + LetterOf(m.m_Color);
        case OBJECT_ID::DROP_TO_BOT: return "d" + LetterOf(m.m_Color);
        case OBJECT_ID::CARD: return "k" + std::to_string(m.m_HP);
        case OBJECT_ID::SPECIAL_CANDY:
            switch (m.m_SpecialType) {
                case OBJECT_SPECIAL_TYPE::VERTICAL: return "sV";
                case OBJECT_SPECIAL_TYPE::HORIZONTAL: return "sH";
                case OBJECT_SPECIAL_TYPE::BOMB: return "sB";
                default: return "sW";
            }
        case OBJECT_ID::WOOD_BOX: return "W";
        case OBJECT_ID::IRON_BOX: return "I";
        case OBJECT_ID::OCTOPUS: return "@";
        default: return EnumText(m.m_ID);
    }
}

bool TokenMatches(const std::string& expected, const std::string& actual) {
    if (expected == "*") return true;
    std::vector<std::string> e = Split(expected, '/'), a = Split(actual, '/');
    if (e.empty() || a.empty()) return expected == actual;
    const bool bodyOk = e[0] == a[0] || (e[0] == "?" && a[0] != "." && a[0] != "#");
    e.erase(e.begin());
    a.erase(a.begin());
    return bodyOk && e == a;
}

}  // namespace

MapInfo MapFromPicture(const Picture& rows) {
    MapInfo map;
    const int height = int(rows.size());
    std::vector<std::vector<bool>> placed(kMapColumns, std::vector<bool>(kMapRows, false));
    for (int line = 0; line < height; ++line) {
        const int y = height - 1 - line;
        std::vector<std::string> cells = Split(rows[size_t(line)], ' ');
        for (int x = 0; x < int(cells.size()); ++x) {
            if (x >= kMapColumns || y >= kMapRows) {
                ADD_FAILURE() << "picture larger than the board";
                continue;
            }
            placed[size_t(x)][size_t(y)] = true;
            if (auto record = RecordOf(cells[size_t(x)], x, y)) map.m_ListMapObject.push_back(*record);
        }
    }
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y)
            if (!placed[size_t(x)][size_t(y)])
                map.m_ListMapObject.emplace_back(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                                 OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                                                 OBJECT_BOTTOM_TYPE::NONE, false);
    map.m_MapTarget.m_Moves = 20;
    return map;
}

MapObject SpawnCandy(OBJECT_COLOR color) {
    return MapObject(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, color, OBJECT_SPECIAL_TYPE::NONE,
                     OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
}

void AddGoal(MapInfo& map, OBJECT_ID id, OBJECT_COLOR color, int quantity, OBJECT_UPPER_TYPE upper) {
    map.m_MapTarget.m_TypeNeed.emplace_back(0, 0, 1, id, OBJECT_TYPE::POP, color, OBJECT_SPECIAL_TYPE::NONE, upper,
                                            OBJECT_BOTTOM_TYPE::NONE, true);
    map.m_MapTarget.m_Quantity.push_back(quantity);
}

std::string CellToken(const Board& board, int x, int y) {
    const Tile& tile = board.At(x, y);
    std::string token = !tile.IsEnable ? "#" : Board::HoldsPiece(tile) ? PieceToken(*tile.boardObject->m_MapObject) : ".";
    switch (Board::UpperOf(tile)) {
        case OBJECT_UPPER_TYPE::BASKET: token += "/b"; break;
        case OBJECT_UPPER_TYPE::BUBBLE: token += "/u"; break;
        default: break;
    }
    switch (Board::BottomOf(tile)) {
        case OBJECT_BOTTOM_TYPE::PORTAL_IN: token += "/i"; break;
        case OBJECT_BOTTOM_TYPE::PORTAL_OUT: token += "/o"; break;
        case OBJECT_BOTTOM_TYPE::DTB_FINISH: token += "/f"; break;
        default: break;
    }
    return token;
}

// ------------------------------------------------------------------ fixture

void GravityBoard::SetUp() {
    Random::InitState(20261223);
    PlayerPrefs::Set(nullptr);
    Audio::Set(std::make_unique<HeadlessAudio>());
    scene = BoardScene::Build();
    board = scene->m_Board;
    ASSERT_NE(board, nullptr);
    Engine::Frame();  // the managers start (the sound manager takes its player)
}

void GravityBoard::TearDown() {
    Engine::Reset();
    Audio::Set(nullptr);
}

void GravityBoard::Play(MapInfo level, int number) {
    map = std::make_shared<MapInfo>(std::move(level));
    scene->StartLevel(number, map, false);
    for (auto& column : board->board)
        for (Tile& tile : column)
            if (tile.IsEnable && !tile.boardObject) {
                tile.IsNeedFill = true;
                tile.IsBlock = false;
            }
}

void GravityBoard::PlayFile(const std::string& name) {
    const std::string path = std::string(TAPFALL_FIXTURES) + "/gravity/" + name;
    std::string error;
    std::optional<MapInfo> level = MapInfo::LoadFromFile(path, &error);
    ASSERT_TRUE(level.has_value()) << error;
    Play(std::move(*level));
}

OBJECT_ID GravityBoard::IdAt(int x, int y) const {
    const Tile& t = board->At(x, y);
    return Board::HoldsPiece(t) ? t.boardObject->m_MapObject->m_ID : OBJECT_ID::NONE;
}

OBJECT_COLOR GravityBoard::ColorAt(int x, int y) const {
    const Tile& t = board->At(x, y);
    return Board::HoldsPiece(t) ? t.boardObject->m_MapObject->m_Color : OBJECT_COLOR::NONE;
}

void GravityBoard::Clear(int x, int y) {
    Tile& tile = board->At(x, y);
    if (BoardObject* piece = tile.boardObject) {
        piece->m_MapObject.reset();
        Pools::Despawn(piece->gameObject());
    }
    tile.boardObject = nullptr;
    tile.IsNeedFill = true;
    tile.IsBlock = false;
}

void GravityBoard::Settle(int maxFrames) {
    const bool landed = Engine::RunUntil([&] { return board->m_MainRW.IsCompleted(); }, maxFrames);
    EXPECT_TRUE(landed) << "falls still running: " << board->m_MainRW.GetTaskFinished() << " of "
                        << board->m_MainRW.GetTaskCount() << " landed";
    // Let the landing bounces finish, so that pieces rest on their cells.
    Engine::RunFrames(int((board->m_BouncingTime + 0.2f) * 60.f) + 1);
}

void GravityBoard::SettleAndRefill() {
    board->FallEntities();
    board->RefillEntities();
    Settle();
}

std::string GravityBoard::Dump() const {
    std::string out;
    for (int y = board->m_BoardHeight - 1; y >= 0; --y) {
        out += "  y" + std::to_string(y) + ":";
        for (int x = 0; x < board->m_BoardWidth; ++x) {
            std::string token = CellToken(*board, x, y);
            token.resize(std::max<size_t>(token.size(), 5), ' ');
            out += " " + token;
        }
        out += "\n";
    }
    return out;
}

void GravityBoard::ExpectPicture(const Picture& expected) const {
    const int height = int(expected.size());
    std::string differences;
    for (int line = 0; line < height; ++line) {
        const int y = height - 1 - line;
        std::vector<std::string> cells = Split(expected[size_t(line)], ' ');
        for (int x = 0; x < int(cells.size()); ++x) {
            const std::string actual = CellToken(*board, x, y);
            if (!TokenMatches(cells[size_t(x)], actual))
                differences += "  (" + std::to_string(x) + "," + std::to_string(y) + ") expected " +
                               cells[size_t(x)] + ", found " + actual + "\n";
        }
    }
    EXPECT_TRUE(differences.empty()) << differences << "board:\n" << Dump();
}

void GravityBoard::ExpectPiecesOnTheirCells() const {
    for (int x = 0; x < board->m_BoardWidth; ++x)
        for (int y = 0; y < board->m_BoardHeight; ++y) {
            const Tile& tile = board->At(x, y);
            if (!Board::HoldsPiece(tile)) continue;
            const MapObject& record = *tile.boardObject->m_MapObject;
            EXPECT_EQ(record.m_X, x) << "record column of the piece on " << x << "," << y;
            EXPECT_EQ(record.m_Y, y) << "record row of the piece on " << x << "," << y;
            const Vector3 at = tile.boardObject->transform().position();
            EXPECT_NEAR(at.x, tile.Position.x, 1e-3f) << "piece on " << x << "," << y;
            EXPECT_NEAR(at.y, tile.Position.y, 1e-3f) << "piece on " << x << "," << y;
        }
}

}  // namespace gravity
