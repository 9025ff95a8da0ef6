#pragma once
// The small projectile with which the trees, the rickshaw and the octopus put
// balloons and bubbles on other cells (pool "Flyer"). It holds one task of the
// board's flyer counter from launch to arrival. A bubble flies 0.25 s hidden
// and 0.4 s in sight; a balloon flies 0.65 s, and one that arrives while a
// reshuffle is moving the candies waits for it to end before it lands.
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class SpriteRenderer;
class Tile;

class Flyer : public Component {
public:
    enum Action { OneHitBalloon = 0, Bubble = 1, TwoHitBalloon = 2 };

    SpriteRenderer* m_SR = nullptr;   // a bubble or balloon picture
    GameObject* m_Balloon = nullptr;  // the balloon tree's balloon

    static constexpr float kFlightTime = 0.65f;
    static constexpr float kBubbleFlightTime = 0.4f;
    static constexpr float kBubbleHiddenTime = 0.25f;
    static constexpr float kStraightTime = 0.3f;

    void SetBalloon();
    // Hidden with `sprite` given; it shows later in the flight.
    void SetSprite(const std::string& sprite);
    // Flies to `tile` (straight when `disableSpline`, else along a curve) and
    // performs `action` there. `rotate` is ignored. The caller has added one
    // task to the board's flyer counter; the landing completes it.
    void Fly(Tile& tile, bool rotate, int action, bool disableSpline);

    // A flyer taken off the board before it lands (the level is left) still
    // completes its task, so that the counter never waits for it.
    void OnDisable() override;

    static GameObject* MakeTemplate();

private:
    Co coFly(Tile* tile, int action, bool disableSpline);
    void Arrive(Tile& tile, int action);
    bool m_Pending = false;  // holds a task of the flyer counter
};
