/*
 * Applies the selected tool to a refill slot, writing just the fields that tool covers, so a
 * piece, a layer and a marking can be combined by successive clicks. The percentage text survives
 * a change of kind; Reset clears it.
 */
#include "editor/MESpawn.h"

#include "editor/MapEditor.h"

void MESpawn::OnClick2() {
    const MEObject& tool = MapEditor::Instance()->m_SelectedObject;
    if (tool.IsEraser() || tool.IsHole()) {
        Reset();
        return;
    }
    MapObject& kind = m_MapObject;
    if (tool.IsBottomTool()) {
        kind.m_BottomType = tool.m_BottomType == OBJECT_BOTTOM_TYPE::CLEAR ? OBJECT_BOTTOM_TYPE::NONE
                                                                           : tool.m_BottomType;
    } else if (tool.IsUpperTool()) {
        kind.m_UpperType = tool.m_UpperType;
    } else {
        kind.m_HP = tool.m_HP;
        kind.m_ID = tool.m_ID;
        kind.m_Type = tool.m_Type;
        kind.m_Color = tool.m_Color;
        kind.m_SpecialType = tool.m_SpecialType;
    }
    kind.m_Enable = true;
    SetSprite();
}

void MESpawn::SetSprite() {
    MapEditor* editor = MapEditor::Instance();
    // A slot with both a piece and a layer shows the piece; the layer's picture appears when there
    // is no piece.
    if (m_MapObject.m_UpperType != OBJECT_UPPER_TYPE::NONE && m_MapObject.m_ID == OBJECT_ID::NONE)
        m_Icon = editor->UpperIcon(m_MapObject.m_UpperType);
    else
        m_Icon = editor->PieceIcon(m_MapObject);
}

void MESpawn::Reset() {
    m_MapObject = MapObject();
    m_Percent.clear();
    m_Icon.clear();
}
