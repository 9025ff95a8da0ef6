#include "scenes/BoardScene.h"

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/CameraScaler.h"
#include "board/TileObject.h"
#include "level/MapInfo.h"
#include "pieces/PictureLists.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/BoosterRowBuilder.h"
#include "scenes/LaunchOptions.h"
#include "scenes/SharedUI.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/SoundManager.h"
#include "ui/UICanvas.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

#include "play/IngamePanel.h"
#include "play/UIOrder.h"

namespace {
BoardScene* g_Current = nullptr;

// The two halves of the background rule: the reference screen shows the
// picture at this scale, and taller screens grow it (CameraScaler).
Vector2 BackgroundBaseSize() {
    float height = 2 * BoardScene::kOrthographicSize / CameraScaler::kBackgroundScale;
    return {height * 9.f / 16.f, height};
}

GameObject* MakeWorldPicture(const std::string& name, GameObject* parent, const std::string& picture, Vector2 size,
                             const char* layer, int order) {
    GameObject* g = GameObject::Create(name, parent);
    auto* s = g->AddComponent<SpriteRenderer>();
    s->sprite = picture;
    s->size = size;
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return g;
}

std::string UiPicture(const char* name) { return Sprites::Exists(name) ? name : std::string(); }

constexpr Color kBoardSky{0.16f, 0.2f, 0.42f, 1};
}  // namespace

BoardScene* BoardScene::Current() { return g_Current; }

void BoardScene::Awake() {
    if (!g_Current) g_Current = this;
}

void BoardScene::OnDestroy() {
    if (g_Current == this) g_Current = nullptr;
}

std::string BoardScene::BackgroundFor(int level) {
    int index = level / 10 - 5 * (level / 50);
    const std::string& listed = PictureLists::Get().At("m_ListTextAssetsBG", index);
    if (!listed.empty()) return listed;
    static const char* fallback[5] = {"bg_meadow", "bg_beach", "bg_snow", "bg_candy_forest", "bg_night"};
    return fallback[((index % 5) + 5) % 5];
}

BoardScene* BoardScene::Build(GameObject* canvas, Camera* camera) {
    // The run-wide managers the level screen talks to, when the game has not
    // made them yet.
    if (!UIManager::HasInstance()) GameObject::Create("UIManager")->AddComponent<UIManager>();
    if (!SoundManager::HasInstance()) GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    if (!RemoteSettingsHandler::HasInstance())
        GameObject::Create("RemoteSettingsHandler")->AddComponent<RemoteSettingsHandler>();
    if (!BoardPoolsReady()) PrepareBoardPools();

    GameObject* root = GameObject::Create("BoardScene");
    auto* scene = root->AddComponent<BoardScene>();

    // Camera and its fitter, with the background that follows it. Alone, the
    // level screen has its own camera and canvas; in the main scene it takes
    // the scene's one camera over while a level shows.
    GameObject* camObject = camera ? camera->gameObject() : GameObject::Create("Board Camera");
    scene->m_OwnCamera = camera == nullptr;
    if (!camera) {
        camObject->tag = "MainCamera";
        camObject->transform.localPosition = {0, kBunny - 0.2f, -20};
        scene->m_Camera = camObject->AddComponent<Camera>();
        scene->m_Camera->orthographicSize = kOrthographicSize;
        scene->m_Camera->backgroundColor = kBoardSky;
    } else {
        scene->m_Camera = camera;
    }

    scene->m_Background = MakeWorldPicture("Background", nullptr, BackgroundFor(1), BackgroundBaseSize(), "Background",
                                           0);
    scene->m_Background->transform.localScale = {CameraScaler::kBackgroundScale, CameraScaler::kBackgroundScale,
                                                 CameraScaler::kBackgroundScale};
    scene->m_Background->transform.localPosition = {0, kBunny - 0.2f, 0};
    scene->m_BackgroundSprite = scene->m_Background->GetComponent<SpriteRenderer>();
    scene->m_BackgroundSprite->staticLayer = true;

    // The interface canvas: 1080 x 1920 reference units, fitted by width. In
    // the main scene the level screen shares the scene's one canvas.
    if (canvas) {
        scene->m_Canvas = canvas;
        scene->m_CanvasScaler = canvas->GetComponent<CanvasScaler>();
    } else {
        scene->m_Canvas = GameObject::Create("Board Canvas");
        scene->m_Canvas->AddComponent<Canvas>();
        scene->m_CanvasScaler = scene->m_Canvas->AddComponent<CanvasScaler>();
        scene->m_CanvasScaler->referenceResolution = {1080, 1920};
        scene->m_CanvasScaler->FitByWidth();
    }

    scene->m_CameraScaler = camObject->AddComponent<CameraScaler>();
    scene->m_CameraScaler->m_Bunny = kBunny;
    scene->m_CameraScaler->m_Camera = scene->m_Camera;
    scene->m_CameraScaler->m_Background = scene->m_Background;
    scene->m_CameraScaler->m_CanvasScaler = scene->m_CanvasScaler;
    if (scene->m_OwnCamera) scene->m_CameraScaler->FitScreen();

    // The board and its cells.
    GameObject* boardObject = GameObject::Create("Board");
    Board* board = boardObject->AddComponent<Board>();
    scene->m_Board = board;
    board->m_TileSize = kTileSize;
    board->m_CameraScaler = scene->m_CameraScaler;
    board->m_TileTemplate = [] { return TileObject::MakeTemplate(kTileSize); };

    // Scene pieces the turn, the boosters and the tutorial use.
    const std::string hand = UiPicture("tutorial_hand");
    board->m_Hand1 = MakeWorldPicture("Hand1", boardObject, hand, {1.2f, 1.2f}, "Overlay", 0);
    board->m_Hand2 = MakeWorldPicture("Hand2", boardObject, hand, {1.2f, 1.2f}, "Overlay", 0);
    board->m_Hand1->SetActive(false);
    board->m_Hand2->SetActive(false);
    board->m_TimeUp = MakeWorldPicture("TimeUp", boardObject, UiPicture("banner_time_up"), {7.5f, 2.6f}, "Overlay", 1);
    board->m_TimeUp->SetActive(false);
    // The few-moves warning: its picture (ten or five) is chosen when it shows.
    board->m_PopupWarning = MakeWorldPicture("PopupWarning", boardObject, UiPicture("warning_ten"), {6.4f, 4.4f},
                                             "Overlay", 2);
    GameObject* warningWords = GameObject::Create("Words", board->m_PopupWarning);
    warningWords->transform.localPosition = {0, -1.12f, 0};
    auto* words = warningWords->AddComponent<TextRenderer>();
    words->text = "MOVES LEFT";
    words->fontSize = 0.5f;
    words->bold = true;
    words->sortingLayerName = "Overlay";
    words->sortingOrder = 3;
    board->m_PopupWarning->SetActive(false);
    GameObject* vhBomb = MakeCombineBurst("VHBombCombine");
    vhBomb->SetParent(boardObject, false);
    board->m_VHBombCombine = vhBomb->GetComponent<SkeletonAnimation>();
    GameObject* bombBomb = MakeCombineBurst("BombCombine");
    bombBomb->SetParent(boardObject, false);
    board->m_BombCombine = bombBomb->GetComponent<SkeletonAnimation>();

    board->Init();  // grid and 81 cells; the board hides until a level starts

    // The goals panel on the canvas, as the play scene's in-game popup.
    if (UIOrder* order = BuildIngamePanel(scene->m_Canvas)) scene->m_IngamePanel = order->gameObject();
    // The booster buttons under the board and the hint panel on the in-game panel.
    BuildBoosterRow(scene);
    // The pause popup may open only while the board takes normal input (not
    // during the level start or a locked tutorial step), unless the game has
    // a rule of its own.
    if (!UIHooks::Get().canShowPause)
        UIHooks::Get().canShowPause = [] { return Board::HasInstance() && Board::Instance()->CanShowPause(); };
    UIPopup* panelPopup = scene->m_IngamePanel ? scene->m_IngamePanel->GetComponentInParent<UIPopup>() : nullptr;
    // A canvas of its own registers with the UI manager at once (a main scene
    // around the board keeps the popup calls); a shared canvas collects the
    // panel when its owner registers it.
    if (!canvas) {
        UICanvas* previous = UIManager::Instance()->m_CurrentCanvas;
        scene->m_UICanvas = scene->m_Canvas->AddComponent<UICanvas>();
        scene->m_UICanvas->Init();
        if (previous) UIManager::Instance()->m_CurrentCanvas = previous;
    }
    // The panel stays closed, and the board's camera and background off,
    // until a level starts.
    if (panelPopup) panelPopup->gameObject()->SetActive(false);
    scene->ShowScreen(false);
    return scene;
}

void BoardScene::StartLevel(int level, std::shared_ptr<MapInfo> map, bool openInput, bool asDrawn) {
    if (m_Playing) LeaveLevel();
    if (m_BackgroundSprite) {
        m_BackgroundSprite->sprite = BackgroundFor(level);
    }
    ShowScreen(true);
    if (m_UICanvas) m_UICanvas->ShowPopup(PopupName::PopupIngame);
    m_Board->gameObject()->SetActive(true);
    m_Board->PlayLevel(level, std::move(map));
    m_Board->m_IsSetupBoost = openInput;
    // A level started without the pre-play step shows the boosters held at once.
    if (openInput) m_Board->RefreshBoosterButtons();
    m_Board->BeginPlay(asDrawn);  // the level is in play: the board takes taps and records the outcome
    m_Playing = true;
}

void BoardScene::LeaveLevel() {
    if (!m_Playing) return;
    m_Board->ResetMap();
    m_Board->gameObject()->SetActive(false);
    if (m_UICanvas) m_UICanvas->HidePopup(PopupName::PopupIngame);
    ShowScreen(false);
    m_Playing = false;
}

void BoardScene::ShowScreen(bool on) {
    if (m_Background) m_Background->SetActive(on);
    if (m_OwnCamera) {
        if (m_Camera) m_Camera->SetEnabled(on);
        return;
    }
    // The shared camera: framed for the board now, for the home screen after.
    if (!m_Camera) return;
    if (on) {
        m_Camera->backgroundColor = kBoardSky;
        m_Camera->transform().localPosition = {0, kBunny - 0.2f, -20};
        m_Camera->orthographicSize = kOrthographicSize;
        if (m_CameraScaler) m_CameraScaler->FitScreen();
    } else {
        SharedUI::FrameForHome(m_Camera);
    }
}

bool StartLevelDirect(const LaunchOptions& options, std::string* error) {
    std::optional<MapInfo> map;
    int level = options.level > 0 ? options.level : 1;
    if (!options.levelFile.empty())
        map = MapInfo::LoadFromFile(options.levelFile, error);
    else
        map = MapInfo::GetLevelInfo(level, error);
    if (!map) return false;
    BoardScene* scene = BoardScene::Current();
    if (!scene) scene = BoardScene::Build();
    scene->StartLevel(level, std::make_shared<MapInfo>(std::move(*map)));
    Log::Info("Level " + std::to_string(level) + " started" +
              (options.levelFile.empty() ? std::string() : " from " + options.levelFile));
    return true;
}
