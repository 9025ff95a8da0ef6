/*
 * Builds the fixed palette of editor tools and finds tools by shortcut key. A tool is a bundle of
 * field values whose kind (eraser, hole, piece, upper layer, marking) follows from those values
 * and not from its name. MakePalette runs once, at the first call of Palette(); OnClick2 then
 * copies a tool into the editor's m_SelectedObject, where the clicks on cells, goal slots and
 * spawn slots read it.
 */
#include "editor/MEObject.h"

#include "editor/MapEditor.h"

namespace {

using ID = OBJECT_ID;
using T = OBJECT_TYPE;
using C = OBJECT_COLOR;

// Paired by index with kColourNames. Another colour needs an entry in both arrays and a higher
// limit in the two loops that count to 6.
const C kColours[] = {C::BLUE, C::GREEN, C::ORANGE, C::PURPLE, C::RED, C::YELLOW};
const char* kColourNames[] = {"blue", "green", "orange", "purple", "red", "yellow"};

// Leaves the upper and bottom types at NONE, so what it returns is never a layer tool.
MEObject Piece(std::string group, std::string name, ID id, int hp, T type, C color = C::NONE,
               OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE, std::string shortcut = "") {
    MEObject o;
    o.m_Group = std::move(group);
    o.m_Name = std::move(name);
    o.m_ID = id;
    o.m_HP = hp;
    o.m_Type = type;
    o.m_Color = color;
    o.m_SpecialType = special;
    o.m_Shortcut = std::move(shortcut);
    return o;
}

// Adds six tools with 1 hit point. With shortcuts on, the keys are \"1\" to \"6\": index 2 of
// \"Candy\" becomes \"Candy orange\" on key \"3\".
void EachColour(std::vector<MEObject>& out, const std::string& group, const std::string& name, ID id, T type,
                bool shortcuts = false) {
    for (int i = 0; i < 6; ++i)
        out.push_back(Piece(group, name + " " + kColourNames[i], id, 1, type, kColours[i], OBJECT_SPECIAL_TYPE::NONE,
                            shortcuts ? std::to_string(i + 1) : ""));
}

std::vector<MEObject> MakePalette() {
    std::vector<MEObject> p;
    // Must stay first, because MapEditor::Awake selects the front of the palette. ID NONE with
    // type POP makes it the eraser; the hole below differs from it in type NONE.
    p.push_back(Piece("Erase", "Eraser", ID::NONE, 0, T::POP, C::NONE, OBJECT_SPECIAL_TYPE::NONE, "E"));
    p.push_back(Piece("Erase", "Hole", ID::NONE, 0, T::NONE, C::NONE, OBJECT_SPECIAL_TYPE::NONE, "H"));

    p.push_back(Piece("Candies", "Candy any colour", ID::CANDY, 1, T::POP, C::NONE, OBJECT_SPECIAL_TYPE::NONE, "0"));
    EachColour(p, "Candies", "Candy", ID::CANDY, T::POP, true);
    EachColour(p, "Candies", "Changing candy", ID::CANDY_CHANGE_COLOR, T::POP);
    EachColour(p, "Candies", "Count-down candy", ID::CANDY_COOLDOWN, T::POP);

    p.push_back(Piece("Specials", "Column clearer", ID::SPECIAL_CANDY, 1, T::POP, C::NONE,
                      OBJECT_SPECIAL_TYPE::VERTICAL, "V"));
    p.push_back(Piece("Specials", "Row clearer", ID::SPECIAL_CANDY, 1, T::POP, C::NONE,
                      OBJECT_SPECIAL_TYPE::HORIZONTAL));
    p.push_back(Piece("Specials", "Bomb", ID::SPECIAL_CANDY, 1, T::POP, C::NONE, OBJECT_SPECIAL_TYPE::BOMB, "B"));
    p.push_back(Piece("Specials", "Rainbow", ID::SPECIAL_CANDY, 1, T::POP, C::NONE, OBJECT_SPECIAL_TYPE::RAINBOW, "R"));
    for (int i = 0; i < 6; ++i)
        p.push_back(Piece("Specials", std::string("Rainbow ") + kColourNames[i], ID::SPECIAL_CANDY, 1, T::POP,
                          kColours[i], OBJECT_SPECIAL_TYPE::RAINBOW));

    // Three tools share the ID BALLOON and are told apart by hit points, which
    // MapEditor::PieceIcon also uses to choose the picture.
    p.push_back(Piece("Balloons", "Mushroom", ID::BALLOON, 1, T::BLOCK));
    p.push_back(Piece("Balloons", "Balloon", ID::BALLOON, 2, T::BLOCK, C::NONE, OBJECT_SPECIAL_TYPE::NONE, "L"));
    p.push_back(Piece("Balloons", "Candle", ID::BALLOON, 3, T::BLOCK));
    EachColour(p, "Balloons", "Balloon", ID::BALLOON_COLOR, T::BLOCK);

    // Five strengths of one piece; the key goes to strength 1 alone, as ForShortcut would not get
    // past the first match anyway.
    for (int hp = 1; hp <= 5; ++hp)
        p.push_back(Piece("Boxes", "Wood box " + std::to_string(hp), ID::WOOD_BOX, hp, T::BLOCK, C::NONE,
                          OBJECT_SPECIAL_TYPE::NONE, hp == 1 ? "W" : ""));
    EachColour(p, "Boxes", "Wood box", ID::WOOD_BOX_COLOR, T::BLOCK);
    p.push_back(Piece("Boxes", "Iron box", ID::IRON_BOX, 1, T::BLOCK, C::NONE, OBJECT_SPECIAL_TYPE::NONE, "I"));

    p.push_back(Piece("Blockers", "Snow", ID::SNOW, 1, T::BLOCK, C::NONE, OBJECT_SPECIAL_TYPE::NONE, "S"));
    p.push_back(Piece("Blockers", "Snowman", ID::SNOW_MAN, 1, T::BLOCK));
    p.push_back(Piece("Blockers", "Ghost", ID::GHOST, 1, T::BLOCK, C::NONE, OBJECT_SPECIAL_TYPE::NONE, "G"));
    p.push_back(Piece("Blockers", "Ghost 2", ID::GHOST, 2, T::BLOCK));
    p.push_back(Piece("Blockers", "Moving ghost", ID::GHOST_MOVING, 1, T::BLOCK));
    p.push_back(Piece("Blockers", "Bird cage", ID::BIRD_CAGE, 1, T::BLOCK));
    EachColour(p, "Blockers", "Mushroom", ID::MUSHROOM_COLOR, T::BLOCK);
    p.push_back(Piece("Blockers", "Balloon tree", ID::BALLOON_TREE, 1, T::BLOCK));
    p.push_back(Piece("Blockers", "Bubble tree", ID::BUBBLE_TREE, 1, T::BLOCK));
    p.push_back(Piece("Blockers", "Rickshaw", ID::RICKSHAW, 1, T::BLOCK));
    p.push_back(Piece("Blockers", "Octopus", ID::OCTOPUS, 1, T::BLOCK));

    for (int hp = 1; hp <= 5; ++hp)
        p.push_back(Piece("Cards", "Card " + std::to_string(hp), ID::CARD, hp, T::POP, C::NONE,
                          OBJECT_SPECIAL_TYPE::NONE, hp == 1 ? "C" : ""));
    EachColour(p, "Drops", "Drop", ID::DROP_TO_BOT, T::BLOCK);

    // Keeps the default ID NONE and type POP, the eraser's values; the upper type is what stops
    // IsEraser from accepting it.
    MEObject bubble;
    bubble.m_Group = "Layers";
    bubble.m_Name = "Bubble";
    bubble.m_UpperType = OBJECT_UPPER_TYPE::BUBBLE;
    bubble.m_Shortcut = "U";
    p.push_back(bubble);
    // Copied from the bubble, so the name, layer and key must all be replaced; a forgotten key
    // would leave \"U\" on two tools.
    MEObject basket = bubble;
    basket.m_Name = "Basket";
    basket.m_UpperType = OBJECT_UPPER_TYPE::BASKET;
    basket.m_Shortcut = "K";
    p.push_back(basket);

    auto bottom = [&](const char* name, OBJECT_BOTTOM_TYPE type, const char* key) {
        MEObject o;
        o.m_Group = "Markings";
        o.m_Name = name;
        o.m_BottomType = type;
        o.m_Shortcut = key;
        p.push_back(o);
    };
    bottom("Drop finish", OBJECT_BOTTOM_TYPE::DTB_FINISH, "F");
    bottom("Portal entry", OBJECT_BOTTOM_TYPE::PORTAL_IN, "P");
    bottom("Portal exit", OBJECT_BOTTOM_TYPE::PORTAL_OUT, "O");
    // CLEAR is a command and not a marking: METile and MESpawn store NONE in the record when this
    // tool is applied.
    bottom("Clear marking", OBJECT_BOTTOM_TYPE::CLEAR, "X");
    return p;
}

}  // namespace

// Stores a copy, so later changes to the editor's selected tool do not touch the palette.
void MEObject::OnClick2() const { MapEditor::Instance()->m_SelectedObject = *this; }

// Built on first use and constant afterwards, so the pointers ForShortcut hands out stay valid
// until the program ends.
const std::vector<MEObject>& MEObject::Palette() {
    static const std::vector<MEObject> palette = MakePalette();
    return palette;
}

// Returns the first match in palette order, so a key given to two tools would select the earlier
// one. The comparison is exact: \"E\" finds the eraser, \"e\" finds nothing. Tools without a key
// are skipped, so an empty key gives nullptr.
const MEObject* MEObject::ForShortcut(const std::string& key) {
    for (const MEObject& tool : Palette())
        if (!tool.m_Shortcut.empty() && tool.m_Shortcut == key) return &tool;
    return nullptr;
}
