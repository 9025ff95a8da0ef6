#pragma once
// Sample buffers, breakpoint curves and the whole-buffer operations that
// finish a clip: mixing, panning, fades, trimming, DC removal and loudness.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace sfx {

using Mono = std::vector<float>;

struct Stereo {
    Mono left, right;
    std::size_t Size() const { return left.size(); }
    void Resize(std::size_t n) {
        left.resize(n, 0.0f);
        right.resize(n, 0.0f);
    }
};

// A value over time given by breakpoints. Each point says how the segment
// that arrives at it is shaped.
class Curve {
public:
    enum class Shape {
        Lin,     // straight line
        Exp,     // geometric (for frequencies; both ends above zero)
        Smooth,  // cosine ease in and out
        Decay,   // fast then slow, like a struck note dying away (k = steepness)
        Rise,    // slow then fast (the mirror of Decay)
    };
    struct Point {
        float t;
        float v;
        Shape shape = Shape::Lin;
        float k = 5.0f;
    };
    Curve(float constant = 0.0f) : m_Points{{0.0f, constant}} {}
    // Points must come in time order; a curve that steps back in time is a
    // mistake in a sound's recipe and throws std::logic_error.
    Curve(std::initializer_list<Point> points);

    // One value per sample for n samples starting at time 0.
    std::vector<float> Render(int n) const;

private:
    std::vector<Point> m_Points;
};

// Adds src (times gain) into dst starting at sample `offset`; dst grows.
void MixInto(Mono& dst, const Mono& src, int offset, float gain = 1.0f);
// Constant-power pan: -1 left, 0 centre, +1 right.
void MixPanned(Stereo& dst, const Mono& src, int offset, float gain, float pan);
void Scale(Mono& s, float gain);
void Multiply(Mono& s, const std::vector<float>& env);
float Peak(const Mono& s);
float Peak(const Stereo& s);
double Mean(const Mono& s);

// Raised-cosine fades over the first / last n samples.
void FadeIn(Mono& s, int n);
void FadeOut(Mono& s, int n);
// Cuts the end where the sound has died below `floorDb` under its peak,
// keeping `keepSeconds` of the decay.
void TrimTail(Mono& s, float floorDb, float keepSeconds);
// High-pass at a few hertz so that the clip has no DC offset.
void RemoveDc(Mono& s);
// The same for a buffer that loops: filtered twice around the loop so the
// result has no seam.
void RemoveDcLoop(Mono& s);

// Loudness as heard: low end weighted down, presence weighted up, then the
// loudest 50 ms stretch (for effects) or the whole clip (for music).
float ShortTermLoudness(const Mono& s);
float LongTermLoudness(const Stereo& s);

}  // namespace sfx
