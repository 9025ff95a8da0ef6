#pragma once
// The level's goals as the board sees them. Pieces and layers that leave the
// board are reported here; the ledger decides which goal they count for,
// counts them down at once and shows them arriving (a collection flight to
// the goal's slot, or the slot's count going down). The refill asks which
// goal pieces are still missing, the turn whether every goal is met.
//
// The board owns this interface and the goals panel implements it, so that
// nothing on the board reaches up into the panel. The accounting itself is a
// handful of rules on plain data (GoalRules), which the panel calls on its
// slots and tests call directly.
#include <span>

#include "board/BoardState.h"
#include "level/MapInfo.h"
#include "platform/Math.h"
#include "platform/RegisteredInterface.h"

class GameObject;

// One goal slot: what it asks for and how far it has come.
struct GoalCount {
    const MapObject* goal = nullptr;  // the goal's kind; nullptr: no goal in this slot
    int quantity = 0;                 // pieces still needed, never below 0
    int hp = 1;                       // the goal entry's HP: which balloon kind counts for a BALLOON goal
    int earned = 0;                   // pieces counted since the last refill
};

namespace GoalRules {

// Whether the slot's goal takes the piece, whatever it still needs: the same
// kind and, by kind, the same colour (candies, drop-to-bottom pieces), the
// same special (a vertical goal also takes horizontal ones, not the reverse),
// the balloon kind (`kind`: 1 mushroom skin, 2 balloon, 3 candle) of a
// balloon at 0 HP, every hit on a bird cage, any other piece at 0 HP.
bool Takes(const GoalCount& slot, const MapObject& piece, int kind);
// The slot (0-based) a leaving piece counts for: the first that takes it and
// still needs pieces; -1 for none, and for a piece whose record carries a layer.
int SlotForPiece(std::span<const GoalCount> slots, const MapObject& piece, int kind);
// The slot a removed bubble or basket layer counts for; -1 for none.
int SlotForUpper(std::span<const GoalCount> slots, OBJECT_UPPER_TYPE upper);
// No slot with a goal still needs a piece.
bool AllComplete(std::span<const GoalCount> slots);
// Pieces still needed over the goals of a kind / of an upper layer.
int QuantityById(std::span<const GoalCount> slots, OBJECT_ID id);
int QuantityByUpper(std::span<const GoalCount> slots, OBJECT_UPPER_TYPE upper);
// The upper layer of the first open goal that asks for one; NONE otherwise.
OBJECT_UPPER_TYPE FirstOpenUpper(std::span<const GoalCount> slots);
// Pieces counted since the last refill for the first goal of a kind.
int CollectedLastTurn(std::span<const GoalCount> slots, OBJECT_ID id);
// The colour of the first open drop-to-bottom goal that the board does not
// already cover with as many pieces of that colour as it still needs; NONE
// when every one is covered.
OBJECT_COLOR MissingDropToBottomColor(std::span<const GoalCount> slots, const BoardState& board);

}  // namespace GoalRules

// A collection flight from the board to a goal slot.
struct CollectFlight {
    enum class Look {
        Goal,     // the slot's goal picture (a leaving piece)
        Upper,    // the picture of the removed layer `upper`
        Piece,    // the picture of the record `piece` (a used-up card)
        Firefly,  // the bird cage's firefly
    };
    int slot = 0;                  // 1-based, as a report returned it
    Vector3 from;                  // the start point (the flight flies at depth 0)
    GameObject* parent = nullptr;  // the board object: flights stop with it
    Look look = Look::Goal;
    OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE;
    const MapObject* piece = nullptr;
    OBJECT_ID id = OBJECT_ID::NONE;  // the kind that launched it; picks the flight's path
};

class GoalLedger : public RegisteredInterface<GoalLedger> {
public:
    virtual ~GoalLedger() = default;

    // Counting: the 1-based slot the piece (goal kind number `kind`) or the
    // bubble or basket layer (an OBJECT_UPPER_TYPE value) was counted for,
    // its count already lowered; 0 when it counts for nothing.
    virtual int ReportOrder(const MapObject& piece, int kind) = 0;
    virtual int ReportOrderUpper(int upperType) = 0;
    // One more piece to collect for the first goal of that kind (spreading snow).
    virtual void AddNumForOrderById(int id, int num) = 0;

    // Questions of the turn and the refill.
    virtual bool IsAllComplete() const = 0;
    virtual int GetOderById(int id) const = 0;
    virtual int GetOrderByUpperType(int upper) const = 0;
    virtual int CollectedLastTurn(int id) const = 0;
    virtual int GetMissingDTBColor() const = 0;
    // A refill starts (the flights of the coming cycle count from 0) and
    // ends (the pieces counted since the last refill start again from 0).
    virtual void ResetFlightCount() = 0;
    virtual void ResetEarnThisTurn() = 0;

    // Showing what was counted: the slot's shown count goes down at once, or
    // a flight carries the piece's picture there and lowers it on landing.
    virtual void ShowCounted(int slot) = 0;
    virtual void LaunchFlight(const CollectFlight& flight) = 0;

    // The ledger the board reports to: the one registered (the goals panel
    // registers itself with Set when it is created), else the one the
    // fallback makes (SetFallback: the panel layer makes a bare panel, so that
    // goals still count), else one that counts nothing and has no goals.
    static GoalLedger& Current();
};
