/*
 * Builds the level screen's top panel from UI objects and wires the parts that change during play
 * into UIOrder, UIOrderItem and UIStarBar. BuildIngamePanel makes the closed popup root and the
 * panel band, then adds the badge, goal tray, star bar and level plate; objects added later are
 * later children of their parent. Layout numbers are panel units from the top-left corner,
 * converted to anchors in PlaceTopLeft. SlotLandingEffect is the flash on each slot, which
 * restarts whenever it is enabled and switches itself off.
 */
#include "play/IngamePanel.h"

#include <string>

#include "play/UIOrder.h"
#include "play/UIOrderItem.h"
#include "play/UIStarBar.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "ui/UIPopup.h"

namespace {
// The panel's layout is drawn on the 1080 x 1920 reference canvas with the
// origin at the top-left corner and y growing downwards.
constexpr float kPanelWidth = 1080;
constexpr float kPanelHeight = 300;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0x2a / 255.f, 0x1a / 255.f, 0x66 / 255.f, 1};

// Pictures with a fallback when the art has none of that name.
std::string Picture(const char* name, const char* fallback = "") {
    return Sprites::Exists(name) ? std::string(name) : std::string(fallback);
}

// Places `g` at the rectangle (x, y, w, h) of its parent, measured from the
// parent's top-left corner with y down.
void PlaceTopLeft(GameObject* g, float x, float y, float w, float h) {
    // The anchor is the parent's top-left corner, but the pivot is the middle of the object, so
    // half the size is added and y is negated. A rectangle at (30, 30) of 240 by 240 gets the
    // anchored position (150, -150), and scaling it later keeps its centre in place.
    UIRect* r = UIRect::Of(g);
    r->anchorMin = r->anchorMax = Vector2{0, 1};
    r->pivot = Vector2{0.5f, 0.5f};
    r->anchoredPosition = Vector2{x + w / 2, -(y + h / 2)};
    r->sizeDelta = Vector2{w, h};
}

// Centred at (x, y) of the parent (top-left origin, y down).
void PlaceCentre(GameObject* g, float x, float y, float w, float h) { PlaceTopLeft(g, x - w / 2, y - h / 2, w, h); }

UIImage* Image(GameObject* parent, const std::string& name, const std::string& picture) {
    GameObject* g = CreateUIObject(name, parent);
    auto* image = g->AddComponent<UIImage>();
    image->sprite = picture;
    // Pictures made here let taps pass; the panel's band is the part that catches them.
    image->raycastTarget = false;
    return image;
}

UIText* Text(GameObject* parent, const std::string& name, const std::string& text, float size) {
    GameObject* g = CreateUIObject(name, parent);
    auto* label = g->AddComponent<UIText>();
    label->text = text;
    label->fontSize = size;
    label->bold = true;
    label->wrap = false;
    label->color = kWhite;
    label->outlineColor = kInk;
    label->shadowColor = Color{0, 0, 0, 0.35f};
    return label;
}

void BuildMovesBadge(GameObject* panel, UIOrder* order) {
    UIImage* badge = Image(panel, "Moves", Picture("hud_moves_badge"));
    PlaceTopLeft(badge->gameObject(), 30, 30, 240, 240);
    // The word and the number are children of the panel, not of the badge, so their centres are in
    // panel units: x 150 is the middle of the badge, 30 + 240 / 2.
    UIText* word = Text(panel, "MovesWord", "MOVES", 34);
    PlaceCentre(word->gameObject(), 150, 58, 200, 44);
    UIText* number = Text(panel, "MovesNumber", "0", 96);
    PlaceCentre(number->gameObject(), 150, 160, 200, 110);
    order->m_TextMoves = number;
}

UIOrderItem* BuildSlot(GameObject* tray, int index) {
    // Slots sit side by side, 145 units apart, from (305, 55) of the panel;
    // the tray's own rectangle starts at (290, 40).
    const float x = 305 - 290 + 145.f * float(index);
    // Slot 0 lands at (15, 15) of the tray and slot 1 at (160, 15); with slots 140 wide, that
    // leaves a gap of 5.
    const float y = 55 - 40;
    UIImage* socket = Image(tray, "Slot " + std::to_string(index + 1), Picture("goal_slot"));
    PlaceTopLeft(socket->gameObject(), x, y, 140, 140);

    GameObject* itemObject = CreateUIObject("Item", socket->gameObject());
    // The item fills the slot, so the positions below are measured in the slot's 140 by 140
    // square.
    UIRect::Of(itemObject)->StretchToParent();
    auto* item = itemObject->AddComponent<UIOrderItem>();

    item->m_Image = Image(itemObject, "Image", "");
    // The picture and its overlay share the same rectangle, so the overlay lies exactly over the
    // picture. Keep the two in step when moving either.
    PlaceCentre(item->m_Image->gameObject(), 70, 64, 100, 100);
    item->m_Icon = Image(itemObject, "Icon", "");
    PlaceCentre(item->m_Icon->gameObject(), 70, 64, 100, 100);
    item->m_Icon->gameObject()->SetActive(false);

    item->m_LabelQuantity = Text(itemObject, "Count", "0", 46);
    item->m_LabelQuantity->alignment = TextAnchor::MiddleRight;
    PlaceCentre(item->m_LabelQuantity->gameObject(), 95, 110, 90, 54);

    UIImage* tick = Image(itemObject, "Tick", Picture("goal_tick"));
    PlaceCentre(tick->gameObject(), 108, 108, 70, 70);
    // The tick starts hidden; the item keeps its object, not the image, to switch it.
    tick->gameObject()->SetActive(false);
    item->m_Tick = tick->gameObject();

    // The rays picture is used when the art has it, otherwise the glow.
    UIImage* flash = Image(itemObject, "EffectCollect", Picture("light_rays", "fx_glow"));
    PlaceCentre(flash->gameObject(), 70, 70, 170, 170);
    flash->color = Color{1, 0.95f, 0.6f, 0.9f};
    flash->gameObject()->AddComponent<SlotLandingEffect>();
    // Enabling the object is what starts the flash, so it has to be off between landings.
    flash->gameObject()->SetActive(false);
    item->m_EffectCollect = flash->gameObject();
    return item;
}

void BuildGoalTray(GameObject* panel, UIOrder* order) {
    UIImage* tray = Image(panel, "Goals", Picture("hud_goal_tray"));
    tray->border = UIImage::Borders{44, 44, 44, 44};
    PlaceTopLeft(tray->gameObject(), 290, 40, 600, 170);
    // Slots are appended in order from left to right, so an entry's index is also its place in the
    // tray.
    for (int i = 0; i < kMaxGoals; ++i) order->m_ListUIOrderItem.push_back(BuildSlot(tray->gameObject(), i));
}

void BuildStarBar(GameObject* panel) {
    GameObject* barObject = CreateUIObject("StarBar", panel);
    // The bar's object covers the whole panel from its corner, so its children use the same panel
    // coordinates as the other parts.
    PlaceTopLeft(barObject, 0, 0, kPanelWidth, kPanelHeight);
    auto* bar = barObject->AddComponent<UIStarBar>();

    UIImage* track = Image(barObject, "Track", Picture("star_bar_track"));
    track->border = UIImage::Borders{32, 32, 0, 0};
    PlaceTopLeft(track->gameObject(), 290, 222, 600, 56);
    UIImage* fill = Image(barObject, "Fill", Picture("star_bar_fill"));
    fill->fillMethod = UIImage::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    // The fill sits 10 units inside the track on each side, from x 300 to 880. The marks below use
    // the same 300 and 580, so a change here must be made there too.
    PlaceTopLeft(fill->gameObject(), 300, 232, 580, 36);
    bar->m_ImageProg = fill;

    // The marks stand where the bar's fill reaches each star.
    const float at[3] = {bar->s1, bar->s2, bar->s3};
    const float sizes[3] = {64, 68, 76};
    for (int i = 0; i < 3; ++i) {
        // A star at fraction 0.5 of the bar would stand at 300 + 580 * 0.5 = 590.
        const float x = 300 + 580 * at[i];
        UIImage* socket = Image(barObject, "Socket " + std::to_string(i + 1), Picture("star_mark_socket"));
        PlaceCentre(socket->gameObject(), x, 250, sizes[i], sizes[i]);
        UIImage* mark = Image(barObject, "Star " + std::to_string(i + 1),
                              Picture(("star_mark_" + std::to_string(i + 1)).c_str()));
        PlaceCentre(mark->gameObject(), x, 250, sizes[i], sizes[i]);
        // The socket stays visible under the hidden mark, showing the place of a star not yet
        // reached.
        mark->gameObject()->SetActive(false);
        // Marks are appended in the order of s1, s2 and s3, so entry 0 is the first star.
        bar->m_StarBar.push_back(mark->gameObject());
    }
}

void BuildLevelPlate(GameObject* panel, UIOrder* order) {
    UIImage* plate = Image(panel, "Level", Picture("hud_pill"));
    plate->border = UIImage::Borders{48, 48, 0, 0};
    PlaceTopLeft(plate->gameObject(), 915, 200, 150, 70);
    UIText* label = Text(plate->gameObject(), "LevelText", "LV. 1", 34);
    UIRect::Of(label->gameObject())->StretchToParent();
    order->m_TextLevel = label;
}
}  // namespace

UIOrder* BuildIngamePanel(GameObject* canvas) {
    GameObject* root = CreateUIObject("PopupIngame", canvas);
    // Popups of a scene start closed; the level start opens this one.
    root->SetActive(false);
    UIRect::Of(root)->StretchToParent();
    auto* popup = root->AddComponent<UIPopup>();
    popup->m_PopUpName = PopupName::PopupIngame;

    GameObject* panel = CreateUIObject("TopPanel", root);
    UIRect* rect = UIRect::Of(panel);
    // Anchors and pivot are all at the top middle, so the panel hangs from the upper edge,
    // centred, at its fixed size.
    rect->anchorMin = rect->anchorMax = rect->pivot = Vector2{0.5f, 1};
    rect->anchoredPosition = Vector2{0, 0};
    rect->sizeDelta = Vector2{kPanelWidth, kPanelHeight};
    auto* band = panel->AddComponent<UIImage>();
    band->sprite = Picture("hud_top_panel");
    band->raycastTarget = true;  // taps on the panel do not reach the board

    // UIOrder goes on the root, not on the panel, because StarBarOf searches for the bar from the
    // object that carries it.
    auto* order = root->AddComponent<UIOrder>();
    BuildMovesBadge(panel, order);
    BuildGoalTray(panel, order);
    BuildStarBar(panel);
    BuildLevelPlate(panel, order);
    return order;
}

UIStarBar* StarBarOf(const UIOrder* panel) {
    // The flag includes inactive objects, so the bar is found while the popup is still closed.
    return panel ? panel->gameObject()->GetComponentInChildren<UIStarBar>(true) : nullptr;
}

UIStarBar* LevelStarBar() {
    if (UIStarBar* bar = StarBarOf(UIOrder::Existing())) return bar;
    return GameObject::FindObjectOfType<UIStarBar>();
}

// ------------------------------------------------------------------ landing flash

void SlotLandingEffect::OnEnable() {
    // The first look is applied at once; otherwise a flash shown again would keep the size and
    // alpha of its last run until Update.
    m_Time = 0;
    Apply();
}

void SlotLandingEffect::Update() {
    m_Time += Time::deltaTime;
    if (m_Time >= m_Lifetime) {
        gameObject()->SetActive(false);
        return;
    }
    Apply();
}

void SlotLandingEffect::Apply() {
    // A lifetime of zero counts as finished, which avoids the division and gives a fully
    // transparent flash.
    const float u = m_Lifetime > 0 ? m_Time / m_Lifetime : 1.f;
    // With the lifetime of 0.4 s, after 0.2 s u is 0.5, the scale 0.9 and the alpha 0.45.
    const float s = 0.6f + 0.6f * u;
    transform().localScale = Vector3{s, s, 1};
    if (auto* image = gameObject()->GetComponent<UIImage>()) image->color.a = 0.9f * (1 - u);
}
