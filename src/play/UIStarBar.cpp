#include "play/UIStarBar.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
// Every star bar that exists, in or out of the scene.
std::vector<UIStarBar*>& Existing() {
    static std::vector<UIStarBar*> all;
    return all;
}
}  // namespace

UIStarBar::UIStarBar() { Existing().push_back(this); }

UIStarBar::~UIStarBar() { std::erase(Existing(), this); }

UIStarBar* UIStarBar::FindInScene() {
    const std::vector<UIStarBar*>& all = Existing();
    if (all.size() > 1) return GameObject::FindObjectOfType<UIStarBar>();
    if (all.empty() || !all[0]->gameObject()) return nullptr;
    // The only one is found if its topmost object is one of the scene's roots
    // (an object on its way out has been taken off the scene already).
    const GameObject* top = all[0]->gameObject();
    while (top->parent()) top = top->parent();
    for (const auto& root : GameObject::Roots())
        if (root.get() == top) return all[0];
    return nullptr;
}

void UIStarBar::Setup(int star1, int star2, int star3) {
    effectShowed = false;
    state = 0;
    SetFill(0);
    m_StarScore = {star1, star2, star3};
    // The marks of the previous level go dark again: the bar only moves
    // forward within one level.
    for (GameObject* mark : m_StarBar)
        if (mark) mark->SetActive(false);
}

void UIStarBar::SetFill(float value) {
    m_Fill = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
    if (m_ImageProg) m_ImageProg->fillAmount = m_Fill;
}

void UIStarBar::Light(size_t mark) {
    if (mark < m_StarBar.size() && m_StarBar[mark]) m_StarBar[mark]->SetActive(true);
}

void UIStarBar::Update() {
    if (!Board::HasInstance()) return;
    const int score = Board::Instance()->m_Score;
    const int k = std::clamp(state, 0, 2);
    const int threshold = m_StarScore[size_t(k)];
    // Measured from a score of 0. A threshold of 0 is passed by any score above 0.
    float r = threshold > 0 ? float(score) / float(threshold) : (score > 0 ? 1.f : 0.f);
    float target = 0;
    switch (k) {
        case 0: target = r * s1; break;
        case 1: target = s1 + r * (s2 - s1); break;
        default: target = s1 + s2 + r * (s3 - s2 - s1); break;
    }
    SetFill(Mathf::Lerp(m_Fill, target, Time::deltaTime * m_UpSpeed));
    if (r < 1) return;
    switch (k) {
        case 0:
            Light(0);
            state = 1;
            break;
        case 1:
            Light(1);
            state = 2;
            break;
        default:
            if (!effectShowed) {
                effectShowed = true;
                Light(2);
            }
            break;
    }
}
