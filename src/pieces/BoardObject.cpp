#include "pieces/BoardObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/Board.h"
#include "board/GoalLedger.h"
#include "board/TileObject.h"
#include "pieces/PieceArt.h"
#include "pieces/SoundSink.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "progress/GlobalConfig.h"

namespace {
constexpr float kSameColumn = 1e-4f;

// One leg of a fall: from the current position to `to` at m_FallSpeed units
// of height per second, one step a frame.
struct Leg {
    Vector2 from, to;
    float speed;
};
Leg MakeLeg(Vector2 from, Vector2 to, float fallSpeed) {
    const float dy = std::fabs(to.y - from.y);
    // A leg of zero height completes at once.
    const float speed = dy > 0 ? fallSpeed / dy : INFINITY;
    return {from, to, speed};
}
}  // namespace

// ------------------------------------------------------------------ helpers

Vector2 BoardObject::Position2D() const { return transform().position().xy(); }

void BoardObject::PlaceAt(Vector2 p) {
    const float z = transform().position().z;
    transform().SetPosition(Vector3{p.x, p.y, z});
}

// ------------------------------------------------------------------ virtual slots

void BoardObject::Init() {
    if (!m_Sprite) m_Sprite = gameObject()->GetComponent<SpriteRenderer>();
}

void BoardObject::Scramble(Vector2 pos) {
    PieceArt::SetLayer(m_Sprite, "Effect");
    m_Scrambling = true;
    if (!StartCoroutine(coScramblel(pos), "coScramblel")) {
        // An inactive piece cannot glide: it is simply put in place.
        transform().SetPosition(Vector3{pos.x, pos.y, transform().position().z});
        ScrambleComplete();
    }
}

Co BoardObject::coScramblel(Vector2 pos) {
    co_await NextFrame();
    co_await coMoveTo(pos);
    ScrambleComplete();
}

void BoardObject::ScrambleComplete() {
    PieceArt::SetLayer(m_Sprite, "Default");
    if (!m_Scrambling) return;
    m_Scrambling = false;
    Board::Instance()->ScrambleTaskComplete();
}

void BoardObject::CreateSpecial(Vector2 pos, int numTile) {
    (void)pos;
    PieceArt::SetOrder(m_Sprite, 30 - numTile);
    CheckUpper();
}

void BoardObject::RainbowAnim() {
    // One wobble at a time, however many rainbows pick the piece: a second
    // would repeat alongside the first for as long as the piece stays.
    if (m_RainbowWobble.IsActive()) return;
    m_RainbowWobble = PieceArt::Wobble(gameObject(), 15.f, 0.03f, [this] { RainbowAnim(); });
}

void BoardObject::StopRainbowAnim() {
    if (!m_RainbowWobble.IsActive()) return;
    m_RainbowWobble.Kill();
    m_RainbowWobble = {};
    transform().localRotation = 0;
}

void BoardObject::NotMatchAnim() { PieceArt::Wobble(gameObject(), 15.f, 0.03f); }

void BoardObject::ActionEndMove() { Board::Instance()->TaskCompleteEndMove(); }

// ------------------------------------------------------------------ damage

bool BoardObject::IsCheckUpper() const {
    if (!m_MapObject) return true;
    switch (m_MapObject->m_ID) {
        case OBJECT_ID::BALLOON:
        case OBJECT_ID::BALLOON_COLOR:
        case OBJECT_ID::WOOD_BOX:
        case OBJECT_ID::WOOD_BOX_COLOR: return false;
        default: return true;
    }
}

void BoardObject::RedrawOrLeave() {
    if (!m_MapObject) return;
    if (m_MapObject->m_HP != 0) {
        m_DestroyCalled = false;
        UpdateSprite();
        return;
    }
    Despawn(true, true, false);
    Pools::Despawn(gameObject());
}

void BoardObject::TakeDamage() {
    if (!m_MapObject) return;
    // The hit the rainbow picked the piece for has come: a piece that
    // survives it stops wobbling.
    StopRainbowAnim();
    Board* b = Board::Instance();
    TileObject* cell = b->InGrid(m_MapObject->m_X, m_MapObject->m_Y)
                           ? b->At(m_MapObject->m_X, m_MapObject->m_Y).tileObject
                           : nullptr;
    // Balloons and wooden boxes keep the bubble over them: it only squeezes.
    if (cell && cell->m_UpperType == OBJECT_UPPER_TYPE::BUBBLE && !IsCheckUpper())
        cell->BubbleAnim(false);
    else
        CheckUpper();
    --m_MapObject->m_HP;
    LostHP();
}

void BoardObject::LaunchFlight(int slot, Vector3 from, bool goalPicture, OBJECT_UPPER_TYPE upper, OBJECT_ID id) {
    CollectFlight flight;
    flight.slot = slot;
    flight.from = from;
    flight.parent = Board::Instance()->gameObject();
    flight.look = goalPicture ? CollectFlight::Look::Goal : CollectFlight::Look::Upper;
    flight.upper = upper;
    flight.id = id;
    GoalLedger::Current().LaunchFlight(flight);
}

void BoardObject::CheckUpper() {
    if (!m_MapObject) return;
    Board* b = Board::Instance();
    if (!b->InGrid(m_MapObject->m_X, m_MapObject->m_Y)) return;
    TileObject* cell = b->At(m_MapObject->m_X, m_MapObject->m_Y).tileObject;
    if (!cell) return;
    const OBJECT_UPPER_TYPE upper = cell->m_UpperType;
    if (upper != OBJECT_UPPER_TYPE::BUBBLE && upper != OBJECT_UPPER_TYPE::BASKET) return;

    cell->SetupUpper(OBJECT_UPPER_TYPE::NONE);
    GoalLedger& goals = GoalLedger::Current();
    const int number = goals.ReportOrderUpper(EnumValue(upper));
    const Vector3 at = transform().position();
    if (number > 0 && upper == OBJECT_UPPER_TYPE::BASKET) {
        LaunchFlight(number, at, false, upper, OBJECT_ID::NONE);
        return;
    }
    if (number > 0 && upper == OBJECT_UPPER_TYPE::BUBBLE) {
        if (GlobalConfig::isCollect) {
            LaunchFlight(number, at, false, upper, OBJECT_ID::NONE);
            return;
        }
        goals.ShowCounted(number);
    }
    const bool bubble = upper == OBJECT_UPPER_TYPE::BUBBLE;
    Pools::Spawn(bubble ? "EffectBubble" : "EffectBasket", at, b->gameObject());
    SoundSink::Play(bubble ? SoundName::BubbleBreak : SoundName::BasketBreak);
}

// ------------------------------------------------------------------ leaving

void BoardObject::Despawn(bool isEffect, bool isCollect, bool forceFalse) {
    Board* b = Board::Instance();
    b->AddScore(80);
    if (!m_MapObject) {
        m_DestroyCalled = false;
        return;
    }
    const OBJECT_ID id = m_MapObject->m_ID;
    bool effect = isEffect;
    bool collect = isCollect;
    if (GlobalConfig::isCollect) {
        if (id == OBJECT_ID::SPECIAL_CANDY) {
            effect = isEffect || !forceFalse;
            collect = isCollect && forceFalse;
        }
    } else {
        switch (id) {
            case OBJECT_ID::BALLOON:
            case OBJECT_ID::WOOD_BOX:
            case OBJECT_ID::IRON_BOX:
            case OBJECT_ID::SNOW:
                effect = true;
                collect = false;
                break;
            case OBJECT_ID::SPECIAL_CANDY:
                if (!forceFalse) {
                    effect = true;
                    collect = false;
                }
                break;
            default: break;
        }
    }

    const int kind = GoalKind();
    GoalLedger& goals = GoalLedger::Current();
    const int number = goals.ReportOrder(*m_MapObject, kind);
    if (number > 0 && collect) {
        // The flight shows the goal's picture (an empty one for a slot without a goal).
        LaunchFlight(number, transform().position(), true, OBJECT_UPPER_TYPE::NONE, id);
    } else {
        if (number > 0) goals.ShowCounted(number);
        if (effect) Effect();
    }
    m_DestroyCalled = false;
    m_MapObject.reset();
}

BoardObject::BreakLook BoardObject::BreakLookOf(const MapObject& record, int kind) {
    const std::string color(EnumName(record.m_Color));
    switch (record.m_ID) {
        case OBJECT_ID::CANDY: return {std::string(EnumName(record.m_ID)) + "_" + color, SoundName::CandyBreak};
        case OBJECT_ID::SPECIAL_CANDY:
            switch (record.m_SpecialType) {
                case OBJECT_SPECIAL_TYPE::VERTICAL: return {"EffectV", SoundName::VH};
                case OBJECT_SPECIAL_TYPE::HORIZONTAL: return {"EffectH", SoundName::VH};
                case OBJECT_SPECIAL_TYPE::BOMB: return {"EffectBomb", SoundName::Bomb};
                default: return {};  // a rainbow leaves quietly
            }
        case OBJECT_ID::BALLOON:
            if (kind == 1) return {"EffectBalloonBreak", SoundName::BalloonBreak};
            if (kind == 3) return {"EffectCandleBreak", SoundName::WoodBoxBreak};
            return {"EffectBeerBox", SoundName::WoodBoxBreak};
        case OBJECT_ID::BALLOON_COLOR: return {"", SoundName::BalloonBreak};
        case OBJECT_ID::WOOD_BOX: return {"EffectWoodboxBreak", SoundName::WoodBoxBreak};
        case OBJECT_ID::WOOD_BOX_COLOR: return {"EffectWoodboxBreak" + color, SoundName::WoodBoxBreak};
        case OBJECT_ID::IRON_BOX: return {"EffectIronBoxBreak", SoundName::IronBoxBreak};
        case OBJECT_ID::GHOST:
        case OBJECT_ID::GHOST_MOVING: return {"EffectOwl", SoundName::GhostBreak};
        case OBJECT_ID::SNOW: return {"EffectCloudBreak", SoundName::SnowBreak};
        case OBJECT_ID::CANDY_CHANGE_COLOR:
        case OBJECT_ID::CANDY_COOLDOWN:
        case OBJECT_ID::MUSHROOM_COLOR: return {"CANDY_" + color, SoundName::CandyBreak};
        case OBJECT_ID::OCTOPUS: return {"EffectBomb", SoundName::Bomb};
        default: return {};
    }
}

void BoardObject::Effect() {
    if (!m_MapObject) return;
    if (m_MapObject->m_ID == OBJECT_ID::SPECIAL_CANDY && m_MapObject->m_SpecialType == OBJECT_SPECIAL_TYPE::RAINBOW) {
        PieceArt::SetLayer(m_Sprite, "Default");
        PieceArt::SetOrder(m_Sprite, 2);
        return;
    }
    BreakLook look = BreakLookOf(*m_MapObject, GoalKind());
    if (!look.pool.empty()) Pools::Spawn(look.pool, transform().position(), Board::Instance()->gameObject());
    if (look.sound) SoundSink::Play(*look.sound);
}

void BoardObject::TurnToBalloon() {
    if (m_Falling) {
        m_Falling = false;
        Board::Instance()->TaskComplete();
    }
    Pools::Despawn(gameObject());
}

// ------------------------------------------------------------------ falling

void BoardObject::SetPortalIn(const Tile& tile) {
    const Vector2 c = Board::Instance()->GetPositionByTile(tile);
    listPosIn.push_back(Vector2{c.x, c.y - 0.5f * Board::Instance()->m_TileSize});
    fallPortal = true;
}

void BoardObject::SetPortalOut(const Tile& tile) {
    const Vector2 c = Board::Instance()->GetPositionByTile(tile);
    listPosOut.push_back(Vector2{c.x, c.y + 0.5f * Board::Instance()->m_TileSize});
    fallPortal = true;
}

std::vector<Vector2> BoardObject::BuildFallPath(Vector2 target) const {
    std::vector<Vector2> path;
    if (fallPortal && std::fabs(target.x - Position2D().x) > kSameColumn) {
        const size_t pairs = std::min(listPosIn.size(), listPosOut.size());
        for (size_t i = 0; i < pairs; ++i) {
            path.push_back(listPosIn[i]);
            path.push_back(listPosOut[i]);
        }
    }
    path.push_back(target);
    return path;
}

void BoardObject::Fall(Tile& tile, int numTile) {
    Board* b = Board::Instance();
    if (m_Falling) {
        // The abandoned fall still owes its main task.
        m_CoFall.Stop();
        m_Falling = false;
        b->TaskComplete();
    }
    m_Bounce.Kill();
    if (!isActiveAndEnabled()) {
        // A piece that is not on screen cannot run its fall: it lands at once.
        PlaceAt(b->GetPositionByTile(tile));
        m_NumTile = numTile;
        TaskComplete();
        return;
    }
    m_CoFall = StartCoroutine(coFall(&tile, numTile), "coFall");
}

Co BoardObject::coFall(Tile* tile, int numTile) {
    Board* b = Board::Instance();
    const Vector2 target = b->GetPositionByTile(*tile);
    const std::vector<Vector2> path = BuildFallPath(target);
    m_Falling = true;
    co_await NextFrame();
    m_NumTile = numTile;

    for (size_t i = 0; i < path.size(); ++i) {
        const Vector2 point = path[i];
        // Portal exits (odd points of a portal path) are reached without travel.
        const bool glide = path.size() == 1 || i % 2 == 0;
        if (glide) {
            Leg leg = MakeLeg(Position2D(), point, b->m_FallSpeed);
            float t = leg.speed * Time::deltaTime;
            while (t <= 1) {
                PlaceAt(Vector2::Lerp(leg.from, leg.to, t));
                co_await NextFrame();
                t += leg.speed * Time::deltaTime;
            }
        }
        PlaceAt(point);
        if (path.size() > 1) co_await NextFrame();
    }
    TaskComplete();
}

void BoardObject::TaskComplete() {
    Board* b = Board::Instance();
    listPosIn.clear();
    listPosOut.clear();
    fallPortal = false;
    m_Falling = false;
    b->TaskComplete();

    // The landing bounce: down by b, up by b, back to rest (twice as far after
    // a fall of more than two cells).
    const float swing = m_NumTile > 2 ? 2 * b->m_Bouncing : b->m_Bouncing;
    const Vector2 rest = Position2D();
    if (isActiveAndEnabled() && b->m_BouncingTime > 0 && swing != 0) {
        m_Bounce = Tweens::Value(0.f, 1.f, b->m_BouncingTime,
                                 [this, rest, swing](float u) {
                                     PlaceAt(Vector2{rest.x, rest.y - swing * std::sin(2 * Mathf::PI * u)});
                                 })
                       .SetEase(Ease::Linear)
                       .SetLink(gameObject())
                       .OnComplete([this, rest] { PlaceAt(rest); });
    }
    if (m_MapObject && m_MapObject->m_ID == OBJECT_ID::DROP_TO_BOT) {
        b->AddTaskEndMove();
        ActionEndMove();
    }
}

void BoardObject::MoveTo(Vector2 pos) {
    if (!isActiveAndEnabled()) {
        PlaceAt(pos);
        return;
    }
    StartCoroutine(coMoveTo(pos), "coMoveTo");
}

Co BoardObject::coMoveTo(Vector2 pos) {
    // A landing bounce still running would pull the piece back to the cell it
    // landed on, and its end would snap it there after the glide.
    m_Bounce.Kill();
    const Vector2 from = Position2D();
    const float distance = Vector2::Distance(from, pos);
    const float rate = distance > 0 ? Board::Instance()->m_FallSpeed * 0.5f / distance : INFINITY;
    float t = 0;
    while (true) {
        t += rate * Time::deltaTime;
        if (t > 1) break;
        PlaceAt(Vector2::Lerp(from, pos, t));
        co_await NextFrame();
    }
    PlaceAt(pos);
}

// ------------------------------------------------------------------ merging

void BoardObject::PullBackFlight(Vector2 pos, float distance) {
    Board* b = Board::Instance();
    const Vector2 here = Position2D();
    const Vector2 away = here - pos;
    const float length = away.Length();
    const Vector2 back = length < 0.1f ? here : here + away * (distance / length);
    const float z = transform().position().z;
    if (!isActiveAndEnabled()) {
        PlaceAt(pos);
        b->TaskCompleteCreateSpecial();
        return;
    }
    TweenSequence flight = Tweens::Sequence();
    flight.Append(Tweens::Move(gameObject(), Vector3{back.x, back.y, z}, b->m_CombineSpeed));
    flight.Append(Tweens::Move(gameObject(), Vector3{pos.x, pos.y, z}, 2 * b->m_CombineSpeed));
    flight.OnComplete([] { Board::Instance()->TaskCompleteCreateSpecial(); });
}

// ------------------------------------------------------------------ lifetime

void BoardObject::OnDisable() {
    LeaveDepthPass();
    if (m_Scrambling) {
        m_Scrambling = false;
        PieceArt::SetLayer(m_Sprite, "Default");
        if (Board::HasInstance()) Board::Instance()->ScrambleTaskComplete();
    }
    // A fall holds one "main" task until it lands; a piece put away mid-fall
    // (blasted, collected, replaced) still reports it, or the turn would wait
    // for it for ever.
    if (m_Falling && Board::HasInstance()) Board::Instance()->TaskComplete();
    m_Falling = false;
    fallPortal = false;
    listPosIn.clear();
    listPosOut.clear();
    m_Bounce.Kill();
    Tweens::Kill(gameObject());
}

namespace {
// The pieces shown right now (active and enabled; in no particular order)
// and the one whose LateUpdate places them all. Never freed: pieces still
// leave it while the scene is taken down at exit.
struct DepthPass {
    std::vector<BoardObject*> shown;
    BoardObject* leader = nullptr;
};
DepthPass& Depth() {
    static DepthPass* pass = new DepthPass;
    return *pass;
}

// The same for a piece further down the scene: one walk up the parents does
// the work of position() and SetDepth(), with the very same sums in the same
// order.
[[gnu::noinline]] void PlaceDepthUnder(Transform& t, const GameObject* first) {
    constexpr int kKept = 8;
    const Transform* above[kKept];
    int n = 0;
    for (const GameObject* a = first; a; a = a->parent()) {
        if (n == kKept) {
            const Vector3 p = t.position();
            t.SetDepth(-(p.x + p.y + 5));
            return;
        }
        above[n++] = &a->transform;
    }
    Vector3 p = t.localPosition;
    for (int i = 0; i < n; ++i) {
        const Transform& a = *above[i];
        const float sx = p.x * a.localScale.x, sy = p.y * a.localScale.y;
        if (a.localRotation == 0) {
            const float r = a.localRotation;
            p = {a.localPosition.x + sx - sy * r, a.localPosition.y + sx * r + sy, a.localPosition.z + p.z};
        } else {
            const float rad = a.localRotation * Mathf::Deg2Rad;
            const float c = std::cos(rad), r = std::sin(rad);
            p = {a.localPosition.x + sx * c - sy * r, a.localPosition.y + sx * r + sy * c, a.localPosition.z + p.z};
        }
    }
    float z = -(p.x + p.y + 5);
    for (int i = n - 1; i >= 0; --i) z = z - above[i]->localPosition.z;
    t.localPosition.z = z;
}
}  // namespace

inline void BoardObject::PlaceDepth() {
    // The sums of position() and SetDepth(), in the same order. This runs for
    // every piece on the board every frame, so the usual case (the piece
    // straight under the board's root, which is not turned) is spelt out on
    // its own, and the parents are read from the objects themselves rather
    // than through Transform::parent().
    Transform& t = transform();
    const GameObject* first = gameObject()->parent();
    if (!first) {
        t.localPosition.z = -(t.localPosition.x + t.localPosition.y + 5);
        return;
    }
    const Transform& a = first->transform;
    if (!first->parent() && a.localRotation == 0) {
        const Vector3 l = t.localPosition;
        const float sx = l.x * a.localScale.x, sy = l.y * a.localScale.y;
        const float r = a.localRotation;
        const float x = a.localPosition.x + sx - sy * r, y = a.localPosition.y + sx * r + sy;
        t.localPosition.z = -(x + y + 5) - a.localPosition.z;
        return;
    }
    PlaceDepthUnder(t, first);
}

BoardObject::~BoardObject() { LeaveDepthPass(); }

void BoardObject::OnEnable() { JoinDepthPass(); }

void BoardObject::JoinDepthPass() {
    if (m_InDepthPass) return;
    m_InDepthPass = true;
    DepthPass& pass = Depth();
    pass.shown.push_back(this);
    // The loop calls only pieces that have started: one that has takes over
    // from a leader still waiting for its first frame (which then steps
    // aside when it is first called).
    if (!pass.leader || (!pass.leader->started() && started())) {
        pass.leader = this;
        WantLateUpdate(true);
    }
}

void BoardObject::LeaveDepthPass() {
    if (!m_InDepthPass) return;
    m_InDepthPass = false;
    DepthPass& pass = Depth();
    auto it = std::find(pass.shown.begin(), pass.shown.end(), this);
    if (it != pass.shown.end()) {
        *it = pass.shown.back();
        pass.shown.pop_back();
    }
    if (pass.leader != this) return;
    // One that has started leads at once, one that is still to start from
    // its first frame on.
    pass.leader = nullptr;
    for (BoardObject* p : pass.shown)
        if (p->started()) {
            pass.leader = p;
            break;
        }
    if (!pass.leader && !pass.shown.empty()) pass.leader = pass.shown.front();
    if (pass.leader) pass.leader->WantLateUpdate(true);
}

void BoardObject::LateUpdate() {
    // Pieces lower and further left are drawn in front, so that a piece's
    // overhanging art lies over its neighbours' the same way everywhere. The
    // depth of a piece depends on nothing but its own place and its parents',
    // so the leader sets every shown piece's after the frame's moves, in one
    // go, instead of the loop calling each piece for its own.
    if (!m_InDepthPass) JoinDepthPass();
    DepthPass& pass = Depth();
    if (pass.leader != this) {
        WantLateUpdate(false);
        return;
    }
    for (BoardObject* p : pass.shown)
        if (p->isActiveAndEnabled()) p->PlaceDepth();
}
