/*
 * Turns a click into a call on the UI manager or on one of the UIHooks, chosen by m_ButtonName.
 * Start ties OnClick to the Button on the same object, and OnClick plays the sound and then
 * dispatches. Leaving a level takes two clicks: the home or retry button swaps the pause popup for
 * the lose-life popup and stores a home type, which the confirm button reads back.
 */
#include "ui/UIButton.h"

#include "platform/Log.h"
#include "platform/UI.h"
#include "ui/SoundManager.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

void UIButton::Start() {
    // A second listener would run OnClick twice for one click. m_Wired is set only once a Button
    // is found, so a later Start can still wire an object that had none.
    if (m_Wired) return;
    if (auto* button = gameObject()->GetComponent<Button>()) {
        m_Wired = true;
        button->AddListener([this] { OnClick(); });
    }
}

void UIButton::OnClick() {
    SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
    UIManager* ui = UIManager::Instance();
    const UIHooks& hooks = UIHooks::Get();
    switch (m_ButtonName) {
        case ButtonName::ButtonSetting: ui->ShowPopup(PopupName::PopupSetting); break;
        case ButtonName::ButtonClose: {
            GameObject* parent = gameObject()->parent();
            UIPopup* popup = parent ? parent->GetComponent<UIPopup>() : nullptr;
            // The request goes by name, so the popup closed is the first of that name on the
            // current canvas.
            if (popup)
                ui->HidePopup(popup->m_PopUpName);
            else
                Log::Warning("Close button " + gameObject()->name + " is not a direct child of a popup");
            break;
        }
        case ButtonName::ButtonStart: hooks.PlayLevel(); break;
        case ButtonName::ButtonHome:
            ui->HidePopup(PopupName::PopupPause);
            ui->ShowPopup(PopupName::PopupLoseLife);
            hooks.SetHomeType(0);
            break;
        case ButtonName::ButtonPause: ui->ShowPopup(PopupName::PopupPause); break;
        case ButtonName::ButtonShop: ui->ShowPopup(PopupName::PopupShop); break;
        case ButtonName::ButtonRate: ui->OpenStorePage(); break;
        case ButtonName::ButtonQuit: ui->ExitGame(); break;
        case ButtonName::ButtonAddLife: hooks.AddLifeWithAds(true); break;
        case ButtonName::ButtonAdsPreboost: hooks.LoadScene("LevelEditor"); break;
        case ButtonName::ButtonHomeRetry:
            ui->HidePopup(PopupName::PopupPause);
            ui->ShowPopup(PopupName::PopupLoseLife);
            hooks.SetHomeType(1);
            break;
        case ButtonName::ButtonHomeConfirm:
            ui->HidePopup(PopupName::PopupLoseLife);
            // ButtonHome stored 0, which gives showLevelInfo = false; ButtonHomeRetry stored 1,
            // which gives true.
            hooks.OnHome(false, hooks.GetHomeType() != 0);
            break;
        case ButtonName::ButtonPolicy: hooks.OpenURL(hooks.PrivacyPolicyLink()); break;
        // The rest get their behaviour from handlers wired on the popups themselves.
        case ButtonName::ButtonSound:
        case ButtonName::ButtonMusic:
        case ButtonName::ButtonVibrate:
        case ButtonName::ButtonRetry:
        case ButtonName::ButtonLeaderboard:
        case ButtonName::ButtonMainMenu:
        case ButtonName::ButtonResume:
        case ButtonName::ButtonShare: break;
    }
}
