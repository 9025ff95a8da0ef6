/*
 * Grows a beam from a start point to a piece and then changes that piece. SetPosition collapses
 * the line and starts coGrow, which moves the far end a step per frame and, on arrival, asks the
 * Board for a bomb or line clearer or makes the piece wobble. Meanwhile Update slides a spark
 * along whatever length is drawn. OnDisable collapses it all again, ready for the next use.
 */
#include "board/effects/LineController.h"

#include <cmath>

#include "board/Board.h"
#include "pieces/BoardObject.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace {
constexpr const char* kLayer = "Effect";
}

LineController* LineController::Of(GameObject* line) {
    if (!line) return nullptr;
    if (auto* c = line->GetComponent<LineController>()) return c;
    return line->AddComponent<LineController>();
}

// Fills in only what is still missing, so it can run repeatedly and keeps references set by hand.
// Both Awake and SetPosition call it.
void LineController::Wire() {
    if (!lineRenderer) lineRenderer = gameObject()->GetComponent<LineRenderer>();
    if (!rend) rend = lineRenderer;
    if (!tfStart) tfStart = gameObject()->Find("Start");
    if (!tfEnd) tfEnd = gameObject()->Find("End");
    if (!m_Flow) {
        GameObject* flow = gameObject()->Find("Flow");
        if (!flow) {
            flow = GameObject::Create("Flow", gameObject());
            auto* s = flow->AddComponent<SpriteRenderer>();
            s->sprite = "fx_spark";
            s->size = {0.45f, 0.45f};
            s->sortingLayerName = kLayer;
            s->sortingOrder = 7;
        }
        m_Flow = flow->GetComponent<SpriteRenderer>();
    }
}

void LineController::Awake() {
    Wire();
    // The beam draws over the pieces.
    if (rend) rend->sortingLayerName = kLayer;
}

// The coroutine keeps the address of `tile` across frames, so the tile must outlive the growth.
void LineController::SetPosition(Vector3 start, Vector3 end, Tile& tile, int combine) {
    Wire();
    m_Arrived = false;
    if (tfStart) tfStart->transform.SetPosition(start);
    if (lineRenderer) {
        // Both ends are given in world coordinates, so the line must not add its object's own
        // transform.
        lineRenderer->useWorldSpace = true;
        lineRenderer->SetPosition(0, start);
    }
    // Collapses the line before the coroutine checks the tile; with an empty cell it simply stays
    // this way.
    PlaceEnd(start);
    StartCoroutine(coGrow(start, end, &tile, combine), "LineController");
}

void LineController::PlaceEnd(Vector3 p) {
    if (tfEnd) tfEnd->transform.SetPosition(p);
    if (lineRenderer) lineRenderer->SetPosition(1, p);
}

Vector3 LineController::CurrentEnd() const { return lineRenderer ? lineRenderer->endPoint : Vector3{}; }

Co LineController::coGrow(Vector3 start, Vector3 end, Tile* tile, int combine) {
    // A target that has already gone: the line stays collapsed.
    if (!Board::HoldsPiece(*tile)) co_return;
    const float distance = Vector3::Distance(start, end);
    // At 30 units per second a 6 unit line takes 0.2 s. A speed of zero or less gives no duration,
    // which skips the loop and its division, and the beam arrives at once.
    const float duration = speed > 0 ? distance / speed : 0;
    float elapsed = 0;
    while (elapsed < duration) {
        PlaceEnd(Vector3::Lerp(start, end, elapsed / duration));
        co_await NextFrame();
        elapsed += Time::deltaTime;
    }
    // The loop ends with the beam still short of its target, because its last step had elapsed
    // below duration. This puts the end exactly on it.
    PlaceEnd(end);
    // Set before the tile is checked again, so arrived() also turns true when the piece vanished
    // on the way.
    m_Arrived = true;
    if (!Board::HoldsPiece(*tile)) co_return;  // gone on the way: nothing to change
    Board* board = Board::Instance();
    switch (combine) {
        case kToBomb: board->TransformToBomb(*tile); break;
        case kToLine: board->TransformToVH(*tile); break;
        default: tile->boardObject->RainbowAnim(); break;
    }
}

void LineController::Update() {
    // Only the fraction of this counts for the spark: at 1.3 s and scroll speed 2 the offset is
    // -2.6, which puts it 0.6 of the way along.
    textureOffset = -float(Time::time) * scrollSpeed;
    if (!m_Flow || !lineRenderer) return;
    // The light runs from the rainbow toward the far end, over and over.
    const float phase = -textureOffset - std::floor(-textureOffset);
    const Vector3 a = lineRenderer->startPoint, b = lineRenderer->endPoint;
    // A collapsed line has no length to run along, so its spark is hidden.
    const bool visible = Vector3::Distance(a, b) > 0.05f;
    m_Flow->SetEnabled(visible);
    if (visible) m_Flow->transform().SetPosition(Vector3::Lerp(a, b, phase));
}

void LineController::OnDisable() {
    // Back in the pool: everything collapses onto the origin.
    m_Arrived = false;
    const Vector3 origin{};
    if (tfStart) tfStart->transform.SetPosition(origin);
    if (tfEnd) tfEnd->transform.SetPosition(origin);
    if (lineRenderer) {
        lineRenderer->SetPosition(0, origin);
        lineRenderer->SetPosition(1, origin);
    }
    if (m_Flow) m_Flow->transform().SetPosition(origin);
}
