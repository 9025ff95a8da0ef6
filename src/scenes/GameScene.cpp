#include "scenes/GameScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "pieces/PictureLists.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "board/Board.h"
#include "scenes/BackgroundManager.h"
#include "scenes/BoardScene.h"
#include "level/MapInfo.h"
#include "scenes/GameManager.h"
#include "scenes/LaunchOptions.h"
#include "scenes/LevelPopups.h"
#include "scenes/LevelSelectMap.h"
#include "scenes/PlayScene.h"
#include "scenes/SharedUI.h"
#include "platform/SceneManager.h"
#include "scenes/TutorialView.h"
#include "play/TutorialManager.h"
#include "services/AdManager.h"
#include "services/CrossPromotion.h"
#include "services/Analytics.h"
#include "services/LocalAdNetwork.h"
#include "services/NotificationSystem.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/AdCards.h"
#include "ui/CrossPromotionPanel.h"
#include "ui/PopupLayout.h"
#include "ui/PopupMainMenu.h"
#include "ui/PopupMessage.h"
#include "ui/PopupRateUs.h"
#include "ui/PopupSetting.h"
#include "ui/ScreenFit.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UILightEffectHandler.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace {

using namespace PopupLayout;

constexpr Vector2 kReference{1080, 1920};

// The five chapter backgrounds, when the art catalogue does not list them.
const std::vector<std::string> kDefaultBackgrounds = {"bg_meadow", "bg_beach", "bg_snow", "bg_candy_forest",
                                                      "bg_night"};

// The home background stands behind the home screen only: the map and the
// board each draw their own world in its place.
class HomeBackdropSwitch : public Component {
public:
    GameObject* homeBackground = nullptr;
    GameObject* map = nullptr;

    void LateUpdate() override {
        if (!homeBackground) return;
        const BoardScene* board = BoardScene::Current();
        const bool want = !(map && map->activeInHierarchy()) && !(board && board->playing());
        if (homeBackground->activeSelf() != want) homeBackground->SetActive(want);
    }
};

// F3 shows and hides the frame-time overlay.
class FrameTimeToggle : public Component {
public:
    GameObject* overlay = nullptr;

    void Update() override {
        if (overlay && Input::GetKeyDown(KeyCode::F3)) overlay->SetActive(!overlay->activeSelf());
    }
};

// ------------------------------------------------------------------ animations

// One looping clip, the only state of its animator.
std::shared_ptr<const AnimationSet> LoopSet(const std::string& name, const std::function<void(AnimationClip&)>& fill) {
    auto set = std::make_shared<AnimationSet>();
    set->name = name;
    fill(set->AddClip("Loop"));
    set->controller.State("Loop", "Loop", true);
    return set;
}

// A smooth back-and-forth of `amount` over `period` seconds, started at
// `phase` (0..1) of its cycle, so that neighbours can move out of step.
std::shared_ptr<const AnimationSet> Bob(const std::string& name, Vector2 amount, float period, float phase,
                                        AnimProperty property = AnimProperty::Offset, Vector2 base = {0, 0}) {
    return LoopSet(name, [&](AnimationClip& clip) {
        constexpr int kSteps = 16;
        for (int i = 0; i <= kSteps; ++i) {
            float t = period * float(i) / kSteps;
            float s = std::sin(2.f * 3.14159265f * (float(i) / kSteps + phase));
            Vector2 v = base + amount * s;
            if (property == AnimProperty::Scale)
                clip.Scale("", t, v);
            else
                clip.Offset("", t, v);
        }
        clip.SetLength(period);
    });
}

void Play(GameObject* object, std::shared_ptr<const AnimationSet> set) {
    object->AddComponent<Animator>()->SetController(std::move(set));
}

// The background settles in as the home screen first shows.
std::shared_ptr<const AnimationSet> BackgroundShow() {
    auto set = std::make_shared<AnimationSet>();
    set->name = "home_background";
    set->AddClip("Show")
        .Alpha("", 0, 0, Ease::OutQuad)
        .Alpha("", 0.45f, 1)
        .Scale("", 0, {1.06f, 1.06f}, Ease::OutCubic)
        .Scale("", 0.9f, {1, 1});
    set->controller.State("Idle").State("Show", "Show", false, "Shown").State("Shown").AnyState("Show", "Show");
    return set;
}

void ClickSound() { SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick); }

UIButton* Generic(Button* button, ButtonName name) {
    auto* b = button->gameObject()->AddComponent<UIButton>();
    b->m_ButtonName = name;
    return b;
}

// ------------------------------------------------------------------ home background

GameObject* BuildHomeBackground(BackgroundManager* bg, Animator** bgAnimator) {
    GameObject* root = GameObject::Create("HomeBackground");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = -10;  // behind the interface
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = kReference;
    scaler->FitByHeight();

    UIImage* picture = Image(root, "Background", bg->m_ListTextAssetsBG.front(), {0, 0}, kReference);
    picture->raycastTarget = false;
    picture->staticLayer = true;
    picture->gameObject()->AddComponent<CoverFit>();
    *bgAnimator = picture->gameObject()->AddComponent<Animator>();
    (*bgAnimator)->SetController(BackgroundShow());
    bg->m_BGProg = picture;

    // Clouds sail across the sky, each at its own height and pace.
    GameObject* sky = CreateUIObject("Clouds", root);
    UIRect::Of(sky)->StretchToParent();
    struct Cloud {
        const char* picture;
        Vector2 at;
        float speed, scale, alpha;
    };
    const Cloud clouds[] = {
        {"cloud_1", {-260, 720}, 26, 0.8f, 0.9f},
        {"cloud_3", {520, 560}, 18, 0.7f, 0.75f},
        {"cloud_2", {-900, 330}, 34, 0.65f, 0.85f},
    };
    for (const Cloud& c : clouds) {
        Vector2 size = Sprites::PixelSize(c.picture) * c.scale;
        UIImage* cloud = Image(sky, c.picture, c.picture, c.at, size);
        cloud->raycastTarget = false;
        cloud->color.a = c.alpha;
        cloud->gameObject()->AddComponent<BGCloud>()->m_Speed = c.speed;
    }

    // One group of pieces per chapter, playing at the foot of the screen.
    struct Piece {
        const char* picture;
        Vector2 at;
        float size;
    };
    const std::vector<std::vector<Piece>> chapters = {
        {{"candy_red", {-400, -800}, 150}, {"candy_yellow", {-270, -850}, 120}, {"candy_green", {400, -790}, 150}},
        {{"candy_blue", {-400, -800}, 150}, {"balloon_orange", {-265, -850}, 120}, {"candy_orange", {400, -790}, 150}},
        {{"snow_man", {-390, -780}, 190}, {"candy_white_blue", {260, -850}, 120}, {"candy_purple", {400, -780}, 150}},
        {{"special_rainbow", {-400, -790}, 160}, {"candy_purple", {-265, -850}, 120}, {"candy_red", {400, -790}, 150}},
        {{"ghost_1", {-395, -780}, 170}, {"firefly", {-270, -700}, 90}, {"candy_yellow", {400, -790}, 150}},
    };
    GameObject* decorations = CreateUIObject("Decorations", root);
    UIRect::Of(decorations)->StretchToParent();
    for (size_t i = 0; i < chapters.size(); ++i) {
        GameObject* group = CreateUIObject("Chapter" + std::to_string(i), decorations);
        UIRect::Of(group)->StretchToParent();
        for (size_t k = 0; k < chapters[i].size(); ++k) {
            const Piece& p = chapters[i][k];
            UIImage* piece = Image(group, p.picture, p.picture, p.at, {p.size, p.size});
            piece->preserveAspect = true;
            piece->raycastTarget = false;
            Play(piece->gameObject(), Bob("home_piece", {0, 14}, 2.4f + 0.3f * float(k), 0.3f * float(k)));
        }
        group->SetActive(false);
        bg->m_ListChar.push_back(group);
    }
    return root;
}

// ------------------------------------------------------------------ main menu

struct MainMenuParts {
    PopupMainMenu* menu = nullptr;
    UIText* levelLabel = nullptr;
    GameObject* hand = nullptr;
    GameObject* levelEffect = nullptr;
};

void BuildTitle(GameObject* parent) {
    GameObject* title = Element(parent, "Title", {0, 440}, {1000, 420});
    // Narrow screens (9:19.5 and taller) shrink it to stay whole.
    title->AddComponent<ShrinkToFitWidth>()->width = 960;

    UIImage* rays = Image(title, "Rays", "light_rays", {0, 10}, {980, 980});
    rays->raycastTarget = false;
    rays->color.a = 0.5f;
    auto* pulse = rays->gameObject()->AddComponent<UILightEffectHandler>();
    pulse->image = rays;
    pulse->fromAlpha = 0.35f;
    pulse->toAlpha = 0.8f;
    pulse->duration = 1.8f;

    // One candy colour per letter, each bobbing a little after the one before.
    struct Letter {
        char c;
        float advance;  // of DejaVu Sans Bold, in ems
        const char* colour;
    };
    const Letter letters[] = {{'T', 0.655f, "#ff4f6d"}, {'A', 0.747f, "#ff9a1f"}, {'P', 0.706f, "#ffd53d"},
                              {'F', 0.656f, "#5fd35a"}, {'A', 0.747f, "#3fb3ff"}, {'L', 0.610f, "#b07bff"},
                              {'L', 0.610f, "#ff6fb4"}};
    const float size = 196;
    float total = 0;
    for (const Letter& l : letters) total += l.advance * size;
    float x = -total / 2;
    int i = 0;
    for (const Letter& l : letters) {
        float w = l.advance * size;
        UIText* t = Text(title, std::string("Letter") + std::to_string(i), std::string(1, l.c), size, {x + w / 2, 40},
                         {w + 60, size * 1.4f}, UIColors::Hex(l.colour), true);
        t->wrap = false;
        Stroke(t, Color::White(), UIColors::Hex(UIColors::kInk, 0.85f), {0, -12});
        Play(t->gameObject(), Bob("title_letter", {0, 12}, 2.2f, -0.09f * float(i)));
        x += w;
        ++i;
    }

    UIImage* ribbon = Image(title, "Ribbon", "popup_title_ribbon", {0, -150}, {600, 166});
    ribbon->raycastTarget = false;
    UIText* tag = Text(ribbon->gameObject(), "Tagline", "TAP TO CLEAR!", 50, {0, 9}, {420, 80}, Color::White(), true);
    tag->wrap = false;
    Stroke(tag, UIColors::Hex("#8f1d57"), UIColors::Hex(UIColors::kInk, 0.3f), {0, -3});
}

MainMenuParts BuildMainMenu(GameObject* canvas) {
    MainMenuParts parts;
    GameObject* root = CreateUIObject(ToString(PopupName::PopupMainMenu), canvas);
    UIRect::Of(root)->StretchToParent();
    // The top row stays clear of a tall phone's status area.
    root->AddComponent<StatusBarInset>();
    root->AddComponent<UIPopup>()->m_PopUpName = PopupName::PopupMainMenu;
    parts.menu = root->AddComponent<PopupMainMenu>();

    // Lives, top left: a heart with the count on it and the refill time beside it.
    GameObject* lives = CreateUIObject("Lives", root);
    UIRect::Of(lives)->Place({0, 1}, {36, -44}, {340, 100});
    UIImage* pill = FullImage(lives, "Pill", "hud_pill");
    Slice(pill, 48, 0, 48, 0);
    pill->raycastTarget = false;
    UIImage* heart = Image(lives, "Heart", "heart_full", {-140, 4}, {132, 132});
    heart->raycastTarget = false;
    parts.menu->m_LabelLife = Text(heart->gameObject(), "Count", "5", 56, {0, 4}, {110, 90}, Color::White(), true);
    parts.menu->m_LabelLife->wrap = false;
    Stroke(parts.menu->m_LabelLife, UIColors::Hex("#9b1b30"), Color{0, 0, 0, 0});
    parts.menu->m_LabelLifeCounter = Text(lives, "Refill", "FULL", 44, {44, 0}, {220, 80}, Color::White(), true);
    parts.menu->m_LabelLifeCounter->wrap = false;
    // The free life of an advertisement, when lives are short.
    UIImage* plus = Image(lives, "ButtonAddLife", "heart_plus_button", {226, 2}, {104, 90});
    auto* addLife = plus->gameObject()->AddComponent<Button>();
    addLife->pressedScale = 0.92f;
    Generic(addLife, ButtonName::ButtonAddLife);

    // Settings, top right.
    Button* settings = RoundButton(root, "ButtonSetting", "blue", "icon_settings", {0, 0}, 150);
    UIRect::Of(settings->gameObject())->Place({1, 1}, {-36, -34}, {150, 156});
    Generic(settings, ButtonName::ButtonSetting);

    BuildTitle(root);

    // The level the Play button leads to, on a plate with a glow for the level-up.
    GameObject* plate = Element(root, "LevelPlate", {0, -150}, {460, 116});
    UIImage* glow = Image(plate, "LevelGlow", "light_rays", {0, 0}, {640, 640});
    glow->raycastTarget = false;
    auto* glowPulse = glow->gameObject()->AddComponent<UILightEffectHandler>();
    glowPulse->image = glow;
    glowPulse->fromAlpha = 0.3f;
    glowPulse->toAlpha = 1;
    glowPulse->duration = 0.5f;
    glow->gameObject()->SetActive(false);
    parts.levelEffect = glow->gameObject();
    UIImage* plateImage = FullImage(plate, "Plate", "hud_pill");
    Slice(plateImage, 48, 0, 48, 0);
    plateImage->raycastTarget = false;
    parts.levelLabel = Text(plate, "LabelLevel", PlayScene::LevelText(1), 60, {0, 2}, {420, 100}, Color::White(), true);
    parts.levelLabel->wrap = false;

    // The big Play button, breathing gently.
    Button* play = CandyButton(root, "ButtonPlay", "green", {0, -350}, {620, 210}, "PLAY", 112);
    play->gameObject()->AddComponent<ButtonOperation>()->m_Name = "PlayScene.OpenMapScene";
    play->AddListener([] { PlayScene::Instance()->OpenMapScene(); });
    Play(play->gameObject(), Bob("play_breath", {0.025f, 0.025f}, 1.6f, 0, AnimProperty::Scale, {1, 1}));

    // The first start's hint: a hand tapping the Play button. Its fingertip is
    // near the top of the picture (86, 20 of 200 x 260).
    UIImage* hand = Image(root, "Hand", "tutorial_hand", {175, -530}, {170, 221});
    hand->raycastTarget = false;
    Play(hand->gameObject(), LoopSet("hint_hand", [](AnimationClip& clip) {
             clip.Offset("", 0, {0, 0}, Ease::InOutSine)
                 .Offset("", 0.45f, {-10, 34}, Ease::InOutSine)
                 .Offset("", 0.6f, {-10, 34}, Ease::InOutSine)
                 .Offset("", 1.1f, {0, 0})
                 .Scale("", 0, {1, 1}, Ease::InOutSine)
                 .Scale("", 0.45f, {0.92f, 0.92f}, Ease::InOutSine)
                 .Scale("", 0.6f, {0.92f, 0.92f}, Ease::InOutSine)
                 .Scale("", 1.1f, {1, 1})
                 .SetLength(1.4f);
         }));
    hand->gameObject()->SetActive(false);
    parts.hand = hand->gameObject();

    root->SetActive(false);
    return parts;
}

// ------------------------------------------------------------------ settings

PopupSetting* BuildSetting(GameObject* canvas) {
    PopupShell shell = Shell(canvas, PopupName::PopupSetting, "SETTINGS", {860, 980});
    Generic(shell.close, ButtonName::ButtonClose);
    auto* setting = shell.root->AddComponent<PopupSetting>();

    UIImage* field = Image(shell.panel, "Volumes", "popup_inner_panel", {0, 160}, {740, 420});
    Slice(field, 44, 44, 44, 44);
    const Color ink = UIColors::Hex(UIColors::kTextOnCream);
    struct Row {
        const char* name;
        const char* label;
        const char* badge;
        const char* icon;
        float y;
    };
    const Row rows[] = {{"Sound", "Sound effects", "button_round_orange", "icon_sound", 95},
                        {"Music", "Music", "button_round_blue", "icon_music", -95}};
    for (const Row& r : rows) {
        GameObject* row = Element(field->gameObject(), r.name, {0, r.y}, {700, 170});
        UIImage* badge = Image(row, "Badge", r.badge, {-262, 0}, {120, 125});
        badge->raycastTarget = false;
        UIImage* icon = Image(badge->gameObject(), "Icon", r.icon, {0, 5}, {72, 72});
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        UIText* label = Text(row, "Label", r.label, 44, {70, 44}, {440, 60}, ink, true);
        label->alignment = TextAnchor::MiddleLeft;
        label->wrap = false;
        Slider* slider = VolumeSlider(row, "Slider", {70, -22}, 440);
        if (std::string(r.name) == "Sound") {
            setting->m_SliderSound = slider;
            setting->m_IconSound = icon;
        } else {
            setting->m_SliderMusic = slider;
            setting->m_IconMusic = icon;
        }
    }

    Button* policy = CandyButton(shell.panel, "ButtonPolicy", "blue", {-190, -185}, {340, 130}, "PRIVACY", 50);
    Generic(policy, ButtonName::ButtonPolicy);
    Button* rate = CandyButton(shell.panel, "ButtonRateUs", "orange", {190, -185}, {340, 130}, "RATE US", 50);
    rate->AddListener([] {
        ClickSound();
        PlayScene::Instance()->ShowRateUs();
    });
    // The level editor, a scene of its own ("LevelEditor").
    Button* editor = CandyButton(shell.panel, "ButtonEditor", "grey", {0, -335}, {720, 120}, "LEVEL EDITOR", 48);
    editor->AddListener([] {
        ClickSound();
        // The settings close first: the main scene is put aside as it is.
        PlayScene::Instance()->HidePopup(PopupName::PopupSetting);
        UIHooks::Get().LoadScene("LevelEditor");
    });
    Animate(shell);
    return setting;
}

// ------------------------------------------------------------------ rate us

PopupRateUs* BuildRateUs(GameObject* canvas) {
    PopupShell shell = Shell(canvas, PopupName::PopupRateUs, "RATE US", {860, 760}, "popup_title_ribbon_gold");
    auto* rateUs = shell.root->AddComponent<PopupRateUs>();
    shell.close->AddListener([rateUs] {
        ClickSound();
        rateUs->OnClose();
    });

    const Color ink = UIColors::Hex(UIColors::kTextOnCream);
    UIText* ask = Text(shell.panel, "Question", "Enjoying Tapfall?\nTap a star to rate it!", 50, {0, 170}, {700, 150},
                       ink, true);
    ask->wrap = true;

    UIImage* tray = Image(shell.panel, "Stars", "popup_inner_panel", {0, -5}, {740, 190});
    Slice(tray, 44, 44, 44, 44);
    for (int i = 0; i < 5; ++i) {
        UIImage* star = Image(tray->gameObject(), "Star" + std::to_string(i + 1), "rate_star_empty",
                              {float(i - 2) * 138, 4}, {124, 124});
        auto* button = star->gameObject()->AddComponent<Button>();
        button->pressedScale = 0.9f;
        button->AddListener([rateUs, i] {
            ClickSound();
            rateUs->Choose(i + 1);
        });
        rateUs->m_Stars.push_back(star);
    }

    Button* send = CandyButton(shell.panel, "ButtonRate", "green", {0, -225}, {420, 140}, "RATE", 64);
    send->gameObject()->AddComponent<CanvasGroup>();
    send->AddListener([rateUs] {
        ClickSound();
        rateUs->OnRate();
    });
    rateUs->m_ButtonRate = send;
    Animate(shell);
    return rateUs;
}

// ------------------------------------------------------------------ message and confirm

PopupMessage* BuildMessage(GameObject* canvas) {
    PopupShell shell = Shell(canvas, PopupName::PopupMessage, "NOTICE", {860, 700}, "popup_title_ribbon_blue");
    Generic(shell.close, ButtonName::ButtonClose);
    auto* message = shell.root->AddComponent<PopupMessage>();
    message->m_Title = shell.title;

    UIImage* field = Image(shell.panel, "Body", "popup_inner_panel", {0, 60}, {740, 330});
    Slice(field, 44, 44, 44, 44);
    message->m_Content = Text(field->gameObject(), "Content", "", 46, {0, 0}, {660, 280},
                              UIColors::Hex(UIColors::kTextOnCream), false);

    Button* ok = CandyButton(shell.panel, "ButtonOk", "green", {0, -215}, {420, 140}, "OK", 64);
    Generic(ok, ButtonName::ButtonClose);
    MoveToRoot(shell, ok);
    Animate(shell);
    return message;
}

PopupConfirm* BuildConfirm(GameObject* canvas) {
    PopupShell shell = Shell(canvas, PopupName::PopupConfirm, "ARE YOU SURE?", {860, 700});
    Generic(shell.close, ButtonName::ButtonClose);
    auto* confirm = shell.root->AddComponent<PopupConfirm>();
    confirm->m_LabelTitle = shell.title;

    UIImage* field = Image(shell.panel, "Body", "popup_inner_panel", {0, 60}, {740, 330});
    Slice(field, 44, 44, 44, 44);
    confirm->m_LabelDescription = Text(field->gameObject(), "Description", "", 46, {0, 0}, {660, 280},
                                       UIColors::Hex(UIColors::kTextOnCream), false);

    Button* yes = CandyButton(shell.panel, "ButtonYes", "green", {190, -215}, {330, 140}, "YES", 60);
    yes->AddListener([confirm] {
        ClickSound();
        confirm->OnYes();
    });
    confirm->m_LabelYes = yes->gameObject()->GetComponentInChildren<UIText>();
    Button* no = CandyButton(shell.panel, "ButtonNo", "grey", {-190, -215}, {330, 140}, "NO", 60);
    Generic(no, ButtonName::ButtonClose);
    confirm->m_LabelNo = no->gameObject()->GetComponentInChildren<UIText>();
    MoveToRoot(shell, no);
    Animate(shell);
    return confirm;
}

// ------------------------------------------------------------------ the board

// The board is built the first time a level is played: the home screen's
// first frame does not wait for it. It shares the scene's one canvas (its
// goals panel joins the play scene's popups) and its one camera (framed for
// the board while a level shows, for the home screen otherwise).
BoardScene* MainBoard() {
    if (BoardScene* current = BoardScene::Current()) return current;
    PlayScene* play = PlayScene::Existing();
    if (!play) return BoardScene::Build();
    // The panel goes where it would have been had the board been built with
    // the home screen: right above the main menu and below every other popup.
    GameObject* canvas = play->gameObject();
    std::vector<GameObject*> before;
    for (const auto& child : canvas->children()) before.push_back(child.get());
    BoardScene* board = BoardScene::Build(canvas, SharedUI::MainCamera());
    for (size_t i = 1; i < before.size(); ++i) {
        before[i]->SetParent(nullptr);
        before[i]->SetParent(canvas);
    }
    if (GameObject* panel = board->m_IngamePanel) {
        // The goals panel keeps clear of a tall phone's status area; the pause
        // button stands at its right, under the level plate, above the board.
        panel->AddComponent<StatusBarInset>();
        Button* pause = RoundButton(panel, "ButtonPause", "pink", "icon_pause", {0, 0}, 120);
        UIRect::Of(pause->gameObject())->Place({1, 1}, {-22, -292}, {120, 125});
        Generic(pause, ButtonName::ButtonPause);
        if (auto* popup = panel->GetComponentInParent<UIPopup>()) play->AddPopup(popup);
    }
    board->m_UICanvas = play;
    GameManager* gm = GameManager::Existing();
    if (TutorialManager* tutorial = gm ? gm->m_TutorialManager : nullptr) {
        if (auto* view = GameObject::FindObjectOfType<TutorialView>()) {
            view->m_Board = board->m_Board;
            view->m_Camera = board->m_Camera;
            if (GameObject* panel = board->m_IngamePanel) view->m_Goals = panel->Find("Goals");
        }
        tutorial->m_Board = board->m_Board;
        board->m_Board->m_Tutorial = tutorial;
    }
    return board;
}

// The object that carries the run's managers; it survives scene loads.
GameObject* MakeGlobalObject() {
    GameObject* object = GameObject::Create("GameManager");
    SceneManager::DontDestroyOnLoad(object);
    return object;
}

void ShowBoard(const GameScene& scene, bool board) {
    if (scene.homeBackground) scene.homeBackground->SetActive(!board);
}

bool PutLevelOnBoard(const GameScene& scene, int level, const std::string& levelFile, std::string* error) {
    LaunchOptions options;
    options.level = level;
    options.levelFile = levelFile;
    MainBoard();
    if (!StartLevelDirect(options, error)) return false;
    ShowBoard(scene, true);
    return true;
}

// A level started from the command line may be given a pre-boost to try.
void GivePreboost(const GameScene& scene, const std::string& name) {
    const auto type = EnumFromName<BOOSTER_TYPE>(name);
    if (name.empty() || !type || *type == BOOSTER_TYPE::NONE) return;
    BoosterManager& boosters = scene.gameManager->m_BoosterManager;
    boosters.m_Preboost = *type;
    boosters.m_NumPreboost = BoosterManager::DrawUses(*type);
    if (BoardScene* b = BoardScene::Current()) b->m_Board->RefreshBoosterButtons();
}

// ------------------------------------------------------ the outside services

// The reminders of the game: a word after a few days away, and a weekly one.
std::vector<NotificationItem> ReminderItems() {
    NotificationItem away;
    away.id = 1;
    away.notificationType = NotificationType::Once;
    away.notificationTimeType = NotificationTimeType::DelayDate;
    NotificationItem weekend;
    weekend.id = 2;
    weekend.notificationType = NotificationType::Repeat;
    weekend.notificationTimeType = NotificationTimeType::DelayDateInWeek;
    weekend.dateInWeek = 6;  // Saturday
    weekend.repeatTimes = 4;
    return {away, weekend};
}

// The remote settings, the advertising manager with its cards, and the
// reminders, on the global object. The reminders follow every settings update.
void BuildServices(GameScene& scene, const LaunchOptions& options) {
    if (options.adsNone) LocalAds::SetNoFill(true);
    if (options.offline) Device::SetNetworkReachable(false);

    RemoteSettingsHandler* settings = RemoteSettingsHandler::Existing();
    if (!settings) {
        settings = scene.globalObject->AddComponent<RemoteSettingsHandler>();
        settings->notify_day_title_value = "Your candies miss you";
        settings->notify_day_content_value = "Your lives are full. Come back and clear the next level!";
        settings->notify_week_title_value = "Weekend puzzle time";
        settings->notify_week_content_value = "A new week of levels is waiting on the map.";
        // Once, with the settings: the services are built again on a later
        // scene load, and a second listener would set the reminders up (and
        // save them) twice on every update.
        settings->onUpdated.push_back([](const RemoteSettingsHandler& h) {
            if (NotificationSystem* n = NotificationSystem::Existing()) n->Init(h.enable_notify);
        });
    }
    if (!options.remoteSettings.empty()) settings->m_SourcePath = options.remoteSettings;

    NotificationSystem* reminders = NotificationSystem::Existing();
    if (!reminders) {
        reminders = scene.globalObject->AddComponent<NotificationSystem>();
        reminders->notifyItems = ReminderItems();
    }
    if (!AdManager::Existing()) scene.globalObject->AddComponent<AdManager>();
    if (!GameObject::FindByName("AdCards")) AdCards::Build();
}

}  // namespace

GameManager* MakeGameManager() {
    if (GameManager::HasInstance()) return GameManager::Instance();
    return MakeGlobalObject()->AddComponent<GameManager>();
}

GameObject* BuildGlobalObject(GameScene& scene, const LaunchOptions& options) {
    scene.gameManager = MakeGameManager();
    scene.globalObject = scene.gameManager->gameObject();
    scene.soundManager = SoundManager::HasInstance() ? SoundManager::Instance()
                                                     : scene.globalObject->AddComponent<SoundManager>();
    scene.uiManager = UIManager::HasInstance() ? UIManager::Instance() : scene.globalObject->AddComponent<UIManager>();
    BuildServices(scene, options);
    scene.backgroundManager = BackgroundManager::HasInstance() ? BackgroundManager::Instance()
                                                               : scene.globalObject->AddComponent<BackgroundManager>();
    BackgroundManager* bg = scene.backgroundManager;
    if (bg->m_ListTextAssetsBG.empty()) {
        bg->m_ListTextAssetsBG = PictureLists::Get().List("m_ListTextAssetsBG");
        if (bg->m_ListTextAssetsBG.size() < size_t(BackgroundManager::kBackgroundCount))
            bg->m_ListTextAssetsBG = kDefaultBackgrounds;
    }
    return scene.globalObject;
}

GameScene BuildGameScene(const LaunchOptions& options) {
    GameScene scene;

    // The global game object and its single managers. Any already made are kept.
    BuildGlobalObject(scene, options);
    BackgroundManager* bg = scene.backgroundManager;

    // The one camera and the one interface canvas of the run (the intro may
    // have made them already).
    scene.camera = SharedUI::MainCamera();

    Animator* bgAnimator = nullptr;
    scene.homeBackground = BuildHomeBackground(bg, &bgAnimator);

    // The interface canvas. Its popups are made first, as its direct children,
    // so that the play scene finds them all when it registers the canvas.
    scene.canvas = SharedUI::MainCanvas();
    scene.canvasScaler = scene.canvas->GetComponent<CanvasScaler>();
    scene.canvasScaler->FitByHeight();
    MainMenuParts menu = BuildMainMenu(scene.canvas);
    scene.mainMenu = menu.menu;
    // The level screen comes when the first level is played (MainBoard).
    LevelPopups level = BuildLevelPopups(scene.canvas, scene.gameManager->m_PlayerInfo);
    scene.levelInfo = level.levelInfo;
    scene.result = level.result;
    scene.setting = BuildSetting(scene.canvas);
    scene.rateUs = BuildRateUs(scene.canvas);
    scene.message = BuildMessage(scene.canvas);
    scene.confirm = BuildConfirm(scene.canvas);
    // The publisher's other games, offered from the home screen.
    CrossPromotion* promotion = CrossPromotion::Existing();
    if (!promotion) {
        promotion = scene.globalObject->AddComponent<CrossPromotion>();
        promotion->m_AppId = UIManager::kApplicationId;
    }
    CrossPromotionPanel::Build(scene.canvas, menu.menu->gameObject(), promotion);
    GameObject* noInternet = BuildNoInternetNotice(scene.canvas);

    // The level-select map and the board fill these sub-trees.
    GameObject* map = GameObject::Create("MapScene");
    map->SetActive(false);
    BuildLevelSelectMap(map);
    // The developer's frame-time overlay, shown and hidden with F3.
    GameObject* overlay = GameObject::Create("FrameTime");
    overlay->AddComponent<FPSDisplay>();
    overlay->SetActive(false);
    scene.globalObject->AddComponent<FrameTimeToggle>()->overlay = overlay;
    auto* backdrop = scene.globalObject->AddComponent<HomeBackdropSwitch>();
    backdrop->homeBackground = scene.homeBackground;
    backdrop->map = map;
    GameObject* board = GameObject::Create("BoardRoot");

    PlayScene* play = scene.canvas->AddComponent<PlayScene>();
    scene.playScene = play;
    play->mainMenu = menu.menu->gameObject();
    play->mapScene = map;
    play->m_Board = board;
    play->canvasScaler = scene.canvasScaler;
    play->m_BGObject = bgAnimator;
    play->m_LabelLevel = menu.levelLabel;
    play->m_Hand = menu.hand;
    play->m_EffectNextLevel = menu.levelEffect;
    play->m_GM = scene.gameManager;
    play->m_ShowHomeInterstitial = [] { UIManager::Instance()->ShowInterstitial(); };
    play->m_PopupLevelInfo = level.levelInfo;
    play->m_PopupPreplay = level.preplay;
    play->m_PopupResult = level.result;
    play->m_NoInternet = noInternet;
    play->m_EffectFireWork = BuildCelebrationFireworks();
    play->m_StartLevel = [scene](int level, std::shared_ptr<MapInfo> map, std::string*) {
        BoardScene* board = MainBoard();
        board->StartLevel(level, std::move(map), false);
        ShowBoard(scene, true);
        return true;
    };
    play->m_LeaveLevel = [scene] {
        // A tutorial step still showing (or about to) goes with the level.
        if (TutorialManager* tutorial = scene.gameManager->m_TutorialManager) tutorial->Cancel();
        if (PlayScene::HasInstance() && PlayScene::Instance()->m_PanelTut1)
            PlayScene::Instance()->m_PanelTut1->SetActive(false);
        if (BoardScene* b = BoardScene::Current()) b->LeaveLevel();
        ShowBoard(scene, false);
    };
    // The tutorial's overlay, over everything else on the canvas.
    if (TutorialManager* tutorial = scene.gameManager->m_TutorialManager) {
        TutorialView* view = TutorialView::Build(scene.canvas, tutorial);
        play->m_PanelTut1 = view->m_PanelTut1;
        tutorial->m_OnShowPanelTut1 = [] {
            if (PlayScene::HasInstance()) PlayScene::Instance()->OnShowPanelTut1();
        };
    }

    // The home screen is open from the start.
    play->ShowPopup(PopupName::PopupMainMenu);

    if (options.level > 0 || !options.levelFile.empty()) {
        int level = options.level > 0 ? options.level : 1;
        if (PutLevelOnBoard(scene, level, options.levelFile, &scene.error)) {
            scene.boardScene = BoardScene::Current();
            play->HidePopup(PopupName::PopupMainMenu);
            play->BeginDirectLevel();
            GivePreboost(scene, options.preboost);
        } else if (scene.error.empty()) {
            scene.error = "level " + std::to_string(level) + " could not be started";
        }
    }
    return scene;
}
