/*
 * Two layout helpers that run again every frame, so they follow a screen or parent that changes
 * size. Both measure the parent and do nothing without one.
 */
#include "ui/ScreenFit.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/UI.h"

float StatusBarInset::Inset(float height) {
    // At 1080 by 2340 the ratio is 2.17, so a parent 2000 units tall gets an inset of 80.
    const float aspect = float(Screen::height) / float(std::max(Screen::width, 1));
    return aspect > kTallAspect ? height * kInsetShare : 0.f;
}

void StatusBarInset::Apply() {
    GameObject* parent = gameObject()->parent();
    if (!parent) return;
    const float inset = Inset(UIRect::Of(parent)->rect().height);
    UIRect* rect = UIRect::Of(gameObject());
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    // With stretched anchors this is relative to the parent: 80 shorter and 40 lower keeps the
    // bottom edge and drops the top by 80.
    rect->sizeDelta = {0, -inset};
    rect->anchoredPosition = {0, -inset / 2};
}

void ShrinkToFitWidth::Apply() {
    GameObject* parent = gameObject()->parent();
    if (!parent || width <= 0) return;
    const float room = UIRect::Of(parent)->rect().width - 2 * margin;
    // A parent 720 wide with margin 30 leaves 660, so a width of 1000 scales to 0.66.
    const float k = std::clamp(room / width, 0.f, 1.f);
    Vector3& scale = gameObject()->transform.localScale;
    if (scale.x != k || scale.y != k) scale = {k, k, 1};
}
