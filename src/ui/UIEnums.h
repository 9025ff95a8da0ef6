#pragma once
#include <string>

// Which popup a UIPopup is. Every screen other than the board and the map is one.
enum class PopupName {
    PopupSetting = 0,
    PopupMainMenu = 1,  // the home menu; never animated by the popup framework
    PopupResult = 2,
    PopupIngame = 3,
    PopupShop = 4,
    PopupConfirm = 5,
    PopupPause = 6,
    PopupStats = 7,
    PopupMessage = 8,
    PopupWaiting = 9,
    PopupLevelInfo = 10,
    PopupLoseLife = 11,
    PopupPreplay = 12,
    PopupPreresult = 13,
    PopupHeart = 14,
    PopupRateUs = 15,
};

// What a UIButton does when clicked (8 and 9 are not used).
enum class ButtonName {
    ButtonSound = 0,
    ButtonMusic = 1,
    ButtonVibrate = 2,
    ButtonSetting = 3,
    ButtonClose = 4,
    ButtonStart = 5,
    ButtonRetry = 6,
    ButtonLeaderboard = 7,
    ButtonHome = 10,
    ButtonPause = 11,
    ButtonShop = 12,
    ButtonMainMenu = 13,
    ButtonResume = 14,
    ButtonShare = 15,
    ButtonRate = 16,
    ButtonQuit = 17,
    ButtonAddLife = 18,
    ButtonAdsPreboost = 19,
    ButtonHomeRetry = 20,
    ButtonHomeConfirm = 21,
    ButtonPolicy = 22,
};

// The role of a UILabel in its scene; nothing reads it.
enum class LabelName { LabelScore = 0, LabelHighScore = 1, LabelAllGold = 2 };

// The state a canvas declares; copied to the UI manager when it registers.
enum class UIState { Intro = 0, Play = 1 };

// Names as written ("PopupPause"), for logs and scripts; "?" for a value out of range.
std::string ToString(PopupName name);
std::string ToString(ButtonName name);
