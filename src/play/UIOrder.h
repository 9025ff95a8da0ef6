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
// object is created, also as the board's goal ledger and level panel. Asking before one
// exists makes a bare one (kMaxGoals slots without pictures) so that the
// goals still count; the real panel built later takes its place. The
// accounting itself is the board's goal rules (GoalRules) applied to the slots.
#include <array>
#include <span>
#include <vector>

#include "board/GoalLedger.h"
#include "board/LevelPanel.h"
#include "level/MapInfo.h"
#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"
#include "platform/Sequence.h"

class UIOrderItem;
class UIText;

class UIOrder : public MonoSingleton<UIOrder>, public GoalLedger, public LevelPanel {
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
    void SetMoves(int moves) override;

    // The board's level panel: the level number, the goals, the moves and
    // the star bar's thresholds for a level being read; a star of the win
    // flies from the moves label to the star bar's third mark (where there is
    // no star bar it lands where it starts).
    void SetupLevel(int level, const MapTarget& target, int moves) override;
    bool LaunchStar(GameObject* board, int points) override;

    // Does a leaving piece count, and for which slot: the 1-based slot number
    // (its logical count already lowered) or 0. `kind` is the piece's goal
    // kind number (balloons: 1 mushroom, 2 balloon, 3 candle; else 1).
    int ReportOrder(const MapObject& piece, int kind) override;
    // The same for a removed bubble or basket layer (OBJECT_UPPER_TYPE value).
    int ReportOrderUpper(int upperType) override;
    // The decision of ReportOrder without counting anything.
    bool IsCollect(const MapObject& piece, int kind) const;
    // No slot with a goal still needs a piece.
    bool IsAllComplete() const override;
    // Pieces still needed over the slots whose goal has that OBJECT_ID.
    int GetOderById(int id) const override;
    // ... whose goal has that upper type.
    int GetOrderByUpperType(int upper) const override;
    // The upper type of the first open goal that has one; NONE (0) otherwise.
    int IsOrderUpper() const;
    // Pieces counted since the last refill for the first goal of that id.
    int CollectedLastTurn(int id) const override;
    void ResetEarnThisTurn() override;
    // The colour of the first open drop-to-bottom goal that the board does
    // not already cover with enough pieces of that colour; NONE otherwise.
    int GetMissingDTBColor() const override;
    // One more piece to collect for the first goal of that id (always one,
    // whatever `num` says).
    void AddNumForOrderById(int id, int num) override;
    // The moves label's squash, after a random wait of up to 1 s when `needWait`.
    void BubbleAnim(bool needWait);

    // The rest of the board's goal ledger: the flight counter back to 0, a
    // slot's shown count lowered at once, a collection flight to a slot.
    void ResetFlightCount() override { count = 0; }
    void ShowCounted(int slot) override;
    void LaunchFlight(const CollectFlight& flight) override;

    // The slot for a 1-based slot number from a report (nullptr for 0 or out of range).
    UIOrderItem* ItemAt(int number) const;

    // A panel without pictures: kMaxGoals slots, each on its own slot object
    // under the panel's object (tests, headless tools, the bare instance).
    static UIOrder* CreateBare(GameObject* parent = nullptr);
    // The empty panel Instance() makes: a bare one.
    static UIOrder* MakeTemporaryInstance() { return CreateBare(); }

    // The registered panel is the board's goal ledger and level panel until
    // it is destroyed.
    void InitInstance() override;
    void OnDestroy() override;

private:
    // The slots as the goal rules read them (empty counts for missing slots).
    struct Counts {
        std::array<GoalCount, 8> fixed;
        std::vector<GoalCount> more;  // only for a panel of more than eight slots
        std::span<const GoalCount> all;
    };
    void ReadCounts(Counts& counts) const;
    // Counts one piece for the slot (0-based): one less needed, one more this turn.
    int Count(int slot);
    Co coBubbleAnim(bool needWait);
    Coroutine m_Squash;
};
