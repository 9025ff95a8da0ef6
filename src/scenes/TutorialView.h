#pragma once
// The tutorial overlay on the interface canvas: a dark veil over the whole
// screen with windows cut where the step lets the player act (the allowed
// cells, the pre-boost button, the goals panel), a glowing frame around each
// window, a pointing hand that bobs over the cell or button to press, and the
// step's panel with its words, above or below the window, wherever the
// window leaves room.
//
// It only draws: which step shows, which masks are on and which cells are
// allowed is the TutorialManager's, read every frame.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

class Board;
class Camera;
class TutorialManager;
class UIImage;

class TutorialView : public Component {
public:
    TutorialManager* m_Manager = nullptr;
    Board* m_Board = nullptr;       // the board whose cells are shown (its camera draws them)
    Camera* m_Camera = nullptr;     // the board's camera
    GameObject* m_Goals = nullptr;  // the goals panel, for the goals explanation

    GameObject* m_Hand = nullptr;
    GameObject* m_CellsFrame = nullptr;   // the frame around the allowed cells
    GameObject* m_GoalsFrame = nullptr;   // = the manager's mask over the goals
    GameObject* m_ButtonHole = nullptr;   // = the manager's mask over the pre-boost button
    GameObject* m_TargetRing = nullptr;   // = the ring over the special to fire / the bomb's cell
    GameObject* m_Veils = nullptr;        // parent of the veil pieces
    GameObject* m_PanelTut1 = nullptr;    // the goals explanation's full-screen panel
    GameObject* m_PanelButton = nullptr;  // its button

    void LateUpdate() override { Layout(); }
    // Places everything for the state read now (also called by the gallery).
    void Layout();

    // Builds the overlay under `canvas`, fills the manager's panels and masks
    // and returns the view (on the overlay root, which starts hidden).
    static TutorialView* Build(GameObject* canvas, TutorialManager* manager);

    // The window around cells x0..x1, y0..y1, in the overlay's units.
    Rect CellsRect(int x0, int y0, int x1, int y1) const;

private:
    Rect ScreenToLocal(Rect screen) const;
    float LocalPerPixel() const;
    Rect Snap(Rect r) const;
    Vector2 WorldToLocal(Vector3 world) const;
    void PlaceVeils(const std::vector<Rect>& holes, Rect all, const std::vector<Rect>& extra);
    void Place(GameObject* g, Rect r);
    std::vector<UIImage*> m_VeilPieces;
};
