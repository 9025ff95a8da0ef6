#pragma once
// A spawn slot of the editor: a piece kind the refill creates and its
// percentage field.
#include <string>

#include "level/MapInfo.h"

class MESpawn {
public:
    MapObject m_MapObject;  // the spawn kind
    std::string m_Percent;  // the percentage field's text
    std::string m_Icon;     // what the slot shows

    // Applies the selected tool as to a cell, without making holes; the eraser
    // and the hole empty the slot.
    void OnClick2();
    void SetSprite();
    void SetPercent(int percent) { m_Percent = std::to_string(percent); }
    void Reset();
    // The slot names a piece kind.
    bool HasKind() const { return m_MapObject.m_ID != OBJECT_ID::NONE; }
};
