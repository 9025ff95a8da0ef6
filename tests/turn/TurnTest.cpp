// One tap, end to end: what a move earns and moves, what is refused, the
// turn lock, the warnings, the outcome and the win sequence's star flights.
#include "TurnFixture.h"

#include <algorithm>
#include <limits>

#include "pieces/Candy.h"
#include "pieces/CandyCooldown.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "play/StarCollect.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

// ------------------------------------------------------------------ a move

TEST_F(TurnTest, PairBreaksThePiecesAboveFallAndNewOnesEnterFromTheTop) {
    Board* b = Load("pair.json");
    BoardObject* blue = PieceAt(0, 2);
    BoardObject* yellow = PieceAt(1, 1);

    Tap(0, 0);

    // 80 a piece for the group at the tap, and 80 more as each piece leaves.
    EXPECT_EQ(b->m_Score, 2 * 80 + 2 * 80);
    EXPECT_EQ(b->m_Moves, 19);
    // The blue candy fell from row 2 to row 0, on its cell's centre.
    EXPECT_EQ(PieceAt(0, 0), blue);
    EXPECT_EQ(blue->m_MapObject->m_Y, 0);
    EXPECT_NEAR(blue->transform().position().y, b->At(0, 0).Position.y, 1e-4);
    // Two new candies came in from the top, in the level's only spawn colour.
    EXPECT_EQ(ColourAt(0, 1), OBJECT_COLOR::PURPLE);
    EXPECT_EQ(ColourAt(0, 2), OBJECT_COLOR::PURPLE);
    EXPECT_NE(PieceAt(0, 1), PieceAt(0, 2));
    // The other group stands untouched.
    EXPECT_EQ(PieceAt(1, 1), yellow);
    EXPECT_TRUE(Has(Sounds(), "CandyBreak"));
    ExpectNoWaiterHeld(*b);
}

// A large group leaves one special on the tapped cell; the rest refill.
TEST_F(TurnTest, LargeGroupBecomesOneSpecialOnTheTappedCell) {
    Board* b = Load("pair.json");
    // Paint the whole corner red: a group of nine makes a bomb.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) PieceAt(x, y)->m_MapObject->m_Color = OBJECT_COLOR::RED;
    b->UpdateCandyIcon();

    // Tapped on the bottom row, where the special stays once the board settles.
    Tap(1, 0);

    ASSERT_TRUE(PieceAt(1, 0) && PieceAt(1, 0)->m_MapObject);
    EXPECT_EQ(PieceAt(1, 0)->m_MapObject->m_ID, OBJECT_ID::SPECIAL_CANDY);
    EXPECT_EQ(PieceAt(1, 0)->m_MapObject->m_SpecialType, OBJECT_SPECIAL_TYPE::BOMB);
    EXPECT_EQ(PieceAt(1, 0)->m_MapObject->m_Color, OBJECT_COLOR::NONE);
    // Eight cells took new candies (the bomb stands on the ninth).
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 0) {
                EXPECT_EQ(ColourAt(x, y), OBJECT_COLOR::PURPLE) << x << "," << y;
            }
    EXPECT_EQ(b->m_Moves, 19);
    EXPECT_EQ(b->m_Score, 9 * 80 + 9 * 80);
    ExpectNoWaiterHeld(*b);
}

// --------------------------------------------------------------- refusals

struct Refusal {
    const char* what;
    int x, y;
    bool sounds;  // answered with the refusal sound
};

class RefusedTapTest : public TurnTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedTapTest, UsesNoMoveEarnsNothingAndHoldsNoWaiter) {
    const Refusal& c = GetParam();
    Board* b = Load("refusals.json");
    std::vector<BoardObject*> before;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) before.push_back(PieceAt(x, y));
    const int goal = UIOrder::Instance()->m_ListUIOrderItem[0]->m_Quantity;

    Tap(c.x, c.y);

    EXPECT_EQ(b->m_Moves, 20);
    EXPECT_EQ(b->m_Score, 0);
    EXPECT_EQ(UIOrder::Instance()->m_ListUIOrderItem[0]->m_Quantity, goal);
    EXPECT_EQ(Has(Sounds(), "NoMatch"), c.sounds);
    std::vector<BoardObject*> after;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) after.push_back(PieceAt(x, y));
    EXPECT_EQ(after, before);
    ExpectNoWaiterHeld(*b);
    // The board still takes the next tap.
    EXPECT_TRUE(b->IsNormalInputOpen());
}

INSTANTIATE_TEST_SUITE_P(Taps, RefusedTapTest,
                         ::testing::Values(Refusal{"LoneCandy", 2, 2, true}, Refusal{"WoodBox", 2, 0, true},
                                           Refusal{"CandyInBasket", 1, 2, false}, Refusal{"Hole", 5, 5, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// ----------------------------------------------------------- the turn lock

TEST_F(TurnTest, TapDuringARunningCycleIsLostNotQueued) {
    Board* b = Load("pair.json");
    BoardObject* yellow1 = PieceAt(1, 1);
    BoardObject* yellow2 = PieceAt(2, 1);

    ASSERT_TRUE(m_Scenario->FeedTap(0, 0));
    Engine::RunFrames(2);
    ASSERT_FALSE(b->m_MatchRW.IsCompleted()) << "the red pair's cycle should still run";
    ASSERT_TRUE(m_Scenario->FeedTap(1, 1));  // the yellow pair, while the lock is held
    Engine::RunFrames(2);
    ASSERT_FALSE(b->m_MatchRW.IsCompleted()) << "the second press must land inside the first cycle";
    ASSERT_TRUE(Engine::RunUntil([&] { return m_Scenario->Quiet(); }, 60 * 30));
    Engine::RunFrames(30);  // nothing comes late either

    EXPECT_EQ(b->m_Moves, 19);
    EXPECT_EQ(PieceAt(1, 1), yellow1);
    EXPECT_EQ(PieceAt(2, 1), yellow2);
    ExpectNoWaiterHeld(*b);
}

TEST_F(TurnTest, PopupOverThePanelStopsTapsAndIdleTimers) {
    Board* b = Load("pair.json");
    ASSERT_TRUE(UIManager::HasInstance() && UIManager::Instance()->m_CurrentCanvas);
    UICanvas* canvas = UIManager::Instance()->m_CurrentCanvas;
    // A pause menu opened on top of whatever is open.
    GameObject* pause = GameObject::Create("PopupPause", canvas->gameObject());
    auto* popup = pause->AddComponent<UIPopup>();
    popup->m_PopUpName = PopupName::PopupPause;
    canvas->m_ListPopupOpening.push_back(popup);

    const float idle = b->canMoveTime;
    m_Scenario->FeedTap(0, 0);
    Engine::RunFrames(60);
    EXPECT_EQ(b->m_Moves, 20);
    EXPECT_EQ(b->canMoveTime, idle);
    EXPECT_FALSE(b->IsNormalInputOpen());

    canvas->m_ListPopupOpening.pop_back();
    Engine::RunFrames(60);
    EXPECT_GT(b->canMoveTime, idle + 0.9f);
    Tap(0, 0);
    EXPECT_EQ(b->m_Moves, 19);
}

TEST_F(TurnTest, IdleBoardHintsItsLargestGroupAfterTenSeconds) {
    Board* b = Load("pair.json");
    auto* red = dynamic_cast<Candy*>(PieceAt(0, 0));
    auto* yellow = dynamic_cast<Candy*>(PieceAt(1, 1));
    ASSERT_TRUE(red && yellow && red->m_Overlay);
    // Two pairs: the first found in column order (the red one) is the hint.
    bool redHinted = false, yellowHinted = false;
    Engine::RunUntil(
        [&] {
            redHinted |= red->m_Overlay->activeSelf();
            yellowHinted |= yellow->m_Overlay->activeSelf();
            return redHinted;
        },
        60 * 11);
    EXPECT_TRUE(redHinted);
    EXPECT_FALSE(yellowHinted);
    EXPECT_LT(b->canMoveTime, 1.f) << "the hint timer starts again";
    EXPECT_GE(Time::time, 10.0);
}

// ---------------------------------------------------------------- warnings

struct WarningCase {
    const char* what;
    int moves;  // before the tap
    int x, y;   // the tap
    int shown;  // the warning shown (0: none)
};

class WarningTest : public TurnTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTest, ShowsOnlyWhenAMoveLeavesExactlyTenOrFive) {
    const WarningCase& c = GetParam();
    Board* b = Load("pair.json", c.moves);
    Tap(c.x, c.y);
    nlohmann::ordered_json line = m_Scenario->Snapshot();
    if (c.shown) {
        EXPECT_EQ(line["warning"], c.shown);
        EXPECT_TRUE(Has(line["sounds"].get<std::vector<std::string>>(), "Warning"));
        // The picture of that number shows for two seconds, then goes.
        ASSERT_TRUE(b->m_PopupWarning);
        EXPECT_TRUE(b->m_PopupWarning->activeSelf());
        auto* picture = b->m_PopupWarning->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->sprite, c.shown == 5 ? "warning_five" : "warning_ten");
        Engine::RunFrames(60 * 2 + 30);
        EXPECT_FALSE(b->m_PopupWarning->activeSelf());
    } else {
        EXPECT_TRUE(line["warning"].is_null());
        EXPECT_FALSE(Has(line["sounds"].get<std::vector<std::string>>(), "Warning"));
    }
    EXPECT_EQ(b->m_Outcome, Board::LevelOutcome::Playing);
}

INSTANTIATE_TEST_SUITE_P(Moves, WarningTest,
                         ::testing::Values(WarningCase{"ElevenToTen", 11, 0, 0, 10},
                                           WarningCase{"SixToFive", 6, 0, 0, 5}, WarningCase{"TenToNine", 10, 0, 0, 0},
                                           WarningCase{"TwelveToEleven", 12, 0, 0, 0},
                                           WarningCase{"RefusedAtSix", 6, 2, 2, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// ----------------------------------------------------------------- outcome

struct OutcomeCase {
    const char* what;
    const char* level;
    int moves;
    Board::LevelOutcome outcome;
};

class OutcomeTest : public TurnTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, LastMoveDecidesAndTheLockOpensAgain) {
    const OutcomeCase& c = GetParam();
    Board* b = Load(c.level, c.moves);
    Tap(0, 0);
    EXPECT_EQ(b->m_Outcome, c.outcome);
    EXPECT_EQ(b->m_Playing, c.outcome == Board::LevelOutcome::Playing);
    EXPECT_EQ(b->m_Moves, 0);
    ExpectNoWaiterHeld(*b);
    // An ended level takes no more taps.
    if (c.outcome != Board::LevelOutcome::Playing) {
        const int score = b->m_Score;
        Tap(1, 1);
        EXPECT_EQ(b->m_Score, score);
        EXPECT_FALSE(b->IsNormalInputOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(
    LastMove, OutcomeTest,
    ::testing::Values(OutcomeCase{"GoalsMetWithTheLastMoveWin", "reds.json", 1, Board::LevelOutcome::Won},
                      OutcomeCase{"MovesRunOutWithGoalsOpenLose", "pair.json", 1, Board::LevelOutcome::Lost}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TurnTest, ResultIsReportedOnceEvenWhenLossFollowsTheWin) {
    Board* b = Load("reds.json", 3);
    int reports = 0;
    b->m_OnLevelEnd = [&](bool) { ++reports; };
    Tap(0, 0);
    ASSERT_EQ(b->m_Outcome, Board::LevelOutcome::Won);
    b->ShowResult(false);
    b->ShowResult(true);
    EXPECT_EQ(b->m_Outcome, Board::LevelOutcome::Won);
    EXPECT_EQ(reports, 1);
}

// -------------------------------------------------------- the star flights

struct StarCase {
    int movesLeft;  // after the winning move
    int flights;
};

class WinSequenceTest : public TurnTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(WinSequenceTest, MovesLeftBecomeStarsWorthFiftyThousandOnLanding) {
    const StarCase& c = GetParam();
    Board* b = Load("reds.json", c.movesLeft + 1);
    ASSERT_TRUE(m_Scenario->FeedTap(0, 0));

    // Frame by frame: the moves counted down per flight, the score's steps,
    // and when the level ends.
    std::vector<int> moves{b->m_Moves};
    std::vector<double> launches, landings;
    double won = -1;
    int score = b->m_Score;
    Engine::RunUntil(
        [&] {
            if (b->m_Moves != moves.back()) {
                moves.push_back(b->m_Moves);
                if (moves.size() > 2) launches.push_back(Time::time);
            }
            if (b->m_Score != score) {
                if (b->m_Score - score == 50000) landings.push_back(Time::time);
                score = b->m_Score;
            }
            if (won < 0 && b->m_Outcome == Board::LevelOutcome::Won) won = Time::time;
            return m_Scenario->Quiet() && won >= 0;
        },
        60 * 30);

    ASSERT_GE(won, 0);
    // The winning move itself, then one step per flight: 5 moves each, the rest last.
    std::vector<int> expected{c.movesLeft + 1, c.movesLeft};
    for (int m = c.movesLeft; m > 0;) {
        m -= std::min(m, 5);
        expected.push_back(m);
    }
    EXPECT_EQ(moves, expected);
    ASSERT_EQ(int(landings.size()), c.flights);
    ASSERT_EQ(int(launches.size()), c.flights);
    // Each flight pays when it lands, a second after it left.
    for (int i = 0; i < c.flights; ++i) EXPECT_NEAR(landings[size_t(i)] - launches[size_t(i)], 1.0, 0.05) << i;
    if (c.flights > 0) {
        // 0.4 s before the first star, 0.2 s per star, 0.7 s before the result.
        EXPECT_NEAR(won - launches[0], 0.2 * c.flights + 0.7, 0.05);
    }
    EXPECT_EQ(b->m_Moves, 0);
    ExpectNoWaiterHeld(*b);
}

INSTANTIATE_TEST_SUITE_P(Moves, WinSequenceTest,
                         ::testing::Values(StarCase{12, 3}, StarCase{5, 1}, StarCase{0, 0}, StarCase{10, 2}),
                         [](const auto& info) { return "Left" + std::to_string(info.param.movesLeft); });

// Far more moves left than a level file may give (a board set up in code):
// never more than kMaxStarFlights flights, so the win ends in the time of
// 999 moves, and every move is still paid, up to the largest score.
struct ManyMovesCase {
    int movesLeft;
    int flights;
};

class ManyMovesWinTest : public TurnTest, public ::testing::WithParamInterface<ManyMovesCase> {};

TEST_P(ManyMovesWinTest, ArePaidInBoundedTimeAndTheScoreStopsAtItsLargest) {
    const ManyMovesCase& c = GetParam();
    Board* b = Load("reds.json", 1);
    b->AddMove(c.movesLeft);  // beyond any int sum of moves and points
    ASSERT_TRUE(m_Scenario->FeedTap(0, 0));

    std::vector<int> moves{b->m_Moves};
    long long scoreAtFirstStar = -1;
    bool won = false;
    const bool ended = Engine::RunUntil(
        [&] {
            if (b->m_Moves != moves.back()) {
                if (moves.size() == 2) scoreAtFirstStar = b->m_Score;
                moves.push_back(b->m_Moves);
            }
            won = won || b->m_Outcome == Board::LevelOutcome::Won;
            return m_Scenario->Quiet() && won;
        },
        60 * 60);
    ASSERT_TRUE(ended) << "the win sequence of " << c.movesLeft << " moves did not end within a minute";
    ASSERT_GE(scoreAtFirstStar, 0);
    // The winning move, then one step of the moves label per flight, down to 0.
    EXPECT_EQ(int(moves.size()) - 2, c.flights);
    EXPECT_TRUE(std::is_sorted(moves.rbegin(), moves.rend()));
    EXPECT_EQ(b->m_Moves, 0);
    const long long stars = (c.movesLeft + 4LL) / 5;
    const long long expected = std::min<long long>(scoreAtFirstStar + stars * StarCollect::kPoints,
                                                   std::numeric_limits<int>::max());
    EXPECT_EQ(b->m_Score, expected);
    ExpectNoWaiterHeld(*b);
}

INSTANTIATE_TEST_SUITE_P(Moves, ManyMovesWinTest,
                         ::testing::Values(ManyMovesCase{999, 200}, ManyMovesCase{1001, 200}, ManyMovesCase{20000, 200},
                                           ManyMovesCase{std::numeric_limits<int>::max() - 1, 200}),
                         [](const auto& info) { return "Left" + std::to_string(info.param.movesLeft); });

TEST_F(TurnTest, WinWithNoMovesLeftEndsTheLevelAfterOnePointOneSeconds) {
    Board* b = Load("reds.json", 1);
    ASSERT_TRUE(m_Scenario->FeedTap(0, 0));
    double start = -1, won = -1;
    Engine::RunUntil(
        [&] {
            // The win sequence holds a "main" task from its first step on.
            if (start < 0 && b->m_MainRW.GetTaskCount() > b->m_MainRW.GetTaskFinished() &&
                UIOrder::Instance()->IsAllComplete() && b->m_Moves == 0)
                start = Time::time;
            if (b->m_Outcome == Board::LevelOutcome::Won) won = Time::time;
            return won >= 0;
        },
        60 * 10);
    ASSERT_GE(won, 0);
    ASSERT_GE(start, 0);
    EXPECT_NEAR(won - start, 1.1, 0.05);
}

// ------------------------------------------------------ count-down candies

struct CountDownCase {
    const char* what;
    const char* level;
    Board::LevelOutcome outcome;
    bool banner;  // the time-up banner shows
};

class CountDownTest : public TurnTest, public ::testing::WithParamInterface<CountDownCase> {};

TEST_P(CountDownTest, CandyRunningOutLosesUnlessTheGoalsAreMet) {
    const CountDownCase& c = GetParam();
    Board* b = Load(c.level);
    auto* countDown = dynamic_cast<CandyCooldown*>(PieceAt(2, 0));
    ASSERT_TRUE(countDown);
    EXPECT_EQ(countDown->m_Cooldown, 30);
    countDown->m_Cooldown = 1;  // one move to go

    ASSERT_TRUE(m_Scenario->FeedTap(0, 0));
    bool bannerSeen = false;
    double bannerFrom = -1, bannerTo = -1;
    ASSERT_TRUE(Engine::RunUntil(
        [&] {
            const bool up = b->m_TimeUp && b->m_TimeUp->activeSelf();
            if (up && bannerFrom < 0) bannerFrom = Time::time;
            if (!up && bannerFrom >= 0 && bannerTo < 0) bannerTo = Time::time;
            bannerSeen |= up;
            return m_Scenario->Quiet() && b->m_Outcome != Board::LevelOutcome::Playing;
        },
        60 * 30));

    EXPECT_EQ(b->m_Outcome, c.outcome);
    EXPECT_EQ(bannerSeen, c.banner);
    // Up while the board settles, then one second more.
    if (c.banner) {
        EXPECT_GE(bannerTo - bannerFrom, 1.0);
        EXPECT_LT(bannerTo - bannerFrom, 2.5);
    }
    // The candy went off where it stood; its cell took a new piece.
    ASSERT_TRUE(PieceAt(2, 0) && PieceAt(2, 0)->m_MapObject);
    EXPECT_NE(PieceAt(2, 0)->m_MapObject->m_ID, OBJECT_ID::CANDY_COOLDOWN);
    EXPECT_FALSE(b->m_CooldownBoom);
    ExpectNoWaiterHeld(*b);
}

INSTANTIATE_TEST_SUITE_P(
    LastCount, CountDownTest,
    ::testing::Values(CountDownCase{"GoalsOpen", "cooldown_open.json", Board::LevelOutcome::Lost, true},
                      CountDownCase{"GoalsMet", "cooldown_met.json", Board::LevelOutcome::Won, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TurnTest, CountDownShowsOneLessAfterEveryMove) {
    Load("cooldown_open.json");
    auto* countDown = dynamic_cast<CandyCooldown*>(PieceAt(2, 0));
    ASSERT_TRUE(countDown);
    Tap(0, 0);
    EXPECT_EQ(countDown->m_Cooldown, 29);
    Tap(1, 2);  // a refused tap is no move
    EXPECT_EQ(countDown->m_Cooldown, 29);
}

// Drop-to-bottom pieces act after everyone else. When the lower one is
// collected the column falls, and the count-down candy above lands in a cell
// that held a drop piece: it must not take a second end-of-move action.
TEST_F(TurnTest, APieceFallingIntoADropCellActsOnlyOncePerMove) {
    Board* b = Load("drops_over_countdown.json");
    auto* countdown = dynamic_cast<CandyCooldown*>(PieceAt(0, 2));
    ASSERT_NE(countdown, nullptr);
    const int before = countdown->m_Cooldown;

    Tap(1, 0);

    EXPECT_EQ(countdown->m_Cooldown, before - 1);
    ExpectNoWaiterHeld(*b);
}
