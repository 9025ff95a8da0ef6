/*
 * Plays the one-shot reaction on track 0 and queues the looping idle behind it.
 */
#include "scenes/HandleAvatar.h"

#include "platform/Animation.h"

void HandleAvatar::HandleTouch() {
    if (!avatarSkeletonAnimation) return;
    avatarSkeletonAnimation->Initialize();
    avatarSkeletonAnimation->SetAnimation(0, "win_and_touch", false);
    avatarSkeletonAnimation->AddAnimation(0, "idle", true, 0);
}
