/*
 * Builds the visual of a board cell and switches its parts as the cell's state changes.
 * MakeTemplate creates the hierarchy and fills the part pointers; the Setup methods later toggle
 * those parts or swap the upper picture, and they tolerate pointers that are null. The stored
 * upper and bottom types are kept apart from what is drawn, so a type can change while the picture
 * stays. Delayed upper changes and bubble squashes run as coroutines on the cell, which Reset
 * stops.
 */
#include "board/TileObject.h"

#include "board/Board.h"
#include "pieces/PictureLists.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Tween.h"

namespace {
// The first picture of a catalogue list, or `fallback` when the list is missing.
std::string Picture(const char* list, const char* fallback) {
    const std::string& p = PictureLists::Get().At(list, 0);
    return p.empty() ? fallback : p;
}

SpriteRenderer* AddPart(GameObject* parent, const std::string& name, const std::string& picture, float tileSize,
                        const char* layer, int order) {
    GameObject* g = GameObject::Create(name, parent);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = picture;
    // Scaling by tileSize keeps the part in proportion to the cell: a natural size of 1 x 1 with
    // tileSize 0.8 gives 0.8 x 0.8.
    r->size = Sprites::NaturalSize(picture) * tileSize;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    r->staticLayer = true;  // cells, joins and marks stand still; the upper layer is unset below
    return r;
}
}  // namespace

void TileObject::Show() { gameObject()->SetActive(true); }

void TileObject::Hide() { gameObject()->SetActive(false); }

void TileObject::Reset() {
    // A delayed upper change left running would write its old type over the NONE set below once
    // its wait ended.
    StopAllCoroutines();
    if (m_Upper) {
        Tweens::Kill(m_Upper->gameObject());
        // A squash killed midway leaves the scale where it stood, so full size is put back here.
        m_Upper->transform().localScale = Vector3::One();
    }
    m_UpperType = OBJECT_UPPER_TYPE::NONE;
    m_BottomType = OBJECT_BOTTOM_TYPE::NONE;
}

void TileObject::SetupUpper(OBJECT_UPPER_TYPE upperType, bool changeSpriteDelay, float delay) {
    // A hidden cell runs no sequences: its layer is set at once.
    if (changeSpriteDelay && delay > 0 && isActiveAndEnabled()) {
        // Until the delay ends m_UpperType keeps its old value, so readers see the type change
        // together with the picture, not at the time of this call.
        StartCoroutine(coSetupUpper(upperType, delay), "coSetupUpper");
        return;
    }
    ApplyUpper(upperType);
}

Co TileObject::coSetupUpper(OBJECT_UPPER_TYPE upperType, float delay) {
    co_await WaitForSeconds(delay);
    ApplyUpper(upperType);
}

void TileObject::ApplyUpper(OBJECT_UPPER_TYPE upperType) {
    // Stored ahead of the renderer check, so the type is kept even for a cell without an upper
    // renderer.
    m_UpperType = upperType;
    if (!m_Upper) return;
    switch (upperType) {
        case OBJECT_UPPER_TYPE::NONE: m_Upper->SetEnabled(false); break;
        case OBJECT_UPPER_TYPE::BUBBLE:
        case OBJECT_UPPER_TYPE::BASKET: {
            // The list has no entry for NONE, hence the shift by one: enum value 1 reads entry 0,
            // value 2 reads entry 1.
            const std::string& picture = PictureLists::Get().At("m_ListUpperSprite", EnumValue(upperType) - 1);
            m_Upper->sprite = picture;
            // The size is worked out again with each picture, since natural sizes can differ. This
            // branch needs a live Board; NONE does not.
            m_Upper->size = Sprites::NaturalSize(picture) * Board::Instance()->m_TileSize;
            m_Upper->SetEnabled(true);
            break;
        }
        default: break;  // other values are only remembered
    }
}

void TileObject::SetupBottom(OBJECT_BOTTOM_TYPE bottomType) {
    m_BottomType = bottomType;
    auto show = [](GameObject* g, bool on) {
        if (g) g->SetActive(on);
    };
    auto bottom = [this](bool on) {
        if (m_Bottom) m_Bottom->SetEnabled(on);
    };
    // Each of the four named cases sets all three markings explicitly, so nothing from an earlier
    // type survives and at most one marking is visible.
    switch (bottomType) {
        case OBJECT_BOTTOM_TYPE::NONE:
            bottom(false);
            show(m_PortalIn, false);
            show(m_PortalOut, false);
            break;
        case OBJECT_BOTTOM_TYPE::DTB_FINISH:
            bottom(true);
            show(m_PortalIn, false);
            show(m_PortalOut, false);
            break;
        case OBJECT_BOTTOM_TYPE::PORTAL_IN:
            bottom(false);
            show(m_PortalIn, true);
            show(m_PortalOut, false);
            break;
        case OBJECT_BOTTOM_TYPE::PORTAL_OUT:
            bottom(false);
            show(m_PortalIn, false);
            show(m_PortalOut, true);
            break;
        default: break;  // CLEAR and unknown markings show nothing new
    }
}

void TileObject::SetupBorder(int x, int y) {
    Board* b = Board::Instance();
    // InGrid has to come first: an edge cell has neighbours outside the grid, and the short
    // circuit keeps At from being called for them. They count as not enabled, so the join toward
    // them is hidden.
    auto enabled = [b](int cx, int cy) { return b->InGrid(cx, cy) && b->At(cx, cy).IsEnable; };
    auto show = [](GameObject* g, bool on) {
        if (g) g->SetActive(on);
    };
    show(m_Bonus1, true);
    show(m_Bonus2, true);
    show(m_Bonus2, enabled(x + 1, y));
    show(m_Bonus1, enabled(x, y - 1));
    // A corner turns where exactly one of two cells of the neighbouring row is
    // part of the board; beyond the grid it keeps what it showed.
    auto corner = [&](GameObject* piece, int ax, int ay, int bx, int by) {
        if (!b->InGrid(ax, ay) || !b->InGrid(bx, by)) return;
        show(piece, b->At(ax, ay).IsEnable != b->At(bx, by).IsEnable);
    };
    // For cell (3, 3) this compares (2, 4) with (3, 4): one enabled and one not shows the piece,
    // two alike hide it. In column 0 the left neighbour is x = -1, so m_Rect1 and m_Rect4 are left
    // untouched.
    corner(m_Rect1, x - 1, y + 1, x, y + 1);
    corner(m_Rect2, x + 1, y + 1, x, y + 1);
    corner(m_Rect3, x + 1, y - 1, x, y - 1);
    corner(m_Rect4, x - 1, y - 1, x, y - 1);
}

void TileObject::BubbleAnim(bool needWait) {
    // coBubbleAnim uses m_Upper without testing it, so the null check has to stay ahead of the
    // start.
    if (!m_Upper || !isActiveAndEnabled()) return;
    StartCoroutine(coBubbleAnim(needWait), "BubbleAnim");
}

Co TileObject::coBubbleAnim(bool needWait) {
    // Board::FunMyBoard starts several bubbles in one pass; the random wait keeps them from
    // squashing in unison.
    if (needWait) co_await WaitForSeconds(Random::Range(0.f, 1.f));
    GameObject* upper = m_Upper->gameObject();
    co_await Tweens::coSquash(upper, Vector3{1.15f, 0.85f, 1}, 0.2f);
}

GameObject* TileObject::MakeTemplate(float tileSize) {
    GameObject* root = GameObject::Create("Tile");
    // The root stays inactive until every part is attached and every pointer is set.
    root->SetActive(false);
    auto* tile = root->AddComponent<TileObject>();

    AddPart(root, "Panel", Picture("TileObject.m_Tile", "board_cell"), tileSize, kCellLayer, kPanelOrder);
    // The fallback is chosen per entry: a list with one picture supplies the lower join and leaves
    // the right one to its default.
    const auto& bonus = PictureLists::Get().List("TileObject.m_Bonus");
    tile->m_Bonus1 = AddPart(root, "Bonus1", bonus.size() > 0 ? bonus[0] : "board_join_down", tileSize, kCellLayer,
                             kJoinOrder)
                         ->gameObject();
    tile->m_Bonus2 = AddPart(root, "Bonus2", bonus.size() > 1 ? bonus[1] : "board_join_right", tileSize, kCellLayer,
                             kJoinOrder)
                         ->gameObject();
    static const char* corners[4] = {"board_corner_ul", "board_corner_ur", "board_corner_lr", "board_corner_ll"};
    // The order must match `corners`, because i picks the pointer, the catalogue entry and the
    // fallback name alike.
    GameObject** rects[4] = {&tile->m_Rect1, &tile->m_Rect2, &tile->m_Rect3, &tile->m_Rect4};
    for (int i = 0; i < 4; ++i) {
        std::string picture = PictureLists::Get().At("TileObject.m_Rect", i);
        if (picture.empty()) picture = corners[i];
        *rects[i] = AddPart(root, "Rect" + std::to_string(i + 1), picture, tileSize, kCellLayer, kJoinOrder)
                        ->gameObject();
        (*rects[i])->SetActive(false);
    }
    tile->m_Bottom = AddPart(root, "Bottom", Picture("TileObject.m_Bottom", "bottom_finish"), tileSize, kCellLayer,
                             kMarkOrder);
    tile->m_Bottom->SetEnabled(false);
    tile->m_PortalIn = AddPart(root, "PortalIn", Picture("TileObject.m_PortalIn", "portal_in"), tileSize, kCellLayer,
                               kMarkOrder)
                           ->gameObject();
    tile->m_PortalIn->SetActive(false);
    tile->m_PortalOut = AddPart(root, "PortalOut", Picture("TileObject.m_PortalOut", "portal_out"), tileSize,
                                kCellLayer, kMarkOrder)
                            ->gameObject();
    tile->m_PortalOut->SetActive(false);
    // Entry 0 is just a starting picture; ApplyUpper sets both picture and size before it enables
    // the renderer.
    tile->m_Upper = AddPart(root, "Upper", PictureLists::Get().At("m_ListUpperSprite", 0), tileSize, kUpperLayer, 0);
    tile->m_Upper->staticLayer = false;  // bubbles and baskets squash when hit
    tile->m_Upper->SetEnabled(false);

    root->SetActive(true);
    return root;
}
