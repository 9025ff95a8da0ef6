/*
 * Assembles the level-select map as a tree of objects under one root and wires its components to
 * each other. The camera with its mover and tap handler comes first, then the spawner that rides
 * on it, the position table, the avatar, the top bar and the cards. That order matters: each step
 * stores pointers that later steps use, and interface objects made later draw over earlier ones.
 * Taps then run through listeners that call the cards or the play scene, while one shared check
 * tells the mover and the tap handler when a popup is showing.
 */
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
#include "scenes/GameManager.h"
#include "scenes/HandleAvatar.h"
#include "scenes/LevelSelectButton.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/LevelSelectController.h"
#include "scenes/PlayScene.h"
#include "scenes/UISelectLevelController.h"
#include "ui/PopupLayout.h"
#include "ui/SoundManager.h"
#include "ui/ScreenFit.h"
#include "ui/UIButton.h"

namespace {

using namespace PopupLayout;

// The avatar's picture is 233 segment pixels tall (the rig's body is 2.8
// units), and its feet stand 10 pixels below the button's centre; the rig's
// feet are 1.3 units below its middle.
constexpr float kSegmentPixel = LevelSelectDatabase::kChapterHeight / 1920.f;
// A segment pixel is 24.462742 / 1920 = 0.01274 units, so 233 of them make 2.969 units; divided by
// the body's 2.8 that gives a scale of about 1.06.
constexpr float kAvatarScale = 233 * kSegmentPixel / 2.8f;
// The feet are 1.3 * 1.06 = 1.378 units below the rig's middle once scaled. Raising the rig by
// that much less 10 pixels (0.127) gives 1.251 and leaves the feet 10 pixels under the avatar's
// own origin.
constexpr float kAvatarLift = 1.3f * kAvatarScale - 10 * kSegmentPixel;

std::vector<std::string> SegmentPictures() {
    std::vector<std::string> listed = PictureLists::Get().List("mapTemplates");
    // The configured list wins whenever it has an entry; the five names below are used only when
    // it is empty.
    if (!listed.empty()) return listed;
    return {"map_segment_0", "map_segment_1", "map_segment_2", "map_segment_3", "map_segment_4"};
}

// Builds three nested objects: the avatar, whose origin is the button's centre, a facing node, and
// the rig, which carries the scale and lift. The result is written into both the map and its
// spawner, so map.spawner must be set before this is called.
GameObject* BuildAvatar(GameObject* parent, LevelSelectMap& map) {
    GameObject* avatar = GameObject::Create("Avatar", parent);
    avatar->transform.localPosition = {0, 0, -1};
    GameObject* facing = GameObject::Create("Facing", avatar);
    std::string error;
    GameObject* rig = AnimationRig::Build("avatar", facing, 20, &error);
    if (!rig) {
        Log::Warning("map: the avatar cannot be built: " + error);
        // An empty object takes the rig's place, so the tag, layer and collider below still have
        // something to sit on. It has no skeleton, and the null pointer is handed on to the
        // handler and the spawner.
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

    // The top bar keeps clear of a tall phone's status area.
    GameObject* top = CreateUIObject("TopBar", hud);
    UIRect::Of(top)->StretchToParent();
    top->AddComponent<StatusBarInset>();

    GameObject* lives = CreateUIObject("Lives", top);
    UIRect::Of(lives)->Place({0, 1}, {36, -44}, {340, 100});
    UIImage* pill = FullImage(lives, "Pill", "hud_pill");
    Slice(pill, 48, 0, 48, 0);
    pill->raycastTarget = false;
    UIImage* heart = Image(lives, "Heart", "heart_full", {-140, 4}, {132, 132});
    // The heart is made tappable again at the end of BuildLevelSelectMap, where its listener is
    // attached.
    heart->raycastTarget = false;
    // The count is a child of the heart, so it stays centred on it if the heart moves. Its "5" and
    // the "FULL" below are starting texts; the controller gets both labels to keep them current.
    controller->m_LabelLife = Text(heart->gameObject(), "Count", "5", 56, {0, 4}, {110, 90}, Color::White(), true);
    controller->m_LabelLife->wrap = false;
    Stroke(controller->m_LabelLife, UIColors::Hex("#9b1b30"), Color{0, 0, 0, 0});
    controller->m_LabelLifeCounter = Text(lives, "Refill", "FULL", 44, {44, 0}, {220, 80}, Color::White(), true);
    controller->m_LabelLifeCounter->wrap = false;
    UIImage* plus = Image(lives, "ButtonAddLife", "heart_plus_button", {226, 2}, {104, 90});
    auto* addLife = plus->gameObject()->AddComponent<Button>();
    addLife->pressedScale = 0.92f;
    plus->gameObject()->AddComponent<UIButton>()->m_ButtonName = ButtonName::ButtonAddLife;

    Button* home = RoundButton(top, "ButtonMapHome", "blue", "icon_home", {0, 0}, 140);
    home->gameObject()->AddComponent<ButtonOperation>()->m_Name = "PlayScene.ShowHomeFromMap";
    UIRect::Of(home->gameObject())->Place({1, 1}, {-36, -34}, {140, 146});
    home->AddListener([] {
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
        // The play scene is looked up at each tap, not captured, so the map can be built without
        // one; the tap then only makes the sound.
        if (PlayScene* play = PlayScene::Existing()) play->ShowHomeFromMap();
    });
    return hud;
}

// One of the map's cards: a frame with a ribbon title and a close button,
// hidden, below the screen until it slides in.
GameObject* Card(GameObject* parent, const std::string& name, const std::string& title, Vector2 size,
                 UIText** titleText, std::function<void()> close) {
    // The parts are placed from the card's centre, so they follow its size: at 860 x 640 the
    // ribbon sits at y = 330, just over the top edge, and the close button at (406, 286).
    UIImage* frame = Image(parent, name, "popup_frame", {0, UISelectLevelController::kBelow}, size);
    Slice(frame, 112, 112, 112, 112);
    GameObject* card = frame->gameObject();
    UIImage* band = Image(card, "Ribbon", "popup_title_ribbon", {0, size.y / 2 + 10}, {760, 210});
    band->raycastTarget = false;
    UIText* t = Text(band->gameObject(), "Title", title, 68, {0, 12}, {500, 100}, Color::White(), true);
    t->wrap = false;
    Stroke(t, UIColors::Hex("#8f1d57"), UIColors::Hex(UIColors::kInk, 0.3f), {0, -4});
    // Passed back only when asked for: the level card needs its title to show the level number,
    // while the other two titles are fixed.
    if (titleText) *titleText = t;
    Button* x = CloseButton(card, "ButtonClose", {size.x / 2 - 24, size.y / 2 - 34});
    // The callback is copied into the listener because the parameter is gone by the time the
    // button is pressed.
    x->AddListener([close] {
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
        close();
    });
    card->SetActive(false);
    return card;
}

// The map's cards over a dimming backdrop: a level's card, more lives, and
// the settings.
UISelectLevelController* BuildCards(GameObject* hud, LevelSelectButtonSpawner* spawner) {
    // The component sits on the bar's canvas object, which is also the ancestor of the buttons
    // made here. The listeners hold it as a raw pointer, so it must not be removed while those
    // buttons remain.
    auto* cards = hud->AddComponent<UISelectLevelController>();
    cards->spawner = spawner;
    // Made before the three cards, so that it draws beneath them and above the top bar.
    UIImage* dim = FullImage(hud, "Backdrop", "popup_dim");
    UIRect::Of(dim->gameObject())->sizeDelta = {400, 400};
    dim->sprite.clear();  // a plain wash of the popups' dim colour
    // The second argument is the opacity: the backdrop starts fully transparent as well as
    // inactive, and cards gets both the object and its image to control them.
    dim->color = UIColors::Hex("#140a30", 0);
    dim->gameObject()->SetActive(false);
    cards->panelPopup = dim->gameObject();
    cards->panelPopupImg = dim;
    const Color ink = UIColors::Hex(UIColors::kTextOnCream);

    cards->popupSelectLevel = Card(hud, "PopupSelectLevel", "Level 1", {860, 640}, &cards->levelNumberTxt,
                                   [cards] { cards->HidePopupSelectLevel(true); });
    UIImage* chest = Image(cards->popupSelectLevel, "Chest", "chest_closed", {0, 60}, {260, 240});
    chest->preserveAspect = true;
    chest->raycastTarget = false;
    cards->chestObj = chest->gameObject();
    Button* play = CandyButton(cards->popupSelectLevel, "ButtonPlay", "green", {0, -190}, {460, 150}, "PLAY", 70);
    play->AddListener([cards] { cards->PlayButtonClick(); });

    cards->popupMoreLives = Card(hud, "PopupMoreLives", "MORE LIVES", {860, 640}, nullptr,
                                 [cards] { cards->ExitPopupMoreLive(true); });
    UIText* ask = Text(cards->popupMoreLives, "Ask", "Out of breath?\nWatch a short video\nfor one more life.", 48,
                       {0, 60}, {700, 220}, ink, true);
    ask->wrap = true;
    Button* more = CandyButton(cards->popupMoreLives, "ButtonMoreLife", "green", {0, -190}, {460, 150}, "+1 LIFE", 64);
    more->AddListener([cards] {
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
        cards->AddLive();
    });
    cards->moreliveBtn = more->gameObject();

    cards->popupSettings = Card(hud, "PopupMapSettings", "SETTINGS", {860, 640}, nullptr,
                                [cards] { cards->HideSetting(); });
    Button* sound = CandyButton(cards->popupSettings, "ButtonSoundMusic", "blue", {0, 70}, {560, 150}, "SOUND & MUSIC",
                                54);
    sound->AddListener([cards] {
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
        // The card is told to hide before the sound popup is asked for, so the two are not left
        // open together. Without a play scene the card just closes.
        cards->HideSetting();
        if (PlayScene* play = PlayScene::Existing()) play->ShowPopup(PopupName::PopupSetting);
    });
    Button* quit = CandyButton(cards->popupSettings, "ButtonQuit", "orange", {0, -150}, {560, 150}, "QUIT GAME", 54);
    quit->AddListener([cards] { cards->QuitGame(); });
    return cards;
}

}  // namespace

// Returns plain pointers into the tree under root, so they are valid only as long as those objects
// are. A table that cannot be read does not stop the build: the map comes back complete but
// without positions, and error says why.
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
    // The tap handler takes a mask, not a layer number; this is the same layer the avatar's rig is
    // put on.
    map.clicks->LevelSeclectBtnLayer = Physics2D::LayerBit(kSelectButtonLayer);

    GameObject* scrollArea = GameObject::Create("ScrollArea", root);
    GameObject* background = GameObject::Create("Chapters", scrollArea);
    GameObject* buttons = GameObject::Create("Buttons", scrollArea);

    // The spawner rides with the camera, after the camera's mover in the frame.
    GameObject* spawnerObject = GameObject::Create("Spawner", camObject);
    // Cancels the camera's -10, which puts the spawner at depth 0 relative to the root while it
    // still follows the camera sideways and up.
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
    // Load writes to map.error only when it fails, so the text stays empty after a good read.
    if (auto db = LevelSelectDatabase::Load(path, &map.error)) {
        spawner->database = std::move(*db);
    } else {
        Log::Error("The level-select map has no level positions: " + map.error);
    }
    // Has to follow the spawner's creation, because the avatar's pointers are stored in it.
    BuildAvatar(scrollArea, map);
    map.hud = BuildHud(root, map.controller);
    // The gear of the top bar opens the map's settings card (the cards, made
    // after it, draw over the whole bar).
    Button* gear = RoundButton(map.hud->Find("TopBar"), "ButtonMapSetting", "orange", "icon_settings", {0, 0}, 140);
    // Anchored to the same corner as the home button, 160 further left: that button's width of 140
    // plus a gap of 20.
    UIRect::Of(gear->gameObject())->Place({1, 1}, {-196, -34}, {140, 146});
    gear->gameObject()->AddComponent<ButtonOperation>()->m_Name = "UISelectLevelController.ButtonSetting";
    gear->AddListener([] {
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
        if (UISelectLevelController* c = UISelectLevelController::Instance()) c->ButtonSetting();
    });
    map.cards = BuildCards(map.hud, spawner);
    // The cards keep the map still while they show.
    UISelectLevelController* cards = map.cards;
    // Two things count as busy: a popup opening in the play scene, or one of the map's own cards.
    // The mover and the tap handler get copies of the same check, so dragging and tapping are
    // blocked under the same conditions.
    auto busy = [cards] {
        const PlayScene* play = PlayScene::Existing();
        return (play && !play->m_ListPopupOpening.empty()) ||
               cards->showPopup != UISelectLevelController::ShowPopup::None;
    };
    map.controller->m_PopupShowing = busy;
    map.clicks->m_PopupShowing = busy;
    // The heart of the top bar offers more lives while some are missing.
    if (GameObject* heart = map.hud->Find("Lives/Heart")) {
        UIImage* picture = heart->GetComponent<UIImage>();
        // BuildHud turned this off; without it the button added below would receive no taps.
        if (picture) picture->raycastTarget = true;
        heart->AddComponent<Button>()->AddListener([cards] {
            GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
            // At full lives the tap is ignored without even a sound. With no game manager the
            // count is unknown, and the card is offered.
            if (gm && gm->GetCurrentLife() >= GlobalConfig::MAX_LIFE) return;
            SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
            cards->ShowPopupMoreLive(true);
        });
    }

    // Kept last, once the spawner has its camera, controller, roots and table.
    spawner->CalculateTopBottom();
    return map;
}
