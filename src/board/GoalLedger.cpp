/*
 * Decides which goal slot a leaving piece or layer counts for, and answers the refill's and the
 * turn's questions about what is still needed. The rules only read the slots they are given;
 * lowering a count is left to the caller. Searches run in slot order and stop at the first match,
 * so the order of the slots settles which of two similar goals is served first.
 */
#include "board/GoalLedger.h"

#include <algorithm>

namespace GoalRules {

bool Takes(const GoalCount& slot, const MapObject& piece, int kind) {
    // The null test must come first because the goal is dereferenced from here on. With the kinds
    // known to be equal, the switch needs to look at the piece's kind alone.
    if (!slot.goal || slot.goal->m_ID != piece.m_ID) return false;
    const MapObject& goal = *slot.goal;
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
        // A slot with hp 2 takes a balloon of kind 2 once its HP is 0, but not one of kind 3.
        case OBJECT_ID::BALLOON: return piece.m_HP <= 0 && kind == slot.hp;
        case OBJECT_ID::BIRD_CAGE: return true;  // every hit on a cage counts
        default: return piece.m_HP <= 0;
    }
}

int SlotForPiece(std::span<const GoalCount> slots, const MapObject& piece, int kind) {
    if (piece.m_UpperType != OBJECT_UPPER_TYPE::NONE) return -1;
    // A met goal is passed over, so with two matching slots needing 0 and 3 the result is 1.
    // Adding 1 gives the numbering ReportOrder uses, where -1 becomes 0.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].quantity > 0 && Takes(slots[i], piece, kind)) return int(i);
    return -1;
}

int SlotForUpper(std::span<const GoalCount> slots, OBJECT_UPPER_TYPE upper) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].goal && slots[i].goal->m_UpperType == upper && slots[i].quantity > 0) return int(i);
    return -1;
}

bool AllComplete(std::span<const GoalCount> slots) {
    // An empty span, or one without goals, counts as complete.
    return std::none_of(slots.begin(), slots.end(), [](const GoalCount& s) { return s.goal && s.quantity > 0; });
}

int QuantityById(std::span<const GoalCount> slots, OBJECT_ID id) {
    int sum = 0;
    for (const GoalCount& s : slots)
        if (s.goal && s.goal->m_ID == id) sum += s.quantity;
    return sum;
}

int QuantityByUpper(std::span<const GoalCount> slots, OBJECT_UPPER_TYPE upper) {
    int sum = 0;
    for (const GoalCount& s : slots)
        if (s.goal && s.goal->m_UpperType == upper) sum += s.quantity;
    return sum;
}

OBJECT_UPPER_TYPE FirstOpenUpper(std::span<const GoalCount> slots) {
    for (const GoalCount& s : slots)
        if (s.goal && s.goal->m_UpperType != OBJECT_UPPER_TYPE::NONE && s.quantity > 0) return s.goal->m_UpperType;
    return OBJECT_UPPER_TYPE::NONE;
}

int CollectedLastTurn(std::span<const GoalCount> slots, OBJECT_ID id) {
    // The quantity is not tested, so a goal that has just been met still reports its pieces.
    for (const GoalCount& s : slots)
        if (s.goal && s.goal->m_ID == id) return s.earned;
    return 0;
}

OBJECT_COLOR MissingDropToBottomColor(std::span<const GoalCount> slots, const BoardState& board) {
    for (const GoalCount& s : slots) {
        if (!s.goal || s.goal->m_ID != OBJECT_ID::DROP_TO_BOT || s.quantity <= 0) continue;
        // A blue goal needing 3 with 2 blue pieces on the board returns BLUE; with 3 there, the
        // scan moves on.
        if (board.CountDropToBottom(s.goal->m_Color) < s.quantity) return s.goal->m_Color;
    }
    return OBJECT_COLOR::NONE;
}

}  // namespace GoalRules

namespace {

// The ledger of a board without goals: nothing counts, nothing is missing.
class NoGoals final : public GoalLedger {
public:
    int ReportOrder(const MapObject&, int) override { return 0; }
    int ReportOrderUpper(int) override { return 0; }
    void AddNumForOrderById(int, int) override {}
    bool IsAllComplete() const override { return true; }
    int GetOderById(int) const override { return 0; }
    int GetOrderByUpperType(int) const override { return 0; }
    int CollectedLastTurn(int) const override { return 0; }
    int GetMissingDTBColor() const override { return EnumValue(OBJECT_COLOR::NONE); }
    void ResetFlightCount() override {}
    void ResetEarnThisTurn() override {}
    void ShowCounted(int) override {}
    void LaunchFlight(const CollectFlight&) override {}
};

}  // namespace

GoalLedger& GoalLedger::Current() {
    if (GoalLedger* ledger = GetOrMake()) return *ledger;
    // Static, so the returned reference stays valid; the object has no state to carry between
    // callers.
    static NoGoals none;
    return none;
}
