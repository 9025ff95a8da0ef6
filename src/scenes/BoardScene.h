#pragma once
// The level screen: the board with its 81 cells, the camera that frames it
// for a portrait phone screen, the background picture behind it, and the
// interface canvas with the goals panel on top. It is built the same way for
// the window and for headless runs (tests, the scenario runner).
//
//   BoardScene* scene = BoardScene::Build();
//   scene->StartLevel(12, map);    // the board shows level 12
//   ...
//   scene->LeaveLevel();           // back to an empty, hidden board
#include <memory>
#include <string>

#include "platform/GameObject.h"

class Board;
class Camera;
class CameraScaler;
class CanvasScaler;
class MapInfo;
class SpriteRenderer;
class UICanvas;
struct LaunchOptions;

class BoardScene : public Component {
public:
    // World framing of the 9 x 9 board (one cell = one world unit).
    static constexpr float kTileSize = 1.0f;
    // Half the view height on a 9:16 screen: the board's nine cells plus a
    // small margin fill the width; the room left above takes the goals panel
    // and the room below the booster buttons.
    static constexpr float kOrthographicSize = 8.5f;
    // Raises the camera so that the board sits a little below the screen's
    // middle, between the panel at the top and the buttons at the bottom.
    static constexpr float kBunny = 0.4f;

    // The scene being shown, or nullptr.
    static BoardScene* Current();
    // Builds the whole scene under new root objects (the pools are prepared
    // first when they are not yet). The board starts hidden and empty.
    // With `canvas` (the object of a UICanvas that has not registered yet, the
    // main scene's) the in-game panel goes onto that canvas as one of its
    // popups; without one the level screen makes and registers its own.
    // With `camera` (the main scene's one camera) the board is framed by it
    // while a level shows; without one the level screen makes its own.
    static BoardScene* Build(GameObject* canvas = nullptr, Camera* camera = nullptr);

    Board* m_Board = nullptr;
    Camera* m_Camera = nullptr;
    CameraScaler* m_CameraScaler = nullptr;
    GameObject* m_Background = nullptr;
    SpriteRenderer* m_BackgroundSprite = nullptr;
    GameObject* m_Canvas = nullptr;
    CanvasScaler* m_CanvasScaler = nullptr;
    UICanvas* m_UICanvas = nullptr;
    GameObject* m_IngamePanel = nullptr;  // the goals panel (nullptr when this build has none)

    // Shows the board and plays `map` as level `level`: the board is read,
    // the background picked for the level, the goals panel opened. With
    // `openInput` the board takes taps at once (a level started directly has
    // no pre-play popup, no pre-boost and no tutorial to wait for). A board
    // filled without a move is reshuffled at once unless `asDrawn`.
    void StartLevel(int level, std::shared_ptr<MapInfo> map, bool openInput = true, bool asDrawn = false);
    // Clears and hides the board.
    void LeaveLevel();
    bool playing() const { return m_Playing; }

    // The background picture for a level: the levels of each ten share one,
    // five backgrounds in turn.
    static std::string BackgroundFor(int level);

    void Awake() override;
    void OnDestroy() override;

private:
    // The board's camera and background on or off (the board itself and its
    // panel come and go with the level).
    void ShowScreen(bool on);
    bool m_Playing = false;
    bool m_OwnCamera = true;  // false: the main scene's camera, shared with the home screen
};

// Starts the level named on the command line directly on the board: the
// document of --level-file (played as level --level, or 1), else level
// --level from the level archive. Builds the board scene when none is shown.
// False, with *error naming the file or level and the problem, when the level
// cannot be had; nothing is shown then.
bool StartLevelDirect(const LaunchOptions& options, std::string* error = nullptr);
