/*
 * Converts between SoundName values and their texts through one table indexed by the enum's
 * number.
 */
#include "pieces/SoundName.h"

#include <iterator>

namespace {
// The position is the enum's value, "Win" at 15 for example, so a new name has to go in at its own
// number.
const char* const kSoundNames[] = {
    "ButtonClick",
    "CandyDrop",
    "CandyBreak",
    "BalloonBreak",
    "WoodBoxBreak",
    "BubbleBreak",
    "BasketBreak",
    "VH",
    "Bomb",
    "Rainbow",
    "Lighting",
    "Collect",
    "CreateSpecial",
    "CombineSpecial",
    "Star",
    "Win",
    "Lose",
    "Nomove",
    "Warning",
    "NoMatch",
    "RainbowxRainbow",
    "IronBoxBreak",
    "GhostBreak",
    "SnowBreak",
    "UI_Close",
    "UI_Open",
    "Open_Ads",
    "GainHeart",
    "Star2",
    "Star3",
    "CombineVHBomb",
    "CombineBombBomb",
    "VH_BOMB",
};
// Catches a differing count at compile time, but not a wrong order.
static_assert(std::size(kSoundNames) == kSoundNameCount);
}  // namespace

std::string ToString(SoundName name) {
    const int value = int(name);
    if (value < 0 || value >= kSoundNameCount) return "?";
    return kSoundNames[value];
}

std::optional<SoundName> ParseSoundName(const std::string& text) {
    // The comparison is exact, including upper and lower case.
    for (int i = 0; i < kSoundNameCount; ++i)
        if (text == kSoundNames[i]) return SoundName(i);
    return std::nullopt;
}
