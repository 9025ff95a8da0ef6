/*
 * Keeps the level's goals and drives the labels for level and moves. The object registers itself
 * as both the goal ledger and the level panel, with a bare one as the fallback for each. A report
 * copies the slots into a Counts view, lets GoalRules choose a slot and lowers its quantity at
 * once; the picture's flight and the label follow separately through LaunchFlight and ShowCounted.
 * Slot numbers passed between these calls start at 1, and 0 means that no goal matched.
 */
#include "play/UIOrder.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "pieces/PictureLists.h"
#include "play/IngamePanel.h"
#include "play/OrderCollect.h"
#include "play/StarCollect.h"
#include "play/UIOrderItem.h"
#include "play/UIStarBar.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "platform/UIWorld.h"

UIOrder* UIOrder::CreateBare(GameObject* parent) {
    GameObject* root = GameObject::Create("UIOrder", parent);
    auto* order = root->AddComponent<UIOrder>();
    // Each item gets a slot object of its own as parent, because Setup shows and hides a goal
    // through the item's parent.
    for (int i = 0; i < kMaxGoals; ++i) {
        GameObject* slot = GameObject::Create("Slot " + std::to_string(i + 1), root);
        GameObject* item = GameObject::Create("Item", slot);
        order->m_ListUIOrderItem.push_back(item->AddComponent<UIOrderItem>());
    }
    return order;
}

namespace {
// Without a panel in the scene the board's goals still count and its moves
// are still shown, on a bare one.
GoalLedger* MakeBareLedger() { return UIOrder::Instance(); }
LevelPanel* MakeBarePanel() { return UIOrder::Instance(); }
// The lambda runs during static initialisation; the bool exists only to give it a place to run
// from.
const bool s_FallbackSet = [] {
    GoalLedger::SetFallback(&MakeBareLedger);
    LevelPanel::SetFallback(&MakeBarePanel);
    return true;
}();
}  // namespace

void UIOrder::InitInstance() {
    (void)s_FallbackSet;
    // Both roles are taken here and given up together in OnDestroy, so neither registry keeps
    // pointing at a destroyed panel.
    GoalLedger::Set(this);
    LevelPanel::Set(this);
}

void UIOrder::OnDestroy() {
    GoalLedger::Unset(this);
    LevelPanel::Unset(this);
}

// ------------------------------------------------------------------ set-up

void UIOrder::Setup(const MapTarget& target) {
    // Every slot is emptied and hidden first, so nothing of the previous level stays behind: with
    // four slots and two new goals, the last two remain hidden with no goal and a quantity of 0.
    for (UIOrderItem* item : m_ListUIOrderItem) {
        if (!item) continue;
        if (GameObject* slot = item->gameObject()->parent()) slot->SetActive(false);
        item->m_Quantity = 0;
        item->m_MapObject.reset();
        item->m_HP = 1;
        item->m_EarnThisTurn = 0;
    }
    if (target.m_TypeNeed.size() > m_ListUIOrderItem.size())
        Log::Warning("Goals panel: the level has " + std::to_string(target.m_TypeNeed.size()) +
                     " goals but the panel only " + std::to_string(m_ListUIOrderItem.size()) +
                     " slots; the extra goals are left out");
    // Goal i belongs to slot i. A null slot drops its goal rather than shifting the later ones
    // along.
    for (size_t i = 0; i < target.m_TypeNeed.size() && i < m_ListUIOrderItem.size(); ++i) {
        UIOrderItem* item = m_ListUIOrderItem[i];
        if (!item) continue;
        const MapObject& goal = target.m_TypeNeed[i];
        // A goal with no matching entry in m_Quantity gets 0.
        const int quantity = i < target.m_Quantity.size() ? target.m_Quantity[i] : 0;
        if (GameObject* slot = item->gameObject()->parent()) slot->SetActive(true);
        item->m_HP = goal.m_HP;
        OrderSprite look = GetOrderSprite(goal);
        item->Setup(look.main, look.overlay, quantity);
        item->m_MapObject = goal;
        item->m_Quantity = quantity;
    }
}

void UIOrder::SetupLevel(int level, const MapTarget& target, int moves) {
    SetLevel(level);
    Setup(target);
    SetMoves(moves);
    if (UIStarBar* bar = LevelStarBar()) bar->Setup(target.m_Star1, target.m_Star2, target.m_Star3);
}

bool UIOrder::LaunchStar(GameObject* board, int points) {
    // The star starts at the moves label, or at the board's own position when there is no label.
    const Vector3 from = m_TextMoves ? WorldPositionOf(m_TextMoves->gameObject()) : board->transform.position();
    GameObject* target = nullptr;
    if (UIStarBar* bar = UIStarBar::FindInScene())
        if (bar->m_StarBar.size() > 2) target = bar->m_StarBar[2];
    GameObject* star = Pools::Spawn("StarCollect", Vector3{from.x, from.y, 0}, board);
    StarCollect* flight = star ? star->GetComponent<StarCollect>() : nullptr;
    if (!flight) {
        if (star) Pools::Despawn(star);
        return false;
    }
    flight->m_Points = points;
    if (target) {
        flight->Fly(target);
    } else {
        // With no third star mark the flight ends where it began, so the star still lands and its
        // points still count. The temporary spot can go at once because Fly has already read its
        // position.
        GameObject* spot = GameObject::Create("StarTarget", board);
        spot->transform.SetPosition(star->transform.position());
        flight->Fly(spot);
        GameObject::Destroy(spot);
    }
    return true;
}

void UIOrder::SetLevel(int level) {
    if (m_TextLevel) m_TextLevel->text = "LV. " + std::to_string(level);
}

void UIOrder::SetMoves(int moves) {
    if (m_TextMoves) m_TextMoves->text = std::to_string(moves);
    BubbleAnim(false);
}

void UIOrder::BubbleAnim(bool needWait) {
    if (!m_TextMoves || !isActiveAndEnabled() || !m_TextMoves->gameObject()->activeInHierarchy()) return;
    // Stops a squash still under way, so that two coroutines don't scale the label at the same
    // time.
    m_Squash.Stop();
    m_Squash = StartCoroutine(coBubbleAnim(needWait), "BubbleAnim");
}

Co UIOrder::coBubbleAnim(bool needWait) {
    // The random wait of up to a second is used only on request; SetMoves squashes the label
    // straight away.
    if (needWait) co_await WaitForSeconds(Random::Range(0.f, 1.f));
    GameObject* label = m_TextMoves->gameObject();
    co_await Tweens::coSquash(label, Vector3{1.15f, 0.85f, 1}, 0.2f);
}

// ------------------------------------------------------------------ reports

void UIOrder::ReadCounts(Counts& counts) const {
    const size_t n = m_ListUIOrderItem.size();
    GoalCount* out = counts.fixed.data();
    // Panels that fit use the array inside Counts, larger ones the vector. The span points into
    // the caller's Counts and the goal pointers into the slots, so use the view before either
    // changes.
    if (n > counts.fixed.size()) {
        counts.more.resize(n);
        out = counts.more.data();
    }
    for (size_t i = 0; i < n; ++i) {
        const UIOrderItem* slot = m_ListUIOrderItem[i];
        // A null slot still fills its place with an empty entry, which keeps the view's indices
        // equal to those of m_ListUIOrderItem.
        out[i] = slot ? GoalCount{slot->m_MapObject ? &*slot->m_MapObject : nullptr, slot->m_Quantity, slot->m_HP,
                                  slot->m_EarnThisTurn}
                      : GoalCount{};
    }
    counts.all = std::span<const GoalCount>(out, n);
}

// Takes an index from 0, negative for no match, and returns a number from 1. Index 2 with a
// quantity of 5 leaves 4, adds one to the turn's earnings and returns 3. The quantity stops at 0,
// but the earnings go on rising.
int UIOrder::Count(int slot) {
    if (slot < 0) return 0;
    UIOrderItem* item = m_ListUIOrderItem[size_t(slot)];
    item->m_Quantity = std::max(0, item->m_Quantity - 1);
    ++item->m_EarnThisTurn;
    return slot + 1;
}

int UIOrder::ReportOrder(const MapObject& piece, int kind) {
    Counts counts;
    ReadCounts(counts);
    return Count(GoalRules::SlotForPiece(counts.all, piece, kind));
}

// Makes the same choice of slot as ReportOrder but changes no count, so it can be asked
// beforehand.
bool UIOrder::IsCollect(const MapObject& piece, int kind) const {
    Counts counts;
    ReadCounts(counts);
    return GoalRules::SlotForPiece(counts.all, piece, kind) >= 0;
}

int UIOrder::ReportOrderUpper(int upperType) {
    Counts counts;
    ReadCounts(counts);
    return Count(GoalRules::SlotForUpper(counts.all, OBJECT_UPPER_TYPE(upperType)));
}

// ------------------------------------------------------------------ queries

bool UIOrder::IsAllComplete() const {
    Counts counts;
    ReadCounts(counts);
    return GoalRules::AllComplete(counts.all);
}

int UIOrder::GetOderById(int id) const {
    Counts counts;
    ReadCounts(counts);
    return GoalRules::QuantityById(counts.all, OBJECT_ID(id));
}

int UIOrder::GetOrderByUpperType(int upper) const {
    Counts counts;
    ReadCounts(counts);
    return GoalRules::QuantityByUpper(counts.all, OBJECT_UPPER_TYPE(upper));
}

int UIOrder::IsOrderUpper() const {
    Counts counts;
    ReadCounts(counts);
    return EnumValue(GoalRules::FirstOpenUpper(counts.all));
}

int UIOrder::CollectedLastTurn(int id) const {
    Counts counts;
    ReadCounts(counts);
    return GoalRules::CollectedLastTurn(counts.all, OBJECT_ID(id));
}

void UIOrder::ResetEarnThisTurn() {
    // GoalRules::CollectedLastTurn is given these counters, so the moment of this reset decides
    // which pieces it can see.
    for (UIOrderItem* slot : m_ListUIOrderItem)
        if (slot && slot->m_MapObject) slot->m_EarnThisTurn = 0;
}

int UIOrder::GetMissingDTBColor() const {
    Counts counts;
    ReadCounts(counts);
    // Unlike the other queries this one also needs the board, whose snapshot is passed along with
    // the goals.
    return EnumValue(GoalRules::MissingDropToBottomColor(counts.all, Board::Instance()->Snapshot()));
}

void UIOrder::AddNumForOrderById(int id, int num) {
    (void)num;  // always one more, whatever the caller asks
    for (UIOrderItem* slot : m_ListUIOrderItem) {
        if (!slot || !slot->m_MapObject || EnumValue(slot->m_MapObject->m_ID) != id) continue;
        // Quantity and shown number rise together, which keeps the gap left by flights still in
        // the air: 3 counted and 4 shown become 4 and 5. Only the first slot with this id changes.
        ++slot->m_Quantity;
        ++slot->m_QuantityText;
        slot->RefreshLabel();
        return;
    }
}

// ------------------------------------------------------------------ showing

void UIOrder::ShowCounted(int slot) {
    if (UIOrderItem* item = ItemAt(slot)) item->EatText();
}

void UIOrder::LaunchFlight(const CollectFlight& f) {
    // A slot number of 0 ends here, before anything is taken from the pool.
    UIOrderItem* item = ItemAt(f.slot);
    if (!item) return;
    const bool firefly = f.look == CollectFlight::Look::Firefly;
    GameObject* g = Pools::Spawn(firefly ? "OrderCollectFireFly" : "OrderCollect", Vector3{f.from.x, f.from.y, 0},
                                 f.parent);
    OrderCollect* flight = g ? g->GetComponent<OrderCollect>() : nullptr;
    if (!flight) return;
    switch (f.look) {
        case CollectFlight::Look::Goal:
            // A slot without a goal has no picture to copy, so the flight is set up with the upper
            // type NONE.
            if (item->m_MapObject)
                flight->Setup(*item->m_MapObject);
            else
                flight->SetupUpper(EnumValue(OBJECT_UPPER_TYPE::NONE));
            break;
        case CollectFlight::Look::Upper: flight->SetupUpper(EnumValue(f.upper)); break;
        case CollectFlight::Look::Piece:
            if (f.piece) flight->Setup(*f.piece);
            break;
        case CollectFlight::Look::Firefly: break;
    }
    // Launched only after the picture is chosen; the id passed here decides the shape of the path.
    flight->Fly(item, EnumValue(f.id));
}

UIOrderItem* UIOrder::ItemAt(int number) const {
    // Number 1 is entry 0. Both 0 and a number past the list give null, so a report's result can
    // be passed in unchecked.
    if (number < 1 || number > int(m_ListUIOrderItem.size())) return nullptr;
    return m_ListUIOrderItem[size_t(number - 1)];
}
