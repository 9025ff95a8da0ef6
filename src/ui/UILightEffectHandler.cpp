#include "ui/UILightEffectHandler.h"

#include <utility>

#include "platform/Time.h"
#include "platform/UI.h"

void UILightEffectHandler::OnEnable() {
    if (image) StartCoroutine(coPulse(), "coPulse");
}

Co UILightEffectHandler::coPulse() {
    Color color = image->color;
    if (delayStart > 0) co_await WaitForSeconds(delayStart);
    for (;;) {
        for (float t = 0; t < duration; t += Time::deltaTime) {
            color.a = Mathf::Lerp(fromAlpha, toAlpha, t / duration);
            image->color = color;
            co_await NextFrame();
        }
        color.a = toAlpha;
        image->color = color;
        if (!loop) co_return;
        std::swap(fromAlpha, toAlpha);
        // WaitForSeconds always lasts at least a frame, so a pulse of no length
        // still cannot spin.
        co_await WaitForSeconds(waitDelay);
    }
}
