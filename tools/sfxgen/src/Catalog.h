#pragma once
// The list of every clip the game loads, how each is made, and the finishing
// steps (tail trim, fades, DC removal, loudness matching, 16-bit samples).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Signal.h"

namespace sfx {

enum class ClipKind {
    Effect,  // mono one-shot
    Tune,    // stereo, plays once
    Loop,    // stereo, loops without a seam
};

struct ClipRecipe {
    const char* name;  // file name without ".wav"
    ClipKind kind;
    // Target loudness in dB: the loudest 50 ms for effects, the whole clip
    // for music (see ShortTermLoudness / LongTermLoudness).
    float loudnessDb;
    const char* description;
    Mono (*effect)() = nullptr;
    Stereo (*music)() = nullptr;
};

const std::vector<ClipRecipe>& Catalog();
const ClipRecipe* FindClip(std::string_view name);

struct RenderedClip {
    std::string name;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
    float peak = 0;                // after finishing, 1 = full scale
    float loudnessDb = 0;
    double seconds = 0;
};

// Renders and finishes one clip. Pure: the same recipe always gives the same
// samples, so clips may be rendered on several threads at once.
RenderedClip Render(const ClipRecipe& recipe);

// Highest peak allowed: effects keep 1 dB of headroom, music 3 dB.
inline constexpr float kEffectCeiling = 0.891f;
inline constexpr float kMusicCeiling = 0.708f;
// The start-up tune is cut (with a fade) so that it is over well before the
// background music takes over.
inline constexpr double kTuneMaxSeconds = 7.8;

}  // namespace sfx
