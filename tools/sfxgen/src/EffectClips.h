#pragma once
// One function per game sound effect; each returns the raw mono mix before
// trimming, fades and loudness matching.
#include "Signal.h"

namespace sfx::clips {

// Interface
Mono ButtonClick();
Mono UiOpen();
Mono UiClose();
Mono OpenAds();
Mono GainHeart();
Mono Warning();
Mono NoMatch();

// Pieces leaving the board
Mono CandyDrop();
Mono CandyBreak();
Mono BalloonBreak();
Mono WoodBoxBreak();
Mono BubbleBreak();
Mono BasketBreak();
Mono IronBoxBreak();
Mono GhostBreak();
Mono SnowBreak();

// Special candies
Mono CreateSpecial();
Mono CombineSpecial();
Mono LineSweep();        // VH
Mono BombBurst();        // Bomb
Mono RainbowSweep();     // Rainbow
Mono Lightning();        // Lighting
Mono RainbowRainbow();   // RainbowxRainbow
Mono CombineLineBomb();  // CombineVHBomb
Mono CombineBombBomb();
Mono LineBombBurst();  // VH_BOMB

// Progress and outcome
Mono Collect();
Mono StarChime(int which);  // 1, 2, 3
Mono Win();
Mono Lose();
Mono Reshuffle();  // Nomove

// Fireworks during the win celebration
Mono FireworkRise(int which);     // 1, 2
Mono FireworkExplode(int which);  // 1, 2

}  // namespace sfx::clips
