#pragma once
// A row of digit pictures showing a non-negative whole number, centred on the
// component's position (the count-down candy's number, the level number on
// the map's buttons). Digits are packed by their widths, a little tighter
// after a 1 and after a 7, whose pictures leave room on their right.
#include <string>
#include <vector>

#include "platform/GameObject.h"

class SpriteRenderer;

class ScoreText : public Component {
public:
    std::vector<SpriteRenderer*> m_Characters;  // one per digit position, left to right
    std::vector<std::string> m_SpriteList;      // pictures of the digits 0 to 9
    SpriteRenderer* m_Renderer = nullptr;       // own renderer; its colour tints the digits

    static constexpr float kTightAfterOne = 0.05f;
    static constexpr float kTightAfterSeven = 0.12f;

    // Shows `score`; a negative number changes nothing.
    void SetScore(int score);
    // Every digit on layer `name` at order `num`.
    void SetLayer(const std::string& name, int num);

    void Start() override;
    void Update() override;

    // A digit row with `positions` digit renderers as children of `parent`,
    // pictures from the "ScoreText.m_SpriteList" list.
    static ScoreText* Create(GameObject* parent, int positions, const char* layer, int order);
};
