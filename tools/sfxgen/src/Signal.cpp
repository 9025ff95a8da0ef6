/*
 * Curves become one value per sample, and clips are summed, panned, faded, trimmed and measured as
 * whole buffers in memory. Curve checks its points once, when built from a list, so Render can
 * rely on time order and walk all segments with a single sample cursor. The buffer functions
 * change their argument in place, and mixing also lengthens the destination. The two loudness
 * measures share one weighting filter and differ in what they average over: the strongest short
 * window or everything.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Dsp.h"

namespace sfx {

// ---------------------------------------------------------------- Curve

Curve::Curve(std::initializer_list<Point> points) : m_Points(points) {
    // Render reads the first and last points unconditionally, so an empty list has to be refused
    // here.
    if (m_Points.empty()) throw std::logic_error("a curve needs at least one point");
    // Equal times pass the check; two points at the same time make the value jump from one to the
    // other.
    for (size_t i = 1; i < m_Points.size(); ++i)
        if (m_Points[i].t < m_Points[i - 1].t)
            throw std::logic_error("curve points out of time order at " + std::to_string(m_Points[i].t) + " s");
}

std::vector<float> Curve::Render(int n) const {
    // Filling with the last value first means that samples after the final point need no further
    // work.
    std::vector<float> out(static_cast<size_t>(std::max(0, n)), m_Points.back().v);
    int i = 0;
    // Before the first point: hold its value.
    int firstSample = std::min(n, std::max(0, static_cast<int>(std::ceil(m_Points.front().t * kSampleRate))));
    for (; i < firstSample; ++i) out[static_cast<size_t>(i)] = m_Points.front().v;
    for (size_t seg = 1; seg < m_Points.size() && i < n; ++seg) {
        const Point& a = m_Points[seg - 1];
        const Point& b = m_Points[seg];
        // The segment owns samples strictly before b.t: if b.t falls at sample 100.4, end is 101
        // and sample 101 starts the next segment.
        int end = std::min(n, static_cast<int>(std::ceil(b.t * kSampleRate)));
        double span = static_cast<double>(b.t - a.t) * kSampleRate;
        // A segment that falls between two samples owns none, so the cursor stays put for the next
        // one.
        if (end <= i) continue;
        if (span <= 0) continue;
        // Walk the segment with recurrences instead of a pow/exp per sample.
        double p0 = (i - static_cast<double>(a.t) * kSampleRate) / span;
        double dp = 1.0 / span;
        switch (b.shape) {
            case Shape::Lin: {
                double v = a.v + (b.v - a.v) * p0, dv = (b.v - a.v) * dp;
                for (; i < end; ++i, v += dv) out[static_cast<size_t>(i)] = static_cast<float>(v);
                break;
            }
            case Shape::Exp: {
                // A geometric path needs a ratio of two positive values; when either end is zero
                // or negative, the segment becomes a straight line.
                if (a.v > 0 && b.v > 0) {
                    double ratio = static_cast<double>(b.v) / a.v;
                    double v = a.v * std::pow(ratio, p0), m = std::pow(ratio, dp);
                    for (; i < end; ++i, v *= m) out[static_cast<size_t>(i)] = static_cast<float>(v);
                } else {
                    double v = a.v + (b.v - a.v) * p0, dv = (b.v - a.v) * dp;
                    for (; i < end; ++i, v += dv) out[static_cast<size_t>(i)] = static_cast<float>(v);
                }
                break;
            }
            case Shape::Smooth: {
                // Sine counts in cycles, so 0.5p + 0.25 runs from its crest to its trough and the
                // weight from 0 to 1. Capping p stops rounding in the running sum from turning the
                // curve back.
                double p = p0;
                for (; i < end; ++i, p += dp)
                    out[static_cast<size_t>(i)] = a.v +
                                                  (b.v - a.v) * (0.5f - 0.5f * Sine(0.5 * std::min(p, 1.0) + 0.25));
                break;
            }
            case Shape::Decay: {
                // Dividing by 1 - e makes the segment land exactly on b.v. With k = 5 the halfway
                // weight is (1 - 0.082) / (1 - 0.0067), about 0.92. k must not be zero, which
                // would give 0 / 0.
                double e = std::exp(-static_cast<double>(b.k));
                double x = std::exp(-b.k * p0), m = std::exp(-b.k * dp);
                for (; i < end; ++i, x *= m)
                    out[static_cast<size_t>(i)] = static_cast<float>(a.v + (b.v - a.v) * (1.0 - x) / (1.0 - e));
                break;
            }
            case Shape::Rise: {
                double e = std::exp(-static_cast<double>(b.k));
                double x = std::exp(-b.k * (1.0 - p0)), m = std::exp(b.k * dp);
                for (; i < end; ++i, x *= m)
                    out[static_cast<size_t>(i)] = static_cast<float>(a.v +
                                                                     (b.v - a.v) * (std::min(x, 1.0) - e) / (1.0 - e));
                break;
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- Buffers

void MixInto(Mono& dst, const Mono& src, int offset, float gain) {
    // A negative offset starts the source before the buffer: its head is cut.
    size_t skip = offset < 0 ? static_cast<size_t>(-static_cast<long>(offset)) : 0;
    // A source lying wholly before the buffer leaves dst untouched, without even growing it.
    if (skip >= src.size()) return;
    size_t start = offset < 0 ? 0 : static_cast<size_t>(offset);
    size_t count = src.size() - skip;
    if (dst.size() < start + count) dst.resize(start + count, 0.0f);
    float* d = dst.data() + start;
    const float* s = src.data() + skip;
    for (size_t i = 0; i < count; ++i) d[i] += s[i] * gain;
}

void MixPanned(Stereo& dst, const Mono& src, int offset, float gain, float pan) {
    // The pan maps to an angle from 0 to a quarter turn. Centre gives 45 degrees, about 0.707 on
    // each side, and the squared gains sum to 1 at every position.
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(kPi) * 0.25f;
    MixInto(dst.left, src, offset, gain * std::cos(angle));
    MixInto(dst.right, src, offset, gain * std::sin(angle));
    size_t n = std::max(dst.left.size(), dst.right.size());
    dst.Resize(n);
}

void Scale(Mono& s, float gain) {
    for (float& x : s) x *= gain;
}

void Multiply(Mono& s, const std::vector<float>& env) {
    size_t n = std::min(s.size(), env.size());
    for (size_t i = 0; i < n; ++i) s[i] *= env[i];
    // Samples beyond the end of the envelope are silenced, not passed through.
    for (size_t i = n; i < s.size(); ++i) s[i] = 0;
}

float Peak(const Mono& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

float Peak(const Stereo& s) { return std::max(Peak(s.left), Peak(s.right)); }

double Mean(const Mono& s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float x : s) sum += x;
    return sum / static_cast<double>(s.size());
}

void FadeIn(Mono& s, int n) {
    n = std::min<int>(n, static_cast<int>(s.size()));
    for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] *= 0.5f - 0.5f * std::cos(static_cast<float>(kPi) * i / n);
}

void FadeOut(Mono& s, int n) {
    int size = static_cast<int>(s.size());
    n = std::min(n, size);
    for (int i = 0; i < n; ++i) {
        // i = 0 is the very last sample, which ends at exactly zero.
        s[static_cast<size_t>(size - 1 - i)] *= 0.5f - 0.5f * std::cos(static_cast<float>(kPi) * i / n);
    }
}

void TrimTail(Mono& s, float floorDb, float keepSeconds) {
    float threshold = Peak(s) * DbToGain(floorDb);
    size_t last = 0;
    for (size_t i = s.size(); i-- > 0;) {
        if (std::fabs(s[i]) > threshold) {
            last = i;
            break;
        }
    }
    // A silent buffer has no sample above its zero threshold, so last stays 0 and only keepSeconds
    // remains.
    size_t keep = last + static_cast<size_t>(Samples(keepSeconds));
    if (keep < s.size()) s.resize(keep);
}

void RemoveDc(Mono& s) {
    Biquad hp;
    hp.Highpass(15.0f, 0.7071f);
    hp.ProcessBuffer(s);
}

void RemoveDcLoop(Mono& s) {
    // On a loop the offset is exactly the mean over one period.
    float mean = static_cast<float>(Mean(s));
    // Shifting every sample by the same amount leaves the step between the last and first samples
    // as it was.
    for (float& x : s) x -= mean;
}

namespace {
Mono Weighted(const Mono& s) {
    Mono w = s;
    Biquad hp, shelf;
    hp.Highpass(100.0f, 0.5f);
    shelf.HighShelf(1500.0f, 4.0f);
    for (float& x : w) x = shelf.Process(hp.Process(x));
    return w;
}
}  // namespace

float ShortTermLoudness(const Mono& s) {
    if (s.empty()) return 0;
    Mono w = Weighted(s);
    // A clip shorter than 50 ms is measured over its whole length.
    size_t win = std::min<size_t>(w.size(), static_cast<size_t>(Samples(0.05)));
    // Running sums of squares give any window's energy by one subtraction: squares 1, 4, 9 give 0,
    // 1, 5, 14, and the last two samples hold 14 - 1 = 13.
    std::vector<double> prefix(w.size() + 1, 0.0);
    for (size_t i = 0; i < w.size(); ++i) prefix[i + 1] = prefix[i] + static_cast<double>(w[i]) * w[i];
    double best = 0;
    for (size_t i = 0; i + win <= w.size(); ++i) best = std::max(best, prefix[i + win] - prefix[i]);
    return static_cast<float>(std::sqrt(best / static_cast<double>(win)));
}

float LongTermLoudness(const Stereo& s) {
    if (s.Size() == 0) return 0;
    double sum = 0;
    for (const Mono* ch : {&s.left, &s.right}) {
        Mono w = Weighted(*ch);
        for (float x : w) sum += static_cast<double>(x) * x;
    }
    // The sum covers both channels, hence the 2; they must be equally long, because Size reads
    // only the left.
    return static_cast<float>(std::sqrt(sum / (2.0 * static_cast<double>(s.Size()))));
}

}  // namespace sfx
