/*
 * Flies a collected piece's picture from the board to its goal slot, tells the slot and returns
 * the object to its pool. Setup or SetupUpper picks the picture; Fly then chooses a path and speed
 * by object id. Most flights are stepped by Update until Land, while ghosts run on tweens inside a
 * coroutine that does its own landing. UIOrder's shared count staggers the stepped flights in
 * speed and depth. Objects are reused, so Fly and OnDisable reset the flight's state.
 */
#include "play/OrderCollect.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "pieces/PictureLists.h"
#include "pieces/PieceArt.h"
#include "pieces/PiecePools.h"
#include "platform/Camera.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

namespace {
// Turned by 90 degrees on screen (positive angles counter-clockwise).
Vector3 TurnCounterClockwise(Vector3 v) { return {-v.y, v.x, v.z}; }
// Both turns leave z as it is, so only the direction on screen changes.
Vector3 TurnClockwise(Vector3 v) { return {v.y, -v.x, v.z}; }

bool IsGhost(int id) { return id == EnumValue(OBJECT_ID::GHOST) || id == EnumValue(OBJECT_ID::GHOST_MOVING); }
}  // namespace

// ------------------------------------------------------------------ pictures

void OrderCollect::Setup(const MapObject& goal) {
    OrderSprite look = GetOrderSprite(goal);
    if (m_Sprite) m_Sprite->sprite = look.main;
    if (m_Icon) {
        m_Icon->sprite = look.overlay;
        m_Icon->SetEnabled(!look.overlay.empty());
    }
}

void OrderCollect::SetupUpper(int upperType) {
    // The picture list has no entry for NONE: type 1 is entry 0, and NONE clears the picture
    // instead.
    if (m_Sprite)
        m_Sprite->sprite = upperType == EnumValue(OBJECT_UPPER_TYPE::NONE)
                               ? std::string()
                               : PictureLists::Get().At("m_ListUpperSprite", upperType - 1);
    if (m_Icon) m_Icon->SetEnabled(false);
    // A coroutine needs an active object, so an inactive one gets the picture without the wobble.
    if (upperType == EnumValue(OBJECT_UPPER_TYPE::BUBBLE) && m_Sprite && isActiveAndEnabled())
        StartCoroutine(coBubbleAnim(), "OrderCollect.BubbleAnim");
}

Co OrderCollect::coBubbleAnim() {
    co_await WaitForSeconds(0.3f);
    GameObject* picture = m_Sprite->gameObject();
    for (int i = 0; i < 2; ++i) {
        // Each round squashes the picture at once and eases it back in 0.2 s; with the opening
        // wait the wobble ends after about 0.7 s.
        picture->transform.localScale = Vector3{1.25f, 0.75f, 1};
        co_await Tweens::Scale(picture, Vector3::One(), 0.2f);
    }
}

// ------------------------------------------------------------------ paths

int OrderCollect::SegmentOf(size_t n, float t) {
    if (n < 2) return 0;
    const float clamped = std::clamp(t, 0.f, 1.f);
    // Four points make three segments: t = 0.5 gives floor(1.5) = 1. At t = 1 the floor would be
    // 3, so the cap holds it at the last segment, 2.
    return std::min(int(std::floor(clamped * float(n - 1))), int(n) - 2);
}

Vector3 OrderCollect::PathPoint(const std::vector<Vector3>& points, float t) {
    return SplinePath::EvaluateUniform(points, std::clamp(t, 0.f, 1.f));
}

std::vector<Vector3> OrderCollect::BirdCagePath(Vector3 s, Vector3 t) {
    Vector3 delta = t - s;
    const float length = delta.Length();
    // A start equal to the target would divide by zero; the zero direction puts all points on the
    // start.
    const Vector3 d = length > 0 ? delta / length : Vector3{};
    const float l = length / 5;
    const Vector3 p = TurnClockwise(d);
    // The path makes a loop to one side on its way. For a distance of 5 the points lie 1, 3, 3, 2,
    // 2, 4 and 5 units along, and the third to sixth are 0.2, 0.8, 0.8 and 0.2 units off the line.
    return {s,
            s + d * l,
            s + d * (3 * l) + p * (0.2f * l),
            s + d * (3 * l) + p * (0.8f * l),
            s + d * (2 * l) + p * (0.8f * l),
            s + d * (2 * l) + p * (0.2f * l),
            s + d * (4 * l),
            t};
}

std::vector<Vector3> OrderCollect::SideArcPath(Vector3 s, Vector3 t, float sideFactor) {
    const Vector3 q = (t - s) / 4;
    // For an upward flight the bend goes towards x = 0. From (2, 0) to (2, 8) with factor 1.5, q
    // is (0, 2), r is (-2, 0) and the bend point p is (-1, 2).
    const Vector3 r = s.x > 0 ? TurnCounterClockwise(q) : TurnClockwise(q);
    const Vector3 p = s + q + r * sideFactor;
    const Vector3 m = (p + t) / 2;
    return {s, s, p, m, t, t};
}

// ------------------------------------------------------------------ launch

void OrderCollect::Fly(UIOrderItem* target, int id) {
    transform().localRotation = 0;
    callRorate = false;
    currentID = id;
    m_CurrentTarget = target;
    const Vector3 s = transform().position();
    // Without a target the start doubles as the end.
    const Vector3 t = target ? target->TargetPosition() : s;
    UIOrder* order = UIOrder::Instance();

    // Ghosts leave before the count is raised, and isMoving stays false so that Update does not
    // move them as well.
    if (IsGhost(id)) {
        isMoving = false;
        FlyToTargetOneSide(t.x, t.y, t.z, true);
        return;
    }
    if (id == EnumValue(OBJECT_ID::BIRD_CAGE)) {
        myZ = order->count;
        vectorData = BirdCagePath(s, t);
        // speedMove is the share of the path covered per second. Count 0 gives 0.65, count 3 gives
        // 0.45, and from count 4 on the floor of 0.4 holds.
        speedMove = std::max(0.4f, 0.65f - float(myZ) / 15.f);
    } else if (id == EnumValue(OBJECT_ID::DROP_TO_BOT)) {
        transform().localScale = Vector3::One();
        const float tile = Board::HasInstance() ? Board::Instance()->m_TileSize : 1.f;
        Vector3 above = Camera::main ? Camera::main->transform().position() : Vector3{};
        above.y += 1;
        above.z = 0;
        // Four points give three segments, which Update relies on: one tile down, up to just above
        // the view's centre, then on to the slot.
        vectorData = {s, s - Vector3{0, tile, 0}, above, t};
        speedMove = 0.01f * (t - s).Length() * kPanelUnitsPerWorldUnit;
        myZ = order->count;
    } else {
        myZ = order->count;
        Vector3 p = transform().position();
        transform().SetPosition(Vector3{p.x, p.y, float(myZ)});
        transform().localScale = Vector3::One();
        // The middle point lies 1.2 below the start, so the picture dips before it rises to the
        // slot.
        vectorData = {s, Vector3{(s.x + t.x) / 2, s.y - 1.2f, t.z}, t};
        // The first flight takes 1 s; later ones are slower, down to 0.6 of the path per second
        // from count 6 on.
        speedMove = std::max(0.6f, 1.f - float(myZ) / 15.f);
    }
    flyTime = 0;
    isMoving = true;
    // Raised after myZ and the speed were taken from it, so the next flight gets the next depth
    // and a speed no higher.
    ++order->count;
}

// ------------------------------------------------------------------ flight

void OrderCollect::Update() {
    if (!isMoving) return;
    const float dt = Time::deltaTime;
    flyTime += dt * speedMove;
    const int segment = SegmentOf(vectorData.size(), flyTime);
    Vector3 p = PathPoint(vectorData, flyTime);
    // The depth stays fixed for the whole flight, whatever z the path points carry.
    p.z = float(myZ);
    transform().SetPosition(p);

    Vector3& scale = transform().localScale;
    if (currentID == EnumValue(OBJECT_ID::DROP_TO_BOT)) {
        if (segment == 1) {
            // Growing by 3 per second takes a third of a second from scale 1 to the limit of 2.
            scale.x += 3 * dt;
            scale.y += 3 * dt;
            if (scale.x >= 2) scale = Vector3{2, 2, scale.z};
        } else if (segment == 2) {
            // This segment lasts many frames, and the flag keeps the spin from being started in
            // each of them.
            if (!callRorate) {
                callRorate = true;
                StartCoroutine(coRotate(), "OrderCollect.Spin");
            }
            scale.x -= 4 * dt;
            scale.y -= 4 * dt;
            if (scale.x <= 0.75f) scale = Vector3{0.75f, 0.75f, scale.z};
        }
    } else if (currentID != EnumValue(OBJECT_ID::BIRD_CAGE) && segment == 1) {
        // On the three-point path segment 1 is the second half; shrinking from 1 to 0.75 takes
        // half a second.
        scale.x -= 0.5f * dt;
        scale.y -= 0.5f * dt;
        if (scale.x <= 0.75f) scale = Vector3{0.75f, 0.75f, scale.z};
    }

    // Checked after the move: PathPoint clamps the time, so a frame that overshoots still puts the
    // picture on the last point first.
    if (flyTime >= 1) Land();
}

void OrderCollect::Land() {
    isMoving = false;
    // The slot is told before the despawn, because OnDisable drops m_CurrentTarget.
    if (m_CurrentTarget) m_CurrentTarget->EatText();
    Pools::Despawn(gameObject());
}

Co OrderCollect::coRotate() {
    float t = 0;
    while (true) {
        const float dt = Time::deltaTime;
        t += dt * 2.5f;
        // At 2.5 turns per second, t passes 1 after 0.4 s, which is one full turn; the reset below
        // removes the overshoot.
        transform().localRotation += dt * 360.f * 2.5f;
        if (t > 1) break;
        co_await NextFrame();
    }
    transform().localRotation = 0;
}

void OrderCollect::FlyToTargetOneSide(float x, float y, float z, bool rotate) {
    if (!isActiveAndEnabled()) return;
    StartCoroutine(coFlyOneSide(Vector3{x, y, z}, rotate), "OrderCollect.FlyToTargetOneSide");
}

Co OrderCollect::coFlyOneSide(Vector3 target, bool rotate) {
    GameObject* self = gameObject();
    const Vector3 s = transform().position();
    std::vector<Vector3> points = SideArcPath(s, target, Random::Range(1.5f, 2.f));
    if (rotate) Tweens::Rotate(self, transform().rotation() + 360.f, 1.f);
    Tweens::Scale(self, 0.9f, 0.2f);
    Tweens::Path(self, std::move(points), 1.f).SetEase(Ease::InQuad);
    // This wait matches the 1 s of the path and the turn; change them together, or the picture
    // despawns early or lingers at the slot.
    co_await WaitForSeconds(1.f);
    co_await WaitForEndOfFrame();
    if (m_CurrentTarget) m_CurrentTarget->EatText();
    Pools::Despawn(self);
}

void OrderCollect::OnDisable() {
    // Clearing these stops a reused object from carrying on the old flight or reporting to the old
    // slot.
    isMoving = false;
    callRorate = false;
    m_CurrentTarget = nullptr;
}

// ------------------------------------------------------------------ template

GameObject* OrderCollect::MakeTemplate(const char* name, const char* picture) {
    GameObject* root = GameObject::Create(name);
    // Switched off before the flight component is added, so the template itself stays idle.
    root->SetActive(false);
    GameObject* main = GameObject::Create("Sprite", root);
    auto* sprite = main->AddComponent<SpriteRenderer>();
    sprite->sprite = picture ? picture : "";
    sprite->sortingLayerName = "Foreground";
    GameObject* icon = GameObject::Create("Icon", root);
    // The small z offset separates the overlay from the main picture, which shares its sorting
    // layer.
    icon->transform.localPosition = Vector3{0, 0, -0.01f};
    auto* overlay = icon->AddComponent<SpriteRenderer>();
    overlay->sortingLayerName = "Foreground";
    overlay->SetEnabled(false);
    auto* flight = root->AddComponent<OrderCollect>();
    flight->m_Sprite = sprite;
    flight->m_Icon = overlay;
    return root;
}

namespace {
// The firefly takes its picture from the piece art of the bird cage's release.
GameObject* MakeFireFly() {
    const std::string& picture = PieceArt::Pic("OrderCollectFireFly.m_Sprite", 0);
    return OrderCollect::MakeTemplate("OrderCollectFireFly", picture.empty() ? "firefly" : picture.c_str());
}

// The collection flights are handed to the piece pools when the program starts.
const bool s_TemplatesHandedIn = [] {
    // The initialiser of the constant exists to run these calls; it hands over functions that
    // build a template, not finished objects.
    SetFlightTemplate("OrderCollect", [] { return OrderCollect::MakeTemplate("OrderCollect", ""); });
    SetFlightTemplate("OrderCollectFireFly", &MakeFireFly);
    return true;
}();
}  // namespace
