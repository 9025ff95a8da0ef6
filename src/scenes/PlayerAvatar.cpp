/*
 * Moves the avatar along a spline by a single number, the path parameter `current`, and turns taps
 * on nodes into level choices. A walk, a prize move and a reset share `start`, `current`, `target`
 * and `vec`: each sets them up, then SmoothDamp steps `current` and PlaceAt turns it into a
 * position, in Update for a walk and inside the coroutine for the other two. NodeParameter gives 0
 * until Start has copied the spline's points. LevelButton works apart from the avatar and compares
 * its own number with the player's progress.
 */
#include "scenes/PlayerAvatar.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "progress/PlayerInfo.h"
#include "scenes/GameManager.h"
#include "scenes/PlayScene.h"

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    // A frame without time leaves both the value and the velocity as they are.
    if (deltaTime <= 0) return current;
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step passed the target from either side, and also when `current` already stood
    // on it; the velocity is cleared so that the next call does not drift away.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

// ------------------------------------------------------------------ the avatar

void PlayerAvatar::Start() { nodes = m_Spline.points(); }

// Out-of-range nodes fall on the nearest end, so a move past the last node has equal start and
// target and ends at the next Update.
float PlayerAvatar::NodeParameter(int node) const {
    if (nodes.empty()) return 0;
    return m_Spline.NodeParameter(std::clamp(node, 0, int(nodes.size()) - 1));
}

void PlayerAvatar::PlaceAt(float t) {
    const Vector3 p = m_Spline.PointAt(t);
    // Only x and y follow the path; z stays, so the avatar keeps its depth.
    transform().SetPosition({p.x, p.y, transform().position().z});
}

void PlayerAvatar::Update() {
    if (m_IsMoving) {
        // Placed before the step, so the first frame of a walk shows its start.
        PlaceAt(current);
        current = SmoothDamp(current, target, vec, kSmoothTime, Time::deltaTime);
        if (current >= target - kArrived) {
            current = target;
            m_IsMoving = false;
        }
    }
    ShowNodesNearCamera();
    if (Input::GetKeyDown(KeyCode::Space)) {
        // A second press replaces the glide under way; two of them would both step `current`.
        m_Reset.Stop();
        m_Reset = StartCoroutine(coResetLevel(), "coResetLevel");
    }
}

void PlayerAvatar::ShowNodesNearCamera() {
    const Camera* camera = Camera::main;
    if (!camera) return;
    const float height = camera->transform().position().y;
    const size_t n = std::min(nodes.size(), m_NodeObjects.size());
    for (size_t k = 0; k < n; ++k) {
        GameObject* node = m_NodeObjects[k];
        if (!node) continue;
        const bool near = std::fabs(nodes[k].y - height) <= kNodeViewRange;
        if (node->activeSelf() != near) node->SetActive(near);
    }
}

void PlayerAvatar::SetLevel(int level) {
    m_CurrentLevel = level;
    PlaceAt(NodeParameter(m_CurrentLevel));
}

void PlayerAvatar::MoveToNextLevel() {
    m_IsMoving = true;
    vec = 0;  // each glide starts from rest
    start = NodeParameter(m_CurrentLevel);
    m_CurrentLevel += 1;
    target = NodeParameter(m_CurrentLevel);
    current = start;
}

Co PlayerAvatar::SetLevel(int level, bool move) {
    if (move) {
        // For level 8 this stands on node 6 (level 7) and the walk ends on node 7. For level 1 the
        // node is -1, which NodeParameter clamps, so the walk starts and ends on the first node.
        SetLevel(level - 2);
        co_await WaitForSeconds(0.5f);
        MoveToNextLevel();
    } else {
        SetLevel(level - 1);
    }
}

Co PlayerAvatar::MoveToPrize(int level, bool move) {
    (void)move;
    vec = 0;
    start = NodeParameter(level - 2);
    target = NodeParameter(level - 1);
    current = start;
    PlaceAt(current);
    co_await WaitForSeconds(2.f);
    // The loop does its own stepping and leaves m_IsMoving alone, as that flag would make Update
    // step `current` too.
    while (current < target - 0.05f) {
        PlaceAt(current);
        current = SmoothDamp(current, target, vec, kSmoothTime, Time::deltaTime);
        co_await WaitForEndOfFrame();
    }
    co_await WaitForEndOfFrame();
}

Co PlayerAvatar::coResetLevel() {
    // The glide back takes over from a walk under way, from where it is.
    start = m_IsMoving ? current : NodeParameter(m_CurrentLevel);
    // Cleared only after `start` has read it, and before the loop, so that Update stops driving
    // the walk.
    m_IsMoving = false;
    vec = 0;
    target = NodeParameter(0);
    current = start;
    while (current > target + kArrived) {
        PlaceAt(current);
        current = SmoothDamp(current, target, vec, kSmoothTime, Time::deltaTime);
        co_await WaitForEndOfFrame();
    }
    co_await WaitForEndOfFrame();
}

void PlayerAvatar::UnlockLevel(int level) {
    const int node = level - 1;
    if (node < 0 || node >= int(m_NodeObjects.size()) || !m_NodeObjects[size_t(node)]) return;
    // Unlock redraws from the stored progress, so the progress must be raised before this call for
    // the picture to change.
    if (auto* button = m_NodeObjects[size_t(node)]->GetComponent<LevelButton>()) button->Unlock();
}

Vector3 PlayerAvatar::GetPositionLevel(int level) const {
    const int node = level - 1;
    if (node >= 0 && node < int(m_NodeObjects.size()) && m_NodeObjects[size_t(node)])
        return m_NodeObjects[size_t(node)]->transform.position();
    const std::vector<Vector3>& points = m_Spline.points();
    if (node < 0 || node >= int(points.size())) return {};
    return points[size_t(node)];
}

// ------------------------------------------------------------------ its buttons

int LevelButton::CurrentLevel() {
    GameManager* gm = GameManager::Existing();
    // Progress held by a running game manager comes first; PlayerInfo is asked directly when there
    // is none.
    if (gm && gm->m_PlayerInfo) return gm->m_PlayerInfo->m_CurrentLevel;
    return PlayerInfo::GetCurrentLevel();
}

void LevelButton::Start() {
    if (m_ScoreText) m_ScoreText->text = std::to_string(m_LevelNumber);
    Unlock();
}

void LevelButton::Unlock() {
    if (m_Sprite) m_Sprite->sprite = CurrentLevel() < m_LevelNumber ? m_Off : m_On;
}

void LevelButton::Update() {
    if (Input::GetMouseButtonDown(0)) m_TouchPos = {Input::mousePosition.x, Input::mousePosition.y};
    if (!Input::GetMouseButtonUp(0)) return;
    if (!m_Interactable || m_LevelNumber > CurrentLevel()) return;
    if (PlayScene* play = PlayScene::Existing(); play && !play->CanShowLevelPopup()) return;
    const Camera* camera = Camera::main;
    if (!camera) return;
    const Vector2 release{Input::mousePosition.x, Input::mousePosition.y};
    const Vector3 world = camera->ScreenToWorldPoint({release.x, release.y, 0});
    const Vector3 at = transform().position();
    const float dx = world.x - at.x, dy = world.y - at.y;
    // Two separate tests: the release must be within 1.2 world units of the button, and less than
    // 40 pixels from the press, so a drag of the map that ends on a button opens nothing.
    if (std::sqrt(dx * dx + dy * dy) > kTapRadius) return;
    const float px = release.x - m_TouchPos.x, py = release.y - m_TouchPos.y;
    if (std::sqrt(px * px + py * py) >= kTapSlop) return;
    OnClick();
}

void LevelButton::OnClick() {
    if (PlayScene* play = PlayScene::Existing()) play->OnSelectLevel(m_LevelNumber);
}
