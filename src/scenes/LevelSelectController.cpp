/*
 * Scrolls the map camera, shows the lives and turns presses on the map into taps. Each frame the
 * controller refits the camera if the screen changed, writes the lives and, unless a popup is
 * showing, handles the finger or mouse before the wheel and keys. A drag moves the camera directly
 * and leaves its last movement in deltaV for the fling, while wheel and keys set a target that is
 * approached over the next frames. Both end in a clamp to minY and maxY. ButtonClickChecker
 * follows the same presses separately and selects a button only if the press hardly moved.
 */
#include "scenes/LevelSelectController.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "progress/PlayerInfo.h"
#include "scenes/GameManager.h"
#include "scenes/HandleAvatar.h"
#include "scenes/LevelSelectButton.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/PlayScene.h"

namespace {
LevelSelectController* g_Controller = nullptr;

// Checks the parents too, since destroying a parent takes this object with it without marking the
// object itself.
bool BeingDestroyed(const GameObject* g) {
    for (; g; g = g->parent())
        if (g->IsDestroyed()) return true;
    return false;
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool PlaySceneShowsPopup() {
    PlayScene* play = PlayScene::Existing();
    return play && !play->m_ListPopupOpening.empty();
}
}  // namespace

LevelSelectController* LevelSelectController::Instance() { return g_Controller; }

void LevelSelectController::Awake() {
    // An instance already on its way out is replaced, so a rebuilt map can register before the old
    // one is gone. OnDestroy then leaves the newer pointer alone.
    if (g_Controller && g_Controller != this && !BeingDestroyed(g_Controller->gameObject())) {
        Log::Error("Another instance of LevelSelectController is already exist! Destroying self...");
        GameObject::Destroy(gameObject());
        return;
    }
    g_Controller = this;
    if (!mapCamera) mapCamera = gameObject()->GetComponent<Camera>();
}

void LevelSelectController::OnDestroy() {
    if (g_Controller == this) g_Controller = nullptr;
}

// Forgets a drag, fling or target from before the map was hidden, so it doesn't move by itself
// when shown again.
void LevelSelectController::OnEnable() {
    touched = false;
    m_MouseDrag = false;
    m_HasTarget = false;
    deltaV = {};
    FitToScreen();
}

bool LevelSelectController::PopupShowing() const { return m_PopupShowing ? m_PopupShowing() : PlaySceneShowsPopup(); }

void LevelSelectController::FitToScreen() {
    m_FitWidth = Screen::width;
    m_FitHeight = Screen::height;
    if (!mapCamera) return;
    const float r = float(Screen::height) / float(std::max(1, Screen::width));
    float size = kBaseOrthographicSize;
    // Squarer screens get a smaller view: 4:3 upright (1.33) takes off 2, 3:2 (1.5) takes off 1,
    // and 16:9 (1.78) keeps the base size.
    if (r < 1.3666667f)
        size -= 2;
    else if (r < 1.525f)
        size -= 1;
    // A screen wider than the map's pictures would see past their sides.
    const float mapWidth = LevelSelectDatabase::kChapterHeight * 1080.f / 1920.f;
    // The view is 2 * size / r wide, so this is the largest size that fits: pictures 10.8 wide on
    // a square screen allow 5.4.
    size = std::min(size, mapWidth / 2.f * r);
    mapCamera->orthographicSize = size;
    // The order matters: the limits are worked out from the new size, and the camera is then
    // clamped to the new limits.
    if (spawner) spawner->CalculateTopBottom();
    SetCamToPosition(transform().localPosition);
}

Vector2 LevelSelectController::ApplyBounds(Vector2 position) const {
    // std::clamp is undefined when its upper bound is below the lower one, hence the max.
    return {position.x, std::clamp(position.y, minY, std::max(minY, maxY))};
}

void LevelSelectController::SetPosition(Vector2 position) {
    Vector2 p = ApplyBounds(position);
    transform().localPosition = {p.x, p.y, transform().localPosition.z};
}

void LevelSelectController::SetCamToPosition(Vector3 position) {
    transform().localPosition = {position.x, std::clamp(position.y, minY, std::max(minY, maxY)), position.z};
}

void LevelSelectController::MoveCamera(Vector2 previous, Vector2 current) {
    if (!mapCamera) return;
    // Both points are converted before the camera moves, as moving it would shift the second one.
    // Their difference moves the camera against the finger, so the map follows it.
    const Vector3 w0 = mapCamera->ScreenToWorldPoint({0, previous.y, 0});
    const Vector3 w1 = mapCamera->ScreenToWorldPoint({0, current.y, 0});
    const Vector3 here = transform().localPosition;
    SetPosition({here.x, here.y + (w0.y - w1.y) * panSpeed});
    deltaV = previous - current;
    prevPosition = current;
}

void LevelSelectController::ScrollTo(float y) {
    m_HasTarget = true;
    // Clamped here because the camera can't pass the limits: a target beyond them would never be
    // reached and m_HasTarget would stay set.
    m_TargetY = std::clamp(y, minY, std::max(minY, maxY));
    deltaV = {};
}

void LevelSelectController::Update() {
    if (Screen::width != m_FitWidth || Screen::height != m_FitHeight) FitToScreen();
    // Comes before the popup check so that the lives and the countdown go on while a popup is
    // open.
    WriteLives();
    if (PopupShowing()) {
        // Whatever was held is let go: the popup took the finger.
        touched = false;
        m_MouseDrag = false;
        deltaV = {};
        m_HasTarget = false;
        return;
    }
    HandleTouchInput();
    HandleDesktopInput();
}

void LevelSelectController::HandleTouchInput() {
    // One finger, or the mouse standing in for it on a desktop.
    bool one = Input::touchCount == 1;
    TouchPhase phase = TouchPhase::Stationary;
    Vector2 at{};
    if (one) {
        const Touch t = Input::GetTouch(0);
        phase = t.phase;
        at = t.position;
        // A real finger takes over, so an earlier mouse drag doesn't resume once it lifts.
        m_MouseDrag = false;
    } else if (Input::touchCount == 0) {
        at = Input::mousePosition.xy();
        if (Input::GetMouseButtonDown(0)) {
            one = true;
            phase = TouchPhase::Began;
            m_MouseDrag = true;
        } else if (m_MouseDrag && Input::GetMouseButtonUp(0)) {
            one = true;
            phase = TouchPhase::Ended;
            m_MouseDrag = false;
        } else if (m_MouseDrag && Input::GetMouseButton(0)) {
            one = true;
            // prevPosition holds the last handled point, so a purely sideways move counts as still
            // and clears the fling.
            phase = at.y != prevPosition.y ? TouchPhase::Moved : TouchPhase::Stationary;
        }
    }
    if (one) {
        switch (phase) {
            case TouchPhase::Began:
                touched = true;
                m_HasTarget = false;
                deltaV = {};
                prevPosition = firstV = at;
                currentTime = Time::time;
                break;
            case TouchPhase::Moved: MoveCamera(prevPosition, at); break;
            case TouchPhase::Ended:
                // Movement in the releasing frame is still applied and becomes the fling. Without
                // any, deltaV keeps the previous frame's value, which is zero if the finger was
                // resting.
                if (at.y != prevPosition.y) MoveCamera(prevPosition, at);
                touched = false;
                break;
            default:
                // Held still: nothing carries on once the finger lets go.
                deltaV = {};
                break;
        }
        return;
    }
    if (touched) return;
    // The fling: what the last movement was carries on, slowing down.
    deltaV = deltaV - deltaV * (Time::deltaTime * 10.f);
    const float k = Screen::dpi > 0 ? float(referenceDpi) / Screen::dpi : 1.f;
    Vector3 position = transform().localPosition;
    if (m_HasTarget) {
        // At 60 frames a second the step is 0.2, so a gap of 10 shrinks to 8 in one frame. The cap
        // of 1 stops a long frame from overshooting.
        const float step = std::min(1.f, Time::deltaTime * 12.f);
        position.y += (m_TargetY - position.y) * step;
        if (std::fabs(m_TargetY - position.y) < 0.01f) {
            position.y = m_TargetY;
            m_HasTarget = false;
        }
        SetCamToPosition(position);
        return;
    }
    // deltaV is in pixels, and k evens out screens of different density. At 60 frames a second
    // with k at 1, a deltaV.y of 24 first decays to 20, then moves the camera 20 * 2.5 / 60, about
    // 0.83.
    const Vector3 target = position + Vector3{0, deltaV.y * k, 0};
    const float t = std::min(1.f, Time::deltaTime * 2.5f);
    SetCamToPosition(position + (target - position) * t);
}

void LevelSelectController::HandleDesktopInput() {
    if (touched || !mapCamera) return;
    // Starts from a pending target, so quick wheel notches add up instead of restarting from
    // wherever the camera has got to.
    const float y = m_HasTarget ? m_TargetY : transform().localPosition.y;
    const float page = 2.f * mapCamera->orthographicSize * kPageShare;
    if (Input::mouseScrollDelta.y != 0) ScrollTo(y + Input::mouseScrollDelta.y * kWheelStep);
    if (Input::GetKeyDown(KeyCode::PageUp)) ScrollTo(y + page);
    if (Input::GetKeyDown(KeyCode::PageDown)) ScrollTo(y - page);
    if (Input::GetKeyDown(KeyCode::End)) ScrollTo(maxY);
    if (Input::GetKeyDown(KeyCode::Home) && spawner) ScrollTo(spawner->LevelPoint(spawner->LiveCurrentLevel()).y);
}

void LevelSelectController::WriteLives() {
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!gm) return;
    const int lives = gm->GetCurrentLife();
    if (m_LabelLife && lives != m_LivesShown) {
        m_LabelLife->text = std::to_string(lives);
        m_LivesShown = lives;
    }
    if (m_LabelLifeCounter) {
        std::string left = gm->GetTimeToNextAddLife();
        if (left != m_LabelLifeCounter->text) m_LabelLifeCounter->text = std::move(left);
    }
}

// ------------------------------------------------------------------ presses

void ButtonClickChecker::Update() {
    const Vector2 at = Input::mousePosition.xy();
    // Press, travel and release are handled in this order so that a tap that begins and ends
    // within one frame still counts.
    if (Input::GetMouseButtonDown(0)) OnPointerDown(at);
    if (buttonClick) m_Travel = std::max(m_Travel, Distance(at, m_PressAt));
    if (Input::GetMouseButtonUp(0)) OnPointerUp(at);
}

void ButtonClickChecker::OnPointerDown(Vector2 screen) {
    // Cleared first, so a press that hits nothing can't leave an earlier button armed for the
    // release.
    buttonClick = false;
    if (!mapCamera) return;
    if ((m_PopupShowing ? m_PopupShowing() : PlaySceneShowsPopup()) || EventSystem::IsPointerOverUI(screen)) return;
    const Vector3 world = mapCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    RaycastHit2D hit = Physics2D::Raycast(world.xy(), LevelSeclectBtnLayer);
    if (!hit) return;
    GameObject* g = hit.gameObject();
    if (g->tag == kLevelSelectButtonTag) {
        if (auto* button = g->GetComponent<LevelSelectButton>()) {
            buttonClick = true;
            selectedID = button->currentID;
            m_PressAt = screen;
            m_Travel = 0;
        }
    } else if (g->tag == kAvatarTag) {
        // The avatar reacts to the press itself, without waiting for a release or checking for a
        // drag.
        if (auto* avatar = g->GetComponentInParent<HandleAvatar>()) avatar->HandleTouch();
    }
}

void ButtonClickChecker::OnPointerUp(Vector2 screen) {
    if (!buttonClick || !mapCamera) return;
    buttonClick = false;
    // The greatest distance is kept, so dragging away and back to the start is still a drag.
    m_Travel = std::max(m_Travel, Distance(screen, m_PressAt));
    // A press that scrolled the map is a drag, not a tap.
    const float slop = kTapSlop * std::max(1.f, Screen::dpi / 96.f);
    // The allowance grows with density, doubling at 192 dpi, and never drops below kTapSlop, even
    // when dpi is reported as 0.
    if (m_Travel > slop) return;
    const Vector3 world = mapCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    for (const RaycastHit2D& hit : Physics2D::RaycastAll(world.xy(), LevelSeclectBtnLayer)) {
        GameObject* g = hit.gameObject();
        if (g->tag != kLevelSelectButtonTag) continue;
        // Compares the level, not the object, because buttons are pooled and may show another
        // level by now. The first button hit decides; the avatar shares the layer and is passed
        // over.
        if (auto* button = g->GetComponent<LevelSelectButton>(); button && button->currentID == selectedID)
            button->OnSelect();
        return;
    }
}
