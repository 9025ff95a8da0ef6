#pragma once
// One cell button of the editor's grid: the cell's record and what the button
// shows (piece icon, upper-layer icon, bottom marking, the count-down and
// colour-change markers, and whether the cell is part of the board).
#include <string>

#include "level/MapInfo.h"
#include "platform/Math.h"

class METile {
public:
    // Pictures shown; "" shows nothing.
    std::string m_Object;         // the piece
    std::string m_UpperObject;    // the layer on top
    std::string m_TileSprite;     // the checkerboard background
    std::string m_BottomObject;   // the marking under the cell
    bool m_TileShown = true;      // false: a hole in the board's shape
    bool m_TextCooldown = false;  // the count-down marker
    bool m_ChangeColor = false;   // the colour-change marker
    MapObject m_MapObject;
    Vector2 m_Position{};  // where CreateTileMap placed the button (world units)

    // Applies the editor's selected tool to this cell.
    void OnClick2();
    // The piece and upper-layer icons.
    void SetSprite(const std::string& piece, const std::string& upper);
    void Show() { m_TileShown = true; }
    void Hide() { m_TileShown = false; }
    // A fresh record (its x and y, enabled, all else zero), shown, icons cleared.
    void Reset();
};
