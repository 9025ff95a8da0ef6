/*
 * Opens and closes a popup by firing animator triggers, and switches its object off once the
 * closing animation is over. OnShow and OnHide choose between a trigger and a plain switch, and
 * Update watches for the final state. All three ask Anim(), which searches again if Awake came too
 * early.
 */
#include "ui/UIPopup.h"

#include "platform/Animation.h"
#include "ui/UICanvas.h"

void UIPopup::Awake() { m_Anim = gameObject()->GetComponent<Animator>(); }

Animator* UIPopup::Anim() {
    // Objects built in code may get their animator after the popup.
    if (!m_Anim && gameObject()->componentsAdded() != m_AnimLookedAt) {
        // Noted before the search, so a failed search is repeated only after the count has
        // changed, not on every Update.
        m_AnimLookedAt = gameObject()->componentsAdded();
        m_Anim = gameObject()->GetComponent<Animator>();
    }
    return m_Anim;
}

void UIPopup::OnShow() {
    // Must come before the trigger: an animator that starts over on activation drops the triggers
    // set until then.
    gameObject()->SetActive(true);
    Animator* anim = Anim();
    if (anim && anim->enabled() && m_PopUpName != PopupName::PopupMainMenu) {
        auto* result = gameObject()->GetComponent<IResultPopup>();
        bool win = m_PopUpName == PopupName::PopupResult && result && result->IsWin();
        anim->SetTrigger(win ? "ShowWin" : "Show");
    }
}

void UIPopup::OnHide() {
    Animator* anim = Anim();
    if (anim && anim->enabled() && m_PopUpName != PopupName::PopupMainMenu)
        anim->SetTrigger("Hide");  // stays up until the animation reaches "End"
    else
        gameObject()->SetActive(false);
}

void UIPopup::Update() {
    if (Animator* anim = Anim(); anim && anim->GetCurrentStateName() == "End") gameObject()->SetActive(false);
}

void UIPopup::OnDestroy() {
    if (m_Canvas) m_Canvas->Forget(this);
    // Cleared so that a second call does not reach the canvas again.
    m_Canvas = nullptr;
}

void UIPopup::AddPopupStates(AnimationSet& set) {
    // Idle until opened; "Show"/"ShowWin" play into Open; "Hide" plays into
    // End, where the popup switches itself off.
    set.controller.State("Idle")
        .State("Show", "Show", false, "Open")
        .State("ShowWin", "ShowWin", false, "Open")
        .State("Open")
        .State("Hide", "Hide", false, "End")
        .State("End")
        .AnyState("Show", "Show")
        .AnyState("ShowWin", "ShowWin")
        .AnyState("Hide", "Hide");
}

std::shared_ptr<const AnimationSet> UIPopup::DefaultAnimationSet() {
    // Built on the first call and shared from then on, hence const. A win grows from 0.3 over 0.6
    // s, a plain opening from 0.7 over 0.25 s.
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "popup_default";
        s->AddClip("Show")
            .Scale("", 0, {0.7f, 0.7f}, Ease::OutBack)
            .Scale("", 0.25f, {1, 1})
            .Alpha("", 0, 0, Ease::OutQuad)
            .Alpha("", 0.15f, 1);
        s->AddClip("ShowWin")
            .Scale("", 0, {0.3f, 0.3f}, Ease::OutElastic)
            .Scale("", 0.6f, {1, 1})
            .Alpha("", 0, 0, Ease::OutQuad)
            .Alpha("", 0.2f, 1);
        s->AddClip("Hide")
            .Scale("", 0, {1, 1}, Ease::InBack)
            .Scale("", 0.2f, {0.7f, 0.7f})
            .Alpha("", 0, 1, Ease::InQuad)
            .Alpha("", 0.2f, 0);
        AddPopupStates(*s);
        return s;
    }();
    return set;
}
