#pragma once
// The star bar of the level screen: a bar that fills towards the level's three
// score thresholds and lights a star mark at each. The stars stored for a won
// level are GetStar() + 1: one below the first threshold, two from the first,
// three from the second; the third threshold only lights the third mark.
#include <array>
#include <vector>

#include "platform/GameObject.h"

class UIImage;

class UIStarBar : public Component {
public:
    std::vector<GameObject*> m_StarBar;       // star marks for thresholds 1, 2, 3
    std::array<int, 3> m_StarScore{};         // the thresholds
    UIImage* m_ImageProg = nullptr;           // the bar (fill amount 0..1)
    int state = 0;                            // thresholds passed and confirmed (0..2)
    float s1 = 0.17f, s2 = 0.45f, s3 = 1.0f;  // fills at star 1, star 2 and the end
    float m_UpSpeed = 0.75f;                  // smoothing rate of the fill
    bool effectShowed = false;                // the third mark has been lit

    UIStarBar();
    ~UIStarBar() override;

    // The star bar a search of the whole scene would find first. With one star
    // bar in the game (the usual case) it is that one, if it is in the scene,
    // and no search is made.
    static UIStarBar* FindInScene();

    // A new level's thresholds: state 0, empty bar, every mark dark again.
    void Setup(int star1, int star2, int star3);
    int GetStar() const { return state; }
    float fill() const { return m_Fill; }

    // Follows the board's score, one threshold change at most per frame.
    void Update() override;

private:
    void SetFill(float value);
    void Light(size_t mark);
    float m_Fill = 0;
};
