#pragma once
// What the board asks of the game around it when a booster is pressed, armed
// or used: which boosters the player holds, drawing and spending them, their
// hint texts, the booster animations, and the advertisement that pays for a
// boost. The global game object implements it and registers itself as the
// current host; a board without one (a bare board in a tool or a test) holds
// no boosters and plays no booster animation.
#include <string>

#include "level/LevelTypes.h"

class GameObject;

class BoosterHost {
public:
    virtual ~BoosterHost() = default;

    // The boosters held: their types (NONE: none) and uses left.
    virtual BOOSTER_TYPE HeldPreboost() const = 0;
    virtual BOOSTER_TYPE HeldBoost() const = 0;
    virtual int PreboostUses() const = 0;
    virtual int BoostUses() const = 0;
    // Draws a new boost, replacing the one held, and returns its type.
    virtual BOOSTER_TYPE GetBoost() = 0;
    // One use less of whichever held booster has this type.
    virtual void ConsumeBooster(BOOSTER_TYPE type) = 0;
    // The hint shown while a booster of this type is armed ("" for NONE).
    virtual std::string BoosterDescription(BOOSTER_TYPE type) const = 0;

    // A new copy of the booster's animation, inactive, or nullptr when the
    // type has none (SWAP, SCRAMBLE, RAINBOW). The caller places, shows and
    // destroys it.
    virtual GameObject* MakeBoosterAnimation(BOOSTER_TYPE type) = 0;

    // The advertisement that pays for a boost, shown whatever the pacing says.
    virtual void ForceShowInterstitial() = 0;
    // The notice that a booster needs the network.
    virtual void ShowNoInternet() = 0;

    // The registered host, or nullptr.
    static BoosterHost* Current() { return s_Current; }
    static void SetCurrent(BoosterHost* host) { s_Current = host; }

private:
    static inline BoosterHost* s_Current = nullptr;
};
