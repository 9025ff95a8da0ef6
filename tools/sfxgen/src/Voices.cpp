/*
 * Instruments and effects are synthesised here as mono clips, in layers of helpers. Curves are
 * rendered to per-sample pitch, level and cutoff arrays; sources such as Modal, Pluck, Fm and
 * SawStack turn those into sound; processors filter, saturate or extend the result; and the named
 * instruments choose the parameters and mix a few sources together. Randomness comes from
 * generators seeded by the caller or by a fixed name, so the same arguments repeat the same clip.
 * Curve points must stay in time order or building them throws, which is why many times below are
 * clamped.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace sfx {

namespace {
constexpr int kControlBlock = 16;  // samples between filter cutoff updates

// At least one sample is returned even for a zero length, so buffers sized with it are never empty
// and divisions by it are defined.
size_t Len(float seconds) { return static_cast<size_t>(std::max(1, Samples(seconds))); }
}  // namespace

uint64_t Seed(const char* name, uint64_t index) {
    // Each byte is XORed in and then multiplied, so the order of letters matters. The index is
    // folded in last, letting one name supply many distinct streams. Unsigned arithmetic wraps on
    // overflow, which the hash depends on.
    uint64_t h = 1469598103934665603ull;
    for (const char* p = name; *p; ++p) {
        h ^= static_cast<unsigned char>(*p);
        h *= 1099511628211ull;
    }
    h ^= index + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

Curve Perc(float attack, float length, float release, float endLevel, float k) {
    // The clamps keep the four points in time order. With attack 0.0004, length 0.012 and release
    // 0.004, the fall ends at 0.008 and the last 4 ms ease to zero. The length must be no shorter
    // than the attack, or the final point steps back in time and Curve throws.
    attack = std::max(attack, 0.0002f);
    release = std::clamp(release, 0.001f, std::max(0.001f, length - attack));
    float fallEnd = std::max(attack, length - release);
    return Curve{{0.0f, 0.0f},
                 {attack, 1.0f, Curve::Shape::Smooth},
                 {fallEnd, endLevel, Curve::Shape::Decay, k},
                 {length, 0.0f, Curve::Shape::Smooth}};
}

std::vector<float> NoteEnvelope(float length, float attack, float decay, float sustain, float release) {
    // Short notes squeeze attack and release in proportion, so every note
    // ends at zero exactly on its last sample.
    float total = attack + release;
    // A 0.1 s note with attack 0.35 and release 0.5 gets k = 0.08 / 0.85, about 0.094, so they
    // shrink to roughly 0.033 and 0.047 s and a fifth of the note is left between them.
    if (total > 0.8f * length) {
        float k = 0.8f * length / total;
        attack *= k;
        release *= k;
    }
    Adsr env(attack, decay, sustain, release);
    return env.Render(static_cast<int>(Len(length)));
}

Curve Gate(float attack, float hold, float release) {
    // The third point repeats the value 1, so its straight segment is the flat hold. After the
    // release the curve stays at zero.
    return Curve{{0.0f, 0.0f},
                 {attack, 1.0f, Curve::Shape::Smooth},
                 {attack + hold, 1.0f},
                 {attack + hold + release, 0.0f, Curve::Shape::Smooth}};
}

// ------------------------------------------------------------ sources

Mono Tone(Oscillator::Shape shape, const Curve& hz, const Curve& amp, float seconds, double phase) {
    size_t n = Len(seconds);
    std::vector<float> f = hz.Render(static_cast<int>(n));
    std::vector<float> a = amp.Render(static_cast<int>(n));
    // One oscillator runs through the whole note, so pitch changes from sample to sample act on a
    // continuing phase.
    Oscillator osc(shape, phase);
    Mono out(n);
    for (size_t i = 0; i < n; ++i) out[i] = osc.Next(f[i]) * a[i];
    return out;
}

Mono Noise(NoiseColor color, uint64_t seed, float seconds) {
    size_t n = Len(seconds);
    Rng rng(seed);
    Mono out(n);
    if (color == NoiseColor::White) {
        for (float& x : out) x = rng.Bipolar();
        return out;
    }
    // Pink-ish: white noise split into a few leaky integrators whose corner
    // frequencies are spread over the audible range, summed with weights that
    // give roughly -3 dB per octave.
    float s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    for (float& x : out) {
        float w = rng.Bipolar();
        // A factor nearer 1 forgets more slowly and keeps lower frequencies: 0.9972 has a memory
        // of about 357 samples, 0.65 of about 2. The unfiltered share of w in the sum fills in the
        // top.
        s1 = 0.9972f * s1 + 0.0290f * w;
        s2 = 0.9860f * s2 + 0.0530f * w;
        s3 = 0.9400f * s3 + 0.1100f * w;
        s4 = 0.6500f * s4 + 0.2600f * w;
        x = (s1 + s2 + s3 + s4 + 0.18f * w) * 1.6f;
    }
    return out;
}

Mono FilterSweep(const Mono& in, FilterMode mode, const Curve& hz, float q) {
    int n = static_cast<int>(in.size());
    std::vector<float> f = hz.Render(n);
    Svf svf;
    Mono out(in.size());
    for (int i = 0; i < n; ++i) {
        // The cutoff is read only at the start of each block, and sample 0 sets it before anything
        // is processed. The filter's state carries across blocks, so a sweep moves in small steps
        // without restarting.
        if (i % kControlBlock == 0) svf.Set(f[static_cast<size_t>(i)], q);
        Svf::Out o = svf.Process(in[static_cast<size_t>(i)]);
        out[static_cast<size_t>(i)] = mode == FilterMode::Low ? o.low : mode == FilterMode::Band ? o.band : o.high;
    }
    return out;
}

Mono FilteredNoise(uint64_t seed, float seconds, FilterMode mode, const Curve& hz, float q, const Curve& amp,
                   NoiseColor color) {
    // The level curve is applied after the filter, so the filter's own ringing is shaped too and
    // ends with the envelope.
    Mono s = FilterSweep(Noise(color, seed, seconds), mode, hz, q);
    Envelope(s, amp);
    return s;
}

Mono Modal(float baseHz, const std::vector<Mode>& modes, float seconds, float attack, const Curve& pitch) {
    size_t n = Len(seconds);
    // The pitch curve is a multiplier shared by all partials: 1 leaves them alone, and a bend
    // moves them together and keeps their ratios.
    std::vector<float> bend = pitch.Render(static_cast<int>(n));
    Mono out(n, 0.0f);
    for (const Mode& m : modes) {
        float hz = baseHz * m.ratio;
        // Partials close to half the sample rate are left out, as they would fold back as false
        // tones. The test uses the frequency before any bend.
        if (hz <= 0 || hz > 0.42f * kSampleRate) continue;
        double step = static_cast<double>(hz) / kSampleRate;
        // exp(-6.9078) is about 0.001, so this per-sample factor brings the partial down by 60 dB
        // after m.decay seconds.
        float r = std::exp(-6.9078f / (std::max(m.decay, 0.001f) * kSampleRate));
        float a = m.gain;
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            out[i] += a * Sine(phase);
            a *= r;
            phase += step * bend[i];
        }
    }
    // The short raised-cosine start softens the onset of all partials at once, and is cut to fit a
    // clip shorter than the attack.
    size_t att = std::min(n, Len(attack));
    for (size_t i = 0; i < att; ++i) out[i] *= 0.5f - 0.5f * std::cos(static_cast<float>(kPi) * i / att);
    // When the clip is shorter than the ring, the body is damped over the
    // last third of it, as if a hand settled on the bar.
    FadeOut(out, static_cast<int>(n) / 3);
    return out;
}

Mono Pluck(float hz, float seconds, float brightness, float decay, uint64_t seed) {
    // A noise burst circulates in a delay loop one period long; every pass smooths and weakens it,
    // so the harmonics fade from the top down as on a real string.
    size_t n = Len(seconds);
    brightness = std::clamp(brightness, 0.0f, 1.0f);
    double period = static_cast<double>(kSampleRate) / std::max(hz, 20.0f);
    // The loop's smoothing filter delays by `s` samples; an all-pass supplies
    // the fraction that the whole-sample delay cannot.
    float s = 0.5f - 0.38f * brightness;
    // Whole delay, smoothing delay and all-pass fraction must add up to the period, or the note is
    // out of tune. For a period of 100 and brightness 0.5, s is 0.31, d is 99.69, len is 99 and
    // frac is 0.69. Taking off 0.2 before rounding keeps frac between 0.2 and 1.2, where c stays
    // well below 1, unless the minimum length of 2 applies.
    double d = period - s;
    int len = std::max(2, static_cast<int>(std::floor(d - 0.2)));
    float frac = static_cast<float>(d - len);
    float c = (1.0f - frac) / (1.0f + frac);
    // The burst goes round hz times a second, so this loss per pass reaches 1/1000 after decay
    // seconds. Staying below 1 is what makes the loop die away.
    float rho = std::exp(-6.9078f / (std::max(decay, 0.01f) * hz));

    // The pick: a burst one period long, darker for a softer pick, without DC.
    Rng rng(seed);
    std::vector<float> excite(static_cast<size_t>(len));
    OnePole tone;
    tone.SetCutoff(std::min(16000.0f, hz * (1.5f + 24.0f * brightness * brightness)));
    for (float& x : excite) x = tone.Lowpass(rng.Bipolar());
    // The smoothing filter passes a constant offset at full strength, so one left in the burst
    // would go round the loop and fade only through rho.
    double mean = 0;
    for (float x : excite) mean += x;
    mean /= len;
    // The tiny starting value prevents a division by zero if the burst comes out flat.
    float pk = 1e-6f;
    for (float& x : excite) {
        x -= static_cast<float>(mean);
        pk = std::max(pk, std::fabs(x));
    }
    for (size_t i = 0; i < excite.size(); ++i) {
        // The window weights the burst from about 0.4 at its edges to 1 in the middle, which
        // rounds off its ends without silencing them.
        float w = 0.5f - 0.5f * std::cos(static_cast<float>(kTwoPi) * (i + 0.5f) / excite.size());
        excite[i] = excite[i] / pk * (0.4f + 0.6f * w);
    }

    std::vector<float> loop(static_cast<size_t>(len), 0.0f);
    Mono out(n);
    size_t idx = 0;
    float prev = 0, apIn = 0, apOut = 0;
    for (size_t i = 0; i < n; ++i) {
        // The slot is read before it is overwritten below, so it still holds the output from len
        // samples ago.
        float cur = loop[idx];
        float lp = (1.0f - s) * cur + s * prev;
        prev = cur;
        float ap = c * lp + apIn - c * apOut;
        apIn = lp;
        apOut = ap;
        float x = i < excite.size() ? excite[i] : 0.0f;
        float y = x + rho * ap;
        loop[idx] = y;
        if (++idx >= loop.size()) idx = 0;
        out[i] = y;
    }
    // The burst starts at a level above zero, so a very short fade removes the click; the longer
    // fade brings a still ringing string to rest at the end.
    FadeIn(out, Samples(0.0015));
    FadeOut(out, static_cast<int>(n) / 3);
    return out;
}

Mono Fm(const Curve& hz, const FmPatch& patch, const Curve& amp, float seconds) {
    int n = static_cast<int>(Len(seconds));
    std::vector<float> f = hz.Render(n), a = amp.Render(n), i1 = patch.index.Render(n);
    // An empty vector marks the second modulator as off, and the loop tests for that instead of
    // the ratio.
    std::vector<float> i2 = patch.ratio2 > 0 ? patch.index2.Render(n) : std::vector<float>();
    // The modulation index is in radians while Sine takes cycles: an index of 3.14 shifts the
    // carrier by half a cycle.
    const double toCycles = 1.0 / kTwoPi;
    double pc = 0, pm = 0, pm2 = 0;
    Mono out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        size_t k = static_cast<size_t>(i);
        // Both modulators advance by a multiple of the carrier's step, so the timbre holds while
        // the pitch glides.
        double step = static_cast<double>(f[k]) / kSampleRate;
        double mod = i1[k] * Sine(pm);
        if (!i2.empty()) mod += i2[k] * Sine(pm2);
        out[k] = a[k] * Sine(pc + mod * toCycles);
        pc += step;
        pm += step * patch.ratio;
        pm2 += step * patch.ratio2;
        // Keep the phases small so float precision never drifts.
        if (pc > 1e6) pc -= std::floor(pc);
        if (pm > 1e6) pm -= std::floor(pm);
        if (pm2 > 1e6) pm2 -= std::floor(pm2);
    }
    return out;
}

Mono SawStack(const Curve& hz, const SawPatch& patch, const Curve& amp, float seconds, uint64_t seed) {
    int n = static_cast<int>(Len(seconds));
    std::vector<float> f = hz.Render(n), a = amp.Render(n), cut = patch.cutoff.Render(n);
    Rng rng(seed);
    int voices = std::max(1, patch.voices);
    std::vector<Oscillator> osc;
    std::vector<float> detune;
    for (int v = 0; v < voices; ++v) {
        osc.emplace_back(Oscillator::Shape::Saw, rng.Uniform());
        // Voices spread evenly from -1 to 1: three voices at 11 cents get factors of about 0.994,
        // 1 and 1.006. A single voice stays in tune, and its separate case avoids dividing by
        // zero. Random starting phases keep the saws from all jumping together at the onset.
        float spread = voices == 1 ? 0.0f : (2.0f * v / (voices - 1) - 1.0f);
        detune.push_back(std::pow(2.0f, spread * patch.detuneCents / 1200.0f));
    }
    Svf svf;
    float vibPhase = 0;
    // Detuned voices add roughly in power, not in amplitude, so the square root keeps the level
    // similar for any number of them.
    float norm = 1.0f / std::sqrt(static_cast<float>(voices));
    Mono out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        size_t k = static_cast<size_t>(i);
        float t = static_cast<float>(i) / kSampleRate;
        float vib = 1.0f;
        if (patch.vibratoCents > 0) {
            // Vibrato is absent until the delay has passed, then deepens to its full width over a
            // quarter of a second.
            float depth = std::clamp((t - patch.vibratoDelay) / 0.25f, 0.0f, 1.0f) * patch.vibratoCents;
            vib = std::pow(2.0f, depth * Sine(vibPhase) / 1200.0f);
            vibPhase += patch.vibratoHz / kSampleRate;
            if (vibPhase > 1) vibPhase -= 1;
        }
        float sum = 0;
        for (int v = 0; v < voices; ++v)
            sum += osc[static_cast<size_t>(v)].Next(f[k] * detune[static_cast<size_t>(v)] * vib);
        if (i % kControlBlock == 0) svf.Set(cut[k], patch.q);
        // The level is applied after the filter, so the envelope also closes off any resonance.
        out[k] = svf.Process(sum * norm).low * a[k];
    }
    return out;
}

Mono Crackle(uint64_t seed, float seconds, const Curve& density, const Curve& amp, float lowHz, float highHz) {
    int n = static_cast<int>(Len(seconds));
    std::vector<float> d = density.Render(n), a = amp.Render(n);
    Rng rng(seed);
    Mono out(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        // Density is in grains per second, so dividing by the sample rate gives the chance at each
        // sample: a density of 20 averages about 20 grains a second, and zero gives none.
        if (rng.Uniform() >= d[static_cast<size_t>(i)] / kSampleRate) continue;
        int len = rng.Int(40, 260);
        float level = rng.Range(0.25f, 1.0f) * a[static_cast<size_t>(i)];
        // Over len samples the grain falls to exp(-5), under 1% of its level, so cutting it there
        // is barely heard.
        float decay = std::exp(-5.0f / len);
        float g = level;
        for (int j = 0; j < len && i + j < n; ++j) {
            // Grains are added, so they may overlap; one that reaches the end of the clip is cut
            // short.
            out[static_cast<size_t>(i + j)] += g * rng.Bipolar();
            g *= decay;
        }
    }
    Highpass(out, lowHz);
    Lowpass(out, highHz);
    return out;
}

// ------------------------------------------------------------ processors

void Lowpass(Mono& s, float hz, float q) {
    // The filter starts from rest on each call, so a clip should be passed whole; filtering it in
    // pieces would restart the filter at every join.
    Biquad b;
    b.Lowpass(hz, q);
    b.ProcessBuffer(s);
}

void Highpass(Mono& s, float hz, float q) {
    Biquad b;
    b.Highpass(hz, q);
    b.ProcessBuffer(s);
}

void PeakEq(Mono& s, float hz, float q, float db) {
    Biquad b;
    b.Peak(hz, q, db);
    b.ProcessBuffer(s);
}

void Saturate(Mono& s, float drive) {
    // The floor protects the division, which takes back the gain put in ahead of SoftClip.
    drive = std::max(drive, 0.01f);
    for (float& x : s) x = SoftClip(x * drive) / drive;
}

void Envelope(Mono& s, const Curve& amp) { Multiply(s, amp.Render(static_cast<int>(s.size()))); }

Mono Room(const Mono& dry, float size, float damping, float wet, float tailSeconds) {
    Mono in = dry;
    // Silence is appended first so that the reverb has room to ring on; the result is longer than
    // the input by the tail.
    in.resize(dry.size() + Len(tailSeconds), 0.0f);
    int n = static_cast<int>(in.size());
    Mono l(in.size()), r(in.size());
    Reverb rev(size, damping, 0.0f, 0.008f);
    rev.Process(in.data(), in.data(), l.data(), r.data(), n);
    Mono out = in;
    // The two reverb outputs are averaged back to mono and laid over the dry sound, which keeps
    // its full level.
    for (size_t i = 0; i < out.size(); ++i) out[i] += wet * 0.5f * (l[i] + r[i]);
    return out;
}

Mono Echo(const Mono& dry, float delaySeconds, float feedback, float wet, float tailSeconds) {
    Mono out = dry;
    out.resize(dry.size() + Len(tailSeconds), 0.0f);
    int d = std::max(1, Samples(delaySeconds));
    DelayLine line(d + 1);
    OnePole tone;
    tone.SetCutoff(3500.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        // The delayed sample is read before the new one is written. The output takes it
        // unfiltered, while the copy fed back is darkened, so the first repeat is as bright as the
        // source and later ones grow duller and, with feedback below 1, quieter.
        float echoed = line.ReadInt(d);
        float x = i < dry.size() ? dry[i] : 0.0f;
        line.Write(x + tone.Lowpass(echoed) * feedback);
        out[i] += wet * echoed;
    }
    return out;
}

Mono Layer(const std::vector<Part>& parts) {
    // The buffer starts empty and grows to the end of the latest part; with no parts it stays
    // empty.
    Mono out;
    for (const Part& p : parts) MixInto(out, p.sound, Samples(p.at), p.gain);
    return out;
}

// ------------------------------------------------------------ instruments

Mono Marimba(float hz, float seconds, float hardness, uint64_t seed) {
    hardness = std::clamp(hardness, 0.0f, 1.0f);
    // Higher bars ring shorter.
    float ring = std::clamp(0.9f * std::pow(440.0f / hz, 0.35f), 0.25f, 1.6f);
    // The ring is 0.9 s at 440 Hz and about 0.71 s at 880 Hz, and the upper partials last only a
    // fraction of it. A harder mallet strengthens the two highest partials and shortens the attack
    // from 3.1 ms to 0.6 ms.
    Mono body = Modal(hz,
                      {{1.0f, 1.0f, ring},
                       {3.99f, 0.12f + 0.3f * hardness, ring * 0.3f},
                       {9.85f, 0.05f + 0.12f * hardness, ring * 0.1f},
                       {2.0f, 0.06f, ring * 0.5f}},
                      seconds, 0.0006f + 0.0025f * (1.0f - hardness));
    // The noise band follows the note up to a ceiling of 9 kHz, so the strike sounds as part of
    // the bar; at zero hardness it is mixed in at no level.
    Mono strike = FilteredNoise(seed, 0.012f, FilterMode::Band, Curve(std::min(9000.0f, hz * 3.2f)), 1.4f,
                                Perc(0.0004f, 0.012f, 0.004f, 0.05f, 6));
    MixInto(body, strike, 0, 0.10f * hardness);
    return body;
}

Mono Glockenspiel(float hz, float seconds, uint64_t seed) {
    // The ratios are not whole numbers, which gives the metallic colour, and the higher a partial
    // the sooner it dies, leaving a nearly pure tone.
    Mono body = Modal(hz, {{1.0f, 1.0f, 1.6f}, {2.76f, 0.32f, 0.8f}, {5.40f, 0.16f, 0.35f}, {8.93f, 0.07f, 0.18f}},
                      seconds, 0.0004f);
    Mono tick = FilteredNoise(seed, 0.006f, FilterMode::High, Curve(5000.0f), 0.7f,
                              Perc(0.0003f, 0.006f, 0.002f, 0.05f, 6));
    MixInto(body, tick, 0, 0.08f);
    return body;
}

Mono Bell(float hz, float seconds, float brightness) {
    FmPatch patch;
    // A ratio that is not whole places the sidebands off the harmonic series, as in a bell. The
    // falling index then thins them out: at brightness 1 it goes from 2.8 to 0.15.
    patch.ratio = 3.5f;
    patch.index = Curve{{0.0f, 0.6f + 2.2f * brightness}, {seconds, 0.15f, Curve::Shape::Decay, 4}};
    return Fm(Curve(hz), patch, Perc(0.002f, seconds, 0.02f, 0.0f, 5.5f), seconds);
}

Mono EPiano(float hz, float seconds, float velocity) {
    FmPatch patch;
    patch.ratio = 1.0f;
    patch.index = Curve{{0.0f, 0.4f + 1.4f * velocity}, {0.9f, 0.3f, Curve::Shape::Decay, 4}};
    // The chime adds a partial at 1 + 14 times the note, which is the factor 15 tested below. Its
    // index reaches zero after 60 ms, so it colours only the onset.
    patch.ratio2 = 14.0f;
    patch.index2 = Curve{{0.0f, 0.9f * velocity}, {0.06f, 0.0f, Curve::Shape::Decay, 5}};
    float release = std::min(0.07f, seconds * 0.3f);
    // The lower limits keep the points in order for very short notes: at 0.002 s they fall at 0,
    // 0.003, 0.004 and 0.005, and the clip simply ends before the curve does.
    Curve amp{{0.0f, 0.0f},
              {0.003f, 1.0f, Curve::Shape::Smooth},
              {std::max(0.004f, seconds - release), 0.35f, Curve::Shape::Decay, 2.5f},
              {std::max(0.005f, seconds), 0.0f, Curve::Shape::Smooth}};
    // High notes above a few kilohertz would alias through the chime partial.
    if (hz * 15.0f > 0.4f * kSampleRate) patch.ratio2 = 0.0f;
    return Fm(Curve(hz), patch, amp, seconds);
}

Mono WoodKnock(float hz, float seconds, float hardness, uint64_t seed) {
    // The longest partial rings for only 0.11 s, so this is a knock more than a note, whatever
    // length is asked for.
    Mono body = Modal(hz, {{1.0f, 1.0f, 0.11f}, {2.61f, 0.5f, 0.06f}, {4.23f, 0.28f, 0.035f}, {6.55f, 0.12f, 0.02f}},
                      seconds, 0.0004f);
    Mono strike = FilteredNoise(seed, 0.01f, FilterMode::Band, Curve(std::min(7000.0f, hz * 4.0f)), 1.0f,
                                Perc(0.0003f, 0.01f, 0.003f, 0.05f, 6));
    MixInto(body, strike, 0, 0.35f * hardness);
    return body;
}

Mono MetalClank(float hz, float seconds, uint64_t seed) {
    // Seven closely spaced partials at uneven ratios blur the sense of pitch, and their slower
    // decay sets the clank apart from the wooden knock.
    Mono body = Modal(hz,
                      {{1.0f, 1.0f, 0.8f},
                       {1.52f, 0.7f, 0.6f},
                       {2.27f, 0.55f, 0.45f},
                       {3.09f, 0.4f, 0.35f},
                       {4.41f, 0.3f, 0.25f},
                       {5.71f, 0.2f, 0.2f},
                       {7.33f, 0.12f, 0.15f}},
                      seconds, 0.0003f);
    Mono hit = FilteredNoise(seed, 0.02f, FilterMode::High, Curve(2500.0f), 0.8f,
                             Perc(0.0003f, 0.02f, 0.006f, 0.05f, 6));
    MixInto(body, hit, 0, 0.5f);
    return body;
}

Mono PluckBass(float hz, float seconds, uint64_t seed) {
    Mono s = Pluck(hz, seconds, 0.3f, 1.4f, seed);
    // The sine doubles the string's fundamental and supplies steady weight while the pluck's
    // harmonics fade. The low-pass comes after the mix, so it acts on both.
    Mono sub = Tone(Oscillator::Shape::Sine, Curve(hz), Perc(0.004f, seconds, 0.04f, 0.35f, 3.0f), seconds);
    MixInto(s, sub, 0, 0.6f);
    Lowpass(s, 1600.0f);
    return s;
}

Mono PadTone(float hz, float seconds, uint64_t seed) {
    SawPatch patch;
    patch.voices = 3;
    patch.detuneCents = 11.0f;
    patch.cutoff = Curve{{0.0f, 500.0f},
                         {seconds * 0.5f, 1300.0f, Curve::Shape::Smooth},
                         {seconds, 700.0f, Curve::Shape::Smooth}};
    patch.q = 0.8f;
    // The stack gets a constant level because the note envelope is applied afterwards. Attack and
    // release add up to 0.85 s, so notes shorter than about 1.06 s have both squeezed.
    Mono s = SawStack(Curve(hz), patch, Curve(1.0f), seconds, seed);
    Multiply(s, NoteEnvelope(seconds, 0.35f, 0.8f, 0.85f, 0.5f));
    return s;
}

Mono BrassTone(float hz, float seconds, uint64_t seed) {
    SawPatch patch;
    patch.voices = 3;
    patch.detuneCents = 7.0f;
    // The cutoff is tied to the pitch, so high and low notes open alike: at 440 Hz it goes from
    // 528 to 3080 Hz in 60 ms, then settles through 1540 to 1100 Hz. The lower limit of 0.36 s
    // keeps the last point in order for short notes.
    patch.cutoff = Curve{{0.0f, hz * 1.2f},
                         {0.06f, std::min(12000.0f, hz * 7.0f), Curve::Shape::Exp},
                         {0.35f, std::min(9000.0f, hz * 3.5f), Curve::Shape::Exp},
                         {std::max(0.36f, seconds), std::min(8000.0f, hz * 2.5f), Curve::Shape::Exp}};
    patch.q = 1.1f;
    patch.vibratoHz = 5.5f;
    patch.vibratoCents = 12.0f;
    patch.vibratoDelay = 0.25f;
    Mono s = SawStack(Curve(hz), patch, Curve(1.0f), seconds, seed);
    Multiply(s, NoteEnvelope(seconds, 0.02f, 0.14f, 0.72f, 0.09f));
    return s;
}

Mono FluteLead(float hz, float seconds) {
    size_t n = Len(seconds);
    std::vector<float> a = NoteEnvelope(seconds, 0.03f, 0.1f, 0.68f, 0.08f);
    Mono out(n);
    double phase = 0, vib = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // Vibrato sets in after 0.18 s and grows over 0.3 s to 0.4% of the pitch.
        float depth = std::clamp((t - 0.18f) / 0.3f, 0.0f, 1.0f) * 0.004f;
        double f = hz * (1.0 + depth * Sine(vib));
        // The triangle rises from -1 at phase 0 to 1 at phase 0.5 and falls back, so it meets
        // itself when the phase wraps.
        float tri = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        out[i] = (0.8f * tri + 0.3f * Sine(2.0 * phase + 0.1)) * a[i];
        phase += f / kSampleRate;
        if (phase >= 1.0) phase -= 1.0;
        vib += 5.2 / kSampleRate;
    }
    // The cutoff sits at five times the note, capped at 12 kHz, which softens the triangle's
    // corners.
    Lowpass(out, std::min(12000.0f, hz * 5.0f));
    return out;
}

Mono Kick(float seconds, float punch) {
    // The quick drop from 170 to 72 Hz in 35 ms makes the thump, and the slow slide to 48 Hz its
    // body. A length below 0.035 s would put the points out of order and throw.
    Curve hz{{0.0f, 170.0f}, {0.035f, 72.0f, Curve::Shape::Exp}, {seconds, 48.0f, Curve::Shape::Exp}};
    Mono s = Tone(Oscillator::Shape::Sine, hz, Perc(0.0008f, seconds, 0.03f, 0.04f, 3.5f), seconds);
    // The fixed seed name gives every kick the same click.
    Mono click = FilteredNoise(Seed("kick"), 0.004f, FilterMode::Band, Curve(3200.0f), 0.9f,
                               Perc(0.0002f, 0.004f, 0.002f, 0.05f, 6));
    MixInto(s, click, 0, 0.25f * punch);
    // Punch acts twice: it raises the click's level, then drives the mixed drum harder into
    // saturation.
    Saturate(s, 1.0f + punch);
    return s;
}

Mono Snare(float seconds, uint64_t seed) {
    Mono s = FilteredNoise(seed, seconds, FilterMode::Band,
                           Curve{{0.0f, 3200.0f}, {seconds, 1800.0f, Curve::Shape::Exp}}, 0.7f,
                           Perc(0.0008f, seconds, 0.02f, 0.0f, 5.5f));
    // The pitched drum skin lasts at most 0.12 s, so on longer snares only the noise rings on.
    Mono body = Tone(Oscillator::Shape::Triangle, Curve{{0.0f, 250.0f}, {0.06f, 180.0f, Curve::Shape::Exp}},
                     Perc(0.0008f, std::min(seconds, 0.12f), 0.02f, 0.0f, 5.0f), std::min(seconds, 0.12f));
    MixInto(s, body, 0, 0.5f);
    return s;
}

Mono Clap(uint64_t seed) {
    std::vector<Part> parts;
    const float offsets[] = {0.0f, 0.009f, 0.019f};
    // Three 12 ms bursts start at 0, 9 and 19 ms and overlap slightly, like hands not quite
    // together. A 0.16 s tail starts at 21 ms, so the clap lasts about 0.18 s. Different seed
    // offsets stop the bursts from being copies of each other.
    for (int i = 0; i < 3; ++i) {
        parts.push_back({FilteredNoise(seed + static_cast<uint64_t>(i), 0.012f, FilterMode::Band, Curve(1300.0f), 1.2f,
                                       Perc(0.0005f, 0.012f, 0.004f, 0.05f, 5)),
                         offsets[i], 0.8f});
    }
    parts.push_back({FilteredNoise(seed + 7, 0.16f, FilterMode::Band, Curve(1200.0f), 1.0f,
                                   Perc(0.001f, 0.16f, 0.02f, 0.0f, 5)),
                     0.021f, 0.7f});
    return Layer(parts);
}

Mono Rim(uint64_t seed) { return WoodKnock(1750.0f, 0.07f, 1.0f, seed); }

Mono Shaker(float level, uint64_t seed) {
    // The level swells to its peak at 14 ms instead of starting sharply, which gives the swish of
    // grains, and is back at zero on the last point.
    Curve amp{{0.0f, 0.0f}, {0.014f, level, Curve::Shape::Rise, 3}, {0.075f, 0.0f, Curve::Shape::Decay, 4}};
    return FilteredNoise(seed, 0.075f, FilterMode::Band, Curve(7200.0f), 0.9f, amp);
}

Mono HiHat(float seconds, uint64_t seed) {
    Mono s = FilteredNoise(seed, seconds, FilterMode::High, Curve(7500.0f), 0.7f,
                           Perc(0.0005f, seconds, 0.01f, 0.0f, 6));
    PeakEq(s, 10000.0f, 1.0f, 4.0f);
    return s;
}

// ------------------------------------------------------------ effect sources

Mono Boom(float seconds, float startHz, float endHz, float brightness, uint64_t seed) {
    // The sub-bass sine carries the weight; the filtered saw body and the
    // saturation put harmonics in the low mids, so the boom is still felt on
    // small speakers that cannot play the fundamental.
    Curve hz{{0.0f, startHz},
             {seconds * 0.45f, endHz, Curve::Shape::Decay, 3},
             {seconds, endHz * 0.9f, Curve::Shape::Exp}};
    Mono sub = Tone(Oscillator::Shape::Sine, hz, Perc(0.002f, seconds, 0.08f, 0.0f, 4.0f), seconds);
    // The body is limited to 0.45 s, so in longer booms the sub and the noise carry the tail.
    float bodyLen = std::min(seconds, 0.45f);
    SawPatch patch;
    patch.voices = 2;
    patch.detuneCents = 25.0f;
    patch.cutoff = Curve{{0.0f, 900.0f}, {bodyLen, 180.0f, Curve::Shape::Exp}};
    patch.q = 0.9f;
    // The body plays an octave above the sub. Its pitch stops falling at 0.15 s and then holds,
    // and the altered seed keeps its random phases apart from the burst's noise.
    Mono body = SawStack(Curve{{0.0f, startHz * 2.0f}, {0.15f, endHz * 2.0f, Curve::Shape::Exp}}, patch,
                         Perc(0.001f, bodyLen, 0.05f, 0.0f, 4.5f), bodyLen, seed ^ 0x5A5Au);
    float top = 1500.0f + 6000.0f * brightness;
    Mono burst = FilteredNoise(seed, seconds, FilterMode::Low,
                               Curve{{0.0f, top},
                                     {seconds * 0.3f, 400.0f, Curve::Shape::Exp},
                                     {seconds, 150.0f, Curve::Shape::Exp}},
                               0.8f, Perc(0.001f, seconds, 0.08f, 0.0f, 5.0f), NoiseColor::Pink);
    Mono out = sub;
    Scale(out, 0.8f);
    MixInto(out, body, 0, 0.55f);
    MixInto(out, burst, 0, 1.1f);
    // Saturating after the mix lets the layers distort one another as one sound. The low-pass has
    // to come later, to remove the harmonics this adds at the top.
    Saturate(out, 2.2f);
    PeakEq(out, 200.0f, 0.8f, 4.0f);
    Lowpass(out, 7000.0f);
    return out;
}

Mono Whoosh(float seconds, const Curve& hz, float q, const Curve& amp, uint64_t seed) {
    return FilteredNoise(seed, seconds, FilterMode::Band, hz, q, amp, NoiseColor::Pink);
}

Mono Zap(float seconds, float startHz, float endHz, uint64_t seed) {
    SawPatch patch;
    patch.voices = 2;
    patch.detuneCents = 18.0f;
    // The filter closes along with the pitch: a sweep from 2000 to 80 Hz moves the cutoff from
    // 8000 to 300 Hz, where the floor replaces 240.
    patch.cutoff = Curve{{0.0f, std::min(14000.0f, startHz * 4.0f)},
                         {seconds, std::max(300.0f, endHz * 3.0f), Curve::Shape::Exp}};
    patch.q = 1.6f;
    Curve hz{{0.0f, startHz}, {seconds, endHz, Curve::Shape::Exp}};
    return SawStack(hz, patch, Perc(0.0015f, seconds, 0.03f, 0.0f, 3.0f), seconds, seed);
}

Mono Sparkle(const std::vector<float>& midiNotes, int count, float spread, float level, uint64_t seed) {
    Rng rng(seed);
    std::vector<Part> parts;
    for (int i = 0; i < count; ++i) {
        // Later pings are sparser and softer.
        float u = rng.Uniform();
        // Squaring crowds the pings towards the start: a draw of 0.5 lands at a quarter of the
        // spread, so about half of them fall in that first quarter.
        float at = spread * u * u;
        // A note is drawn for every ping, so the list must not be empty. The draws share one
        // generator, and adding or moving one changes all the pings after it.
        float note = midiNotes[static_cast<size_t>(rng.Int(0, static_cast<int>(midiNotes.size())))];
        float gain = level * (1.0f - 0.7f * u) * rng.Range(0.6f, 1.0f);
        parts.push_back({Glockenspiel(MidiToHz(note), 0.35f, rng.NextU64()), at, gain});
    }
    return Layer(parts);
}

Mono Whistle(const Curve& hz, float vibratoHz, float vibratoCents, const Curve& amp, float seconds) {
    int n = Samples(seconds);
    std::vector<float> f = hz.Render(n), a = amp.Render(n);
    // A zero length still yields one silent sample. The clip has no fades of its own, so the amp
    // curve has to start and end at zero to avoid clicks.
    Mono out(static_cast<size_t>(std::max(1, n)), 0.0f);
    double phase = 0, vib = 0;
    for (int i = 0; i < n; ++i) {
        size_t k = static_cast<size_t>(i);
        // Vibrato is applied as a ratio in cents, so its width sounds the same at any pitch.
        float bend = std::pow(2.0f, vibratoCents * Sine(vib) / 1200.0f);
        out[k] = a[k] * (Sine(phase) + 0.12f * Sine(2.0 * phase));
        phase += static_cast<double>(f[k]) * bend / kSampleRate;
        vib += vibratoHz / kSampleRate;
    }
    return out;
}

Mono Creak(float seconds, const Curve& rate, float hz, uint64_t seed) {
    int n = Samples(seconds);
    std::vector<float> r = rate.Render(n);
    Rng rng(seed);
    Mono pulses(static_cast<size_t>(std::max(1, n)), 0.0f);
    double next = 0;
    for (int i = 0; i < n; ++i) {
        if (i >= next) {
            pulses[static_cast<size_t>(i)] = rng.Range(0.5f, 1.0f);
            // The gap to the next pulse is one period of the current rate, varied by up to 15%: at
            // 20 pulses a second it lies between 42.5 and 57.5 ms. The minimum rate of 5 keeps a
            // zero in the curve from stopping the creak for good.
            next = i + kSampleRate / std::max(5.0f, r[static_cast<size_t>(i)]) * rng.Range(0.85f, 1.15f);
        }
    }
    // Each pulse rings a small wooden resonance.
    Biquad a, b;
    a.Bandpass(hz, 6.0f);
    b.Bandpass(hz * 2.3f, 4.0f);
    Mono out(pulses.size());
    // Both resonances hear the same raw pulse, side by side, and the higher one is mixed at half
    // level.
    for (size_t i = 0; i < pulses.size(); ++i) out[i] = a.Process(pulses[i]) + 0.5f * b.Process(pulses[i]);
    FadeIn(out, Samples(0.01));
    FadeOut(out, Samples(0.03));
    return out;
}

}  // namespace sfx
