/*
 * Carries a balloon or bubble to a cell and changes that cell on landing. The picture is chosen
 * first with SetBalloon or SetSprite, then Fly starts coFly, which ends in Arrive. m_Pending marks
 * the flyer-counter task as owed; Arrive and OnDisable share it so that the task is completed
 * once.
 */
#include "pieces/Flyer.h"

#include "board/Board.h"
#include "board/TileObject.h"
#include "pieces/BoardCalls.h"
#include "pieces/PieceArt.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/Tween.h"

void Flyer::SetBalloon() {
    PieceArt::Show(m_SR, false);
    PieceArt::Show(m_Balloon, true);
}

void Flyer::SetSprite(const std::string& sprite) {
    PieceArt::Show(m_Balloon, false);
    if (m_SR) {
        m_SR->SetEnabled(false);
        m_SR->sprite = sprite;
    }
}

void Flyer::Fly(Tile& tile, bool rotate, int action, bool disableSpline) {
    (void)rotate;
    // Set ahead of the active check, so both the immediate landing and the flight own the task.
    m_Pending = true;
    if (!isActiveAndEnabled()) {
        Arrive(tile, action);
        return;
    }
    StartCoroutine(coFly(&tile, action, disableSpline), "Flyer.Fly");
}

Co Flyer::coFly(Tile* tile, int action, bool disableSpline) {
    GameObject* self = gameObject();
    co_await WaitForEndOfFrame();
    float duration = kFlightTime;
    if (action == Bubble) {
        duration = kBubbleFlightTime;
        // The hidden wait and the shorter flight add up to 0.25 + 0.4 = 0.65 s, the same as a
        // balloon.
        co_await WaitForSeconds(kBubbleHiddenTime);
        PieceArt::Show(m_SR, true);
    } else if (action == TwoHitBalloon) {
        PieceArt::Show(m_SR, true);
    }
    // Read after the waits above, so a position given to the flyer just after Fly still counts as
    // the start.
    const Vector3 from = transform().position();
    const Vector2 cell = Board::Instance()->GetPositionByTile(*tile);
    const Vector3 to{cell.x, cell.y, from.z};
    if (disableSpline) {
        Tweens::Move(self, to, kStraightTime);
        transform().localScale = Vector3{0.1f, 0.1f, 0.1f};
        Tweens::Scale(self, 1.f, kStraightTime);
    } else {
        transform().localScale = Vector3{0.1f, 0.1f, 0.1f};
        Tweens::Scale(self, 1.f, duration);
        // The peak is 2 units above the midpoint: from (0, 0) to (4, 2) it is (2, 3).
        const Vector3 top{(from.x + to.x) / 2, (from.y + to.y) / 2 + 2, from.z};
        Tweens::Path(self, {from, from, top, to, to}, duration).SetEase(Ease::InQuad);
    }
    co_await WaitForSeconds(duration);
    co_await WaitForEndOfFrame();
    // A balloon takes a candy's place: not while a reshuffle is still gliding
    // the candies to their new cells.
    if (action != Bubble)
        while (!Board::Instance()->m_NoMoveRW.IsCompleted()) co_await WaitForEndOfFrame();
    Arrive(*tile, action);
}

void Flyer::Arrive(Tile& tile, int action) {
    // An action outside the enum changes no cell but still completes the task and frees the flyer.
    Board* b = Board::Instance();
    switch (action) {
        case OneHitBalloon: BoardCalls::TurnToBalloon(b, tile, 1); break;
        case Bubble:
            if (tile.tileObject) tile.tileObject->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);
            break;
        case TwoHitBalloon: BoardCalls::TurnToBalloon(b, tile, 2); break;
        default: break;
    }
    // Must be cleared before the object is pooled; OnDisable would otherwise complete the same
    // task a second time.
    m_Pending = false;
    b->FlyerTaskComplete();
    Pools::Despawn(gameObject());
}

void Flyer::OnDisable() {
    if (!m_Pending) return;
    m_Pending = false;
    // The board may already be gone when a level is torn down, so it is asked for only if it
    // exists.
    if (Board::HasInstance()) Board::Instance()->FlyerTaskComplete();
}

GameObject* Flyer::MakeTemplate() {
    GameObject* root = GameObject::Create("Flyer");
    root->SetActive(false);
    auto* flyer = root->AddComponent<Flyer>();
    // Entries follow the Action values: 1 is the bubble, 0 the one-hit balloon.
    flyer->m_SR = PieceArt::AddSprite(root, "Picture", PieceArt::Pic("Flyer.ByAction", 1), 0, "Effect");
    flyer->m_SR->SetEnabled(false);
    const std::string& balloon = PieceArt::Pic("Flyer.ByAction", 0);
    flyer->m_Balloon = PieceArt::AddSprite(root, "Balloon", balloon.empty() ? "flyer_balloon" : balloon, 0, "Effect")
                           ->gameObject();
    flyer->m_Balloon->SetActive(false);
    return root;
}
