/*
 * Implements the building blocks that sounds are made from: unit conversions, random numbers, a
 * sine table, oscillators, envelopes, filters, delays, reverb and a soft clipper. Most work one
 * sample per call and carry their phase, level or history to the next, so each voice or channel
 * needs its own instance and samples must be fed in order. Setting a filter's coefficients leaves
 * its history alone, which lets a cutoff move during a sound. The two stereo effects are built
 * from the delay, comb, all-pass and one-pole parts and process whole blocks.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sfx {

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
// The floor turns silence into -240 dB instead of minus infinity.
float GainToDb(float gain) { return 20.0f * std::log10(std::max(gain, 1e-12f)); }
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// ---------------------------------------------------------------- Rng

uint64_t Rng::NextU64() {
    // The state only steps by an odd constant, with intended wrap-around, so it visits every
    // 64-bit value before repeating. The lines below scramble a copy and leave the state alone.
    uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216, so
// 1 is never returned.
float Rng::Uniform() { return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f); }
float Rng::Bipolar() { return Uniform() * 2.0f - 1.0f; }
float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
int Rng::Int(int lo, int hiExclusive) {
    // An empty range returns lo without drawing a number, so the sequence does not advance.
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(NextU64() % static_cast<uint64_t>(hiExclusive - lo));
}

// ---------------------------------------------------------------- Sine

const float* SineTable() {
    // Built once on the first call; C++ makes the initialisation of a local static wait for one
    // thread, so parallel renders can share the table.
    static const std::array<float, kSineTableSize + 1> table = [] {
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
        // The computed sine of a full turn is not quite zero. Copying the first entry makes
        // interpolation in the last interval join the next cycle exactly.
        t[kSineTableSize] = t[0];
        return t;
    }();
    return table.data();
}

namespace {
// Correction that takes the step out of a band-limited edge (t and dt are
// in cycles).
float PolyBlep(double t, double dt) {
    // Just after the edge the correction runs from -1 at t = 0 up to 0 at t = dt; just before it,
    // from 0 up to 1. Subtracted from a saw, both sides of the jump meet at 0. With dt = 0 neither
    // branch is taken, so there is no division by zero.
    if (t < dt) {
        double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.0f;
}
}  // namespace

// ---------------------------------------------------------------- Oscillator

float Oscillator::Next(float hz) {
    // The limit of 0.49 stays under half the sample rate, keeps the two PolyBlep zones from
    // overlapping, and means one subtraction is enough to wrap the phase. Negative frequencies
    // hold the phase still.
    double dt = std::clamp(static_cast<double>(hz) / kSampleRate, 0.0, 0.49);
    double t = m_Phase;
    float out = 0;
    switch (m_Shape) {
        case Shape::Sine: out = Sine(t); break;
        case Shape::Triangle: out = static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t); break;
        case Shape::Saw: out = static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, dt); break;
        case Shape::Square: {
            double pw = std::clamp(static_cast<double>(m_PulseWidth), 0.05, 0.95);
            out = t < pw ? 1.0f : -1.0f;
            out += PolyBlep(t, dt);
            // Shifts the phase so the falling edge lies at zero, where PolyBlep expects it: t =
            // 0.1 with a width of 0.3 gives -0.2, wrapped to 0.8.
            double t2 = t - pw;
            if (t2 < 0) t2 += 1.0;
            out -= PolyBlep(t2, dt);
            // Keep the wave centred for any pulse width.
            out -= static_cast<float>(2.0 * pw - 1.0);
            break;
        }
    }
    m_Phase += dt;
    if (m_Phase >= 1.0) m_Phase -= 1.0;
    return out;
}

// ---------------------------------------------------------------- Envelopes

namespace {
constexpr float kReleaseShape = 5.0f;
}

Adsr::Adsr(float attack, float decay, float sustain, float release) : m_Sustain(sustain) {
    m_AttackSamples = std::max(1, Samples(attack));
    m_ReleaseSamples = std::max(1, Samples(release));
    // After the decay time the distance to the sustain level has shrunk to e^-5, about 0.7
    // percent. It approaches the level without a fixed end, so only the gate ends this stage.
    m_DecayCoef = std::exp(-5.0f / std::max(1.0f, decay * kSampleRate));
    m_ReleaseCoef = std::exp(-kReleaseShape / m_ReleaseSamples);
}

void Adsr::SetGateSamples(int samples) { m_GateSamples = std::max(1, samples); }

// Needs a fresh envelope, as it continues from the current position and overwrites the gate and
// release. At least two samples come back, even for a smaller n. A release too long for the note
// is shortened to n - 1: for n = 1000 and a release of 300, the gate closes at 700 and the 300th
// release step is the last sample.
std::vector<float> Adsr::Render(int n) {
    n = std::max(n, 2);
    m_ReleaseSamples = std::min(m_ReleaseSamples, n - 1);
    m_ReleaseCoef = std::exp(-kReleaseShape / m_ReleaseSamples);
    SetGateSamples(n - m_ReleaseSamples);
    std::vector<float> out(static_cast<size_t>(n));
    for (float& v : out) v = Next();
    return out;
}

float Adsr::Next() {
    if ((m_Stage == Stage::Attack || m_Stage == Stage::Decay) && m_Pos >= m_GateSamples) {
        m_Stage = Stage::Release;
        // Releasing from the level reached so far avoids a jump when the gate closes during the
        // attack. Halfway up, the release starts from 0.5.
        m_ReleaseStart = m_Level;
        m_ReleasePos = 0;
        m_ReleaseX = 1;
    }
    switch (m_Stage) {
        case Stage::Attack: {
            float p = static_cast<float>(m_Pos + 1) / m_AttackSamples;
            m_Level = 0.5f - 0.5f * std::cos(static_cast<float>(kPi) * std::min(p, 1.0f));
            if (m_Pos + 1 >= m_AttackSamples) m_Stage = Stage::Decay;
            break;
        }
        case Stage::Decay: m_Level = m_Sustain + (m_Level - m_Sustain) * m_DecayCoef; break;
        case Stage::Release: {
            // The exponential would stop at e^-5, so that floor is subtracted and the rest
            // stretched back to 0..1. Halfway through, 0.082 becomes about 0.076.
            const float floor = std::exp(-kReleaseShape);
            m_ReleaseX *= m_ReleaseCoef;
            float shape = std::max(0.0f, (m_ReleaseX - floor) / (1.0f - floor));
            m_Level = m_ReleaseStart * shape;
            if (++m_ReleasePos >= m_ReleaseSamples) {
                // Set outright, because the repeated multiplication leaves a rounding error.
                m_Level = 0;
                m_Stage = Stage::Done;
            }
            break;
        }
        case Stage::Done: m_Level = 0; break;
    }
    ++m_Pos;
    return m_Level;
}

// ---------------------------------------------------------------- Filters

void OnePole::SetCutoff(float hz) {
    hz = std::clamp(hz, 1.0f, 0.49f * kSampleRate);
    // Share of the remaining distance covered per sample: about 0.133 at 1000 Hz.
    m_A = 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / kSampleRate);
}

// Dividing by a0 gives the form Process relies on, where the output's own coefficient is 1.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    m_B0 = static_cast<float>(b0 / a0);
    m_B1 = static_cast<float>(b1 / a0);
    m_B2 = static_cast<float>(b2 / a0);
    m_A1 = static_cast<float>(a1 / a0);
    m_A2 = static_cast<float>(a2 / a0);
}

namespace {
// Limits the frequency to 5..19845 Hz, so the sine of the angle stays above zero and the filters
// keep some damping. The q passed to the filters must be positive, as they divide by it.
double Omega(float hz) { return kTwoPi * std::clamp(static_cast<double>(hz), 5.0, 0.45 * kSampleRate) / kSampleRate; }
}  // namespace

void Biquad::Lowpass(float hz, float q) {
    double w = Omega(hz), c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::Highpass(float hz, float q) {
    double w = Omega(hz), c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::Bandpass(float hz, float q) {
    double w = Omega(hz), c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

// A is the square root of the wanted gain. At the centre the ratio of a * A to a / A is A squared:
// +6 dB gives A = 1.41 and a gain of about 2. At 0 dB both halves are equal and the signal passes
// unchanged.
void Biquad::Peak(float hz, float q, float db) {
    double A = std::pow(10.0, db / 40.0);
    double w = Omega(hz), c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
}

void Biquad::HighShelf(float hz, float db) {
    double A = std::pow(10.0, db / 40.0);
    // Same as a fixed q of 0.707. The result leaves the lows at gain 1 and brings the highs to A
    // squared; LowShelf does the reverse.
    double w = Omega(hz), c = std::cos(w), a = std::sin(w) / 2.0 * std::sqrt(2.0);
    double s = 2 * std::sqrt(A) * a;
    Set(A * ((A + 1) + (A - 1) * c + s), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - s),
        (A + 1) - (A - 1) * c + s, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - s);
}

void Biquad::LowShelf(float hz, float db) {
    double A = std::pow(10.0, db / 40.0);
    double w = Omega(hz), c = std::cos(w), a = std::sin(w) / 2.0 * std::sqrt(2.0);
    double s = 2 * std::sqrt(A) * a;
    Set(A * ((A + 1) - (A - 1) * c + s), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - s),
        (A + 1) + (A - 1) * c + s, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - s);
}

void Svf::Set(float hz, float q) {
    hz = std::clamp(hz, 10.0f, 0.45f * kSampleRate);
    // The tangent makes up for the frequency warping of the integrators, so the cutoff lands on
    // hz. The three products solve the feedback loop within the same sample.
    m_G = static_cast<float>(std::tan(kPi * hz / kSampleRate));
    m_K = 1.0f / std::max(q, 0.05f);
    m_A1 = 1.0f / (1.0f + m_G * (m_G + m_K));
    m_A2 = m_G * m_A1;
    m_A3 = m_G * m_A2;
}

Svf::Out Svf::Process(float x) {
    float v3 = x - m_Ic2;
    float v1 = m_A1 * m_Ic1 + m_A2 * v3;
    float v2 = m_Ic2 + m_A2 * m_Ic1 + m_A3 * v3;
    m_Ic1 = 2 * v1 - m_Ic1;
    m_Ic2 = 2 * v2 - m_Ic2;
    // The outputs satisfy low + m_K * band + high = x. The band output is not levelled: at the
    // centre its gain equals q.
    return {v2, v1, x - m_K * v1 - v2};
}

// ---------------------------------------------------------------- Delays

DelayLine::DelayLine(int maxSamples) : m_Buf(static_cast<size_t>(std::max(2, maxSamples + 2)), 0.0f) {}

void DelayLine::Write(float x) {
    m_Buf[static_cast<size_t>(m_Pos)] = x;
    if (++m_Pos >= static_cast<int>(m_Buf.size())) m_Pos = 0;
}

// The write position is the next free slot, so a delay of 1 is the latest sample. The constructor
// adds two slots: a maximum of 10 gives 12 slots and delays 1..11, leaving room for the extra
// neighbour Read needs. Values outside are clamped.
float DelayLine::ReadInt(int delay) const {
    int n = static_cast<int>(m_Buf.size());
    delay = std::clamp(delay, 1, n - 1);
    int i = m_Pos - delay;
    if (i < 0) i += n;
    return m_Buf[static_cast<size_t>(i)];
}

float DelayLine::Read(float delay) const {
    int d = static_cast<int>(delay);
    // Blends two neighbours: a delay of 2.25 takes three quarters of delay 2 and one quarter of
    // delay 3.
    float frac = delay - static_cast<float>(d);
    float a = ReadInt(d), b = ReadInt(d + 1);
    return a + (b - a) * frac;
}

DampedComb::DampedComb(int length, float feedback, float damping)
    : m_Buf(static_cast<size_t>(std::max(1, length)), 0.0f), m_Feedback(feedback), m_Damp(damping) {}

float DampedComb::Process(float x) {
    // Reading before overwriting makes the delay exactly the buffer length. The low-pass passes
    // steady signals at gain 1, so the feedback must stay below 1 in size for the tail to die
    // away.
    float out = m_Buf[static_cast<size_t>(m_Pos)];
    m_Store = out * (1.0f - m_Damp) + m_Store * m_Damp;
    m_Buf[static_cast<size_t>(m_Pos)] = x + m_Store * m_Feedback;
    if (++m_Pos >= static_cast<int>(m_Buf.size())) m_Pos = 0;
    return out;
}

Allpass::Allpass(int length, float gain) : m_Buf(static_cast<size_t>(std::max(1, length)), 0.0f), m_Gain(gain) {}

float Allpass::Process(float x) {
    float delayed = m_Buf[static_cast<size_t>(m_Pos)];
    float w = x + m_Gain * delayed;
    m_Buf[static_cast<size_t>(m_Pos)] = w;
    if (++m_Pos >= static_cast<int>(m_Buf.size())) m_Pos = 0;
    // Using the same gain forward and back keeps all frequencies equally loud and only spreads
    // them in time. At 0.5, a single 1 comes out as -0.5, then 0.75, then 0.375, one buffer length
    // apart.
    return delayed - m_Gain * w;
}

namespace {
// Line lengths in samples, chosen so that no two share small factors.
constexpr std::array<int, 8> kCombLengths = {1103, 1201, 1279, 1367, 1433, 1511, 1583, 1663};
constexpr std::array<int, 4> kAllpassLengths = {223, 347, 443, 557};
constexpr int kStereoSpread = 29;
}  // namespace

Reverb::Reverb(float size, float damping, float width, float preDelaySeconds)
    : m_PreL(Samples(preDelaySeconds) + 1),
      m_PreR(Samples(preDelaySeconds) + 1),
      m_PreDelay(std::max(1, Samples(preDelaySeconds))),
      m_Width(std::clamp(width, 0.0f, 1.0f)) {
    // Maps size to a feedback of 0.70..0.97, always below 1, so even the largest room decays.
    float fb = 0.70f + 0.27f * std::clamp(size, 0.0f, 1.0f);
    float damp = 0.15f + 0.55f * std::clamp(damping, 0.0f, 1.0f);
    for (int len : kCombLengths) {
        m_CombL.emplace_back(len, fb, damp);
        m_CombR.emplace_back(len + kStereoSpread, fb, damp);
    }
    for (int len : kAllpassLengths) {
        m_ApL.emplace_back(len, 0.5f);
        m_ApR.emplace_back(len + kStereoSpread, 0.5f);
    }
}

// Writes only the reverberated signal, so the caller mixes in the dry one. Each input pair is read
// before its outputs are written, so a buffer may serve as its own channel's output.
void Reverb::Process(const float* inL, const float* inR, float* outL, float* outR, int n) {
    const float inGain = 0.05f;
    // The weights add up to 1. Width 1 keeps the channels apart; width 0 gives both the same
    // half-and-half mix.
    float wet1 = 0.5f + 0.5f * m_Width, wet2 = 0.5f - 0.5f * m_Width;
    for (int i = 0; i < n; ++i) {
        float dl = m_PreL.ReadInt(m_PreDelay), dr = m_PreR.ReadInt(m_PreDelay);
        m_PreL.Write(inL[i]);
        m_PreR.Write(inR[i]);
        // Both inputs feed the combs as one mono signal, so the stereo image comes from the
        // differing line lengths. The small gain offsets the build-up of eight summed feedback
        // loops.
        float x = (dl + dr) * inGain;
        float l = 0, r = 0;
        for (size_t c = 0; c < m_CombL.size(); ++c) {
            l += m_CombL[c].Process(x);
            r += m_CombR[c].Process(x);
        }
        for (size_t a = 0; a < m_ApL.size(); ++a) {
            l = m_ApL[a].Process(l);
            r = m_ApR[a].Process(r);
        }
        outL[i] = wet1 * l + wet2 * r;
        outR[i] = wet1 * r + wet2 * l;
    }
}

PingPongDelay::PingPongDelay(float seconds, float feedback, float toneHz)
    : m_L(Samples(seconds) + 1),
      m_R(Samples(seconds) + 1),
      m_Delay(std::max(1, Samples(seconds))),
      m_Feedback(feedback) {
    m_ToneL.SetCutoff(toneHz);
    m_ToneR.SetCutoff(toneHz);
}

void PingPongDelay::Process(const float* inL, const float* inR, float* outL, float* outR, int n) {
    for (int i = 0; i < n; ++i) {
        // Both lines are read before either is written, so the echoes cross over in step: left
        // after one delay, right after two, left after three. Each crossing is low-passed and
        // multiplied by the feedback once.
        float dl = m_L.ReadInt(m_Delay), dr = m_R.ReadInt(m_Delay);
        // The input enters on the left; each echo crosses to the other side.
        m_L.Write(0.5f * (inL[i] + inR[i]) + m_ToneL.Lowpass(dr) * m_Feedback);
        m_R.Write(m_ToneR.Lowpass(dl) * m_Feedback);
        outL[i] = dl;
        outR[i] = dr;
    }
}

float SoftClip(float x) {
    // Cubic soft knee up to |x| = 1.5, flat beyond: odd, smooth, monotonic.
    float a = std::clamp(x, -1.5f, 1.5f);
    // The factor 4/27 makes the curve reach 1 with zero slope at 1.5 (1.5 - 0.5), so it joins the
    // flat part without a corner. An input of 1 gives about 0.85.
    return a - (4.0f / 27.0f) * a * a * a;
}

}  // namespace sfx
