#pragma once
// The cards the local advertising stand-ins show, drawn by the game on a
// canvas of their own above everything else:
// - the break card of an interstitial: full screen, a count-down, a close
//   button that works after a moment, and "learn more";
// - the count-down card of a rewarded video with its skip button (skipping
//   pays nothing);
// - the banner: a thin strip at the bottom of the screen.
// The cards read LocalAdScreen every frame and pass the player's taps back to
// it; how an advertisement ends is decided there, never here.
//
//   AdCards* cards = AdCards::Build();   // once, with the scene
#include "platform/GameObject.h"

class Button;
class UIImage;
class UIText;

class AdCards : public Component {
public:
    // Draws above every other canvas.
    static constexpr int kSortingOrder = 1000;

    static AdCards* Build();

    GameObject* m_FullScreen = nullptr;  // the interstitial / video card
    GameObject* m_BreakPart = nullptr;   // what only the break card shows
    GameObject* m_VideoPart = nullptr;   // what only the video card shows
    UIText* m_Title = nullptr;
    UIText* m_Source = nullptr;
    UIText* m_CountDown = nullptr;
    UIText* m_CloseLabel = nullptr;  // the seconds until the close button works
    UIImage* m_VideoRing = nullptr;  // the part of the video still to run
    Button* m_Close = nullptr;
    Button* m_LearnMore = nullptr;
    Button* m_Skip = nullptr;
    GameObject* m_Banner = nullptr;
    UIText* m_BannerText = nullptr;

    void LateUpdate() override;
};
