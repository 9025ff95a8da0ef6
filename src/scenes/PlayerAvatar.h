#pragma once
// A second, self-contained kind of map: the avatar travels along a smooth
// path whose nodes are the level points (node k is level k + 1), and a
// LevelButton stands on each node. Nothing else in the game calls into it;
// placed in a scene it acts through its own frames and input.
//
//   avatar->m_Spline = SplinePath(points);   // the level points, bottom to top
//   avatar->m_NodeObjects = buttons;          // what stands on each node (optional)
//   avatar->StartCoroutine(avatar->SetLevel(8, true));  // walks from level 7 to 8
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"

class SpriteRenderer;
class TextRenderer;

// A critically damped approach of `current` to `target` taking about
// `smoothTime` seconds; `velocity` carries the motion from call to call. It
// never overshoots: a step that would pass the target lands on it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

class PlayerAvatar : public Component {
public:
    // Seconds the damped approach takes to settle.
    static constexpr float kSmoothTime = 0.5f;
    // Nodes farther than this above or below the camera are hidden.
    static constexpr float kNodeViewRange = 20.f;
    // Closer than this to its target, a move counts as arrived.
    static constexpr float kArrived = 1e-4f;

    SplinePath m_Spline;                       // node k = level k + 1
    bool m_IsMoving = false;                   // a MoveToNextLevel under way
    int m_CurrentLevel = 0;                    // node the avatar was last set to
    float target = 0, start = 0, current = 0;  // path parameters, 0..1
    float vec = 0;                             // the approach's velocity
    SpriteRenderer* m_Avatar = nullptr;        // the avatar's picture
    std::vector<Vector3> nodes;                // the path's nodes, taken when the avatar starts
    std::vector<GameObject*> m_NodeObjects;    // what stands on each node (may be empty)

    void Start() override;
    void Update() override;

    // Stands on node `level` (0-based) at once.
    void SetLevel(int level);
    // Starts the move from the current node to the next one.
    void MoveToNextLevel();
    // `level` is 1-based: with `move` it stands on the level below and walks
    // up to `level` after 0.5 s; without, it stands on `level` at once.
    Co SetLevel(int level, bool move);
    // Shows the way from the level below to `level`: a 2 s pause, then the
    // damped approach until within 0.05 of it (`move` is not used).
    Co MoveToPrize(int level, bool move);
    // Glides back from the current node to the first one.
    Co coResetLevel();
    // The button on `level`'s node shows it as playable.
    void UnlockLevel(int level);
    // Where `level`'s node is (1-based).
    Vector3 GetPositionLevel(int level) const;

private:
    float NodeParameter(int node) const;
    void PlaceAt(float t);
    void ShowNodesNearCamera();
    Coroutine m_Reset;
};

// A level's button on a node of the avatar's path.
class LevelButton : public Component {
public:
    // A release farther than this from the press (pixels), or than this from
    // the button (world units), is no tap.
    static constexpr float kTapSlop = 40.f;
    static constexpr float kTapRadius = 1.2f;

    int m_LevelNumber = 1;
    SpriteRenderer* m_Sprite = nullptr;
    std::string m_On = "level_button_unlocked";  // reached levels
    std::string m_Off = "level_button_locked";   // levels beyond the current one
    TextRenderer* m_ScoreText = nullptr;         // shows the level number
    bool m_Interactable = true;
    Vector2 m_TouchPos{};  // screen position of the last press

    void Start() override;
    // Presses and releases of the mouse or a finger; a tap opens the level.
    void Update() override;
    // The play scene offers the level.
    void OnClick();
    // The picture follows the current level again.
    void Unlock();

private:
    static int CurrentLevel();
};
