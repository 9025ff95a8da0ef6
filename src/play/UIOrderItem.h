#pragma once
// One goal slot of the goals panel: the goal's picture (and optional small
// overlay), the number still needed, a tick once the goal is met and a short
// landing effect when a collection flight arrives.
//
// Two counts are kept: m_Quantity drops the moment a goal piece leaves the
// board (win detection reads it), m_QuantityText, the number shown, drops when
// its flight lands (EatText).
#include <optional>
#include <string>

#include "level/MapInfo.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class UIImage;
class UIText;

class UIOrderItem : public Component {
public:
    UIImage* m_Image = nullptr;             // the goal's main picture
    UIImage* m_Icon = nullptr;              // optional overlay picture
    UIText* m_LabelQuantity = nullptr;      // the number still needed, as shown
    std::optional<MapObject> m_MapObject;   // the goal's kind; empty: no goal in this slot
    GameObject* m_EffectCollect = nullptr;  // landing effect (deactivates itself)
    GameObject* m_Tick = nullptr;           // shown instead of the number once met
    int m_Quantity = 0;                     // pieces still needed (logical count), never below 0
    int m_HP = 1;                           // the goal entry's HP; selects the balloon kind for BALLOON goals
    int m_QuantityText = 0;                 // the number shown; trails m_Quantity by the flights in the air
    int m_EarnThisTurn = 0;                 // pieces counted since the last refill

    // Fills the slot: main picture at its native size, the overlay (shown at
    // its native size when given, hidden otherwise), the shown count.
    void Setup(const std::string& main, const std::string& overlay, int quantity);
    // A flight landed (or a goal piece was counted without one): the shown
    // count goes down; the first landing while the effect is idle plays the
    // collect sound and the effect.
    void EatText();
    // Shows m_QuantityText, or the tick when it is 0 or less.
    void RefreshLabel();

    // Where flights aim: the slot's picture in world space (through the main
    // camera for a slot on a canvas).
    Vector3 TargetPosition() const;
};
