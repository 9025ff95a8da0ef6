/*
 * Draws the hearts once as the popup opens, then checks the way out every frame and rewrites the
 * wording only when it changed.
 */
#include "ui/PopupLoseLife.h"

#include "platform/UI.h"
#include "ui/UIHooks.h"

void PopupLoseLife::OnEnable() {
    ShowLives(m_Lives ? m_Lives() : 0);
    // Forgets the type last shown, so the call below writes the wording afresh.
    m_ShownType = -1;
    LateUpdate();
}

void PopupLoseLife::ShowLives(int lives) {
    // With 3 lives and five hearts, indices 0 to 2 are whole, 3 and 4 are broken, and the label
    // goes to index 3. With 5 lives nothing is broken and the label hides.
    for (size_t i = 0; i < m_ListHeart.size(); ++i)
        if (UIImage* heart = m_ListHeart[i]) heart->sprite = lives < int(i) + 1 ? m_LifeBreakSprite : m_LifeSprite;
    if (!m_LabelLose) return;
    // On the first broken heart: the one this attempt costs.
    const bool onHeart = lives >= 0 && lives < int(m_ListHeart.size()) && m_ListHeart[size_t(lives)];
    m_LabelLose->SetActive(onHeart);
    if (!onHeart) return;
    Vector2 at = UIRect::Of(m_ListHeart[size_t(lives)]->gameObject())->anchoredPosition;
    UIRect::Of(m_LabelLose)->anchoredPosition = at + m_LabelOffset;
}

void PopupLoseLife::LateUpdate() {
    const int type = UIHooks::Get().GetHomeType();
    if (type == m_ShownType) return;
    m_ShownType = type;
    const bool retry = type != 0;
    if (m_Title) m_Title->text = retry ? "RETRY LEVEL?" : "QUIT LEVEL?";
    if (m_ConfirmLabel) m_ConfirmLabel->text = retry ? "RETRY" : "QUIT";
    if (m_Question)
        m_Question->text = retry ? "Start the level again?\nThe life you used is lost."
                                 : "Leave the level?\nThe life you used is lost.";
}
