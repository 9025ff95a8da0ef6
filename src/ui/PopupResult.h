#pragma once
// The result of a level. The win view shows the stars earned and the score,
// with the cheering character, and leads on to the next level; the loss view
// offers eight more moves for a rewarded video (once per attempt), a retry,
// and home. Filling the win view is also where a win reaches the player's
// progress: the life comes back, the next level becomes current, the stars
// are stored.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "ui/UIPopup.h"

class Button;
class PlayerInfo;
class UIStarBar;
class UIText;

class PopupResult : public Component, public IResultPopup {
public:
    GameObject* m_Win = nullptr;
    GameObject* m_Lose = nullptr;
    bool m_IsWin = false;
    UIText* m_LabelLevel = nullptr;
    UIText* m_LabelLevel_Lose = nullptr;
    GameObject* skeletonGraphic = nullptr;  // the win view's character
    Vector3 skeScale{0.75f, 0.75f, 1};
    std::vector<GameObject*> m_Stars;  // the three stars of the win view, left to right
    UIText* m_LabelScore = nullptr;
    Button* m_ButtonContinue = nullptr;
    UIText* m_LabelContinue = nullptr;   // over the continue button: what it offers
    UIText* m_LabelReason = nullptr;     // why the level was lost
    PlayerInfo* m_PlayerInfo = nullptr;  // the progress a win moves on
    UIStarBar* m_StarBar = nullptr;      // the level's star bar
    int m_Score = 0;                     // shown on the win view

    bool IsWin() const override { return m_IsWin; }
    void OnEnable() override;
    // Fills the popup. A win gives the life back, advances and saves the
    // current level (not past the last) and stores the level's stars.
    void ShowResult(bool isWin);
    // The stars of the win just shown (1..3), 0 after a loss.
    int starsShown() const { return m_StarsShown; }
    // The continue button on or off (the loss view).
    void SetContinue(bool enabled);
    // The loss view's headline: out of moves, or failed another way.
    void SetLossReason(bool outOfMoves);
    // The win view at once in its final look (stars and character shown), for
    // a still picture of it.
    void ShowStarsNow();

    void OnContinue();
    void OnNext();
    void OnRetry();
    void OnClose();

private:
    Co coShowWin();
    void ShrinkCharacter();
    int m_StarsShown = 0;
    Coroutine m_CoWin;
};
