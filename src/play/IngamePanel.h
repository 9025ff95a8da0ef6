#pragma once
// The top panel of the level screen, built in code on a UI canvas for a
// portrait phone: the moves badge, the goal tray with its slots (picture,
// overlay, number, tick and landing effect), the star bar with its three marks
// and the level plate. It is the play scene's popup PopupIngame: its root is a
// direct child of the canvas carrying a UIPopup, built closed like every
// popup of a scene.
#include "platform/GameObject.h"

class UIOrder;
class UIStarBar;

// Builds the panel on `canvas` (an object with a Canvas) and returns its
// goals panel. The star bar is a UIStarBar under the same root.
UIOrder* BuildIngamePanel(GameObject* canvas);

// The star bar of a panel built by BuildIngamePanel (nullptr for another panel).
UIStarBar* StarBarOf(const UIOrder* panel);
// The level screen's star bar: the goals panel's, else the first in the
// scene; nullptr when the scene has none.
UIStarBar* LevelStarBar();

// The short flash on a goal slot when a flight lands: it grows and fades, then
// switches itself off so that the next landing sounds again.
class SlotLandingEffect : public Component {
public:
    float m_Lifetime = 0.4f;

    void OnEnable() override;
    void Update() override;

private:
    float m_Time = 0;
    void Apply();
};
