#include "scenes/LevelSelectMap.h"

#include "platform/Animation.h"
#include "platform/AnimationRig.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "pieces/PictureLists.h"
#include "progress/GlobalConfig.h"
#include "scenes/HandleAvatar.h"
#include "scenes/LevelSelectButton.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/LevelSelectController.h"
#include "scenes/PlayScene.h"
#include "ui/PopupLayout.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"

namespace {

using namespace PopupLayout;

// The avatar's picture is 233 segment pixels tall (the rig's body is 2.8
// units), and its feet stand 10 pixels below the button's centre; the rig's
// feet are 1.3 units below its middle.
constexpr float kSegmentPixel = LevelSelectDatabase::kChapterHeight / 1920.f;
constexpr float kAvatarScale = 233 * kSegmentPixel / 2.8f;
constexpr float kAvatarLift = 1.3f * kAvatarScale - 10 * kSegmentPixel;

std::vector<std::string> SegmentPictures() {
    std::vector<std::string> listed = PictureLists::Get().List("mapTemplates");
    if (!listed.empty()) return listed;
    return {"map_segment_0", "map_segment_1", "map_segment_2", "map_segment_3", "map_segment_4"};
}

GameObject* BuildAvatar(GameObject* parent, LevelSelectMap& map) {
    GameObject* avatar = GameObject::Create("Avatar", parent);
    avatar->transform.localPosition = {0, 0, -1};
    GameObject* facing = GameObject::Create("Facing", avatar);
    std::string error;
    GameObject* rig = AnimationRig::Build("avatar", facing, 20, &error);
    if (!rig) {
        Log::Warning("map: the avatar cannot be built: " + error);
        rig = GameObject::Create("avatar", facing);
    }
    rig->transform.localPosition = {0, kAvatarLift, 0};
    rig->transform.localScale = {kAvatarScale, kAvatarScale, 1};
    rig->tag = kAvatarTag;
    rig->layer = kSelectButtonLayer;
    // The body only, from the knees up: the lower half of the button the
    // avatar stands on stays free to tap.
    Collider2D::Box(rig, {1.7f, 2.2f}, {0, 0.2f});
    auto* skeleton = rig->GetComponent<SkeletonAnimation>();
    if (skeleton) skeleton->SetAnimation(0, "idle", true);
    auto* handle = avatar->AddComponent<HandleAvatar>();
    handle->avatarSkeletonAnimation = skeleton;
    map.avatar = handle;
    map.spawner->avatar = avatar;
    map.spawner->avatarFacing = facing;
    map.spawner->avatarSkeletonAnimation = skeleton;
    map.spawner->handleAvatar = handle;
    return avatar;
}

// The top bar: lives on the left (as on the home screen), home on the right.
GameObject* BuildHud(GameObject* root, LevelSelectController* controller) {
    GameObject* hud = GameObject::Create("MapHud", root);
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->sortingOrder = -1;  // under the popups
    auto* scaler = hud->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->FitByWidth();

    GameObject* lives = CreateUIObject("Lives", hud);
    UIRect::Of(lives)->Place({0, 1}, {36, -44}, {340, 100});
    UIImage* pill = FullImage(lives, "Pill", "hud_pill");
    Slice(pill, 48, 0, 48, 0);
    pill->raycastTarget = false;
    UIImage* heart = Image(lives, "Heart", "heart_full", {-140, 4}, {132, 132});
    heart->raycastTarget = false;
    controller->m_LabelLife = Text(heart->gameObject(), "Count", "5", 56, {0, 4}, {110, 90}, Color::White(), true);
    controller->m_LabelLife->wrap = false;
    Stroke(controller->m_LabelLife, UIColors::Hex("#9b1b30"), Color{0, 0, 0, 0});
    controller->m_LabelLifeCounter = Text(lives, "Refill", "FULL", 44, {44, 0}, {220, 80}, Color::White(), true);
    controller->m_LabelLifeCounter->wrap = false;
    UIImage* plus = Image(lives, "ButtonAddLife", "heart_plus_button", {226, 2}, {104, 90});
    auto* addLife = plus->gameObject()->AddComponent<Button>();
    addLife->pressedScale = 0.92f;
    plus->gameObject()->AddComponent<UIButton>()->m_ButtonName = ButtonName::ButtonAddLife;

    Button* home = RoundButton(hud, "ButtonMapHome", "blue", "icon_home", {0, 0}, 140);
    home->gameObject()->AddComponent<ButtonOperation>()->m_Name = "PlayScene.ShowHomeFromMap";
    UIRect::Of(home->gameObject())->Place({1, 1}, {-36, -34}, {140, 146});
    home->AddListener([] {
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
        if (PlayScene* play = PlayScene::Existing()) play->ShowHomeFromMap();
    });
    return hud;
}

}  // namespace

LevelSelectMap BuildLevelSelectMap(GameObject* root, const std::string& tablePath) {
    LevelSelectMap map;
    map.root = root;

    GameObject* camObject = GameObject::Create("Map Camera", root);
    camObject->transform.localPosition = {0, 0, -10};
    map.camera = camObject->AddComponent<Camera>();
    map.camera->depth = 1;  // over the home camera
    map.camera->orthographicSize = LevelSelectController::kBaseOrthographicSize;
    map.camera->backgroundColor = UIColors::Hex("#7cc85a");
    map.controller = camObject->AddComponent<LevelSelectController>();
    map.controller->mapCamera = map.camera;
    map.clicks = camObject->AddComponent<ButtonClickChecker>();
    map.clicks->mapCamera = map.camera;
    map.clicks->LevelSeclectBtnLayer = Physics2D::LayerBit(kSelectButtonLayer);

    GameObject* scrollArea = GameObject::Create("ScrollArea", root);
    GameObject* background = GameObject::Create("Chapters", scrollArea);
    GameObject* buttons = GameObject::Create("Buttons", scrollArea);

    // The spawner rides with the camera, after the camera's mover in the frame.
    GameObject* spawnerObject = GameObject::Create("Spawner", camObject);
    spawnerObject->transform.localPosition = {0, 0, 10};
    map.spawner = spawnerObject->AddComponent<LevelSelectButtonSpawner>();
    LevelSelectButtonSpawner* spawner = map.spawner;
    spawner->mapCamera = map.camera;
    spawner->controller = map.controller;
    spawner->scrollAreaRoot = scrollArea;
    spawner->bgScrollRoot = background;
    spawner->buttonsRoot = buttons;
    spawner->mapTemplates = SegmentPictures();
    map.controller->spawner = spawner;

    const std::string path = tablePath.empty() ? LevelSelectDatabase::DefaultPath() : tablePath;
    if (auto db = LevelSelectDatabase::Load(path, &map.error)) {
        spawner->database = std::move(*db);
    } else {
        Log::Error("The level-select map has no level positions: " + map.error);
    }
    BuildAvatar(scrollArea, map);
    map.hud = BuildHud(root, map.controller);
    spawner->CalculateTopBottom();
    return map;
}
