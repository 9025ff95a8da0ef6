/*
 * Builds a full-screen layer once and then keeps it in step with its controller. The open and
 * close buttons only pass requests to the controller; they never switch the panel themselves.
 * LateUpdate polls the controller, fills in the games when the list is there, and shows or hides
 * the panel and the home screen button to match. The open-or-closed state thus lives in one place,
 * whether a button or the UIHooks closing hook changed it.
 */
#include "ui/CrossPromotionPanel.h"

#include "platform/UI.h"
#include "services/CrossPromotion.h"
#include "ui/PopupLayout.h"
#include "ui/UIHooks.h"

using namespace PopupLayout;

namespace {
// Build places slot i at (i - 1) * 260, which centres exactly three; another count needs another
// offset.
constexpr int kSmallSlots = 3;

void OpenPage(const std::string& link) { UIHooks::Get().OpenURL(link); }
}  // namespace

// The component sits on the root, while hiding applies to its Panel child, so LateUpdate keeps
// running with the panel closed. A null homeScreen just leaves out the open button.
CrossPromotionPanel* CrossPromotionPanel::Build(GameObject* canvas, GameObject* homeScreen,
                                                CrossPromotion* controller) {
    GameObject* root = CreateUIObject("CrossPromotion", canvas);
    UIRect::Of(root)->StretchToParent();
    auto* panel = root->AddComponent<CrossPromotionPanel>();
    panel->m_Controller = controller;

    if (homeScreen) {
        panel->m_OpenButton = RoundButton(homeScreen, "ButtonMoreGames", "orange", "icon_plus", {0, 0}, 150);
        UIRect::Of(panel->m_OpenButton->gameObject())->Place({1, 1}, {-36, -210}, {150, 156});
        panel->m_OpenButton->AddListener([panel] {
            if (panel->m_Controller) panel->m_Controller->Show();
        });
        panel->m_OpenButton->gameObject()->SetActive(false);
    }

    GameObject* shown = CreateUIObject("Panel", root);
    UIRect::Of(shown)->StretchToParent();
    panel->m_Panel = shown;
    UIImage* dim = FullImage(shown, "Dim", "popup_dim");
    dim->gameObject()->AddComponent<Button>()->pressedScale = 1;  // nothing under it takes taps
    UIImage* frame = Image(shown, "Frame", "popup_frame", {0, 0}, {920, 1320});
    Slice(frame, 112, 112, 112, 112);
    frame->raycastTarget = false;
    GameObject* f = frame->gameObject();
    UIImage* ribbon = Image(f, "Ribbon", "popup_title_ribbon_gold", {0, 640}, {760, 190});
    ribbon->raycastTarget = false;
    UIText* title = Text(ribbon->gameObject(), "Title", "MORE GAMES", 76, {0, 12}, {600, 120}, Color::White(), true);
    Stroke(title, UIColors::Hex(UIColors::kInk), UIColors::Hex(UIColors::kInk, 0.5f));
    panel->m_Close = CloseButton(f, "Close", {410, 610}, 120);
    panel->m_Close->AddListener([panel] {
        if (panel->m_Controller) panel->m_Controller->Close();
    });

    // The large game.
    UIImage* inner = Image(f, "Large", "popup_inner_panel", {0, 250}, {760, 560});
    Slice(inner, 40, 40, 40, 40);
    inner->raycastTarget = false;
    panel->m_LargePicture = Image(inner->gameObject(), "Picture", "", {0, 70}, {280, 280});
    panel->m_LargePicture->preserveAspect = true;
    panel->m_LargePicture->raycastTarget = false;
    panel->m_LargeName = Text(inner->gameObject(), "Name", "", 60, {0, -110}, {680, 80},
                              UIColors::Hex(UIColors::kTextOnCream), true);
    panel->m_LargePlay = CandyButton(inner->gameObject(), "Play", "green", {0, -210}, {380, 120}, "PLAY", 56);

    // The small ones, side by side.
    for (int i = 0; i < kSmallSlots; ++i) {
        GameObject* slot = Element(f, "Small" + std::to_string(i), {float(i - 1) * 260, -200}, {240, 300});
        UIImage* back = FullImage(slot, "Back", "popup_inner_panel");
        Slice(back, 40, 40, 40, 40);
        // The button is on Back, a child of the slot, so Fill reaches the slot through the
        // button's parent.
        Button* b = back->gameObject()->AddComponent<Button>();
        UIImage* pic = Image(slot, "Picture", "", {0, 40}, {170, 170});
        pic->preserveAspect = true;
        pic->raycastTarget = false;
        Text(slot, "Name", "", 34, {0, -100}, {230, 90}, UIColors::Hex(UIColors::kTextOnCream), true);
        panel->m_Small.push_back(b);
    }

    panel->m_More = CandyButton(f, "More", "blue", {0, -490}, {560, 140}, "MORE GAMES", 56);
    shown->SetActive(false);
    // Looks the controller up at call time and captures nothing, so it holds no pointer that could
    // go stale. It returns false when no controller exists or when Close does.
    UIHooks::Get().closeCrossPromotion = [] {
        CrossPromotion* c = CrossPromotion::Existing();
        return c && c->Close();
    };
    return panel;
}

void CrossPromotionPanel::OnDestroy() { UIHooks::Get().closeCrossPromotion = nullptr; }

// Copies the list into the widgets once. Without a list it returns with m_Filled still false, so
// LateUpdate tries again on its next call; changes to the list after a successful fill are not
// picked up.
void CrossPromotionPanel::Fill() {
    const auto& list = m_Controller->List();
    if (!list) return;
    m_Filled = true;
    m_LargePicture->sprite = list->large.picture;
    m_LargeName->text = list->large.name;
    // Copied because the listener outlives this call and must not depend on the controller's list.
    const std::string largeLink = list->large.link;
    m_LargePlay->onClick.RemoveAllListeners();
    m_LargePlay->AddListener([largeLink] { OpenPage(largeLink); });
    for (size_t i = 0; i < m_Small.size(); ++i) {
        GameObject* slot = m_Small[i]->gameObject()->parent();
        const bool used = i < list->small.size();
        // With two small games, slots 0 and 1 show and slot 2 is hidden; a fourth game would have
        // no slot.
        slot->SetActive(used);
        if (!used) continue;
        const PromotedApp& app = list->small[i];
        // The child names must match those given in Build.
        slot->Find("Picture")->GetComponent<UIImage>()->sprite = app.picture;
        slot->Find("Name")->GetComponent<UIText>()->text = app.name;
        const std::string link = app.link;
        m_Small[i]->onClick.RemoveAllListeners();
        m_Small[i]->AddListener([link] { OpenPage(link); });
    }
    const std::string moreLink = list->more.link;
    m_More->onClick.RemoveAllListeners();
    m_More->AddListener([moreLink] { OpenPage(moreLink); });
}

void CrossPromotionPanel::LateUpdate() {
    if (!m_Controller) return;
    if (!m_Filled) Fill();
    const bool showing = m_Controller->IsShowing();
    if (m_Panel && m_Panel->activeSelf() != showing) m_Panel->SetActive(showing);
    if (m_OpenButton) {
        const bool offered = m_Controller->CanShow() && !showing;
        if (m_OpenButton->gameObject()->activeSelf() != offered) m_OpenButton->gameObject()->SetActive(offered);
    }
}
