/*
 * Turns the selected tool into a level goal and keeps the slot's icon in step with it. A click
 * replaces the goal's kind but leaves the typed quantity, except that the eraser and the hole
 * empty both.
 */
#include "editor/MEOrder.h"

#include "editor/MapEditor.h"

void MEOrder::OnClick2() {
    const MEObject& tool = MapEditor::Instance()->m_SelectedObject;
    if (tool.IsEraser() || tool.IsHole()) {
        Reset();
        return;
    }
    // A bottom marking is nothing a goal can count.
    if (tool.IsBottomTool()) return;
    if (tool.IsUpperTool()) {
        // ID NONE marks this as a layer goal; MapEditor::CheckLevel and KindName tell it from a
        // piece goal by that.
        m_MapObject = MapObject(0, 0, 1, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                OBJECT_SPECIAL_TYPE::NONE, tool.m_UpperType, OBJECT_BOTTOM_TYPE::NONE, true);
    } else {
        m_MapObject = MapObject(0, 0, tool.m_HP, tool.m_ID, tool.m_Type, tool.m_Color, tool.m_SpecialType,
                                OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    }
    SetSprite();
}

void MEOrder::SetSprite() {
    MapEditor* editor = MapEditor::Instance();
    if (!m_MapObject)
        m_Icon.clear();
    else if (m_MapObject->m_UpperType != OBJECT_UPPER_TYPE::NONE)
        m_Icon = editor->UpperIcon(m_MapObject->m_UpperType);
    else
        m_Icon = editor->PieceIcon(*m_MapObject);
}

void MEOrder::Reset() {
    m_MapObject.reset();
    m_Quantity.clear();
    m_Icon.clear();
}
