#include "play/UIOrder.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "pieces/BoardCalls.h"
#include "pieces/PictureLists.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "play/UIOrderItem.h"

UIOrder* UIOrder::CreateBare(GameObject* parent) {
    GameObject* root = GameObject::Create("UIOrder", parent);
    auto* order = root->AddComponent<UIOrder>();
    for (int i = 0; i < kMaxGoals; ++i) {
        GameObject* slot = GameObject::Create("Slot " + std::to_string(i + 1), root);
        GameObject* item = GameObject::Create("Item", slot);
        order->m_ListUIOrderItem.push_back(item->AddComponent<UIOrderItem>());
    }
    return order;
}

// ------------------------------------------------------------------ set-up

void UIOrder::Setup(const MapTarget& target) {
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
    for (size_t i = 0; i < target.m_TypeNeed.size() && i < m_ListUIOrderItem.size(); ++i) {
        UIOrderItem* item = m_ListUIOrderItem[i];
        if (!item) continue;
        const MapObject& goal = target.m_TypeNeed[i];
        const int quantity = i < target.m_Quantity.size() ? target.m_Quantity[i] : 0;
        if (GameObject* slot = item->gameObject()->parent()) slot->SetActive(true);
        item->m_HP = goal.m_HP;
        OrderSprite look = GetOrderSprite(goal);
        item->Setup(look.main, look.overlay, quantity);
        item->m_MapObject = goal;
        item->m_Quantity = quantity;
    }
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
    m_Squash.Stop();
    m_Squash = StartCoroutine(coBubbleAnim(needWait), "BubbleAnim");
}

Co UIOrder::coBubbleAnim(bool needWait) {
    if (needWait) co_await WaitForSeconds(Random::Range(0.f, 1.f));
    GameObject* label = m_TextMoves->gameObject();
    co_await Tweens::coSquash(label, Vector3{1.15f, 0.85f, 1}, 0.2f);
}

// ------------------------------------------------------------------ reports

bool UIOrder::Matches(const UIOrderItem& slot, const MapObject& piece, int kind) {
    if (!slot.m_MapObject || slot.m_MapObject->m_ID != piece.m_ID) return false;
    const MapObject& goal = *slot.m_MapObject;
    switch (piece.m_ID) {
        case OBJECT_ID::CANDY:
        case OBJECT_ID::DROP_TO_BOT:
        case OBJECT_ID::CANDY_CHANGE_COLOR:
        case OBJECT_ID::CANDY_COOLDOWN: return goal.m_Color == piece.m_Color;
        case OBJECT_ID::SPECIAL_CANDY:
            // A vertical-striped goal also takes horizontal ones, not the reverse.
            return goal.m_SpecialType == piece.m_SpecialType ||
                   (piece.m_SpecialType == OBJECT_SPECIAL_TYPE::HORIZONTAL &&
                    goal.m_SpecialType == OBJECT_SPECIAL_TYPE::VERTICAL);
        case OBJECT_ID::BALLOON: return piece.m_HP <= 0 && kind == slot.m_HP;
        case OBJECT_ID::BIRD_CAGE: return true;  // every hit on a cage counts
        default: return piece.m_HP <= 0;
    }
}

int UIOrder::ReportOrder(const MapObject& piece, int kind) {
    if (piece.m_UpperType != OBJECT_UPPER_TYPE::NONE) return 0;
    for (size_t i = 0; i < m_ListUIOrderItem.size(); ++i) {
        UIOrderItem* slot = m_ListUIOrderItem[i];
        if (!slot || !Matches(*slot, piece, kind) || slot->m_Quantity <= 0) continue;
        slot->m_Quantity = std::max(0, slot->m_Quantity - 1);
        ++slot->m_EarnThisTurn;
        return int(i) + 1;
    }
    return 0;
}

bool UIOrder::IsCollect(const MapObject& piece, int kind) const {
    if (piece.m_UpperType != OBJECT_UPPER_TYPE::NONE) return false;
    for (UIOrderItem* slot : m_ListUIOrderItem)
        if (slot && Matches(*slot, piece, kind) && slot->m_Quantity > 0) return true;
    return false;
}

int UIOrder::ReportOrderUpper(int upperType) {
    for (size_t i = 0; i < m_ListUIOrderItem.size(); ++i) {
        UIOrderItem* slot = m_ListUIOrderItem[i];
        if (!slot || !slot->m_MapObject || EnumValue(slot->m_MapObject->m_UpperType) != upperType ||
            slot->m_Quantity <= 0)
            continue;
        slot->m_Quantity = std::max(0, slot->m_Quantity - 1);
        ++slot->m_EarnThisTurn;
        return int(i) + 1;
    }
    return 0;
}

// ------------------------------------------------------------------ queries

bool UIOrder::IsAllComplete() const {
    for (UIOrderItem* slot : m_ListUIOrderItem)
        if (slot && slot->m_MapObject && slot->m_Quantity > 0) return false;
    return true;
}

int UIOrder::GetOderById(int id) const {
    int sum = 0;
    for (UIOrderItem* slot : m_ListUIOrderItem)
        if (slot && slot->m_MapObject && EnumValue(slot->m_MapObject->m_ID) == id) sum += slot->m_Quantity;
    return sum;
}

int UIOrder::GetOrderByUpperType(int upper) const {
    int sum = 0;
    for (UIOrderItem* slot : m_ListUIOrderItem)
        if (slot && slot->m_MapObject && EnumValue(slot->m_MapObject->m_UpperType) == upper) sum += slot->m_Quantity;
    return sum;
}

int UIOrder::IsOrderUpper() const {
    for (UIOrderItem* slot : m_ListUIOrderItem)
        if (slot && slot->m_MapObject && slot->m_MapObject->m_UpperType != OBJECT_UPPER_TYPE::NONE &&
            slot->m_Quantity > 0)
            return EnumValue(slot->m_MapObject->m_UpperType);
    return EnumValue(OBJECT_UPPER_TYPE::NONE);
}

int UIOrder::CollectedLastTurn(int id) const {
    for (UIOrderItem* slot : m_ListUIOrderItem)
        if (slot && slot->m_MapObject && EnumValue(slot->m_MapObject->m_ID) == id) return slot->m_EarnThisTurn;
    return 0;
}

void UIOrder::ResetEarnThisTurn() {
    for (UIOrderItem* slot : m_ListUIOrderItem)
        if (slot && slot->m_MapObject) slot->m_EarnThisTurn = 0;
}

int UIOrder::GetMissingDTBColor() const {
    for (UIOrderItem* slot : m_ListUIOrderItem) {
        if (!slot || !slot->m_MapObject || slot->m_MapObject->m_ID != OBJECT_ID::DROP_TO_BOT || slot->m_Quantity <= 0)
            continue;
        const OBJECT_COLOR color = slot->m_MapObject->m_Color;
        if (BoardCalls::FindDTBValueWithColor(Board::Instance(), color) < slot->m_Quantity) return EnumValue(color);
    }
    return EnumValue(OBJECT_COLOR::NONE);
}

void UIOrder::AddNumForOrderById(int id, int num) {
    (void)num;  // always one more, whatever the caller asks
    for (UIOrderItem* slot : m_ListUIOrderItem) {
        if (!slot || !slot->m_MapObject || EnumValue(slot->m_MapObject->m_ID) != id) continue;
        ++slot->m_Quantity;
        ++slot->m_QuantityText;
        slot->RefreshLabel();
        return;
    }
}

UIOrderItem* UIOrder::ItemAt(int number) const {
    if (number < 1 || number > int(m_ListUIOrderItem.size())) return nullptr;
    return m_ListUIOrderItem[size_t(number - 1)];
}
