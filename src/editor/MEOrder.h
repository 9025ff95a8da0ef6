#pragma once
// A goal slot of the editor: the goal's kind (or none) and its quantity field.
#include <optional>
#include <string>

#include "level/MapInfo.h"

class MEOrder {
public:
    std::optional<MapObject> m_MapObject;  // the goal's kind; empty: no goal here
    std::string m_Quantity;                // the quantity field's text
    std::string m_Icon;                    // what the slot shows

    // Applies the selected tool: a layer tool makes an upper-layer goal, a
    // piece tool a goal for that piece; the eraser and the hole empty the slot.
    void OnClick2();
    void SetSprite();
    void SetQuantity(int quantity) { m_Quantity = std::to_string(quantity); }
    void Reset();
};
