#pragma once
// The map character's tap reaction: it cheers ("win_and_touch") and goes
// back to idling. A walk under way keeps moving; only its animation changes.
#include "platform/GameObject.h"

class SkeletonAnimation;

class HandleAvatar : public Component {
public:
    SkeletonAnimation* avatarSkeletonAnimation = nullptr;

    void HandleTouch();
};
