#pragma once
// The visual of one board cell and the layers that lie on it: the upper layer
// (bubble or basket) over the piece, the bottom marking (finish line, portal
// entry or exit) under it, and the pieces of the board background that join
// enabled neighbours and turn the outline at corners. The game logic reads
// the cell's upper and bottom types from here.
#include "level/LevelTypes.h"
#include "platform/GameObject.h"
#include "platform/Sequence.h"

class SpriteRenderer;

class TileObject : public Component {
public:
    SpriteRenderer* m_Upper = nullptr;   // bubble or basket picture
    SpriteRenderer* m_Bottom = nullptr;  // finish-line marking
    GameObject* m_PortalIn = nullptr;    // portal entry marker
    GameObject* m_PortalOut = nullptr;   // portal exit marker
    OBJECT_UPPER_TYPE m_UpperType = OBJECT_UPPER_TYPE::NONE;
    OBJECT_BOTTOM_TYPE m_BottomType = OBJECT_BOTTOM_TYPE::NONE;
    GameObject* m_Bonus1 = nullptr;  // joins the background toward the lower neighbour
    GameObject* m_Bonus2 = nullptr;  // ... toward the right neighbour
    GameObject* m_Rect1 = nullptr;   // outline corner pieces: upper-left,
    GameObject* m_Rect2 = nullptr;   // upper-right,
    GameObject* m_Rect3 = nullptr;   // lower-right,
    GameObject* m_Rect4 = nullptr;   // lower-left
    int m_OutX = 0;                  // a portal entry's exit cell
    int m_OutY = 0;

    // The whole cell visual on or off.
    void Show();
    void Hide();
    // Upper and bottom types back to NONE (the pictures stay as they are) and
    // any delayed layer change or squash still pending is dropped.
    void Reset();
    // Sets the upper layer, after `delay` seconds when `changeSpriteDelay`.
    void SetupUpper(OBJECT_UPPER_TYPE upperType, bool changeSpriteDelay = false, float delay = 0);
    void SetupBottom(OBJECT_BOTTOM_TYPE bottomType);
    // Shows the joining and corner pieces that the enabled neighbours of cell
    // (x, y) call for (the board's grid must exist).
    void SetupBorder(int x, int y);
    // Squashes the upper picture once, after a random wait of up to 1 s when `needWait`.
    void BubbleAnim(bool needWait);

    // A cell visual built in code for cells `tileSize` world units apart: the
    // background panel, the joining and corner pieces, the bottom marking,
    // the portal markers and the upper layer, each with its picture from the
    // art catalogue. Its layers start as NONE and the optional pieces hidden.
    static GameObject* MakeTemplate(float tileSize);

    // Sorting of the cell's parts (the pieces draw on "Default" between the
    // cell and its upper layer).
    static constexpr const char* kCellLayer = "Background";
    static constexpr int kPanelOrder = 1;
    static constexpr int kJoinOrder = 2;
    static constexpr int kMarkOrder = 3;
    static constexpr const char* kUpperLayer = "Board";

private:
    void ApplyUpper(OBJECT_UPPER_TYPE upperType);
    Co coSetupUpper(OBJECT_UPPER_TYPE upperType, float delay);
    Co coBubbleAnim(bool needWait);
};
