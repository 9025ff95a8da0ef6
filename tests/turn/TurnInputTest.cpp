// The board's input outside plain taps: tutorial steps that take only the
// cell they point at, an armed booster taking the tap, and the idle timers.
#include "TurnFixture.h"

namespace {

// Records what the board asks of the tutorial.
class FakeTutorial : public Board::TutorialControl {
public:
    int step = 7;
    std::pair<int, int> cell{0, 0};
    std::vector<std::pair<int, float>> shown;
    int hidden = 0, boosterResets = 0;

    bool IsCorrect(int x, int y) override { return std::make_pair(x, y) == cell; }
    void HideTutorial() override { ++hidden; }
    int GetCurrentI() const override { return step; }
    void ShowTut(int id, float delay) override { shown.emplace_back(id, delay); }
    void ResetBoosterTutorial() override { ++boosterResets; }
};

}  // namespace

struct TutorialCase {
    const char* what;
    int step;  // the step showing when the cell is tapped
    std::vector<std::pair<int, float>> shown;
    bool inputOpen;  // normal input afterwards
};

class TutorialTapTest : public TurnTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialTapTest, OnlyThePointedCellIsPlayedAndTheNextStepFollows) {
    const TutorialCase& c = GetParam();
    Board* b = Load("pair.json");
    FakeTutorial tutorial;
    tutorial.step = c.step;
    b->m_Tutorial = &tutorial;
    b->m_DoTutorial = true;
    b->m_IsSetupBoost = false;

    // Another group is not taken while the step points at the red pair.
    Tap(1, 1);
    EXPECT_EQ(b->m_Moves, 20);
    EXPECT_EQ(tutorial.hidden, 0);

    // The pointed cell is played as a tap; the step's follow-up is shown.
    Tap(0, 0);
    EXPECT_EQ(b->m_Moves, 19);
    EXPECT_EQ(tutorial.hidden, 1);
    EXPECT_EQ(tutorial.shown, c.shown);
    EXPECT_EQ(b->m_IsSetupBoost, c.inputOpen);
    b->m_Tutorial = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialTapTest,
    ::testing::Values(TutorialCase{"Seven", 7, {{8, 1.f}}, false}, TutorialCase{"One", 1, {{9, 1.f}}, false},
                      TutorialCase{"Two", 2, {{11, 1.f}}, false}, TutorialCase{"OtherStepOpensInput", 5, {}, true},
                      // The first level's step 0 closes input again after its tap and shows step 10.
                      TutorialCase{"Zero", 0, {{10, 1.f}}, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TurnTest, ArmedBoosterTakesTheTapInsteadOfTheBoard) {
    Board* b = Load("pair.json");
    // Selecting with no booster type chosen is a plain tap.
    b->m_IsBoostSelecting = true;
    b->m_BoostSelecting = BOOSTER_TYPE::NONE;
    Tap(0, 0);
    EXPECT_EQ(b->m_Moves, 19);

    // An armed bomb takes the tap on the lone blue candy: the candy goes,
    // no move is used and the booster is spent.
    b->m_IsBoostSelecting = true;
    b->m_BoostSelecting = BOOSTER_TYPE::BOMB;
    ASSERT_EQ(ColourAt(2, 2), OBJECT_COLOR::BLUE);
    Tap(2, 2);
    EXPECT_EQ(b->m_Moves, 19);
    EXPECT_EQ(ColourAt(2, 2), OBJECT_COLOR::PURPLE) << "a refill stands where the blue candy was";
    EXPECT_FALSE(b->m_IsBoostSelecting);
    ExpectNoWaiterHeld(*b);
}

TEST_F(TurnTest, IdleBubbleTimerFirstWaitsFiveSecondsThenDrawsFiveToTen) {
    Board* b = Load("pair.json");
    EXPECT_EQ(b->makeFunTimeMax, 5.f);
    Engine::RunUntil([&] { return b->makeFunTimeMax != 5.f; }, 60 * 6);
    EXPECT_GE(Time::time, 5.0 - 1e-6);
    EXPECT_LT(Time::time, 5.2);
    EXPECT_GE(b->makeFunTimeMax, 5.f);
    EXPECT_LE(b->makeFunTimeMax, 10.f);
    EXPECT_LT(b->makeFunTime, 0.1f);
    // A move starts both idle timers again but keeps the drawn threshold.
    const float drawn = b->makeFunTimeMax;
    Tap(0, 0);
    EXPECT_EQ(b->makeFunTimeMax, drawn);
    EXPECT_LT(b->makeFunTime, 1.f);
}

// ------------------------------------------------------------ timed helpers

TEST_F(TurnTest, DestroyGOWaitsItsDelayAndLeavesAnObjectAlreadyGone) {
    Board* b = Load("pair.json");
    GameObject* kept = GameObject::Create("Flash");
    GameObject* gone = GameObject::Create("Spark");
    bool keptDestroyed = false;
    const int id = GameObject::AddObjectListener([&](GameObject* g, GameObject::Event e) {
        if (g == kept && e == GameObject::Event::Destroyed) keptDestroyed = true;
    });
    b->StartCoroutine(b->DestroyGO(kept, 0.5f));
    b->StartCoroutine(b->DestroyGO(gone, 0.5f));
    GameObject::Destroy(gone);  // someone else takes it first
    Engine::RunFrames(25);
    EXPECT_FALSE(keptDestroyed);
    Engine::RunFrames(10);
    EXPECT_TRUE(keptDestroyed);
    GameObject::RemoveObjectListener(id);
}

TEST_F(TurnTest, WaitForAllFinishGoesOnAtOnceOrAtTheEndOfTheFrameOfTheLastReport) {
    Board* b = Load("pair.json");
    RoutineWaiter waiter("test");
    int steps = 0;
    auto wait = [&]() -> Co {
        co_await b->WaitForAllFinish(waiter);
        ++steps;
    };
    b->StartCoroutine(wait());
    EXPECT_EQ(steps, 1) << "a complete waiter does not wait";

    waiter.AddTask();
    waiter.AddTask();
    b->StartCoroutine(wait());
    waiter.OnTaskComplete();
    Engine::RunFrames(3);
    EXPECT_EQ(steps, 1);
    waiter.OnTaskComplete();
    EXPECT_EQ(steps, 1);
    Engine::Frame();
    EXPECT_EQ(steps, 2);
}
