#pragma once
// The guided first moves. Eight levels open with a step: a panel explains
// it, a mask leaves only the cells it allows, and the board takes a tap only
// on those cells until the step is done; some steps lead into a second one a
// moment later. Level 10 teaches the pre-boost: its button first, then a cell
// for the armed bomb. The tutorial belongs to the level number and replays
// each time such a level starts; nothing of it is stored.
//
// The controller is owned by the global game object and is the board's
// TutorialControl. It shows and hides the overlay objects the scene gives it
// (the root, one panel per step, the masks); where the masks stand is worked
// out by the overlay's own drawing from the state read here.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "platform/GameObject.h"
#include "platform/Sequence.h"

// The cells one step allows: entry k of X and of Y is one cell (column, row).
class TutorialCorrect {
public:
    std::vector<int> X;
    std::vector<int> Y;

    bool IsCorrect(int x, int y) const;
    void Add(int x, int y) {
        X.push_back(x);
        Y.push_back(y);
    }
    size_t Count() const { return std::min(X.size(), Y.size()); }
};

class TutorialManager : public Component, public Board::TutorialControl {
public:
    static constexpr int kStepCount = 12;
    // The step that points at the pre-boost button, the goals explanation
    // with its full-screen panel, the step that makes a special, and the one
    // that fires it.
    static constexpr int kBoosterStep = 4;
    static constexpr int kGoalsStep = 10;
    static constexpr int kMakeSpecialStep = 2;
    static constexpr int kFireSpecialStep = 11;
    // Seconds from a step's tap to the step that follows it.
    static constexpr float kFollowDelay = 1.f;

    // What a step teaches, for its panel: a title and one or two sentences.
    // The pre-boost step has a second text for after the button is pressed.
    struct StepText {
        const char* title;
        const char* text;
    };
    static StepText Text(int step);
    static const char* BoosterTargetText();
    // The first step of a level, or -1 when the level has none.
    static int FirstStep(int level);
    // The cells each step allows, as the levels are laid out.
    static std::vector<TutorialCorrect> DefaultCells();

    // The scene's objects: the overlay root, the step panels by step number,
    // the two masks of the pre-boost step (1 over the board, 2 over the
    // button), the mask over the goals panel and the one over the special.
    GameObject* m_Tutorial = nullptr;
    std::vector<GameObject*> m_ListTutorial;
    std::vector<TutorialCorrect> m_ListTutorialCorrect;
    GameObject* m_Mask1Tut10 = nullptr;
    GameObject* m_Mask2Tut10 = nullptr;
    GameObject* m_MaskTut1dot2 = nullptr;
    GameObject* m_MaskTut7dot2 = nullptr;
    // The special made while step 2 shows; step 11 points at it.
    BoardObject* m_Tut7dot2Follow = nullptr;
    int tut10State = 0;  // pre-boost step: 0 waiting for the button, 1 pressed
    int currentI = 0;
    // Shows the full-screen panel of the goals explanation (the play scene's).
    std::function<void()> m_OnShowPanelTut1;
    // The board the steps are checked against when no board is registered.
    Board* m_Board = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Board::TutorialControl.
    bool IsTutorial(int level) override;
    bool IsCorrect(int x, int y) override;
    void ShowTut(int id, float delay) override;
    void HideTutorial() override;
    int GetCurrentI() const override { return currentI; }
    bool DoingBoosterTutorial() override { return currentI == kBoosterStep && tut10State == 0 && m_Shown; }
    void BoosterTutorialNext() override;
    void ResetBoosterTutorial() override { tut10State = 0; }
    void FollowSpecial(BoardObject* special) override { m_Tut7dot2Follow = special; }

    // A step is on screen (its panel and mask); -1 when none is.
    int ShownStep() const { return m_Shown ? m_ShownStep : -1; }
    // A step waits for its delay to show.
    bool Pending() const { return m_CoShow.IsRunning(); }
    int PendingStep() const { return Pending() ? m_PendingStep : -1; }
    // The cells the shown step allows (empty with none shown, for the goals
    // explanation, and for the pre-boost step until its button is pressed).
    std::vector<std::pair<int, int>> AllowedCells();
    // The cell the hand points at: the middle one of the allowed cells.
    std::optional<std::pair<int, int>> PointedCell();
    // Stops a pending step and hides everything (a level left in the middle).
    void Cancel();

private:
    Co coShowTut(int id, float delay);
    void ShowStep(int id);
    Board* TheBoard() const;
    // Whether the board holds what the step teaches on its cells.
    bool BoardHoldsStep(int id);
    std::vector<std::pair<int, int>> AllowedCellsOf(Board& board, int id);
    void SetShown(GameObject* g, bool on);
    Coroutine m_CoShow;
    int m_PendingStep = -1;
    int m_ShownStep = -1;
    bool m_Shown = false;
};
