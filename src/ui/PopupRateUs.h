#pragma once
// The rate-us popup: five stars to choose from and a button to send the
// rating. Any rating marks the question as answered for good; five stars also
// open the game's store page. Closing without rating asks again another time.
// Either way the popup closes and the current level's info is offered.
#include <string>
#include <vector>

#include "platform/GameObject.h"

class Button;
class UIImage;

class PopupRateUs : public Component {
public:
    std::vector<UIImage*> m_Stars;   // left to right
    Button* m_ButtonRate = nullptr;  // sends the rating; usable once a star is chosen
    std::string m_StarOn = "rate_star_full", m_StarOff = "rate_star_empty";
    int m_Chosen = 0;  // stars chosen, 0..5

    // Starts with nothing chosen.
    void OnEnable() override;
    // The player taps star `count` (1..5): that many light up.
    void Choose(int count);
    // Sends the chosen rating (FiveStar or ForStar).
    void OnRate();

    void FiveStar();
    void ForStar();
    void OnClose();

private:
    void Finish();
};
