/*
 * Lays out a number as a row of digit sprites that are made once and then reused. Create builds
 * the hidden digit children, SetScore picks their pictures, measures them and places them in world
 * space, and Update copies the own renderer's colour onto them. Without an own renderer the digits
 * keep the colours they have.
 */
#include "pieces/ScoreText.h"

#include "pieces/PictureLists.h"
#include "platform/Render.h"

void ScoreText::SetScore(int score) {
    if (score < 0) return;
    for (SpriteRenderer* r : m_Characters)
        if (r) r->SetEnabled(false);
    const std::string digits = std::to_string(score);
    // Digits beyond the available positions are left out from the right: 1234 with three positions
    // shows 123.
    const size_t shown = std::min(digits.size(), m_Characters.size());
    std::vector<float> widths(shown, 0.f);
    float total = 0;
    for (size_t i = 0; i < shown; ++i) {
        SpriteRenderer* r = m_Characters[i];
        if (!r) continue;
        const int d = digits[i] - '0';
        if (size_t(d) < m_SpriteList.size()) r->sprite = m_SpriteList[size_t(d)];
        r->SetEnabled(true);
        // Read after the new picture is set, and scaled to a world width because the second pass
        // sets world positions.
        widths[i] = r->BaseSize().x * r->transform().lossyScale().x;
        total += widths[i];
    }
    const Vector3 origin = transform().position();
    // Two digits 0.4 and 0.6 wide give x = -0.5 at the start; their centres land at -0.3 and 0.2
    // when the first is neither 1 nor 7.
    float x = -total / 2;
    for (size_t i = 0; i < shown; ++i) {
        SpriteRenderer* r = m_Characters[i];
        if (!r) continue;
        r->transform().SetPosition(Vector3{origin.x + x + widths[i] / 2, origin.y, origin.z});
        x += widths[i];
        if (digits[i] == '1') x -= kTightAfterOne;
        if (digits[i] == '7') x -= kTightAfterSeven;
    }
}

void ScoreText::SetLayer(const std::string& name, int num) {
    for (SpriteRenderer* r : m_Characters) {
        if (!r) continue;
        r->sortingLayerName = name;
        r->sortingOrder = num;
    }
}

void ScoreText::Start() {
    if (!m_Renderer) m_Renderer = gameObject()->GetComponent<SpriteRenderer>();
}

void ScoreText::Update() {
    if (!m_Renderer) return;
    for (SpriteRenderer* r : m_Characters)
        if (r) r->color = m_Renderer->color;
}

ScoreText* ScoreText::Create(GameObject* parent, int positions, const char* layer, int order) {
    GameObject* g = GameObject::Create("ScoreText", parent);
    auto* text = g->AddComponent<ScoreText>();
    text->m_SpriteList = PictureLists::Get().List("ScoreText.m_SpriteList");
    if (text->m_SpriteList.empty())
        for (int d = 0; d < 10; ++d) text->m_SpriteList.push_back("digit_" + std::to_string(d));
    for (int i = 0; i < positions; ++i) {
        GameObject* digit = GameObject::Create("Digit " + std::to_string(i), g);
        auto* r = digit->AddComponent<SpriteRenderer>();
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        // Hidden until SetScore needs this position.
        r->SetEnabled(false);
        text->m_Characters.push_back(r);
    }
    return text;
}
