#pragma once
#include <optional>
#include <string>

// Every sound effect, by the event that plays it. The clip of each is the
// sound named like the value ("Win", "VH_BOMB").
enum class SoundName {
    ButtonClick = 0,
    CandyDrop = 1,
    CandyBreak = 2,
    BalloonBreak = 3,
    WoodBoxBreak = 4,
    BubbleBreak = 5,
    BasketBreak = 6,
    VH = 7,
    Bomb = 8,
    Rainbow = 9,
    Lighting = 10,
    Collect = 11,
    CreateSpecial = 12,
    CombineSpecial = 13,
    Star = 14,
    Win = 15,
    Lose = 16,
    Nomove = 17,
    Warning = 18,
    NoMatch = 19,
    RainbowxRainbow = 20,
    IronBoxBreak = 21,
    GhostBreak = 22,
    SnowBreak = 23,
    UI_Close = 24,
    UI_Open = 25,
    Open_Ads = 26,
    GainHeart = 27,
    Star2 = 28,
    Star3 = 29,
    CombineVHBomb = 30,
    CombineBombBomb = 31,
    VH_BOMB = 32,
};

constexpr int kSoundNameCount = 33;

// "Win" for SoundName::Win; "?" out of range.
std::string ToString(SoundName name);
std::optional<SoundName> ParseSoundName(const std::string& text);
