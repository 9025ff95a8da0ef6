#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "ui/UIEnums.h"

class UIPopup;

// A canvas of popups. Its popups are its direct children that carry a UIPopup;
// the ones open are kept in the order they were opened, so that the back key
// (escape) closes the top one, or does what that popup wants instead.
//
// Classes deriving from it that override Update call UICanvas::Update (the
// back key); those overriding OnDestroy call UICanvas::OnDestroy.
class UICanvas : public Component {
public:
    std::vector<UIPopup*> m_ListUIPopup;  // every popup of the canvas, in child order
    UIState m_UIState = UIState::Intro;
    std::vector<UIPopup*> m_ListPopupOpening;  // open popups, last = top

    // Registers the canvas with the UI manager (it receives every popup call
    // from now on) and collects its popups.
    void Init();

    // Opens the first popup of that name, unless it is open already, or it is
    // the pause popup while the board does not take input.
    void ShowPopup(PopupName name);
    // Closes the first popup of that name when its object is active.
    void HidePopup(PopupName name);
    UIPopup* GetPopup(PopupName name) const;
    bool IsOpen(PopupName name) const;
    // Whether the back key closes `name` when it is on top; for the main menu
    // and the in-game panel it opens the settings or the pause popup instead.
    bool CanBack(PopupName name);

    void Update() override;
    void OnDestroy() override;

    // A popup made after the canvas registered (the level screen's panel,
    // built when the first level is played) joins its popups.
    void AddPopup(UIPopup* popup);
    // A popup going away leaves the lists.
    void Forget(UIPopup* popup);
};

// The canvas of a scene other than the play scene; registers when it starts.
class PopupMangager : public UICanvas {
public:
    void Start() override { Init(); }
};
