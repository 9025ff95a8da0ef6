/*
 * Registers each scene as a recipe: loading steps that make the managers, and an activation that
 * builds what is seen. "PlayScene" and "SelectLevel" share one recipe and differ only in whether
 * the map is opened at the end.
 */
#include "scenes/SceneFlow.h"

#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "scenes/GameScene.h"
#include "scenes/IntroScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/PlayScene.h"
#include "scenes/SharedUI.h"
#include "ui/UIEnums.h"

namespace {

// The intro's loading screen leaves the kept canvas before the main scene
// puts its popups there.
void RemoveIntro() {
    if (GameObject* intro = SharedUI::MainCanvas()->Find("IntroLoading")) GameObject::Destroy(intro);
}

SceneRecipe MainScene(const LaunchOptions& options, bool onMap) {
    SceneRecipe recipe;
    recipe.steps.push_back([] { MakeGameManager(); });
    // The options are captured by value, because the step runs after Register has returned.
    recipe.steps.push_back([options] {
        GameScene managers;
        BuildGlobalObject(managers, options);
    });
    recipe.activate = [options, onMap] {
        // Goes first: once a PlayScene sits on the kept canvas, MainCanvas no longer returns that
        // canvas.
        RemoveIntro();
        LaunchOptions main = options;
        // The level choice is dropped from a copy; the captured options stay unchanged.
        main.level = 0;
        main.levelFile.clear();
        GameScene scene = BuildGameScene(main);
        if (onMap && scene.playScene && scene.playScene->mapScene) {
            scene.playScene->HidePopup(PopupName::PopupMainMenu);
            scene.playScene->mapScene->SetActive(true);
        }
    };
    return recipe;
}

}  // namespace

void SceneFlow::Register(const LaunchOptions& options) {
    SceneManager::Register("Intro", {{}, [] { IntroScene::Build(); }});
    SceneManager::Register(IntroScene::kMainScene, MainScene(options, false));
    SceneManager::Register("SelectLevel", MainScene(options, true));
}
