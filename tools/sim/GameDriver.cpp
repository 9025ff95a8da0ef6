/*
 * Plays the game from short text actions on a clock of its own and answers each with a JSON line
 * describing what a player would then see. Parse turns text into an Action; Do carries it out,
 * runs frames until nothing is moving and returns the State. Start must succeed before Do, since
 * nearly everything reads the scene that Build creates. Sounds, analytics events and log lines
 * pile up in captures while frames run and are emptied when State reports them. A restart repeats
 * TearDown and Build but keeps the clock, the options and the course of the random numbers.
 */
#include "GameDriver.h"

#include "services/LocalAdNetwork.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>

#include "Scenario.h"
#include "board/Board.h"
#include "level/LevelTypes.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SqliteStore.h"
#include "platform/UI.h"
#include "play/ButtonBooster.h"
#include "play/TutorialManager.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "progress/TimeRefillUnit.h"
#include "scenes/BoardScene.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/LevelSelectButton.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/PlayScene.h"
#include "ui/PopupHeart.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIPopup.h"

using json = nlohmann::ordered_json;

namespace {
// Frame moves the clock and the engine by this same fixed amount, so a run does not depend on how
// fast the machine is.
constexpr float kStep = 1.f / 60.f;
constexpr int kMinFrames = 3;  // a fed press is seen in the next frame and released in the one after

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    // The last non-blank is inclusive, hence the + 1: "  tap " has b = 2 and its last letter at 4,
    // which gives length 3. That search cannot fail, as b already found a character.
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Every active button under `root`, depth first in child order.
void CollectButtons(GameObject* root, std::vector<Button*>& out) {
    // An inactive object hides everything below it, so the whole branch is left out. A button's
    // own children are still searched.
    if (!root->activeInHierarchy()) return;
    if (auto* b = root->GetComponent<Button>()) out.push_back(b);
    for (const auto& child : root->children()) CollectButtons(child.get(), out);
}

// A ButtonOperation's name goes before a UIButton's. A button with neither gives an empty name,
// which Pressables leaves out, so it can be neither listed nor pressed.
std::string NameOf(Button* button) {
    if (auto* op = button->gameObject()->GetComponent<ButtonOperation>()) return op->m_Name;
    if (auto* generic = button->gameObject()->GetComponent<UIButton>()) return ToString(generic->m_ButtonName);
    return {};
}
}  // namespace

// ------------------------------------------------------------------ actions

std::optional<GameDriver::Action> GameDriver::Parse(const std::string& text, std::string* error) {
    // The verb ends at the first space and the rest, trimmed, is the argument: "tap 3, 4" gives
    // "tap" and "3, 4". Only the form and fixed ranges are checked here; whether a button or board
    // is there is decided in Do, when the action runs. `error` may be null.
    const std::string t = Trimmed(text);
    const auto space = t.find(' ');
    const std::string verb = t.substr(0, space);
    const std::string arg = space == std::string::npos ? std::string() : Trimmed(t.substr(space + 1));
    Action a;
    a.text = t;
    auto fail = [&](const std::string& why) -> std::optional<Action> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto number = [&](double& out) {
        // The form is checked before the conversion because stod alone would also take signs,
        // exponents and trailing text. "2.5" and "10" pass; "-1", "1e3" and ".5" do not.
        static const std::regex form("[0-9]+(\\.[0-9]+)?");
        if (!std::regex_match(arg, form)) return false;
        out = std::stod(arg);
        return out <= 100000 * 24 * 3600.0;
    };
    auto whole = [&](int& out, int lo, int hi) {
        // Six digits at most always fit an int, so stoi cannot throw here. Both limits are
        // inclusive.
        static const std::regex form("[0-9]{1,6}");
        if (!std::regex_match(arg, form)) return false;
        out = std::stoi(arg);
        return out >= lo && out <= hi;
    };
    if (verb == "wait" || verb == "clock") {
        a.kind = verb == "wait" ? Kind::Wait : Kind::Clock;
        if (!number(a.seconds))
            return fail("action '" + t + "': expected " + verb + " SECONDS (such as " + verb + " 2.5)");
    } else if (verb == "press") {
        a.kind = Kind::Press;
        a.name = arg;
        if (arg.empty() || arg.find(' ') != std::string::npos)
            return fail("action '" + t + "': expected press NAME (such as press ButtonStart)");
    } else if (verb == "tap") {
        a.kind = Kind::Tap;
        static const std::regex form("([0-9]+)\\s*,\\s*([0-9]+)");
        std::smatch m;
        if (!std::regex_match(arg, m, form)) return fail("action '" + t + "': expected tap X,Y (such as tap 3,4)");
        // More digits than any board has cells is off the board, not a number to convert.
        auto coordinate = [](const std::string& digits) {
            return digits.size() > 6 ? kMapColumns + kMapRows : std::stoi(digits);
        };
        a.x = coordinate(m[1]);
        a.y = coordinate(m[2]);
        // Only the upper limits need a check, since the pattern admits no minus sign.
        if (a.x >= kMapColumns || a.y >= kMapRows)
            return fail("action '" + t + "': cell " + arg + " is off the board (columns 0-" +
                        std::to_string(kMapColumns - 1) + ", rows 0-" + std::to_string(kMapRows - 1) + ")");
    } else if (verb == "autoplay") {
        a.kind = Kind::Autoplay;
        if (!whole(a.count, 0, 100000)) return fail("action '" + t + "': expected autoplay N (such as autoplay 20)");
    } else if (verb == "level") {
        a.kind = Kind::Level;
        if (!whole(a.count, 1, GlobalConfig::MAX_LEVEL))
            return fail("action '" + t + "': expected level N with N from 1 to " +
                        std::to_string(GlobalConfig::MAX_LEVEL));
    } else if (verb == "back" || verb == "restart") {
        a.kind = verb == "back" ? Kind::Back : Kind::Restart;
        if (!arg.empty()) return fail("action '" + t + "': " + verb + " takes nothing after it");
    } else {
        return fail("unknown action '" + t + "' (wait, clock, press, tap, autoplay, back, level, restart)");
    }
    return a;
}

// ------------------------------------------------------------------ the run

Device::Clock::time_point GameDriver::StartMoment() {
    // Noon on the first of March 2030, local time: far from any change of
    // clocks, and the same every run.
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 2 is March. The -1 for tm_isdst below
    // leaves it to mktime to find out whether summer time applies.
    tm.tm_year = 2030 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return Device::Clock::from_time_t(std::mktime(&tm));
}

GameDriver::GameDriver() = default;

// Also right after a Start that failed or never ran: without a scene TearDown returns at once.
GameDriver::~GameDriver() { TearDown(); }

bool GameDriver::Start(const Options& options, std::string* error) {
    m_Options = options;
    std::string problem;
    if (!DataDir::Init(options.dataDir, &problem)) {
        if (error) *error = problem;
        return false;
    }
    if (!options.mapsDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.mapsDir, ec)) {
            if (error) *error = "the level folder " + options.mapsDir + " is not a folder";
            return false;
        }
    }
    // Clock and seed are set here and not in Build, so start-up already runs on them, while a
    // restart goes on from the present moment instead of jumping back to the first.
    m_Now = StartMoment();
    Device::SetNowOverride([this] { return m_Now; });
    Random::InitState(options.seed);
    Build();
    return true;
}

void GameDriver::Build() {
    // The captures come first, so that messages from opening the store and building the scene are
    // caught as well.
    m_Log = std::make_unique<LogCapture>();
    m_Sounds = std::make_unique<SoundCapture>();
    m_Events = std::make_unique<AnalyticsCapture>();
    auto store = SqliteStore::OpenOrRecover(DataDir::StorePath());
    if (!store->IsPersistent())
        Log::Error("The progress file " + DataDir::StorePath() + " cannot be used; progress is kept in memory only");
    // The store, the level folder and the network state are all in place before BuildGameScene, so
    // the scene starts with this run's settings and not with those left from before.
    PlayerPrefs::Set(std::move(store));
    GameManager::mapsArchivePath = m_Options.mapsDir;
    // The network is there unless the run says otherwise, whatever the machine has.
    Device::SetNetworkReachable(!m_Options.offline);
    LaunchOptions launch;
    launch.adsNone = m_Options.adsNone;
    launch.offline = m_Options.offline;
    m_Scene = std::make_unique<GameScene>(BuildGameScene(launch));
    m_Player = std::make_unique<Scenario>();
    // Needs both the scene and the player, which Idle reads. The captures are cleared only
    // afterwards, because start-up goes on talking while these frames run.
    RunUntilIdle();
    // What start-up said is not part of the first action.
    m_Log->Clear();
    m_Sounds->played.clear();
    m_Events->events.clear();
    m_NoInternetSeen = false;
}

void GameDriver::TearDown() {
    // The scene stands for the whole built game: without it there is nothing to end, so a second
    // call does nothing.
    if (!m_Scene) return;
    m_Player.reset();  // ends every object and sequence
    Engine::Reset();
    m_Scene.reset();
    // Comes after the scene is gone, so anything the scene's objects still save while they end has
    // a store to go to. The settings that follow are global and would otherwise carry over into
    // the next game in the same process.
    PlayerPrefs::Set(nullptr);  // the store is closed as the game closes it
    GameManager::mapsArchivePath.clear();
    Device::ResetNetworkReachable();
    LocalAds::SetNoFill(false);
    // The captures go last, so they are still there for whatever is said while the game ends.
    m_Events.reset();
    m_Sounds.reset();
    m_Log.reset();
}

void GameDriver::Frame() {
    // The clock moves before the engine, so code run in this frame already sees the new time.
    m_Now += std::chrono::duration_cast<Device::Clock::duration>(std::chrono::duration<double>(kStep));
    Engine::Frame(kStep);
    // Looked at in every frame because the notice can be gone again by the time State is made; the
    // flag keeps it until then.
    if (GameObject* notice = m_Scene->playScene->m_NoInternet; notice && notice->activeInHierarchy())
        m_NoInternetSeen = true;
}

void GameDriver::RunSeconds(double seconds) {
    // Rounds to the nearest frame: 2.5 seconds give 150 frames and 0.005 seconds give none. The
    // float step is a little more than a sixtieth, so 2.5 / kStep falls just below 150 and cutting
    // off the fraction would lose a frame.
    const int frames = int(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) Frame();
}

void GameDriver::RunUntilIdle() {
    const int cap = int(kIdleCap / kStep);
    int i = 0;
    // These frames run without asking Idle, because input fed just before has not reached the game
    // yet and everything would still look quiet. They count toward the cap. Reaching the cap is no
    // error: the caller simply goes on with the state as it is.
    for (; i < kMinFrames; ++i) Frame();
    for (; i < cap && !Idle(); ++i) Frame();
}

// Null whenever no level is being played, even if a board scene exists. Callers use it as the test
// for being on the board.
Board* GameDriver::PlayingBoard() const {
    BoardScene* scene = m_Scene ? BoardScene::Current() : nullptr;
    return scene && scene->playing() ? scene->m_Board : nullptr;
}

TutorialManager* GameDriver::Tutorial() const {
    GameManager* gm = GameManager::Existing();
    return gm ? gm->m_TutorialManager : nullptr;
}

json GameDriver::TutorialJson() {
    // Null while no step shows or waits; else the step on screen (null
    // during the moment before a follow-up), the step that is waiting, the
    // current step, the pre-boost state, the cells that take a tap and
    // whether the goals explanation's panel is up.
    TutorialManager* tutorial = Tutorial();
    Board* board = PlayingBoard();
    if (!tutorial || !board || !board->m_DoTutorial) return nullptr;
    const int shown = tutorial->ShownStep(), pending = tutorial->PendingStep();
    if (shown < 0 && pending < 0) return nullptr;
    json t = json::object();
    // Steps count from 0 and a negative number means none, so the test is >= 0. Both branches are
    // json values so that a number and null can share one expression.
    t["shown"] = shown >= 0 ? json(shown) : json(nullptr);
    t["pending"] = pending >= 0 ? json(pending) : json(nullptr);
    t["step"] = tutorial->GetCurrentI();
    t["booster"] = tutorial->tut10State;
    json cells = json::array();
    for (auto [x, y] : tutorial->AllowedCells()) cells.push_back(json::array({x, y}));
    t["cells"] = cells;
    GameObject* panel = m_Scene->playScene->m_PanelTut1;
    t["panel"] = panel && panel->activeInHierarchy();
    return t;
}

UIPopup* GameDriver::TopPopup() const {
    const auto& open = m_Scene->playScene->m_ListPopupOpening;
    // The list is in opening order and its last entry counts as the top one.
    return open.empty() ? nullptr : open.back();
}

bool GameDriver::Idle() {
    PlayScene* play = m_Scene->playScene;
    if (play->FlowRunning()) return false;
    // A break card or a video on screen plays out, as a player would watch
    // it, and what it pays arrives a moment after it closes.
    if (LocalAdScreen::FullScreen()) {
        // Set again in every frame that shows the ad, so the countdown starts only once it has
        // closed. Each later call of Idle takes one off, which makes Idle more than a question: it
        // should be asked once per frame, as RunUntilIdle does, or the wait gets shorter.
        m_AdTailFrames = kAdTailFrames;
        return false;
    }
    if (m_AdTailFrames > 0) {
        --m_AdTailFrames;
        return false;
    }
    if (Board* board = PlayingBoard()) {
        // Attached anew at each check, since a different level may have come up since the last
        // one.
        m_Player->Attach(board);
        if (!m_Player->Quiet()) return false;
        // The pre-boost coming in after the reminder.
        if (board->m_Playing && !board->m_IsSetupBoost && !board->m_DoTutorial) return false;
    }
    // A tutorial step about to show after its delay.
    if (TutorialManager* tutorial = Tutorial(); tutorial && tutorial->Pending()) return false;
    for (UIPopup* popup : play->m_ListUIPopup) {
        GameObject* g = popup->gameObject();
        // Closed popups stay in this list as inactive objects and must not hold up the run. The
        // main menu is exempt from the animation test below, so it counts as settled in any
        // animation state.
        if (!g->activeSelf()) continue;
        if (Animator* anim = g->GetComponent<Animator>(); anim && anim->enabled() &&
                                                          popup->m_PopUpName != PopupName::PopupMainMenu &&
                                                          anim->GetCurrentStateName() != "Open")
            return false;  // opening or closing
        // A clicked heart popup counts as busy until the flag is taken back, even when its
        // animation is over.
        if (auto* heart = g->GetComponent<PopupHeart>(); heart && heart->clicked) return false;
    }
    return true;
}

std::vector<GameDriver::Pressable> GameDriver::Pressables() {
    std::vector<Pressable> out;
    UIPopup* top = TopPopup();
    // With no popup open, the map's own buttons (its top bar) while it shows.
    GameObject* map = m_Scene->playScene->mapScene;
    GameObject* mapBar = !top && map && map->activeInHierarchy() ? map->Find("MapHud") : nullptr;
    if (!top && !mapBar) return out;
    // Counts how often each name has come up, so buttons sharing a name stay apart: three called
    // ButtonStart are listed as ButtonStart, ButtonStart#2 and ButtonStart#3, in the order they
    // are found.
    std::map<std::string, int> seen;
    auto add = [&](std::string name, std::function<void()> press) {
        if (name.empty()) return;
        const int n = ++seen[name];
        out.push_back({n == 1 ? name : name + "#" + std::to_string(n), std::move(press)});
    };
    std::vector<Button*> buttons;
    // Only the top popup is searched; the buttons of popups beneath it are covered and cannot be
    // pressed. The press functions hold plain pointers to the buttons, so a list must be used at
    // once and collected afresh after any frame.
    CollectButtons(top ? top->gameObject() : mapBar, buttons);
    for (Button* b : buttons)
        if (b->IsInteractable()) add(NameOf(b), [b] { b->Click(); });
    // The booster buttons stand under the board, outside the interface: one
    // counts while the board takes input and the button has something to do
    // (a booster to arm or cancel, or the boost offer open).
    Board* board = PlayingBoard();
    // The goals explanation's panel lies over the whole screen with its button.
    if (GameObject* panel = m_Scene->playScene->m_PanelTut1; panel && panel->activeInHierarchy()) {
        std::vector<Button*> own;
        CollectButtons(panel, own);
        for (Button* b : own)
            if (b->IsInteractable()) add(NameOf(b), [b] { b->Click(); });
    }
    // The booster tutorial points at the pre-boost button before input opens.
    TutorialManager* tutorial = Tutorial();
    if (board && board->m_DoTutorial && tutorial && tutorial->DoingBoosterTutorial() && board->m_ButtonPreboost &&
        board->m_ButtonPreboost->activeInHierarchy()) {
        auto* button = board->m_ButtonPreboost->GetComponent<ButtonBooster>();
        auto* op = board->m_ButtonPreboost->GetComponent<ButtonOperation>();
        if (button && op) add(op->m_Name, [button] { button->Press(); });
    }
    if (board && board->IsNormalInputOpen()) {
        for (GameObject* g : {board->m_ButtonPreboost, board->m_ButtonBoost}) {
            if (!g || !g->activeInHierarchy()) continue;
            auto* button = g->GetComponent<ButtonBooster>();
            auto* op = g->GetComponent<ButtonOperation>();
            if (!button || !op) continue;
            if (button->Shown() == BOOSTER_TYPE::NONE && !button->IsOfferOpen() && !board->m_IsBoostSelecting) continue;
            add(op->m_Name, [button] { button->Press(); });
        }
    }
    return out;
}

// Lists by the same rules that a press action goes by, so a name reported in one state line is
// accepted by the next action if no frame runs in between.
std::vector<std::string> GameDriver::PressableButtons() {
    std::vector<std::string> names;
    for (const Pressable& p : Pressables()) names.push_back(p.name);
    return names;
}

// Reports the buttons along with the message, so the caller sees what could have been pressed. The
// captures are left alone: sounds, events and log lines gathered so far appear in the next State.
GameDriver::Result GameDriver::Failure(const std::string& message) {
    Result r;
    r.failed = true;
    r.line["error"] = message;
    r.line["buttons"] = PressableButtons();
    return r;
}

GameDriver::Result GameDriver::Do(const Action& a) {
    PlayScene* play = m_Scene->playScene;
    switch (a.kind) {
        // RunUntilIdle follows at the end of Do, so even "wait 0" runs at least kMinFrames frames.
        case Kind::Wait: RunSeconds(a.seconds); break;
        case Kind::Clock:
            // Moves time without running frames: after "clock 1800" the next frame finds itself
            // half an hour later, with animations and sequences where they were. A wait of the
            // same length would play them through.
            m_Now += std::chrono::duration_cast<Device::Clock::duration>(std::chrono::duration<double>(a.seconds));
            break;
        case Kind::Press: {
            // The press is copied out and called after the loop, because the list lives only as
            // long as the loop and a press may change the very buttons it was made from.
            std::function<void()> chosen;
            for (Pressable& p : Pressables())
                if (p.name == a.name) chosen = p.press;
            if (!chosen) return Failure("no button " + a.name + " can be pressed now");
            chosen();
            break;
        }
        case Kind::Tap: {
            Board* board = PlayingBoard();
            if (!board) return Failure("no board to tap: no level is on the screen");
            m_Player->Attach(board);
            // Only feeds the tap; the frames that deliver it and play out its effects come from
            // RunUntilIdle after the switch.
            m_Player->FeedTap(a.x, a.y);
            break;
        }
        case Kind::Autoplay: {
            Board* board = PlayingBoard();
            if (!board) return Failure("no board to play: no level is on the screen");
            m_Player->Attach(board);
            // The count is an upper limit. Each round first lets the board settle, then ends the
            // action early, without failure, when play is over, input is closed or no cell can be
            // chosen. A tutorial step that is followed uses up one of the N taps.
            for (int i = 0; i < a.count; ++i) {
                RunUntilIdle();
                if (!play->m_Playing) break;
                // A tutorial step is followed as a player follows the hand.
                TutorialManager* tutorial = Tutorial();
                if (!board->IsNormalInputOpen() && board->m_DoTutorial && tutorial) {
                    auto pointed = tutorial->PointedCell();
                    if (!pointed) break;
                    m_Player->FeedTap(pointed->first, pointed->second);
                    for (int f = 0; f < kMinFrames; ++f) Frame();
                    continue;
                }
                if (!board->IsNormalInputOpen()) break;
                auto cell = m_Player->ChooseAutoplayTap();
                if (!cell) break;
                m_Player->FeedTap(cell->first, cell->second);
                for (int f = 0; f < kMinFrames; ++f) Frame();
            }
            break;
        }
        case Kind::Back:
            Input::FeedKey(KeyCode::Escape, true);
            // The key needs a frame in which it is down; pressed and released between two frames
            // it could pass unseen.
            Frame();
            Input::FeedKey(KeyCode::Escape, false);
            break;
        case Kind::Level: {
            GameManager* gm = GameManager::Instance();
            PlayerInfo::SetCurrentLevel(a.count);
            // The saved level and the one held by the live PlayerInfo object are changed together,
            // so the two do not disagree for the rest of the run.
            if (gm->m_PlayerInfo) gm->m_PlayerInfo->m_CurrentLevel = a.count;
            play->RefreshLevelLabel();
            // With a level on the board there is no map to press it on: it is
            // offered over the board, as before.
            if (PlayingBoard()) {
                play->OnLetGo(a.count);
                break;
            }
            std::string problem;
            if (!PressOnMap(a.count, &problem)) return Failure(problem);
            break;
        }
        case Kind::Restart:
            // Build opens the store at the same path with the same options, so progress saved in
            // the file is there again, as after closing and reopening the game. `play` belongs to
            // the scene ended here and must not be used after this; State fetches its own.
            TearDown();
            Build();
            break;
    }
    RunUntilIdle();
    Result r;
    r.line = State(a.text);
    return r;
}

bool GameDriver::PressOnMap(int level, std::string* problem) {
    // Goes the way a player would: uncover the map, scroll to the level, tap its button. Success
    // means the level's info popup is open, not that the level started. `problem` is written
    // without a null test, so it must point to a string.
    PlayScene* play = m_Scene->playScene;
    LevelSelectButtonSpawner* map = LevelSelectButtonSpawner::Instance();
    if (!map || !play->mapScene) {
        *problem = "there is no map to choose level " + std::to_string(level) + " on";
        return false;
    }
    // What covers the map goes first, as a player closes it.
    for (UIPopup* p : std::vector<UIPopup*>(play->m_ListPopupOpening)) play->HidePopup(p->m_PopUpName);
    if (!play->mapScene->activeSelf()) {
        map->walkOnShow = false;  // the level is chosen from here, not walked to
        if (play->canvasScaler) play->canvasScaler->FitByWidth();
        play->mapScene->SetActive(true);
    }
    // Lets the closing popups and the map come to rest before the buttons are read.
    RunUntilIdle();
    // The level was made the current one: its button opens.
    map->ReadProgress();
    map->RefreshDisPlayActiveButtons();
    map->ScrollToLevel(level);
    // The scroll gets a frame before the button is looked up, as the tap is aimed at where the
    // camera shows the button at that moment.
    Frame();
    LevelSelectButton* button = map->ActiveButtonOf(level);
    if (!button || !map->mapCamera) {
        *problem = "level " + std::to_string(level) + " has no button on the map";
        return false;
    }
    // A finger on the middle of the button.
    const Vector3 screen = map->mapCamera->WorldToScreenPoint(button->transform().position());
    Input::FeedTap({screen.x, screen.y});
    for (int f = 0; f < kMinFrames; ++f) Frame();
    if (!play->IsOpen(PopupName::PopupLevelInfo)) {
        *problem = "pressing level " + std::to_string(level) + "'s button on the map opened nothing";
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ the state line

json GameDriver::State(const std::string& action) {
    // Keys appear in the order they are set, because json is the ordered kind here. Making the
    // line also empties the captures and the notice flag, so it should be made once per action; a
    // second call would report no sounds, events or log.
    PlayScene* play = m_Scene->playScene;
    GameManager* gm = GameManager::Instance();
    json out = json::object();
    out["action"] = action;
    const bool onBoard = PlayingBoard() != nullptr;
    // The board goes before the map: while a level is played the scene is "board" even if the map
    // object is active too.
    out["scene"] = onBoard ? "board" : (play->mapScene && play->mapScene->activeSelf() ? "map" : "home");
    json popups = json::array();
    for (UIPopup* p : play->m_ListPopupOpening) popups.push_back(ToString(p->m_PopUpName));
    out["popups"] = popups;
    out["buttons"] = PressableButtons();
    out["level"] = play->CurrentLevel();
    const int unlocked = PlayerInfo::GetMaxLevelUnlock();
    out["unlocked"] = unlocked;
    out["lives"] = gm->GetCurrentLife();
    out["lives_timer"] = gm->m_LifeRefillCounter->GetTimeToNextAdd(2, "FULL").value_or("");
    json stars = json::object();
    // The level action can set a current level beyond the unlocked ones, so the larger of the two
    // ends the loop: with 5 unlocked and level 12 current, 1 to 12 are looked up. Levels without
    // stars are left out.
    for (int level = 1; level <= std::max(unlocked, play->CurrentLevel()); ++level)
        if (int n = PlayerInfo::GetStarNumberLevel(KeyString::StarKey(level)); n > 0) stars[std::to_string(level)] = n;
    out["stars"] = stars;
    // Where the map stands (null while it is not shown).
    LevelSelectButtonSpawner* map = LevelSelectButtonSpawner::Instance();
    if (map && play->mapScene && play->mapScene->activeInHierarchy() && map->mapCamera) {
        const auto [first, last] = map->VisibleLevels();
        // Three decimals are enough to tell where the map stands and keep float noise out of the
        // line: 12.34567 becomes 12.346.
        const double y = std::round(double(map->mapCamera->transform().position().y) * 1000) / 1000;
        out["map"] = {{"camera_y", y},
                      {"visible_levels", json::array({first, last})},
                      {"avatar_level", map->avatarLevel},
                      {"avatar_moving", map->avatarMoving}};
    } else {
        out["map"] = nullptr;
    }
    out["boosters"] = {{"preboost", json::array({std::string(EnumName(gm->HeldPreboost())), gm->PreboostUses()})},
                       {"boost", json::array({std::string(EnumName(gm->HeldBoost())), gm->BoostUses()})}};
    Board* board = PlayingBoard();
    if (board && board->m_IsBoostSelecting && board->m_BoostSelecting != BOOSTER_TYPE::NONE)
        out["armed"] = std::string(EnumName(board->m_BoostSelecting));
    else
        out["armed"] = nullptr;
    out["tutorial"] = TutorialJson();
    if (board) {
        json b = json::object();
        b["level"] = board->m_CurrentLevel;
        // Merges the board's own fields in after "level", all in one flat object; a key present in
        // both would take the value from BoardJson.
        b.update(Scenario::BoardJson(*board));
        out["board"] = b;
    } else {
        out["board"] = nullptr;
    }
    // The notices that showed during the action (the flow waits them out).
    out["notices"] = m_NoInternetSeen ? json::array({"no_internet"}) : json::array();
    // Cleared once reported, so a notice belongs to the action during which it showed. One still
    // on the screen sets the flag again in the next frame.
    m_NoInternetSeen = false;
    out["sounds"] = m_Sounds->Names();
    m_Sounds->played.clear();
    json events = json::array();
    for (const AnalyticsCapture::Event& e : m_Events->events) {
        json params = json::object();
        for (const auto& [k, v] : e.parameters) params[k] = v;
        events.push_back({{"name", e.name}, {"params", params}});
    }
    m_Events->events.clear();
    out["events"] = events;
    out["log"] = m_Log->lines;
    // Cleared at the very end, so what the calls above may log while the line is made is either in
    // this line or dropped, and the next action starts empty.
    m_Log->Clear();
    return out;
}
