/*
 * Makes the level buttons of the scrolling map, keeps their look in line with the player's
 * progress, and gives chapters back once they are far out of view. Make builds a button with
 * provisional pictures; RefreshDisplay then assigns its level and decides whether it is unlocked,
 * which OnSelect relies on, so it has to run before a tap counts. Buttons and chapters share a
 * spawner, which supplies progress values, the camera and the current chapter.
 */
#include "scenes/LevelSelectButton.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "scenes/GameManager.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/PlayScene.h"

namespace {
// Sizes in world units: the segment pictures are drawn 1920 pixels tall to a
// chapter height, and the buttons and stars keep their size on that picture.
constexpr float kSegmentPixel = LevelSelectDatabase::kChapterHeight / 1920.f;
constexpr float kButtonSize = 130 * kSegmentPixel;
constexpr float kStarSize = 44 * kSegmentPixel;
// In picture pixels from the button's centre. The button reaches about 69 down, so the stars
// straddle its lower edge, the middle one 8 lower.
constexpr float kStarOffsets[3][2] = {{-40, -78}, {0, -86}, {40, -78}};
}  // namespace

LevelSelectButton* LevelSelectButton::Make(GameObject* parent) {
    GameObject* root = GameObject::Create("LevelSelectButton", parent);
    root->tag = kLevelSelectButtonTag;
    root->layer = kSelectButtonLayer;
    auto* button = root->AddComponent<LevelSelectButton>();

    button->sprButton = root->AddComponent<SpriteRenderer>();
    button->sprButton->sprite = button->btnSprites[0];
    button->sprButton->size = {kButtonSize, kButtonSize * 170.f / 160.f};
    button->sprButton->sortingOrder = 10;

    GameObject* label = GameObject::Create("Number", root);
    label->transform.localPosition = {0, 0.08f, 0};
    button->levelNumber = label->AddComponent<TextRenderer>();
    button->levelNumber->fontSize = 0.62f;
    button->levelNumber->bold = true;
    button->levelNumber->outlineColor = {0.36f, 0.16f, 0.05f, 1};
    button->levelNumber->sortingOrder = 11;

    button->starObj = GameObject::Create("Stars", root);
    for (const auto& offset : kStarOffsets) {
        GameObject* star = GameObject::Create("Star", button->starObj);
        star->transform.localPosition = {offset[0] * kSegmentPixel, offset[1] * kSegmentPixel, 0};
        auto* s = star->AddComponent<SpriteRenderer>();
        s->sprite = button->starSprites[1];
        s->size = {kStarSize, kStarSize};
        s->sortingOrder = 12;
        button->sprStars.push_back(s);
    }
    // The circle's radius is half the button's width, 65 picture pixels, so the stars' centres lie
    // outside the tap area.
    Collider2D::Circle(root, kButtonSize * 0.5f);
    return button;
}

void LevelSelectButton::RefreshDisplay(int id) {
    currentID = id;
    if (levelNumber) {
        levelNumber->text = std::to_string(id);
        // Four digits take a smaller type to stay on the button.
        levelNumber->fontSize = id >= 1000 ? 0.5f : 0.62f;
    }
    const int unlockedMax = spawner ? spawner->UnlockedMax() : PlayerInfo::GetMaxLevelUnlock();
    const int current = spawner ? spawner->StoredCurrentLevel() : PlayerInfo::GetCurrentLevel();
    // The current level counts as unlocked even beyond the maximum: with a maximum of 7 and
    // current level 9, button 9 is open and 8 is locked.
    isUnlocked = unlockedMax >= id || id == current;
    if (sprButton && btnSprites.size() >= 2) {
        const bool here = id == current && !currentSprite.empty();
        sprButton->sprite = here ? currentSprite : btnSprites[isUnlocked ? 0 : 1];
    }
    // A locked level's number is greyed with its button.
    if (levelNumber) levelNumber->color = isUnlocked ? Color::White() : Color{0.86f, 0.86f, 0.9f, 1};
    if (starObj) starObj->SetActive(isUnlocked);
    if (!isUnlocked || starSprites.size() < 2) return;
    const int stars = spawner ? spawner->StarsOf(id) : PlayerInfo::GetStarNumberLevel(KeyString::StarKey(id));
    // Picture 0 is an earned star and 1 an empty one: with two stars, the first two slots get 0
    // and the third gets 1.
    for (size_t i = 0; i < sprStars.size(); ++i) sprStars[i]->sprite = starSprites[int(i) + 1 <= stars ? 0 : 1];
}

bool LevelSelectButton::OnSelect() {
    // False means the tap was ignored, either on a locked level or within the guard time after an
    // accepted one.
    if (!isUnlocked || onAnimSelect) return false;
    onAnimSelect = true;
    if (GameManager* gm = GameManager::Instance(); gm && gm->m_PlayerInfo) gm->m_PlayerInfo->m_CurrentLevel = currentID;
    // The choice is stored before the play scene is told, so whatever it reads there is already
    // the new level.
    PlayerInfo::SetCurrentLevel(currentID);
    if (PlayScene* play = PlayScene::Existing()) play->OnLetGo(currentID);
    StartCoroutine(coReleaseGuard(), "coReleaseGuard");
    return true;
}

Co LevelSelectButton::coReleaseGuard() {
    co_await WaitForSeconds(kSelectGuard);
    onAnimSelect = false;
}

// ------------------------------------------------------------------ chapters

void LevelSelectChapter::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
}

void LevelSelectChapter::Update() {
    if (!buttonSpawner || !buttonSpawner->mapCamera || !spriteRenderer) return;
    const Camera* cam = buttonSpawner->mapCamera;
    const float camY = cam->transform().position().y;
    const float half = cam->orthographicSize;
    const float centre = transform().position().y;
    // Half the picture's height in world units; the absolute value keeps it positive for a flipped
    // chapter.
    const float extent = spriteRenderer->BaseSize().y * std::fabs(transform().lossyScale().y) / 2;
    const bool outside = centre + extent < camY - half || centre - extent > camY + half;
    // Neighbours of the current chapter are kept even when out of view: at chapter 4, chapters 3
    // to 5 stay and 2 or 6 go back.
    if (outside && std::abs(chapterID - buttonSpawner->currentChapterID) > 1) DisableChapter();
}

void LevelSelectChapter::DisableChapter() {
    if (buttonSpawner) buttonSpawner->ReturnChapter(this);
}
