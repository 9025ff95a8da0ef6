#pragma once
#include <cstdint>

// The frame clock. The loop (headless or SDL) advances it once per frame.
struct Time {
    static inline double time = 0;              // scaled game time since start
    static inline float deltaTime = 0;          // scaled duration of this frame
    static inline double unscaledTime = 0;      // real time since start
    static inline float unscaledDeltaTime = 0;  // real duration of this frame
    static inline float timeScale = 1;
    static inline int64_t frameCount = 0;
    static double realtimeSinceStartup() { return unscaledTime; }

    // Begins a new frame that took `realSeconds` of real time.
    static void Advance(float realSeconds) {
        unscaledDeltaTime = realSeconds;
        deltaTime = realSeconds * timeScale;
        unscaledTime += realSeconds;
        time += deltaTime;
        ++frameCount;
    }
    static void Reset() {
        time = deltaTime = unscaledTime = unscaledDeltaTime = 0;
        timeScale = 1;
        frameCount = 0;
    }
};
