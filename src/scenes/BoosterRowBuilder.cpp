/*
 * Builds the booster controls of the level screen: a row with two buttons, a hidden object for
 * collected rewards, and a hint panel on the canvas. BuildBoosterRow makes them in one call and
 * leaves the results in the board's fields. The buttons and the reward share TypePictures, while
 * the hint panel makes its own UI images from the same picture table. The scene's board, camera
 * and in-game panel must be set beforehand, as they are only read here.
 */
#include "scenes/BoosterRowBuilder.h"

#include <string>
#include <vector>

#include "board/Board.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "play/BoosterRow.h"
#include "play/ButtonBooster.h"
#include "play/CollectBoost.h"
#include "play/PopupBooster.h"
#include "scenes/BoardScene.h"
#include "ui/UIButton.h"
#include "platform/AnimationRig.h"

namespace {

// The plain pictures of the types (the line boosters are animated rigs).
const char* const kBoosterPictures[8] = {"booster_pop", "booster_swap", "booster_scramble", "booster_vh",
                                         "booster_v",   "booster_h",    "booster_bomb",     "booster_rainbow"};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0x2a / 255.f, 0x1a / 255.f, 0x66 / 255.f, 1};

// A picture that does not exist becomes an empty name, so the object is still made and the
// pointers to it stay usable.
std::string Picture(const char* name) { return Sprites::Exists(name) ? std::string(name) : std::string(); }

SpriteRenderer* Sprite(GameObject* parent, const std::string& name, const char* picture, Vector2 size, int order,
                       Vector2 at = {0, 0}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform.localPosition = {at.x, at.y, 0};
    auto* s = g->AddComponent<SpriteRenderer>();
    s->sprite = Picture(picture);
    s->size = size;
    s->sortingOrder = order;
    return s;
}

TextRenderer* Label(GameObject* parent, const std::string& name, float size, int order, Vector2 at) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform.localPosition = {at.x, at.y, 0};
    auto* t = g->AddComponent<TextRenderer>();
    t->fontSize = size;
    t->bold = true;
    t->color = kWhite;
    t->outlineColor = kInk;
    t->sortingOrder = order;
    return t;
}

// Every renderer under `g` on one drawing layer.
void OnLayer(GameObject* g, const char* layer) {
    std::vector<Renderer*> parts;
    // The type pictures are already hidden when this runs, so the search has to take in inactive
    // objects. Parts added later would miss the layer.
    g->GetComponentsInChildren<Renderer>(parts, true);
    for (Renderer* r : parts) r->sortingLayerName = layer;
}

// One picture per type under `parent`, `size` across, hidden. The line
// boosters' pictures are their animated rig, which plays its idle loop.
std::vector<GameObject*> TypePictures(GameObject* parent, float size, int order) {
    std::vector<GameObject*> out;
    for (int i = 0; i < 8; ++i) {
        // Type values start at 1 and list places at 0, so type 4 sits at index 3, with
        // "booster_vh". The picture table must keep the enum's order.
        const auto type = BOOSTER_TYPE(i + 1);
        GameObject* g = nullptr;
        if (*BoosterIdleAnimation(type)) {
            std::string error;
            g = AnimationRig::Build("boosters", parent, order, &error);
            if (g) {
                // The rig's arrow is 1.6 units across.
                const float k = size / 1.6f;
                // A button picture 1.35 across scales the rig by about 0.84, a reward 2.6 across
                // by 1.625.
                g->transform.localScale = {k, k, 1};
                // Each type puts its own picture on the arrow.
                if (GameObject* arrow = g->Find("Arrow"))
                    if (auto* s = arrow->GetComponent<SpriteRenderer>()) s->sprite = Picture(kBoosterPictures[i]);
            } else {
                Log::Warning("booster row: " + error);
            }
        }
        // Serves both the types without an idle animation and a rig that failed to build, so the
        // list has eight entries with no gaps and can be indexed by type.
        if (!g) g = Sprite(parent, kBoosterPictures[i], kBoosterPictures[i], {size, size}, order)->gameObject();
        g->name = std::string("Booster ") + std::string(EnumName(type));
        g->SetActive(false);
        out.push_back(g);
    }
    return out;
}

ButtonBooster* MakeButton(GameObject* row, const std::string& name, const char* operation, bool isBoost, float x) {
    GameObject* g = GameObject::Create(name, row);
    // Scripts and the game driver press it by this name.
    g->AddComponent<ButtonOperation>()->m_Name = operation;
    g->transform.localPosition = {x, 0, 0};
    g->SetActive(false);  // the button's own parts first; it wakes with the row
    auto* button = g->AddComponent<ButtonBooster>();
    button->isBoost = isBoost;
    button->m_Size = {2.1f, 2.1f};
    // Drawing order counts up through the parts, from frame 0, icon 1 and type pictures 2 to badge
    // 6 and count 7, so a new part needs a number that fits its place in the stack.
    Sprite(g, "Frame", "booster_button_frame", {2.1f, 2.1f}, 0);
    button->m_Icon = Sprite(g, "Icon", "booster_button_empty", {1.5f, 1.5f}, 1)->gameObject();
    button->m_ListBooster = TypePictures(g, 1.35f, 2);
    // Only the boost button gets a chest and a cooldown; for the other one these fields are not
    // set here.
    if (isBoost) {
        button->m_Chest = Sprite(g, "Chest", "chest_closed", {1.55f, 1.55f}, 3, {0, 0.02f})->gameObject();
        button->m_Chest->SetActive(false);
        button->m_CooldownBack = Sprite(g, "CooldownBack", "booster_cooldown_bg", {1.45f, 0.72f}, 4)->gameObject();
        button->m_LabelCooldown = Label(g, "Cooldown", 0.5f, 5, {0, -0.02f});
        button->m_CooldownBack->SetActive(false);
        button->m_LabelCooldown->gameObject()->SetActive(false);
    }
    // Half the button is 1.05 and half the badge 0.39, so at x 0.74 the badge reaches 1.13 and
    // juts 0.08 past the frame's right edge. The count shares its centre.
    button->m_CountBadge = Sprite(g, "CountBadge", "booster_count_badge", {0.78f, 0.78f}, 6, {0.74f, -0.7f})
                               ->gameObject();
    button->m_TextCount = Label(g, "Count", 0.42f, 7, {0.74f, -0.7f});
    button->m_TextCount->text = "0";
    OnLayer(g, "Foreground");
    g->SetActive(true);
    return button;
}

// The hint panel, on the in-game panel just above the bottom of the screen.
void BuildHintPanel(BoardScene* scene, Board* board) {
    // Without an in-game panel there is no hint, and the board's m_PanelBooster and m_BoosterDesc
    // are not set here.
    if (!scene->m_IngamePanel) return;
    GameObject* panel = CreateUIObject("PanelBooster", scene->m_IngamePanel);
    UIRect::Of(panel)->Place({0.5f, 0}, {0, 135}, {560, 250});
    auto* back = panel->AddComponent<UIImage>();
    back->sprite = Picture("booster_hint_panel");
    back->border = UIImage::Borders{48, 48, 48, 48};
    back->raycastTarget = false;
    auto* hint = panel->AddComponent<PopupBooster>();

    GameObject* slot = CreateUIObject("Picture", panel);
    // Places are measured from the panel's left edge (the pivot of each part).
    UIRect::Of(slot)->Place({0, 0.5f}, {36, 8}, {150, 150});
    // Same order as the list on the buttons, but with plain images for all eight types, the line
    // boosters included: no rig is built on the canvas.
    for (int i = 0; i < 8; ++i) {
        GameObject* p = CreateUIObject(std::string("Booster ") + std::string(EnumName(BOOSTER_TYPE(i + 1))), slot);
        UIRect::Of(p)->StretchToParent();
        auto* image = p->AddComponent<UIImage>();
        image->sprite = Picture(kBoosterPictures[i]);
        image->preserveAspect = true;
        image->raycastTarget = false;
        p->SetActive(false);
        hint->m_ListBooster.push_back(p);
    }

    GameObject* textObject = CreateUIObject("Description", panel);
    // The picture ends at 36 + 150 = 186, and the text runs from 200 to 530, inside the panel's
    // 560.
    UIRect::Of(textObject)->Place({0, 0.5f}, {200, 8}, {330, 200});
    auto* text = textObject->AddComponent<UIText>();
    text->fontSize = 32;
    text->bold = true;
    text->wrap = true;
    text->alignment = TextAnchor::MiddleLeft;
    text->color = kInk;
    board->m_PanelBooster = panel;
    board->m_BoosterDesc = text;
    panel->SetActive(false);
}

}  // namespace

void BuildBoosterRow(BoardScene* scene) {
    Board* board = scene->m_Board;
    GameObject* row = GameObject::Create("BoosterRow", board->gameObject());
    row->AddComponent<BoosterRow>()->m_Camera = scene->m_Camera;
    // At 3.45 from the middle and half a width of 1.05, each button's outer edge lies at 4.5,
    // which is half of the board's nine one-unit cells.
    ButtonBooster* preboost = MakeButton(row, "ButtonPreboost", "Board.OnPreboost", false, -3.45f);
    ButtonBooster* boost = MakeButton(row, "ButtonBoost", "Board.OnBoost", true, 3.45f);
    board->m_ButtonPreboost = preboost->gameObject();
    board->m_ButtonBoost = boost->gameObject();
    board->m_PreboostTarget = preboost->gameObject();
    board->m_BoostTarget = boost->gameObject();

    GameObject* flying = GameObject::Create("CollectBoost", board->gameObject());
    auto* collect = flying->AddComponent<CollectBoost>();
    // Big as it sets off: a reward shrinking onto its button.
    collect->m_ListBooster = TypePictures(flying, 2.6f, 0);
    OnLayer(flying, "Overlay");
    flying->SetActive(false);
    board->m_CollectBoost = flying;

    BuildHintPanel(scene, board);
}
