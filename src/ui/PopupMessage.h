#pragma once
// Two general-purpose popups: a titled message, and a yes/no question. Their
// texts are written just before they open (PlayScene::ShowMessage,
// PlayScene::ShowMessageConfirm).
#include <string>

#include "platform/GameObject.h"

class UIText;

enum class POPUP_MESSAGE_TYPE { Normal = 0 };

class PopupMessage : public Component {
public:
    UIText* m_Title = nullptr;
    UIText* m_Content = nullptr;

    void Setup(const std::string& title, const std::string& content);
};

class PopupConfirm : public Component {
public:
    UIText* m_LabelTitle = nullptr;
    UIText* m_LabelDescription = nullptr;
    UIText* m_LabelYes = nullptr;
    UIText* m_LabelNo = nullptr;
    POPUP_MESSAGE_TYPE m_Type = POPUP_MESSAGE_TYPE::Normal;

    void Setup(const std::string& title, const std::string& content, const std::string& ok, const std::string& no,
               POPUP_MESSAGE_TYPE type);
    // The yes button: a plain question closes.
    void OnYes();
};
