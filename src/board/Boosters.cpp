// Boosters on the board: the two buttons' handlers, arming, applying a
// booster to a cell, the booster cycle and its animations, and the level
// start that brings the pre-boost onto its button.
//
// A booster cycle is the counterpart of a tap's resolve cycle: it holds the
// turn lock ("match") from the applying tap to its last step, plays the
// booster's animation, applies the effect, lets the board settle and decides
// the outcome. It uses no move and runs no piece's end-of-move action (only
// a drop-to-bottom piece that has reached its finish line leaves), so
// count-down candies do not count and snow does not spread after a booster.
#include <vector>

#include "board/Board.h"
#include "board/BoosterHost.h"
#include "board/GoalLedger.h"
#include "board/effects/EffectRainbow.h"
#include "board/effects/LineController.h"
#include "pieces/SoundSink.h"
#include "pieces/BoardObject.h"
#include "platform/Animation.h"
#include "platform/Device.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "services/Analytics.h"

namespace {

// Where the swap marker sits on its cell, in cells.
constexpr Vector2 kSwapMarkerOffset{-0.6f, 1.1f};

// A booster's animation over the board: where it plays (relative to the
// tapped cell's centre, or fixed on one axis), how big, which clip, how long
// the object lives and how long the effect waits for it.
struct BoosterAnimation {
    BOOSTER_TYPE type;
    const char* clip;
    Vector2 offset;       // added to the cell centre
    bool fixedX, fixedY;  // the coordinate is offset's own, not the cell's
    float scale;
    float lifetime;
    float wait;
    bool behindPieces;  // the line boosters sweep under the candies
};

constexpr BoosterAnimation kBoosterAnimations[] = {
    {BOOSTER_TYPE::POP, "end", {3.2f, 0.5f}, false, false, 1.f, 2.6f, 0.5f, false},
    {BOOSTER_TYPE::VH, "end", {0, 0}, false, false, 0.5f, 2.1f, 1.3f, true},
    {BOOSTER_TYPE::V, "end_V", {0, 5}, false, true, 0.5f, 2.f, 1.3f, true},
    {BOOSTER_TYPE::H, "end_H", {-4.8f, 0}, true, false, 0.5f, 2.f, 1.3f, true},
    {BOOSTER_TYPE::BOMB, "end", {0, -1.25f}, false, false, 0.75f, 2.f, 0.5f, false},
};

const BoosterAnimation* AnimationOf(BOOSTER_TYPE type) {
    for (const BoosterAnimation& a : kBoosterAnimations)
        if (a.type == type) return &a;
    return nullptr;
}

BoosterButtonView* ButtonOf(GameObject* g) { return g ? g->GetComponent<BoosterButtonView>() : nullptr; }

void Sound(SoundName name) { SoundSink::Play(name); }

// The sound of a booster's strike, when its effect lands.
void StrikeSound(BOOSTER_TYPE type) {
    switch (type) {
        case BOOSTER_TYPE::VH:
        case BOOSTER_TYPE::V:
        case BOOSTER_TYPE::H: Sound(SoundName::VH); break;
        case BOOSTER_TYPE::BOMB: Sound(SoundName::Bomb); break;
        case BOOSTER_TYPE::POP: Sound(SoundName::CandyBreak); break;
        case BOOSTER_TYPE::SWAP:
        case BOOSTER_TYPE::SCRAMBLE: Sound(SoundName::CandyDrop); break;
        default: break;
    }
}

}  // namespace

BoosterHost* Board::Host() const { return m_BoosterHost ? m_BoosterHost : BoosterHost::Get(); }

// ---------------------------------------------------------------- buttons

void Board::SetupPreboostButton(BOOSTER_TYPE type) {
    if (BoosterButtonView* button = ButtonOf(m_ButtonPreboost)) button->Setup(type);
}

void Board::RefreshBoosterButtons() {
    BoosterHost* host = Host();
    SetupPreboostButton(host ? host->HeldPreboost() : BOOSTER_TYPE::NONE);
    if (BoosterButtonView* button = ButtonOf(m_ButtonBoost))
        button->Setup(host ? host->HeldBoost() : BOOSTER_TYPE::NONE);
}

void Board::OnPreboost() {
    // The booster tutorial points at this button while normal input is
    // still closed; only its step may press it then.
    const bool tutorial = m_DoTutorial && m_Tutorial && m_Tutorial->DoingBoosterTutorial();
    if (!tutorial && !IsNormalInputOpen()) return;
    HideSwapMarkers();
    BoosterHost* host = Host();
    if (m_IsBoostSelecting)
        DisarmBooster();
    else if (host && host->HeldPreboost() != BOOSTER_TYPE::NONE)
        ArmBooster(host->HeldPreboost());
    if (tutorial) m_Tutorial->BoosterTutorialNext();
}

void Board::OnBoost() {
    if (!IsNormalInputOpen()) return;
    HideSwapMarkers();
    BoosterHost* host = Host();
    if (m_IsBoostSelecting) {
        DisarmBooster();
        return;
    }
    if (host && host->HeldBoost() != BOOSTER_TYPE::NONE) {
        ArmBooster(host->HeldBoost());
        return;
    }
    // Nothing held: the offer of a boost for an advertisement, once it is open.
    BoosterButtonView* button = ButtonOf(m_ButtonBoost);
    if (!host || !button || !button->IsOfferOpen()) return;
    if (!Device::IsNetworkReachable()) {
        host->ShowNoInternet();
        return;
    }
    Analytics::LogEvent("get_boost");
    host->ForceShowInterstitial();
    host->GetBoost();
    button->UsedAds();
    DisarmBooster();
    // The new boost flies onto its button; the player presses it to arm it.
    CollectBoost();
}

void Board::ArmBooster(BOOSTER_TYPE type) {
    t1Swap = t2Swap = nullptr;
    m_IsBoostSelecting = true;
    m_BoostSelecting = type;
    BoosterHost* host = Host();
    if (m_BoosterDesc) m_BoosterDesc->text = host ? host->BoosterDescription(type) : std::string();
    if (m_PanelBooster) {
        m_PanelBooster->SetActive(true);
        if (auto* hint = m_PanelBooster->GetComponent<BoosterHintView>()) hint->Setup(type);
    }
}

void Board::DisarmBooster() {
    m_IsBoostSelecting = false;
    m_BoostSelecting = BOOSTER_TYPE::NONE;
    t1Swap = t2Swap = nullptr;
    if (m_PanelBooster) m_PanelBooster->SetActive(false);
}

void Board::HideSwapMarkers() {
    for (GameObject* hand : {m_Hand1, m_Hand2})
        if (hand) {
            hand->SetActive(false);
            hand->SetParent(gameObject(), true);
        }
}

void Board::PutSwapMarker(GameObject* hand, Tile& tile) {
    if (!hand) return;
    // The marker rides on the piece, so that it follows it across the swap.
    GameObject* parent = HoldsPiece(tile) ? tile.boardObject->gameObject() : gameObject();
    hand->SetParent(parent, true);
    const float z = hand->transform.position().z;
    hand->transform.SetPosition(Vector3{tile.Position.x + kSwapMarkerOffset.x * m_TileSize,
                                        tile.Position.y + kSwapMarkerOffset.y * m_TileSize, z});
    hand->SetActive(true);
}

void Board::RefuseBoost(Tile& tile) {
    if (HoldsPiece(tile)) tile.boardObject->NotMatchAnim();
    Sound(SoundName::NoMatch);
}

// ---------------------------------------------------------------- applying

void Board::UseBoost(BOOSTER_TYPE type) {
    Vector2 world;
    if (!PointerWorld(world)) return;
    // The rainbow needs a colour to take: it only lands on cells that do not block.
    Tile* tile = type == BOOSTER_TYPE::RAINBOW ? GetTileByPosition(world) : GetTileByPositionWithBlock(world);
    if (!tile || !HoldsPiece(*tile)) return;

    if (type == BOOSTER_TYPE::SWAP) {
        if (t2Swap) return;  // both cells chosen: the swap is under way
        if (tile == t1Swap) return;
        // Only pieces that can move change places: a blocker fixed to its
        // cell stays where it is.
        if (tile->IsBlock) {
            RefuseBoost(*tile);
            return;
        }
        if (!t1Swap) {
            t1Swap = tile;
            PutSwapMarker(m_Hand1, *tile);
            return;
        }
        t2Swap = tile;
        PutSwapMarker(m_Hand2, *tile);
    }
    StartCoroutine(coUseBoost(type, *tile), "coUseBoost");
}

void Board::ApplyBoost(BOOSTER_TYPE type, Tile& tile) {
    const int x = tile.X, y = tile.Y;
    switch (type) {
        case BOOSTER_TYPE::POP: DestroyTile(tile); break;
        case BOOSTER_TYPE::SWAP: {
            if (!t1Swap || !t2Swap) break;
            Tile& a = *t1Swap;
            Tile& b = *t2Swap;
            SwapBO(a, b);
            for (Tile* t : {&a, &b})
                if (HoldsPiece(*t)) {
                    m_NoMoveRW.AddTask();
                    t->boardObject->Scramble(t->Position);
                }
            break;
        }
        case BOOSTER_TYPE::SCRAMBLE: Scramble(); break;
        case BOOSTER_TYPE::V: BlastColumn(x, nullptr); break;
        case BOOSTER_TYPE::H: BlastRow(y, nullptr); break;
        case BOOSTER_TYPE::VH:
            // The cell where they cross is hit twice: a piece that survives
            // the column's hit takes the row's too.
            BlastColumn(x, nullptr);
            BlastRow(y, nullptr);
            break;
        case BOOSTER_TYPE::BOMB:
            BlastSquare(tile, 1, &tile);
            DestroyTile(tile);
            break;
        default: break;
    }
}

Co Board::coRainbowBoost(Tile& tile) {
    const Vector3 from = [&] {
        if (m_PanelBooster)
            if (auto* hint = m_PanelBooster->GetComponent<BoosterHintView>())
                return hint->GetBoostPos(BOOSTER_TYPE::BOMB);
        return Vector3{tile.Position.x, tile.Position.y, 0};
    }();
    const Vector3 start{from.x, from.y, 0};
    GameObject* rainbow = Pools::Spawn("EffectRainbow", start, gameObject());
    if (rainbow) EffectRainbow::Of(rainbow)->Setup(OBJECT_SPECIAL_TYPE::NONE);
    Pools::Spawn("EffectRainbowBreak", start, gameObject());

    const OBJECT_COLOR colour = tile.boardObject->m_MapObject->m_Color;
    // A piece without a colour has nothing to share with others: the
    // rainbow takes it alone (every colourless blocker would go otherwise).
    const bool coloured = colour != OBJECT_COLOR::NONE;
    std::vector<Tile*> targets;
    for (int cx = 0; cx < int(board.size()); ++cx)
        for (int cy = 0; cy < int(board[size_t(cx)].size()); ++cy) {
            Tile& cell = At(cx, cy);
            if (!HoldsPiece(cell)) {
                UpperCheck(cell);
                continue;
            }
            const MapObject& m = *cell.boardObject->m_MapObject;
            if (coloured && &cell != &tile && m.m_Color == colour && IsTileCanMatch(m.m_ID)) targets.push_back(&cell);
        }

    std::vector<GameObject*> lines;
    const float delay = targets.empty() ? 0.f : kRainbowBoostLines / float(targets.size());
    for (Tile* target : targets) {
        if (!HoldsPiece(*target)) {
            UpperCheck(*target);
            continue;
        }
        GameObject* line = Pools::Spawn("EffectRainbowLine", start, gameObject());
        Sound(SoundName::Lighting);
        if (LineController* lc = LineController::Of(line)) {
            const Vector3 p = target->boardObject->transform().position();
            lc->SetPosition(start, Vector3{p.x, p.y, 0}, *target, LineController::kWobble);
        }
        lines.push_back(line);
        co_await WaitForSeconds(delay);
    }
    co_await WaitForSeconds(kRainbowBoostTail);
    for (GameObject* g : lines)
        if (g) Pools::Despawn(g);
    if (rainbow && Pools::IsSpawned(rainbow)) Pools::Despawn(rainbow);
    Sound(SoundName::Rainbow);

    // Every piece of the colour goes, coloured blockers included (one hit
    // each, without a line drawn to them).
    if (coloured)
        for (int cx = 0; cx < int(board.size()); ++cx)
            for (int cy = 0; cy < int(board[size_t(cx)].size()); ++cy) {
                Tile& cell = At(cx, cy);
                if (!HoldsPiece(cell) || cell.boardObject->m_MapObject->m_Color != colour) continue;
                if (&cell == &tile)
                    UpperCheck(cell);
                else
                    DestroyBoardObject(cell);
            }
    DestroyTile(tile);
}

// --------------------------------------------------------------- the cycle

Co Board::coUseBoost(BOOSTER_TYPE type, Tile& tile) {
    // Step 1: the turn lock, and the animation before the effect. The turn
    // lock guarantees that no other booster animation is running: a count
    // left over from a level left half-way would hold this one for ever.
    m_MatchRW.AddTask();
    ++m_Turn;
    m_BoostAnimRW.Reset();
    m_BoostAnimRW.AddTask();
    const int x = tile.X, y = tile.Y;
    if (m_PanelBooster) m_PanelBooster->SetActive(false);
    StartCoroutine(coUseBoostAnim(type, tile), "coUseBoostAnim");
    co_await WaitForAllFinish(m_BoostAnimRW);

    // Step 2: the effect.
    Tile& cell = At(x, y);
    StrikeSound(type);
    if (type == BOOSTER_TYPE::RAINBOW) {
        if (HoldsPiece(cell)) co_await coRainbowBoost(cell);
    } else {
        ApplyBoost(type, cell);
    }
    co_await WaitForAllFinish(m_NoMoveRW);

    // Step 3: the booster is spent and the buttons show what is left.
    if (BoosterHost* host = Host()) host->ConsumeBooster(m_BoostSelecting);
    DisarmBooster();
    RefreshBoosterButtons();
    HideSwapMarkers();

    // Step 4: the board settles (the groups are marked when the turn closes).
    co_await coSettle(false);

    // Step 5: drop-to-bottom pieces that have reached their finish line
    // leave; no other piece acts.
    listDropToBot.clear();
    for (int cx = 0; cx < int(board.size()); ++cx)
        for (int cy = 0; cy < int(board[size_t(cx)].size()); ++cy) {
            Tile& t = At(cx, cy);
            if (HoldsPiece(t) && t.boardObject->m_MapObject->m_ID == OBJECT_ID::DROP_TO_BOT)
                listDropToBot.push_back(&t);
        }
    co_await coDropToBottomActs();

    // Step 6: the outcome. The moves are untouched: a win converts them all.
    if (GoalLedger::Current().IsAllComplete())
        StartCoroutine(coShowBeforeWin(), "coShowBeforeWin");
    else if (m_Moves < 1)
        ShowResult(false);
    else
        StartCoroutine(CheckNoMove(), "CheckNoMove");

    // Step 7: close the turn.
    co_await coCloseTurn();
    UpdateCandyIcon();
}

Co Board::coUseBoostAnim(BOOSTER_TYPE type, Tile& tile) {
    const BoosterAnimation* a = AnimationOf(type);
    if (!a) {
        // SWAP, SCRAMBLE and RAINBOW start at once.
        m_BoostAnimRW.OnTaskComplete();
        co_return;
    }
    BoosterHost* host = Host();
    if (GameObject* g = host ? host->MakeBoosterAnimation(type) : nullptr) {
        g->SetParent(gameObject(), false);
        const Vector2 centre = tile.Position - transform().position().xy();
        const float px = a->fixedX ? a->offset.x : centre.x + a->offset.x;
        const float py = a->fixedY ? a->offset.y : centre.y + a->offset.y;
        g->transform.localPosition = Vector3{px * m_TileSize, py * m_TileSize, 0};
        g->transform.localScale = Vector3{a->scale, a->scale, 1};
        if (a->behindPieces) {
            // Under the candies, over the cells: every part one step below the pieces.
            std::vector<Renderer*> parts;
            g->GetComponentsInChildren<Renderer>(parts, true);
            for (Renderer* r : parts) {
                r->sortingLayerName = "Default";
                r->sortingOrder = r->sortingOrder - 10 - 1;
            }
        }
        g->SetActive(true);
        if (auto* skeleton = g->GetComponent<SkeletonAnimation>()) {
            skeleton->Initialize();
            skeleton->SetAnimation(0, a->clip, false);
            if (a->behindPieces) StartCoroutine(AvoidGlitch(skeleton), "AvoidGlitch");
        }
        StartCoroutine(DestroyGO(g, a->lifetime), "DestroyGO");
    }
    co_await WaitForSeconds(a->wait);
    m_BoostAnimRW.OnTaskComplete();
    co_await WaitForAllFinish(m_BoostAnimRW);
}

// ----------------------------------------------------------- level start

void Board::SetupBoost() {
    m_IsSetupBoost = false;
    StartCoroutine(coSetupBoost(), "coSetupBoost");
}

Co Board::coSetupBoost() {
    co_await WaitForSeconds(kSetupBoostDelay);
    BoosterHost* host = Host();
    const BOOSTER_TYPE preboost = host ? host->HeldPreboost() : BOOSTER_TYPE::NONE;
    BoosterFlightView* flight = m_CollectBoost ? m_CollectBoost->GetComponent<BoosterFlightView>() : nullptr;
    if (preboost != BOOSTER_TYPE::NONE && flight)
        flight->Fly(preboost, m_PreboostTarget, [this] { CollectPreboostComp(); });
    else
        CollectPreboostComp();
    if (BoosterButtonView* button = ButtonOf(m_ButtonBoost))
        button->Setup(host ? host->HeldBoost() : BOOSTER_TYPE::NONE);
}

void Board::CollectBoost() {
    BoosterHost* host = Host();
    const BOOSTER_TYPE boost = host ? host->HeldBoost() : BOOSTER_TYPE::NONE;
    BoosterFlightView* flight = m_CollectBoost ? m_CollectBoost->GetComponent<BoosterFlightView>() : nullptr;
    if (boost != BOOSTER_TYPE::NONE && flight)
        flight->Fly(boost, m_BoostTarget, [this] { CollectBoostComp(); });
    else
        CollectBoostComp();
}

void Board::CollectBoostComp() {
    if (m_CollectBoost) m_CollectBoost->SetActive(false);
    BoosterHost* host = Host();
    if (BoosterButtonView* button = ButtonOf(m_ButtonBoost))
        button->Setup(host ? host->HeldBoost() : BOOSTER_TYPE::NONE);
}

void Board::CollectPreboostComp() {
    if (m_CollectBoost) m_CollectBoost->SetActive(false);
    BoosterHost* host = Host();
    SetupPreboostButton(host ? host->HeldPreboost() : BOOSTER_TYPE::NONE);
    CheckTutorial();
}

void Board::CheckTutorial() {
    if (m_Tutorial && m_Tutorial->IsTutorial(m_CurrentLevel))
        m_DoTutorial = true;
    else
        m_IsSetupBoost = true;
}

void Board::CompleteTut() { m_IsSetupBoost = true; }
