#pragma once
// What the board asks of the game around it when a booster is pressed, armed
// or used: which boosters the player holds, drawing and spending them, their
// hint texts, the booster animations, and the advertisement that pays for a
// boost. The global game object implements it and registers itself as the
// current host; a board without one (a bare board in a tool or a test) holds
// no boosters and plays no booster animation.
#include <functional>
#include <string>

#include "level/LevelTypes.h"
#include "platform/Math.h"
#include "platform/RegisteredInterface.h"

class GameObject;

class BoosterHost : public RegisteredInterface<BoosterHost> {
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
};

// The board's side of the level screen's booster widgets, found on the
// objects the board holds (m_ButtonBoost, m_ButtonPreboost, m_PanelBooster,
// m_CollectBoost). Each is implemented by the widget's component.
class BoosterButtonView {
public:
    virtual ~BoosterButtonView() = default;
    // Shows the booster held of this type (NONE: the empty button, or the
    // boost offer when it is open).
    virtual void Setup(BOOSTER_TYPE type) = 0;
    // The boost offer was taken: closed until the button shows again.
    virtual void UsedAds() = 0;
    // A boost can be had for an advertisement now.
    virtual bool IsOfferOpen() const = 0;
};

class BoosterHintView {
public:
    virtual ~BoosterHintView() = default;
    // Shows the picture of this type (the text is the board's m_BoosterDesc).
    virtual void Setup(BOOSTER_TYPE type) = 0;
    // Where the panel's picture of the type is, in world space.
    virtual Vector3 GetBoostPos(BOOSTER_TYPE type) const = 0;
};

class BoosterFlightView {
public:
    virtual ~BoosterFlightView() = default;
    // Shows the picture of this type at the start of its flight and sends it
    // to `target`; `arrived` is called when it gets there.
    virtual void Fly(BOOSTER_TYPE type, GameObject* target, std::function<void()> arrived) = 0;
};
