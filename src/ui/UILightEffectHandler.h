#pragma once
#include "platform/GameObject.h"

class UIImage;

// A glow that pulses: whenever it becomes active it waits `delayStart`, then
// fades the image's alpha from `fromAlpha` to `toAlpha` over `duration`; with
// `loop` it swaps the two ends, waits `waitDelay` and fades back, for ever.
// The image keeps its colour; only the alpha moves.
class UILightEffectHandler : public Component {
public:
    float duration = 1;
    float delayStart = 0;
    float waitDelay = 0;
    float fromAlpha = 0;
    float toAlpha = 1;
    UIImage* image = nullptr;
    bool loop = true;

    void OnEnable() override;

private:
    Co coPulse();
};
