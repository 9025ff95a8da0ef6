/*
 * Builds the tutorial's overlay once and, on each Layout call, fits it to the step its manager
 * shows. Layout collects the windows that stay open as `holes`, has PlaceVeils darken the rest,
 * then places the hand, the ring and the words around them. Board positions go through the camera
 * to screen pixels and from there to units measured from the view's lower left corner, the form
 * Place expects. Build shares several objects with the manager, and Layout reads their active
 * flags to decide what needs a window.
 */
#include "scenes/TutorialView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/Board.h"
#include "platform/Camera.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "play/TutorialManager.h"
#include "scenes/PlayScene.h"
#include "ui/PopupLayout.h"
#include "ui/UIButton.h"

using namespace PopupLayout;

namespace {

// Canvas units.
constexpr float kFrameInset = 70;  // the frame picture's see-through window starts this far in
// Layout sets this size again whenever it places a panel, so the title and words in StepPanel must
// fit inside it.
constexpr Vector2 kPanelSize{920, 330};
constexpr float kPanelGap = 30;  // between a window and the words
constexpr Vector2 kHandSize{170, 221};
// The fingertip of the hand picture, from the picture's centre.
constexpr Vector2 kFingertip{-11.9f, 93.5f};
// The pre-boost button's hole: the circle picture's hole is 120 of its 400.
constexpr float kCircleHoleShare = 240.f / 400.f;
const Color kInk = UIColors::Hex("#5a2a4a");
const Color kPink = UIColors::Hex("#ff4f9a");
// The tone of the mask pictures' dark parts.
const Color kVeil = UIColors::Hex("#0a0520", 0.7f);

// Pictures made here take no taps, so they can lie over the board without blocking the moves the
// step asks for.
UIImage* Plain(GameObject* parent, const std::string& name, const std::string& sprite) {
    GameObject* g = CreateUIObject(name, parent);
    auto* image = g->AddComponent<UIImage>();
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

Rect Grow(Rect r, float by) { return Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

// Needs at least one rectangle, since the first one seeds the bounds; Layout tests for an empty
// list before calling.
Rect Union(const std::vector<Rect>& rects) {
    float x0 = rects[0].x, y0 = rects[0].y, x1 = rects[0].xMax(), y1 = rects[0].yMax();
    for (const Rect& r : rects) {
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.xMax());
        y1 = std::max(y1, r.yMax());
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// A step's panel: the speech bubble with its title and words.
GameObject* StepPanel(GameObject* root, int step) {
    GameObject* panel = CreateUIObject("Step" + std::to_string(step), root);
    UIRect::Of(panel)->sizeDelta = kPanelSize;
    UIImage* back = panel->AddComponent<UIImage>();
    back->sprite = "tutorial_panel";
    back->raycastTarget = false;
    Slice(back, 60, 60, 60, 60);
    const TutorialManager::StepText words = TutorialManager::Text(step);
    UIText* title = Text(panel, "Title", words.title, 58, {0, 95}, {820, 80}, kPink, true);
    title->raycastTarget = false;
    UIText* text = Text(panel, "Text", words.text, 44, {0, -30}, {820, 170}, kInk, true);
    text->raycastTarget = false;
    // The booster step has two texts on the same spot. The second starts hidden, and Layout swaps
    // them once the manager's tut10State leaves 0.
    if (step == TutorialManager::kBoosterStep) {
        UIText* next = Text(panel, "TextTarget", TutorialManager::BoosterTargetText(), 44, {0, -30}, {820, 170}, kInk,
                            true);
        next->raycastTarget = false;
        next->gameObject()->SetActive(false);
    }
    // Layout moves a panel but never switches it on; that is left to whoever uses the manager's
    // list.
    panel->SetActive(false);
    return panel;
}

// Slicing keeps the border's thickness at any size, which is why Layout can grow every window by
// the same kFrameInset.
UIImage* Frame(GameObject* parent, const std::string& name) {
    UIImage* frame = Plain(parent, name, "tutorial_mask_frame");
    Slice(frame, 100, 100, 100, 100);
    frame->gameObject()->SetActive(false);
    return frame;
}

}  // namespace

TutorialView* TutorialView::Build(GameObject* canvas, TutorialManager* manager) {
    GameObject* root = CreateUIObject("Tutorial", canvas);
    UIRect::Of(root)->StretchToParent();
    auto* view = root->AddComponent<TutorialView>();
    view->m_Manager = manager;

    view->m_Veils = CreateUIObject("Veils", root);
    UIRect::Of(view->m_Veils)->StretchToParent();
    view->m_CellsFrame = Frame(root, "CellsFrame")->gameObject();
    // The view keeps no pointer to this frame or the next; Layout reaches both through the
    // manager's fields.
    GameObject* bombFrame = Frame(root, "BombFrame")->gameObject();
    GameObject* specialFrame = Frame(root, "SpecialFrame")->gameObject();
    view->m_GoalsFrame = Frame(root, "GoalsFrame")->gameObject();
    UIImage* circle = Plain(root, "ButtonHole", "tutorial_mask_circle");
    view->m_ButtonHole = circle->gameObject();
    view->m_ButtonHole->SetActive(false);
    UIImage* ring = Plain(root, "Ring", "tutorial_highlight_ring");
    view->m_TargetRing = ring->gameObject();

    std::vector<GameObject*> panels;
    // A panel's index is its step number, and Layout looks it up that way.
    for (int i = 0; i < TutorialManager::kStepCount; ++i) panels.push_back(StepPanel(root, i));
    // The goals explanation's panel: it takes every tap over the screen until
    // its button is pressed.
    view->m_PanelTut1 = CreateUIObject("PanelTut1", root);
    UIRect::Of(view->m_PanelTut1)->StretchToParent();
    UIImage* catcher = view->m_PanelTut1->AddComponent<UIImage>();
    // Invisible, but still a target for taps, unlike the pictures made by Plain.
    catcher->color = Color{0, 0, 0, 0};
    Button* ok = CandyButton(view->m_PanelTut1, "ButtonGotIt", "green", {0, -120}, {480, 150}, "GOT IT!");
    ok->gameObject()->AddComponent<ButtonOperation>()->m_Name = "PlayScene.OnHidePanelTut1";
    ok->AddListener([] {
        if (PlayScene::HasInstance()) PlayScene::Instance()->OnHidePanelTut1();
    });
    view->m_PanelButton = ok->gameObject();
    view->m_PanelTut1->SetActive(false);

    UIImage* hand = Plain(root, "Hand", "tutorial_hand");
    view->m_Hand = hand->gameObject();
    UIRect::Of(view->m_Hand)->sizeDelta = kHandSize;

    // m_ButtonHole and m_GoalsFrame are held by both sides: switching them through the manager's
    // fields is what makes Layout open a window for them.
    if (manager) {
        manager->m_Tutorial = root;
        manager->m_ListTutorial = panels;
        manager->m_Mask1Tut10 = bombFrame;
        manager->m_Mask2Tut10 = view->m_ButtonHole;
        manager->m_MaskTut1dot2 = view->m_GoalsFrame;
        manager->m_MaskTut7dot2 = specialFrame;
    }
    // The whole overlay starts hidden, so the hand and the ring need no switching off of their
    // own.
    root->SetActive(false);
    return view;
}

// ------------------------------------------------------------------ layout

float TutorialView::LocalPerPixel() const {
    UIRect* own = UIRect::Of(gameObject());
    const Rect s = own->ScreenRect();
    // A view 1080 units wide on a screen 1440 pixels wide gives 0.75 units per pixel. A width of 0
    // gives 1 instead of a division by zero.
    return s.width > 0 ? own->rect().width / s.width : 1.f;
}

Rect TutorialView::Snap(Rect r) const {
    // Edges on whole screen pixels, so that veil pieces meeting there (and
    // meeting a frame) neither overlap nor leave a gap.
    const float k = LocalPerPixel();
    auto snap = [k](float v) { return std::round(v / k) * k; };
    // The edges are rounded, not the size, so two rectangles that share an edge still share it
    // afterwards. At 0.75 units per pixel an edge at 100 is pixel 133.3 and becomes 133 x 0.75 =
    // 99.75.
    const float x0 = snap(r.x), y0 = snap(r.y), x1 = snap(r.xMax()), y1 = snap(r.yMax());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The result counts from the view's lower left corner, not from its pivot. One factor, taken from
// the widths, serves both axes, so the canvas must be scaled evenly.
Rect TutorialView::ScreenToLocal(Rect screen) const {
    UIRect* own = UIRect::Of(gameObject());
    const Rect s = own->ScreenRect();
    const Rect local = own->rect();
    const float k = s.width > 0 ? local.width / s.width : 1.f;
    return Rect((screen.x - s.x) * k, (screen.y - s.y) * k, screen.width * k, screen.height * k);
}

Vector2 TutorialView::WorldToLocal(Vector3 world) const {
    if (!m_Camera) return {0, 0};
    const Vector3 s = m_Camera->WorldToScreenPoint(world);
    // The point travels as a rectangle of no size, so it uses the same conversion as everything
    // else.
    const Rect r = ScreenToLocal(Rect(s.x, s.y, 0, 0));
    return {r.x, r.y};
}

// Cell positions are centres, so half a tile is added all round: with tiles of size 1, centres (2,
// 3) and (4, 3) give x 1.5 to 4.5 and y 2.5 to 3.5 in the world. Taking min and max makes the
// result independent of which way the board's rows run. Without a board the rectangle is empty.
Rect TutorialView::CellsRect(int x0, int y0, int x1, int y1) const {
    if (!m_Board || m_Board->board.empty()) return {};
    const Vector2 a = m_Board->At(x0, y0).Position, b = m_Board->At(x1, y1).Position;
    const float half = m_Board->m_TileSize / 2;
    const Vector2 lo = WorldToLocal({std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, 0});
    const Vector2 hi = WorldToLocal({std::max(a.x, b.x) + half, std::max(a.y, b.y) + half, 0});
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// Anchors and pivot all go to the lower left, so `r` is used as it is. The parent must cover the
// same area as the view; m_Veils does, being stretched over it.
void TutorialView::Place(GameObject* g, Rect r) {
    UIRect* rect = UIRect::Of(g);
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
}

void TutorialView::PlaceVeils(const std::vector<Rect>& holes, Rect all, const std::vector<Rect>& extra) {
    // The screen cut into a grid at every edge of a hole; the grid cells that
    // no hole covers are veiled, joined along each band of the grid.
    std::vector<float> xs{all.x, all.xMax()}, ys{all.y, all.yMax()};
    // Windows may hang over the screen's edge. Their edges are pulled back to it, and the
    // duplicates this makes are removed below, after sorting, because std::unique only drops equal
    // neighbours.
    for (const Rect& h : holes) {
        xs.push_back(std::clamp(h.x, all.x, all.xMax()));
        xs.push_back(std::clamp(h.xMax(), all.x, all.xMax()));
        ys.push_back(std::clamp(h.y, all.y, all.yMax()));
        ys.push_back(std::clamp(h.yMax(), all.y, all.yMax()));
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Rect> pieces;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        const float cy = (ys[j] + ys[j + 1]) / 2;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const Vector2 c{(xs[i] + xs[i + 1]) / 2, cy};
            // Testing the centre is enough: every hole edge is a grid line, so no grid cell is
            // partly covered.
            const bool open = std::any_of(holes.begin(), holes.end(), [&](const Rect& h) { return h.Contains(c); });
            if (open) continue;
            Rect r(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            // On a 1080 x 1920 screen, a hole at (200, 600) of 400 x 300 gives three bands: the
            // lower and upper ones join into one piece each, and the middle one keeps a piece on
            // either side, four in all. Pieces of different bands are not joined.
            if (!pieces.empty() && pieces.back().y == r.y && pieces.back().xMax() == r.x)
                pieces.back().width += r.width;
            else
                pieces.push_back(r);
        }
    }
    // These lie inside the holes, where the grid left nothing. Overlapping pieces would show
    // darker, since the veil is partly transparent.
    pieces.insert(pieces.end(), extra.begin(), extra.end());
    // Pieces are reused from call to call: the pool grows to the largest number needed, and the
    // surplus is hidden, not destroyed.
    while (m_VeilPieces.size() < pieces.size()) {
        // Plain rectangles of the veil's tone: a flat colour needs no picture.
        UIImage* veil = Plain(m_Veils, "Veil", "");
        veil->color = kVeil;
        m_VeilPieces.push_back(veil);
    }
    for (size_t i = 0; i < m_VeilPieces.size(); ++i) {
        GameObject* g = m_VeilPieces[i]->gameObject();
        g->SetActive(i < pieces.size());
        if (i < pieces.size()) Place(g, pieces[i]);
    }
}

void TutorialView::Layout() {
    if (!m_Manager) return;
    // The board may appear after the view was built, so it is looked for until found.
    if (!m_Board && Board::HasInstance()) m_Board = Board::Instance();
    const Rect all = UIRect::Of(gameObject())->rect();
    // Starts at 0, 0 whatever the pivot makes of rect(), to match what ScreenToLocal returns.
    const Rect screen(0, 0, all.width, all.height);
    const int step = m_Manager->ShownStep();
    std::vector<Rect> holes;
    std::vector<Rect> shut;  // cells inside a window that the step does not allow
    std::optional<Vector2> point;

    // The window over the allowed cells.
    const auto cells = m_Manager->AllowedCells();
    // The three steps left out do not use m_CellsFrame. A negative step means that none is shown.
    const bool boardStep = step >= 0 && step != TutorialManager::kGoalsStep && step != TutorialManager::kBoosterStep &&
                           step != TutorialManager::kFireSpecialStep;
    if (m_CellsFrame->activeSelf() != (boardStep && !cells.empty()))
        m_CellsFrame->SetActive(boardStep && !cells.empty());
    if (!cells.empty() && m_Board && !m_Board->board.empty()) {
        // The bounds start inside out, so the cells set all four, provided their indices lie in 0
        // to 8. Cells (3, 4), (4, 4) and (5, 5) give x 3 to 5 and y 4 to 5.
        int x0 = 8, y0 = 8, x1 = 0, y1 = 0;
        for (auto [x, y] : cells) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        const Rect window = CellsRect(x0, y0, x1, y1);
        const Rect frame = Snap(Grow(window, kFrameInset));
        for (GameObject* g : {m_CellsFrame, m_Manager->m_Mask1Tut10, m_Manager->m_MaskTut7dot2})
            if (g && g->activeSelf()) Place(g, frame);
        // The hole is the whole frame, not just the cells' window, because the frame picture
        // brings its own dark border; a veil under it would darken that border twice.
        holes.push_back(frame);
        // The window is a full rectangle even when the allowed cells are not. In the example above
        // (5, 4), (3, 5) and (4, 5) are veiled again.
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (std::find(cells.begin(), cells.end(), std::make_pair(x, y)) == cells.end())
                    shut.push_back(Snap(CellsRect(x, y, x, y)));
        // The first of three possible spots for the hand; the pre-boost button and then the goals
        // button replace it when they are showing.
        if (auto p = m_Manager->PointedCell()) point = CellsRect(p->first, p->second, p->first, p->second).center();
    }

    // The pre-boost button, until it is pressed.
    if (m_ButtonHole->activeSelf() && m_Board && m_Board->m_ButtonPreboost) {
        const Vector3 c = m_Board->m_ButtonPreboost->transform.position();
        const Vector2 lo = WorldToLocal({c.x - 1.05f, c.y - 1.05f, 0}),
                      hi = WorldToLocal({c.x + 1.05f, c.y + 1.05f, 0});
        // The picture must be larger than the button, so that its hole fits: a button 210 units
        // across needs a picture of 210 / 0.6 = 350.
        const float d = std::max(hi.x - lo.x, hi.y - lo.y) / kCircleHoleShare;
        const Vector2 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
        const Rect r = Snap(Rect(mid.x - d / 2, mid.y - d / 2, d, d));
        Place(m_ButtonHole, r);
        holes.push_back(r);
        point = mid;
    }

    // The goals panel.
    if (m_GoalsFrame->activeSelf() && m_Goals) {
        // Taken through screen pixels, so it does not matter which parent the goals panel hangs
        // on.
        const Rect r = Snap(Grow(ScreenToLocal(UIRect::Of(m_Goals)->ScreenRect()), kFrameInset));
        Place(m_GoalsFrame, r);
        holes.push_back(r);
    }

    // With no step shown, the veil pieces stay as they were.
    if (step >= 0) PlaceVeils(holes, Snap(screen), shut);

    // The goals explanation points at its button (a ring would only hide it).
    bool ring = true;
    if (m_PanelTut1 && m_PanelTut1->activeInHierarchy() && m_PanelButton) {
        const Rect button = ScreenToLocal(UIRect::Of(m_PanelButton)->ScreenRect());
        // Right of the centre and a little below it, to leave the label readable: for a 480 x 150
        // button, 96 to the right and 15 down.
        point = Vector2{button.center().x + button.width * 0.2f, button.center().y - button.height * 0.1f};
        ring = false;
    }

    // The hand taps on the spot, bobbing.
    m_Hand->SetActive(point.has_value());
    m_TargetRing->SetActive(point.has_value() && ring);
    if (point) {
        // Swings between 0 and 1, about once a second.
        const float bob = 0.5f + 0.5f * std::sin(float(Time::time) * 6.f);
        const Vector2 tip{point->x + 10 * bob, point->y - 16 * bob};
        // Place wants the picture's corner: subtracting kFingertip gives the centre that brings
        // the fingertip onto `tip`, and half the size leads from there to the corner.
        Place(m_Hand, Rect(tip.x - kFingertip.x - kHandSize.x / 2, tip.y - kFingertip.y - kHandSize.y / 2, kHandSize.x,
                           kHandSize.y));
        const float ring = 150 + 30 * bob;
        Place(m_TargetRing, Rect(point->x - ring / 2, point->y - ring / 2, ring, ring));
    }

    // The words above the window, or below it when it sits high.
    if (step >= 0 && size_t(step) < m_Manager->m_ListTutorial.size()) {
        GameObject* panel = m_Manager->m_ListTutorial[size_t(step)];
        // Only the booster step's panel has this second text; for the others nothing is swapped.
        if (GameObject* target = panel ? panel->Find("TextTarget") : nullptr) {
            const bool armed = m_Manager->tut10State != 0;
            target->SetActive(armed);
            if (GameObject* text = panel->Find("Text")) text->SetActive(!armed);
        }
        // With no window the anchor is a point in the middle of the screen. It does not count as
        // high, so the panel goes 30 above it: on a height of 1920, y is 990.
        const Rect anchor = holes.empty() ? Rect(screen.width / 2, screen.height / 2, 0, 0) : Union(holes);
        float y;
        // y is the panel's lower edge, so its full height is taken off as well: a window from 1500
        // to 1800 puts the panel at 1140.
        if (anchor.center().y > screen.height * 0.5f)
            y = anchor.y - kPanelGap - kPanelSize.y;
        else
            y = anchor.yMax() + kPanelGap;
        // Keeps 20 units free at the top and bottom. The inner max holds the upper limit at 20 or
        // more when the screen is lower than 370, as std::clamp needs its limits in order.
        y = std::clamp(y, 20.f, std::max(20.f, screen.height - kPanelSize.y - 20));
        if (panel) Place(panel, Rect((screen.width - kPanelSize.x) / 2, y, kPanelSize.x, kPanelSize.y));
    }
}
