// What the board tells the level screen's top panel through the panel it
// talks to: the level it reads, every change of the moves, and the win's
// stars, whose points the board counts itself when no star can fly.
#include "TurnFixture.h"

#include "board/LevelPanel.h"

namespace {

// A panel that writes down what it is told; its stars fly only when asked to.
class RecordingPanel final : public LevelPanel {
public:
    struct Setup {
        int level = 0;
        size_t goals = 0;
        int moves = 0;
        int star3 = 0;
    };
    std::vector<Setup> setups;
    std::vector<int> moves;
    std::vector<GameObject*> launchedFrom;
    std::vector<int> carried;  // the points each star was launched with
    bool starsFly = false;

    void SetupLevel(int level, const MapTarget& target, int m) override {
        setups.push_back({level, target.m_TypeNeed.size(), m, target.m_Star3});
    }
    void SetMoves(int m) override { moves.push_back(m); }
    bool LaunchStar(GameObject* board, int points) override {
        launchedFrom.push_back(board);
        carried.push_back(points);
        return starsFly;
    }
};

class LevelPanelTest : public TurnTest {
protected:
    // Registered in place of the goals panel once the level is loaded.
    void Use(RecordingPanel& panel) {
        m_Previous = LevelPanel::Get();
        LevelPanel::Set(&panel);
    }
    void TearDown() override {
        LevelPanel::Set(m_Previous);
        TurnTest::TearDown();
    }
    LevelPanel* m_Previous = nullptr;
};

TEST_F(LevelPanelTest, ALevelBeingReadShowsItsNumberGoalsMovesAndStarThresholds) {
    Board* b = Load("reds.json");
    RecordingPanel panel;
    Use(panel);
    std::string error;
    auto map = MapInfo::LoadFromFile(Fixture("reds.json"), &error);
    ASSERT_TRUE(map) << error;
    const size_t goals = map->m_MapTarget.m_TypeNeed.size();
    const int star3 = map->m_MapTarget.m_Star3;
    b->PlayLevel(7, std::make_shared<MapInfo>(std::move(*map)));

    ASSERT_EQ(panel.setups.size(), 1u);
    EXPECT_EQ(panel.setups[0].level, 7);
    EXPECT_EQ(panel.setups[0].goals, goals);
    EXPECT_EQ(panel.setups[0].star3, star3);
    EXPECT_EQ(panel.setups[0].moves, b->m_Moves) << "the moves as the board starts them";
}

TEST_F(LevelPanelTest, EveryChangeOfTheMovesIsShown) {
    Board* b = Load("pair.json");
    RecordingPanel panel;
    Use(panel);
    Tap(0, 0);  // the red pair: one move used
    b->AddMove(5);
    Tap(2, 2);  // a lone candy: refused, no move used
    EXPECT_EQ(panel.moves, (std::vector<int>{19, 24}));
    EXPECT_EQ(b->m_Moves, 24);
}

// The win turns the moves left into stars; the table gives the moves shown
// on the way down and the stars launched.
struct WinCase {
    int movesLeft;  // after the winning move
    bool starsFly;
    std::vector<int> shown;  // every SetMoves from the winning move on
    int stars;
};

class LevelPanelWinTest : public LevelPanelTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(LevelPanelWinTest, MovesLeftBecomeStarsAndAStarThatCannotFlyStillPays) {
    const WinCase& c = GetParam();
    Board* b = Load("reds.json", c.movesLeft + 1);
    RecordingPanel panel;
    panel.starsFly = c.starsFly;
    Use(panel);
    const int scoreBefore = b->m_Score;
    int scoreAfterMove = -1;
    ASSERT_TRUE(m_Scenario->FeedTap(0, 0));
    Engine::RunUntil(
        [&] {
            if (scoreAfterMove < 0 && !panel.moves.empty()) scoreAfterMove = b->m_Score;
            return b->m_Outcome == Board::LevelOutcome::Won && m_Scenario->Quiet();
        },
        60 * 30);

    ASSERT_EQ(b->m_Outcome, Board::LevelOutcome::Won);
    EXPECT_EQ(panel.moves, c.shown);
    ASSERT_EQ(int(panel.launchedFrom.size()), c.stars);
    for (GameObject* from : panel.launchedFrom) EXPECT_EQ(from, b->gameObject());
    for (int points : panel.carried) EXPECT_EQ(points, LevelPanel::kStarPoints);
    // A panel whose stars fly pays on landing (its own business); one whose
    // stars cannot fly leaves the board to count them.
    const int paidByBoard = c.starsFly ? 0 : c.stars * LevelPanel::kStarPoints;
    EXPECT_GT(scoreAfterMove, scoreBefore);
    EXPECT_EQ(b->m_Score - scoreAfterMove, paidByBoard);
    EXPECT_EQ(b->m_Moves, 0);
    ExpectNoWaiterHeld(*b);
}

INSTANTIATE_TEST_SUITE_P(Stars, LevelPanelWinTest,
                         ::testing::Values(WinCase{12, false, {12, 7, 2, 0}, 3}, WinCase{5, false, {5, 0}, 1},
                                           WinCase{0, false, {0}, 0}, WinCase{7, true, {7, 2, 0}, 2}),
                         [](const auto& info) {
                             return "Left" + std::to_string(info.param.movesLeft) +
                                    (info.param.starsFly ? "Flying" : "Grounded");
                         });

TEST(LevelPanelFallback, WithoutAPanelOrAFallbackNothingIsShownAndNoStarFlies) {
    LevelPanel* registered = LevelPanel::Get();
    LevelPanel::Set(nullptr);
    LevelPanel::SetFallback(nullptr);
    LevelPanel& none = LevelPanel::Current();
    EXPECT_FALSE(none.LaunchStar(nullptr, LevelPanel::kStarPoints));
    none.SetMoves(3);  // shows nothing, and nothing breaks
    EXPECT_EQ(LevelPanel::Get(), nullptr);
    // The goals panel's layer leaves its fallback again: a bare panel.
    LevelPanel::SetFallback([]() -> LevelPanel* { return UIOrder::Instance(); });
    EXPECT_EQ(&LevelPanel::Current(), static_cast<LevelPanel*>(UIOrder::Instance()));
    Engine::Reset();
    LevelPanel::Set(registered);
}

}  // namespace
