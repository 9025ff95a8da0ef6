/*
 * Synthesises the game's sound effects, each one a mono clip built entirely from code. A clip
 * function makes a few voices from tones, noise, struck modes and ready-made instruments, places
 * them as parts that carry a start time in seconds and a gain, and sums them with Layer. Finishing
 * then works on the sum: a lowpass in some clips, Echo in three of the specials, and Room as the
 * last step, though four clips skip it and return dry. The functions share no variables, and their
 * randomness comes from seeds made of fixed names and numbers, so a voice is varied by changing
 * its seed.
 */
#include "EffectClips.h"

#include <algorithm>
#include <cmath>

#include "Voices.h"

namespace sfx::clips {

namespace {
using S = Curve::Shape;

// Takes MIDI note numbers, where 12 steps make an octave and 7 a fifth. Offsets can therefore be
// added before the conversion: root + 12 is the same note an octave higher.
float Hz(float midi) { return MidiToHz(midi); }

// A quick sine blip gliding from one pitch to another: the "bloop" in pops.
Mono Blip(float fromHz, float toHz, float seconds, float glide) {
    // The pitch arrives at toHz after `glide` seconds, which every caller keeps shorter than
    // `seconds`, so the slide is over before the blip ends. Exp segments in this file run only
    // between nonzero values; curves that must end at zero use Decay or Smooth instead, so keep
    // both frequencies above zero.
    return Tone(Oscillator::Shape::Sine, Curve{{0.0f, fromHz}, {glide, toHz, S::Exp}},
                Perc(0.001f, seconds, seconds * 0.25f, 0.0f, 4.5f), seconds);
}

// Rising arpeggio on the glockenspiel, one note every `step` seconds.
Mono Arpeggio(const std::vector<float>& notes, float step, float ring, float gainFalloff, uint64_t seed) {
    std::vector<Part> parts;
    float gain = 1.0f;
    for (size_t i = 0; i < notes.size(); ++i) {
        // Each note has its own seed, seed + i, so neighbouring strikes are not given the same
        // one. Start times come from the index rather than from a running sum: with a step of
        // 0.055 the sixth note starts at 5 * 0.055 = 0.275 s.
        parts.push_back({Glockenspiel(Hz(notes[i]), ring, seed + i), step * static_cast<float>(i), gain});
        // Applied after the note is stored, so the first note keeps gain 1. With a falloff of 0.92
        // the sixth note is down to 0.92^5, about 0.66. The caller's gain for the whole run
        // multiplies on top of this.
        gain *= gainFalloff;
    }
    return Layer(parts);
}
}  // namespace

// ------------------------------------------------------------ interface

Mono ButtonClick() {
    // A soft, quickly damped mallet tap with a tiny rounded pop under it.
    Mono tap = Modal(Hz(84), {{1.0f, 1.0f, 0.09f}, {3.99f, 0.3f, 0.03f}, {9.85f, 0.08f, 0.012f}}, 0.16f, 0.0008f);
    Mono strike = FilteredNoise(Seed("click"), 0.008f, FilterMode::Band, Curve(3200.0f), 1.4f,
                                Perc(0.0004f, 0.008f, 0.003f, 0.05f, 6));
    // All three start together and so are heard as one event. The strike noise has a gain of only
    // 0.06 and lasts 8 ms, just enough to mark the onset of the tap.
    Mono s = Layer({{tap, 0.0f, 1.0f}, {strike, 0.0f, 0.06f}, {Blip(700.0f, 1250.0f, 0.05f, 0.03f), 0.0f, 0.35f}});
    // Lowpass changes the buffer in place, so it has to come after Layer here to soften the tap,
    // the strike and the pop together. The click is returned without Room and stays short.
    Lowpass(s, 9000.0f);
    return s;
}

// The second pluck is a fifth above the first (72, then 79), and the rise is what says "open". The
// marimba starts with the second pluck at 0.07 s and doubles it an octave up, 79 + 12 = 91.
Mono UiOpen() {
    Mono s = Layer({{Pluck(Hz(72), 0.3f, 0.55f, 0.7f, Seed("open", 1)), 0.0f, 0.9f},
                    {Pluck(Hz(79), 0.32f, 0.6f, 0.7f, Seed("open", 2)), 0.07f, 1.0f},
                    {Marimba(Hz(91), 0.25f, 0.3f, Seed("open", 3)), 0.07f, 0.25f}});
    return Room(s, 0.3f, 0.5f, 0.18f, 0.2f);
}

// UiOpen turned round: the same two notes in falling order with the same 0.07 s spacing and the
// same Room settings. The marimba again doubles the second note an octave up, 72 + 12 = 84. Keep
// the two functions in step, or they stop sounding like a pair.
Mono UiClose() {
    Mono s = Layer({{Pluck(Hz(79), 0.3f, 0.55f, 0.7f, Seed("close", 1)), 0.0f, 1.0f},
                    {Pluck(Hz(72), 0.32f, 0.45f, 0.7f, Seed("close", 2)), 0.07f, 0.9f},
                    {Marimba(Hz(84), 0.25f, 0.3f, Seed("close", 3)), 0.07f, 0.2f}});
    return Room(s, 0.3f, 0.5f, 0.18f, 0.2f);
}

Mono OpenAds() {
    // The chest lid creaks open, then treasure glitters out of it.
    Mono creak = Creak(0.32f, Curve{{0.0f, 35.0f}, {0.2f, 90.0f, S::Exp}, {0.32f, 40.0f, S::Exp}}, 720.0f,
                       Seed("ads", 1));
    // Shapes the creak in place, before it is mixed. The fade ends at 0.32 s, which is also the
    // creak's length, so it stops at silence instead of being cut off.
    Envelope(creak, Curve{{0.0f, 0.0f}, {0.05f, 1.0f, S::Smooth}, {0.32f, 0.0f, S::Smooth}});
    Mono thud = WoodKnock(150.0f, 0.22f, 0.5f, Seed("ads", 2));
    // Six notes at 0.055 s, started at 0.33 s in the mix below, put the last one at 0.605 s. The
    // bell chord follows at 0.63 s, so it sounds like the landing of the run. Changing the step or
    // the number of notes means moving the chord as well.
    Mono arp = Arpeggio({72, 76, 79, 84, 88, 91}, 0.055f, 0.6f, 0.92f, Seed("ads", 3));
    Mono shimmer = Whoosh(0.9f, Curve{{0.0f, 3000.0f}, {0.6f, 9000.0f, S::Exp}}, 1.5f,
                          Curve{{0.0f, 0.0f}, {0.3f, 1.0f, S::Smooth}, {0.9f, 0.0f, S::Decay, 4}}, Seed("ads", 4));
    Mono chord = Layer({{Bell(Hz(84), 0.9f, 0.5f), 0.0f, 0.5f},
                        {Bell(Hz(88), 0.9f, 0.5f), 0.0f, 0.4f},
                        {Bell(Hz(91), 0.9f, 0.5f), 0.0f, 0.35f}});
    Mono sparkle = Sparkle({96, 98, 100, 103}, 10, 0.6f, 0.35f, Seed("ads", 5));
    // The order of events lies in the start times. The thud at 0.3 s overlaps the last 20 ms of
    // the creak, the arpeggio follows at 0.33 s, and the chord and sparkle close at 0.63 and 0.65
    // s. The shimmer runs from 0.3 to 1.2 s and bridges them.
    Mono s = Layer({{creak, 0.0f, 0.5f},
                    {thud, 0.3f, 0.6f},
                    {arp, 0.33f, 0.6f},
                    {shimmer, 0.3f, 0.12f},
                    {chord, 0.63f, 0.6f},
                    {sparkle, 0.65f, 1.0f}});
    return Room(s, 0.5f, 0.4f, 0.3f, 0.5f);
}

Mono GainHeart() {
    // Two soft heartbeats, then a warm rising chime.
    auto beat = [](float hz) {
        // The pitch starts 1.6 times too high and drops to hz within 50 ms, which gives the beat
        // its knock. For hz = 130 that is a fall from 208 to 130 Hz.
        Mono thump = Tone(Oscillator::Shape::Triangle, Curve{{0.0f, hz * 1.6f}, {0.05f, hz, S::Exp}},
                          Perc(0.003f, 0.16f, 0.04f, 0.0f, 4.0f), 0.16f);
        Lowpass(thump, 900.0f);
        return thump;
    };
    // The times in here count from the start of the chime. Placed at 0.33 s in the final mix, its
    // notes fall at 0.33, 0.42 and 0.51 s, and the glockenspiel joins the last of them.
    Mono chime = Layer({{Bell(Hz(84), 0.7f, 0.4f), 0.0f, 0.8f},
                        {Bell(Hz(88), 0.7f, 0.4f), 0.09f, 0.75f},
                        {Bell(Hz(91), 0.8f, 0.45f), 0.18f, 0.7f},
                        {Glockenspiel(Hz(96), 0.6f, Seed("heart")), 0.18f, 0.3f}});
    // The second beat is lower and quieter than the first, 115 against 130 Hz and 0.8 against 1.0,
    // as in a real "lub-dub".
    Mono s = Layer({{beat(130.0f), 0.0f, 1.0f}, {beat(115.0f), 0.17f, 0.8f}, {chime, 0.33f, 0.55f}});
    return Room(s, 0.45f, 0.5f, 0.25f, 0.45f);
}

Mono Warning() {
    // Two pairs of soft, rounded beeps: noticeable but friendly.
    auto beep = [](float midi) {
        // The length of 0.111 s is the sum of the three gate times, 0.006 + 0.075 + 0.03. Change
        // one and the length must follow, here and in the sine below, or the two layers no longer
        // end together.
        Mono square = Tone(Oscillator::Shape::Square, Curve(Hz(midi)), Gate(0.006f, 0.075f, 0.03f), 0.111f);
        // Only the square is filtered, which takes the edge off its upper harmonics. The sine
        // under it carries the plain pitch at the higher gain.
        Lowpass(square, 3000.0f);
        Mono sine = Tone(Oscillator::Shape::Sine, Curve(Hz(midi)), Gate(0.006f, 0.075f, 0.03f), 0.111f);
        return Layer({{square, 0.0f, 0.45f}, {sine, 0.0f, 0.7f}});
    };
    // Beeps last 0.111 s, so the gap inside a pair is 0.029 s and the one between the pairs is
    // 0.049 s (0.251 to 0.3). That small difference is what groups them into two pairs.
    Mono s = Layer({{beep(88), 0.0f, 1.0f}, {beep(84), 0.14f, 1.0f}, {beep(88), 0.3f, 1.0f}, {beep(84), 0.44f, 1.0f}});
    return Room(s, 0.25f, 0.5f, 0.15f, 0.2f);
}

Mono NoMatch() {
    // A muted low "thunk": something refused, nothing broken.
    Mono s = Layer({{WoodKnock(230.0f, 0.18f, 0.35f, Seed("nomatch")), 0.0f, 0.9f},
                    {Blip(330.0f, 170.0f, 0.17f, 0.1f), 0.0f, 0.6f}});
    // Filtering the finished mix muffles the knock and the falling blip alike. There is no Room
    // after it, so the refusal stays dry and brief.
    Lowpass(s, 2000.0f);
    return s;
}

// ------------------------------------------------------------ pieces

Mono CandyDrop() {
    // The blip falls from 520 to 250 Hz in the first 0.09 s of its 0.22 s, so the drop is heard
    // early and the rest is the landing. The marimba gives the same instant a wooden attack.
    Mono s = Layer({{Blip(520.0f, 250.0f, 0.22f, 0.09f), 0.0f, 0.8f},
                    {Marimba(Hz(67), 0.25f, 0.3f, Seed("drop")), 0.0f, 0.4f}});
    Lowpass(s, 4000.0f);
    return s;
}

Mono CandyBreak() {
    // A juicy mallet pop with a crunch of sugar.
    Mono crunch = Crackle(Seed("candy", 1), 0.16f, Curve{{0.0f, 1100.0f}, {0.14f, 0.0f, S::Decay, 3}}, Curve(1.0f),
                          2500.0f, 9000.0f);
    // The glockenspiel comes 35 ms after the marimba and seven semitones higher (95 against 88),
    // so it is heard as a glint on the pop and not as a second hit.
    Mono s = Layer({{Marimba(Hz(88), 0.38f, 0.8f, Seed("candy", 2)), 0.0f, 1.0f},
                    {Glockenspiel(Hz(95), 0.3f, Seed("candy", 3)), 0.035f, 0.3f},
                    {Blip(320.0f, 900.0f, 0.05f, 0.025f), 0.0f, 0.45f},
                    {crunch, 0.004f, 0.3f}});
    return Room(s, 0.3f, 0.5f, 0.12f, 0.15f);
}

Mono BalloonBreak() {
    // A rubbery snap: a bright crack, then the skin flapping down in pitch.
    Mono crack = FilteredNoise(Seed("balloon", 1), 0.08f, FilterMode::Band,
                               Curve{{0.0f, 2600.0f}, {0.06f, 700.0f, S::Exp}}, 0.8f,
                               Perc(0.0005f, 0.08f, 0.01f, 0.0f, 6.0f));
    // The fall from 430 to 140 Hz takes 0.14 s, less than half of the 0.3 s tone. The quick drop
    // gives the snap and the low remainder its body.
    Mono rubber = Tone(Oscillator::Shape::Triangle, Curve{{0.0f, 430.0f}, {0.14f, 140.0f, S::Exp}},
                       Perc(0.002f, 0.3f, 0.06f, 0.0f, 4.0f), 0.3f);
    Lowpass(rubber, 2200.0f);
    Mono flap = Modal(250.0f, {{1.0f, 1.0f, 0.15f}, {2.3f, 0.35f, 0.08f}}, 0.25f, 0.001f,
                      Curve{{0.0f, 1.7f}, {0.1f, 1.0f, S::Exp}});
    // Starts are staggered by a few milliseconds (0, 4 and 10 ms) so that the bright crack leads.
    // The gaps are too short to be heard as separate events.
    Mono s = Layer({{crack, 0.0f, 0.9f}, {rubber, 0.004f, 0.6f}, {flap, 0.01f, 0.35f}});
    return Room(s, 0.3f, 0.5f, 0.15f, 0.2f);
}

Mono WoodBoxBreak() {
    // Planks knocking apart and splintering.
    Mono splinters = Crackle(Seed("wood", 1), 0.32f, Curve{{0.0f, 650.0f}, {0.3f, 0.0f, S::Decay, 3}}, Curve(1.0f),
                             1200.0f, 6000.0f);
    Mono thud = Tone(Oscillator::Shape::Sine, Curve{{0.0f, 140.0f}, {0.1f, 90.0f, S::Exp}},
                     Perc(0.001f, 0.15f, 0.03f, 0.0f, 5.0f), 0.15f);
    // Three knocks at different pitches, later and quieter each time (gains 1.0, 0.7, 0.5), read
    // as planks giving way one after another. The sine thud sits under the first one only, where
    // the weight of the hit belongs.
    Mono s = Layer({{WoodKnock(220.0f, 0.25f, 1.0f, Seed("wood", 2)), 0.0f, 1.0f},
                    {WoodKnock(330.0f, 0.2f, 0.8f, Seed("wood", 3)), 0.045f, 0.7f},
                    {WoodKnock(185.0f, 0.25f, 0.6f, Seed("wood", 4)), 0.1f, 0.5f},
                    {splinters, 0.01f, 0.35f},
                    {thud, 0.0f, 0.5f}});
    return Room(s, 0.35f, 0.6f, 0.15f, 0.25f);
}

Mono BubbleBreak() {
    // An upward "bloop" and a thin glassy ring.
    Mono bloop = Tone(Oscillator::Shape::Sine, Curve{{0.0f, 600.0f}, {0.06f, 1800.0f, S::Exp}},
                      Perc(0.001f, 0.09f, 0.02f, 0.0f, 4.0f), 0.09f);
    Mono glass = Modal(Hz(96), {{1.0f, 1.0f, 0.35f}, {2.32f, 0.5f, 0.25f}, {4.25f, 0.25f, 0.15f}, {6.63f, 0.12f, 0.1f}},
                       0.42f, 0.0006f);
    Mono snap = FilteredNoise(Seed("bubble"), 0.005f, FilterMode::High, Curve(6000.0f), 0.7f,
                              Perc(0.0003f, 0.005f, 0.002f, 0.05f, 6.0f));
    // The snap at 33 ms lasts 5 ms and so straddles the start of the glass at 35 ms, giving the
    // ring its attack. The bloop, 90 ms long, is still sounding then, which ties the two halves
    // together.
    Mono s = Layer({{bloop, 0.0f, 0.65f}, {glass, 0.035f, 0.4f}, {snap, 0.033f, 0.3f}});
    return Room(s, 0.4f, 0.3f, 0.2f, 0.3f);
}

Mono BasketBreak() {
    // Wicker crunching: little knocks and a dry rattle.
    Rng rng(Seed("basket"));
    // One generator feeds all the parts below, so adding or removing a draw changes every value
    // drawn after it and with it the whole sound.
    std::vector<Part> parts;
    for (int i = 0; i < 6; ++i) {
        // The random shift stays below 0.012 s while the slots are 0.02 s apart, so the knocks
        // keep their order with at least 8 ms between starts. The sixth lands between 0.1 and
        // 0.112 s.
        float at = 0.02f * i + rng.Range(0.0f, 0.012f);
        // The last factor falls from 1 at i = 0 to 0.4 at i = 5, so the gains run from 0.6 down to
        // 0.24. From nine knocks on it would turn out negative.
        parts.push_back({WoodKnock(rng.Range(600.0f, 950.0f), 0.08f, 0.7f, rng.NextU64()), at,
                         0.6f * (1.0f - 0.12f * i)});
    }
    parts.push_back({Crackle(rng.NextU64(), 0.28f, Curve{{0.0f, 1500.0f}, {0.25f, 0.0f, S::Decay, 3}}, Curve(1.0f),
                             1500.0f, 5000.0f),
                     0.0f, 0.4f});
    // A single lower knock at the very start gives the basket its body; the six random ones lie
    // between 600 and 950 Hz and are light on their own.
    parts.push_back({WoodKnock(260.0f, 0.2f, 0.4f, rng.NextU64()), 0.0f, 0.7f});
    return Room(Layer(parts), 0.3f, 0.6f, 0.12f, 0.2f);
}

Mono IronBoxBreak() {
    // A heavy metal clank with bits of iron rattling away.
    Mono debris = Crackle(Seed("iron", 1), 0.45f, Curve{{0.0f, 300.0f}, {0.4f, 0.0f, S::Decay, 3}}, Curve(1.0f), 800.0f,
                          5000.0f);
    Mono thud = Tone(Oscillator::Shape::Sine, Curve{{0.0f, 120.0f}, {0.12f, 70.0f, S::Exp}},
                     Perc(0.001f, 0.2f, 0.04f, 0.0f, 5.0f), 0.2f);
    // The second clank is at 633 Hz, slightly more than one and a half times 420 (630), so the
    // pair does not settle into a clean musical fifth. It follows after 30 ms at about half the
    // gain.
    Mono s = Layer({{MetalClank(420.0f, 0.7f, Seed("iron", 2)), 0.0f, 0.8f},
                    {MetalClank(633.0f, 0.5f, Seed("iron", 3)), 0.03f, 0.45f},
                    {thud, 0.0f, 0.6f},
                    {debris, 0.05f, 0.35f}});
    Lowpass(s, 9000.0f);
    return Room(s, 0.45f, 0.4f, 0.2f, 0.3f);
}

Mono GhostBreak() {
    // A breathy "whoo" that sighs downward and dissolves in a few glints.
    Mono breath = Whoosh(0.7f, Curve{{0.0f, 1200.0f}, {0.6f, 420.0f, S::Exp}}, 3.0f,
                         Curve{{0.0f, 0.0f}, {0.06f, 1.0f, S::Smooth}, {0.7f, 0.0f, S::Decay, 3}}, Seed("ghost", 1));
    Mono voice = Whistle(Curve{{0.0f, 700.0f}, {0.1f, 820.0f, S::Smooth}, {0.6f, 380.0f, S::Exp}}, 7.0f, 35.0f,
                         Curve{{0.0f, 0.0f}, {0.05f, 0.6f, S::Smooth}, {0.62f, 0.0f, S::Decay, 3}}, 0.62f);
    Mono poof = FilteredNoise(Seed("ghost", 2), 0.08f, FilterMode::Low, Curve(1800.0f), 0.7f,
                              Perc(0.002f, 0.08f, 0.02f, 0.0f, 5.0f), NoiseColor::Pink);
    Mono glints = Sparkle({93, 96, 100}, 3, 0.3f, 0.25f, Seed("ghost", 3));
    // Breath and voice start together and both glide down until 0.6 s, so the whistle is heard
    // inside the air and not as a separate tune. The poof covers their slow attack with an
    // immediate one.
    Mono s = Layer({{breath, 0.0f, 0.9f}, {voice, 0.0f, 0.3f}, {poof, 0.0f, 0.5f}, {glints, 0.1f, 1.0f}});
    return Room(s, 0.6f, 0.4f, 0.35f, 0.4f);
}

Mono SnowBreak() {
    // Soft crunch of packed snow with a tinkle of ice.
    Mono crunch = Crackle(Seed("snow", 1), 0.32f, Curve{{0.0f, 2600.0f}, {0.3f, 0.0f, S::Decay, 3}}, Curve(1.0f),
                          1500.0f, 7000.0f);
    Mono hush = FilteredNoise(Seed("snow", 2), 0.2f, FilterMode::Band, Curve(3000.0f), 0.8f,
                              Perc(0.001f, 0.2f, 0.03f, 0.0f, 5.0f));
    // The two glockenspiel notes, a fifth apart at 100 and 107, have gains of only 0.15 and 0.1.
    // Much louder, they would turn the crunch into a chime.
    Mono s = Layer({{crunch, 0.0f, 0.7f},
                    {hush, 0.0f, 0.4f},
                    {Glockenspiel(Hz(100), 0.3f, Seed("snow", 3)), 0.02f, 0.15f},
                    {Glockenspiel(Hz(107), 0.25f, Seed("snow", 4)), 0.06f, 0.1f}});
    return Room(s, 0.3f, 0.4f, 0.15f, 0.2f);
}

// ------------------------------------------------------------ specials

Mono CreateSpecial() {
    // A magical rising "shwing" that lands on a bright chord.
    FmPatch patch;
    patch.ratio = 2.0f;
    patch.index = Curve{{0.0f, 3.0f}, {0.4f, 0.5f, S::Decay, 3}};
    // The loudness peaks at 0.28 s, the moment the chord enters in the mix below, and the pitch
    // reaches its top at 0.3 s. The chord thus takes over at the height of the rise.
    Mono rise = Fm(Curve{{0.0f, 500.0f}, {0.3f, 1600.0f, S::Exp}}, patch,
                   Curve{{0.0f, 0.0f}, {0.02f, 0.5f, S::Smooth}, {0.28f, 1.0f}, {0.5f, 0.0f, S::Decay, 4}}, 0.5f);
    Mono air = Whoosh(0.4f, Curve{{0.0f, 1500.0f}, {0.3f, 7000.0f, S::Exp}}, 1.2f,
                      Curve{{0.0f, 0.0f}, {0.25f, 1.0f, S::Rise, 3}, {0.4f, 0.0f, S::Decay, 4}}, Seed("create", 1));
    Mono chord = Layer({{Bell(Hz(84), 0.55f, 0.6f), 0.0f, 0.6f},
                        {Bell(Hz(91), 0.55f, 0.6f), 0.0f, 0.45f},
                        {Glockenspiel(Hz(100), 0.5f, Seed("create", 2)), 0.02f, 0.35f}});
    Mono s = Layer({{rise, 0.0f, 0.35f}, {air, 0.0f, 0.35f}, {chord, 0.28f, 1.0f}});
    // Echo runs before Room so that the repeats pick up the room as well. Its result has to be
    // assigned back, unlike Lowpass and Envelope, which change their argument.
    s = Echo(s, 0.09f, 0.3f, 0.25f, 0.2f);
    return Room(s, 0.45f, 0.4f, 0.25f, 0.4f);
}

Mono CombineSpecial() {
    // Two tones rush together, meet in a bright hit, and scatter sparkles.
    Curve swell{{0.0f, 0.0f}, {0.3f, 1.0f, S::Rise, 2}, {0.36f, 0.0f, S::Smooth}};
    // Both tones arrive at note 81 after 0.36 s, one from 300 Hz below and one from 1800 Hz above,
    // and share the same swell. The hit is built on the same note and placed at 0.36 s, so a
    // change to the meeting point or its time has to be made in all of these places.
    Mono up = Tone(Oscillator::Shape::Sine, Curve{{0.0f, 300.0f}, {0.36f, Hz(81), S::Exp}}, swell, 0.36f);
    Mono down = Tone(Oscillator::Shape::Triangle, Curve{{0.0f, 1800.0f}, {0.36f, Hz(81), S::Exp}}, swell, 0.36f);
    Lowpass(down, 5000.0f);
    Mono hit = Layer({{Marimba(Hz(69), 0.5f, 0.9f, Seed("combine", 1)), 0.0f, 0.6f},
                      {Bell(Hz(81), 0.7f, 0.7f), 0.0f, 0.5f},
                      {Bell(Hz(88), 0.7f, 0.7f), 0.0f, 0.4f},
                      {Bell(Hz(93), 0.7f, 0.6f), 0.0f, 0.3f},
                      {Boom(0.4f, 140.0f, 60.0f, 0.5f, Seed("combine", 2)), 0.0f, 0.45f}});
    Mono sparkle = Sparkle({93, 95, 97, 100, 102}, 12, 0.55f, 0.3f, Seed("combine", 3));
    Mono s = Layer({{up, 0.0f, 0.35f}, {down, 0.0f, 0.25f}, {hit, 0.36f, 1.0f}, {sparkle, 0.4f, 1.0f}});
    return Room(s, 0.5f, 0.4f, 0.25f, 0.4f);
}

Mono LineSweep() {
    // A falling zap riding a fast whoosh: a line of candies swept away.
    Mono zap = Zap(0.3f, 1800.0f, 160.0f, Seed("vh", 1));
    Mono air = Whoosh(0.6f, Curve{{0.0f, 800.0f}, {0.15f, 4500.0f, S::Exp}, {0.6f, 900.0f, S::Exp}}, 1.2f,
                      Curve{{0.0f, 0.0f}, {0.1f, 1.0f, S::Smooth}, {0.6f, 0.0f, S::Decay, 4}}, Seed("vh", 2));
    FmPatch patch;
    patch.ratio = 1.5f;
    // The modulation dies out over the same 0.25 s in which the laser's pitch falls an octave,
    // from 2400 to 1200 Hz, so the tone grows purer as it drops.
    patch.index = Curve{{0.0f, 2.0f}, {0.25f, 0.0f, S::Decay, 3}};
    Mono laser = Fm(Curve{{0.0f, 2400.0f}, {0.25f, 1200.0f, S::Exp}}, patch, Perc(0.002f, 0.25f, 0.03f, 0.0f, 4.0f),
                    0.25f);
    Mono s = Layer({{zap, 0.0f, 0.6f}, {air, 0.0f, 0.9f}, {laser, 0.0f, 0.25f}});
    return Room(s, 0.35f, 0.4f, 0.15f, 0.25f);
}

Mono BombBurst() {
    Mono s = Boom(1.2f, 110.0f, 38.0f, 0.6f, Seed("bomb"));
    return Room(s, 0.6f, 0.6f, 0.2f, 0.5f);
}

Mono RainbowSweep() {
    // A two-octave glockenspiel run, a soft chord and a shimmer of air.
    Mono run = Arpeggio({84, 88, 91, 96, 100, 103, 108}, 0.06f, 0.7f, 0.93f, Seed("rainbow", 1));
    Mono chord = Layer({{Bell(Hz(72), 1.0f, 0.4f), 0.0f, 0.5f},
                        {Bell(Hz(76), 1.0f, 0.4f), 0.0f, 0.4f},
                        {Bell(Hz(79), 1.0f, 0.4f), 0.0f, 0.4f}});
    Mono shimmer = Whoosh(1.2f, Curve{{0.0f, 5000.0f}, {1.2f, 9000.0f, S::Exp}}, 2.0f,
                          Curve{{0.0f, 0.0f}, {0.4f, 1.0f, S::Smooth}, {1.2f, 0.0f, S::Decay, 3}}, Seed("rainbow", 2));
    // Seven notes at 0.06 s put the last one of the run at 6 * 0.06 = 0.36 s, exactly where the
    // chord enters. The sparkle comes 40 ms later and carries the top end on.
    Mono s = Layer({{run, 0.0f, 0.7f},
                    {chord, 0.36f, 0.8f},
                    {shimmer, 0.0f, 0.08f},
                    {Sparkle({96, 100, 103, 108}, 8, 0.7f, 0.25f, Seed("rainbow", 3)), 0.4f, 1.0f}});
    s = Echo(s, 0.11f, 0.35f, 0.3f, 0.3f);
    return Room(s, 0.55f, 0.4f, 0.3f, 0.5f);
}

Mono Lightning() {
    // A crackling electric bolt.
    Mono crackle = Crackle(Seed("bolt", 1), 0.3f, Curve{{0.0f, 4000.0f}, {0.25f, 150.0f, S::Exp}},
                           Curve{{0.0f, 1.0f}, {0.3f, 0.2f, S::Decay, 3}}, 2000.0f, 12000.0f);
    Mono zap = Tone(Oscillator::Shape::Square, Curve{{0.0f, 3200.0f}, {0.18f, 400.0f, S::Exp}},
                    Perc(0.001f, 0.2f, 0.03f, 0.0f, 4.0f), 0.2f);
    Lowpass(zap, 7000.0f);
    FmPatch patch;
    patch.ratio = 0.5f;
    patch.index = Curve{{0.0f, 4.0f}, {0.2f, 1.0f, S::Decay, 3}};
    Mono buzz = Fm(Curve{{0.0f, 1500.0f}, {0.2f, 300.0f, S::Exp}}, patch, Perc(0.001f, 0.2f, 0.03f, 0.0f, 4.0f), 0.2f);
    // All three start at zero and fall in pitch or activity together, so the bolt is one strike.
    // The crackle leads with a gain of 0.9; zap and buzz only give it a pitched core.
    Mono s = Layer({{crackle, 0.0f, 0.9f}, {zap, 0.0f, 0.25f}, {buzz, 0.0f, 0.3f}});
    return Room(s, 0.35f, 0.3f, 0.18f, 0.25f);
}

Mono RainbowRainbow() {
    // A sweep up three octaves into a big glittering burst.
    std::vector<float> notes;
    // Semitone offsets of a major pentatonic scale. It has no half steps, so the quickly
    // overlapping notes of the run do not rub against each other.
    const float scale[] = {0, 2, 4, 7, 9};
    for (int oct = 0; oct < 3; ++oct)
        for (float d : scale) notes.push_back(72.0f + 12.0f * oct + d);
    // Closes the run on the C above the last octave. The loops give 3 * 5 = 15 notes from 72 to
    // 105, and this makes 16.
    notes.push_back(108.0f);
    // The last of the 16 notes starts at 15 * 0.034 = 0.51 s, just ahead of the burst at 0.55 s.
    // The falloff of 0.97 still leaves it at about 0.63 of the first note's gain.
    Mono run = Arpeggio(notes, 0.034f, 0.45f, 0.97f, Seed("rxr", 1));
    Mono rise = Whoosh(0.6f, Curve{{0.0f, 600.0f}, {0.55f, 6000.0f, S::Exp}}, 1.4f,
                       Curve{{0.0f, 0.0f}, {0.5f, 1.0f, S::Rise, 3}, {0.6f, 0.0f, S::Smooth}}, Seed("rxr", 2));
    Mono chord = Layer({{Bell(Hz(60), 1.6f, 0.5f), 0.0f, 0.5f},
                        {Bell(Hz(64), 1.6f, 0.5f), 0.0f, 0.45f},
                        {Bell(Hz(67), 1.6f, 0.5f), 0.0f, 0.45f},
                        {Bell(Hz(72), 1.6f, 0.6f), 0.0f, 0.4f},
                        {Bell(Hz(76), 1.6f, 0.6f), 0.0f, 0.35f}});
    SawPatch pad;
    pad.voices = 4;
    pad.detuneCents = 14.0f;
    pad.cutoff = Curve{{0.0f, 3000.0f}, {1.4f, 900.0f, S::Exp}};
    // The pad holds the chord's lowest note and its cutoff closes from 3000 to 900 Hz over the
    // same 1.4 s as the tone, so the glow darkens as the burst dies away.
    Mono glow = SawStack(Curve(Hz(60)), pad, Perc(0.02f, 1.4f, 0.3f, 0.2f, 3.0f), 1.4f, Seed("rxr", 3));
    Mono s = Layer({{run, 0.0f, 0.55f},
                    {rise, 0.0f, 0.3f},
                    {Boom(0.9f, 120.0f, 45.0f, 0.7f, Seed("rxr", 4)), 0.55f, 0.8f},
                    {chord, 0.55f, 0.8f},
                    {glow, 0.55f, 0.25f},
                    {Sparkle({96, 98, 100, 103, 105, 108}, 22, 1.2f, 0.35f, Seed("rxr", 5)), 0.6f, 1.0f}});
    s = Echo(s, 0.13f, 0.35f, 0.25f, 0.3f);
    return Room(s, 0.7f, 0.4f, 0.3f, 0.8f);
}

// The first zap falls from 2200 to 180 Hz and the second climbs from 300 to 2400 Hz. They start 50
// ms apart and last 0.35 s each, so their pitches cross while both sound.
Mono CombineLineBomb() {
    // A boom with two zaps crossing through it.
    Mono s = Layer({{Boom(1.1f, 100.0f, 40.0f, 0.6f, Seed("vhbomb", 1)), 0.0f, 1.0f},
                    {Zap(0.35f, 2200.0f, 180.0f, Seed("vhbomb", 2)), 0.03f, 0.35f},
                    {Zap(0.35f, 300.0f, 2400.0f, Seed("vhbomb", 3)), 0.08f, 0.25f},
                    {Whoosh(0.7f, Curve{{0.0f, 900.0f}, {0.2f, 5000.0f, S::Exp}, {0.7f, 800.0f, S::Exp}}, 1.2f,
                            Curve{{0.0f, 0.0f}, {0.12f, 1.0f, S::Smooth}, {0.7f, 0.0f, S::Decay, 4}},
                            Seed("vhbomb", 4)),
                     0.0f, 0.6f}});
    return Room(s, 0.6f, 0.5f, 0.22f, 0.5f);
}

Mono CombineBombBomb() {
    // Two booms, the second deeper, and debris raining down.
    Mono debris = Crackle(Seed("bb", 1), 1.0f,
                          Curve{{0.0f, 0.0f}, {0.15f, 500.0f, S::Smooth}, {1.0f, 0.0f, S::Decay, 3}}, Curve(1.0f),
                          700.0f, 5000.0f);
    // The second boom follows after 0.12 s and is longer, lower and louder than the first, so the
    // pair builds up. The debris starts at 0.1 s and its curve peaks 0.15 s later, at 0.25 s,
    // after both booms have struck.
    Mono s = Layer({{Boom(1.0f, 120.0f, 45.0f, 0.6f, Seed("bb", 2)), 0.0f, 0.8f},
                    {Boom(1.4f, 95.0f, 32.0f, 0.8f, Seed("bb", 3)), 0.12f, 1.0f},
                    {debris, 0.1f, 0.3f}});
    return Room(s, 0.7f, 0.6f, 0.25f, 0.6f);
}

// Much shorter than CombineLineBomb, with a 0.5 s boom against 1.1 s, because it may sound several
// times in a row.
Mono LineBombBurst() {
    // A short punchy zap-boom, one for each line that bursts.
    Mono s = Layer({{Boom(0.5f, 90.0f, 42.0f, 0.5f, Seed("vhb", 1)), 0.0f, 0.9f},
                    {Zap(0.22f, 1000.0f, 120.0f, Seed("vhb", 2)), 0.0f, 0.35f},
                    {Whoosh(0.3f, Curve{{0.0f, 3000.0f}, {0.3f, 700.0f, S::Exp}}, 1.0f,
                            Curve{{0.0f, 0.0f}, {0.02f, 1.0f, S::Smooth}, {0.3f, 0.0f, S::Decay, 4}}, Seed("vhb", 3)),
                     0.0f, 0.5f}});
    return Room(s, 0.4f, 0.5f, 0.15f, 0.3f);
}

// ------------------------------------------------------------ progress and outcome

Mono Collect() {
    // A light two-note ding; many may ring at once, so it stays small.
    Mono s = Layer({{Glockenspiel(Hz(91), 0.42f, Seed("collect", 1)), 0.0f, 1.0f},
                    {Glockenspiel(Hz(96), 0.38f, Seed("collect", 2)), 0.05f, 0.6f}});
    return Room(s, 0.3f, 0.4f, 0.12f, 0.15f);
}

Mono StarChime(int which) {
    // Each star climbs higher and glitters more: C, then E, then G and a full chord.
    const float base[] = {84, 88, 91};
    // Numbers outside 1 to 3 are pulled to the nearest star, so 0 plays the first and 7 the third.
    // k then runs from 0 to 2 and is always a valid index into base.
    int k = std::clamp(which, 1, 3) - 1;
    float root = base[k];
    std::vector<Part> parts = {{Bell(Hz(root), 0.9f, 0.6f), 0.0f, 1.0f},
                               {Glockenspiel(Hz(root + 12), 0.7f, Seed("star", static_cast<uint64_t>(k))), 0.01f,
                                0.45f}};
    if (k == 2) {
        // Only the third star gets these two. Its root is 91, so 91 - 7 = 84 and 91 - 3 = 88, the
        // notes of the first two stars, which completes the C major chord.
        parts.push_back({Bell(Hz(root - 7), 0.9f, 0.4f), 0.0f, 0.45f});
        parts.push_back({Bell(Hz(root - 3), 0.9f, 0.4f), 0.0f, 0.4f});
    }
    // The sparkle plays the root's major triad an octave up and grows with the star, 3 + 2 * k
    // giving 3, 5 and 7. The "star" seeds use k, 10 + k and 20 + k, so the numbers of the layers
    // never meet.
    parts.push_back({Sparkle({root + 12, root + 16, root + 19}, 3 + 2 * k, 0.35f, 0.25f, Seed("star", 10u + k)), 0.05f,
                     1.0f});
    parts.push_back({Whoosh(0.5f, Curve{{0.0f, 6000.0f}, {0.5f, 10000.0f, S::Exp}}, 2.0f,
                            Curve{{0.0f, 0.0f}, {0.05f, 1.0f, S::Smooth}, {0.5f, 0.0f, S::Decay, 4}},
                            Seed("star", 20u + k)),
                     0.0f, 0.06f});
    return Room(Layer(parts), 0.45f, 0.4f, 0.25f, 0.4f);
}

Mono Win() {
    // Rising brass fanfare over a drum roll, landing on a big major chord.
    struct Note {
        float at, len, midi;
    };
    // Start and length in seconds, then the MIDI note. The last entry ends at 0.92 + 0.13 = 1.05
    // s, which is where the chord, bass, kick and cymbal below come in; moving that moment means
    // changing all of them.
    const Note lead[] = {{0.0f, 0.16f, 67},  {0.15f, 0.16f, 72}, {0.3f, 0.16f, 76},
                         {0.45f, 0.32f, 79}, {0.8f, 0.13f, 76},  {0.92f, 0.13f, 79}};
    std::vector<Part> parts;
    for (const Note& n : lead)
        parts.push_back({BrassTone(Hz(n.midi), n.len, Seed("win", static_cast<uint64_t>(n.midi))), n.at, 0.8f});
    // C major across an octave and a third. The two upper notes are a little louder, so the top of
    // the chord carries on from the lead.
    for (float m : {60.0f, 64.0f, 67.0f, 72.0f, 76.0f})
        parts.push_back({BrassTone(Hz(m), 1.35f, Seed("winchord", static_cast<uint64_t>(m))), 1.05f,
                         m >= 72 ? 0.55f : 0.45f});
    parts.push_back({PluckBass(Hz(36), 1.2f, Seed("win", 1)), 1.05f, 0.6f});
    // Snare roll, getting louder, then the cymbal and a low drum on the chord.
    for (int i = 0; i < 10; ++i)
        parts.push_back({Snare(0.08f, Seed("winroll", static_cast<uint64_t>(i))), 0.5f + 0.05f * i, 0.15f + 0.04f * i});
    parts.push_back({Kick(0.5f, 0.6f), 1.05f, 0.8f});
    parts.push_back({HiHat(1.4f, Seed("win", 2)), 1.05f, 0.3f});
    parts.push_back({Arpeggio({84, 88, 91, 96, 100}, 0.05f, 0.8f, 0.9f, Seed("win", 3)), 1.1f, 0.35f});
    parts.push_back({Sparkle({96, 100, 103, 108}, 14, 1.2f, 0.25f, Seed("win", 4)), 1.3f, 1.0f});
    Mono s = Layer(parts);
    return Room(s, 0.65f, 0.45f, 0.3f, 0.6f);
}

Mono Lose() {
    // A gentle falling phrase on a soft lead and mallet over a minor chord.
    struct Note {
        float at, len, midi;
    };
    const Note phrase[] = {{0.0f, 0.32f, 79}, {0.3f, 0.32f, 75}, {0.6f, 0.32f, 74}, {0.9f, 1.1f, 72}};
    std::vector<Part> parts;
    for (const Note& n : phrase) {
        parts.push_back({FluteLead(Hz(n.midi), n.len), n.at, 0.5f});
        // The marimba rings for at least 0.4 s: the three notes of 0.32 s are lengthened, while
        // the last keeps its 1.1 s. The flute keeps the written length.
        parts.push_back({Marimba(Hz(n.midi), std::max(0.4f, n.len), 0.35f, Seed("lose", static_cast<uint64_t>(n.midi))),
                         n.at, 0.45f});
    }
    // A C minor chord, 48, 55, 60 and 63. It enters at 0.88 s, just before the last melody note
    // and the bass at 0.9 s, so the soft pad is already swelling when they arrive.
    for (float m : {48.0f, 55.0f, 60.0f, 63.0f})
        parts.push_back({PadTone(Hz(m), 1.4f, Seed("losepad", static_cast<uint64_t>(m))), 0.88f, 0.16f});
    parts.push_back({PluckBass(Hz(36), 1.2f, Seed("lose", 1)), 0.9f, 0.3f});
    Mono s = Layer(parts);
    Lowpass(s, 6000.0f);
    return Room(s, 0.6f, 0.55f, 0.3f, 0.6f);
}

Mono Reshuffle() {
    // Pieces riffling like a deck being shuffled, then settling with a "ta-da".
    Rng rng(Seed("shuffle"));
    std::vector<Part> parts;
    const int clicks = 16;
    for (int i = 0; i < clicks; ++i) {
        // Runs from 0 to exactly 1 across the clicks, so the last click falls on the end of the
        // curve. The division needs at least two clicks.
        float u = static_cast<float>(i) / (clicks - 1);
        // A raised cosine spreads the clicks from 0.1 to 0.72 s. They crowd together at both ends,
        // about 7 ms apart, and spread to about 65 ms in the middle.
        float at = 0.1f + 0.62f * (0.5f - 0.5f * std::cos(static_cast<float>(kPi) * u));
        parts.push_back({WoodKnock(rng.Range(1200.0f, 2000.0f), 0.05f, 0.5f, rng.NextU64()), at,
                         rng.Range(0.25f, 0.4f)});
    }
    parts.push_back({Whoosh(0.4f, Curve{{0.0f, 700.0f}, {0.35f, 3500.0f, S::Exp}}, 1.0f,
                            Curve{{0.0f, 0.0f}, {0.3f, 1.0f, S::Smooth}, {0.4f, 0.0f, S::Smooth}}, rng.NextU64()),
                     0.05f, 0.35f});
    // Starts at 0.45 s, just as the first whoosh ends (0.05 + 0.4), and comes down from the 3500
    // Hz the other had climbed to. Together they make one sweep up and back.
    parts.push_back({Whoosh(0.4f, Curve{{0.0f, 3500.0f}, {0.35f, 800.0f, S::Exp}}, 1.0f,
                            Curve{{0.0f, 0.0f}, {0.1f, 1.0f, S::Smooth}, {0.4f, 0.0f, S::Decay, 3}}, rng.NextU64()),
                     0.45f, 0.3f});
    // The two closing notes, a fifth apart, wait until 0.85 s. The last click starts at 0.72 s and
    // is 0.05 s long, so the "ta-da" stands clear of the riffle.
    parts.push_back({Marimba(Hz(72), 0.4f, 0.5f, rng.NextU64()), 0.85f, 0.6f});
    parts.push_back({Marimba(Hz(79), 0.45f, 0.5f, rng.NextU64()), 0.93f, 0.7f});
    return Room(Layer(parts), 0.35f, 0.5f, 0.15f, 0.3f);
}

// ------------------------------------------------------------ fireworks

Mono FireworkRise(int which) {
    // Anything up to 1 gives the whistling rocket and every other number the fizzing one, so no
    // value is rejected. Both are returned without Room, unlike the explosions.
    if (which <= 1) {
        // A whistling rocket climbing.
        Mono whistle = Whistle(
            Curve{{0.0f, 800.0f}, {1.0f, 2600.0f, S::Exp}}, 9.0f, 30.0f,
            Curve{{0.0f, 0.0f}, {0.15f, 0.35f, S::Smooth}, {0.95f, 1.0f, S::Rise, 2}, {1.1f, 0.0f, S::Smooth}}, 1.1f);
        Mono hiss = Whoosh(1.1f, Curve{{0.0f, 1500.0f}, {1.0f, 6000.0f, S::Exp}}, 0.9f,
                           Curve{{0.0f, 0.0f}, {0.08f, 1.0f, S::Smooth}, {0.9f, 0.6f}, {1.1f, 0.0f, S::Smooth}},
                           Seed("rise", 1));
        return Layer({{whistle, 0.0f, 0.35f}, {hiss, 0.0f, 0.5f}});
    }
    // A fizzing rocket without a whistle: hiss and sputtering sparks.
    Mono hiss = Whoosh(1.0f, Curve{{0.0f, 2000.0f}, {0.9f, 5000.0f, S::Exp}}, 0.7f,
                       Curve{{0.0f, 0.0f}, {0.05f, 1.0f, S::Smooth}, {0.8f, 0.8f}, {1.0f, 0.0f, S::Smooth}},
                       Seed("rise", 2));
    Mono sputter = Crackle(Seed("rise", 3), 1.0f, Curve{{0.0f, 100.0f}, {0.9f, 700.0f, S::Exp}},
                           Curve{{0.0f, 0.6f}, {0.9f, 1.0f}, {1.0f, 0.0f, S::Smooth}}, 2500.0f, 10000.0f);
    return Layer({{hiss, 0.0f, 0.6f}, {sputter, 0.0f, 0.35f}});
}

Mono FireworkExplode(int which) {
    if (which <= 1) {
        // A deep bang followed by crackling embers.
        Mono embers = Crackle(Seed("burst", 1), 1.4f,
                              Curve{{0.0f, 0.0f}, {0.2f, 350.0f, S::Smooth}, {1.4f, 20.0f, S::Decay, 3}},
                              Curve{{0.0f, 1.0f}, {1.4f, 0.3f, S::Decay, 3}}, 2000.0f, 9000.0f);
        // The embers start 0.1 s after the boom and build up for another 0.2 s, so the bang is
        // heard alone before the crackling spreads.
        Mono s = Layer({{Boom(0.9f, 90.0f, 40.0f, 0.8f, Seed("burst", 2)), 0.0f, 1.0f}, {embers, 0.1f, 0.3f}});
        return Room(s, 0.8f, 0.5f, 0.3f, 0.8f);
    }
    // A brighter pop that scatters glittering stars.
    Mono pop = FilteredNoise(Seed("burst", 3), 0.25f, FilterMode::Low, Curve{{0.0f, 8000.0f}, {0.2f, 600.0f, S::Exp}},
                             0.8f, Perc(0.0005f, 0.25f, 0.05f, 0.0f, 6.0f), NoiseColor::Pink);
    Mono glitter = Sparkle({96, 98, 100, 103, 105}, 16, 1.0f, 0.3f, Seed("burst", 4));
    // The boom is shorter and higher than the other variant's (0.6 s from 130 Hz against 0.9 s
    // from 90 Hz) and quieter in the mix, leaving room for the glitter.
    Mono s = Layer({{Boom(0.6f, 130.0f, 55.0f, 0.9f, Seed("burst", 5)), 0.0f, 0.6f},
                    {pop, 0.0f, 0.6f},
                    {glitter, 0.08f, 1.0f}});
    return Room(s, 0.75f, 0.4f, 0.3f, 0.7f);
}

}  // namespace sfx::clips
