/*
 * Sets the text of a label through the UIText on its object, looked up when first needed.
 */
#include "ui/UILabel.h"

#include "platform/UI.h"

void UILabel::Start() {
    if (!m_Text) m_Text = gameObject()->GetComponent<UIText>();
}

void UILabel::SetTextLabel(const std::string& text) {
    if (!m_Text) m_Text = gameObject()->GetComponent<UIText>();
    if (m_Text) m_Text->text = text;
}
