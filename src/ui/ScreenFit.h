#pragma once
// Keeping the interface clear of the edges of tall phone screens.
//
// StatusBarInset: a full-screen element whose top edge stays below a tall
// phone's status area (the clock, the camera notch). On screens taller than
// kTallAspect (height over width; 9:19.5 is 2.17, 9:16 is 1.78) its top edge
// moves down by kInsetShare of the screen's height; elsewhere it fills the
// screen as before.
//
// ShrinkToFitWidth: an element `width` units wide that shrinks (never grows)
// so as to fit its parent's width less `margin` on each side, as a wide title
// must on a narrow screen.
#include "platform/GameObject.h"

class StatusBarInset : public Component {
public:
    static constexpr float kTallAspect = 1.9f;
    static constexpr float kInsetShare = 0.04f;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
    // The inset, in the parent's units, for a parent `height` units tall.
    static float Inset(float height);
};

class ShrinkToFitWidth : public Component {
public:
    float width = 1000;
    float margin = 30;

    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};
