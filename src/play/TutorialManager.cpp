#include "play/TutorialManager.h"

#include "board/BoardRules.h"
#include "board/BoardState.h"
#include "platform/Log.h"

bool TutorialCorrect::IsCorrect(int x, int y) const {
    for (size_t k = 0; k < Count(); ++k)
        if (X[k] == x && Y[k] == y) return true;
    return false;
}

// ------------------------------------------------------------------ the steps

TutorialManager::StepText TutorialManager::Text(int step) {
    switch (step) {
        case 0: return {"Tap to clear!", "Tap two or more touching candies of the same colour to clear them."};
        case 1: return {"Wooden boxes", "Clear candies right next to a wooden box to break it."};
        case 2: return {"Striped candy", "Clear five or six candies at once to make a striped candy."};
        case 3: return {"Bomb", "Clear seven to nine candies at once to make a bomb."};
        case 4: return {"Your booster", "You got a bomb from the chest! Tap the booster to get it ready."};
        case 5: return {"Mushrooms", "Mushrooms pop when you clear candies right next to them."};
        case 6: return {"Rainbow candy", "Clear ten or more candies at once to make a rainbow candy."};
        case 7: return {"Combine!", "Tap a special candy that touches another one: they blast together."};
        case 8: return {"Double bomb", "Two bombs side by side make a huge blast. Tap one!"};
        case 9: return {"Keep going", "Break every wooden box before your moves run out."};
        case 10:
            return {"Your goals",
                    "Collect what the goals show before the moves run out. Use few moves for more stars!"};
        case 11: return {"Fire it!", "Tap your striped candy: it clears its whole line."};
        default: return {"", ""};
    }
}

const char* TutorialManager::BoosterTargetText() { return "Now tap a cell: the bomb goes off there."; }

int TutorialManager::FirstStep(int level) {
    switch (level) {
        case 1: return 0;
        case 3: return 1;
        case 4: return 5;
        case 7: return 2;
        case 8: return 3;
        case 10: return kBoosterStep;
        case 11: return 6;
        case 45: return 7;
        default: return -1;
    }
}

std::vector<TutorialCorrect> TutorialManager::DefaultCells() {
    std::vector<TutorialCorrect> cells(kStepCount);
    auto row = [&](int step, int y, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) cells[size_t(step)].Add(x, y);
    };
    // Level 1: the red three in the middle.
    row(0, 4, 3, 5);
    // Level 3: the yellow three over two boxes, then the blue three under two
    // others on the far side (the first move leaves that side as it is).
    row(1, 7, 0, 2);
    row(9, 1, 6, 8);
    // Level 7: a blue row of five.
    row(2, 3, 2, 6);
    // Level 8: seven reds, a block of six with one on top.
    row(3, 1, 3, 5);
    row(3, 2, 3, 5);
    cells[3].Add(4, 3);
    // Level 10: the cell between the iron boxes, under the baskets.
    cells[4].Add(4, 4);
    // Level 4: a green column of three between two mushrooms.
    cells[5].Add(4, 2);
    cells[5].Add(4, 3);
    cells[5].Add(4, 4);
    // Level 11: ten purples along the bottom.
    row(6, 0, 2, 6);
    row(6, 1, 2, 6);
    // Level 45: two striped candies in the top row, then two bombs low on
    // the right, away from the cross the first pair makes.
    row(7, 8, 1, 2);
    row(8, 1, 6, 7);
    // Step 11 points at the striped candy wherever it was made.
    cells[11].Add(0, 0);
    return cells;
}

// ------------------------------------------------------------------ the controller

void TutorialManager::Awake() {
    if (m_ListTutorialCorrect.empty()) m_ListTutorialCorrect = DefaultCells();
}

void TutorialManager::OnDestroy() {
    if (Board::HasInstance() && Board::Instance()->m_Tutorial == this) Board::Instance()->m_Tutorial = nullptr;
}

Board* TutorialManager::TheBoard() const {
    // The board of the run; a board made without registering is the one given.
    return Board::HasInstance() ? Board::Instance() : m_Board;
}

void TutorialManager::SetShown(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

bool TutorialManager::BoardHoldsStep(int id) {
    if (id == kGoalsStep) return true;
    Board* board = TheBoard();
    if (!board || board->board.empty()) return false;
    if (id == kFireSpecialStep) return !AllowedCellsOf(*board, id).empty();
    if (id < 0 || size_t(id) >= m_ListTutorialCorrect.size()) return false;
    const TutorialCorrect& cells = m_ListTutorialCorrect[size_t(id)];
    if (cells.Count() == 0) return false;
    const BoardState state = board->Snapshot();
    CellList scratch;
    for (size_t k = 0; k < cells.Count(); ++k) {
        const int x = cells.X[k], y = cells.Y[k];
        if (x < 0 || y < 0 || x >= state.Width() || y >= state.Height()) return false;
        if (!board->At(x, y).IsEnable) return false;
        // The pre-boost bomb may go off on any cell of the board; every
        // other step's cells must hold the move it teaches.
        if (id == kBoosterStep) continue;
        if (BoardRules::TappableGroupSize(state, CellRef{int8_t(x), int8_t(y)}, scratch) <= 0) return false;
    }
    return true;
}

std::vector<std::pair<int, int>> TutorialManager::AllowedCellsOf(Board& board, int id) {
    std::vector<std::pair<int, int>> out;
    if (id == kFireSpecialStep) {
        if (!m_Tut7dot2Follow) return out;
        for (size_t x = 0; x < board.board.size(); ++x)
            for (size_t y = 0; y < board.board[x].size(); ++y)
                if (board.board[x][y].boardObject == m_Tut7dot2Follow) out.emplace_back(int(x), int(y));
        return out;
    }
    if (id < 0 || size_t(id) >= m_ListTutorialCorrect.size()) return out;
    const TutorialCorrect& cells = m_ListTutorialCorrect[size_t(id)];
    for (size_t k = 0; k < cells.Count(); ++k) out.emplace_back(cells.X[k], cells.Y[k]);
    return out;
}

bool TutorialManager::IsTutorial(int level) {
    const int step = FirstStep(level);
    if (step < 0) return false;
    if (m_ListTutorialCorrect.size() < size_t(kStepCount)) m_ListTutorialCorrect = DefaultCells();
    Cancel();
    tut10State = 0;
    m_Tut7dot2Follow = nullptr;
    // A level laid out anew (in the editor, say) may no longer hold the move
    // a step points at; the level is then played without its tutorial rather
    // than with a hand on cells that refuse the tap.
    if (!BoardHoldsStep(step)) {
        Log::Warning("tutorial: level " + std::to_string(level) + " does not hold the move of step " +
                     std::to_string(step) + "; it is played without the tutorial");
        return false;
    }
    ShowStep(step);
    if (step == kBoosterStep) {
        SetShown(m_Mask2Tut10, true);
        SetShown(m_Mask1Tut10, false);
    }
    return true;
}

bool TutorialManager::IsCorrect(int x, int y) {
    // Nothing is taken while no step shows: in the moment before a follow-up
    // step, behind the goals explanation, and once the tutorial is over.
    if (!m_Shown) return false;
    if (currentI == kBoosterStep && tut10State == 0) return false;
    if (currentI == kGoalsStep || m_ShownStep == kGoalsStep) return false;
    if (currentI == kFireSpecialStep) {
        // The striped candy may have moved since the step showed.
        if (Board* board = TheBoard()) {
            const auto cells = AllowedCellsOf(*board, currentI);
            if (!cells.empty() && !m_ListTutorialCorrect.empty()) {
                TutorialCorrect& follow = m_ListTutorialCorrect[size_t(kFireSpecialStep)];
                follow.X.assign(1, cells[0].first);
                follow.Y.assign(1, cells[0].second);
            }
        }
    }
    if (currentI < 0 || size_t(currentI) >= m_ListTutorialCorrect.size()) return false;
    return m_ListTutorialCorrect[size_t(currentI)].IsCorrect(x, y);
}

void TutorialManager::ShowTut(int id, float delay) {
    if (m_CoShow.IsRunning()) m_CoShow.Stop();
    m_PendingStep = id;
    m_CoShow = StartCoroutine(coShowTut(id, delay), "TutorialManager.ShowTut");
}

Co TutorialManager::coShowTut(int id, float delay) {
    co_await WaitForSeconds(delay);
    m_PendingStep = -1;
    Board* board = TheBoard();
    // The level may have ended in the meantime; nothing more to teach then.
    if (board && (!board->m_Playing || !board->m_DoTutorial)) co_return;
    if (!BoardHoldsStep(id)) {
        // The move the step would point at is not on the board: the player
        // goes on without it.
        Log::Warning("tutorial: step " + std::to_string(id) + " has no move on the board; skipped");
        if (board) board->CompleteTut();
        co_return;
    }
    ShowStep(id);
    if (id == kFireSpecialStep && board) {
        const auto cells = AllowedCellsOf(*board, id);
        TutorialCorrect& follow = m_ListTutorialCorrect[size_t(kFireSpecialStep)];
        follow.X.assign(1, cells[0].first);
        follow.Y.assign(1, cells[0].second);
        SetShown(m_MaskTut7dot2, true);
    }
    if (id == kGoalsStep) {
        SetShown(m_MaskTut1dot2, true);
        if (m_OnShowPanelTut1) m_OnShowPanelTut1();
    }
}

void TutorialManager::ShowStep(int id) {
    SetShown(m_Tutorial, true);
    for (size_t i = 0; i < m_ListTutorial.size(); ++i) SetShown(m_ListTutorial[i], int(i) == id);
    m_ShownStep = id;
    m_Shown = true;
    // The goals explanation sits over the step before it, which stays current.
    if (id != kGoalsStep) currentI = id;
}

void TutorialManager::HideTutorial() {
    // The striped candy has been fired (or the step given up): nothing to follow.
    if (currentI == kFireSpecialStep) m_Tut7dot2Follow = nullptr;
    for (GameObject* g : m_ListTutorial) SetShown(g, false);
    for (GameObject* g : {m_Mask1Tut10, m_Mask2Tut10, m_MaskTut1dot2, m_MaskTut7dot2}) SetShown(g, false);
    SetShown(m_Tutorial, false);
    m_Shown = false;
    m_ShownStep = -1;
}

void TutorialManager::Cancel() {
    if (m_CoShow.IsRunning()) m_CoShow.Stop();
    m_PendingStep = -1;
    HideTutorial();
}

void TutorialManager::BoosterTutorialNext() {
    tut10State = 1;
    SetShown(m_Mask2Tut10, false);
    SetShown(m_Mask1Tut10, true);
}

std::vector<std::pair<int, int>> TutorialManager::AllowedCells() {
    std::vector<std::pair<int, int>> out;
    if (!m_Shown || m_ShownStep == kGoalsStep) return out;
    if (currentI == kBoosterStep && tut10State == 0) return out;
    Board* board = TheBoard();
    if (!board) return out;
    return AllowedCellsOf(*board, currentI);
}

std::optional<std::pair<int, int>> TutorialManager::PointedCell() {
    const auto cells = AllowedCells();
    if (cells.empty()) return std::nullopt;
    return cells[cells.size() / 2];
}
