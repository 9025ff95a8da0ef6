#pragma once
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
