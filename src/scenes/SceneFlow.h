#pragma once
// The game's scenes by name, for SceneManager:
//
// - "Intro": the loading screen (IntroScene) on the run's canvas and camera;
//   it loads "PlayScene" in the background and hands over to it.
// - "PlayScene": the main scene. Its loading steps make the global game
//   object (lives, pools, the level archive) and the run's other managers;
//   its activation builds the home screen, the map and the popups (the board
//   follows when the first level is played).
// - "SelectLevel": the main scene opened on the level-select map.
//
//   SceneFlow::Register(LaunchOptions::Current());
//   SceneManager::LoadScene("Intro");
struct LaunchOptions;

namespace SceneFlow {
void Register(const LaunchOptions& options);
}  // namespace SceneFlow
