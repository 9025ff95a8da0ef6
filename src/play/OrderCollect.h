#pragma once
// A collection flight: the picture of a counted goal piece flying from the
// board to its goal slot, taken from the pool "OrderCollect" (or
// "OrderCollectFireFly" for the bird cage's fireflies). Its shape depends on
// the kind that launched it: a three-point dip for most pieces, a forward run
// with a small sideways loop for fireflies, a drop-and-spin for drop-to-bottom
// pieces and a side arc for ghosts. When it arrives the slot's shown count
// goes down and the flight returns to its pool.
#include <vector>

#include "level/MapInfo.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class SpriteRenderer;
class UIOrderItem;

class OrderCollect : public Component {
public:
    SpriteRenderer* m_Sprite = nullptr;  // the flying picture
    SpriteRenderer* m_Icon = nullptr;    // its optional overlay
    std::vector<Vector3> vectorData;     // control points of the path
    bool isMoving = false;               // the per-frame path flight runs
    float flyTime = 0;                   // path parameter: 0 at launch, lands at 1
    UIOrderItem* m_CurrentTarget = nullptr;
    float speedMove = 1;      // path parameter per second
    int myZ = 0;              // UIOrder.count at launch; the flight's depth
    int currentID = 0;        // OBJECT_ID of the launching piece
    bool callRorate = false;  // the drop-to-bottom spin has started

    // Distances of the drop-to-bottom flight are measured in panel units of
    // this many per world unit (its speed is 0.01 per panel unit).
    static constexpr float kPanelUnitsPerWorldUnit = 10.f;

    // Pictures of a goal: main picture, overlay shown when there is one.
    void Setup(const MapObject& goal);
    // Picture of a bubble or basket layer; a bubble wobbles while it flies.
    void SetupUpper(int upperType);
    // Launches the flight to `target` (the id picks the shape).
    void Fly(UIOrderItem* target, int id);
    // The ghosts' side arc to (x, y, z), turning once when `rotate`.
    void FlyToTargetOneSide(float x, float y, float z, bool rotate);

    void Update() override;
    void OnDisable() override;

    // The Catmull-Rom point of the path at parameter t (segments share t
    // equally; end indices clamped) and the segment t falls in.
    static Vector3 PathPoint(const std::vector<Vector3>& points, float t);
    static int SegmentOf(size_t pointCount, float t);
    // The eight control points of the firefly loop from s to t.
    static std::vector<Vector3> BirdCagePath(Vector3 s, Vector3 t);
    // The side-arc points S, S, P, M, T, T with P pushed sideways by
    // `sideFactor` (drawn from [1.5, 2] by the flights).
    static std::vector<Vector3> SideArcPath(Vector3 s, Vector3 t, float sideFactor);

    // A flight template built in code: picture, overlay and the component.
    static GameObject* MakeTemplate(const char* name, const char* picture);

private:
    void Land();
    Co coFlyOneSide(Vector3 target, bool rotate);
    Co coRotate();
    Co coBubbleAnim();
};
