// Turn control: the board's per-frame input, the tap, the idle timers with
// their hint and bubble animation, and the small timed helpers the turn's
// sequences share.
//
// Play is one tap at a time. A tap that reaches a playable piece starts the
// resolve cycle, which holds the "match" waiter (the turn lock) until the
// board has settled again; while it is held the board takes no taps at all,
// so a tap during a running cycle is simply lost, never queued.
#include <algorithm>
#include <memory>

#include "board/Board.h"
#include "board/PopupState.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "pieces/SoundSink.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {

// Seconds without a move before the largest group shows its hint.
constexpr float kHintDelay = 10.f;
// The idle bubble animation comes back after a random pause in this range.
constexpr float kFunMinDelay = 5.f, kFunMaxDelay = 10.f;

// The primary pointer went down in this frame and did not go to a control
// of the interface.
bool FreshPressOnBoard() { return Input::GetMouseButtonDown(0) && EventSystem::pressed() == nullptr; }

}  // namespace

// ------------------------------------------------------------------ gates

bool Board::PointerWorld(Vector2& out) {
    Camera* camera = Camera::main;
    if (!camera) {
        Camera::RefreshMain();
        camera = Camera::main;
    }
    if (!camera) return false;
    Vector3 p = camera->ScreenToWorldPoint(Input::mousePosition);
    out = p.xy();
    return true;
}

int Board::OpenPopupCount() {
    const PopupState* popups = PopupState::Get();
    return popups ? popups->OpenPopupCount() : -1;
}

bool Board::IsNormalInputOpen() const {
    if (!m_MatchRW.IsCompleted() || !m_IsSetupBoost || !m_Playing) return false;
    // Only the in-game panel may be open: a pause menu, a result or any other
    // popup on top of it takes the taps. A board shown without any interface
    // canvas, or on a canvas that has no in-game panel at all (a bare board
    // in a tool), has only itself to look at.
    const PopupState* popups = PopupState::Get();
    return !popups || popups->LeavesBoardInputOpen();
}

void Board::Update() {
    if (board.empty()) return;

    // Normal play.
    if (IsNormalInputOpen()) {
        canMoveTime += Time::deltaTime;
        makeFunTime += Time::deltaTime;
        if (makeFunTime >= makeFunTimeMax) {
            FunMyBoard();
            makeFunTime = 0;
            makeFunTimeMax = Random::Range(kFunMinDelay, kFunMaxDelay);
        }
        if (canMoveTime >= kHintDelay) {
            std::vector<Tile*> hint = FindTileSuggest();
            if (hint.size() > 1)
                for (Tile* t : hint)
                    if (HoldsPiece(*t)) t->boardObject->SuggestAnim();
            canMoveTime = 0;
        }
        if (FreshPressOnBoard()) {
            if (m_IsBoostSelecting && m_BoostSelecting != BOOSTER_TYPE::NONE)
                UseBoost(m_BoostSelecting);
            else
                Pop();
        }
    }

    // A tutorial step: only the cell the step points at is taken, whatever
    // else is open on screen.
    if (m_DoTutorial && m_MatchRW.IsCompleted() && FreshPressOnBoard()) {
        Vector2 world;
        if (!PointerWorld(world)) return;
        Tile* tile = GetTileByPosition(world);
        if (!tile) return;
        if (!m_Tutorial || !m_Tutorial->IsCorrect(tile->X, tile->Y)) return;
        m_Tutorial->HideTutorial();
        switch (m_Tutorial->GetCurrentI()) {
            case 7: m_Tutorial->ShowTut(8, 1); break;
            case 1: m_Tutorial->ShowTut(9, 1); break;
            case 2: m_Tutorial->ShowTut(11, 1); break;
            default: m_IsSetupBoost = true; break;
        }
        if (m_IsBoostSelecting && m_BoostSelecting != BOOSTER_TYPE::NONE) {
            UseBoost(m_BoostSelecting);
            m_Tutorial->ResetBoosterTutorial();
        } else {
            Pop();
        }
        if (m_Tutorial->GetCurrentI() == 0) {
            m_IsSetupBoost = false;
            m_Tutorial->ShowTut(10, 1);
        }
    }
}

// ------------------------------------------------------------------- tap

void Board::Pop() {
    Vector2 world;
    if (!PointerWorld(world)) return;
    Tile* tile = GetTileByPositionWithBlock(world);
    if (!tile || !HoldsPiece(*tile)) return;
    // A basket holds its candy fast: tapping it does nothing at all.
    if (UpperOf(*tile) == OBJECT_UPPER_TYPE::BASKET) return;

    BoardObject* piece = tile->boardObject;
    const OBJECT_ID id = piece->m_MapObject->m_ID;
    if ((!tile->IsBlock && IsTileCanMatch(id)) || id == OBJECT_ID::SPECIAL_CANDY || id == OBJECT_ID::CARD) {
        // Whether this is a move (a group, a special) is the cycle's to decide.
        StartCoroutine(CheckMatchAndFill(*tile), "CheckMatchAndFill");
        return;
    }
    // A blocker or any other piece refuses the tap; no move is used.
    piece->NotMatchAnim();
    SoundSink::Play(SoundName::NoMatch);
}

// ------------------------------------------------------------------ idle

void Board::FunMyBoard() {
    for (int x = 0; x < int(board.size()); ++x)
        for (int y = 0; y < int(board[size_t(x)].size()); ++y) {
            Tile& tile = At(x, y);
            if (!tile.IsEnable || UpperOf(tile) != OBJECT_UPPER_TYPE::BUBBLE) continue;
            if (Random::Range(0, 6) == 0 && tile.tileObject) tile.tileObject->BubbleAnim(true);
        }
}

// --------------------------------------------------------------- helpers

Co Board::WaitForAllFinish(RoutineWaiter& waiter) {
    while (!waiter.IsCompleted()) co_await WaitForEndOfFrame();
}

Co Board::AvoidGlitch(SkeletonAnimation* skeleton) {
    if (!skeleton) co_return;
    // The renderers that were drawing go dark for one frame, so that a
    // restarted animation never shows its old pose.
    std::vector<Renderer*> renderers;
    skeleton->gameObject()->GetComponentsInChildren<Renderer>(renderers, true);
    std::vector<Renderer*> hidden;
    for (Renderer* r : renderers)
        if (r->enabled()) {
            r->SetEnabled(false);
            hidden.push_back(r);
        }
    co_await WaitForEndOfFrame();
    for (Renderer* r : hidden) r->SetEnabled(true);
}

Co Board::DestroyGO(GameObject* object, float delay) {
    if (!object) co_return;
    // The object may be destroyed by someone else while we wait; the guard
    // lets go of the destruction notices however this sequence ends.
    struct Watch {
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
        int id = 0;
        ~Watch() { GameObject::RemoveObjectListener(id); }
    } watch;
    watch.id = GameObject::AddObjectListener([alive = watch.alive, object](GameObject* g, GameObject::Event e) {
        if (g == object && e == GameObject::Event::Destroyed) *alive = false;
    });
    co_await WaitForSeconds(delay);
    if (*watch.alive && !object->IsDestroyed()) GameObject::Destroy(object);
}
