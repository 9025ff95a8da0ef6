#pragma once
// A tool of the level editor's palette: a preset piece, an upper layer or a
// bottom marking, with the eraser, the hole and the clear-bottom tool among
// them. Tapping the tool selects it; tapping a cell or a slot then applies it.
#include <string>
#include <vector>

#include "level/LevelTypes.h"

class MEObject {
public:
    int m_HP = 0;
    OBJECT_ID m_ID = OBJECT_ID::NONE;
    OBJECT_TYPE m_Type = OBJECT_TYPE::POP;
    OBJECT_COLOR m_Color = OBJECT_COLOR::NONE;
    OBJECT_SPECIAL_TYPE m_SpecialType = OBJECT_SPECIAL_TYPE::NONE;
    OBJECT_UPPER_TYPE m_UpperType = OBJECT_UPPER_TYPE::NONE;
    OBJECT_BOTTOM_TYPE m_BottomType = OBJECT_BOTTOM_TYPE::NONE;

    // What the palette shows under the tool, and the group it sits in.
    std::string m_Name;
    std::string m_Group;
    // A key that selects the tool ("1", "E"...), or "" when none.
    std::string m_Shortcut;

    // Selects this tool in the editor.
    void OnClick2() const;

    // The eraser takes the piece and the upper layer off a cell.
    bool IsEraser() const { return m_ID == OBJECT_ID::NONE && m_Type == OBJECT_TYPE::POP && !IsLayerTool(); }
    // A tool of type NONE makes a hole in the board's shape.
    bool IsHole() const { return m_Type == OBJECT_TYPE::NONE && !IsLayerTool(); }
    bool IsBottomTool() const { return m_BottomType != OBJECT_BOTTOM_TYPE::NONE; }
    bool IsUpperTool() const { return !IsBottomTool() && m_UpperType != OBJECT_UPPER_TYPE::NONE; }
    bool IsLayerTool() const { return IsBottomTool() || m_UpperType != OBJECT_UPPER_TYPE::NONE; }

    bool operator==(const MEObject& other) const {
        return m_HP == other.m_HP && m_ID == other.m_ID && m_Type == other.m_Type && m_Color == other.m_Color &&
               m_SpecialType == other.m_SpecialType && m_UpperType == other.m_UpperType &&
               m_BottomType == other.m_BottomType;
    }

    // Every tool of the palette, in the order it shows them: the eraser and
    // the hole, every candy, special and blocker in each of its colours and
    // strengths, the upper layers and the bottom markings with the
    // clear-bottom tool.
    static const std::vector<MEObject>& Palette();
    // The palette tool a shortcut key selects, or nullptr.
    static const MEObject* ForShortcut(const std::string& key);
};
