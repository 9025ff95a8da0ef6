#pragma once
// The popups around the start of a level:
//
// - the level-info popup: the level number, a preview of its goals, the
//   pre-boost chest (covered below level 10, free and pointed at by a hand at
//   level 10) and the play button, which spends a life and starts the level;
// - the pre-play popup: the same goals as a reminder for two seconds at the
//   start of the level, after which the pre-boost comes in and input opens.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "level/LevelTypes.h"
#include "platform/GameObject.h"
#include "ui/UIPopup.h"

class MapInfo;
class MapObject;
class UIImage;
class UIText;

// One goal of the preview: the goal's picture, an overlay when the goal has
// one, and how many are needed.
class PopupLevelInfoOrder : public Component {
public:
    UIImage* m_Image = nullptr;
    UIImage* m_Icon = nullptr;
    UIText* m_LabelQuantity = nullptr;
    float m_PictureSize = 112;  // the goal picture fits this square

    // `overlay` empty: no overlay.
    void Setup(const std::string& picture, const std::string& overlay, int quantity);
};

// The pictures of a goal record (main, overlay); the scene supplies it.
using GoalPictures = std::function<std::pair<std::string, std::string>(const MapObject&)>;

// Fills the preview slots from a level's goals: every slot hidden, then one
// shown and set up per goal, in the file's order.
void FillGoalPreview(const std::vector<PopupLevelInfoOrder*>& slots, const MapInfo& mapInfo,
                     const GoalPictures& pictures);

class PopupLevelInfo : public Component, public ILevelInfoPopup {
public:
    // The level at which the chest is free and taught; below it the chest is covered.
    static constexpr int kChestLevel = 10;

    UIText* m_LabelLevel = nullptr;
    std::vector<PopupLevelInfoOrder*> m_ListOrder;
    GameObject* m_ButtonAds = nullptr;  // the chest (the pre-boost offer)
    GameObject* m_ChestLid = nullptr;   // closed lid; swapped for the open one
    GameObject* m_ChestLidOpen = nullptr;
    GameObject* m_ChestGlow = nullptr;       // light rising from the open chest
    std::vector<GameObject*> m_ListBooster;  // the chest's booster pictures, entry type - 1
    UIText* m_ChestCaption = nullptr;        // what the chest offers
    GameObject* m_Cover = nullptr;           // over the chest below level 10
    GameObject* m_Hand = nullptr;            // points at the chest at level 10
    GameObject* m_BGTut = nullptr;           // the backdrop of that lesson
    GameObject* m_ButtonPlay = nullptr;
    GameObject* m_Key = nullptr;  // the life the play button costs
    GoalPictures m_GoalPictures;

    // The level shown and its goals; nothing for a missing definition.
    void Setup(const MapInfo* mapInfo, int level);
    int level() const { return m_Level; }

    // The chest, the hand and the play button for the level (the table of
    // the level-info popup), each time the popup opens.
    void OnEnable() override;
    // The framework closes the popup: the chest goes with it.
    void OnClose() override;
    // The chest: the pre-boost for an advertisement (free at level 10), once
    // per attempt; nothing below level 10.
    void OnAds();
    // The pre-boost the chest gave, NONE when it is still closed.
    BOOSTER_TYPE opened() const { return m_Opened; }

private:
    Co coOpenChest(GameObject* booster);
    int m_Level = 1;
    BOOSTER_TYPE m_Opened = BOOSTER_TYPE::NONE;
};

// The play scene closes it after kShowSeconds, on its own clock, so that a
// reminder closed early with the back key still opens the level.
class PopupPreplay : public Component {
public:
    // How long the goals stay before the level opens.
    static constexpr float kShowSeconds = 2.f;

    UIText* m_LabelLevel = nullptr;
    std::vector<PopupLevelInfoOrder*> m_ListOrder;
    GoalPictures m_GoalPictures;

    // Fills the goals; nothing when the definition is missing.
    void Setup(const MapInfo* mapInfo, int level);
};
