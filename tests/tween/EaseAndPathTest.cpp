/*
 * Checks the easing curves and the spline paths by calling them directly, with no engine or frame
 * loop. One set of checks runs over every ease, then chosen curves are compared with worked values
 * and tested for their shape. The path tests build short point lists and compare positions,
 * lengths and node parameters with geometry that can be worked out by hand. Curve and path ends
 * are compared exactly, so a result that only rounds close to its end fails.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Tween.h"

namespace {

// Casts each integer below Count, so the enumerators must run from 0 without gaps and Count must
// stay last. An ease added before Count is then tested without any edit here.
std::vector<Ease> AllEases() {
    std::vector<Ease> v;
    for (int i = 0; i < int(Ease::Count); ++i) v.push_back(Ease(i));
    return v;
}

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroAndEndsAtOneExactly) {
    Ease e = GetParam();
    EXPECT_EQ(Easing::Evaluate(e, 0.f), 0.f);
    EXPECT_EQ(Easing::Evaluate(e, 1.f), 1.f);
    // Outside the range it holds the ends rather than extrapolating.
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.f);
    EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.f);
}

TEST_P(EveryEase, IsContinuousNearBothEnds) {
    // A formula slip (a wrong constant, a missing "+ 1") shows as a jump at
    // the ends, where the exact clamp takes over.
    Ease e = GetParam();
    // The 0.02 margin leaves room for steep curves: InCirc, 1 - sqrt(1 - t * t), is still about
    // 0.014 short of 1 at this distance from the end.
    EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.f, 0.02f) << Easing::Name(e);
    EXPECT_NEAR(Easing::Evaluate(e, 1 - 1e-4f), 1.f, 0.02f) << Easing::Name(e);
    // And in the middle of the in-out curves.
    EXPECT_NEAR(Easing::Evaluate(e, 0.5f - 1e-4f), Easing::Evaluate(e, 0.5f + 1e-4f), 0.02f) << Easing::Name(e);
}

INSTANTIATE_TEST_SUITE_P(Easing, EveryEase, ::testing::ValuesIn(AllEases()),
                         [](const auto& info) { return std::string(Easing::Name(info.param)); });

TEST(Easing, NamesAreDistinct) {
    std::set<std::string> names;
    for (Ease e : AllEases()) names.insert(Easing::Name(e));
    // Two eases sharing a name shrink the set below Count. A single "?" would still be distinct,
    // so it needs the check that follows.
    EXPECT_EQ(names.size(), size_t(Ease::Count));
    EXPECT_EQ(names.count("?"), 0u);
}

struct EaseSample {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, KnownValues) {
    // Out(t) is 1 - In(1 - t), so InBounce at 0.5 is 1 - 0.765625 = 0.234375. OutBounce ends its
    // first arc at t = 1 / 2.75, where 7.5625 * t * t = 1. OutElastic at 0.1 is 1 + 0.5 * sin(30
    // degrees) = 1.25.
    const EaseSample samples[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 1 / 2.75f, 1.f},  {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const auto& s : samples)
        EXPECT_NEAR(Easing::Evaluate(s.ease, s.t), s.expected, 1e-4f) << Easing::Name(s.ease) << " at " << s.t;
}

TEST(Easing, BackAnticipatesAndOvershootsWhileTheOthersStayInRange) {
    // Starting from the ordinary limits, these move only for values outside 0 to 1. InBack bottoms
    // out near -0.1 around t = 0.42.
    float minIn = 0, maxOut = 1;
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.f;
        minIn = std::min(minIn, Easing::Evaluate(Ease::InBack, t));
        maxOut = std::max(maxOut, Easing::Evaluate(Ease::OutBack, t));
    }
    EXPECT_LT(minIn, -0.05f);
    EXPECT_GT(maxOut, 1.05f);
    // OutBounce could not join this list: it reaches 1 at t = 1 / 2.75 and is back down to
    // 0.765625 at 0.5.
    const Ease monotonic[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic, Ease::InOutCubic, Ease::InSine,  Ease::OutSine,   Ease::InOutSine};
    for (Ease e : monotonic) {
        float prev = 0;
        for (int i = 1; i <= 100; ++i) {
            float v = Easing::Evaluate(e, i / 100.f);
            EXPECT_GE(v, prev) << Easing::Name(e) << " goes back at " << i;
            EXPECT_LE(v, 1.f);
            prev = v;
        }
    }
}

// ------------------------------------------------------------------ paths

void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(SplinePath, StartsOnTheFirstPointEndsExactlyOnTheLastAndPassesEveryPoint) {
    // Covers the two-point minimum, uneven spacing and real depth. Coordinates such as 4.1 and
    // 0.333 have no exact binary form, so an end point recomputed through the curve could miss the
    // exact comparison.
    const std::vector<std::vector<Vector3>> cases = {
        {{0, 0}, {1, 2}, {3, -1}, {4.1f, 0.3f}},
        {{-2.5f, 1.25f, 0}, {0.7f, 0.7f, 0}, {5, 5, 0}},
        {{0.1f, 0.2f}, {0.3f, 0.9f}},
        {{1, 1, 1}, {2, 0, -1}, {2, 3, 0}, {-1, 3, 2}, {0.333f, 0.777f, 0.111f}},
    };
    for (PathType type : {PathType::CatmullRom, PathType::Linear}) {
        for (const auto& pts : cases) {
            SplinePath path(pts, type);
            EXPECT_EQ(path.PointAt(0), pts.front());
            EXPECT_EQ(path.PointAt(1), pts.back());  // exact, not near
            for (size_t i = 0; i < pts.size(); ++i)
                ExpectNear(path.PointAt(path.NodeParameter(int(i))), pts[i], 1e-3f, "point " + std::to_string(i));
            // Node parameters rise from 0 to 1.
            EXPECT_EQ(path.NodeParameter(0), 0.f);
            EXPECT_EQ(path.NodeParameter(int(pts.size()) - 1), 1.f);
            // Strict rise holds because no case repeats a point; a zero-length segment would give
            // two nodes the same parameter.
            for (size_t i = 1; i < pts.size(); ++i)
                EXPECT_GT(path.NodeParameter(int(i)), path.NodeParameter(int(i) - 1));
        }
    }
}

TEST(SplinePath, WalksAtConstantSpeed) {
    // A long first leg and a short second one: equal steps of the parameter
    // cover equal lengths, so the first leg takes most of the time.
    SplinePath path({{0, 0}, {9, 0}, {10, 0}}, PathType::Linear);
    EXPECT_FLOAT_EQ(path.Length(), 10.f);
    // The first leg is 9 of 10 units, hence 0.9. Half way is 5 units along, at x = 5; equal time
    // per leg would already be at x = 9.
    EXPECT_NEAR(path.NodeParameter(1), 0.9f, 1e-5f);
    ExpectNear(path.PointAt(0.5f), {5, 0, 0}, 1e-4f, "half way");
    SplinePath curve({{0, 0}, {2, 3}, {5, 1}, {6, 4}});
    Vector3 prev = curve.PointAt(0);
    for (int i = 1; i <= 50; ++i) {
        Vector3 p = curve.PointAt(i / 50.f);
        float step = Vector3::Distance(prev, p);
        // Distance is the straight chord, slightly shorter than the arc between two samples, so
        // the 5% margin covers bends as well as numeric error.
        EXPECT_NEAR(step, curve.Length() / 50, curve.Length() / 50 * 0.05f) << "step " << i;
        prev = p;
    }
}

TEST(SplinePath, RepeatedEndHandlesTakeNoTimeAndChangeNothing) {
    // S, S, P, M, T, T: the doubled ends only steer the curve's ends.
    Vector3 S{0, 0}, P{1, 3}, M{3, 2}, T{4, 0};
    SplinePath handles({S, S, P, M, T, T});
    SplinePath plain({S, P, M, T});
    EXPECT_NEAR(handles.Length(), plain.Length(), 1e-4f);
    for (int i = 0; i <= 20; ++i) ExpectNear(handles.PointAt(i / 20.f), plain.PointAt(i / 20.f), 1e-5f, "t");
    EXPECT_EQ(handles.NodeParameter(0), 0.f);
    // The doubled S adds a segment of no length, so nodes 0 and 1 share parameter 0.
    EXPECT_EQ(handles.NodeParameter(1), 0.f);
    EXPECT_EQ(handles.NodeParameter(5), 1.f);
    // No backwards swing at the start: the path leaves S towards P.
    Vector3 early = handles.PointAt(0.02f);
    EXPECT_GT(early.x - S.x + early.y - S.y, 0.f);
}

TEST(SplinePath, DegenerateInputs) {
    EXPECT_EQ(SplinePath().PointAt(0.5f), Vector3{});
    SplinePath one({{2, 3, 4}});
    EXPECT_EQ(one.PointAt(0.7f), (Vector3{2, 3, 4}));
    EXPECT_EQ(one.Length(), 0.f);
    // The total length is 0, so there is nothing to divide by when finding node parameters. They
    // stay at 0, even for the last node, which is 1 on any path with length.
    SplinePath same({{1, 1}, {1, 1}, {1, 1}});
    EXPECT_EQ(same.PointAt(0.5f), (Vector3{1, 1}));
    EXPECT_EQ(same.NodeParameter(2), 0.f);
}

TEST(SplinePath, UniformSegmentsFollowTheHermiteForm) {
    // Each segment takes the same share of t, indices clamped at the ends.
    std::vector<Vector3> p = {{0, 0}, {1, 1}, {3, 1}, {4, 0}};
    EXPECT_EQ(SplinePath::EvaluateUniform(p, 0), p[0]);
    EXPECT_EQ(SplinePath::EvaluateUniform(p, 1), p[3]);
    ExpectNear(SplinePath::EvaluateUniform(p, 1 / 3.f), p[1], 1e-5f, "node 1");
    ExpectNear(SplinePath::EvaluateUniform(p, 2 / 3.f), p[2], 1e-5f, "node 2");
    // Middle of segment 1: tangents (p2 - p0) / 2 and (p3 - p1) / 2.
    Vector3 m1 = (p[2] - p[0]) * 0.5f, m2 = (p[3] - p[1]) * 0.5f;
    // At the middle of a segment the Hermite weights are 0.5, 0.125, 0.5 and -0.125, which gives
    // (2, 1.125) here.
    Vector3 expected = p[1] * 0.5f + m1 * 0.125f + p[2] * 0.5f + m2 * -0.125f;
    ExpectNear(SplinePath::EvaluateUniform(p, 0.5f), expected, 1e-5f, "segment 1 middle");
    // First segment: p0 clamped to p[0].
    Vector3 m0 = (p[1] - p[0]) * 0.5f, m1b = (p[2] - p[0]) * 0.5f;
    // With no point before p[0], the start tangent is only half of the first leg, (0.5, 0.5), and
    // the middle falls at (0.375, 0.5).
    Vector3 e0 = p[0] * 0.5f + m0 * 0.125f + p[1] * 0.5f + m1b * -0.125f;
    ExpectNear(SplinePath::EvaluateUniform(p, 1 / 6.f), e0, 1e-5f, "segment 0 middle");
}

}  // namespace
