#include "gallery/TutorialPages.h"

#include <memory>

#include "board/Board.h"
#include "level/MapInfo.h"
#include "platform/Log.h"
#include "play/TutorialManager.h"
#include "scenes/BoardScene.h"
#include "scenes/GameManager.h"
#include "scenes/TutorialView.h"

namespace {

// Which tutorial page was built last.
int g_Generation = 0;

// Takes the level off the screen when its page is turned (unless the next
// page, built first, is a tutorial page too and has put its own level up).
class TutorialPageGuard : public Component {
public:
    TutorialManager* tutorial = nullptr;
    GameObject* panel = nullptr;
    int generation = 0;
    void OnDestroy() override {
        if (generation != g_Generation) return;
        if (tutorial) tutorial->Cancel();
        if (panel) panel->SetActive(false);
        if (BoardScene* scene = BoardScene::Current()) {
            scene->m_Board->m_Tutorial = nullptr;
            scene->LeaveLevel();
        }
    }
};

struct Shown {
    int level;
    int step;            // the step the page shows
    bool armed = false;  // the pre-boost step with its button pressed
};

// The level on the board with the tutorial's overlay as the game shows it,
// the step brought up the way play brings it up.
void StepPage(GameObject* page, Shown shown) {
    GameManager* gm = GameManager::Instance();  // the level archive
    std::string error;
    std::optional<MapInfo> map = MapInfo::GetLevelInfo(shown.level, &error);
    if (!map) {
        Log::Warning("gallery: level " + std::to_string(shown.level) + ": " + error);
        return;
    }
    BoardScene* scene = BoardScene::Current();
    if (!scene) scene = BoardScene::Build();
    static TutorialManager* tutorial = nullptr;
    static TutorialView* view = nullptr;
    if (!tutorial) {
        GameObject* holder = GameObject::Create("GalleryTutorial");
        tutorial = holder->AddComponent<TutorialManager>();
        view = TutorialView::Build(scene->m_Canvas, tutorial);
        view->m_Camera = scene->m_Camera;
        if (scene->m_IngamePanel) view->m_Goals = scene->m_IngamePanel->Find("Goals");
        GameObject* panel = view->m_PanelTut1;
        tutorial->m_OnShowPanelTut1 = [panel] { panel->SetActive(true); };
    }
    view->m_Board = scene->m_Board;
    tutorial->m_Board = scene->m_Board;
    tutorial->Cancel();
    view->m_PanelTut1->SetActive(false);
    auto* guard = page->AddComponent<TutorialPageGuard>();
    guard->generation = ++g_Generation;
    guard->tutorial = tutorial;
    guard->panel = view->m_PanelTut1;

    if (shown.level == BoosterManager::kBoosterTutorialLevel) {
        gm->m_BoosterManager.m_Preboost = BOOSTER_TYPE::BOMB;
        gm->m_BoosterManager.m_NumPreboost = 1;
    }
    scene->StartLevel(shown.level, std::make_shared<MapInfo>(std::move(*map)), false);
    Board* board = scene->m_Board;
    board->RefreshBoosterButtons();
    board->m_Tutorial = tutorial;
    board->CheckTutorial();
    const int first = TutorialManager::FirstStep(shown.level);
    if (shown.armed) {
        tutorial->BoosterTutorialNext();  // the button pressed: the bomb's cell
    } else if (shown.step != first) {
        tutorial->HideTutorial();
        if (shown.step == TutorialManager::kFireSpecialStep) {
            // The striped candy the first step would make, where its tap makes it.
            const auto cells = TutorialManager::DefaultCells()[size_t(first)];
            if (cells.Count() > 0) tutorial->FollowSpecial(board->At(cells.X[2], cells.Y[2]).boardObject);
        }
        tutorial->ShowTut(shown.step, 0);
    }
    view->Layout();
}

}  // namespace

void AddTutorialPages(std::vector<GalleryPage>& pages) {
    struct Entry {
        const char* name;
        const char* title;
        Shown shown;
    };
    const Entry entries[] = {
        {"tutorial-1", "Tutorial, level 1: the first tap", {1, 0}},
        {"tutorial-1-goals", "Tutorial, level 1: the goals explanation", {1, TutorialManager::kGoalsStep}},
        {"tutorial-3", "Tutorial, level 3: wooden boxes", {3, 1}},
        {"tutorial-3-next", "Tutorial, level 3: the second box move", {3, 9}},
        {"tutorial-4", "Tutorial, level 4: mushrooms", {4, 5}},
        {"tutorial-7", "Tutorial, level 7: make a striped candy", {7, 2}},
        {"tutorial-7-fire", "Tutorial, level 7: fire it", {7, TutorialManager::kFireSpecialStep}},
        {"tutorial-8", "Tutorial, level 8: make a bomb", {8, 3}},
        {"tutorial-10", "Tutorial, level 10: the pre-boost button", {10, TutorialManager::kBoosterStep}},
        {"tutorial-10-target", "Tutorial, level 10: the bomb's cell", {10, TutorialManager::kBoosterStep, true}},
        {"tutorial-11", "Tutorial, level 11: make a rainbow", {11, 6}},
        {"tutorial-45", "Tutorial, level 45: combine two specials", {45, 7}},
        {"tutorial-45-next", "Tutorial, level 45: the double bomb", {45, 8}},
    };
    for (const Entry& e : entries)
        pages.push_back({e.name, e.title, [shown = e.shown](GameObject* root) { StepPage(root, shown); }});
}
