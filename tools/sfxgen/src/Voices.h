#pragma once
// Sound sources and whole-buffer processors the clips are built from, and the
// named instruments (mallets, plucks, drums...) made of them.
#include <cstdint>
#include <vector>

#include "Dsp.h"
#include "Signal.h"

namespace sfx {

// ------------------------------------------------------------ sources

// One partial of a struck body: frequency ratio to the fundamental, level, and
// the time in seconds it takes to die away by 60 dB.
struct Mode {
    float ratio;
    float gain;
    float decay;
};

enum class NoiseColor { White, Pink };
enum class FilterMode { Low, Band, High };

// An oscillator following a frequency curve, shaped by an amplitude curve.
Mono Tone(Oscillator::Shape shape, const Curve& hz, const Curve& amp, float seconds, double phase = 0.0);
Mono Noise(NoiseColor color, uint64_t seed, float seconds);
// Noise through a state-variable filter whose cutoff follows `hz`.
Mono FilteredNoise(uint64_t seed, float seconds, FilterMode mode, const Curve& hz, float q, const Curve& amp,
                   NoiseColor color = NoiseColor::White);
// A struck body as a sum of decaying partials (cheap two-pole resonators).
// `pitch` bends every partial by a factor over time (1 = no bend).
Mono Modal(float baseHz, const std::vector<Mode>& modes, float seconds, float attack = 0.0005f,
           const Curve& pitch = Curve(1.0f));
// A plucked string (a delay loop with a softening filter). `brightness` 0..1
// sets the pick's tone, `decay` the seconds to fall by 60 dB.
Mono Pluck(float hz, float seconds, float brightness, float decay, uint64_t seed);

// Two-operator frequency modulation, optionally with a second modulator for a
// bright attack partial.
struct FmPatch {
    float ratio = 1.0f;
    Curve index = Curve(1.0f);
    float ratio2 = 0.0f;  // 0 = no second modulator
    Curve index2 = Curve(0.0f);
};
Mono Fm(const Curve& hz, const FmPatch& patch, const Curve& amp, float seconds);

// Several detuned saws through a resonant low-pass (brass, pads, leads).
struct SawPatch {
    int voices = 3;
    float detuneCents = 10.0f;
    Curve cutoff = Curve(2000.0f);
    float q = 0.7071f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float vibratoDelay = 0.0f;  // seconds before the vibrato fades in
};
Mono SawStack(const Curve& hz, const SawPatch& patch, const Curve& amp, float seconds, uint64_t seed);

// Envelope helpers. Perc: a quick rise to 1, a fall to `endLevel` that is
// steep at first (k), then a short release to zero at `length`.
Curve Perc(float attack, float length, float release, float endLevel, float k = 5.0f);
// Attack-decay-sustain-release for a held note of `length` seconds, one
// value per sample; fits notes of any length and ends at zero.
std::vector<float> NoteEnvelope(float length, float attack, float decay, float sustain, float release);
// Gate: rise, hold at 1, fall to zero.
Curve Gate(float attack, float hold, float release);

// Sparse clicks (sparks, crumbs, crackling embers): `density` is clicks per
// second over time.
Mono Crackle(uint64_t seed, float seconds, const Curve& density, const Curve& amp, float lowHz, float highHz);

// ------------------------------------------------------------ processors

Mono FilterSweep(const Mono& in, FilterMode mode, const Curve& hz, float q);
void Lowpass(Mono& s, float hz, float q = 0.7071f);
void Highpass(Mono& s, float hz, float q = 0.7071f);
void PeakEq(Mono& s, float hz, float q, float db);
void Saturate(Mono& s, float drive);
void Envelope(Mono& s, const Curve& amp);
// A short room behind an effect: returns dry + wet, longer by `tailSeconds`.
Mono Room(const Mono& dry, float size, float damping, float wet, float tailSeconds);
// Repeats that fade away, each a little darker.
Mono Echo(const Mono& dry, float delaySeconds, float feedback, float wet, float tailSeconds);
// Sums a list of parts at offsets (seconds) and gains.
struct Part {
    Mono sound;
    float at = 0.0f;
    float gain = 1.0f;
};
Mono Layer(const std::vector<Part>& parts);

// ------------------------------------------------------------ instruments

// Tuned wooden bar: round and warm. `hardness` 0..1 is the mallet.
Mono Marimba(float hz, float seconds, float hardness, uint64_t seed);
// Small steel bars: bright, long ringing.
Mono Glockenspiel(float hz, float seconds, uint64_t seed);
// Soft bell from frequency modulation with an inharmonic ratio.
Mono Bell(float hz, float seconds, float brightness);
// Electric-piano tine: mellow body with a short bright chime at the start.
Mono EPiano(float hz, float seconds, float velocity);
// Hollow wooden block knock.
Mono WoodKnock(float hz, float seconds, float hardness, uint64_t seed);
// Struck metal plate: inharmonic and clangy.
Mono MetalClank(float hz, float seconds, uint64_t seed);
// Round plucked bass with a sine underneath.
Mono PluckBass(float hz, float seconds, uint64_t seed);
// Warm sustained chord tone (slow attack, filtered saws).
Mono PadTone(float hz, float seconds, uint64_t seed);
// Bright brass-like stab for fanfares.
Mono BrassTone(float hz, float seconds, uint64_t seed);
// Soft lead for the tunes: triangle with a breath of vibrato.
Mono FluteLead(float hz, float seconds);

// Drum kit for the music.
Mono Kick(float seconds, float punch);
Mono Snare(float seconds, uint64_t seed);
Mono Clap(uint64_t seed);
Mono Rim(uint64_t seed);
Mono Shaker(float level, uint64_t seed);
Mono HiHat(float seconds, uint64_t seed);

// ------------------------------------------------------------ effect sources

// Deep explosion: a falling sine, a dark noise burst and a mid punch.
// `brightness` 0..1 opens up the burst.
Mono Boom(float seconds, float startHz, float endHz, float brightness, uint64_t seed);
// Air rushing past: band-passed pink noise whose centre follows `hz`, with
// its own swell-and-fade amplitude.
Mono Whoosh(float seconds, const Curve& hz, float q, const Curve& amp, uint64_t seed);
// Falling electric zap: a filtered saw sweeping from startHz to endHz.
Mono Zap(float seconds, float startHz, float endHz, uint64_t seed);
// Twinkles: `count` glockenspiel pings picked from `midiNotes` at random
// times over `spread` seconds, thinning out toward the end.
Mono Sparkle(const std::vector<float>& midiNotes, int count, float spread, float level, uint64_t seed);
// Sine whistle with vibrato following `hz`.
Mono Whistle(const Curve& hz, float vibratoHz, float vibratoCents, const Curve& amp, float seconds);
// A hinge creak: a train of tiny knocks whose rate (per second) follows
// `rate`, ringing around `hz`.
Mono Creak(float seconds, const Curve& rate, float hz, uint64_t seed);

// Seeds derived from a name and an index so that every event has its own
// but repeatable randomness.
uint64_t Seed(const char* name, uint64_t index = 0);

}  // namespace sfx
