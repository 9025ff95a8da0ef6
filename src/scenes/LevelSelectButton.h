#pragma once
// A level's button on the level-select map, and one background segment of
// the map (a chapter). Both are pooled by the map builder
// (LevelSelectButtonSpawner): only the few near the camera exist at a time.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Sequence.h"

class LevelSelectButtonSpawner;
class SpriteRenderer;
class TextRenderer;

// The map's buttons and the avatar are found by a press on this layer.
constexpr int kSelectButtonLayer = 8;
constexpr const char* kSelectButtonLayerName = "SelectButtonLayer";
constexpr const char* kLevelSelectButtonTag = "LevelSelectButton";
constexpr const char* kAvatarTag = "TAG_AVATAR";

class LevelSelectButton : public Component {
public:
    // Seconds a selected button ignores further selections.
    static constexpr float kSelectGuard = 0.2f;

    TextRenderer* levelNumber = nullptr;
    GameObject* starObj = nullptr;  // the three stars, shown only for unlocked levels
    std::vector<std::string> btnSprites{"level_button_unlocked", "level_button_locked"};
    // The player's current level stands out (empty: shown as unlocked).
    std::string currentSprite = "level_button_current";
    std::vector<std::string> starSprites{"level_star_full", "level_star_empty"};
    SpriteRenderer* sprButton = nullptr;
    std::vector<SpriteRenderer*> sprStars;
    int currentID = 0;
    bool isUnlocked = false;
    bool onAnimSelect = false;
    // Where the button reads the player's progress; nullptr: the stored progress.
    LevelSelectButtonSpawner* spawner = nullptr;

    // Shows level `id`: its number, the unlocked or locked picture and, when
    // unlocked, its stars earned (full) and not (empty).
    void RefreshDisplay(int id);
    // A tap on the button: an unlocked level becomes the current level and
    // its level-info popup opens. A locked level, or a second tap within
    // kSelectGuard seconds, does nothing. False when refused.
    bool OnSelect();

    // Builds a button (picture, number, stars, tap area) under `parent`.
    static LevelSelectButton* Make(GameObject* parent);
    // A pooled button forgets a guard it was put away with.
    void OnDisable() override { onAnimSelect = false; }

private:
    Co coReleaseGuard();
};

class LevelSelectChapter : public Component {
public:
    int chapterTemplateIndex = 0;  // which segment picture it was made from
    int chapterID = 0;             // its place in the strip (0 at the bottom)
    LevelSelectButtonSpawner* buttonSpawner = nullptr;
    SpriteRenderer* spriteRenderer = nullptr;

    void Awake() override;
    // Out of the map camera's view and more than one chapter away from the
    // spawner's chapter: back to the pool.
    void Update() override;
    void DisableChapter();
};
