/*
 * Copies the given texts into the labels; the question also keeps its type, which decides what its
 * yes button does.
 */
#include "ui/PopupMessage.h"

#include "platform/UI.h"
#include "ui/UIManager.h"

namespace {
// An unset label is skipped, so a popup may do without some of them.
void Write(UIText* label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void PopupMessage::Setup(const std::string& title, const std::string& content) {
    Write(m_Title, title);
    Write(m_Content, content);
}

void PopupConfirm::Setup(const std::string& title, const std::string& content, const std::string& ok,
                         const std::string& no, POPUP_MESSAGE_TYPE type) {
    Write(m_LabelTitle, title);
    Write(m_LabelDescription, content);
    Write(m_LabelYes, ok);
    Write(m_LabelNo, no);
    m_Type = type;
}

void PopupConfirm::OnYes() {
    switch (m_Type) {
        // The popup only hides; the answer is not passed on.
        case POPUP_MESSAGE_TYPE::Normal: UIManager::Instance()->HidePopup(PopupName::PopupConfirm); break;
    }
}
