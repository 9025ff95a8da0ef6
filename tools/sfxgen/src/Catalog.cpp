/*
 * Maps clip names to generator functions and turns what a generator returns into 16-bit samples at
 * a matched loudness. A caller picks a recipe through Catalog or FindClip and hands it to Render,
 * which takes the mono or the stereo path by the recipe's kind. Both paths work in floats until
 * the end: clean the offset and edges, measure, scale once, then convert. The measuring has to
 * come after all shaping, because fades and offset removal change the level. The table is constant
 * and a render writes only to its own result.
 */
#include "Catalog.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "EffectClips.h"
#include "Music.h"

namespace sfx {

namespace {
using namespace clips;

// Effects are matched on their loudest moment: most sit at -14 dB, small
// interface ticks and the frequent overlapping ones a little lower, the big
// explosions and the fanfare a little higher. Music sits well below the effects.
const std::vector<ClipRecipe> kCatalog = {
    {"ButtonClick", ClipKind::Effect, -17, "soft wooden mallet tap with a rounded pop", &ButtonClick},
    {"CandyDrop", ClipKind::Effect, -17, "low rounded plop, falling in pitch", &CandyDrop},
    {"CandyBreak", ClipKind::Effect, -14, "juicy high mallet pop with a crunch of sugar", &CandyBreak},
    {"BalloonBreak", ClipKind::Effect, -14, "rubbery snap that flaps down in pitch", &BalloonBreak},
    {"WoodBoxBreak", ClipKind::Effect, -14, "hollow wooden knocks and splinters", &WoodBoxBreak},
    {"BubbleBreak", ClipKind::Effect, -14, "upward bloop with a thin glassy ring", &BubbleBreak},
    {"BasketBreak", ClipKind::Effect, -14, "wicker crunch: small knocks and a dry rattle", &BasketBreak},
    {"VH", ClipKind::Effect, -14, "falling zap riding a fast whoosh", &LineSweep},
    {"Bomb", ClipKind::Effect, -12, "deep boom with a dark rumbling burst", &BombBurst},
    {"Rainbow", ClipKind::Effect, -14, "two-octave glockenspiel run into a shimmering chord", &RainbowSweep},
    {"Lighting", ClipKind::Effect, -15, "crackling electric bolt", &Lightning},
    {"Collect", ClipKind::Effect, -17, "light two-note glockenspiel ding", &Collect},
    {"CreateSpecial", ClipKind::Effect, -14, "magical rising shwing landing on a bell chord", &CreateSpecial},
    {"CombineSpecial", ClipKind::Effect, -13, "two tones rushing together into a bright hit and sparkles",
     &CombineSpecial},
    {"Star", ClipKind::Effect, -14, "bell chime on C with a few twinkles", [] { return StarChime(1); }},
    {"Win", ClipKind::Effect, -12, "rising brass fanfare over a snare roll, ending on a big major chord", &Win},
    {"Lose", ClipKind::Effect, -15, "gentle falling phrase on flute and mallet over a soft minor chord", &Lose},
    {"Nomove", ClipKind::Effect, -14, "pieces riffling like a shuffled deck, settling with a two-note ta-da",
     &Reshuffle},
    {"Warning", ClipKind::Effect, -14, "two pairs of soft rounded beeps", &Warning},
    {"NoMatch", ClipKind::Effect, -16, "muted low thunk", &NoMatch},
    {"RainbowxRainbow", ClipKind::Effect, -12, "three-octave sweep into a boom and a big glittering chord",
     &RainbowRainbow},
    {"IronBoxBreak", ClipKind::Effect, -14, "heavy metal clank with rattling bits", &IronBoxBreak},
    {"GhostBreak", ClipKind::Effect, -14, "breathy whoo sighing downward, dissolving in glints", &GhostBreak},
    {"SnowBreak", ClipKind::Effect, -14, "soft crunch of packed snow with a tinkle of ice", &SnowBreak},
    {"UI_Close", ClipKind::Effect, -17, "two falling plucks", &UiClose},
    {"UI_Open", ClipKind::Effect, -17, "two rising plucks", &UiOpen},
    {"Open_Ads", ClipKind::Effect, -14, "chest lid creaking open, then glittering treasure", &OpenAds},
    {"GainHeart", ClipKind::Effect, -14, "two soft heartbeats and a warm rising chime", &GainHeart},
    {"Star2", ClipKind::Effect, -14, "bell chime on E, a little more glitter", [] { return StarChime(2); }},
    {"Star3", ClipKind::Effect, -13, "bell chord on G with the most glitter", [] { return StarChime(3); }},
    {"CombineVHBomb", ClipKind::Effect, -12, "boom with two zaps crossing through it", &CombineLineBomb},
    {"CombineBombBomb", ClipKind::Effect, -11, "double boom, the second deeper, with falling debris", &CombineBombBomb},
    {"VH_BOMB", ClipKind::Effect, -14, "short punchy zap-boom", &LineBombBurst},
    {"FireworkRise1", ClipKind::Effect, -16, "whistling rocket climbing", [] { return FireworkRise(1); }},
    {"FireworkRise2", ClipKind::Effect, -16, "fizzing rocket with sputtering sparks", [] { return FireworkRise(2); }},
    {"FireworkExplode1", ClipKind::Effect, -14, "deep bang and crackling embers", [] { return FireworkExplode(1); }},
    {"FireworkExplode2", ClipKind::Effect, -14, "bright pop scattering glittering stars",
     [] { return FireworkExplode(2); }},
    {"StartUp", ClipKind::Tune, -19, "start-up tune: glockenspiel run, a bouncy phrase, a sparkling final chord",
     nullptr, &StartUpTune},
    {"BGMusic", ClipKind::Loop, -22, "background music loop: 24 bars of flute, mallets and electric piano", nullptr,
     &BackgroundMusic},
};

// Takes out whatever offset is left with a bump that is zero at both ends,
// so the edges stay silent and the mean becomes exactly zero.
void CancelDc(Mono& s) {
    // With one or two samples the bump is zero everywhere, so the division below would have a zero
    // or near-zero divisor.
    if (s.size() < 3) return;
    double sum = 0, weights = 0;
    std::vector<double> w(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        w[i] = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(s.size() - 1));
        sum += s[i];
        weights += w[i];
    }
    // Subtracting c times the bump removes exactly the sum. For five samples the weights are 0,
    // 0.5, 1, 0.5, 0, adding to 2; a sum of 0.02 gives c = 0.01, and 0.005 + 0.01 + 0.005 takes
    // away 0.02.
    double c = sum / weights;
    for (size_t i = 0; i < s.size(); ++i) s[i] -= static_cast<float>(c * w[i]);
}

// Scaling by 32767 on both sides keeps the range symmetric: 1 becomes 32767 and -1 becomes -32767.
// The clamp must come before the cast, since larger values would not fit in 16 bits.
int16_t ToPcm(float x) {
    float c = std::clamp(x, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lround(c));
}

// Only works out the gain; the caller scales. Silence gets a gain of 1 rather than a division by
// zero. The ceiling wins over the target: with loudness 0.1, peak 0.6 and a target of -14 dB, the
// wanted gain is about 1.995, but that puts the peak near 1.197, so a ceiling of 0.891 lowers the
// gain to 1.485 and the clip ends up quieter than its target.
float ApplyLoudness(float loudness, float peak, float targetDb, float ceiling) {
    float gain = loudness > 0 ? DbToGain(targetDb) / loudness : 1.0f;
    if (peak * gain > ceiling) gain = ceiling / peak;
    return gain;
}

// Trimming comes before the fade-out because the fade has to sit on the final end of the clip.
void FinishEffect(const ClipRecipe& recipe, RenderedClip& out) {
    Mono m = recipe.effect();
    RemoveDc(m);
    TrimTail(m, -54.0f, 0.015f);
    FadeIn(m, Samples(0.0008));
    FadeOut(m, Samples(0.012));
    // The fades shift the mean again, so a second removal is needed here. Its bump is zero at both
    // ends and leaves the faded edges at rest.
    CancelDc(m);
    float gain = ApplyLoudness(ShortTermLoudness(m), Peak(m), recipe.loudnessDb, kEffectCeiling);
    Scale(m, gain);
    out.channels = 1;
    out.peak = Peak(m);
    // Measured again after scaling, so a clip held back by the ceiling reports the loudness it
    // really has, not its target.
    out.loudnessDb = GainToDb(ShortTermLoudness(m));
    out.samples.reserve(m.size());
    for (float x : m) out.samples.push_back(ToPcm(x));
}

void FinishMusic(const ClipRecipe& recipe, RenderedClip& out) {
    Stereo s = recipe.music();
    // A loop gets no trim, cut or fade, as any of these would be heard where the end meets the
    // start.
    if (recipe.kind == ClipKind::Loop) {
        RemoveDcLoop(s.left);
        RemoveDcLoop(s.right);
    } else {
        for (Mono* ch : {&s.left, &s.right}) RemoveDc(*ch);
        // The cap is 7.8 s, or 343980 samples per channel. Only a longer tune is cut, and it gets
        // a 1.2 s fade instead of 0.3 s because the cut may fall where notes are still sounding.
        size_t cap = static_cast<size_t>(Samples(kTuneMaxSeconds));
        int fade = Samples(0.3);
        if (s.Size() > cap) {
            s.Resize(cap);
            fade = Samples(1.2);
        }
        for (Mono* ch : {&s.left, &s.right}) {
            FadeIn(*ch, Samples(0.001));
            FadeOut(*ch, fade);
            CancelDc(*ch);
        }
    }
    // One gain, taken from both channels together, keeps the left-right balance.
    float gain = ApplyLoudness(LongTermLoudness(s), Peak(s), recipe.loudnessDb, kMusicCeiling);
    Scale(s.left, gain);
    Scale(s.right, gain);
    out.channels = 2;
    out.peak = Peak(s);
    out.loudnessDb = GainToDb(LongTermLoudness(s));
    out.samples.reserve(s.Size() * 2);
    for (size_t i = 0; i < s.Size(); ++i) {
        out.samples.push_back(ToPcm(s.left[i]));
        out.samples.push_back(ToPcm(s.right[i]));
    }
}
}  // namespace

const std::vector<ClipRecipe>& Catalog() { return kCatalog; }

// Exact, case-sensitive search that gives null for an unknown name. The pointer refers to the
// constant table itself, so the caller must not free it.
const ClipRecipe* FindClip(std::string_view name) {
    for (const ClipRecipe& c : kCatalog)
        if (name == c.name) return &c;
    return nullptr;
}

RenderedClip Render(const ClipRecipe& recipe) {
    RenderedClip out;
    out.name = recipe.name;
    // The kind alone decides which function pointer is called, and it is not checked for null: an
    // Effect row must set effect, a Tune or Loop row must set music.
    if (recipe.kind == ClipKind::Effect)
        FinishEffect(recipe, out);
    else
        FinishMusic(recipe, out);
    // The sample count covers all channels, so it is divided by them first: 88200 stereo samples
    // are 44100 frames, or one second.
    out.seconds = static_cast<double>(out.samples.size()) / out.channels / kSampleRate;
    return out;
}

}  // namespace sfx
