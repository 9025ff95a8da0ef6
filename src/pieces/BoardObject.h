#pragma once
// The base of every piece that stands on a board cell (candies, special
// candies, cards and every blocker). It owns the piece's record and hit
// points and what all pieces share: one point of damage and what it does to
// the bubble or basket over the cell, the fall to a cell (through portals),
// the landing bounce, the reshuffle glide, leaving the board (score, goal
// report, collection flight or break effect) and the small wobbles.
// Subclasses override the virtual operations; the board drives pieces only
// through them.
//
// Pieces come from named pools (the pool is named after the class) and are
// lent to the board: a piece whose record is empty has left the board and is
// ignored by every board operation.
#include <optional>
#include <string>
#include <vector>

#include "level/MapInfo.h"
#include "pieces/SoundName.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Pool.h"
#include "platform/Tween.h"

class SpriteRenderer;
class Tile;

class BoardObject : public Component, public IPoolable {
public:
    // The piece's own record; empty once the piece has left the board.
    std::optional<MapObject> m_MapObject;
    SpriteRenderer* m_Sprite = nullptr;  // main picture (optional for animated kinds)
    bool m_DestroyCalled = false;        // already being destroyed by the current blast
    // The board's turn in which this piece's special type last went off
    // (Board::m_Turn; -1: not yet since the piece was lent to the board).
    int m_FiredTurn = -1;
    int m_NumTile = 0;  // cells of the last fall; > 2 doubles the bounce
    bool m_Falling = false;
    Coroutine m_CoFall;
    std::vector<Vector2> listPosIn;   // portal entry points of the coming fall
    std::vector<Vector2> listPosOut;  // portal exit points, parallel to listPosIn
    bool fallPortal = false;
    // A reshuffle glide holds one task of the "nomove" waiter until it ends;
    // a piece put away mid-glide (a flyer turning it into a balloon, say)
    // still reports it, or the turn would never end.
    bool m_Scrambling = false;

    // Virtual operations, in slot order.
    // After the record is set: finds m_Sprite on the piece when the template
    // did not set it. Subclasses call the base, then redraw.
    virtual void Init();
    // After m_HP went down by one: survive (redraw) or leave the board.
    virtual void LostHP() {}
    virtual void UpdateSprite() {}
    // Reshuffle: glide to `pos`, then ScrambleComplete.
    virtual void Scramble(Vector2 pos);
    virtual void ScrambleComplete();
    // One of a group merging into a new special at `pos`, `numTile` cells away.
    virtual void CreateSpecial(Vector2 pos, int numTile);
    // Wobbles while a rainbow that picked the piece chooses: until the piece
    // takes a hit or leaves the board. A piece picked again keeps its one wobble.
    virtual void RainbowAnim();
    void StopRainbowAnim();
    virtual void CreateSpecialComplete() {}
    virtual void Shake() {}
    // The piece's own action after each move; completes one end-of-move task.
    virtual void ActionEndMove();
    virtual void UpdateCandyIcon(OBJECT_SPECIAL_TYPE) {}
    virtual OBJECT_SPECIAL_TYPE GetNextSpecial() const { return OBJECT_SPECIAL_TYPE::NONE; }
    virtual void SuggestAnim() {}
    virtual void ComboAlert(bool) {}

    // Shared operations.
    // One point of damage (the board's DestroyTile calls it).
    void TakeDamage();
    // Falls to `tile`, `numTile` cells far; the caller has added one main task,
    // which the landing completes.
    void Fall(Tile& tile, int numTile);
    // One portal passage of the coming fall (called in pairs).
    void SetPortalIn(const Tile& tile);
    void SetPortalOut(const Tile& tile);
    // Glides to `pos` (no task accounting).
    void MoveTo(Vector2 pos);
    // Replaced by a balloon: ends a running fall, back to the pool.
    void TurnToBalloon();
    // Leaves the board: score, goal report, collection flight or break effect.
    void Despawn(bool isEffect, bool isCollect, bool forceFalse);
    // The no-match wobble of a refused tap.
    void NotMatchAnim();

    // The pool this piece came from (its class name, e.g. "Candy").
    virtual const char* PoolName() const = 0;
    // The goal kind number reported when the piece leaves: 1, except for
    // BALLOON pieces (1 mushroom-skinned balloon, 2 other balloon, 3 candle).
    virtual int GoalKind() const { return 1; }

    // The break effect and sound of a piece leaving with its effect. `kind` is
    // the goal kind number; an empty pool name means no effect.
    struct BreakLook {
        std::string pool;
        std::optional<SoundName> sound;
        bool operator==(const BreakLook&) const = default;
    };
    static BreakLook BreakLookOf(const MapObject& record, int kind);

    // Positions of the piece's fall path as the fall sequence builds it: the
    // portal points in pairs when the fall changes column, then the target.
    std::vector<Vector2> BuildFallPath(Vector2 target) const;

    ~BoardObject() override;
    void OnEnable() override;
    void OnDisable() override;
    // Back on the shelf for another level: the copy holds no record, as a
    // new one does (the pieces that redraw themselves when woken look at it).
    void OnRecalled() override { m_MapObject.reset(); }
    // The depth pass: one shown piece, the leader, is called after the
    // frame's moves and sets the depth of every shown piece; the others ask
    // the loop not to call them. Subclasses that override OnEnable or
    // OnDisable call these versions.
    void LateUpdate() override;

protected:
    // The usual answer to a hit: with HP left, clear the once-per-blast guard
    // and redraw; at HP 0, leave the board (effect, goal flight) and go back
    // to the pool.
    void RedrawOrLeave();
    // IsCheckUpper is false for the kinds whose hit leaves a bubble in place
    // (balloons and wooden boxes).
    bool IsCheckUpper() const;
    void CheckUpper();
    void Effect();
    // End of a fall: lists cleared, the main task completed, the bounce.
    void TaskComplete();
    Co coFall(Tile* tile, int numTile);
    Co coMoveTo(Vector2 pos);
    Co coScramblel(Vector2 pos);
    // The pull-back flight of a merging piece: away from `pos` by `distance`
    // in m_CombineSpeed, then onto `pos` in twice that; then one task of the
    // board's create-special counter completes.
    void PullBackFlight(Vector2 pos, float distance);
    // A collection flight from the piece's position to goal slot `slot`
    // (1-based), showing the goal's picture or else the layer `upper`.
    static void LaunchFlight(int slot, Vector3 from, bool goalPicture, OBJECT_UPPER_TYPE upper, OBJECT_ID id);
    // Moves the piece (x and y), keeping its depth.
    void PlaceAt(Vector2 p);
    Vector2 Position2D() const;

    Tween m_Bounce;
    Tween m_RainbowWobble;

private:
    void JoinDepthPass();
    void LeaveDepthPass();
    // Sets the depth from the place on screen.
    void PlaceDepth();
    bool m_InDepthPass = false;
};
