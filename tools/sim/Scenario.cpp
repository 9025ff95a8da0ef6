/*
 * Plays a board through the engine's shared state: taps go into the input feed, frames run until
 * no work is open, and the result is read out as JSON. The board comes from loading a level or
 * from Attach, and must be there before the waiting and snapshot methods are used. Two degrees of
 * rest matter: Busy covers waiters and falls, Quiet adds the flights that can outlast them. The
 * random source, clock, pools and input are global, so scenarios must follow one another, not
 * overlap.
 */
#include "Scenario.h"

#include "board/Board.h"
#include "board/TileObject.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "scenes/BoardScene.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/SoundManager.h"

#include "pieces/CandyCooldown.h"
#include "play/IngamePanel.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"
#include "play/UIStarBar.h"

using json = nlohmann::ordered_json;

Scenario::Scenario() : m_Log(std::make_unique<LogCapture>()), m_Sounds(std::make_unique<SoundCapture>()) {}

Scenario::~Scenario() {
    // Engine::Reset works on the engine as a whole, so ending a scenario that is merely attached
    // to a board resets it as well.
    m_Sounds.reset();
    m_Log.reset();
    Engine::Reset();
}

bool Scenario::Load(const ScenarioOptions& options, std::string* error) {
    // Read before the scene is touched: when this fails on a second Load, the level in play stays
    // as it was.
    std::optional<MapInfo> map = MapInfo::LoadFromFile(options.levelFile, error);
    if (!map) return false;
    LoadMap(std::make_shared<MapInfo>(std::move(*map)), options);
    return true;
}

void Scenario::LoadMap(std::shared_ptr<MapInfo> map, const ScenarioOptions& options) {
    if (m_Scene) {
        RewindScene();
        // Seeded after the rewind, so that random numbers drawn while the old level is left cannot
        // shift the new one's.
        Random::InitState(options.seed);
    } else {
        Random::InitState(options.seed);
        m_Scene = BoardScene::Build();
        m_Board = m_Scene->m_Board;
        // Kept before the override below replaces it: after a first play with a reduction of 20, a
        // second play without one gets this value, not 20.
        m_SettingsMovesReduction = RemoteSettingsHandler::Instance()->moves_reduction;
    }
    // A play without a reduction of its own has the settings' one, as on a
    // freshly built scene.
    RemoteSettingsHandler::Instance()->moves_reduction = options.movesReduction.value_or(m_SettingsMovesReduction);
    // One frame first, so that everything the scene holds has started (the
    // settings have had their update) before the level is read.
    Engine::Frame();
    // As a level started from the map would be: the in-game panel open and
    // the board taking taps (there is no pre-play popup or tutorial here).
    m_Scene->StartLevel(options.levelNumber, std::move(map), true);
    Settle();
}

// Back to the moment after the scene was built: the level left (its pieces
// home, the board's own sequences stopped with it), every pooled copy on its
// shelf as it was prepared, no sound held, nothing timed still waiting (the
// clock starts again from nought), no press half made.
void Scenario::RewindScene() {
    m_Scene->LeaveLevel();
    Pools::RecallAll();
    if (SoundManager::HasInstance()) SoundManager::Instance()->StopAllSound();
    Sequences::StopAll();
    Tweens::Clear();
    Input::Reset();
    GameObject::FlushDestroyed();
    Time::Reset();
    // Cleared last, so sounds and log lines from leaving the old level stay out of the next
    // snapshot, whose "tap" is null again.
    m_LastTap.reset();
    m_Sounds->played.clear();
    m_Log->Clear();
}

// The waiters listed here and in OpenWork must stay the same, or a turn could be held open by a
// waiter its message does not name.
bool Scenario::Busy() const {
    Board* b = m_Board;
    for (const RoutineWaiter* w : {&b->m_MainRW, &b->m_CreateSpecialRW, &b->m_DestroySpecialRW, &b->m_EndMoveRW,
                                   &b->m_MatchRW, &b->m_NoMoveRW, &b->m_BoostAnimRW, &b->m_FlyerRW})
        if (!w->IsCompleted()) return true;
    for (const auto& column : b->board)
        for (const Tile& t : column)
            if (t.boardObject && t.boardObject->m_Falling) return true;
    return false;
}

bool Scenario::Settle(int maxFrames) {
    // Two frames at least: a tap fed now is seen pressed in the next one.
    Engine::RunFrames(2);
    // Without those two frames Busy could still be false after a fresh tap and the wait would end
    // at once. They come on top of `maxFrames`.
    return Engine::RunUntil([this] { return !Busy(); }, maxFrames);
}

Vector2 Scenario::ScreenPointOf(int x, int y) const {
    Vector2 world = m_Board->GetTilePos(x, y);
    return Camera::main->WorldToScreenPoint(Vector3{world.x, world.y, 0}).xy();
}

bool Scenario::FeedTap(int x, int y) {
    if (!m_Board || !m_Board->InGrid(x, y) || !Camera::main) return false;
    Input::FeedTap(ScreenPointOf(x, y));
    m_LastTap = {x, y};
    return true;
}

// True means the tap was fed, even if the board is still moving when Settle gives up.
bool Scenario::Press(int x, int y) {
    if (!FeedTap(x, y)) return false;
    Settle();
    return true;
}

bool Scenario::Quiet() const {
    if (Busy()) return false;
    // Has is asked first, so a pool that does not exist counts as nothing in flight. With the
    // waiters done but one StarCollect still out, Busy is false and the turn is not quiet yet.
    for (const char* flight : {"StarCollect", "OrderCollect", "OrderCollectFireFly", "Flyer"})
        if (Pools::Has(flight) && Pools::CountSpawned(flight) > 0) return false;
    return true;
}

// With the match waiter at 1 of 2 tasks and three stars out this gives "match 1/2, 3 StarCollect
// out".
std::string Scenario::OpenWork() const {
    std::string out;
    auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    Board* b = m_Board;
    for (const RoutineWaiter* w : {&b->m_MainRW, &b->m_CreateSpecialRW, &b->m_DestroySpecialRW, &b->m_EndMoveRW,
                                   &b->m_MatchRW, &b->m_NoMoveRW, &b->m_BoostAnimRW, &b->m_FlyerRW})
        if (!w->IsCompleted())
            add(w->name + " " + std::to_string(w->GetTaskFinished()) + "/" + std::to_string(w->GetTaskCount()));
    for (const char* flight : {"StarCollect", "OrderCollect", "OrderCollectFireFly", "Flyer"})
        if (Pools::Has(flight) && Pools::CountSpawned(flight) > 0)
            add(std::to_string(Pools::CountSpawned(flight)) + " " + flight + " out");
    return out.empty() ? "nothing" : out;
}

bool Scenario::Ended() const {
    // A decided outcome alone is not the end: m_Playing must be off too. Without a board this is
    // false.
    return m_Board && !m_Board->m_Playing && m_Board->m_Outcome != Board::LevelOutcome::Playing;
}

Scenario::TurnResult Scenario::PlayTurn(int x, int y, int maxFrames) {
    if (!FeedTap(x, y)) return TurnResult::Refused;
    // The press is seen in the next frame and released in the one after.
    Engine::RunFrames(2);
    // Played means the board became quiet, not that the tap hit a group: a tap that starts nothing
    // ends here as well.
    if (Engine::RunUntil([this] { return Quiet(); }, maxFrames)) return TurnResult::Played;
    Log::Error("Scenario: the turn of the tap on " + std::to_string(x) + "," + std::to_string(y) +
               " has not ended after " + std::to_string(maxFrames) + " frames; still open: " + OpenWork());
    return TurnResult::Stuck;
}

Scenario::TurnResult Scenario::PlayBoost(BOOSTER_TYPE type, int x, int y, std::optional<std::pair<int, int>> second,
                                         int maxFrames) {
    if (!m_Board || !m_Board->InGrid(x, y) || type == BOOSTER_TYPE::NONE) return TurnResult::Refused;
    // Checked before the booster is armed, so a refused swap leaves the board as it was.
    if (type == BOOSTER_TYPE::SWAP && (!second || !m_Board->InGrid(second->first, second->second)))
        return TurnResult::Refused;
    m_Board->m_IsBoostSelecting = true;
    m_Board->m_BoostSelecting = type;
    m_Board->t1Swap = m_Board->t2Swap = nullptr;
    FeedTap(x, y);
    Engine::RunFrames(2);
    if (type == BOOSTER_TYPE::SWAP) {
        // The first tap has had its press and release frames by now, so the board gets two taps
        // rather than one.
        FeedTap(second->first, second->second);
        Engine::RunFrames(2);
    }
    // The second tap of a swap has overwritten this; the snapshot's "tap" is to name the first
    // cell.
    m_LastTap = {x, y};
    const bool ended = Engine::RunUntil([this] { return Quiet(); }, maxFrames);
    // A booster that found nothing to act on stays armed, as on the board;
    // the scenario's next step is a plain tap again.
    m_Board->m_IsBoostSelecting = false;
    m_Board->m_BoostSelecting = BOOSTER_TYPE::NONE;
    m_Board->t1Swap = m_Board->t2Swap = nullptr;
    // The booster is disarmed before this test, so a stuck turn leaves none armed either.
    if (ended) return TurnResult::Played;
    Log::Error("Scenario: the booster " + std::string(EnumName(type)) + " on " + std::to_string(x) + "," +
               std::to_string(y) + " has not ended after " + std::to_string(maxFrames) +
               " frames; still open: " + OpenWork());
    return TurnResult::Stuck;
}

int Scenario::TappableGroupSize(int x, int y) {
    CellList scratch;
    return BoardRules::TappableGroupSize(m_Board->Snapshot(), CellRef{int8_t(x), int8_t(y)}, scratch);
}

// The largest group a tap would play, the first of equal ones (x outer, y inner).
std::optional<std::pair<int, int>> Scenario::ChooseAutoplayTap() {
    if (!m_Board) return std::nullopt;
    const BoardState state = m_Board->Snapshot();
    CellList scratch;
    std::optional<std::pair<int, int>> best;
    int bestSize = 0;
    for (int x = 0; x < state.Width(); ++x)
        for (int y = 0; y < state.Height(); ++y) {
            const int n = BoardRules::TappableGroupSize(state, CellRef{int8_t(x), int8_t(y)}, scratch);
            // Strictly greater, starting from 0: with sizes 2 at (0,0), 5 at (1,3) and 5 at (4,0)
            // the tap is (1,3), and when no cell has a group there is no tap.
            if (n > bestSize) {
                bestSize = n;
                best = std::make_pair(x, y);
            }
        }
    return best;
}

json Scenario::BoardJson(Board& board) {
    json out = json::object();
    out["moves"] = board.m_Moves;
    out["score"] = board.m_Score;
    int stars = 0;
    // Stars and goals are read from the in-game panel, not from `board`, so the panel must be
    // showing the board passed in. Without a star bar the stars are 0.
    if (UIStarBar* bar = LevelStarBar()) stars = bar->GetStar();
    out["stars"] = stars;
    out["outcome"] = board.m_Outcome == Board::LevelOutcome::Won    ? "won"
                     : board.m_Outcome == Board::LevelOutcome::Lost ? "lost"
                                                                    : "playing";

    json goals = json::array();
    auto goal = [&](const MapObject& kind, int remaining) {
        goals.push_back({{"id", EnumValue(kind.m_ID)},
                         {"color", EnumValue(kind.m_Color)},
                         {"special", EnumValue(kind.m_SpecialType)},
                         {"upper", EnumValue(kind.m_UpperType)},
                         {"hp", kind.m_HP},
                         {"remaining", remaining}});
    };
    for (UIOrderItem* item : UIOrder::Instance()->m_ListUIOrderItem)
        if (item && item->m_MapObject) goal(*item->m_MapObject, item->m_Quantity);
    out["goals"] = goals;

    json cells = json::array();
    for (int x = 0; x < board.m_BoardWidth; ++x)
        for (int y = 0; y < board.m_BoardHeight; ++y) {
            const Tile& t = board.At(x, y);
            json cell{{"x", x}, {"y", y}, {"enabled", t.IsEnable}};
            cell["upper"] = t.tileObject ? EnumValue(t.tileObject->m_UpperType) : 0;
            cell["bottom"] = t.tileObject ? EnumValue(t.tileObject->m_BottomType) : 0;
            // Stays null for an empty cell and for a piece without a map object.
            json piece = nullptr;
            if (t.boardObject && t.boardObject->m_MapObject) {
                const MapObject& m = *t.boardObject->m_MapObject;
                piece = {{"id", EnumValue(m.m_ID)},
                         {"color", EnumValue(m.m_Color)},
                         {"hp", m.m_HP},
                         {"special", EnumValue(m.m_SpecialType)},
                         {"mark", EnumValue(t.boardObject->GetNextSpecial())}};
                if (auto* cooldown = dynamic_cast<CandyCooldown*>(t.boardObject))
                    piece["cooldown"] = cooldown->m_Cooldown;
            }
            cell["piece"] = piece;
            cells.push_back(std::move(cell));
        }
    out["cells"] = cells;
    return out;
}

json Scenario::Snapshot() {
    json out = json::object();
    out["tap"] = m_LastTap ? json::array({m_LastTap->first, m_LastTap->second}) : json(nullptr);
    out.update(BoardJson(*m_Board));
    out["sounds"] = m_Sounds->Names();
    // Sounds, warning and log are emptied as they are read, so take one snapshot per step: a
    // second one straight after would show none of them.
    m_Sounds->played.clear();
    out["warning"] = m_Board->m_LastWarning ? json(m_Board->m_LastWarning) : json(nullptr);
    m_Board->m_LastWarning = 0;
    out["log"] = m_Log->lines;
    m_Log->Clear();
    return out;
}
