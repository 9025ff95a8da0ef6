#pragma once
// The wind-up animations of two combinations, shown on the board for 1.5 s
// before the blast: two bombs pressing together ("explode_bomb", the board's
// m_BombCombine) and a bomb crossed by a line clearer ("explode_line_bomb",
// m_VHBombCombine). Both play "explode" once and are hidden when idle.
#include <string>

class GameObject;
class SkeletonAnimation;

namespace CombineAnimation {

constexpr const char* kBombBomb = "explode_bomb";
constexpr const char* kLineBomb = "explode_line_bomb";
constexpr const char* kExplode = "explode";

// Builds the animation object of the set `setName` (its parts as the set's
// file describes them) under `parent`, hidden. nullptr when the set cannot be
// had; the reason is logged.
SkeletonAnimation* Build(const std::string& setName, GameObject* parent);

// Makes sure `slot` plays the set `setName`: an animation of another set
// (a stand-in) is replaced by one built from the set, under the same parent
// and at the same place; when the set cannot be had the stand-in stays.
SkeletonAnimation* Use(SkeletonAnimation*& slot, const std::string& setName, GameObject* parent);

}  // namespace CombineAnimation
