#pragma once
#include <functional>

// The frame loop shared by the headless runner and the SDL window. One frame:
//   advance the clock -> BeforeUpdate hooks (input) -> Start of new components
//   -> Update -> sequences -> AfterUpdate hooks (tweens, animations)
//   -> LateUpdate -> Render hooks -> end-of-frame sequences -> EndOfFrame hooks
//   -> destruction of objects destroyed during the frame.
enum class FramePhase { BeforeUpdate, AfterUpdate, Render, EndOfFrame, Count };

class Engine {
public:
    static constexpr float kDefaultStep = 1.f / 60.f;

    // Runs one whole frame that took `realSeconds` of real time.
    static void Frame(float realSeconds = kDefaultStep);
    // Headless: runs `count` frames of `step` seconds as fast as the CPU allows.
    static void RunFrames(int count, float step = kDefaultStep);
    // Headless: runs frames until `done` holds or `maxFrames` have run; returns
    // whether `done` held.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames, float step = kDefaultStep);

    // Subsystems (input, tweens, drawing) plug into the loop here; the id is for RemoveHook.
    static int AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(int id);

    // Ends everything: every sequence, every object, the clock. Tests call it between cases.
    static void Reset();
    static void AddResetHook(std::function<void()> hook);

    // Set by Quit; the windowed loop ends when it is set.
    static bool quitRequested;
};
