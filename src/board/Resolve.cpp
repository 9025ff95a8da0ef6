// The resolve cycle: the whole life of one tap, from the tapped cell to the
// moment the board takes the next tap. It decides whether the tap is a move,
// starts the group's break (or the making or firing of specials), lets the
// board settle, uses the move, runs every piece's end-of-move action, decides
// win or loss, reshuffles a dead board and opens the turn lock again.
//
// Every stage waits for the animated work of the stages before it through the
// board's waiters, always in the same order: specials being made and groups
// breaking ("createspecial"), specials firing ("destroyspecial"), then falls
// and destruction ("main"). There are no cascades: once the board has
// settled nothing more happens until the next tap.
//
// Also here: the board's side of the level's end (the win sequence that
// turns the moves left into star flights, the outcome, the few-moves
// warning).
#include <algorithm>
#include <limits>

#include "board/Board.h"
#include "board/GoalLedger.h"
#include "board/LevelPanel.h"
#include "board/TileObject.h"
#include "pieces/BoardObject.h"
#include "pieces/SoundSink.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/Tween.h"

namespace {

// Points per piece of the tapped group, by what was tapped.
constexpr int kCandyGroupPoints = 80;
constexpr int kSpecialClusterPoints = 800;
constexpr int kCardGroupPoints = 120;

// Moves left that bring the warning.
constexpr int kWarnFew = 5;
constexpr int kWarnSome = 10;
// How long the warning stays up.
constexpr float kWarningSeconds = 2.f;

// The win sequence: pause, one star per five moves left (and one for the
// rest), each launched this far apart, then a last pause before the result.
constexpr float kWinLead = 0.4f;
constexpr float kStarInterval = 0.2f;
constexpr float kWinTail = 0.7f;
constexpr int kMovesPerStar = 5;

// How long the time-up banner stays before the level is lost.
constexpr float kTimeUpSeconds = 1.f;

// Banners and warnings show in the middle of the view, wherever the camera
// has framed a small board.
void ShowInViewCentre(GameObject* banner) {
    if (!banner) return;
    if (Camera* camera = Camera::main) {
        const Vector3 c = camera->transform().position();
        const Vector3 at = banner->transform.position();
        banner->transform.SetPosition(Vector3{c.x, c.y, at.z});
    }
    banner->SetActive(true);
}

}  // namespace

// -------------------------------------------------------- the resolve cycle

Co Board::CheckMatchAndFill(Tile& tile) {
    // Stage 1, the tap: runs at once, inside the tap that started the cycle.
    m_MatchRW.AddTask();
    ++m_Turn;
    bool accepted = false;
    BoardObject* tapped = tile.boardObject;
    const MapObject record = *tapped->m_MapObject;

    m_TileMatches.clear();
    m_TileMatches.push_back(&tile);
    if (record.m_ID == OBJECT_ID::CARD) {
        FindCardMatches(tile);
        const int n = int(m_TileMatches.size());
        if (n >= 2) {
            accepted = true;
            AddScore(kCardGroupPoints * n);
            StartCoroutine(NearbyCheck(), "NearbyCheck");
            // Cards of value 1 leave together, cards of value 2 merge into one
            // card of value 1; higher values are a move that changes nothing.
            if (record.m_HP == 1 || record.m_HP == 2) StartCoroutine(CombineCard(tile, record.m_HP), "CombineCard");
        }
    } else if (record.m_SpecialType != OBJECT_SPECIAL_TYPE::NONE) {
        FindSpecialCandyMatches(tile);
        const int n = int(m_TileMatches.size());
        // A special is a move even when it stands alone.
        accepted = true;
        AddScore(kSpecialClusterPoints * n);
        StartCoroutine(NearbyCheck(), "NearbyCheck");
        if (n >= 2) {
            StartCoroutine(CombineSpecial(tile), "CombineSpecial");
        } else {
            tapped->m_DestroyCalled = true;
            StartCoroutine(DestroySpecial(tile), "DestroySpecial");
        }
    } else {
        FindTileMatches(tile);
        const int n = int(m_TileMatches.size());
        if (n >= 2) {
            accepted = true;
            AddScore(kCandyGroupPoints * n);
            StartCoroutine(NearbyCheck(), "NearbyCheck");
            const OBJECT_SPECIAL_TYPE special = SpecialForGroupSize(n, tapped->GetNextSpecial());
            if (special != OBJECT_SPECIAL_TYPE::NONE) {
                StartCoroutine(CreateSpecial(special, tile), "CreateSpecial");
            } else {
                // Copy: the breaks may start further searches into the list.
                const std::vector<Tile*> group = m_TileMatches;
                for (Tile* cell : group) StartCoroutine(coDestroyTile(*cell), "coDestroyTile");
            }
        }
    }

    // Stage 2: let the effects finish and settle the board.
    co_await coSettle(true);

    // Stage 3: use the move and run the end-of-move actions.
    listDropToBot.clear();
    if (accepted) {
        m_Moves = std::max(m_Moves - 1, 0);
        LevelPanel::Current().SetMoves(m_Moves);
        for (int x = 0; x < int(board.size()); ++x)
            for (int y = 0; y < int(board[size_t(x)].size()); ++y) {
                Tile& cell = At(x, y);
                if (!HoldsPiece(cell)) continue;
                BoardObject* piece = cell.boardObject;
                if (piece->m_MapObject->m_ID == OBJECT_ID::DROP_TO_BOT) {
                    listDropToBot.push_back(&cell);
                    continue;
                }
                m_EndMoveRW.AddTask();
                piece->ActionEndMove();
            }
    } else {
        // A lone candy or card: refused, nothing is used.
        if (tapped->m_MapObject) tapped->NotMatchAnim();
        SoundSink::Play(SoundName::NoMatch);
    }
    co_await coDropToBottomActs();

    // Stage 4: the outcome. Goals win over an empty move counter.
    const bool complete = GoalLedger::Current().IsAllComplete();
    if (m_CooldownBoom) {
        if (complete) {
            FallEntities();
            RefillEntities();
            UpdateCandyIcon();
            co_await WaitForRest();
            StartCoroutine(coShowBeforeWin(), "coShowBeforeWin");
        } else {
            ShowInViewCentre(m_TimeUp);
            FallEntities();
            RefillEntities();
            UpdateCandyIcon();
            co_await WaitForRest();
            co_await WaitForSeconds(kTimeUpSeconds);
            if (m_TimeUp) m_TimeUp->SetActive(false);
            ShowResult(false);
        }
    } else if (complete) {
        StartCoroutine(coShowBeforeWin(), "coShowBeforeWin");
    } else if (m_Moves <= 0) {
        ShowResult(false);
    }

    // Stage 5: close the turn.
    UpdateCandyIcon();
    StartCoroutine(CheckNoMove(), "CheckNoMove");
    co_await coCloseTurn();
    m_CooldownBoom = false;
    if (accepted && (m_Moves == kWarnFew || m_Moves == kWarnSome)) ShowWarning(m_Moves);
}

Co Board::WaitForRest() {
    co_await WaitForAllFinish(m_CreateSpecialRW);
    co_await WaitForAllFinish(m_DestroySpecialRW);
    co_await WaitForAllFinish(m_MainRW);
}

Co Board::WaitAllStages() {
    co_await WaitForRest();
    co_await WaitForAllFinish(m_EndMoveRW);
}

Co Board::coSettle(bool markGroups) {
    co_await WaitForRest();
    FallEntities();
    if (isPortalMode) {
        // Pieces pass the portals before anything new enters from the top.
        co_await WaitForRest();
    }
    RefillEntities();
    if (markGroups) UpdateCandyIcon();
    co_await WaitForRest();
}

Co Board::coDropToBottomActs() {
    co_await WaitAllStages();
    // One on its finish line leaves after everything else has moved. A cell
    // emptied in the meantime is skipped: nothing would report its task. A
    // cell that another piece has fallen into since is skipped too: that
    // piece has had its action this move already (a count-down candy would
    // otherwise count twice).
    const std::vector<Tile*> dropCells = listDropToBot;
    for (Tile* cell : dropCells) {
        if (!HoldsPiece(*cell) || cell->boardObject->m_MapObject->m_ID != OBJECT_ID::DROP_TO_BOT) continue;
        m_EndMoveRW.AddTask();
        cell->boardObject->ActionEndMove();
    }
    co_await WaitAllStages();
}

Co Board::coCloseTurn() {
    co_await WaitForAllFinish(m_NoMoveRW);
    co_await WaitForAllFinish(m_MainRW);
    co_await WaitForAllFinish(m_FlyerRW);
    m_DestroySnowThisMove = false;
    m_SnowLan = false;
    m_ListGhostSwap.clear();
    m_MatchRW.OnTaskComplete();
    listDropToBot.clear();
}

// ------------------------------------------------------------- the outcome

void Board::BeginPlay(bool asDrawn) {
    m_Playing = true;
    m_Outcome = LevelOutcome::Playing;
    m_WinStarted = false;
    m_LastWarning = 0;
    if (!m_ShowResult) m_ShowResult = [this](bool isWin) { EndLevel(isWin); };
    // A board filled without a move (the random candies can fall that way)
    // is reshuffled at once, as after a turn: no level starts with nothing to
    // tap.
    if (!asDrawn && !HasMove()) StartCoroutine(CheckNoMove(), "CheckNoMove");
}

void Board::EndLevel(bool isWin) {
    if (!m_Playing) return;  // a second report of an ended level changes nothing
    // Once the win sequence runs the level is won: a dead board found while
    // the stars are still flying does not turn it into a loss.
    if (!isWin && m_WinStarted) return;
    m_Playing = false;
    m_Outcome = isWin ? LevelOutcome::Won : LevelOutcome::Lost;
    Log::Info(std::string("Level ") + std::to_string(m_CurrentLevel) + (isWin ? " won" : " lost") + " with score " +
              std::to_string(m_Score));
    if (m_OnLevelEnd) m_OnLevelEnd(isWin);
}

void Board::AddMove(int num) {
    m_Moves += num;
    LevelPanel::Current().SetMoves(m_Moves);
}

void Board::AddScore(long long points) {
    const long long sum = std::clamp(static_cast<long long>(m_Score) + points, 0LL,
                                     static_cast<long long>(std::numeric_limits<int>::max()));
    m_Score = static_cast<int>(sum);
}

Co Board::coShowBeforeWin() {
    // The end of the turn waits for this sequence.
    m_MainRW.AddTask();
    m_WinStarted = true;
    co_await WaitForSeconds(kWinLead);
    // A star for every five moves left and one for the rest.
    const long long moves = std::max(m_Moves, 0);
    const long long stars = (moves + kMovesPerStar - 1) / kMovesPerStar;
    const long long flights = std::min<long long>(stars, kMaxStarFlights);
    for (long long i = 0; i < flights; ++i) {
        // The stars spread evenly over the flights, the first ones taking one
        // more when they do not divide; one star per flight up to the cap.
        const long long carried = stars / flights + (i < stars % flights ? 1 : 0);
        m_Moves -= static_cast<int>(std::min<long long>(m_Moves, carried * kMovesPerStar));
        LevelPanel::Current().SetMoves(m_Moves);
        LaunchStar(static_cast<int>(std::min<long long>(carried * LevelPanel::kStarPoints,
                                                        std::numeric_limits<int>::max())));
        co_await WaitForSeconds(kStarInterval);
    }
    co_await WaitForSeconds(kWinTail);
    ShowResult(true);
    m_MainRW.OnTaskComplete();
}

void Board::LaunchStar(int points) {
    // Without a star in flight the points still count, as on landing.
    if (!LevelPanel::Current().LaunchStar(gameObject(), points)) AddScore(points);
}

void Board::ShowWarning(int num) {
    m_LastWarning = num;
    SoundSink::Play(SoundName::Warning);
    if (!m_PopupWarning) return;
    // The picture of ten or of five moves; any other number keeps the last one.
    if (auto* picture = m_PopupWarning->GetComponent<SpriteRenderer>()) {
        if (num == kWarnFew) picture->sprite = "warning_five";
        if (num == kWarnSome) picture->sprite = "warning_ten";
    }
    m_CoWarning.Stop();
    ShowInViewCentre(m_PopupWarning);
    if (Animator* anim = m_PopupWarning->GetComponent<Animator>()) {
        anim->SetTrigger("show");
    } else {
        m_PopupWarning->transform.localScale = Vector3{0.2f, 0.2f, 1};
        Tweens::Scale(m_PopupWarning, 1.f, 0.3f).SetEase(Ease::OutBack);
    }
    m_CoWarning = StartCoroutine(coHideWarning(), "coHideWarning");
}

Co Board::coHideWarning() {
    co_await WaitForSeconds(kWarningSeconds);
    if (!m_PopupWarning) co_return;
    if (Animator* anim = m_PopupWarning->GetComponent<Animator>()) {
        anim->SetTrigger("hide");
        co_return;
    }
    Tween shrink = Tweens::Scale(m_PopupWarning, 0.2f, 0.2f);
    shrink.SetEase(Ease::InBack);
    co_await shrink;
    m_PopupWarning->SetActive(false);
    m_PopupWarning->transform.localScale = Vector3::One();
}
