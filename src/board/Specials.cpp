// Special candies on the board: a large group gathering into a new special,
// the blast of a fired special (line clearers, bomb, rainbow), touching
// specials combining into a bigger blast, the board-wide wave, and card
// groups merging.
//
// Every blast is a timed sequence on the board. A blast hits the cells of its
// area through DestroyBoardObject, which fires a special it reaches in turn
// (each special fires once: it is marked before its blast starts), so blasts
// started by other blasts run side by side, frame by frame. Merges,
// combinations and the wave hold "createspecial" tasks; fired specials hold
// "destroyspecial" tasks. The resolve cycle waits for both.
#include <cmath>

#include "board/Board.h"
#include "board/GoalLedger.h"
#include "board/TileObject.h"
#include "board/effects/CombineAnimation.h"
#include "board/effects/EffectRainbowXrainbow.h"
#include "board/effects/LineController.h"
#include "pieces/BoardObject.h"
#include "pieces/PieceArt.h"
#include "pieces/SoundSink.h"
#include "platform/Animation.h"
#include "platform/Pool.h"
#include "platform/Random.h"

namespace {

// After a rainbow's last line: a pause, the rainbow chord, a shorter pause.
constexpr float kRainbowSettle = 0.3f;
constexpr float kRainbowTail = 0.2f;

void EmptyCell(Tile& tile) {
    tile.IsNeedFill = true;
    tile.IsBlock = false;
    tile.boardObject = nullptr;
}

Vector3 CellPoint(const Tile& tile) { return Vector3{tile.Position.x, tile.Position.y, 0}; }

Vector3 PieceFlat(const BoardObject* piece) {
    const Vector3 p = piece->transform().position();
    return Vector3{p.x, p.y, 0};
}

void Sound(SoundName name) { SoundSink::Play(name); }

bool IsLine(OBJECT_SPECIAL_TYPE t) {
    return t == OBJECT_SPECIAL_TYPE::VERTICAL || t == OBJECT_SPECIAL_TYPE::HORIZONTAL;
}

// Every piece of `group` flies into `target` (one "createspecial" task each,
// completed when its flight lands) and its cell loses its layer.
void GatherInto(Board& board, const std::vector<Tile*>& group, const Tile& target) {
    for (Tile* cell : group) {
        board.m_CreateSpecialRW.AddTask();
        if (Board::HoldsPiece(*cell)) {
            BoardObject* piece = cell->boardObject;
            const Vector2 at = piece->transform().position().xy();
            const float distance = std::hypot(at.x - target.Position.x, at.y - target.Position.y);
            piece->CreateSpecial(target.Position, int(distance / board.m_TileSize));
        } else {
            board.TaskCompleteCreateSpecial();  // nothing there to fly
        }
        board.UpperCheck(*cell);
    }
}

// The gathered pieces leave without a trace and their cells are emptied;
// `keep` (nullptr: none) stays as it is.
void ClearGathered(const std::vector<Tile*>& group, const Tile* keep = nullptr) {
    for (Tile* cell : group) {
        if (cell == keep) continue;
        if (Board::HoldsPiece(*cell)) cell->boardObject->CreateSpecialComplete();
        EmptyCell(*cell);
    }
}

// A new piece on `cell`, standing there at once (no fall).
BoardObject* PlaceNew(Board& board, Tile& cell, OBJECT_ID id, int hp, OBJECT_SPECIAL_TYPE special,
                      OBJECT_COLOR colour) {
    MapObject record(cell.X, cell.Y, hp, id, OBJECT_TYPE::POP, colour, special, OBJECT_UPPER_TYPE::NONE,
                     OBJECT_BOTTOM_TYPE::NONE, true);
    return board.CreateBoardObject(record, false, cell.X, cell.Y, false);
}

// The piece on `t` makes way for a new special made by a rainbow line.
void TransformTo(Board& board, Tile& t, OBJECT_SPECIAL_TYPE special) {
    if (!Board::HoldsPiece(t)) return;
    BoardObject* piece = t.boardObject;
    // It counts for its goal as it goes, but flies nowhere and leaves no effect.
    piece->Despawn(false, false, false);
    Pools::Despawn(piece->gameObject());
    EmptyCell(t);
    if (BoardObject* made = PlaceNew(board, t, OBJECT_ID::SPECIAL_CANDY, 1, special, OBJECT_COLOR::NONE))
        board.specialBoom.push_back(made);
}

void GiveBack(std::vector<GameObject*>& objects) {
    for (GameObject* g : objects)
        if (g) Pools::Despawn(g);
    objects.clear();
}

}  // namespace

// --------------------------------------------------------------- reference

Board::SpecialCombination Board::ClassifyCombination(int n, OBJECT_SPECIAL_TYPE top1, OBJECT_SPECIAL_TYPE top2) {
    using S = OBJECT_SPECIAL_TYPE;
    if (n >= 4 || (top1 == S::RAINBOW && top2 == S::RAINBOW)) return SpecialCombination::Wave;
    if (top1 == S::RAINBOW && top2 == S::BOMB) return SpecialCombination::RainbowBomb;
    if (top1 == S::RAINBOW && IsLine(top2)) return SpecialCombination::RainbowLine;
    if (top1 == S::BOMB && top2 == S::BOMB) return SpecialCombination::DoubleBomb;
    if (top1 == S::BOMB && IsLine(top2)) return SpecialCombination::BombLine;
    if (IsLine(top1) && IsLine(top2)) return SpecialCombination::Cross;
    return SpecialCombination::Nothing;
}

std::string Board::GetRainbowSkin(OBJECT_COLOR rootColor) {
    switch (rootColor) {
        case OBJECT_COLOR::BLUE: return "blue";
        case OBJECT_COLOR::GREEN: return "green";
        case OBJECT_COLOR::ORANGE: return "orange";
        case OBJECT_COLOR::PURPLE: return "purple";
        case OBJECT_COLOR::RED: return "red";
        case OBJECT_COLOR::YELLOW: return "yellow";
        default: return "blue";
    }
}

// ------------------------------------------------------------ blast areas

void Board::BlastOrStrip(Tile& tile, const Tile* own) {
    if (&tile != own && HoldsPiece(tile))
        DestroyBoardObject(tile);
    else
        UpperCheck(tile);
}

void Board::BlastColumn(int x, const Tile* own) {
    if (x < 0 || x >= int(board.size())) return;
    for (int y = 0; y < int(board[size_t(x)].size()); ++y) BlastOrStrip(At(x, y), own);
}

void Board::BlastRow(int y, const Tile* own) {
    for (int x = 0; x < int(board.size()); ++x)
        if (InGrid(x, y)) BlastOrStrip(At(x, y), own);
}

void Board::BlastSquare(const Tile& centre, int radius, const Tile* own) {
    for (int x = centre.X - radius; x <= centre.X + radius; ++x)
        for (int y = centre.Y - radius; y <= centre.Y + radius; ++y)
            if (InGrid(x, y)) BlastOrStrip(At(x, y), own);
}

std::vector<Tile*> Board::RainbowTargets(OBJECT_COLOR colour, const Tile* skip) {
    std::vector<Tile*> targets;
    for (int x = 0; x < int(board.size()); ++x)
        for (int y = 0; y < int(board[size_t(x)].size()); ++y) {
            Tile& cell = At(x, y);
            if (!HoldsPiece(cell)) {
                UpperCheck(cell);
                continue;
            }
            const MapObject& m = *cell.boardObject->m_MapObject;
            if (&cell != skip && m.m_Color == colour && IsTileCanMatch(m.m_ID)) targets.push_back(&cell);
        }
    return targets;
}

GameObject* Board::SpawnRainbowBurst(const Tile& at, const std::string& skin) {
    GameObject* burst = Pools::Spawn("RainbowCombine", CellPoint(at), gameObject());
    if (SkeletonAnimation* anim = burst ? burst->GetComponent<SkeletonAnimation>() : nullptr) {
        anim->SetSkin(skin);
        anim->SetToSetupPose();
        anim->SetAnimation(0, CombineAnimation::kExplode, false);
    }
    return burst;
}

// ----------------------------------------------------------------- making

Co Board::WaitForOwnTask(RoutineWaiter& waiter) {
    // Complete but for the one task the waiting sequence holds itself.
    while (waiter.GetTaskFinished() + 1 < waiter.GetTaskCount()) co_await WaitForEndOfFrame();
}

Co Board::CreateSpecial(OBJECT_SPECIAL_TYPE specialType, Tile& target) {
    // The sequence holds one task of its own from the start, so that the
    // resolve cycle cannot settle the board between the end of the flights
    // and the moment the group's cells are emptied.
    m_CreateSpecialRW.AddTask();
    const OBJECT_COLOR colour = HoldsPiece(target) ? target.boardObject->m_MapObject->m_Color : OBJECT_COLOR::NONE;
    const std::vector<Tile*> group = m_TileMatches;

    GatherInto(*this, group, target);
    co_await WaitForOwnTask(m_CreateSpecialRW);

    // The gathered pieces leave without a trace; the special takes their place.
    ClearGathered(group);
    // A rainbow keeps the colour of the group that made it; the others have none.
    const OBJECT_COLOR made = specialType == OBJECT_SPECIAL_TYPE::RAINBOW ? colour : OBJECT_COLOR::NONE;
    if (BoardObject* special = PlaceNew(*this, target, OBJECT_ID::SPECIAL_CANDY, 1, specialType, made)) {
        if (m_Tutorial && m_Tutorial->GetCurrentI() == 2 && specialType != OBJECT_SPECIAL_TYPE::RAINBOW)
            m_Tutorial->FollowSpecial(special);
        Sound(SoundName::CreateSpecial);
        Pools::Spawn("EffectTransform1", CellPoint(target), special->gameObject());
    }
    TaskCompleteCreateSpecial();
    co_await WaitForAllFinish(m_CreateSpecialRW);
}

void Board::TransformToVH(Tile& t) {
    // 0 a horizontal, 1 a vertical line clearer.
    const bool vertical = Random::Range(0, 2) == 1;
    TransformTo(*this, t, vertical ? OBJECT_SPECIAL_TYPE::VERTICAL : OBJECT_SPECIAL_TYPE::HORIZONTAL);
}

void Board::TransformToBomb(Tile& t) { TransformTo(*this, t, OBJECT_SPECIAL_TYPE::BOMB); }

// ----------------------------------------------------------------- firing

Co Board::DestroySpecial(Tile& tile) {
    // Released however the blast ends, also when nothing fires at all.
    RoutineWaiter::Task task = m_DestroySpecialRW.Hold();
    if (HoldsPiece(tile)) {
        BoardObject* piece = tile.boardObject;
        if (piece->m_FiredTurn == m_Turn) {
            // Its special went off already this turn and the piece is still
            // here (one that survives its own blast): now it only takes the
            // hit. Fired again, two such pieces in each other's blast would
            // set each other off for ever.
            DestroyTile(tile);
        } else {
            piece->m_FiredTurn = m_Turn;
            switch (piece->m_MapObject->m_SpecialType) {
                case OBJECT_SPECIAL_TYPE::VERTICAL: co_await coDestroyLine(tile, true); break;
                case OBJECT_SPECIAL_TYPE::HORIZONTAL: co_await coDestroyLine(tile, false); break;
                case OBJECT_SPECIAL_TYPE::BOMB: co_await coDestroyBomb(tile); break;
                case OBJECT_SPECIAL_TYPE::RAINBOW: co_await coDestroyRainbow(tile); break;
                default: break;  // a special of no type has nothing to fire
            }
        }
    }
    task.Finish();
    co_await WaitForAllFinish(m_DestroySpecialRW);
}

Co Board::coDestroyLine(Tile& tile, bool vertical) {
    // The line clearer goes first (with its beam and zap), its line a moment later.
    DestroyTile(tile);
    co_await WaitForSeconds(kLineBeat);
    if (vertical)
        BlastColumn(tile.X, &tile);
    else
        BlastRow(tile.Y, &tile);
    co_await WaitForSeconds(kLineBeat);
}

Co Board::coDestroyBomb(Tile& tile) {
    BlastSquare(tile, 1, &tile);
    DestroyTile(tile);
    co_await WaitForSeconds(kLineBeat);
}

// One rainbow line from `from` to each target in turn, spread over the
// rainbow's choosing time; a target cell found empty only loses its layer.
// `combine` is what the line does on arrival. The lines are collected in
// `lines` for the caller to give back.
Co Board::coSendRainbowLines(Vector3 from, const std::vector<Tile*>& targets, int combine,
                             std::vector<GameObject*>& lines) {
    const float delay = targets.empty() ? 0.f : kRainbowChoose / float(targets.size());
    for (Tile* target : targets) {
        if (!HoldsPiece(*target)) {
            UpperCheck(*target);
            continue;
        }
        GameObject* line = Pools::Spawn("EffectRainbowLine", from, gameObject());
        Sound(SoundName::Lighting);
        if (LineController* lc = LineController::Of(line))
            lc->SetPosition(from, PieceFlat(target->boardObject), *target, combine);
        lines.push_back(line);
        co_await WaitForSeconds(delay);
    }
}

Co Board::coDestroyRainbow(Tile& tile) {
    BoardObject* rainbow = tile.boardObject;
    const OBJECT_COLOR colour = rainbow->m_MapObject->m_Color;
    const Vector3 from = PieceFlat(rainbow);

    Pools::Spawn("EffectRainbowBreak", CellPoint(tile), gameObject());
    GameObject* burst = SpawnRainbowBurst(tile, GetRainbowSkin(colour));
    // The rainbow shines over the board while it chooses.
    PieceArt::SetLayer(rainbow->m_Sprite, "Effect");
    PieceArt::SetOrder(rainbow->m_Sprite, 10);

    const std::vector<Tile*> targets = RainbowTargets(colour, &tile);
    std::vector<GameObject*> lines;
    co_await coSendRainbowLines(from, targets, LineController::kWobble, lines);
    co_await WaitForSeconds(kRainbowSettle);
    Sound(SoundName::Rainbow);
    co_await WaitForSeconds(kRainbowTail);
    GiveBack(lines);
    if (burst) Pools::Despawn(burst);

    // Every candy of its colour goes, then the rainbow itself, quietly.
    for (int x = 0; x < int(board.size()); ++x)
        for (int y = 0; y < int(board[size_t(x)].size()); ++y) {
            Tile& cell = At(x, y);
            if (!HoldsPiece(cell) || cell.boardObject->m_MapObject->m_Color != colour) continue;
            if (&cell == &tile)
                UpperCheck(cell);
            else if (IsTileCanMatch(cell.boardObject->m_MapObject->m_ID))
                DestroyBoardObject(cell);
        }
    if (HoldsPiece(tile) && tile.boardObject == rainbow) DestroyTile(tile);
}

// ------------------------------------------------------------- combining

Co Board::CombineSpecial(Tile& target) {
    // The combination's own task, held until its blast is over (and, like a
    // merge's, from the start, so that the board cannot settle between the
    // end of the flights and the blast).
    m_CreateSpecialRW.AddTask();
    const std::vector<Tile*> group = m_TileMatches;
    const int n = int(group.size());

    // The strongest two types of the cluster pick the combination; a
    // rainbow's colour picks its targets.
    OBJECT_SPECIAL_TYPE top1 = OBJECT_SPECIAL_TYPE::NONE, top2 = OBJECT_SPECIAL_TYPE::NONE;
    OBJECT_COLOR rainbowColour = OBJECT_COLOR::NONE;
    for (Tile* cell : group) {
        if (!HoldsPiece(*cell)) continue;
        const MapObject& m = *cell->boardObject->m_MapObject;
        if (EnumValue(m.m_SpecialType) > EnumValue(top1)) {
            top2 = top1;
            top1 = m.m_SpecialType;
            if (top1 == OBJECT_SPECIAL_TYPE::RAINBOW) rainbowColour = m.m_Color;
        } else if (EnumValue(m.m_SpecialType) > EnumValue(top2)) {
            top2 = m.m_SpecialType;
        }
    }
    GatherInto(*this, group, target);
    co_await WaitForOwnTask(m_CreateSpecialRW);

    ClearGathered(group);
    Sound(SoundName::CombineSpecial);

    switch (ClassifyCombination(n, top1, top2)) {
        case SpecialCombination::Wave: co_await coComboWave(target); break;
        case SpecialCombination::RainbowBomb:
            co_await coComboRainbow(target, rainbowColour, LineController::kToBomb);
            break;
        case SpecialCombination::RainbowLine:
            co_await coComboRainbow(target, rainbowColour, LineController::kToLine);
            break;
        case SpecialCombination::DoubleBomb: co_await coComboDoubleBomb(target); break;
        case SpecialCombination::BombLine: co_await coComboBombLine(target); break;
        case SpecialCombination::Cross: co_await coComboCross(target); break;
        case SpecialCombination::Nothing: break;
    }

    specialBoom.clear();
    TaskCompleteCreateSpecial();
    co_await WaitForAllFinish(m_CreateSpecialRW);
}

Co Board::coComboWave(Tile& target) {
    GameObject* burst = SpawnRainbowBurst(target, "rainbow");
    if (GameObject* fx = Pools::Spawn("EffectRainbowxRainbow", CellPoint(target), gameObject()))
        EffectRainbowXrainbow::Of(fx);
    Sound(SoundName::RainbowxRainbow);
    co_await WaitForSeconds(kWaveWindUp);
    if (burst) Pools::Despawn(burst);
    StartCoroutine(RainbowxRainbow(target), "RainbowxRainbow");
}

Co Board::RainbowxRainbow(Tile& tile) {
    m_CreateSpecialRW.AddTask();
    std::vector<std::vector<bool>> visited(board.size());
    for (size_t x = 0; x < board.size(); ++x) visited[x].assign(board[x].size(), false);
    visited[size_t(tile.X)][size_t(tile.Y)] = true;

    // One ring of cells further out (by walking distance) each beat: right,
    // left, up, down of every cell of the last ring.
    constexpr int dx[4] = {1, -1, 0, 0};
    constexpr int dy[4] = {0, 0, 1, -1};
    std::vector<Tile*> frontier{&tile};
    while (!frontier.empty()) {
        std::vector<Tile*> next;
        for (Tile* cell : frontier)
            for (int i = 0; i < 4; ++i) {
                const int nx = cell->X + dx[i], ny = cell->Y + dy[i];
                if (!InGrid(nx, ny) || visited[size_t(nx)][size_t(ny)]) continue;
                visited[size_t(nx)][size_t(ny)] = true;
                Tile& n = At(nx, ny);
                next.push_back(&n);
                if (HoldsPiece(n))
                    DestroyBoardObject(n);
                else
                    UpperCheck(n);
            }
        frontier = std::move(next);
        co_await WaitForSeconds(kWaveRing);
    }
    TaskCompleteCreateSpecial();
    co_await WaitForAllFinish(m_CreateSpecialRW);
}

Co Board::coComboRainbow(Tile& target, OBJECT_COLOR colour, int combine) {
    Pools::Spawn("EffectRainbowBreak", CellPoint(target), gameObject());
    GameObject* burst = SpawnRainbowBurst(target, GetRainbowSkin(colour));

    // Lines from the combination cell turn every candy of the rainbow's
    // colour into a new special ...
    const Vector3 from = CellPoint(target);
    const std::vector<Tile*> targets = RainbowTargets(colour, nullptr);
    std::vector<GameObject*> lines;
    co_await coSendRainbowLines(from, targets, combine, lines);
    co_await WaitForSeconds(kRainbowSettle);
    Sound(SoundName::Rainbow);
    co_await WaitForSeconds(kRainbowTail);
    GiveBack(lines);
    if (burst) Pools::Despawn(burst);

    // ... which then go off one after another, in the order they were made.
    // One already set off by another's blast does not fire twice.
    for (size_t i = 0; i < specialBoom.size(); ++i) {
        co_await WaitForSeconds(kDetonationGap);
        BoardObject* special = specialBoom[i];
        if (special->m_DestroyCalled || !special->m_MapObject) continue;
        special->m_DestroyCalled = true;
        const MapObject& m = *special->m_MapObject;
        if (InGrid(m.m_X, m.m_Y)) StartCoroutine(DestroySpecial(At(m.m_X, m.m_Y)), "DestroySpecial");
    }
}

SkeletonAnimation* Board::ComboAnimation(bool bombBomb) {
    return bombBomb ? CombineAnimation::Use(m_BombCombine, CombineAnimation::kBombBomb, gameObject())
                    : CombineAnimation::Use(m_VHBombCombine, CombineAnimation::kLineBomb, gameObject());
}

Co Board::coPlayComboAnimation(bool bombBomb, const Tile& target) {
    SkeletonAnimation* anim = ComboAnimation(bombBomb);
    if (anim) {
        GameObject* g = anim->gameObject();
        const Vector3 at = g->transform.position();
        g->transform.SetPosition(Vector3{target.Position.x, target.Position.y, at.z});
        g->SetActive(true);
        anim->SetToSetupPose();
        anim->SetAnimation(0, CombineAnimation::kExplode, false);
    }
    Sound(bombBomb ? SoundName::CombineBombBomb : SoundName::CombineVHBomb);
    co_await WaitForSeconds(kComboWindUp);
    if (anim) anim->gameObject()->SetActive(false);
}

Co Board::coComboDoubleBomb(Tile& target) {
    co_await coPlayComboAnimation(true, target);
    Pools::Spawn("EffectBombxBomb", CellPoint(target), gameObject());
    BlastSquare(target, 3, &target);
}

Co Board::coComboBombLine(Tile& target) {
    co_await coPlayComboAnimation(false, target);
    const int x = target.X, y = target.Y;
    // Three rows, the combination's and the ones below and above it ...
    for (int row : {y, y - 1, y + 1})
        if (InGrid(x, row)) Pools::Spawn("EffectH", CellPoint(At(x, row)), gameObject());
    Sound(SoundName::VH_BOMB);
    co_await WaitForSeconds(kLineBeat);
    for (int row : {y, y - 1, y + 1}) BlastRow(row, &target);
    co_await WaitForSeconds(kLineBeat);
    // ... then three columns.
    for (int column : {x, x - 1, x + 1})
        if (InGrid(column, y)) Pools::Spawn("EffectV", CellPoint(At(column, y)), gameObject());
    Sound(SoundName::VH_BOMB);
    co_await WaitForSeconds(kLineBeat);
    for (int column : {x, x - 1, x + 1}) BlastColumn(column, &target);
    co_await WaitForSeconds(kLineBeat);
}

Co Board::coComboCross(Tile& target) {
    Pools::Spawn("EffectV", CellPoint(target), gameObject());
    Pools::Spawn("EffectH", CellPoint(target), gameObject());
    Sound(SoundName::VH);
    co_await WaitForSeconds(kLineBeat);
    BlastColumn(target.X, &target);
    BlastRow(target.Y, &target);
    co_await WaitForSeconds(kLineBeat);
}

// ------------------------------------------------------------------- cards

Co Board::CombineCard(Tile& target, int hp) {
    // Held from the start, as in a merge of candies.
    m_CreateSpecialRW.AddTask();
    const std::vector<Tile*> group = m_TileMatches;
    GatherInto(*this, group, target);
    co_await WaitForOwnTask(m_CreateSpecialRW);

    // Cards of value 2 all leave and make one card of value 1; cards of value
    // 1 leave but for the tapped one, which is used up and counts.
    ClearGathered(group, hp == 1 ? &target : nullptr);
    Sound(SoundName::CreateSpecial);

    if (hp == 1) {
        if (HoldsPiece(target)) {
            BoardObject* card = target.boardObject;
            card->m_MapObject->m_HP = 0;
            GoalLedger& goals = GoalLedger::Current();
            if (const int slot = goals.ReportOrder(*card->m_MapObject, 1); slot > 0) {
                CollectFlight flight;
                flight.slot = slot;
                flight.from = CellPoint(target);
                flight.parent = gameObject();
                flight.look = CollectFlight::Look::Piece;
                flight.piece = &*card->m_MapObject;
                goals.LaunchFlight(flight);
            }
            // Leaving, the used-up card reports itself once more.
            card->CreateSpecialComplete();
        }
        EmptyCell(target);
    } else if (hp == 2) {
        if (BoardObject* card = PlaceNew(*this, target, OBJECT_ID::CARD, 1, OBJECT_SPECIAL_TYPE::NONE,
                                         OBJECT_COLOR::NONE)) {
            Sound(SoundName::CreateSpecial);
            Pools::Spawn("EffectTransform1", CellPoint(target), card->gameObject());
        }
    }
    TaskCompleteCreateSpecial();
    co_await WaitForAllFinish(m_CreateSpecialRW);
}
