#pragma once
// Small signal-processing building blocks for the sound generator: a seeded
// random source, oscillators, envelopes, filters, delay lines and a reverb.
// Everything is plain float maths at a fixed sample rate so that the same
// program always writes the same bytes.
#include <cmath>
#include <cstdint>
#include <vector>

namespace sfx {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Equal-tempered pitch: MIDI note 69 is A4 = 440 Hz.
float MidiToHz(float note);
float DbToGain(float db);
float GainToDb(float gain);
// Whole samples in a duration (rounded to the nearest sample).
int Samples(double seconds);

// Deterministic random numbers (splitmix64). Each sound seeds its own so that
// adding a sound never changes another.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_State(seed) {}
    uint64_t NextU64();
    float Uniform();  // [0, 1)
    float Bipolar();  // [-1, 1)
    float Range(float lo, float hi);
    int Int(int lo, int hiExclusive);

private:
    uint64_t m_State;
};

// Table sine: phase in cycles (any real; only the fraction counts). Far
// cheaper than std::sin and accurate to about -120 dB.
inline constexpr int kSineTableSize = 4096;
const float* SineTable();  // kSineTableSize + 1 entries, the last = the first
inline float Sine(double phaseCycles) {
    static const float* const table = SineTable();
    double pos = (phaseCycles - std::floor(phaseCycles)) * kSineTableSize;
    int i = static_cast<int>(pos);
    if (i >= kSineTableSize) i = kSineTableSize - 1;
    float frac = static_cast<float>(pos - i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// Band-limited oscillator (PolyBLEP edges for saw and square).
class Oscillator {
public:
    enum class Shape { Sine, Triangle, Saw, Square };
    explicit Oscillator(Shape shape, double phase = 0.0) : m_Shape(shape), m_Phase(phase) {}
    float Next(float hz);

    Shape m_Shape;
    double m_Phase;             // in cycles, [0, 1)
    float m_PulseWidth = 0.5f;  // square only
};

// Attack-decay-sustain-release envelope, one sample at a time. The attack is
// a raised-cosine curve and the release ends exactly at zero, so notes never
// start or stop with a step.
class Adsr {
public:
    Adsr(float attack, float decay, float sustain, float release);
    // Samples after which the gate closes and the release begins.
    void SetGateSamples(int samples);
    float Next();
    bool Done() const { return m_Stage == Stage::Done; }
    // The envelope for a note of exactly n samples: the gate closes so that
    // the release ends on the last sample, which is zero.
    std::vector<float> Render(int n);

private:
    enum class Stage { Attack, Decay, Release, Done };
    float m_Sustain;
    int m_GateSamples = 1 << 30;
    int m_Pos = 0;
    int m_ReleasePos = 0;
    int m_AttackSamples, m_ReleaseSamples;
    float m_Level = 0;
    float m_DecayCoef;
    float m_ReleaseStart = 0;
    float m_ReleaseCoef;
    float m_ReleaseX = 1;
    Stage m_Stage = Stage::Attack;
};

// One-pole low-pass; the high-pass is the input minus the low-pass.
class OnePole {
public:
    void SetCutoff(float hz);
    float Lowpass(float x) {
        m_Y += m_A * (x - m_Y);
        return m_Y;
    }
    float Highpass(float x) { return x - Lowpass(x); }
    float m_A = 1, m_Y = 0;
};

// Second-order filter, transposed direct form II. Coefficients follow the
// usual analogue prototypes mapped with the bilinear transform.
class Biquad {
public:
    void Lowpass(float hz, float q);
    void Highpass(float hz, float q);
    void Bandpass(float hz, float q);  // 0 dB at the centre
    void Peak(float hz, float q, float db);
    void HighShelf(float hz, float db);
    void LowShelf(float hz, float db);
    float Process(float x) {
        float y = m_B0 * x + m_Z1;
        m_Z1 = m_B1 * x - m_A1 * y + m_Z2;
        m_Z2 = m_B2 * x - m_A2 * y;
        return y;
    }
    void ProcessBuffer(std::vector<float>& s) {
        for (float& x : s) x = Process(x);
    }
    void Reset() { m_Z1 = m_Z2 = 0; }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    float m_Z1 = 0, m_Z2 = 0;
};

// State-variable filter (trapezoidal integrators) that stays well-behaved when
// its cutoff moves every few samples: the filter for sweeps.
class Svf {
public:
    void Set(float hz, float q);
    struct Out {
        float low, band, high;
    };
    Out Process(float x);

private:
    float m_G = 0, m_K = 1, m_A1 = 1, m_A2 = 0, m_A3 = 0;
    float m_Ic1 = 0, m_Ic2 = 0;
};

// Circular delay with a fractional read position.
class DelayLine {
public:
    explicit DelayLine(int maxSamples = 1);
    void Write(float x);
    // The sample written `delay` samples ago (delay >= 1).
    float Read(float delay) const;
    float ReadInt(int delay) const;

private:
    std::vector<float> m_Buf;
    int m_Pos = 0;
};

// Feedback comb with a low-pass in the loop (the reverb's tail).
class DampedComb {
public:
    DampedComb(int length, float feedback, float damping);
    float Process(float x);

private:
    std::vector<float> m_Buf;
    int m_Pos = 0;
    float m_Feedback, m_Damp, m_Store = 0;
};

// Schroeder all-pass diffuser.
class Allpass {
public:
    Allpass(int length, float gain);
    float Process(float x);

private:
    std::vector<float> m_Buf;
    int m_Pos = 0;
    float m_Gain;
};

// Small stereo room: parallel damped combs into series all-passes, with the
// right channel's lines a little longer than the left for width.
class Reverb {
public:
    // `size` 0..1 sets the tail length, `damping` 0..1 dulls it, `width` 0..1.
    Reverb(float size, float damping, float width, float preDelaySeconds);
    void Process(const float* inL, const float* inR, float* outL, float* outR, int n);

private:
    std::vector<DampedComb> m_CombL, m_CombR;
    std::vector<Allpass> m_ApL, m_ApR;
    DelayLine m_PreL, m_PreR;
    int m_PreDelay;
    float m_Width;
};

// Stereo echo that bounces between the channels, darker on every repeat.
class PingPongDelay {
public:
    PingPongDelay(float seconds, float feedback, float toneHz);
    void Process(const float* inL, const float* inR, float* outL, float* outR, int n);

private:
    DelayLine m_L, m_R;
    OnePole m_ToneL, m_ToneR;
    int m_Delay;
    float m_Feedback;
};

// Gentle saturation: linear near zero, rounding off toward +-1.
float SoftClip(float x);

}  // namespace sfx
