#pragma once
// The popups around a level, built in code as direct children of the main
// scene's canvas: the level info with its goals and pre-boost chest, the
// pre-play goals reminder, pause, the lose-life question, the win
// celebration, the result (win and loss views), the free-life popup, and the
// no-internet notice; plus the fireworks shown over the board while a win is
// celebrated.
//
//   LevelPopups popups = BuildLevelPopups(canvas);   // before the canvas registers
#include <string>

class GameObject;
class PlayerInfo;
class PopupHeart;
class PopupLevelInfo;
class PopupLoseLife;
class PopupPreplay;
class PopupResult;

struct LevelPopups {
    PopupLevelInfo* levelInfo = nullptr;
    PopupPreplay* preplay = nullptr;
    GameObject* pause = nullptr;
    PopupLoseLife* loseLife = nullptr;
    GameObject* preresult = nullptr;
    PopupResult* result = nullptr;
    PopupHeart* heart = nullptr;
    GameObject* noInternet = nullptr;  // not a popup: a notice over everything
    GameObject* fireworks = nullptr;   // world object over the board, off until a win
};

// The popups, in drawing order (later ones over earlier ones).
LevelPopups BuildLevelPopups(GameObject* canvas, PlayerInfo* progress);
// The notice; built last so that it shows over every popup.
GameObject* BuildNoInternetNotice(GameObject* canvas);
// The fireworks and lightning of the celebration, in board coordinates.
GameObject* BuildCelebrationFireworks();

// For the review gallery: builds the popups on `canvas` and opens one of them
// filled with sample content: "level-info", "level-info-10", "preplay",
// "pause", "lose-life", "celebration", "result-win", "result-lose",
// "free-life", "no-internet". False for any other name.
bool ShowcaseLevelPopup(GameObject* canvas, const std::string& which);
