#pragma once
// The question asked before a level in play is left through the pause popup
// (home or retry): the five hearts, the one this attempt costs broken and
// marked "-1". The life was spent when the level started; leaving only keeps
// it spent.
#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"

class UIImage;
class UIText;

class PopupLoseLife : public Component {
public:
    std::vector<UIImage*> m_ListHeart;  // one per life, left to right
    GameObject* m_LabelLose = nullptr;  // "-1", placed on the heart being lost
    std::string m_LifeSprite = "heart_full";
    std::string m_LifeBreakSprite = "heart_broken";
    Vector2 m_LabelOffset{-10, 40};
    // The lives left now. Empty: none.
    std::function<int()> m_Lives;
    // The title and the confirm button's words follow the way out (home or retry).
    UIText* m_Title = nullptr;
    UIText* m_ConfirmLabel = nullptr;
    UIText* m_Question = nullptr;

    void OnEnable() override;
    void LateUpdate() override;
    // Hearts and label for `lives` lives left.
    void ShowLives(int lives);

private:
    int m_ShownType = -1;
};
