// The level editor's rules, headless: tools on cells and slots, reading and
// resetting levels, saving and reading back, undo and redo, the check before
// saving and the navigation between levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "TempFolder.h"
#include "editor/MapEditor.h"
#include "level/MapInfo.h"
#include "platform/Archive.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progress/KeyString.h"
#include "scenes/GameManager.h"
#include "ui/UIHooks.h"

namespace fs = std::filesystem;

namespace {

using ID = OBJECT_ID;
using C = OBJECT_COLOR;

// Finds a tool by its display name, so the tests do not depend on the palette's order. A wrong
// name fails the test but still returns the first tool, because a reference has to refer to
// something; the checks that follow such a failure mean little.
const MEObject& Tool(const std::string& name) {
    for (const MEObject& t : MEObject::Palette())
        if (t.m_Name == name) return t;
    ADD_FAILURE() << "no tool " << name;
    return MEObject::Palette().front();
}

// Level 3 of the test archive: a hole at (0, 0), a basket over a red candy at
// (1, 0), a portal pair (4, 6) -> (4, 2), two goals, seven spawn kinds.
std::string LevelThree() {
    // The cells run column by column, x outside and y inside, so cell (x, y) is record x * 9 + y.
    // Each branch below closes its own record.
    std::string cells;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            std::string rec = "{\"a\":" + std::to_string(x) + ",\"b\":" + std::to_string(y);
            if (x == 0 && y == 0)
                rec += ",\"e\":3,\"j\":0}";
            else if (x == 1 && y == 0)
                rec += ",\"c\":1,\"d\":1,\"f\":5,\"h\":2,\"j\":1}";
            else if (x == 4 && y == 6)
                rec += ",\"c\":1,\"d\":1,\"i\":2,\"j\":1}";
            else if (x == 4 && y == 2)
                rec += ",\"c\":1,\"d\":1,\"i\":3,\"j\":1}";
            else
                rec += ",\"c\":1,\"d\":1,\"j\":1}";
            cells += (cells.empty() ? "" : ",") + rec;
        }
    // Kinds and percentages are two parallel lists. Five colours at 16 and the sixth at 15 make
    // 95, and the seventh kind brings the last 5, for a sum of 100.
    std::string spawn, percent;
    for (int c = 1; c <= 6; ++c) {
        spawn += (spawn.empty() ? "" : ",") + std::string("{\"c\":1,\"d\":1,\"f\":") + std::to_string(c) + "}";
        percent += (percent.empty() ? "" : ",") + std::to_string(c == 6 ? 15 : 16);
    }
    // The seventh kind is one more than the editor has spawn slots, which is what the reading test
    // needs to see the list cut short.
    spawn += ",{\"c\":1,\"d\":9}";
    percent += ",5";
    // The goals' counts stand in their own list, 12 for the red candies and 1 for the basket. Then
    // come 25 moves and the three star scores. A portal pair names its entry first.
    return "{\"a\":[" + cells +
           "],\"b\":{\"a\":[{\"c\":1,\"d\":1,\"f\":5},{\"c\":1,\"h\":2,\"e\":3}],\"b\":[12,1],"
           "\"c\":25,\"d\":100,\"e\":200,\"f\":300},\"c\":[" +
           spawn + "],\"d\":[" + percent + "],\"e\":[[[4,6],[4,2]]]}";
}

// Gives each test an empty level folder, an archive that knows level 3 alone and a freshly laid
// out grid. Tests then work as a user would: Select picks the current tool, a click on a cell or
// slot applies it, and Open reads a level. Saved files land in the folder and win over the archive
// on the next read.
class Editor : public ::testing::Test {
protected:
    // The folder and the archive are in place before the editor is used, so no test reads or
    // writes the game's real levels.
    void SetUp() override {
        m_Folder = MakeTempFolder("tapfall-editor");
        MapInfo::SetLevelFolder(m_Folder.string());
        GameManager::Instance()->bundle = AssetArchive::FromMemory({{"3", LevelThree()}});
        editor = MapEditor::Instance();
        editor->CreateTileMap();
    }
    // The level folder is unset before it is deleted, so MapInfo is not left pointing at a path
    // that is gone.
    void TearDown() override {
        MapInfo::SetLevelFolder("");
        fs::remove_all(m_Folder);
        Engine::Reset();
    }
    void Select(const std::string& name) { Tool(name).OnClick2(); }
    // Refers to the live cell, not a copy, so a reference that is kept shows later edits too.
    const MapObject& Cell(int x, int y) { return editor->board[x][y].m_MapObject; }
    // Sets the number directly and reads the level, going round the range checks and the input
    // field that the navigation test covers.
    void Open(int level) {
        editor->m_CurrentMapName = level;
        editor->OnLoad();
    }

    MapEditor* editor = nullptr;
    fs::path m_Folder;
};

}  // namespace

// The steps build on each other, so their order matters. Wood box blue, for instance, replaces the
// red candy but keeps the bubble and the portal entry from the two steps before it. Eraser and
// Hole both clear the three layers; they differ in whether the cell stays enabled.
TEST_F(Editor, ToolsOnACell) {
    struct Step {
        const char* tool;
        ID id;
        C color;
        OBJECT_UPPER_TYPE upper;
        OBJECT_BOTTOM_TYPE bottom;
        bool enabled;
        OBJECT_TYPE type;
    };
    using U = OBJECT_UPPER_TYPE;
    using B = OBJECT_BOTTOM_TYPE;
    using T = OBJECT_TYPE;
    // One cell painted with one tool after the other: each step keeps what it does not touch.
    const std::vector<Step> steps = {
        {"Candy red", ID::CANDY, C::RED, U::NONE, B::NONE, true, T::POP},
        {"Bubble", ID::CANDY, C::RED, U::BUBBLE, B::NONE, true, T::POP},
        {"Portal entry", ID::CANDY, C::RED, U::BUBBLE, B::PORTAL_IN, true, T::POP},
        {"Wood box blue", ID::WOOD_BOX_COLOR, C::BLUE, U::BUBBLE, B::PORTAL_IN, true, T::BLOCK},
        {"Clear marking", ID::WOOD_BOX_COLOR, C::BLUE, U::BUBBLE, B::NONE, true, T::BLOCK},
        {"Eraser", ID::NONE, C::NONE, U::NONE, B::NONE, true, T::POP},
        {"Drop finish", ID::NONE, C::NONE, U::NONE, B::DTB_FINISH, true, T::POP},
        {"Hole", ID::NONE, C::NONE, U::NONE, B::NONE, false, T::NONE},
        {"Basket", ID::NONE, C::NONE, U::BASKET, B::NONE, true, T::POP},  // a layer fills the hole again
        {"Hole", ID::NONE, C::NONE, U::NONE, B::NONE, false, T::NONE},
        {"Ghost", ID::GHOST, C::NONE, U::NONE, B::NONE, true, T::BLOCK},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tool);
        Select(s.tool);
        editor->ClickTile(2, 3);
        const MapObject& c = Cell(2, 3);
        EXPECT_EQ(c.m_ID, s.id);
        EXPECT_EQ(c.m_Color, s.color);
        EXPECT_EQ(c.m_UpperType, s.upper);
        EXPECT_EQ(c.m_BottomType, s.bottom);
        EXPECT_EQ(c.m_Enable, s.enabled);
        EXPECT_EQ(c.m_Type, s.type);
        // The drawn tile follows the enabled flag: a hole shows none, and a cell filled again gets
        // its tile back.
        EXPECT_EQ(editor->board[2][3].m_TileShown, s.enabled);
        // Painting must change the cell's contents but never its position, as saved records carry
        // these coordinates.
        EXPECT_EQ(c.m_X, 2);
        EXPECT_EQ(c.m_Y, 3);
    }
}

TEST_F(Editor, EveryPaletteToolShowsAPictureOnTheGrid) {
    for (const MEObject& tool : MEObject::Palette()) {
        // These tools take something away, so they leave no picture to look for.
        if (tool.IsEraser() || tool.IsHole() || tool.m_BottomType == OBJECT_BOTTOM_TYPE::CLEAR) continue;
        SCOPED_TRACE(tool.m_Name);
        // The cell is emptied first, or a picture left by the previous tool could hide one that is
        // missing.
        Select("Eraser");
        editor->ClickTile(5, 5);
        tool.OnClick2();
        editor->ClickTile(5, 5);
        const METile& t = editor->board[5][5];
        // A cell has three pictures, one per layer. The tool's kind decides which one it must have
        // filled.
        std::string shown = tool.IsBottomTool() ? t.m_BottomObject : tool.IsUpperTool() ? t.m_UpperObject : t.m_Object;
        EXPECT_FALSE(shown.empty());
        // The name must also match a drawing on disk, so a new tool without art or a renamed file
        // fails here.
        EXPECT_TRUE(fs::exists(std::string(TAPFALL_SOURCE_DIR) + "/assets/art/" + shown + ".svg")) << shown;
    }
    // The markers of the two candies that change.
    Select("Count-down candy red");
    editor->ClickTile(0, 1);
    EXPECT_TRUE(editor->board[0][1].m_TextCooldown);
    Select("Changing candy red");
    // Painted over the count-down candy on purpose: the new marker must appear and the old one
    // must go.
    editor->ClickTile(0, 1);
    EXPECT_TRUE(editor->board[0][1].m_ChangeColor);
    EXPECT_FALSE(editor->board[0][1].m_TextCooldown);
    // Icons of the table: a rainbow by its colour, a balloon by its hit points, a card by its face.
    EXPECT_EQ(editor->PieceIcon(MapObject(0, 0, 1, ID::SPECIAL_CANDY, OBJECT_TYPE::POP, C::BLUE,
                                          OBJECT_SPECIAL_TYPE::RAINBOW, OBJECT_UPPER_TYPE::NONE,
                                          OBJECT_BOTTOM_TYPE::NONE, true)),
              "special_rainbow_blue");
    EXPECT_EQ(editor->PieceIcon(MapObject(0, 0, 2, ID::BALLOON, OBJECT_TYPE::BLOCK, C::NONE, OBJECT_SPECIAL_TYPE::NONE,
                                          OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true)),
              "balloon_2");
    // Card and balloon both keep their number in the third argument, the hit points, so 4 here
    // picks the face "card_4" just as 2 picked "balloon_2".
    EXPECT_EQ(editor->PieceIcon(MapObject(0, 0, 4, ID::CARD, OBJECT_TYPE::POP, C::NONE, OBJECT_SPECIAL_TYPE::NONE,
                                          OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true)),
              "card_4");
}

// Goal slots, spawn slots and cells answer the same tool differently. A goal slot takes pieces and
// upper layers and ignores markings, and a spawn slot is emptied by a hole. Emptying a slot has to
// clear its number field as well, or a stale number would stay behind.
TEST_F(Editor, ToolsOnGoalAndSpawnSlots) {
    Select("Balloon yellow");
    editor->ClickOrder(0);
    ASSERT_TRUE(editor->m_ListOrderButton[0].m_MapObject);
    EXPECT_EQ(editor->m_ListOrderButton[0].m_MapObject->m_ID, ID::BALLOON_COLOR);
    EXPECT_EQ(editor->m_ListOrderButton[0].m_MapObject->m_Color, C::YELLOW);
    EXPECT_EQ(editor->m_ListOrderButton[0].m_Icon, "balloon_yellow");

    // A layer makes an upper-layer goal: kind NONE, type NONE, hit points 1.
    Select("Bubble");
    editor->ClickOrder(1);
    // Points into the slot's optional, so it must not be used once the eraser has emptied the slot
    // further down.
    const MapObject& bubbles = *editor->m_ListOrderButton[1].m_MapObject;
    EXPECT_EQ(bubbles.m_ID, ID::NONE);
    EXPECT_EQ(bubbles.m_Type, OBJECT_TYPE::NONE);
    EXPECT_EQ(bubbles.m_HP, 1);
    EXPECT_EQ(bubbles.m_UpperType, OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_EQ(editor->m_ListOrderButton[1].m_Icon, "upper_bubble");
    // A marking is no goal; the eraser empties the slot.
    Select("Drop finish");
    editor->ClickOrder(1);
    // The refused marking leaves the earlier goal as it was instead of emptying the slot.
    EXPECT_EQ(editor->m_ListOrderButton[1].m_MapObject->m_UpperType, OBJECT_UPPER_TYPE::BUBBLE);
    editor->SetQuantityText(1, "7");
    Select("Eraser");
    editor->ClickOrder(1);
    EXPECT_FALSE(editor->m_ListOrderButton[1].m_MapObject);
    EXPECT_EQ(editor->m_ListOrderButton[1].m_Quantity, "");

    // Spawn slots take pieces; a hole tool makes no hole there, it empties the slot.
    Select("Candy green");
    editor->ClickSpawn(2);
    EXPECT_EQ(editor->m_ListSpawnButton[2].m_MapObject.m_ID, ID::CANDY);
    EXPECT_EQ(editor->m_ListSpawnButton[2].m_MapObject.m_Color, C::GREEN);
    EXPECT_EQ(editor->m_ListSpawnButton[2].m_Icon, "candy_green");
    // Typed in first so that the check for an empty field below proves something.
    editor->SetPercentText(2, "40");
    Select("Hole");
    editor->ClickSpawn(2);
    EXPECT_FALSE(editor->m_ListSpawnButton[2].HasKind());
    EXPECT_EQ(editor->m_ListSpawnButton[2].m_Percent, "");
}

// Reads the archive's level 3 and compares each part with what LevelThree wrote, then checks that
// a reset and a level without a definition both leave a clean board.
TEST_F(Editor, ReadMapShowsHolesLayersGoalsAndTheFirstSixSpawns) {
    Open(3);
    EXPECT_FALSE(Cell(0, 0).m_Enable);
    EXPECT_FALSE(editor->board[0][0].m_TileShown);
    EXPECT_EQ(Cell(1, 0).m_UpperType, OBJECT_UPPER_TYPE::BASKET);
    // Piece and layer are drawn separately, so the candy under the basket keeps its own picture.
    EXPECT_EQ(editor->board[1][0].m_Object, "candy_red");
    EXPECT_EQ(editor->board[1][0].m_UpperObject, "upper_basket");
    EXPECT_EQ(editor->board[4][6].m_BottomObject, "portal_in");
    EXPECT_EQ(editor->m_ListOrderButton[0].m_Quantity, "12");
    EXPECT_EQ(editor->m_ListOrderButton[1].m_Icon, "upper_basket");
    EXPECT_FALSE(editor->m_ListOrderButton[2].m_MapObject);
    EXPECT_EQ(editor->m_Moves, "25");
    EXPECT_EQ(editor->star3, 300);
    // The slots keep the order of the file: slot 0 holds colour 1 and slot 5 holds colour 6.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(editor->m_ListSpawnButton[size_t(i)].m_MapObject.m_Color, C(i + 1));
    EXPECT_EQ(editor->m_ListSpawnButton[5].m_Percent, "15");
    // The seventh kind does not fit, and the user is told that the list was cut.
    EXPECT_NE(editor->m_Message.find("first 6"), std::string::npos) << editor->m_Message;
    // Dropping the seventh kind while reading does not count as an edit.
    EXPECT_FALSE(editor->HasUnsavedChanges());

    // ResetBoard: every cell enabled and empty, every slot empty.
    editor->ResetBoard();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            // An empty cell has kind NONE but type POP, the same state the eraser leaves. Type
            // NONE is kept for holes.
            EXPECT_EQ(Cell(x, y), MapObject(x, y, 0, ID::NONE, OBJECT_TYPE::POP, C::NONE, OBJECT_SPECIAL_TYPE::NONE,
                                            OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true));
            EXPECT_TRUE(editor->board[x][y].m_TileShown);
            EXPECT_EQ(editor->board[x][y].m_Object, "");
        }
    for (const MEOrder& o : editor->m_ListOrderButton) EXPECT_FALSE(o.m_MapObject);
    for (const MESpawn& s : editor->m_ListSpawnButton) EXPECT_EQ(s.m_Icon, "");

    // A level without a definition is an empty board.
    Open(1400);
    // Cell (0, 0) is a hole in level 3, so an enabled cell here also shows that nothing of that
    // level is left.
    EXPECT_TRUE(Cell(0, 0).m_Enable);
    EXPECT_EQ(Cell(1, 0).m_ID, ID::NONE);
}

// Level 3 has seven spawn kinds and the editor keeps six, so the first save cannot equal the
// archive's level. The test therefore compares two saves: the first file is read back, saved
// again, and must come out the same.
TEST_F(Editor, SaveThenLoadGivesTheSameDocument) {
    Open(3);
    // Trim the spawn list to what the editor holds, so that the document can round-trip.
    editor->SetPercentText(5, "20");
    std::string error;
    ASSERT_TRUE(editor->OnSave()) << editor->m_Message;
    std::optional<MapInfoOp> first = MapInfoOp::Load((m_Folder / "3.json").string(), &error);
    ASSERT_TRUE(first) << error;
    // Holes are written too, so the list has 9 * 9 records whatever the board looks like.
    ASSERT_EQ(first->a.size(), 81u);
    // Column by column; the hole saved disabled.
    EXPECT_EQ(first->a[1].a, 0);
    EXPECT_EQ(first->a[1].b, 1);
    EXPECT_EQ(first->a[0].j, 0);
    EXPECT_EQ(first->c.size(), 6u);
    // Raising the last slot from 15 to 20 makes up for the dropped 5: five times 16 plus 20 is
    // 100.
    EXPECT_EQ(first->d, (std::vector<int32_t>{16, 16, 16, 16, 16, 20}));
    // The level's portal pair is kept.
    EXPECT_EQ(first->e, (std::vector<PortalPair>{{PortalPoint{4, 6}, PortalPoint{4, 2}}}));

    // The game now reads the saved level; loading it and saving again changes nothing.
    Open(3);
    // Reading the saved file sets the point that later changes are measured against.
    EXPECT_FALSE(editor->HasUnsavedChanges());
    ASSERT_TRUE(editor->OnSave());
    std::optional<MapInfoOp> second = MapInfoOp::Load((m_Folder / "3.json").string(), &error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(*second, *first);
}

// Fills a board for a level that has no definition and checks what reaches the file. A goal
// without a quantity is left out, and empty moves become 20.
TEST_F(Editor, SaveKeepsOnlyWholeNumbersAndDefaultsTheMoves) {
    Select("Candy red");
    editor->ClickOrder(0);
    editor->SetQuantityText(0, "5");
    Select("Wood box 1");
    editor->ClickOrder(1);  // no quantity: not saved
    Select("Candy blue");
    editor->ClickSpawn(0);
    editor->SetPercentText(0, "100");
    Select("Hole");
    editor->ClickTile(8, 8);
    // Changes the number without reading a level, so the board painted above is saved under 44.
    editor->m_CurrentMapName = 44;
    // CheckLevel would complain about the empty moves and the goal without a quantity, but such
    // findings do not stop a save.
    ASSERT_TRUE(editor->OnSave()) << editor->m_Message;
    std::optional<MapInfoOp> saved = MapInfoOp::Load((m_Folder / "44.json").string());
    ASSERT_TRUE(saved);
    // The goals and their counts must stay the same length, so the wood box is missing from both
    // lists.
    EXPECT_EQ(saved->b.a.size(), 1u);
    EXPECT_EQ(saved->b.b, (std::vector<int32_t>{5}));
    EXPECT_EQ(saved->b.c, 20);
    EXPECT_EQ(saved->d, (std::vector<int32_t>{100}));
    // Cell (8, 8) is the last record, 8 * 9 + 8 = 80.
    const MapObjectOp& hole = saved->a[80];
    EXPECT_EQ(hole.j, 0);
    EXPECT_EQ(hole.e, EnumValue(OBJECT_TYPE::NONE));
    EXPECT_TRUE(editor->SavedLevelExists());
}

TEST_F(Editor, NumberFieldsTakeOnlyWholeNumbersInRange) {
    struct Case {
        const char* text;
        bool taken;
    };
    for (Case c : {Case{"12", true}, Case{" 7 ", true}, Case{"", true}, Case{"0", false}, Case{"-3", false},
                   Case{"1000", false}, Case{"4.5", false}, Case{"ten", false}, Case{"99999999999", false}}) {
        SCOPED_TRACE(c.text);
        // Put back before each text, so a refused one can be seen to leave the old value alone.
        editor->m_ListOrderButton[0].m_Quantity = "3";
        // Spaces around a number are accepted and an empty text clears the field. Eleven nines do
        // not fit in 32 bits and must be refused, not wrapped round to some number in range.
        EXPECT_EQ(editor->SetQuantityText(0, c.text), c.taken);
        if (!c.taken) {
            EXPECT_EQ(editor->m_ListOrderButton[0].m_Quantity, "3");
        }
    }
    // Unlike a quantity or the moves, a percentage may be 0. Its upper end is 100.
    EXPECT_TRUE(editor->SetPercentText(0, "0"));
    EXPECT_FALSE(editor->SetPercentText(0, "101"));
    EXPECT_FALSE(editor->SetMovesText("0"));
    EXPECT_TRUE(editor->SetMovesText("30"));
}

TEST_F(Editor, UndoAndRedoRoundTrip) {
    Open(3);
    // Whole definitions are compared before and after, so a part that undo forgets shows up
    // wherever it is.
    const MapInfoOp original = editor->BuildDefinition();
    Select("Iron box");
    editor->ClickTile(2, 2);
    // A drag over three cells is one edit.
    Select("Snow");
    // Clicks between BeginStroke and EndStroke share one undo step; without the pair each of the
    // three cells would be its own.
    editor->BeginStroke();
    for (int x = 3; x < 6; ++x) editor->ClickTile(x, 7);
    editor->EndStroke();
    // Typing "4", "40" into one field is one edit.
    editor->SetMovesText("4");
    editor->SetMovesText("40");
    Select("Bomb");
    editor->ClickOrder(2);
    const MapInfoOp edited = editor->BuildDefinition();
    EXPECT_TRUE(editor->HasUnsavedChanges());

    int undos = 0;
    while (editor->CanUndo()) {
        editor->Undo();
        ++undos;
    }
    // Box, stroke, moves and goal make four steps. Without the grouping there would be seven: one
    // box, three cells, two texts and one goal.
    EXPECT_EQ(undos, 4);
    EXPECT_EQ(editor->BuildDefinition(), original);
    EXPECT_EQ(editor->board[2][2].m_Object, "candy_random");  // icons follow
    // Being unsaved depends on the contents, not on whether something was ever edited: undoing
    // back to the level as read clears it.
    EXPECT_FALSE(editor->HasUnsavedChanges());
    // Redo goes forward in the order of the edits: the box, the snow, then the moves and the bomb.
    editor->Redo();
    EXPECT_EQ(Cell(2, 2).m_ID, ID::IRON_BOX);
    editor->Redo();
    EXPECT_EQ(Cell(5, 7).m_ID, ID::SNOW);
    editor->Redo();
    editor->Redo();
    EXPECT_FALSE(editor->CanRedo());
    EXPECT_EQ(editor->BuildDefinition(), edited);

    // A new edit after an undo drops what could have been redone.
    editor->Undo();
    // The undo took the bomb back, and it could still be redone until this new edit.
    Select("Ghost");
    editor->ClickTile(0, 8);
    EXPECT_FALSE(editor->CanRedo());
    // A click that changes nothing is no edit.
    int before = 0;
    while (editor->CanUndo()) {
        editor->Undo();
        ++before;
    }
    // Three edits were left after the bomb was undone, and the ghost is the fourth.
    EXPECT_EQ(before, 4);
    // Reading a level starts a fresh history.
    editor->Redo();
    // After undoing everything and redoing one edit there is something to undo and something to
    // redo, so this read has to clear both sides.
    Open(3);
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_FALSE(editor->CanRedo());
}

TEST_F(Editor, CheckBeforeSavingNamesWhatWouldBreakTheLevel) {
    // Looks for a piece of text in any of the messages, as one mistake may cause several and their
    // order is not part of the test.
    auto has = [](const std::vector<std::string>& problems, const std::string& piece) {
        for (const std::string& p : problems)
            if (p.find(piece) != std::string::npos) return true;
        return false;
    };
    // The fresh board has no goal and no moves, which gives the first two complaints.
    auto problems = editor->CheckLevel();
    EXPECT_TRUE(has(problems, "no goal")) << ::testing::PrintToString(problems);
    EXPECT_TRUE(has(problems, "Moves is empty"));

    // A sound level: red candies to collect, spawned; moves set.
    Select("Candy red");
    editor->ClickOrder(0);
    editor->SetQuantityText(0, "10");
    editor->ClickSpawn(0);
    editor->SetPercentText(0, "50");
    Select("Candy blue");
    editor->ClickSpawn(1);
    editor->SetPercentText(1, "50");
    editor->SetMovesText("20");
    // The red goal counts as reachable through the spawn list although no candy is on the board,
    // and 50 and 50 make the full 100.
    EXPECT_EQ(editor->CheckLevel(), std::vector<std::string>{});

    struct Case {
        const char* name;
        std::function<void()> change;
        std::string said;
    };
    // Each case breaks the sound level in one way and names a piece of the expected message. Goals
    // and spawn slots are counted from 0 in the calls but from 1 in the messages, so ClickOrder(1)
    // is "Goal 2".
    const std::vector<Case> cases = {
        {"percentages short", [&] { editor->SetPercentText(1, "30"); }, "add up to 80 %"},
        {"goal piece nowhere",
         [&] {
             Select("Ghost");
             editor->ClickOrder(1);
             editor->SetQuantityText(1, "3");
         },
         "Goal 2 (GHOST) is neither on the board nor in the spawn list"},
        {"bubble goal without bubbles",
         [&] {
             Select("Bubble");
             editor->ClickOrder(1);
             editor->SetQuantityText(1, "3");
         },
         "Goal 2 (bubbles)"},
        {"goal without quantity",
         [&] {
             Select("Candy blue");
             editor->ClickOrder(1);
         },
         "Goal 2 has no quantity"},
        {"spawn without percentage",
         [&] {
             Select("Candy green");
             editor->ClickSpawn(2);
         },
         "Spawn slot 3 has no percentage"},
        {"portal entry alone",
         [&] {
             Select("Portal entry");
             editor->ClickTile(3, 5);
         },
         "portal entry at (3, 5)"},
        {"portal exit above its entry",
         [&] {
             // A larger y is higher on the board, so the exit at 6 lies above the entry at 2 and
             // the two do not pair.
             Select("Portal entry");
             editor->ClickTile(3, 2);
             Select("Portal exit");
             editor->ClickTile(3, 6);
         },
         "portal exit at (3, 6) has no entry"},
        {"drops without finish",
         [&] {
             Select("Drop red");
             editor->ClickTile(6, 6);
         },
         "no drop finish"},
        {"moves not a number", [&] { editor->m_Moves = "lots"; }, "Moves is not a number"},
    };
    // A case that leaked into the next would make the failures hard to read, so the sound level is
    // put back and checked again after each one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        problems = editor->CheckLevel();
        EXPECT_TRUE(has(problems, c.said)) << ::testing::PrintToString(problems);
        while (editor->CanUndo()) editor->Undo();
        // The undo loop does not stop at the case's own change but also takes back the setup of
        // the sound level. Moves, goal and both spawn slots are therefore filled in again by hand.
        editor->SetMovesText("20");
        // Back to the sound level (the field edits above were undone too).
        editor->m_ListOrderButton[0].m_MapObject = MapObject(0, 0, 1, ID::CANDY, OBJECT_TYPE::POP, C::RED,
                                                             OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                                                             OBJECT_BOTTOM_TYPE::NONE, true);
        editor->m_ListOrderButton[0].m_Quantity = "10";
        // The goal's own piece goes into the spawn slot, since a goal that is neither spawned nor
        // on the board would be reported. The optional was filled just above, so value() does not
        // throw.
        editor->m_ListSpawnButton[0].m_MapObject = editor->m_ListOrderButton[0].m_MapObject.value();
        editor->m_ListSpawnButton[0].m_Percent = "50";
        editor->m_ListSpawnButton[1].m_MapObject = MapObject(0, 0, 1, ID::CANDY, OBJECT_TYPE::POP, C::BLUE,
                                                             OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE,
                                                             OBJECT_BOTTOM_TYPE::NONE, true);
        editor->m_ListSpawnButton[1].m_Percent = "50";
        ASSERT_EQ(editor->CheckLevel(), std::vector<std::string>{}) << "case left the level broken";
    }

    // A new portal pairs with the exit below it in its column and is saved so.
    Select("Portal entry");
    // The entry at y 6 is above the exit at y 1 in the same column, the arrangement the failing
    // portal case had upside down.
    editor->ClickTile(3, 6);
    Select("Portal exit");
    editor->ClickTile(3, 1);
    EXPECT_EQ(editor->CheckLevel(), std::vector<std::string>{});
    EXPECT_EQ(editor->BuildDefinition().e, (std::vector<PortalPair>{{PortalPoint{3, 6}, PortalPoint{3, 1}}}));
    // The clear-bottom tool takes the portal away again.
    Select("Clear marking");
    // Clears the entry's cell alone. The exit has no partner then, so no pair is saved.
    editor->ClickTile(3, 6);
    EXPECT_TRUE(editor->BuildDefinition().e.empty());
}

// Levels run from 1 to 1600. Back and Next stop at the ends instead of wrapping, and OnGo refuses
// a number outside them.
TEST_F(Editor, NavigationBetweenLevels) {
    editor->m_CurrentMapName = 1;
    editor->Back();
    EXPECT_EQ(editor->m_CurrentMapName, 1);
    editor->Next();
    editor->Next();
    EXPECT_EQ(editor->m_CurrentMapName, 3);
    // Next has to read the level as well as change the number; the basket of level 3 proves that
    // it did.
    EXPECT_EQ(Cell(1, 0).m_UpperType, OBJECT_UPPER_TYPE::BASKET);
    editor->m_CurrentMapName = 1600;
    editor->Next();
    EXPECT_EQ(editor->m_CurrentMapName, 1600);

    editor->m_MapInputField = "3";
    editor->OnGo();
    EXPECT_EQ(editor->m_CurrentMapName, 3);
    // The text is no number or lies just outside the range. In both cases the current level must
    // stay open and a message must say why.
    for (const char* text : {"", "abc", "0", "1601", "-2"}) {
        SCOPED_TRACE(text);
        editor->m_MapInputField = text;
        editor->OnGo();
        EXPECT_EQ(editor->m_CurrentMapName, 3);
        EXPECT_NE(editor->m_Message.find("not a level number"), std::string::npos);
    }
    // The caption is refreshed by Update, so it is checked after a call to it.
    editor->Update();
    EXPECT_EQ(editor->m_MapText, "Map 3");

    // Reading and saving are logged with the level number.
    LogCapture log;
    // The capture starts after the navigation above, so the log lines have to come from these two
    // calls.
    editor->OnLoad();
    editor->OnSave();
    EXPECT_TRUE(log.Contains("READ Map 3"));
    EXPECT_TRUE(log.Contains("SAVE Map 3"));
}

// A play-test is handed over through stored keys: a flag and the level number are set, and then
// the main scene is loaded, which reads them.
TEST_F(Editor, PlayTestStoresTheKeysAndLoadsTheMainScene) {
    std::vector<std::string> loaded;
    // Records the scene names instead of switching scenes, so the editor can be tested alone.
    UIHooks::Get().loadScene = [&](const std::string& scene) { loaded.push_back(scene); };
    editor->m_CurrentMapName = 17;
    editor->OnPlayTest();
    // The default of 0 differs from the expected value, so a key that was never stored fails too.
    EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_PLAY_TEST, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_PLAY_TEST_LEVEL, 0), 17);
    // Comparing the whole list also catches a scene that is loaded twice.
    EXPECT_EQ(loaded, std::vector<std::string>{"PlayScene"});
}

TEST_F(Editor, ShortcutsSelectTools) {
    std::set<std::string> keys;
    for (const MEObject& tool : MEObject::Palette())
        if (!tool.m_Shortcut.empty()) {
            // insert reports false for a key already in the set, which catches two tools on one
            // shortcut. Tools without a shortcut are passed over, or their empty texts would
            // clash.
            EXPECT_TRUE(keys.insert(tool.m_Shortcut).second) << "twice: " << tool.m_Shortcut;
        }
    // Stops the test before the next line can follow a null pointer.
    ASSERT_TRUE(MEObject::ForShortcut("E"));
    EXPECT_TRUE(MEObject::ForShortcut("E")->IsEraser());
    EXPECT_EQ(MEObject::ForShortcut("5")->m_Color, C::RED);
    // An unknown key gives null, so callers have to check before using the result.
    EXPECT_EQ(MEObject::ForShortcut("%"), nullptr);
}
