#pragma once
// The level editor: a 9 x 9 grid of cell buttons, a palette of tools, goal
// slots with quantities, spawn slots with percentages, the moves field and
// the level number. A designer picks a tool and paints cells and slots with
// it, then saves the level into the data folder's levels/, where the game
// reads it before the level archive, and can play-test it in the game.
//
// These are the editor's rules; the panels that show them are drawn by the
// windowed game (editor/gui), which reads this state and calls these
// operations. Every edit can be undone and redone.
//
//   MapEditor* editor = MapEditor::Instance();
//   editor->CreateTileMap();
//   editor->ReadMap();                   // level m_CurrentMapName
//   MEObject::Palette()[3].OnClick2();    // select a tool
//   editor->ClickTile(4, 4);             // paint
//   if (editor->CheckLevel().empty()) editor->OnSave();
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/MEObject.h"
#include "editor/MEOrder.h"
#include "editor/MESpawn.h"
#include "editor/METile.h"
#include "level/MapInfo.h"
#include "platform/GameObject.h"

class MapEditor : public Component {
public:
    static constexpr int kSpawnSlots = 6;
    static constexpr int kOrderSlots = kMaxGoals;
    static constexpr int kDefaultMoves = 20;
    // What a designer can type into the number fields.
    static constexpr int kMaxQuantity = 999;
    static constexpr int kMaxMoves = 999;
    static constexpr int kMaxPercent = 100;
    static constexpr float kTileSpacing = 1.2f;

    // The editor of the scene; a bare one on its own object when there is none.
    static MapEditor* Instance();
    static bool HasInstance();

    // Cell buttons' checkerboard pictures.
    std::string m_Tile1, m_Tile2;
    METile board[kMapColumns][kMapRows];
    std::vector<MESpawn> m_ListSpawnButton = std::vector<MESpawn>(kSpawnSlots);
    std::vector<MEOrder> m_ListOrderButton = std::vector<MEOrder>(kOrderSlots);
    int m_BoardWidth = kMapColumns;
    int m_BoardHeight = kMapRows;
    MEObject m_SelectedObject;
    int m_CurrentMapName = 1;
    std::string m_MapInputField;  // the level number typed by the designer
    std::string m_MapText;        // "Map " and the level number
    std::string m_Moves;          // the moves field
    int star1 = 0, star2 = 0, star3 = 0;
    bool m_PanelOrder = false;  // the goals panel is open

    // Icon lists (from the picture catalogue's "MapEditor." lists).
    std::vector<std::string> m_ListCandySprite, m_ListSpecialCandySprite, m_ListUpperSprite, m_ListBalloonSprite,
        m_ListWoodBoxSprite, m_ListOtherSprite, m_ListGhostSprite;

    // What the last operation wants the designer to know ("" when nothing).
    std::string m_Message;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Makes the cell buttons.
    void CreateTileMap();
    // Shows level m_CurrentMapName (an empty board when it has no definition).
    void ReadMap();
    // Every cell an empty enabled one, every slot empty.
    void ResetBoard();
    // Sets the icons of cell (x, y) for a piece of that kind.
    void SetSpriteForTile(int x, int y, OBJECT_ID id, OBJECT_SPECIAL_TYPE specialType, OBJECT_COLOR color,
                          OBJECT_UPPER_TYPE upperType, int hp);
    // Writes the level (see BuildDefinition) as level m_CurrentMapName into the
    // level folder. False, with m_Message, when it cannot be written.
    bool OnSave();
    void OnLoad();
    void OnGo();
    void Next();
    void Back();
    void OnOrder() { m_PanelOrder = true; }
    void OnCloseOrder() { m_PanelOrder = false; }
    // Asks the game to play the current level (saved in levels/) and loads the
    // main scene.
    void OnPlayTest();

    // --- editing with undo -------------------------------------------------------
    // The selected tool on a cell, a goal slot, a spawn slot.
    void ClickTile(int x, int y);
    void ClickOrder(int slot);
    void ClickSpawn(int slot);
    // A drag across cells is one edit: ClickTile calls between these undo together.
    void BeginStroke();
    void EndStroke();
    // The number fields. Text that is not a whole number in range is refused
    // (false) and the field keeps its value; "" empties it. Typing into one
    // field is one edit until another edit comes.
    bool SetQuantityText(int slot, const std::string& text);
    bool SetPercentText(int slot, const std::string& text);
    bool SetMovesText(const std::string& text);
    bool CanUndo() const { return !m_Undo.empty(); }
    bool CanRedo() const { return !m_Redo.empty(); }
    void Undo();
    void Redo();

    // --- saving -------------------------------------------------------------------
    // The definition OnSave writes: every cell column by column, the spawn slots
    // that name a piece and have a percentage, the goal slots that have a kind
    // and a quantity, moves (20 when the field is not a number), the star
    // thresholds of the loaded level, and the portals: each entry marking with
    // its exit (those of the loaded level kept, new ones paired in their column).
    MapInfoOp BuildDefinition() const;
    // What would make the level unplayable or different from what the screen
    // shows, one sentence each; empty when nothing. Saving is still allowed.
    std::vector<std::string> CheckLevel() const;
    // A level of this number is already saved in the level folder.
    bool SavedLevelExists() const;
    // The grid and slots differ from what was last read or saved.
    bool HasUnsavedChanges() const;

    // The icon of a piece record ("" for none), and of an upper layer.
    std::string PieceIcon(const MapObject& object) const;
    std::string UpperIcon(OBJECT_UPPER_TYPE upper) const;
    static std::string BottomIcon(OBJECT_BOTTOM_TYPE bottom);

    // Reads a whole number in [low, high] from a field's text.
    static std::optional<int> ReadNumber(const std::string& text, int low, int high);

private:
    struct State {
        std::array<MapObject, kMapColumns * kMapRows> cells;
        std::vector<std::optional<MapObject>> goals;
        std::vector<std::string> quantities;
        std::vector<MapObject> spawns;
        std::vector<std::string> percents;
        std::string moves;
        bool operator==(const State&) const = default;
    };
    struct Edit {
        State before;
        std::string field;  // the field typed into, for merging keystrokes
    };
    State Capture() const;
    void Restore(const State& state);
    void RefreshAll();
    void Record(State before, const std::string& field = "");
    void ClearHistory();
    bool SetField(std::string& field, const std::string& key, const std::string& text, int low, int high);
    std::vector<PortalPair> PortalPairs(std::vector<PortalPoint>* lonelyEntries = nullptr,
                                        std::vector<PortalPoint>* lonelyExits = nullptr) const;
    void LoadIcons();

    std::vector<Edit> m_Undo, m_Redo;
    std::optional<State> m_StrokeBefore;
    State m_SavedState;
    std::vector<PortalPair> m_LoadedPortals;
};
