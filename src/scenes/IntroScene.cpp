/*
 * Builds a loading screen on the shared canvas and runs the load of the main scene behind it.
 * Build makes the widgets and hands the bar's fill and label to the component. From then on Update
 * drives everything from one timer: it starts the load, redraws the bar and allows activation when
 * both the time and the load are ready.
 */
#include "scenes/IntroScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pieces/PictureLists.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "scenes/SharedUI.h"
#include "ui/PopupLayout.h"
#include "ui/ScreenFit.h"

using namespace PopupLayout;

namespace {
constexpr float kBarWidth = 720;
constexpr float kBarHeight = 64;
}  // namespace

void IntroScene::Update() {
    m_Timer += Time::deltaTime;
    if (!m_StartLoad && m_Timer > kLoadStartTime) SwitchToPlayScene();
    // The load may be ready early, yet the switch also waits for m_DisplayTime; done keeps it from
    // being repeated.
    if (m_StartLoad && !done && m_LoadLevelAsync && m_Timer > m_DisplayTime && m_LoadLevelAsync->progress >= 0.9f) {
        done = true;
        m_LoadLevelAsync->allowSceneActivation = true;
    }
    const float p = BarProgress();
    if (m_BarFill) m_BarFill->fillAmount = p;
    if (m_BarLabel) m_BarLabel->text = "LOADING " + std::to_string(int(std::lround(p * 100))) + "%";
}

void IntroScene::SwitchToPlayScene() {
    // Set before the request and whatever it returns, so Update does not ask again each frame.
    m_StartLoad = true;
    m_LoadLevelAsync = SceneManager::LoadSceneAsync(kMainScene);
    if (m_LoadLevelAsync) m_LoadLevelAsync->allowSceneActivation = false;
}

float IntroScene::BarProgress() const {
    if (!m_LoadLevelAsync) return 0;
    // A progress of 0.9 fills the bar, the same mark Update waits for: 0.45 gives 0.5, shown as
    // 50%.
    return std::clamp(m_LoadLevelAsync->progress / 0.9f, 0.f, 1.f);
}

IntroScene* IntroScene::Build() {
    SharedUI::MainCamera();
    GameObject* canvas = SharedUI::MainCanvas();
    GameObject* root = CreateUIObject("IntroLoading", canvas);
    UIRect::Of(root)->StretchToParent();
    auto* intro = root->AddComponent<IntroScene>();

    // The first chapter's picture, as the home screen will show it.
    std::string picture = PictureLists::Get().At("m_ListTextAssetsBG", 0);
    // Falls back to a fixed picture when the list gives an empty name.
    if (picture.empty()) picture = "bg_meadow";
    UIImage* background = Image(root, "Background", picture, {0, 0}, {1080, 1920});
    background->raycastTarget = false;
    background->gameObject()->AddComponent<CoverFit>();

    UIText* name = Text(root, "Name", "TAPFALL", 200, {0, 420}, {1000, 280}, UIColors::Hex("#ff9a1f"), true);
    name->wrap = false;
    name->gameObject()->AddComponent<ShrinkToFitWidth>()->width = 960;
    Stroke(name, Color::White(), UIColors::Hex(UIColors::kInk, 0.85f), {0, -12});

    GameObject* bar = Element(root, "LoadingBar", {0, -640}, {kBarWidth, kBarHeight});
    UIImage* track = FullImage(bar, "Track", "star_bar_track");
    track->border = UIImage::Borders{32, 32, 0, 0};
    track->raycastTarget = false;
    // The fill is 696 by 38 inside the 720 by 64 track, so the track's rim stays visible around
    // it.
    UIImage* fill = Image(bar, "Fill", "star_bar_fill", {0, 0}, {kBarWidth - 24, kBarHeight - 26});
    fill->fillMethod = UIImage::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    intro->m_BarFill = fill;
    UIText* label = Text(root, "LoadingLabel", "LOADING 0%", 52, {0, -730}, {720, 90}, Color::White(), true);
    label->wrap = false;
    Stroke(label, UIColors::Hex(UIColors::kInk, 0.9f), Color{0, 0, 0, 0});
    intro->m_BarLabel = label;
    return intro;
}
