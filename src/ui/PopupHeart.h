#pragma once
#include "platform/GameObject.h"

class SkeletonAnimation;

// The popup that celebrates a granted life: the heart idles until tapped, then
// plays its end animation and the popup closes 1.5 s later. In automatic play
// it taps itself.
class PopupHeart : public Component {
public:
    SkeletonAnimation* m_Anim = nullptr;
    GameObject* m_Heart = nullptr;  // the heart picture, when there is no skeleton: it swells away when taken
    bool clicked = false;

    void OnEnable() override;
    void OnClick();

private:
    Co coClose();
};
