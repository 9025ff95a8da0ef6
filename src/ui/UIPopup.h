#pragma once
#include <memory>

#include "platform/GameObject.h"
#include "ui/UIEnums.h"

class Animator;
class AnimationSet;
class UICanvas;

// The result popup tells the framework which way it opens ("ShowWin" after a
// win); the component implementing this sits on the popup's object.
class IResultPopup {
public:
    virtual ~IResultPopup() = default;
    virtual bool IsWin() const = 0;
};

// The level-info popup hears when the framework closes it (it hides its chest).
class ILevelInfoPopup {
public:
    virtual ~ILevelInfoPopup() = default;
    virtual void OnClose() = 0;
};

// The root of one popup. It opens and closes through the animator on its
// object: the trigger "Show" (or "ShowWin" for a won result) to open, "Hide"
// to close, and the popup switches itself off once the animator reaches the
// state "End". Without an (enabled) animator, and always for the main menu, it
// opens and closes at once.
class UIPopup : public Component {
public:
    PopupName m_PopUpName = PopupName::PopupSetting;
    Animator* m_Anim = nullptr;  // found on the same object
    bool DontRestoreTouch = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnShow();
    void OnHide();

    // The animations a popup gets when its scene has none of its own: a quick
    // pop in ("Show", "ShowWin"), a shrink and fade out ("Hide"), then "End".
    static std::shared_ptr<const AnimationSet> DefaultAnimationSet();
    // The popup state machine every popup animation set shares: the triggers
    // "Show", "ShowWin", "Hide" and the final state "End".
    static void AddPopupStates(AnimationSet& set);

private:
    friend class UICanvas;
    Animator* Anim();
    uint64_t m_AnimLookedAt = ~uint64_t(0);  // componentsAdded() when Anim() last found none
    UICanvas* m_Canvas = nullptr;            // the canvas that collected it
};
