#include "ui/UIEnums.h"

#include <iterator>

#include "ui/SoundName.h"

namespace {
const char* const kPopupNames[] = {
    "PopupSetting", "PopupMainMenu", "PopupResult",    "PopupIngame",   "PopupShop",      "PopupConfirm",
    "PopupPause",   "PopupStats",    "PopupMessage",   "PopupWaiting",  "PopupLevelInfo", "PopupLoseLife",
    "PopupPreplay", "PopupPreresult", "PopupHeart",    "PopupRateUs",
};
const char* const kButtonNames[] = {
    "ButtonSound",     "ButtonMusic",  "ButtonVibrate", "ButtonSetting",   "ButtonClose",   "ButtonStart",
    "ButtonRetry",     "ButtonLeaderboard", nullptr,    nullptr,           "ButtonHome",    "ButtonPause",
    "ButtonShop",      "ButtonMainMenu", "ButtonResume", "ButtonShare",    "ButtonRate",    "ButtonQuit",
    "ButtonAddLife",   "ButtonAdsPreboost", "ButtonHomeRetry", "ButtonHomeConfirm", "ButtonPolicy",
};
const char* const kSoundNames[] = {
    "ButtonClick",   "CandyDrop",     "CandyBreak",      "BalloonBreak", "WoodBoxBreak",   "BubbleBreak",
    "BasketBreak",   "VH",            "Bomb",            "Rainbow",      "Lighting",       "Collect",
    "CreateSpecial", "CombineSpecial", "Star",           "Win",          "Lose",           "Nomove",
    "Warning",       "NoMatch",       "RainbowxRainbow", "IronBoxBreak", "GhostBreak",     "SnowBreak",
    "UI_Close",      "UI_Open",       "Open_Ads",        "GainHeart",    "Star2",          "Star3",
    "CombineVHBomb", "CombineBombBomb", "VH_BOMB",
};
static_assert(std::size(kSoundNames) == kSoundNameCount);

template <size_t N>
std::string Lookup(const char* const (&names)[N], int value) {
    if (value < 0 || value >= int(N) || !names[value]) return "?";
    return names[value];
}
}  // namespace

std::string ToString(PopupName name) { return Lookup(kPopupNames, int(name)); }
std::string ToString(ButtonName name) { return Lookup(kButtonNames, int(name)); }
std::string ToString(SoundName name) { return Lookup(kSoundNames, int(name)); }

std::optional<SoundName> ParseSoundName(const std::string& text) {
    for (int i = 0; i < kSoundNameCount; ++i)
        if (text == kSoundNames[i]) return SoundName(i);
    return std::nullopt;
}
