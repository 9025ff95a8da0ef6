// The guided first moves: the shipped tutorial levels hold the move each step
// points at, a step that follows another shows a second after the tap, and
// the cells of a finished step take no more taps than any other.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scenario.h"
#include "board/Board.h"
#include "board/BoardRules.h"
#include "board/BoardState.h"
#include "platform/Engine.h"
#include "play/TutorialManager.h"

namespace {

class TutorialTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_Scenario && m_Scenario->board()) m_Scenario->board()->m_Tutorial = nullptr;
        m_Scenario.reset();
        Engine::Reset();
    }

    // A shipped level played as `number`, with the tutorial controller on
    // the board as the game sets it, its first step started.
    Board* Start(const std::string& file, int number) {
        m_Scenario = std::make_unique<Scenario>();
        ScenarioOptions options;
        options.levelFile = std::string(TAPFALL_SOURCE_DIR) + "/assets/maps/" + file;
        options.levelNumber = number;
        options.seed = 4;
        std::string error;
        EXPECT_TRUE(m_Scenario->Load(options, &error)) << error;
        Board* b = m_Scenario->board();
        GameObject* holder = GameObject::Create("Tutorial");
        m_Tutorial = holder->AddComponent<TutorialManager>();
        m_Tutorial->m_Board = b;
        b->m_Tutorial = m_Tutorial;
        b->m_IsSetupBoost = false;
        b->m_DoTutorial = false;
        b->CheckTutorial();
        m_Scenario->Snapshot();
        return b;
    }
    void Feed(int x, int y) { ASSERT_TRUE(m_Scenario->FeedTap(x, y)); }
    void Seconds(float s) { Engine::RunFrames(int(s * 60 + 0.5f)); }

    std::unique_ptr<Scenario> m_Scenario;
    TutorialManager* m_Tutorial = nullptr;
};

bool Neighbours(const BoardState& state, int x, int y, OBJECT_ID id) {
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (auto [dx, dy] : d) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= state.Width() || ny >= state.Height()) continue;
        const CellState& c = state.At(nx, ny);
        if (c.hasPiece && c.piece.id == id) return true;
    }
    return false;
}

}  // namespace

// What each first step teaches, and how the level's cells must show it.
struct StepCase {
    const char* what;
    int level;
    int minGroup, maxGroup;  // the size of the group a tap on each cell plays
    OBJECT_ID beside;        // a piece kind next to some allowed cell (NONE: any)
    bool wholeGroup;         // the cells are the whole group
};

class ShippedStepTest : public TutorialTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ShippedStepTest, TheLevelHoldsTheMoveItsFirstStepPointsAt) {
    const StepCase& c = GetParam();
    Board* b = Start(std::to_string(c.level) + ".json", c.level);
    ASSERT_TRUE(b->m_DoTutorial) << "level " << c.level << " should open with its step";
    const int step = TutorialManager::FirstStep(c.level);
    EXPECT_EQ(m_Tutorial->ShownStep(), step);
    const auto cells = m_Tutorial->AllowedCells();
    ASSERT_FALSE(cells.empty());
    const BoardState state = b->Snapshot();
    CellList scratch;
    bool besideFound = c.beside == OBJECT_ID::NONE;
    for (auto [x, y] : cells) {
        const int n = BoardRules::TappableGroupSize(state, CellRef{int8_t(x), int8_t(y)}, scratch);
        EXPECT_GE(n, c.minGroup) << x << "," << y;
        EXPECT_LE(n, c.maxGroup) << x << "," << y;
        if (c.wholeGroup) {
            EXPECT_EQ(size_t(n), cells.size()) << x << "," << y;
        }
        if (!besideFound && Neighbours(state, x, y, c.beside)) besideFound = true;
    }
    EXPECT_TRUE(besideFound) << "no allowed cell is next to the piece the step is about";
    // No cell but the step's takes a tap.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            EXPECT_EQ(m_Tutorial->IsCorrect(x, y),
                      std::find(cells.begin(), cells.end(), std::make_pair(x, y)) != cells.end())
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedStepTest,
                         ::testing::Values(StepCase{"FirstTap", 1, 2, 4, OBJECT_ID::NONE, true},
                                           StepCase{"WoodBoxes", 3, 2, 4, OBJECT_ID::WOOD_BOX, true},
                                           StepCase{"Mushrooms", 4, 2, 4, OBJECT_ID::BALLOON, true},
                                           StepCase{"StripedFromFive", 7, 5, 6, OBJECT_ID::NONE, true},
                                           StepCase{"BombFromSeven", 8, 7, 9, OBJECT_ID::NONE, true},
                                           StepCase{"RainbowFromTen", 11, 10, 81, OBJECT_ID::NONE, true},
                                           StepCase{"CombineSpecials", 45, 2, 2, OBJECT_ID::SPECIAL_CANDY, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TutorialTest, TheBoosterStepWaitsForTheButtonAndAimsAtGoalPieces) {
    Board* b = Start("10.json", 10);
    ASSERT_TRUE(b->m_DoTutorial);
    EXPECT_TRUE(m_Tutorial->DoingBoosterTutorial());
    EXPECT_TRUE(m_Tutorial->AllowedCells().empty());
    EXPECT_FALSE(m_Tutorial->IsCorrect(4, 4)) << "no cell before the button";
    m_Tutorial->BoosterTutorialNext();
    EXPECT_FALSE(m_Tutorial->DoingBoosterTutorial());
    ASSERT_EQ(m_Tutorial->AllowedCells(), (std::vector<std::pair<int, int>>{{4, 4}}));
    EXPECT_TRUE(m_Tutorial->IsCorrect(4, 4));
    // The bomb's square there holds iron boxes and baskets, the level's goals.
    const BoardState state = b->Snapshot();
    int iron = 0, baskets = 0;
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 5; ++y) {
            const CellState& c = state.At(x, y);
            if (c.hasPiece && c.piece.id == OBJECT_ID::IRON_BOX) ++iron;
            if (c.IsBasket()) ++baskets;
        }
    EXPECT_GE(iron, 2);
    EXPECT_GE(baskets, 2);
}

TEST_F(TutorialTest, TheFollowUpStepShowsOneSecondAfterTheTap) {
    Board* b = Start("3.json", 3);
    ASSERT_EQ(m_Tutorial->ShownStep(), 1);
    Feed(1, 7);
    Engine::RunFrames(2);
    EXPECT_EQ(m_Tutorial->ShownStep(), -1);
    EXPECT_EQ(m_Tutorial->PendingStep(), 9);
    // In the moment between, no cell is taken, the next step's included.
    Seconds(0.8f);
    EXPECT_EQ(m_Tutorial->ShownStep(), -1);
    EXPECT_FALSE(m_Tutorial->IsCorrect(7, 1));
    Seconds(0.3f);
    EXPECT_EQ(m_Tutorial->ShownStep(), 9);
    EXPECT_TRUE(m_Tutorial->IsCorrect(7, 1));
    EXPECT_EQ(b->m_Moves, 25) << "the first step's tap is played as a move";
    EXPECT_FALSE(b->m_IsSetupBoost);
}

TEST_F(TutorialTest, FinishedStepsTakeNoMoreTapsThanAnyOtherCell) {
    Board* b = Start("1.json", 1);
    Feed(4, 4);
    Seconds(1.2f);
    EXPECT_EQ(m_Tutorial->ShownStep(), TutorialManager::kGoalsStep);
    EXPECT_EQ(m_Tutorial->GetCurrentI(), 0) << "the goals explanation leaves the first step current";
    for (auto [x, y] : {std::pair{3, 4}, std::pair{4, 4}, std::pair{5, 4}}) EXPECT_FALSE(m_Tutorial->IsCorrect(x, y));
    EXPECT_FALSE(b->m_IsSetupBoost);
    // The panel's button: input opens and the tutorial is over. A refused tap
    // on a former step cell must not bring the explanation back.
    b->CompleteTut();
    m_Tutorial->HideTutorial();
    for (auto [x, y] : {std::pair{3, 4}, std::pair{4, 4}, std::pair{5, 4}}) EXPECT_FALSE(m_Tutorial->IsCorrect(x, y));
    Engine::RunFrames(30);
    EXPECT_FALSE(m_Tutorial->Pending());
    EXPECT_EQ(m_Tutorial->ShownStep(), -1);
    EXPECT_TRUE(b->m_IsSetupBoost);
}

TEST_F(TutorialTest, ALevelThatNoLongerHoldsTheStepsMoveIsPlayedWithout) {
    // Level 2's board played as level 1 (a designer's own first level, say).
    Board* b = Start("2.json", 1);
    EXPECT_FALSE(b->m_DoTutorial);
    EXPECT_TRUE(b->m_IsSetupBoost);
    EXPECT_EQ(m_Tutorial->ShownStep(), -1);
}
