#pragma once
// Scenes by name. A scene is a recipe: the loading steps that prepare it
// (each may take a while; one runs per frame) and the activation that puts
// its objects in place. Loading in the background can hold activation back,
// so that the scene on screen (a loading screen) decides when the new one
// takes over:
//
//   SceneManager::Register("PlayScene", {{LoadPools, OpenArchive}, BuildMainScene});
//   auto op = SceneManager::LoadSceneAsync("PlayScene");
//   op->allowSceneActivation = false;   // progress stops at 0.9
//   ... later: if (op->progress >= 0.9f) op->allowSceneActivation = true;
//
// When a scene activates, every root object of the scene before it is
// destroyed, except those kept across scene loads (DontDestroyOnLoad) and
// those the loading steps made (they belong to the new scene).
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;

struct SceneRecipe {
    std::vector<std::function<void()>> steps;  // the loading work, one step a frame
    std::function<void()> activate;            // builds the scene's objects
};

// A load under way. progress goes 0 .. 0.9 while the steps run and stays at
// 0.9 while activation is held back; it is 1 once the scene is active.
struct AsyncOperation {
    std::string sceneName;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    static void Register(const std::string& name, SceneRecipe recipe);
    static bool IsRegistered(const std::string& name);
    // Starts loading in the background: one step at each frame's end, then the
    // activation at the first frame end that allows it. Nullptr (and a log
    // line) for a scene nobody registered. A load asked for while another is
    // under way replaces it (the steps already run stay done).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads and activates at once. False (and a log line) for an unknown
    // scene. Called from inside a component of the scene it replaces, that
    // scene's objects are deactivated now and freed at the end of the frame.
    static bool LoadScene(const std::string& name);
    // The scene activated last ("" before any).
    static const std::string& ActiveSceneName();
    // The load under way, or nullptr.
    static std::shared_ptr<AsyncOperation> LoadInProgress();

    // The object's root survives scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    static bool IsKeptOnLoad(const GameObject* object);
};
