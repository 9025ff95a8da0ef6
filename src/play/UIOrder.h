#pragma once
// The goals panel: one slot per goal of the level (what to collect and how
// many are still needed), the moves left and the level number. Pieces report
// themselves here when they leave the board; the panel decides whether a piece
// counts and for which slot, and counts it down at once. The piece's picture
// then flies to that slot (OrderCollect) and only its landing lowers the shown
// number. The resolve cycle asks whether all goals are met; the refill asks
// which goal pieces are still missing.
//
// There is one panel, reached through Instance(); it registers itself when its
// object is created. Asking before one exists makes a bare one (kMaxGoals
// slots without pictures) so that the goals still count; the real panel built
// later takes its place.
#include <vector>

#include "level/MapInfo.h"
#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"
#include "platform/Sequence.h"

class UIOrderItem;
class UIText;

class UIOrder : public MonoSingleton<UIOrder> {
public:
    std::vector<UIOrderItem*> m_ListUIOrderItem;  // the slots, in display order
    UIText* m_TextMoves = nullptr;                // moves left
    UIText* m_TextLevel = nullptr;                // "LV. " and the level number
    // Collection flights launched since the last refill; gives each flight its
    // depth and speed. Zeroed when a level is read and at every refill.
    int count = 0;
    // Fills the slots from the level's goals (file order).
    void Setup(const MapTarget& target);
    void SetLevel(int level);
    // The moves label shows `moves` and squashes once.
    void SetMoves(int moves);

    // Does a leaving piece count, and for which slot: the 1-based slot number
    // (its logical count already lowered) or 0. `kind` is the piece's goal
    // kind number (balloons: 1 mushroom, 2 balloon, 3 candle; else 1).
    int ReportOrder(const MapObject& piece, int kind);
    // The same for a removed bubble or basket layer (OBJECT_UPPER_TYPE value).
    int ReportOrderUpper(int upperType);
    // The decision of ReportOrder without counting anything.
    bool IsCollect(const MapObject& piece, int kind) const;
    // No slot with a goal still needs a piece.
    bool IsAllComplete() const;
    // Pieces still needed over the slots whose goal has that OBJECT_ID.
    int GetOderById(int id) const;
    // ... whose goal has that upper type.
    int GetOrderByUpperType(int upper) const;
    // The upper type of the first open goal that has one; NONE (0) otherwise.
    int IsOrderUpper() const;
    // Pieces counted since the last refill for the first goal of that id.
    int CollectedLastTurn(int id) const;
    void ResetEarnThisTurn();
    // The colour of the first open drop-to-bottom goal that the board does
    // not already cover with enough pieces of that colour; NONE otherwise.
    int GetMissingDTBColor() const;
    // One more piece to collect for the first goal of that id (always one,
    // whatever `num` says).
    void AddNumForOrderById(int id, int num);
    // The moves label's squash, after a random wait of up to 1 s when `needWait`.
    void BubbleAnim(bool needWait);

    // The slot for a 1-based slot number from a report (nullptr for 0 or out of range).
    UIOrderItem* ItemAt(int number) const;

    // A panel without pictures: kMaxGoals slots, each on its own slot object
    // under the panel's object (tests, headless tools, the bare instance).
    static UIOrder* CreateBare(GameObject* parent = nullptr);
    // The empty panel Instance() makes: a bare one.
    static UIOrder* MakeTemporaryInstance() { return CreateBare(); }

private:
    // Whether a slot's goal takes the piece (the goal kind rules, not the count).
    static bool Matches(const UIOrderItem& slot, const MapObject& piece, int kind);
    Co coBubbleAnim(bool needWait);
    Coroutine m_Squash;
};
