#pragma once
#include <string>

#include "platform/GameObject.h"
#include "ui/UIEnums.h"

// A button of the interface that does one of the generic jobs named by
// m_ButtonName. Every click plays the click sound first.
class UIButton : public Component {
public:
    ButtonName m_ButtonName = ButtonName::ButtonSound;

    // Wires OnClick to the Button on the same object.
    void Start() override;
    void OnClick();

private:
    bool m_Wired = false;
};

// The name of a button that does an operation of its own popup or scene
// rather than one of the generic jobs: "PopupResult.OnNext",
// "PopupLevelInfo.OnClose". Scripts and the game driver press buttons by it.
class ButtonOperation : public Component {
public:
    std::string m_Name;
};
