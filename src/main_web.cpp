// The game in a browser page (the browser build, ./web): the page's back end
// sets up the engine layer, the main scene is built as on the desktop, and
// the browser runs the frames.
#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "board/Board.h"
#include "board/BoardRules.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/web/WebApp.h"
#include "play/TutorialManager.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "ui/UIButton.h"

namespace {
void CollectButtons(GameObject* root, std::vector<Button*>& out) {
    if (!root->activeInHierarchy()) return;
    if (auto* b = root->GetComponent<Button>()) out.push_back(b);
    for (const auto& child : root->children()) CollectButtons(child.get(), out);
}

std::string NameOf(Button* button) {
    if (auto* op = button->gameObject()->GetComponent<ButtonOperation>()) return op->m_Name;
    if (auto* generic = button->gameObject()->GetComponent<UIButton>()) return ToString(generic->m_ButtonName);
    return button->gameObject()->name;
}

std::string g_Query;
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int tapfall_frame_count() { return int(WebApp::frames()); }

// What is on the screen, for the page's own checks (tests/web): the frame
// count, the buttons that can be pressed with their rectangles (canvas pixels
// from the top-left), the lives, and on a level the moves left, the cells of
// the largest group with their centres and the cell a tutorial step points at.
EMSCRIPTEN_KEEPALIVE const char* tapfall_query() {
    nlohmann::json q;
    q["frames"] = WebApp::frames();
    q["width"] = Screen::width;
    q["height"] = Screen::height;
    std::vector<Button*> buttons;
    for (const auto& root : GameObject::Roots()) CollectButtons(root.get(), buttons);
    nlohmann::json list = nlohmann::json::array();
    for (Button* b : buttons) {
        if (!b->IsInteractable()) continue;
        UIRect* r = UIRect::Of(b->gameObject());
        if (!r) continue;
        Rect s = r->ScreenRect();
        list.push_back({{"name", NameOf(b)},
                        {"x", s.x},
                        {"y", float(Screen::height) - s.yMax()},
                        {"w", s.width},
                        {"h", s.height}});
    }
    q["buttons"] = list;
    if (GameManager* game = GameManager::Existing()) q["lives"] = game->GetCurrentLife();
    Board* board = Board::Existing();
    if (board && board->gameObject()->activeInHierarchy() && Camera::main) {
        q["moves"] = board->m_Moves;
        BoardState state = board->Snapshot();
        static CellList best, scratch;
        BoardRules::FindHint(state, best, scratch);
        nlohmann::json group = nlohmann::json::array();
        for (CellRef c : best) {
            Vector2 p = board->GetTilePos(c.x, c.y);
            Vector3 s = Camera::main->WorldToScreenPoint({p.x, p.y, 0});
            group.push_back({{"cx", c.x}, {"cy", c.y}, {"x", s.x}, {"y", float(Screen::height) - s.y}});
        }
        q["group"] = group;
        // A tutorial step on screen takes a tap only where its hand points.
        GameManager* game = GameManager::Existing();
        TutorialManager* tutorial = game ? game->m_TutorialManager : nullptr;
        if (tutorial && board->m_DoTutorial && tutorial->ShownStep() >= 0) {
            if (auto cell = tutorial->PointedCell()) {
                Vector2 p = board->GetTilePos(cell->first, cell->second);
                Vector3 s = Camera::main->WorldToScreenPoint({p.x, p.y, 0});
                q["tutorial"] = {{"cx", cell->first},
                                 {"cy", cell->second},
                                 {"x", s.x},
                                 {"y", float(Screen::height) - s.y}};
            }
        }
    }
    g_Query = q.dump();
    return g_Query.c_str();
}
}  // extern "C"

int main() {
    const double start = emscripten_get_now();
    WebApp::Open();
    GameScene scene = BuildGameScene(LaunchOptions::Current());
    if (!scene.error.empty()) Log::Error("cannot start: " + scene.error);
    Log::Info("web: main scene built in " + std::to_string(int(emscripten_get_now() - start)) + " ms");
    WebApp::Run();
    return 0;
}
