/*
 * Applies the selected tool to one grid cell and then asks the editor to redraw that cell. A
 * marking, an upper layer and a piece occupy separate fields of the record, so a tool changes its
 * own part and leaves the others, apart from the eraser and the hole. Undo is not handled here:
 * MapEditor::ClickTile takes the snapshot around the click.
 */
#include "editor/METile.h"

#include "editor/MapEditor.h"

void METile::OnClick2() {
    MapEditor* editor = MapEditor::Instance();
    const MEObject& tool = editor->m_SelectedObject;
    MapObject& cell = m_MapObject;
    if (tool.IsBottomTool()) {
        // A marking; the clear-bottom tool takes it away again.
        cell.m_BottomType = tool.m_BottomType == OBJECT_BOTTOM_TYPE::CLEAR ? OBJECT_BOTTOM_TYPE::NONE
                                                                           : tool.m_BottomType;
        if (tool.m_BottomType != OBJECT_BOTTOM_TYPE::CLEAR) {
            cell.m_Enable = true;
            // Marking a hole turns it back into a cell; left at type NONE, the record would be
            // enabled and still describe a hole.
            if (cell.m_Type == OBJECT_TYPE::NONE) cell.m_Type = OBJECT_TYPE::POP;
            Show();
        }
    } else if (tool.IsUpperTool()) {
        cell.m_UpperType = tool.m_UpperType;
        cell.m_Enable = true;
        if (cell.m_Type == OBJECT_TYPE::NONE) cell.m_Type = OBJECT_TYPE::POP;
        Show();
    } else {
        cell.m_HP = tool.m_HP;
        cell.m_ID = tool.m_ID;
        cell.m_Type = tool.m_Type;
        cell.m_Color = tool.m_Color;
        cell.m_SpecialType = tool.m_SpecialType;
        // The eraser's upper type is NONE, so this takes the layer off; other pieces slip under
        // the layer already there. The bottom marking stays.
        if (tool.IsEraser()) cell.m_UpperType = tool.m_UpperType;
        if (cell.m_Type == OBJECT_TYPE::NONE) {
            // A hole: nothing lies on it and nothing is marked under it.
            cell.m_UpperType = OBJECT_UPPER_TYPE::NONE;
            cell.m_BottomType = OBJECT_BOTTOM_TYPE::NONE;
            cell.m_Enable = false;
            Hide();
        } else {
            cell.m_Enable = true;
            Show();
        }
    }
    editor->SetSpriteForTile(cell.m_X, cell.m_Y, cell.m_ID, cell.m_SpecialType, cell.m_Color, cell.m_UpperType,
                             cell.m_HP);
}

void METile::SetSprite(const std::string& piece, const std::string& upper) {
    m_Object = piece;
    m_UpperObject = upper;
}

void METile::Reset() {
    // The position is carried over from the old record, so x and y must be right before this is
    // called.
    m_MapObject = MapObject(m_MapObject.m_X, m_MapObject.m_Y, 0, OBJECT_ID::NONE, OBJECT_TYPE::POP, OBJECT_COLOR::NONE,
                            OBJECT_SPECIAL_TYPE::NONE, OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    m_Object.clear();
    m_UpperObject.clear();
    m_BottomObject.clear();
    m_TextCooldown = false;
    m_ChangeColor = false;
    Show();
}
