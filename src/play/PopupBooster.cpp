/*
 * Shows one booster picture at a time and animates the panel. Setup and OnEnable both set m_Time
 * back to zero, and Update derives the pop-in and the breathing from that one clock.
 */
#include "play/PopupBooster.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Time.h"
#include "platform/UI.h"

void PopupBooster::Setup(BOOSTER_TYPE type) {
    for (size_t i = 0; i < m_ListBooster.size(); ++i)
        if (m_ListBooster[i]) m_ListBooster[i]->SetActive(int(i) == int(type) - 1);
    m_Time = 0;
}

Vector3 PopupBooster::GetBoostPos(BOOSTER_TYPE type) const {
    // Type 1 is entry 0. A type outside the list, or one with a null entry, falls back to the
    // panel's own rectangle.
    const int i = int(type) - 1;
    GameObject* picture = i >= 0 && i < int(m_ListBooster.size()) ? m_ListBooster[size_t(i)] : nullptr;
    const Rect r = UIRect::Of(picture ? picture : gameObject())->ScreenRect();
    const Vector3 screen{r.x + r.width / 2, r.y + r.height / 2, 0};
    Camera* camera = Camera::main;
    if (!camera) return screen;
    Vector3 world = camera->ScreenToWorldPoint(screen);
    world.z = 0;
    return world;
}

void PopupBooster::OnEnable() {
    m_Time = 0;
    transform().localScale = Vector3{0.85f, 0.85f, 1};
}

void PopupBooster::Update() {
    // The panel pops in, and its picture breathes while the booster waits for a cell.
    m_Time += Time::deltaTime;
    // Reaches 1 after 0.15 s: at 0.075 s it is 0.5, which makes the panel's scale 0.925.
    const float grow = std::min(1.f, m_Time / 0.15f);
    const float s = 0.85f + 0.15f * grow;
    transform().localScale = Vector3{s, s, 1};
    const float breathe = 1.f + 0.06f * std::sin(m_Time * 4.f);
    for (GameObject* p : m_ListBooster)
        if (p && p->activeSelf()) p->transform.localScale = Vector3{breathe, breathe, 1};
}
