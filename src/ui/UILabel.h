#pragma once
#include <string>

#include "platform/GameObject.h"
#include "ui/UIEnums.h"

class UIText;

// A text of the interface with a role name.
class UILabel : public Component {
public:
    LabelName m_LabelName = LabelName::LabelScore;
    UIText* m_Text = nullptr;  // the text on the same object, found when it starts

    void Start() override;
    void SetTextLabel(const std::string& text);
};
