#pragma once
// The level editor's scene "LevelEditor" and the hand-over to the main scene
// "PlayScene" and back.
//
// Opening the editor puts the main scene aside (its objects are deactivated,
// nothing of it is lost) and makes the editor's object. "PlayScene" takes the
// editor away and brings the main scene back; when the editor asked for a
// play-test ("key_play_test" = 1) the level "key_play_test_level" is put
// straight on the board, read from the data folder's levels/ as every level
// is. The play-test ends when the level is won or lost, or on the back key,
// and the editor opens again on the same level.
//
//   EditorScene::Install();               // the game's scene loader
//   UIHooks::Get().LoadScene("LevelEditor");
#include <string>

class GameObject;
class MapEditor;

class EditorScene {
public:
    // Seconds the board stays on screen after a play-test ends, so that the
    // designer sees how it ended.
    static constexpr float kPlayTestEndDelay = 2.5f;

    // Makes UIHooks' scene loader switch between "LevelEditor" and "PlayScene".
    static void Install();
    // Opens the editor on `level` (0: the level edited last, else 1).
    static MapEditor* OpenEditor(int level = 0);
    // Back to the main scene; plays the play-test level when one was asked for.
    static void OpenMainScene();
    // The editor is the scene shown.
    static bool EditorOpen();
    // A play-test is running on the board.
    static bool PlayTesting();
    // Ends a running play-test and opens the editor on its level.
    static void EndPlayTest();
    // The editor on `level` under `parent`, for the review gallery's page.
    static MapEditor* ShowInGallery(GameObject* parent, int level);
};
