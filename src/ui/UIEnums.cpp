/*
 * Gives the written names of popups and buttons from two tables indexed by the enum's number, so
 * the order of each table must match its enum.
 */
#include "ui/UIEnums.h"

#include <iterator>

namespace {
const char* const kPopupNames[] = {
    "PopupSetting", "PopupMainMenu",  "PopupResult",  "PopupIngame",  "PopupShop",      "PopupConfirm",
    "PopupPause",   "PopupStats",     "PopupMessage", "PopupWaiting", "PopupLevelInfo", "PopupLoseLife",
    "PopupPreplay", "PopupPreresult", "PopupHeart",   "PopupRateUs",
};
// The two null entries fill the unused numbers 8 and 9, so that ButtonHome = 10 finds its name at
// index 10.
const char* const kButtonNames[] = {
    "ButtonSound",     "ButtonMusic",       "ButtonVibrate",     "ButtonSetting",  "ButtonClose",
    "ButtonStart",     "ButtonRetry",       "ButtonLeaderboard", nullptr,          nullptr,
    "ButtonHome",      "ButtonPause",       "ButtonShop",        "ButtonMainMenu", "ButtonResume",
    "ButtonShare",     "ButtonRate",        "ButtonQuit",        "ButtonAddLife",  "ButtonAdsPreboost",
    "ButtonHomeRetry", "ButtonHomeConfirm", "ButtonPolicy",
};

template <size_t N>
std::string Lookup(const char* const (&names)[N], int value) {
    // N comes from the table itself: with 16 popup names, 15 gives "PopupRateUs" and 16 gives "?".
    // A null entry must not reach the std::string constructor.
    if (value < 0 || value >= int(N) || !names[value]) return "?";
    return names[value];
}
}  // namespace

std::string ToString(PopupName name) { return Lookup(kPopupNames, int(name)); }
std::string ToString(ButtonName name) { return Lookup(kButtonNames, int(name)); }
