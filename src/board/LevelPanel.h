#pragma once
// What the board shows on the level screen's top panel: the level's number,
// goals, moves and star thresholds when a level is read, the moves left each
// time they change, and the win's star flights from the moves label to the
// star bar. The goals panel implements it and registers itself when it is
// created. With none registered the board asks the fallback the panel's layer
// leaves (it makes a bare panel, as for the goal ledger); without that nothing
// is shown and each star of the win counts its points at once.
#include "platform/RegisteredInterface.h"

class GameObject;
class MapTarget;

class LevelPanel : public RegisteredInterface<LevelPanel> {
public:
    // What one star of the win sequence adds to the score when it lands.
    static constexpr int kStarPoints = 50000;

    virtual ~LevelPanel() = default;

    // A level is read: its number, its goals and star thresholds, the moves it
    // starts with.
    virtual void SetupLevel(int level, const MapTarget& target, int moves) = 0;
    // The moves label shows `moves`.
    virtual void SetMoves(int moves) = 0;
    // Launches one star flight of the win sequence under `board`; its
    // landing adds `points` to the score (kStarPoints for one star, more for
    // a flight carrying several). False when no star could be launched: the
    // board then counts the points itself.
    virtual bool LaunchStar(GameObject* board, int points) = 0;

    // The panel the board talks to: the one registered, else the one the
    // fallback makes (SetFallback), else one that shows nothing and launches
    // no star.
    static LevelPanel& Current();
};
