#pragma once
// The arranger that places instrument notes on a beat grid and mixes them
// through shared reverb and echo, plus the game's two pieces of music.
#include "Signal.h"

namespace sfx {

struct MixSettings {
    float reverbSize = 0.6f;
    float reverbDamping = 0.5f;
    float reverbWidth = 1.0f;
    float reverbPreDelay = 0.02f;
    float reverbLevel = 1.0f;
    float delayBeats = 0.75f;  // dotted eighth
    float delayFeedback = 0.35f;
    float delayLevel = 0.5f;
    float tailSeconds = 3.0f;
    float airDb = 0.0f;  // high shelf on the whole mix
    float airHz = 5000.0f;
    float bassDb = 0.0f;    // low shelf on the whole mix
    float bassHz = 120.0f;  // how long a one-shot piece rings after its last note
};

class Arranger {
public:
    // A loop of `loopSeconds` folds everything that rings past its end back to
    // its start, and runs reverb and echo around the loop; 0 makes a piece
    // with a beginning and an end.
    Arranger(double bpm, double loopSeconds);
    // An arranger for a stretch of the piece starting at `fromBeat`: its
    // buffers begin there, so scoring a piece in parts stays small.
    Arranger(double bpm, double loopSeconds, double fromBeat, double beats);
    double Seconds(double beat) const { return beat * 60.0 / m_Bpm; }
    // Places a mono voice at a beat with a level, a pan (-1..1) and how much of
    // it goes to the reverb and to the echo.
    void Add(const Mono& voice, double beat, float gain, float pan, float reverbSend = 0.0f, float delaySend = 0.0f);
    // Adds everything placed on another arranger (same tempo and loop).
    void Merge(const Arranger& other);
    Stereo Mix(const MixSettings& fx) const;

private:
    double m_Bpm;
    double m_LoopSeconds;
    int m_Origin = 0;  // sample of the piece where the buffers begin
    Stereo m_Dry, m_ReverbBus, m_DelayBus;
};

// The looping background music: 24 bars at 120 beats per minute (48 s).
Stereo BackgroundMusic();
// The short tune that plays when the game starts (about 7.5 s).
Stereo StartUpTune();

}  // namespace sfx
