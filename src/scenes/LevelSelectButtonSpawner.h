#pragma once
// The map builder of the level-select map. The map is a tall strip: 1600
// level buttons along a path over chapter backgrounds stacked one above the
// other. It is never built whole: the spawner rides with the map camera and
// keeps only the buttons within `areaOfEffect` of it (taken from a pool and
// given back when they leave its trigger band) and the chapter segments
// around it (five repeating pictures, pooled too).
//
// Showing the map puts the camera on the player's current level; when the
// level below it is on the map, the avatar walks from there to the current
// level, brakes, cheers, and the current level's info popup opens.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "scenes/LevelSelectDatabase.h"

class Camera;
class HandleAvatar;
class LevelSelectButton;
class LevelSelectChapter;
class LevelSelectController;
class SkeletonAnimation;

class LevelSelectButtonSpawner : public Component {
public:
    // The map builder in the scene, or nullptr.
    static LevelSelectButtonSpawner* Instance();

    // The level the camera was last sent to, and a level to show instead
    // (-1: none). Both outlive hiding and showing the map.
    static inline int LastSelectedLevel = -1;
    static inline int QueuedLevel = -1;

    // Seconds of the walk: the wait before moving, the move, and the pause
    // after arriving before the level is offered.
    static constexpr float kWalkDelay = 0.5f;
    static constexpr float kWalkSeconds = 1.f;
    static constexpr float kOfferDelay = 0.5f;

    LevelSelectDatabase database;
    // The segment pictures, chapter c uses c mod their number.
    std::vector<std::string> mapTemplates;
    std::vector<LevelSelectButton*> activeButtonList, inactiveButtonList;
    std::vector<LevelSelectChapter*> activeChapterList, inactiveChapterList;
    GameObject* buttonsRoot = nullptr;
    GameObject* scrollAreaRoot = nullptr;
    GameObject* bgScrollRoot = nullptr;
    Camera* mapCamera = nullptr;
    LevelSelectController* controller = nullptr;
    // The avatar: its transform (moved by the walk), the child that turns to
    // face the way it walks, its animation and its tap reaction.
    GameObject* avatar = nullptr;
    GameObject* avatarFacing = nullptr;
    SkeletonAnimation* avatarSkeletonAnimation = nullptr;
    HandleAvatar* handleAvatar = nullptr;

    float areaOfEffect = 15.f;   // buttons are made this close to the spawner (height)
    float releaseRange = 17.f;   // and given back beyond this (the trigger band)
    float minUpdateRange = 1.f;  // the spawner's vertical move that refreshes the buttons
    Vector3 lastPosition{};
    Vector3 buttonOffet{};
    int currentChapterID = 0;
    bool avatarMoving = false;
    Vector3 mapStartPos{};
    int levelPerChapter = LevelSelectDatabase::kLevelPerChapter;
    int maxChapterCount = 1600 / LevelSelectDatabase::kLevelPerChapter;
    float chapterHeight = LevelSelectDatabase::kChapterHeight;
    // The level the avatar stands at (or walks to).
    int avatarLevel = 0;
    // Showing the map walks the avatar to the current level; false for one
    // showing puts it there at once (a level chosen from outside the map).
    bool walkOnShow = true;
    // Offers a level when the avatar arrives; empty: PlayScene.OnLetGo.
    std::function<void(int level)> m_OfferLevel;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Makes buttons for the levels near the spawner and the chapters around
    // the last of them.
    void UpdateLevelButtons();
    // Gives back the buttons beyond `releaseRange`.
    void ReleaseFarButtons();
    void MoveCameraToRecentLevel();
    // The controller's scroll limits: from the foot of the first chapter to
    // the top of the chapter of the last level, less the camera's half height.
    void CalculateTopBottom();
    // Puts the camera on a level (isMoveCamera) and, when the level below
    // the current level is on the map, walks the avatar from it to `levelID`.
    void MoveCameraToLevel(int levelID, bool isMoveCamera);
    // Only the camera, clamped to the scroll limits; no walk.
    void ScrollToLevel(int levelID);
    // The world point of a level's button ((0, 0) + offset when not on the map).
    Vector3 LevelPoint(int levelID) const;
    LevelSelectButton* GetButton();
    LevelSelectChapter* GetChapter(int chapterID);
    LevelSelectChapter* AddChapterToView(int chapterID);
    void UpdateChapterView(int currentChapterID);
    void RefreshDisPlayActiveButtons();
    void ReturnButton(LevelSelectButton* button);
    void ReturnChapter(LevelSelectChapter* chapter);
    // The active button of a level, or nullptr.
    LevelSelectButton* ActiveButtonOf(int levelID) const;
    // The lowest and highest level whose button centre the camera sees ({0, 0}: none).
    std::pair<int, int> VisibleLevels() const;

    // Progress to show instead of the stored one (a review page of the map):
    // the current and unlocked levels and the stars of a level.
    struct ShownProgress {
        int current = 1;
        int unlocked = 1;
        std::function<int(int level)> stars;
    };
    std::optional<ShownProgress> m_ShownProgress;

    // The progress the buttons show, read once each time the map is shown.
    void ReadProgress();
    // The player's current level now (the stored one, or the shown one).
    int LiveCurrentLevel() const;
    int UnlockedMax() const { return m_Unlocked; }
    int StoredCurrentLevel() const { return m_Current; }
    int StarsOf(int level) const;

    // Objects made so far (buttons and chapters, pooled or not).
    int ButtonsMade() const { return m_ButtonsMade; }
    int ChaptersMade() const { return m_ChaptersMade; }

private:
    Co coWalk(Vector3 from, Vector3 to);
    void PlaceAvatar(int level);
    float WorldHeight(const LevelSelectData& entry) const;
    Coroutine m_Walk;
    int m_Unlocked = 1;
    int m_Current = 1;
    std::vector<int8_t> m_Stars;  // stars of level k at k
    int m_ButtonsMade = 0;
    int m_ChaptersMade = 0;
};
