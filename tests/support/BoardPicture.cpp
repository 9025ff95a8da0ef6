/*
 * Translates between the short words of a board picture and map records, board states and live
 * boards. Going in, RecordOf parses one word, RecordsFromPicture does so for a whole picture, and
 * StateFromPicture turns the records into a BoardState and links its portals. Going out, WordOf
 * and Layers spell a cell, and the dump and difference templates serve both board types through a
 * callable. A picture's first row is the top of the board, so text row r is y = last row - r.
 * Comparison is by text, so a kind or layer letter added to one direction needs its counterpart in
 * the other.
 */
#include "BoardPicture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "board/Board.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"

namespace boardpicture {

namespace {

// Runs of spaces count as one separator, so columns may be padded freely, but an empty cell inside
// a row still needs its own word.
std::vector<std::string> Words(const std::string& row) {
    std::vector<std::string> words;
    std::istringstream in(row);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// "R/u" gives "R" and "u"; "/u" gives an empty first part, which RecordOf takes as an empty cell.
// An empty word gives no parts at all, so callers must test for that before reading the first.
std::vector<std::string> Parts(const std::string& word) {
    std::vector<std::string> parts;
    std::istringstream in(word);
    std::string p;
    while (std::getline(in, p, '/')) parts.push_back(p);
    return parts;
}

// The reverse of ColourOfLetter. Zero stands for no letter, and WordOf turns it into an empty
// string.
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
    // Rows of the table that name no type become blocks.
    OBJECT_TYPE type = OBJECT_TYPE::BLOCK;
};
// The empty word is the plain candy, so "R" alone is a red one. "mball", "ball" and "candle" are
// one id with 1, 2 and 3 HP, and WordOf picks among them by HP. Words must be unique, since the
// lookup keeps the last match.
const KindWord kKinds[] = {
    {"", OBJECT_ID::CANDY, 1, 1, OBJECT_TYPE::POP},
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
    {"dtb", OBJECT_ID::DROP_TO_BOT, 1, 1, OBJECT_TYPE::POP},
    {"ghost", OBJECT_ID::GHOST, 1, -1},
    {"walker", OBJECT_ID::GHOST_MOVING, 1, -1},
    {"cd", OBJECT_ID::CANDY_COOLDOWN, 1, 1, OBJECT_TYPE::POP},
    {"x", OBJECT_ID::CANDY_CHANGE_COLOR, 1, 1, OBJECT_TYPE::POP},
    {"card", OBJECT_ID::CARD, 1, -1, OBJECT_TYPE::POP},
};

MapObject Record(int x, int y, int hp, OBJECT_ID id, OBJECT_TYPE type, OBJECT_COLOR colour,
                 OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE, bool enabled = true) {
    return MapObject(x, y, hp, id, type, colour, special, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, enabled);
}

// Accepts "spV", "spH", "spB", "spW" and a rainbow with one colour letter, such as "spWR".
// Anything else gives nothing and falls through to the ordinary kinds, where the error is worded:
// "spVR" fails there as "is no piece" because only a rainbow may carry a colour.
std::optional<MapObject> SpecialOf(const std::string& body, int x, int y) {
    if (body.size() < 3 || body.rfind("sp", 0) != 0) return std::nullopt;
    OBJECT_SPECIAL_TYPE s;
    switch (body[2]) {
        case 'V': s = OBJECT_SPECIAL_TYPE::VERTICAL; break;
        case 'H': s = OBJECT_SPECIAL_TYPE::HORIZONTAL; break;
        case 'B': s = OBJECT_SPECIAL_TYPE::BOMB; break;
        case 'W': s = OBJECT_SPECIAL_TYPE::RAINBOW; break;
        default: return std::nullopt;
    }
    OBJECT_COLOR colour = OBJECT_COLOR::NONE;
    if (body.size() == 4 && s == OBJECT_SPECIAL_TYPE::RAINBOW) colour = ColourOfLetter(body[3]);
    if (body.size() > 3 && colour == OBJECT_COLOR::NONE) return std::nullopt;
    return Record(x, y, 1, OBJECT_ID::SPECIAL_CANDY, OBJECT_TYPE::POP, colour, s);
}

// The upper layer is written before the bottom one. WordMatches compares layers in order, so an
// expected word must say "R/u/f"; RecordOf itself reads "R/f/u" just as well.
std::string Layers(OBJECT_UPPER_TYPE upper, OBJECT_BOTTOM_TYPE bottom) {
    std::string w;
    if (upper == OBJECT_UPPER_TYPE::BUBBLE) w += "/u";
    if (upper == OBJECT_UPPER_TYPE::BASKET) w += "/b";
    if (bottom == OBJECT_BOTTOM_TYPE::DTB_FINISH) w += "/f";
    if (bottom == OBJECT_BOTTOM_TYPE::PORTAL_IN) w += "/i";
    if (bottom == OBJECT_BOTTOM_TYPE::PORTAL_OUT) w += "/o";
    return w;
}

template <class WordAtFn>
std::string DumpWith(int width, int height, WordAtFn wordAt) {
    std::string out;
    for (int y = height - 1; y >= 0; --y) {
        out += "  row " + std::to_string(y) + ":";
        for (int x = 0; x < width; ++x) {
            std::string w = wordAt(x, y);
            // Pads to six characters to keep the columns aligned; taking the maximum keeps longer
            // words from being cut.
            w.resize(std::max<size_t>(w.size(), 6), ' ');
            out += " " + w;
        }
        out += "\n";
    }
    return out;
}

// Returns one line for each cell that differs, or an empty string for a match. Only cells the
// picture has words for are compared: the last row is y = 0, so a three-row picture covers y = 2
// down to 0 and leaves higher rows and cells right of its words unchecked.
template <class WordAtFn>
std::string DifferencesWith(const Picture& expected, int width, int height, WordAtFn wordAt) {
    std::string differences;
    const int top = int(expected.size()) - 1;
    for (int r = 0; r <= top; ++r) {
        const std::vector<std::string> words = Words(expected[size_t(r)]);
        const int y = top - r;
        for (int x = 0; x < int(words.size()); ++x) {
            if (x >= width || y >= height) {
                differences += "  the picture is larger than the board\n";
                return differences;
            }
            const std::string actual = wordAt(x, y);
            if (!WordMatches(words[size_t(x)], actual))
                differences += "  (" + std::to_string(x) + "," + std::to_string(y) + ") expected " + words[size_t(x)] +
                               ", found " + actual + "\n";
        }
    }
    return differences;
}

}  // namespace

OBJECT_COLOR ColourOfLetter(char c) {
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

// On failure returns nothing and writes the reason to error, which may be null. On success error
// is left untouched.
std::optional<MapObject> RecordOf(const std::string& word, int x, int y, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<MapObject> {
        if (error) *error = "picture word \"" + word + "\": " + why;
        return std::nullopt;
    };
    const std::vector<std::string> parts = Parts(word);
    if (parts.empty()) return fail("is empty");
    const std::string body = parts[0];
    std::optional<MapObject> m;
    // A hole is a disabled cell with 0 HP, whereas "." below is an enabled cell that has no piece.
    if (body == "#") {
        m = Record(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE, OBJECT_SPECIAL_TYPE::NONE, false);
    } else if (body == "." || body.empty()) {
        m = Record(x, y, 1, OBJECT_ID::NONE, OBJECT_TYPE::POP, OBJECT_COLOR::NONE);
    } else if ((m = SpecialOf(body, x, y))) {
    } else {
        // Splits into kind, colour and HP: "cdR5" gives "cd", "R" and "5", and "box3" gives "box",
        // no colour and "3". Lower-case kinds and upper-case colours keep the split unambiguous.
        static const std::regex shape("^([a-z]*)([RGBOPY]?)([0-9]*)$");
        std::smatch match;
        if (!std::regex_match(body, match, shape)) return fail("is no piece");
        const KindWord* kind = nullptr;
        for (const KindWord& k : kKinds)
            if (match[1].str() == k.word) kind = &k;
        if (!kind) return fail("names no kind of piece");
        const OBJECT_COLOR colour = match[2].length() ? ColourOfLetter(match[2].str()[0]) : OBJECT_COLOR::NONE;
        if (kind->colour > 0 && colour == OBJECT_COLOR::NONE) return fail("needs a colour");
        if (kind->colour < 0 && colour != OBJECT_COLOR::NONE) return fail("takes no colour");
        const int hp = match[3].length() ? std::stoi(match[3].str()) : kind->hp;
        // A coloured balloon and a coloured box are kinds of their own.
        const OBJECT_ID id = kind->id == OBJECT_ID::BALLOON && colour != OBJECT_COLOR::NONE ? OBJECT_ID::BALLOON_COLOR
                             : kind->id == OBJECT_ID::WOOD_BOX && colour != OBJECT_COLOR::NONE
                                 ? OBJECT_ID::WOOD_BOX_COLOR
                                 : kind->id;
        // A coloured balloon gets 1 HP whatever was written; otherwise "ballR" would take the 2 HP
        // of the plain "ball" row.
        m = Record(x, y, id == OBJECT_ID::BALLOON_COLOR ? 1 : hp, id, kind->type, colour);
    }
    // A cell has one upper and one bottom layer, so of two on the same side the last wins: "R/u/b"
    // ends with a basket.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& layer = parts[i];
        if (layer == "u")
            m->m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
        else if (layer == "b")
            m->m_UpperType = OBJECT_UPPER_TYPE::BASKET;
        else if (layer == "f")
            m->m_BottomType = OBJECT_BOTTOM_TYPE::DTB_FINISH;
        else if (layer == "i")
            m->m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_IN;
        else if (layer == "o")
            m->m_BottomType = OBJECT_BOTTOM_TYPE::PORTAL_OUT;
        else
            return fail("has the unknown layer /" + layer);
    }
    return m;
}

// Gives the one spelling that comparisons expect. HP is written only when it differs from the
// usual value, so a box with 1 HP is "box" and one with 3 is "box3", while a card shows its number
// even at 1. Kinds such as candy, snow and "sman" omit HP, so a picture cannot reveal a difference
// there.
std::string WordOf(const MapObject& m) {
    const char letter = LetterOf(m.m_Color);
    const std::string colour = letter ? std::string(1, letter) : "";
    auto withHp = [&](std::string w, int usual) { return m.m_HP == usual ? w : w + std::to_string(m.m_HP); };
    switch (m.m_ID) {
        case OBJECT_ID::CANDY: return colour;
        case OBJECT_ID::WOOD_BOX:
        case OBJECT_ID::WOOD_BOX_COLOR: return withHp("box" + colour, 1);
        case OBJECT_ID::IRON_BOX: return withHp("iron", 1);
        case OBJECT_ID::BALLOON:
            return m.m_HP == 1 ? "mball" : m.m_HP == 2 ? "ball" : m.m_HP == 3 ? "candle" : withHp("ball", 2);
        case OBJECT_ID::BALLOON_COLOR: return "ball" + colour;
        case OBJECT_ID::SNOW: return "snow";
        case OBJECT_ID::SNOW_MAN: return "sman";
        case OBJECT_ID::BIRD_CAGE: return withHp("cage" + colour, 1);
        case OBJECT_ID::MUSHROOM_COLOR: return "mush" + colour;
        case OBJECT_ID::BUBBLE_TREE: return "btree";
        case OBJECT_ID::BALLOON_TREE: return "ltree";
        case OBJECT_ID::RICKSHAW: return "rick";
        case OBJECT_ID::OCTOPUS: return withHp("octo", 1);
        case OBJECT_ID::DROP_TO_BOT: return "dtb" + colour;
        case OBJECT_ID::GHOST: return withHp("ghost", 1);
        case OBJECT_ID::GHOST_MOVING: return withHp("walker", 1);
        case OBJECT_ID::CANDY_COOLDOWN: return withHp("cd" + colour, 1);
        case OBJECT_ID::CANDY_CHANGE_COLOR: return "x" + colour;
        case OBJECT_ID::CARD: return "card" + std::to_string(m.m_HP);
        case OBJECT_ID::SPECIAL_CANDY:
            switch (m.m_SpecialType) {
                case OBJECT_SPECIAL_TYPE::VERTICAL: return "spV";
                case OBJECT_SPECIAL_TYPE::HORIZONTAL: return "spH";
                case OBJECT_SPECIAL_TYPE::BOMB: return "spB";
                default: return "spW" + colour;
            }
        default: return EnumText(m.m_ID);
    }
}

// Returns a record for each cell of the map: first the words that could be read, then holes for
// whatever the picture left uncovered. A picture that is too large or has a bad word fails the
// test, but the rest of it is still read.
MapInfo RecordsFromPicture(const Picture& rows) {
    MapInfo map;
    std::vector<std::vector<bool>> seen(kMapColumns, std::vector<bool>(kMapRows, false));
    const int top = int(rows.size()) - 1;
    if (top >= kMapRows) ADD_FAILURE() << "the picture has more rows than the board";
    for (int r = 0; r <= top; ++r) {
        const std::vector<std::string> words = Words(rows[size_t(r)]);
        if (int(words.size()) > kMapColumns)
            ADD_FAILURE() << "row " << r + 1 << " of the picture is wider than the board";
        const int y = top - r;
        for (int x = 0; x < int(words.size()) && x < kMapColumns && y < kMapRows; ++x) {
            std::string error;
            std::optional<MapObject> m = RecordOf(words[size_t(x)], x, y, &error);
            if (!m) {
                ADD_FAILURE() << error << " (row " << y << ", column " << x << ")";
                // The cell stays unmarked in seen, so the loop at the end makes it a hole.
                continue;
            }
            map.m_ListMapObject.push_back(*m);
            seen[size_t(x)][size_t(y)] = true;
        }
    }
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y)
            if (!seen[size_t(x)][size_t(y)])
                map.m_ListMapObject.push_back(Record(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                                     OBJECT_SPECIAL_TYPE::NONE, false));
    return map;
}

BoardState StateFromPicture(const Picture& rows, const std::vector<PortalPair>& portals) {
    BoardState state;
    for (const MapObject& m : RecordsFromPicture(rows).m_ListMapObject) {
        CellState& cell = state.At(m.m_X, m.m_Y);
        cell.enabled = m.m_Enable;
        cell.needFill = m.m_Enable;
        cell.upper = m.m_UpperType;
        cell.bottom = m.m_BottomType;
        const PieceKind kind = Board::PieceKindOf(m);
        // A kind without a pool has no piece to place, so an enabled cell of that sort stays empty
        // and waiting to be filled.
        if (!m.m_Enable || !kind.pool) continue;
        PieceState piece;
        piece.id = m.m_ID;
        piece.color = m.m_Color;
        piece.hp = m.m_HP;
        piece.special = m.m_SpecialType;
        state.Place(m.m_X, m.m_Y, piece, kind.isBlock);
    }
    // Each pair is entry then exit, both as x, y: {{1,0},{5,8}} leads from (1,0) to (5,8). The
    // layers "/i" and "/o" mark a cell only; the destination comes from here.
    for (const PortalPair& p : portals) {
        CellState& entry = state.At(p[0][0], p[0][1]);
        entry.bottom = OBJECT_BOTTOM_TYPE::PORTAL_IN;
        entry.outX = int8_t(p[1][0]);
        entry.outY = int8_t(p[1][1]);
        // A cell that is also an entry keeps its entry marking.
        CellState& exit = state.At(p[1][0], p[1][1]);
        // In a chain the middle cell ends as an entry in either order: if its own entry pair came
        // first this test keeps it, and if it comes later the assignment above overwrites the exit
        // marking.
        if (exit.bottom == OBJECT_BOTTOM_TYPE::NONE) exit.bottom = OBJECT_BOTTOM_TYPE::PORTAL_OUT;
    }
    return state;
}

std::string WordAt(const Board& board, int x, int y) {
    const Tile& tile = board.At(x, y);
    const std::string piece = !tile.IsEnable            ? "#"
                              : Board::HoldsPiece(tile) ? WordOf(*tile.boardObject->m_MapObject)
                                                        : ".";
    return piece + Layers(Board::UpperOf(tile), Board::BottomOf(tile));
}

std::string WordAt(const BoardState& state, int x, int y) {
    const CellState& c = state.At(x, y);
    std::string piece = ".";
    if (!c.enabled) {
        piece = "#";
    } else if (c.hasPiece) {
        // Only the fields that WordOf reads are filled in.
        MapObject m;
        m.m_ID = c.piece.id;
        m.m_Color = c.piece.color;
        m.m_HP = c.piece.hp;
        m.m_SpecialType = c.piece.special;
        piece = WordOf(m);
    }
    return piece + Layers(c.upper, c.bottom);
}

std::string Dump(const Board& board) {
    return DumpWith(board.m_BoardWidth, board.m_BoardHeight, [&](int x, int y) { return WordAt(board, x, y); });
}

std::string Dump(const BoardState& state) {
    return DumpWith(state.Width(), state.Height(), [&](int x, int y) { return WordAt(state, x, y); });
}

// "*" accepts any cell whatever its layers. "?" accepts any piece, but not an empty cell or a
// hole, and its layers must still agree: "?/u" matches "R/u" but not "R".
bool WordMatches(const std::string& expected, const std::string& actual) {
    if (expected == "*") return true;
    std::vector<std::string> e = Parts(expected), a = Parts(actual);
    if (e.empty() || a.empty()) return expected == actual;
    const bool pieceOk = e[0] == a[0] || (e[0] == "?" && a[0] != "." && a[0] != "#");
    e.erase(e.begin());
    a.erase(a.begin());
    return pieceOk && e == a;
}

std::string Differences(const Picture& expected, const Board& board) {
    return DifferencesWith(expected, board.m_BoardWidth, board.m_BoardHeight,
                           [&](int x, int y) { return WordAt(board, x, y); });
}

std::string Differences(const Picture& expected, const BoardState& state) {
    return DifferencesWith(expected, state.Width(), state.Height(), [&](int x, int y) { return WordAt(state, x, y); });
}

}  // namespace boardpicture
