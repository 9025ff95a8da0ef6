#pragma once
// The main scene of the game, built in code the same way for the window and
// for headless runs (tests):
//
// - the global game object, carrying the one GameManager, SoundManager,
//   UIManager and BackgroundManager of the run (and the remote settings);
// - the run's one camera (SharedUI; the board frames it while a level shows);
// - the home background: the picture of the current chapter with drifting
//   clouds and its decorations, on a canvas of its own behind the interface;
// - the run's one interface canvas (SharedUI, kept across scene loads; the
//   intro's when there was one; 1080 x 1920 reference, portrait), which is the play
//   scene controller, with its popups: the main menu (home screen), the
//   settings, rate-us, message and confirm popups;
// - the placeholders of the level-select map and of the board; the board
//   itself is built when the first level is played.
//
//   GameScene scene = BuildGameScene(LaunchOptions::Current());
//   if (!scene.error.empty()) ... // --level / --level-file could not be started
#include <string>

class BackgroundManager;
class BoardScene;
class PopupLevelInfo;
class PopupResult;
class Camera;
class CanvasScaler;
class GameManager;
class GameObject;
class PlayScene;
class PopupConfirm;
class PopupMainMenu;
class PopupMessage;
class PopupRateUs;
class PopupSetting;
class SoundManager;
class UIManager;
struct LaunchOptions;

struct GameScene {
    GameObject* globalObject = nullptr;  // "GameManager": lives for the whole run
    GameManager* gameManager = nullptr;
    SoundManager* soundManager = nullptr;
    UIManager* uiManager = nullptr;
    BackgroundManager* backgroundManager = nullptr;
    Camera* camera = nullptr;
    GameObject* homeBackground = nullptr;  // the canvas behind the home screen
    GameObject* canvas = nullptr;          // the interface canvas (the play scene's object)
    CanvasScaler* canvasScaler = nullptr;
    PlayScene* playScene = nullptr;
    PopupMainMenu* mainMenu = nullptr;
    PopupSetting* setting = nullptr;
    PopupRateUs* rateUs = nullptr;
    PopupMessage* message = nullptr;
    PopupConfirm* confirm = nullptr;
    // The level screen (its panel is on this canvas): built when the first
    // level is played, so nullptr until then (BoardScene::Current() after).
    BoardScene* boardScene = nullptr;
    PopupLevelInfo* levelInfo = nullptr;
    PopupResult* result = nullptr;
    // Why the level asked for on the command line could not be started ("" when
    // none was asked for or it started).
    std::string error;
};

// The global game object with its GameManager (lives, pools, level archive),
// made when there is none; it survives scene loads.
GameManager* MakeGameManager();
// The global game object with every run-wide manager (game, sound, UI,
// background, the outside services' stand-ins), filling `scene`'s fields
// for them. Managers that already exist are used rather than doubled.
GameObject* BuildGlobalObject(GameScene& scene, const LaunchOptions& options);

// Builds the whole scene under new root objects. Managers that already exist
// are used rather than doubled. With --level or --level-file in `options` that
// level goes straight onto the board.
GameScene BuildGameScene(const LaunchOptions& options);
