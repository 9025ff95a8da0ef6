/*
 * Holds the level being edited and moves it between the level files, the grid and slots, and the
 * undo history. ReadMap fills the cells and slots; clicks and text fields change them between a
 * Capture and a Record; BuildDefinition gathers them again for OnSave and CheckLevel. The records
 * are the truth and the icons are derived from them, so code that writes a record directly has to
 * refresh its picture. Changing level takes ResetBoard first and ReadMap after it, with
 * m_CurrentMapName set before the read.
 */
#include "editor/MapEditor.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "pieces/PictureLists.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "ui/UIHooks.h"

namespace {

// The editor that tools and slots reach through Instance(). Set in Awake, cleared in OnDestroy.
MapEditor* g_Instance = nullptr;

using ID = OBJECT_ID;

// An index outside the list yields an empty name, which shows no picture. PieceIcon relies on
// this: a piece with 0 hit points asks for entry -1.
const std::string& Entry(const std::vector<std::string>& list, int index) {
    static const std::string none;
    if (index < 0 || size_t(index) >= list.size()) return none;
    return list[size_t(index)];
}

std::string CellName(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// A goal without a piece ID is named after its layer; otherwise the colour, if there is one, goes
// before the piece's name.
std::string KindName(const MapObject& o) {
    if (o.m_ID == ID::NONE && o.m_UpperType != OBJECT_UPPER_TYPE::NONE)
        return std::string(o.m_UpperType == OBJECT_UPPER_TYPE::BUBBLE ? "bubbles" : "baskets");
    std::string name = EnumText(o.m_ID);
    if (o.m_Color != OBJECT_COLOR::NONE) name = EnumText(o.m_Color) + " " + name;
    return name;
}

}  // namespace

// --- the instance --------------------------------------------------------------

MapEditor* MapEditor::Instance() {
    // Creates an editor when there is none, relying on Awake running inside AddComponent to set
    // g_Instance. Callers that merely want to know whether an editor exists use HasInstance.
    if (!g_Instance) GameObject::Create("MapEditor")->AddComponent<MapEditor>();
    return g_Instance;
}

bool MapEditor::HasInstance() { return g_Instance != nullptr; }

void MapEditor::Awake() {
    // The first editor awake stays the instance; a second one alongside it does not take over.
    if (!g_Instance) g_Instance = this;
    LoadIcons();
    // Until a level is read every cell stands where CreateTileMap puts it.
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            // Set before Reset, which builds the fresh record from the position found in the old
            // one.
            board[x][y].m_MapObject.m_X = x;
            board[x][y].m_MapObject.m_Y = y;
            board[x][y].Reset();
        }
    m_SelectedObject = MEObject::Palette().front();
    // The baseline for HasUnsavedChanges, so an untouched editor has nothing to save.
    m_SavedState = Capture();
}

void MapEditor::Update() { m_MapText = "Map " + std::to_string(m_CurrentMapName); }

void MapEditor::OnDestroy() {
    // An editor that is not the instance must not clear the pointer to the one that is.
    if (g_Instance == this) g_Instance = nullptr;
}

void MapEditor::LoadIcons() {
    const PictureLists& lists = PictureLists::Get();
    m_ListCandySprite = lists.List("MapEditor.m_ListCandySprite");
    m_ListSpecialCandySprite = lists.List("MapEditor.m_ListSpecialCandySprite");
    m_ListUpperSprite = lists.List("MapEditor.m_ListUpperSprite");
    m_ListBalloonSprite = lists.List("MapEditor.m_ListBalloonSprite");
    m_ListWoodBoxSprite = lists.List("MapEditor.m_ListWoodBoxSprite");
    m_ListOtherSprite = lists.List("MapEditor.m_ListOtherSprite");
    m_ListGhostSprite = lists.List("MapEditor.m_ListGhostSprite");
    m_Tile1 = lists.At("MapEditor.m_Tile", 0);
    m_Tile2 = lists.At("MapEditor.m_Tile", 1);
}

// --- the grid ------------------------------------------------------------------

void MapEditor::CreateTileMap() {
    const Vector3 origin = gameObject() ? transform().position() : Vector3{};
    for (int x = 0; x < m_BoardWidth; ++x)
        for (int y = 0; y < m_BoardHeight; ++y) {
            METile& tile = board[x][y];
            // Cell (4, 4) lies on the object's own x and 0.4 above its y; cell (0, 4) lies four
            // spacings to its left.
            tile.m_Position = {(float(x) - 4) * kTileSpacing + origin.x,
                               (float(y) - 4) * kTileSpacing + origin.y + 0.4f};
            // Neighbours differ in the parity of x + y: (0, 0) gets m_Tile2, (0, 1) and (1, 0) get
            // m_Tile1, and (1, 1) gets m_Tile2 again.
            tile.m_TileSprite = (x + y) % 2 == 1 ? m_Tile1 : m_Tile2;
            tile.m_MapObject.m_X = x;
            tile.m_MapObject.m_Y = y;
            tile.m_MapObject.m_Enable = true;
        }
}

// Writes the cells and slots the level defines and leaves the rest as they are, so callers empty
// the board first when another level was on it. Either way out clears the history and takes a new
// baseline, so a freshly read level counts as unchanged.
void MapEditor::ReadMap() {
    Log::Info("READ Map " + std::to_string(m_CurrentMapName));
    m_Message.clear();
    m_LoadedPortals.clear();
    std::string error;
    std::optional<MapInfo> level = MapInfo::GetLevelInfo(m_CurrentMapName, &error);
    if (!level) {
        ResetBoard();
        m_Message = "Level " + std::to_string(m_CurrentMapName) + " has no definition: an empty board.";
        ClearHistory();
        m_SavedState = Capture();
        return;
    }
    for (const MapObject& record : level->m_ListMapObject) {
        // Records outside the editor's board are skipped, as there is no cell to hold them; saving
        // then writes the level without them.
        if (record.m_X < 0 || record.m_Y < 0 || record.m_X >= m_BoardWidth || record.m_Y >= m_BoardHeight) continue;
        METile& tile = board[record.m_X][record.m_Y];
        // A hole keeps its record too, so that saving gives back what was read.
        tile.m_MapObject = record;
        if (record.m_Enable)
            tile.Show();
        else
            tile.Hide();
        SetSpriteForTile(record.m_X, record.m_Y, record.m_ID, record.m_SpecialType, record.m_Color, record.m_UpperType,
                         record.m_HP);
    }
    const MapTarget& target = level->m_MapTarget;
    star1 = target.m_Star1;
    star2 = target.m_Star2;
    star3 = target.m_Star3;
    // Goals and quantities are parallel lists. A goal with no quantity at its index still fills
    // its slot, and the slot's text is left alone.
    for (size_t i = 0; i < target.m_TypeNeed.size() && i < m_ListOrderButton.size(); ++i) {
        MEOrder& slot = m_ListOrderButton[i];
        slot.m_MapObject = target.m_TypeNeed[i];
        slot.SetSprite();
        if (i < target.m_Quantity.size()) slot.SetQuantity(target.m_Quantity[i]);
    }
    m_Moves = std::to_string(target.m_Moves);
    for (size_t i = 0; i < level->m_ListSpawn.size() && i < m_ListSpawnButton.size(); ++i) {
        MESpawn& slot = m_ListSpawnButton[i];
        slot.m_MapObject = level->m_ListSpawn[i];
        slot.SetSprite();
        if (i < level->m_Percent.size()) slot.SetPercent(level->m_Percent[i]);
    }
    if (level->m_ListSpawn.size() > m_ListSpawnButton.size())
        m_Message = "Level " + std::to_string(m_CurrentMapName) + " spawns " +
                    std::to_string(level->m_ListSpawn.size()) + " kinds; the editor shows and saves the first " +
                    std::to_string(m_ListSpawnButton.size()) + ".";
    // Kept so that PortalPairs can give back the level's own pairing, which the markings on the
    // cells alone do not tell.
    m_LoadedPortals = level->m_Portals;
    // Without this, Undo could put the previous level's cells back under the new level's number.
    ClearHistory();
    m_SavedState = Capture();
}

// Empties the cells, slots, moves, stars and remembered portals. The level number, message,
// history and saved baseline are untouched, so by itself this can count as an unsaved change; the
// callers go on to ReadMap or set the baseline themselves.
void MapEditor::ResetBoard() {
    for (int x = 0; x < m_BoardWidth; ++x)
        for (int y = 0; y < m_BoardHeight; ++y) {
            METile& tile = board[x][y];
            tile.m_MapObject.m_X = x;
            tile.m_MapObject.m_Y = y;
            tile.Reset();
            SetSpriteForTile(x, y, OBJECT_ID::NONE, OBJECT_SPECIAL_TYPE::NONE, OBJECT_COLOR::NONE,
                             OBJECT_UPPER_TYPE::NONE, 0);
        }
    for (MESpawn& slot : m_ListSpawnButton) slot.Reset();
    for (MEOrder& slot : m_ListOrderButton) slot.Reset();
    m_Moves.clear();
    star1 = star2 = star3 = 0;
    m_LoadedPortals.clear();
}

// --- icons ---------------------------------------------------------------------

std::string MapEditor::PieceIcon(const MapObject& o) const {
    // The colour's numeric value serves as an offset into the picture lists, shifted by the
    // pictures that come before the coloured ones. An ID without a case gets no picture.
    const int colour = EnumValue(o.m_Color);
    const PictureLists& lists = PictureLists::Get();
    switch (o.m_ID) {
        case ID::CANDY:
        case ID::CANDY_CHANGE_COLOR:
        case ID::CANDY_COOLDOWN: return Entry(m_ListCandySprite, colour);
        case ID::SPECIAL_CANDY:
            if (o.m_SpecialType == OBJECT_SPECIAL_TYPE::RAINBOW) {
                // Entry colour + 3 would be the bomb for a rainbow without a colour.
                if (o.m_Color == OBJECT_COLOR::NONE) return lists.At("m_ListSpecialCandySprite", 9);
                return Entry(m_ListSpecialCandySprite, colour + 3);
            }
            return Entry(m_ListSpecialCandySprite, EnumValue(o.m_SpecialType));
        case ID::BALLOON:
            // Hit points 3 is the candle, which the balloon list has no picture for.
            if (o.m_HP == 3) return lists.At("Candle.m_Anim", 1);
            // Hit points count from 1 and the list from 0: 1 shows entry 0, 2 shows entry 1.
            return Entry(m_ListBalloonSprite, o.m_HP - 1);
        case ID::BALLOON_COLOR: return Entry(m_ListBalloonSprite, colour + 1);
        // Strengths 1 to 5 use entries 0 to 4, and the coloured boxes are looked up with an offset
        // of 4.
        case ID::WOOD_BOX: return Entry(m_ListWoodBoxSprite, o.m_HP - 1);
        case ID::WOOD_BOX_COLOR: return Entry(m_ListWoodBoxSprite, colour + 4);
        case ID::IRON_BOX: return Entry(m_ListOtherSprite, 0);
        case ID::DROP_TO_BOT:
            if (o.m_Color != OBJECT_COLOR::NONE) return lists.At("m_ListDropSprite", colour - 1);
            return Entry(m_ListOtherSprite, 1);
        case ID::GHOST: return Entry(m_ListGhostSprite, o.m_HP - 1);
        case ID::GHOST_MOVING: return Entry(m_ListGhostSprite, 2);
        case ID::SNOW: return Entry(m_ListOtherSprite, 2);
        // Entries 0 to 2 of this list are the iron box, the drop and the snow, so card 1 is entry
        // 3 and card 5 is entry 7.
        case ID::CARD: return Entry(m_ListOtherSprite, o.m_HP + 2);
        // The kinds after the count-down candy, with the pictures the pieces use.
        case ID::SNOW_MAN: return lists.At("SnowMan.m_Sprite", 0);
        case ID::BIRD_CAGE: return lists.At("BirdCage.m_Anim", 0);
        case ID::MUSHROOM_COLOR:
            return lists.At("m_ListMushroomColorSprite", o.m_Color == OBJECT_COLOR::NONE ? 6 : colour - 1);
        case ID::BALLOON_TREE: return lists.At("BalloonTree.m_Sprite", 0);
        case ID::BUBBLE_TREE: return lists.At("BubbleTree.m_Sprite", 0);
        case ID::RICKSHAW: return lists.At("RickShaw.m_Sprite", 0);
        case ID::OCTOPUS: return lists.At("Octopus.m_Sprite", 0);
        default: return {};
    }
}

std::string MapEditor::UpperIcon(OBJECT_UPPER_TYPE upper) const {
    if (upper == OBJECT_UPPER_TYPE::NONE) return {};
    // NONE has no picture in the list, hence the shift by one.
    return Entry(m_ListUpperSprite, EnumValue(upper) - 1);
}

// NONE and CLEAR fall to the default and show nothing.
std::string MapEditor::BottomIcon(OBJECT_BOTTOM_TYPE bottom) {
    const PictureLists& lists = PictureLists::Get();
    switch (bottom) {
        case OBJECT_BOTTOM_TYPE::DTB_FINISH: return lists.At("TileObject.m_Bottom", 0);
        case OBJECT_BOTTOM_TYPE::PORTAL_IN: return lists.At("TileObject.m_PortalIn", 0);
        case OBJECT_BOTTOM_TYPE::PORTAL_OUT: return lists.At("TileObject.m_PortalOut", 0);
        default: return {};
    }
}

// Redraws one cell from the values passed in. It does not write the record, so the caller has to
// update that itself.
void MapEditor::SetSpriteForTile(int x, int y, OBJECT_ID id, OBJECT_SPECIAL_TYPE specialType, OBJECT_COLOR color,
                                 OBJECT_UPPER_TYPE upperType, int hp) {
    if (x < 0 || y < 0 || x >= kMapColumns || y >= kMapRows) return;
    METile& tile = board[x][y];
    MapObject kind;
    kind.m_ID = id;
    kind.m_SpecialType = specialType;
    kind.m_Color = color;
    kind.m_HP = hp;
    tile.SetSprite(PieceIcon(kind), UpperIcon(upperType));
    tile.m_TextCooldown = id == OBJECT_ID::CANDY_COOLDOWN;
    tile.m_ChangeColor = id == OBJECT_ID::CANDY_CHANGE_COLOR;
    // The marking is the one thing read from the record and not from the arguments, so a changed
    // m_BottomType must be stored before this call.
    tile.m_BottomObject = BottomIcon(tile.m_MapObject.m_BottomType);
}

// --- editing with undo -------------------------------------------------------------

MapEditor::State MapEditor::Capture() const {
    // Copies what an edit can change: cells, goals, spawns, their texts and the moves. Stars, the
    // loaded portal pairs, the selected tool and the icons are not part of it, so undo does not
    // bring them back.
    State s;
    // Cells are laid out column by column: (2, 3) is stored at 2 * kMapRows + 3. Restore uses the
    // same formula, and the two must change together.
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) s.cells[size_t(x * kMapRows + y)] = board[x][y].m_MapObject;
    for (const MEOrder& o : m_ListOrderButton) {
        s.goals.push_back(o.m_MapObject);
        s.quantities.push_back(o.m_Quantity);
    }
    for (const MESpawn& sp : m_ListSpawnButton) {
        s.spawns.push_back(sp.m_MapObject);
        s.percents.push_back(sp.m_Percent);
    }
    s.moves = m_Moves;
    return s;
}

void MapEditor::Restore(const State& s) {
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) board[x][y].m_MapObject = s.cells[size_t(x * kMapRows + y)];
    for (size_t i = 0; i < m_ListOrderButton.size() && i < s.goals.size(); ++i) {
        m_ListOrderButton[i].m_MapObject = s.goals[i];
        m_ListOrderButton[i].m_Quantity = s.quantities[i];
    }
    for (size_t i = 0; i < m_ListSpawnButton.size() && i < s.spawns.size(); ++i) {
        m_ListSpawnButton[i].m_MapObject = s.spawns[i];
        m_ListSpawnButton[i].m_Percent = s.percents[i];
    }
    m_Moves = s.moves;
    // A state holds no icons or shown flags, so they are worked out anew from the restored
    // records.
    RefreshAll();
}

// Brings the visible side of cells and slots in line with their records, without changing the
// records.
void MapEditor::RefreshAll() {
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            METile& tile = board[x][y];
            const MapObject& c = tile.m_MapObject;
            if (c.m_Enable)
                tile.Show();
            else
                tile.Hide();
            SetSpriteForTile(x, y, c.m_ID, c.m_SpecialType, c.m_Color, c.m_UpperType, c.m_HP);
        }
    for (MEOrder& o : m_ListOrderButton) o.SetSprite();
    for (MESpawn& s : m_ListSpawnButton) {
        if (s.HasKind() || s.m_MapObject.m_UpperType != OBJECT_UPPER_TYPE::NONE)
            s.SetSprite();
        else
            s.m_Icon.clear();
    }
}

// Takes the state from before an edit that has already been made. An edit that changed nothing
// leaves no undo step and keeps the redo list.
void MapEditor::Record(State before, const std::string& field) {
    if (before == Capture()) return;
    // Keystrokes into one field are one edit.
    if (!field.empty() && !m_Undo.empty() && m_Undo.back().field == field) {
        m_Redo.clear();
        return;
    }
    m_Undo.push_back({std::move(before), field});
    // A new edit starts from here, so the states undone earlier no longer follow from it.
    m_Redo.clear();
}

void MapEditor::ClearHistory() {
    m_Undo.clear();
    m_Redo.clear();
    // A stroke still open would otherwise record the old level's state as its beginning.
    m_StrokeBefore.reset();
}

void MapEditor::BeginStroke() {
    // A second call during a stroke keeps the first snapshot, so the stroke still undoes to where
    // it began.
    if (!m_StrokeBefore) m_StrokeBefore = Capture();
}

void MapEditor::EndStroke() {
    if (!m_StrokeBefore) return;
    State before = std::move(*m_StrokeBefore);
    // Closed before recording, and recorded without a field name, so two strokes in a row stay two
    // undo steps.
    m_StrokeBefore.reset();
    Record(std::move(before));
}

// Between BeginStroke and EndStroke the click adds no step of its own; a drag over ten cells then
// becomes one undo step, recorded by EndStroke. Clicks outside the board are ignored.
void MapEditor::ClickTile(int x, int y) {
    if (x < 0 || y < 0 || x >= m_BoardWidth || y >= m_BoardHeight) return;
    if (m_StrokeBefore) {
        board[x][y].OnClick2();
        return;
    }
    State before = Capture();
    board[x][y].OnClick2();
    Record(std::move(before));
}

void MapEditor::ClickOrder(int slot) {
    if (slot < 0 || size_t(slot) >= m_ListOrderButton.size()) return;
    State before = Capture();
    m_ListOrderButton[size_t(slot)].OnClick2();
    Record(std::move(before));
}

void MapEditor::ClickSpawn(int slot) {
    if (slot < 0 || size_t(slot) >= m_ListSpawnButton.size()) return;
    State before = Capture();
    m_ListSpawnButton[size_t(slot)].OnClick2();
    Record(std::move(before));
}

// Accepts plain digits with spaces or tabs around them: \" 25 \" gives 25 and \"007\" gives 7,
// while \"-3\", \"2.5\" and blank text give nothing. Both limits are inclusive.
std::optional<int> MapEditor::ReadNumber(const std::string& text, int low, int high) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    size_t end = text.find_last_not_of(" \t");
    std::string digits = text.substr(begin, end - begin + 1);
    // At most nine digits, so the value is no more than 999999999 and fits the int that atoi
    // returns.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int value = std::atoi(digits.c_str());
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Empty text clears the field; text that is no number in range is refused and the field keeps its
// old value. An accepted number is stored in plain form, so \"007\" becomes \"7\". The key names
// the field for Record, which joins successive edits with the same key.
bool MapEditor::SetField(std::string& field, const std::string& key, const std::string& text, int low, int high) {
    std::optional<int> value;
    if (!text.empty()) {
        value = ReadNumber(text, low, high);
        if (!value) return false;
    }
    State before = Capture();
    field = value ? std::to_string(*value) : std::string();
    Record(std::move(before), key);
    return true;
}

bool MapEditor::SetQuantityText(int slot, const std::string& text) {
    if (slot < 0 || size_t(slot) >= m_ListOrderButton.size()) return false;
    // The slot number is part of the key, so typing in goal 0 and then in goal 1 makes two undo
    // steps.
    return SetField(m_ListOrderButton[size_t(slot)].m_Quantity, "quantity" + std::to_string(slot), text, 1,
                    kMaxQuantity);
}

bool MapEditor::SetPercentText(int slot, const std::string& text) {
    if (slot < 0 || size_t(slot) >= m_ListSpawnButton.size()) return false;
    // Zero is allowed here, unlike for a goal's quantity, which starts at 1.
    return SetField(m_ListSpawnButton[size_t(slot)].m_Percent, "percent" + std::to_string(slot), text, 0, kMaxPercent);
}

bool MapEditor::SetMovesText(const std::string& text) { return SetField(m_Moves, "moves", text, 1, kMaxMoves); }

void MapEditor::Undo() {
    // An open stroke is recorded first, so it is undone as a whole and does not survive with a
    // snapshot from before the undo.
    EndStroke();
    if (m_Undo.empty()) return;
    Edit edit = std::move(m_Undo.back());
    m_Undo.pop_back();
    // The present state must be captured before Restore overwrites it, or Redo would have nothing
    // to return to.
    m_Redo.push_back({Capture(), ""});
    Restore(edit.before);
}

void MapEditor::Redo() {
    EndStroke();
    if (m_Redo.empty()) return;
    Edit edit = std::move(m_Redo.back());
    m_Redo.pop_back();
    // No field name is kept, so typing after a redo begins a new step and does not merge into the
    // restored one.
    m_Undo.push_back({Capture(), ""});
    Restore(edit.before);
}

// --- saving ----------------------------------------------------------------------

std::vector<PortalPair> MapEditor::PortalPairs(std::vector<PortalPoint>* lonelyEntries,
                                               std::vector<PortalPoint>* lonelyExits) const {
    // Whether a point lies in the grid, belongs to the board and carries this marking. The range
    // check comes first because loaded pairs are used as array indices here.
    auto marked = [&](const PortalPoint& p, OBJECT_BOTTOM_TYPE type) {
        if (p[0] < 0 || p[1] < 0 || p[0] >= kMapColumns || p[1] >= kMapRows) return false;
        const MapObject& c = board[p[0]][p[1]].m_MapObject;
        return c.m_Enable && c.m_BottomType == type;
    };
    std::vector<PortalPair> pairs;
    // Ends already taken by a pair; they keep one entry or exit from appearing in two pairs and
    // out of the search for new ones.
    std::set<PortalPoint> usedIn, usedOut;
    // The loaded level's pairs, as long as both ends are still marked.
    for (const PortalPair& pair : m_LoadedPortals)
        if (marked(pair[0], OBJECT_BOTTOM_TYPE::PORTAL_IN) && marked(pair[1], OBJECT_BOTTOM_TYPE::PORTAL_OUT) &&
            !usedIn.count(pair[0]) && !usedOut.count(pair[1])) {
            pairs.push_back(pair);
            usedIn.insert(pair[0]);
            usedOut.insert(pair[1]);
        }
    // New entries lead to the nearest free exit below them in their column.
    std::vector<PortalPoint> entries, exits;
    for (int x = 0; x < kMapColumns; ++x)
        for (int y = 0; y < kMapRows; ++y) {
            PortalPoint p{x, y};
            if (marked(p, OBJECT_BOTTOM_TYPE::PORTAL_IN) && !usedIn.count(p)) entries.push_back(p);
            if (marked(p, OBJECT_BOTTOM_TYPE::PORTAL_OUT) && !usedOut.count(p)) exits.push_back(p);
        }
    std::vector<PortalPoint> lonely;
    // Entries are served by column and then by rising y. With entries at y 5 and 8 and exits at y
    // 2 and 4 in one column, 5 takes 4, the highest exit below it, and 8 gets the remaining 2.
    for (const PortalPoint& in : entries) {
        auto best = exits.end();
        for (auto it = exits.begin(); it != exits.end(); ++it)
            if ((*it)[0] == in[0] && (*it)[1] < in[1] && (best == exits.end() || (*it)[1] > (*best)[1])) best = it;
        if (best == exits.end()) {
            lonely.push_back(in);
            continue;
        }
        pairs.push_back({in, *best});
        // An exit serves one entry. What is left in the list after the loop has no entry, and that
        // is what lonelyExits receives.
        exits.erase(best);
    }
    if (lonelyEntries) *lonelyEntries = lonely;
    if (lonelyExits) *lonelyExits = exits;
    return pairs;
}

// Collects what would be saved, without changing the editor. Incomplete slots are left out
// silently here; CheckLevel is what tells the designer about them.
MapInfoOp MapEditor::BuildDefinition() const {
    MapInfo level;
    // Holes are written too, with their disabled records, so the board keeps its shape.
    for (int x = 0; x < m_BoardWidth; ++x)
        for (int y = 0; y < m_BoardHeight; ++y) level.m_ListMapObject.push_back(board[x][y].m_MapObject);
    for (const MESpawn& slot : m_ListSpawnButton) {
        std::optional<int> percent = ReadNumber(slot.m_Percent, 0, kMaxPercent);
        // Kind and percentage are added together or not at all, because the two lists are matched
        // by index. The goals below follow the same rule.
        if (!percent || !slot.HasKind()) continue;
        level.m_ListSpawn.push_back(slot.m_MapObject);
        level.m_Percent.push_back(*percent);
    }
    for (const MEOrder& slot : m_ListOrderButton) {
        std::optional<int> quantity = ReadNumber(slot.m_Quantity, 1, kMaxQuantity);
        if (!slot.m_MapObject || !quantity) continue;
        level.m_MapTarget.m_TypeNeed.push_back(*slot.m_MapObject);
        level.m_MapTarget.m_Quantity.push_back(*quantity);
    }
    level.m_MapTarget.m_Star1 = star1;
    level.m_MapTarget.m_Star2 = star2;
    level.m_MapTarget.m_Star3 = star3;
    level.m_MapTarget.m_Moves = ReadNumber(m_Moves, 1, kMaxMoves).value_or(kDefaultMoves);
    MapInfoOp op = level.ToOp();
    op.e = PortalPairs();
    return op;
}

// Lists the problems as text and changes nothing. OnSave does not consult it, so a level with
// problems can still be saved.
std::vector<std::string> MapEditor::CheckLevel() const {
    std::vector<std::string> problems;
    const MapInfoOp op = BuildDefinition();
    // The checks run on the definition converted back into a level, so they judge what saving
    // would keep and not the raw slots.
    const MapInfo level(op);

    // Goals.
    for (size_t i = 0; i < m_ListOrderButton.size(); ++i) {
        const MEOrder& slot = m_ListOrderButton[i];
        if (slot.m_MapObject && !ReadNumber(slot.m_Quantity, 1, kMaxQuantity))
            problems.push_back("Goal " + std::to_string(i + 1) + " has no quantity, so it is not saved.");
    }
    if (level.m_MapTarget.m_TypeNeed.empty()) problems.push_back("The level has no goal: it cannot be won.");

    // With no usable spawn slot the default spawn list stands in, so a goal found there counts as
    // reachable.
    const std::vector<MapObject> spawn = level.m_ListSpawn.empty() ? MapInfo::DefaultSpawn() : level.m_ListSpawn;
    // Whether some cell that belongs to the board matches; holes are passed over even though their
    // records are kept.
    auto onBoard = [&](auto&& match) {
        return std::any_of(level.m_ListMapObject.begin(), level.m_ListMapObject.end(),
                           [&](const MapObject& c) { return c.m_Enable && match(c); });
    };
    auto spawned = [&](auto&& match) { return std::any_of(spawn.begin(), spawn.end(), match); };
    for (size_t i = 0; i < level.m_MapTarget.m_TypeNeed.size(); ++i) {
        const MapObject& goal = level.m_MapTarget.m_TypeNeed[i];
        const std::string name = "Goal " + std::to_string(i + 1) + " (" + KindName(goal) + ")";
        bool reachable = true;
        if (goal.m_ID == ID::NONE) {
            if (goal.m_UpperType == OBJECT_UPPER_TYPE::NONE) {
                problems.push_back(name + " asks for nothing a player can collect.");
                continue;
            }
            // A bubble tree on the board is enough for a bubble goal, even with no bubble placed
            // yet. Baskets must be on the board themselves.
            reachable = onBoard([&](const MapObject& c) { return c.m_UpperType == goal.m_UpperType; }) ||
                        (goal.m_UpperType == OBJECT_UPPER_TYPE::BUBBLE &&
                         onBoard([](const MapObject& c) { return c.m_ID == ID::BUBBLE_TREE; }));
        } else if (goal.m_ID == ID::SPECIAL_CANDY) {
            reachable = true;  // players make specials from large groups
        } else if (goal.m_ID == ID::CANDY) {
            // A count-down candy satisfies a candy goal as well, and a goal without a colour
            // accepts any of them.
            auto candyOfColour = [&](const MapObject& c) {
                return (c.m_ID == ID::CANDY || c.m_ID == ID::CANDY_COOLDOWN) &&
                       (goal.m_Color == OBJECT_COLOR::NONE || c.m_Color == goal.m_Color);
            };
            reachable = onBoard(candyOfColour) || spawned(candyOfColour);
        } else {
            auto sameKind = [&](const MapObject& c) {
                if (c.m_ID != goal.m_ID) return false;
                if (goal.m_ID == ID::CANDY_CHANGE_COLOR) return true;  // its colour changes anyway
                return goal.m_Color == OBJECT_COLOR::NONE || c.m_Color == goal.m_Color;
            };
            reachable = onBoard(sameKind) || spawned(sameKind);
            // A balloon goal is also met by a balloon tree or a rickshaw on the board, when no
            // balloon is placed or spawned.
            if (!reachable && goal.m_ID == ID::BALLOON)
                reachable = onBoard([](const MapObject& c) {
                    return c.m_ID == ID::BALLOON_TREE || c.m_ID == ID::RICKSHAW;
                });
        }
        if (!reachable) problems.push_back(name + " is neither on the board nor in the spawn list.");
    }

    // Spawn percentages.
    for (size_t i = 0; i < m_ListSpawnButton.size(); ++i) {
        const MESpawn& slot = m_ListSpawnButton[i];
        const bool number = ReadNumber(slot.m_Percent, 0, kMaxPercent).has_value();
        if (slot.HasKind() && !number)
            problems.push_back("Spawn slot " + std::to_string(i + 1) + " has no percentage, so it is not saved.");
        if (!slot.HasKind() && number)
            problems.push_back("Spawn slot " + std::to_string(i + 1) +
                               " has a percentage but no piece, so it is not saved.");
    }
    // Just the saved slots count: 40, 30 and 20 are reported as 90 %. With no saved slot there is
    // nothing to add up.
    if (!level.m_Percent.empty()) {
        int sum = 0;
        for (int32_t p : level.m_Percent) sum += p;
        if (sum != 100) problems.push_back("The spawn percentages add up to " + std::to_string(sum) + " %, not 100 %.");
    }

    // Portals and drop pieces.
    std::vector<PortalPoint> lonelyIn, lonelyOut;
    // Called again for the unmatched ends alone; the pairs themselves are already in the
    // definition.
    PortalPairs(&lonelyIn, &lonelyOut);
    for (const PortalPoint& p : lonelyIn)
        problems.push_back("The portal entry at " + CellName(p[0], p[1]) + " has no exit below it in its column.");
    for (const PortalPoint& p : lonelyOut)
        problems.push_back("The portal exit at " + CellName(p[0], p[1]) + " has no entry.");
    const bool drops = onBoard([](const MapObject& c) { return c.m_ID == ID::DROP_TO_BOT; }) ||
                       spawned([](const MapObject& c) { return c.m_ID == ID::DROP_TO_BOT; });
    // Drop pieces count whether they are placed or come from the spawn list, since either kind
    // needs a finish cell.
    if (drops && !onBoard([](const MapObject& c) { return c.m_BottomType == OBJECT_BOTTOM_TYPE::DTB_FINISH; }))
        problems.push_back("The level has drop pieces but no drop finish cell.");
    if (!onBoard([](const MapObject&) { return true; })) problems.push_back("The board has no cell at all.");

    if (!m_Moves.empty() && !ReadNumber(m_Moves, 1, kMaxMoves))
        problems.push_back("Moves is not a number: " + std::to_string(kDefaultMoves) + " moves are saved.");
    else if (m_Moves.empty())
        problems.push_back("Moves is empty: " + std::to_string(kDefaultMoves) + " moves are saved.");
    return problems;
}

bool MapEditor::SavedLevelExists() const {
    std::string path = MapInfoOp::LevelPath(m_CurrentMapName);
    std::error_code ec;
    // An empty path means no file to look for. The error_code overload reports a file system
    // failure as false and does not throw.
    return !path.empty() && std::filesystem::exists(path, ec);
}

// Compares content and not history, so undoing back to the saved state counts as unchanged.
bool MapEditor::HasUnsavedChanges() const { return !(Capture() == m_SavedState); }

bool MapEditor::OnSave() {
    std::string error;
    MapInfoOp op = BuildDefinition();
    // On failure the baseline stays, so the changes still count as unsaved.
    if (!op.Save(m_CurrentMapName, &error)) {
        m_Message = error;
        return false;
    }
    Log::Info("SAVE Map " + std::to_string(m_CurrentMapName));
    m_Message = "Saved level " + std::to_string(m_CurrentMapName) + " to " + MapInfoOp::LevelPath(m_CurrentMapName);
    // The undo history is kept, so an edit from before the save can still be undone and then
    // counts as a change.
    m_SavedState = Capture();
    // Pairs matched for this save are remembered as if loaded, so portals added later do not take
    // their ends while both stay marked.
    m_LoadedPortals = op.e;
    return true;
}

// --- navigation ------------------------------------------------------------------

void MapEditor::OnLoad() {
    // Reading the level again discards unsaved edits, and ReadMap clears the history, so they
    // cannot be undone.
    ResetBoard();
    ReadMap();
}

void MapEditor::Next() {
    ResetBoard();
    // At the last level the number stays and the same level is read again, which drops unsaved
    // edits there too. Back does the same at level 1.
    m_CurrentMapName = std::min(m_CurrentMapName + 1, GlobalConfig::MAX_LEVEL);
    ReadMap();
}

void MapEditor::Back() {
    ResetBoard();
    m_CurrentMapName = std::max(m_CurrentMapName - 1, 1);
    ReadMap();
}

void MapEditor::OnGo() {
    // Checked before the board is emptied, so a mistyped number leaves the present level and its
    // edits alone.
    std::optional<int> level = ReadNumber(m_MapInputField, 1, GlobalConfig::MAX_LEVEL);
    if (!level) {
        m_Message = "\"" + m_MapInputField + "\" is not a level number from 1 to " +
                    std::to_string(GlobalConfig::MAX_LEVEL) + ".";
        return;
    }
    ResetBoard();
    m_CurrentMapName = *level;
    ReadMap();
}

void MapEditor::OnPlayTest() {
    // Passes on the level's number and not the board. Both values are stored before the scene
    // change because EditorScene::OpenMainScene reads them.
    PlayerPrefs::SetInt(KeyString::KEY_PLAY_TEST, 1);
    PlayerPrefs::SetInt(KeyString::KEY_PLAY_TEST_LEVEL, m_CurrentMapName);
    // Kept as the last statement: the handler set by EditorScene::Install destroys the open
    // editor, so no member may be used after it.
    UIHooks::Get().LoadScene("PlayScene");
}
