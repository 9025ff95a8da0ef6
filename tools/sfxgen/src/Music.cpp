/*
 * Composes and mixes the game's two pieces of music, a seamless background loop and a start-up
 * tune. Score functions turn notes given in beats into voices and hand them to an Arranger, which
 * adds each to a dry bus and, by its send levels, to a reverb and a delay bus. Mix then makes all
 * buses equally long, runs the delay, the reverb and an optional tone control, and sums the
 * result. For a loop, notes ringing past the end are folded onto the start and the effects are
 * warmed up on the loop's last seconds. The background loop is scored by several threads, each
 * with its own Arranger, which are merged before mixing.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>

#include "Dsp.h"
#include "Voices.h"

namespace sfx {

// ------------------------------------------------------------ Arranger

Arranger::Arranger(double bpm, double loopSeconds) : Arranger(bpm, loopSeconds, 0.0, loopSeconds * bpm / 60.0) {}

// fromBeat is the beat at which this arranger's buffers begin, so one that covers only part of a
// piece need not hold the silence before it. Seconds() depends on the tempo, so m_Bpm has to be
// declared ahead of m_Origin in the class.
Arranger::Arranger(double bpm, double loopSeconds, double fromBeat, double beats)
    : m_Bpm(bpm), m_LoopSeconds(loopSeconds), m_Origin(Samples(Seconds(fromBeat))) {
    // Room for the stretch and the notes ringing past its end, so adding
    // notes seldom has to move the buffers.
    size_t room = static_cast<size_t>(Samples(Seconds(std::max(beats, 16.0)) + 6.0));
    for (Stereo* bus : {&m_Dry, &m_ReverbBus, &m_DelayBus}) {
        bus->left.reserve(room);
        bus->right.reserve(room);
    }
}

void Arranger::Merge(const Arranger& other) {
    // Both origins count samples from the start of the piece, so the difference is where the
    // other's first sample belongs here. At 120 bpm a part starting at beat 24 lands 12 s into an
    // arranger that starts at 0.
    int offset = other.m_Origin - m_Origin;
    auto add = [offset](Stereo& dst, const Stereo& src) {
        MixInto(dst.left, src.left, offset);
        MixInto(dst.right, src.right, offset);
        // Left and right are mixed separately and may end up with different lengths; this brings
        // them back to one.
        dst.Resize(std::max(dst.left.size(), dst.right.size()));
    };
    add(m_Dry, other.m_Dry);
    add(m_ReverbBus, other.m_ReverbBus);
    add(m_DelayBus, other.m_DelayBus);
}

void Arranger::Add(const Mono& voice, double beat, float gain, float pan, float reverbSend, float delaySend) {
    // Beats are counted from the start of the piece, also in an arranger that begins later. Taking
    // off the origin turns them into a position in its own buffers.
    int at = Samples(Seconds(beat)) - m_Origin;
    MixPanned(m_Dry, voice, at, gain, pan);
    // Sends follow the fader: a voice with gain 0.42 and a send of 0.3 enters the reverb bus at
    // 0.126. A send of zero leaves the bus untouched.
    if (reverbSend > 0) MixPanned(m_ReverbBus, voice, at, gain * reverbSend, pan);
    if (delaySend > 0) MixPanned(m_DelayBus, voice, at, gain * delaySend, pan);
}

namespace {
// Everything past the loop's end is added back onto its start, as it would
// sound the second time round.
Stereo Fold(const Stereo& in, size_t loop) {
    Stereo out;
    out.Resize(loop);
    for (size_t i = 0; i < in.Size(); ++i) {
        // In a 48 s loop a sample at 49.5 s is added at 1.5 s. Longer tails wrap as often as
        // needed. The loop length must not be zero, which Mix ensures by folding only when
        // m_LoopSeconds is positive.
        out.left[i % loop] += in.left[i];
        out.right[i % loop] += in.right[i];
    }
    return out;
}

Stereo Padded(const Stereo& in, size_t n) {
    Stereo out = in;
    // Only ever lengthens, so no tail is cut even if n is smaller than the input.
    out.Resize(std::max(n, in.Size()));
    return out;
}

// Bass and treble controls on the whole mix, in the same shape as the other
// effects so that a loop can run them round its seam.
class StereoTone {
public:
    StereoTone(float bassHz, float bassDb, float airHz, float airDb) {
        for (Biquad* b : {&m_LowL, &m_LowR}) b->LowShelf(bassHz, bassDb);
        for (Biquad* b : {&m_HighL, &m_HighR}) b->HighShelf(airHz, airDb);
    }
    void Process(const float* inL, const float* inR, float* outL, float* outR, int n) {
        for (int i = 0; i < n; ++i) {
            outL[i] = m_HighL.Process(m_LowL.Process(inL[i]));
            outR[i] = m_HighR.Process(m_LowR.Process(inR[i]));
        }
    }

private:
    // One pair of filters for each channel, as a filter remembers past samples and sharing it
    // would mix left into right. That memory also lasts between calls to Process, which the
    // warm-up in Run relies on.
    Biquad m_LowL, m_LowR, m_HighL, m_HighR;
};

// Runs a stereo effect over a buffer. For a loop the effect first hears the
// loop's last seconds, so the tails of the end ring on into the start just as
// when the loop comes round. The warm-up is far longer than any tail takes to
// die away (under 2 s), so the seam is exact to well below the last bit.
constexpr double kLoopWarmUpSeconds = 8.0;

template <class Effect>
Stereo Run(Effect& fx, const Stereo& in, bool loop) {
    Stereo out;
    out.Resize(in.Size());
    int n = static_cast<int>(in.Size());
    if (loop) {
        int warm = std::min(n, Samples(kLoopWarmUpSeconds));
        int from = n - warm;
        // The warm-up writes into out only to have somewhere to put it. What counts is the state
        // left in fx; the full pass below overwrites these samples. With a 48 s loop it plays
        // seconds 40 to 48, and a loop shorter than the warm-up is played once in full.
        fx.Process(in.left.data() + from, in.right.data() + from, out.left.data(), out.right.data(), warm);
    }
    fx.Process(in.left.data(), in.right.data(), out.left.data(), out.right.data(), n);
    return out;
}
}  // namespace

// The delay has to run before the reverb, because part of its output is fed into the reverb's
// input, and the tone control comes last so that it shapes dry sound and effects alike. Each stage
// goes through Run with the same loop flag, so each is continuous across the seam. The arranger
// itself is not changed.
Stereo Arranger::Mix(const MixSettings& fx) const {
    bool loop = m_LoopSeconds > 0;
    size_t length = 0;
    if (loop) {
        length = static_cast<size_t>(Samples(m_LoopSeconds));
    } else {
        // Without a loop the longest bus sets the length, and tailSeconds is added so that delay
        // and reverb can ring out after the last note.
        length = std::max({m_Dry.Size(), m_ReverbBus.Size(), m_DelayBus.Size()}) +
                 static_cast<size_t>(Samples(fx.tailSeconds));
    }
    // Gives every bus exactly `length` samples, also one that nothing was sent to. The sample
    // loops below index all of them up to length and depend on this.
    auto prepare = [&](const Stereo& bus) { return loop ? Fold(bus, length) : Padded(bus, length); };
    Stereo dry = prepare(m_Dry);
    Stereo delayIn = prepare(m_DelayBus);
    Stereo reverbIn = prepare(m_ReverbBus);

    PingPongDelay delay(static_cast<float>(Seconds(fx.delayBeats)), fx.delayFeedback, 4000.0f);
    Stereo echoes = Run(delay, delayIn, loop);
    // The echoes sit in the same room as everything else.
    for (size_t i = 0; i < length; ++i) {
        reverbIn.left[i] += 0.3f * echoes.left[i];
        reverbIn.right[i] += 0.3f * echoes.right[i];
    }
    Reverb reverb(fx.reverbSize, fx.reverbDamping, fx.reverbWidth, fx.reverbPreDelay);
    Stereo wet = Run(reverb, reverbIn, loop);

    Stereo out = dry;
    for (size_t i = 0; i < length; ++i) {
        out.left[i] += fx.delayLevel * echoes.left[i] + fx.reverbLevel * wet.left[i];
        out.right[i] += fx.delayLevel * echoes.right[i] + fx.reverbLevel * wet.right[i];
    }
    // With both gains at 0 dB the shelves would change nothing, so the pass is skipped.
    if (fx.airDb != 0.0f || fx.bassDb != 0.0f) {
        StereoTone tone(fx.bassHz, fx.bassDb, fx.airHz, fx.airDb);
        out = Run(tone, out, loop);
    }
    return out;
}

// ------------------------------------------------------------ harmony

namespace {

struct Chord {
    int root = 0;  // pitch class, C = 0
    bool minor = false;
};

// Reads a capital letter from A to G, optionally followed directly by m for minor; the letter
// indexes the table, so nothing else may come first. "Em" gives index 4, root 4 and minor set.
Chord ParseChord(const std::string& name) {
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    Chord c;
    c.root = letters[name[0] - 'A'];
    c.minor = name.size() > 1 && name[1] == 'm';
    return c;
}

// The chord's three tones, each placed in the octave [lo, lo + 12): close
// voicings that move smoothly from chord to chord.
std::vector<int> Voicing(const Chord& c, int lo) {
    std::vector<int> pcs = {c.root, (c.root + (c.minor ? 3 : 4)) % 12, (c.root + 7) % 12};
    std::vector<int> out;
    for (int pc : pcs) {
        // In C++ the remainder of a negative number is negative, hence the + 12 and second % 12.
        // For A (9) with lo = 58: -49 % 12 is -1, which becomes 11, and the note is 69. The other
        // tones of A minor land on 60 and 64.
        int note = lo + ((pc - lo) % 12 + 12) % 12;
        out.push_back(note);
    }
    // Sorted from low to high, so callers can spread the tones across the stereo field by index.
    // There are always three, which the pan tables with three entries count on.
    std::sort(out.begin(), out.end());
    return out;
}

int BassRoot(const Chord& c) { return 36 + c.root; }  // C2 .. B2

struct Note {
    double beat;  // within the bar
    double len;   // beats
    int midi;
};

// One bar's chords: most bars hold one chord, a few change half-way.
struct Bar {
    // Must hold at least one chord, in rising order of start beat: At() begins with the first and
    // lets each later one that has started replace it. In a bar of "Em" then "Am" at beat 2, beat
    // 1.5 gives Em and beat 2 already Am.
    std::vector<std::pair<double, Chord>> chords;  // (start beat, chord)
    Chord At(double beat) const {
        Chord c = chords.front().second;
        for (const auto& [b, ch] : chords)
            if (beat >= b) c = ch;
        return c;
    }
};

Bar MakeBar(const std::string& a, const std::string& b = "") {
    Bar bar;
    bar.chords.push_back({0.0, ParseChord(a)});
    if (!b.empty()) bar.chords.push_back({2.0, ParseChord(b)});
    return bar;
}

float Hz(int midi) { return MidiToHz(static_cast<float>(midi)); }

// ------------------------------------------------------------ the loop's score

// Verse: a bouncy tune over I - vi - IV - V.
const std::vector<std::vector<Note>> kMelodyA = {
    {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 1, 79}, {3, 1, 76}},
    {{0, 1, 72}, {1, 0.5, 76}, {1.5, 0.5, 74}, {2, 1.5, 72}, {3.5, 0.5, 69}},
    {{0, 1, 77}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 77}, {3, 1, 72}},
    {{0, 1.5, 74}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 71}},
    {{0, 1, 76}, {1, 0.5, 79}, {1.5, 0.5, 84}, {2, 1, 83}, {3, 1, 79}},
    {{0, 1, 83}, {1, 0.5, 79}, {1.5, 0.5, 76}, {2, 1.5, 79}, {3.5, 0.5, 83}},
    {{0, 1, 81}, {1, 0.5, 84}, {1.5, 0.5, 81}, {2, 1, 79}, {3, 1, 77}},
    {{0, 1, 74}, {1, 1, 76}, {2, 2, 79}},
};

// Chorus: higher and longer notes over IV - V - iii - vi - ii - V.
const std::vector<std::vector<Note>> kMelodyB = {
    {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 0.5, 81}, {2.5, 1.5, 84}},
    {{0, 1.5, 83}, {1.5, 0.5, 81}, {2, 2, 79}},
    {{0, 1, 79}, {1, 0.5, 83}, {1.5, 0.5, 81}, {2, 1, 79}, {3, 1, 76}},
    {{0, 1.5, 81}, {1.5, 0.5, 76}, {2, 2, 84}},
    {{0, 1, 86}, {1, 0.5, 84}, {1.5, 0.5, 81}, {2, 1, 77}, {3, 1, 81}},
    {{0, 1, 79}, {1, 1, 83}, {2, 1.5, 86}, {3.5, 0.5, 83}},
    {{0, 1, 88}, {1, 0.5, 86}, {1.5, 0.5, 83}, {2, 1, 84}, {3, 1, 81}},
    {{0, 1, 77}, {1, 1, 81}, {2, 1, 83}, {3, 1, 86}},
};

// Builds 24 bars in three sections of eight. ScoreBar derives the section and the melody row from
// the bar number by dividing by 8, so chords, melody tables and sections have to change together.
std::vector<Bar> LoopChords() {
    std::vector<Bar> bars;
    for (const char* c : {"C", "Am", "F", "G", "C", "Em", "F", "G"}) bars.push_back(MakeBar(c));
    for (const char* c : {"F", "G", "Em", "Am", "Dm", "G"}) bars.push_back(MakeBar(c));
    bars.push_back(MakeBar("Em", "Am"));
    bars.push_back(MakeBar("Dm", "G"));
    for (const char* c : {"C", "Am", "F", "G", "C", "Em", "F", "G"}) bars.push_back(MakeBar(c));
    return bars;
}

// Lead: a soft flute-like line doubled by a mallet.
void AddLead(Arranger& a, double barBeat, const std::vector<Note>& notes, float level, bool bright, uint64_t seed) {
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        double beat = barBeat + n.beat;
        float sec = static_cast<float>(a.Seconds(n.len));
        // The flute is held 0.08 s beyond the written length, so that it overlaps the next note
        // and the line sounds joined. The marimba rings 0.3 s longer: a half-beat note at 120 bpm
        // lasts 0.25 s and rings for 0.55 s.
        a.Add(FluteLead(Hz(n.midi), sec + 0.08f), beat, 0.42f * level, 0.0f, 0.3f, 0.22f);
        a.Add(Marimba(Hz(n.midi), std::max(0.5f, sec + 0.3f), 0.6f, seed + i), beat, 0.3f * level, 0.18f, 0.25f, 0.1f);
        if (bright)
            a.Add(Glockenspiel(Hz(n.midi + 12), 0.6f, seed + 100 + i), beat, 0.12f * level, 0.35f, 0.35f, 0.25f);
    }
}

void AddChordStabs(Arranger& a, double barBeat, const Bar& bar, bool sparse, uint64_t seed) {
    struct Hit {
        double beat, len;
        float vel;
    };
    static const std::vector<Hit> groove = {{0, 0.9, 0.8f}, {1.5, 0.4, 0.6f}, {2.5, 0.4, 0.6f}, {3.0, 0.9, 0.7f}};
    static const std::vector<Hit> held = {{0, 3.6, 0.55f}};
    Rng rng(seed);
    for (const Hit& h : sparse ? held : groove) {
        // The chord is looked up for each hit, so in a two-chord bar the hits at 0 and 1.5 play
        // the first chord and those at 2.5 and 3 the second. The sparse pattern has a single hit
        // and knows only the chord at beat 0.
        std::vector<int> tones = Voicing(bar.At(h.beat), 58);
        for (size_t t = 0; t < tones.size(); ++t) {
            // Drawn anew for each tone, so a chord is never struck perfectly evenly. The value is
            // used both as the strength of the strike and as a factor in the gain.
            float vel = h.vel * rng.Range(0.9f, 1.0f);
            float sec = static_cast<float>(a.Seconds(h.len)) + 0.2f;
            a.Add(EPiano(Hz(tones[t]), sec, vel), barBeat + h.beat, 0.16f * vel, -0.3f + 0.12f * t, 0.25f);
        }
    }
}

void AddBass(Arranger& a, double barBeat, const Bar& bar, bool held, uint64_t seed) {
    struct Step {
        double beat, len;
        int offset;
        float vel;
    };
    static const std::vector<Step> walk = {
        {0, 0.75, 0, 1.0f}, {1.5, 0.4, 0, 0.7f}, {2, 0.75, 7, 0.9f}, {3, 0.4, 12, 0.75f}, {3.5, 0.4, 7, 0.7f}};
    static const std::vector<Step> whole = {{0, 3.8, 0, 0.9f}};
    uint64_t i = 0;
    for (const Step& s : held ? whole : walk) {
        // The offsets are semitones above the root. On a C chord the walking pattern plays 36, 36,
        // 43, 48 and 43: root, root, fifth, octave, fifth.
        int note = BassRoot(bar.At(s.beat)) + s.offset;
        float sec = static_cast<float>(a.Seconds(s.len)) + 0.06f;
        a.Add(PluckBass(Hz(note), sec, seed + i++), barBeat + s.beat, 0.5f * s.vel, 0.0f);
    }
}

void AddPad(Arranger& a, double barBeat, const Bar& bar, float level, uint64_t seed) {
    for (size_t c = 0; c < bar.chords.size(); ++c) {
        double start = bar.chords[c].first;
        // A chord lasts until the next one starts or, for the last, until the bar ends at beat 4.
        // The 0.45 s added below lets it overlap the following chord, so the pad leaves no gap.
        double end = c + 1 < bar.chords.size() ? bar.chords[c + 1].first : 4.0;
        std::vector<int> tones = Voicing(bar.chords[c].second, 55);
        float sec = static_cast<float>(a.Seconds(end - start)) + 0.45f;
        const float pans[] = {-0.6f, 0.1f, 0.6f};
        for (size_t t = 0; t < tones.size(); ++t)
            a.Add(PadTone(Hz(tones[t]), sec, seed + c * 7 + t), barBeat + start, 0.1f * level, pans[t], 0.4f);
    }
}

void AddArpeggio(Arranger& a, double barBeat, const Bar& bar, uint64_t seed) {
    static const int pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int step = 0; step < 8; ++step) {
        double beat = 0.5 * step;
        std::vector<int> v = Voicing(bar.At(beat), 60);
        // Stretches the three chord tones into a ladder of five rungs. For C the voicing 60, 64,
        // 67 gives 72, 76, 79, 84, 88, and the pattern climbs to 88 at the fifth step and comes
        // back down.
        int ladder[] = {v[0] + 12, v[1] + 12, v[2] + 12, v[0] + 24, v[1] + 24};
        float vel = step % 2 == 0 ? 1.0f : 0.75f;
        a.Add(Glockenspiel(Hz(ladder[pattern[step]]), 0.7f, seed + static_cast<uint64_t>(step)), barBeat + beat,
              0.14f * vel, step % 2 == 0 ? 0.4f : -0.2f, 0.4f, 0.3f);
    }
}

enum class Groove { Full, Busy, Light, Build };

void AddDrums(Arranger& a, double barBeat, Groove g, uint64_t seed) {
    Rng rng(seed);
    // Lowers a level at random by up to 15 percent, so repeated hits differ. It draws from the
    // same generator as the drum seeds, so a hit added in the middle changes the ones after it.
    auto vary = [&](float v) { return v * rng.Range(0.85f, 1.0f); };
    if (g != Groove::Light) {
        a.Add(Kick(0.32f, 0.7f), barBeat + 0, vary(0.75f), 0.0f);
        a.Add(Kick(0.32f, 0.7f), barBeat + 2, vary(0.7f), 0.0f);
        if (g == Groove::Busy) a.Add(Kick(0.25f, 0.5f), barBeat + 2.5, vary(0.4f), 0.0f);
        // Together with the kicks on 0 and 2 this puts one on every beat.
        if (g == Groove::Build) {
            a.Add(Kick(0.3f, 0.7f), barBeat + 1, vary(0.6f), 0.0f);
            a.Add(Kick(0.3f, 0.7f), barBeat + 3, vary(0.65f), 0.0f);
        }
        a.Add(Clap(rng.NextU64()), barBeat + 1, vary(0.32f), 0.05f, 0.2f);
        a.Add(Clap(rng.NextU64()), barBeat + 3, vary(0.32f), 0.05f, 0.2f);
    } else {
        a.Add(Rim(rng.NextU64()), barBeat + 1, vary(0.3f), -0.2f, 0.3f);
        a.Add(Rim(rng.NextU64()), barBeat + 3, vary(0.3f), -0.2f, 0.3f);
    }
    for (int e = 0; e < 8; ++e) {
        // Odd eighths are the off-beats and are louder than those on the beat, which gives the
        // shaker its swing against the kick.
        float level = e % 2 == 1 ? 0.5f : 0.28f;
        a.Add(Shaker(1.0f, rng.NextU64()), barBeat + 0.5 * e, vary(level), 0.45f, 0.1f);
    }
    if (g == Groove::Full || g == Groove::Busy) {
        for (int e = 0; e < 4; ++e) a.Add(HiHat(0.05f, rng.NextU64()), barBeat + 0.5 + e, vary(0.24f), -0.35f, 0.1f);
    }
    if (g == Groove::Busy) {
        // An open hat on the last off-beat lifts the chorus.
        a.Add(HiHat(0.3f, rng.NextU64()), barBeat + 3.5, vary(0.12f), -0.35f, 0.2f);
    }
    if (g == Groove::Build) {
        // Snare sixteenths over the last two beats, growing into the top of the loop.
        for (int s = 0; s < 8; ++s)
            a.Add(Snare(0.09f, rng.NextU64()), barBeat + 2 + 0.25 * s, 0.08f + 0.035f * s, 0.1f, 0.2f);
    }
}

}  // namespace

namespace {
// One bar of the loop: which parts play depends on the section.
void ScoreBar(Arranger& a, const std::vector<Bar>& bars, size_t b) {
    double beat = 4.0 * static_cast<double>(b);
    uint64_t seed = Seed("bgm", b);
    int section = static_cast<int>(b / 8);  // 0 verse, 1 chorus, 2 bridge
    int inSection = static_cast<int>(b % 8);
    const Bar& bar = bars[b];
    if (section == 0) {
        AddLead(a, beat, kMelodyA[static_cast<size_t>(inSection)], 1.0f, false, seed);
        AddChordStabs(a, beat, bar, false, seed + 1);
        AddBass(a, beat, bar, false, seed + 2);
        AddDrums(a, beat, Groove::Full, seed + 3);
    } else if (section == 1) {
        AddLead(a, beat, kMelodyB[static_cast<size_t>(inSection)], 1.0f, true, seed);
        AddChordStabs(a, beat, bar, false, seed + 1);
        AddBass(a, beat, bar, false, seed + 2);
        AddPad(a, beat, bar, 1.0f, seed + 4);
        AddDrums(a, beat, Groove::Busy, seed + 3);
    } else {
        // Bridge: four bars of glockenspiel over held chords, then the
        // verse's second half returns and a snare run leads back to the top.
        bool breakdown = inSection < 4;
        // Bars 16 to 19 are the breakdown. From bar 20 on inSection is 4 to 7, which picks exactly
        // the second half of the verse melody. The held patterns of stabs and bass follow only the
        // first chord of a bar, which suits these bars as each has just one.
        if (breakdown) {
            AddArpeggio(a, beat, bar, seed + 5);
        } else {
            AddLead(a, beat, kMelodyA[static_cast<size_t>(inSection)], 0.85f, true, seed);
        }
        AddChordStabs(a, beat, bar, breakdown, seed + 1);
        AddBass(a, beat, bar, breakdown, seed + 2);
        AddPad(a, beat, bar, breakdown ? 1.2f : 0.8f, seed + 4);
        AddDrums(a, beat, breakdown ? Groove::Light : inSection == 7 ? Groove::Build : Groove::Full, seed + 3);
    }
    if (b == 0) a.Add(HiHat(1.6f, Seed("bgm-crash")), 0.0, 0.18f, 0.3f, 0.3f);
    if (b == 16) a.Add(HiHat(1.6f, Seed("bgm-crash", 1)), beat, 0.14f, -0.3f, 0.3f);
}
}  // namespace

Stereo BackgroundMusic() {
    const double bpm = 120.0;
    const std::vector<Bar> bars = LoopChords();
    const double loopSeconds = static_cast<double>(bars.size()) * 4 * 60.0 / bpm;
    // The bars are scored in a few groups on their own threads, then summed
    // in a fixed order, so the result never depends on the timing.
    const size_t groups = 4;
    // Rounded up so that no bar is left over: 24 bars in 4 groups give (24 + 3) / 4 = 6 each. With
    // an uneven count the last group gets fewer, and the std::min in the thread's loop stops it at
    // the end.
    const size_t barsPerGroup = (bars.size() + groups - 1) / groups;
    std::vector<Arranger> parts;
    for (size_t g = 0; g < groups; ++g)
        parts.emplace_back(bpm, loopSeconds, 4.0 * static_cast<double>(g * barsPerGroup), 4.0 * barsPerGroup);
    // All arrangers exist before the first thread starts, since adding to `parts` later could move
    // them while in use. Each thread writes only to parts[g] and just reads the bars, so no lock
    // is needed; g is captured by value because the loop goes on changing it.
    std::vector<std::thread> threads;
    for (size_t g = 0; g < groups; ++g) {
        threads.emplace_back([&, g] {
            for (size_t b = g * barsPerGroup; b < std::min(bars.size(), (g + 1) * barsPerGroup); ++b)
                ScoreBar(parts[g], bars, b);
        });
    }
    for (auto& t : threads) t.join();
    // Starts at beat 0 and carries the loop length, so Mix folds what rings past 48 s. Notes that
    // ring beyond their own group's bars are simply added over the next group's.
    Arranger a(bpm, loopSeconds);
    for (const Arranger& p : parts) a.Merge(p);
    MixSettings fx;
    fx.reverbSize = 0.62f;
    fx.reverbDamping = 0.55f;
    fx.delayFeedback = 0.32f;
    fx.delayLevel = 0.45f;
    fx.airDb = 4.0f;
    fx.bassDb = -2.0f;
    return a.Mix(fx);
}

Stereo StartUpTune() {
    const double bpm = 120.0;
    // A loop length of 0 makes Mix treat this as a piece that ends, with a tail instead of a fold.
    Arranger a(bpm, 0.0);
    // A bright run up to the tune.
    const int run[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i)
        a.Add(Glockenspiel(Hz(run[i]), 0.9f, Seed("intro-run", static_cast<uint64_t>(i))), 0.25 * i, 0.2f,
              -0.4f + 0.16f * i, 0.4f, 0.3f);
    a.Add(Whoosh(1.0f, Curve{{0.0f, 1500.0f}, {1.0f, 8000.0f, Curve::Shape::Exp}}, 1.5f,
                 Curve{{0.0f, 0.0f}, {0.9f, 1.0f, Curve::Shape::Rise, 3}, {1.0f, 0.0f, Curve::Shape::Smooth}},
                 Seed("intro-swell")),
          0.0, 0.05f, 0.0f, 0.3f);

    struct Slot {
        double beat, beats;
        const char* chord;
    };
    const Slot chords[] = {{0, 2, "C"}, {2, 2, "Am"}, {4, 2, "F"}, {6, 2, "G"}, {8, 4, "C"}};
    for (const Slot& s : chords) {
        Chord c = ParseChord(s.chord);
        std::vector<int> tones = Voicing(c, 58);
        // The chord at beat 8 closes the tune: it is held for its full four beats and gets no
        // second stab, while the others play a short stab on the beat and another one and a half
        // beats later.
        bool last = s.beat >= 8;
        float sec = static_cast<float>(a.Seconds(last ? s.beats : 0.9)) + 0.3f;
        for (size_t t = 0; t < tones.size(); ++t)
            a.Add(EPiano(Hz(tones[t]), sec, 0.7f), s.beat, 0.17f, -0.3f + 0.15f * t, 0.3f);
        if (!last) {
            for (size_t t = 0; t < tones.size(); ++t)
                a.Add(EPiano(Hz(tones[t]), static_cast<float>(a.Seconds(0.4)) + 0.2f, 0.55f), s.beat + 1.5, 0.12f,
                      -0.3f + 0.15f * t, 0.3f);
        }
        // The bass waits for beat 2, where the melody and the first kick also enter, so the
        // opening run stands over chords alone.
        if (s.beat >= 2) {
            float bassSec = static_cast<float>(a.Seconds(last ? 3.5 : 1.4));
            a.Add(PluckBass(Hz(BassRoot(c)), bassSec, Seed("intro-bass", static_cast<uint64_t>(s.beat))), s.beat, 0.5f,
                  0.0f);
            if (!last)
                a.Add(PluckBass(Hz(BassRoot(c) + 7), static_cast<float>(a.Seconds(0.4)),
                                Seed("intro-bass5", static_cast<uint64_t>(s.beat))),
                      s.beat + 1.5, 0.35f, 0.0f);
        }
        std::vector<int> pad = Voicing(c, 55);
        const float pans[] = {-0.6f, 0.1f, 0.6f};
        for (size_t t = 0; t < pad.size(); ++t)
            a.Add(PadTone(Hz(pad[t]), static_cast<float>(a.Seconds(s.beats)) + (last ? 0.6f : 0.4f),
                          Seed("intro-pad", static_cast<uint64_t>(s.beat * 10 + t))),
                  s.beat, last ? 0.09f : 0.07f, pans[t], 0.4f);
    }

    const Note tune[] = {{2, 0.5, 81},   {2.5, 0.5, 84}, {3, 0.5, 83},   {3.5, 0.5, 81}, {4, 1, 81}, {5, 0.5, 79},
                         {5.5, 0.5, 77}, {6, 0.5, 79},   {6.5, 0.5, 83}, {7, 1, 86},     {8, 3, 84}};
    // Beats here count from the start of the piece and not from a bar, so n.beat is passed on
    // unchanged. The last note, three beats from beat 8, sits on the closing chord.
    for (size_t i = 0; i < std::size(tune); ++i) {
        const Note& n = tune[i];
        float sec = static_cast<float>(a.Seconds(n.len));
        a.Add(FluteLead(Hz(n.midi), sec + 0.08f), n.beat, 0.4f, 0.0f, 0.3f, 0.2f);
        a.Add(Marimba(Hz(n.midi), std::max(0.6f, sec + 0.3f), 0.65f, Seed("intro-lead", i)), n.beat, 0.3f, 0.15f, 0.3f,
              0.1f);
    }
    // The last chord sparkles.
    const int sparkle[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        a.Add(Glockenspiel(Hz(sparkle[i]), 1.0f, Seed("intro-sparkle", static_cast<uint64_t>(i))), 8 + 0.25 * i, 0.17f,
              0.4f - 0.2f * i, 0.45f, 0.3f);

    // Drums from the second bar, with a cymbal on the last chord.
    for (double beat : {2.0, 4.0, 6.0, 8.0}) a.Add(Kick(0.35f, 0.7f), beat, 0.7f, 0.0f);
    for (double beat : {3.0, 5.0, 7.0})
        a.Add(Clap(Seed("intro-clap", static_cast<uint64_t>(beat))), beat, 0.3f, 0.05f, 0.2f);
    for (int e = 0; e < 12; ++e)
        a.Add(Shaker(1.0f, Seed("intro-shaker", static_cast<uint64_t>(e))), 2 + 0.5 * e, e % 2 ? 0.18f : 0.1f, 0.45f,
              0.1f);
    for (int s = 0; s < 4; ++s)
        a.Add(Snare(0.09f, Seed("intro-fill", static_cast<uint64_t>(s))), 7 + 0.25 * s, 0.1f + 0.04f * s, 0.1f, 0.2f);
    a.Add(HiHat(1.8f, Seed("intro-crash")), 8.0, 0.16f, -0.2f, 0.35f);

    MixSettings fx;
    fx.reverbSize = 0.62f;
    fx.reverbDamping = 0.5f;
    // The last chord rings past its written end and this adds 2.5 s after the longest bus, so the
    // reverb can fade before the buffer stops.
    fx.tailSeconds = 2.5f;
    fx.airDb = 4.0f;
    fx.bassDb = -2.0f;
    return a.Mix(fx);
}

}  // namespace sfx
