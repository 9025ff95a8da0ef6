#pragma once
// Builds the level-select map into the play scene's map sub-tree: the map
// camera with its mover and tap handler, the spawner riding with it, the
// scroll roots for the chapter backgrounds and the level buttons, the avatar,
// and the map's top bar (lives and refill count-down, the free life, home).
//
//   LevelSelectMap map = BuildLevelSelectMap(mapRoot);
//   mapRoot->SetActive(true);   // the camera goes to the current level
#include <string>

class Camera;
class GameObject;
class HandleAvatar;
class LevelSelectButtonSpawner;
class LevelSelectController;
class ButtonClickChecker;
class UISelectLevelController;

struct LevelSelectMap {
    GameObject* root = nullptr;
    Camera* camera = nullptr;
    LevelSelectController* controller = nullptr;
    ButtonClickChecker* clicks = nullptr;
    LevelSelectButtonSpawner* spawner = nullptr;
    HandleAvatar* avatar = nullptr;
    GameObject* hud = nullptr;
    UISelectLevelController* cards = nullptr;
    // Why the position table could not be read ("" when it was).
    std::string error;
};

// `root` stays as it was (active or not); everything is built under it. The
// position table is read from `tablePath` (empty: the shipped table).
LevelSelectMap BuildLevelSelectMap(GameObject* root, const std::string& tablePath = "");
