/*
 * Runs tweens on one scene object frame by frame and checks the values they write on the way and
 * at the end. The fixture makes the object before a test, and Engine::Reset clears up after it.
 * Frame counts stand for time: 60 frames are one second, so 30 frames are the middle of a
 * one-second tween. Values on the way are compared with a tolerance, while end values are mostly
 * compared with EXPECT_EQ, because a finished tween must land exactly on its target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "platform/UI.h"

// What each kind of tween drives: paths, curves, punches, colours, UI slides.
namespace {

class TweenTargets : public ::testing::Test {
protected:
    void SetUp() override { g = GameObject::Create("piece"); }
    void TearDown() override { Engine::Reset(); }
    // World position. It equals localPosition while g has no parent, which is why tests can set
    // the one and read the other; the test that gives g a parent reads localPosition directly.
    Vector3 Pos() const { return g->transform.position(); }
    GameObject* g = nullptr;
};

// The tolerance holds for each axis separately, not for the distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(TweenTargets, PathStartsOnItsFirstPointPassesTheOthersAndEndsOnTheLast) {
    g->transform.localPosition = {7, 7, 0};  // not on the path: it starts at the first point
    std::vector<Vector3> pts = {{0, 0, 0}, {1.5f, 2, 0}, {3, -1, 0}, {4.25f, 0.5f, 0}};
    Tween t = Tweens::Path(g, pts, 1.f).SetEase(Ease::Linear);
    Engine::Frame();
    // The straight lines between the points add up to about 7.8 units, so one of 60 frames covers
    // about 0.13. The 0.2 allows for that first step on a slightly longer curve.
    ExpectNear(Pos(), pts[0], 0.2f, "first frame");
    // Starts far above any real distance, so the first frame replaces it.
    std::vector<float> closest(pts.size(), 1e9f);
    while (t.IsActive()) {
        Engine::Frame();
        for (size_t i = 0; i < pts.size(); ++i) closest[i] = std::min(closest[i], Vector3::Distance(Pos(), pts[i]));
    }
    EXPECT_EQ(Pos(), pts.back());
    SplinePath path(pts);
    float step = path.Length() / 60;  // one frame of travel
    // The two ends have their own checks above. With even linear travel, samples lie one step
    // apart and an inner point is at most about half a step from the nearest one, so a whole step
    // leaves slack.
    for (size_t i = 1; i + 1 < pts.size(); ++i) EXPECT_LE(closest[i], step) << "point " << i;
}

TEST_F(TweenTargets, PathWithEndHandlesAndEaseStillEndsExactly) {
    // The flight shape of a collected piece: S, S, P, M, T, T with InQuad.
    Vector3 S{0, 0, 0}, P{-1, 2, 0}, M{1.5f, 3, 0}, T{3, 4, 0};
    // The doubled first and last points are handles and add no travel: the curve expected below is
    // built from S, P, M and T alone, and both must agree at half time.
    Tween t = Tweens::Path(g, {S, S, P, M, T, T}, 1.f).SetEase(Ease::InQuad);
    Engine::RunFrames(30);
    // Quadratic ease-in: a quarter of the length at half time.
    SplinePath path({S, P, M, T});
    ExpectNear(Pos(), path.PointAt(0.25f), 1e-3f, "half time");
    Engine::RunFrames(30);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Pos(), T);
}

TEST_F(TweenTargets, RelativeLocalPathIsOffsetFromTheStart) {
    GameObject* board = GameObject::Create("board");
    // The parent's offset makes local and world positions differ, so a path run in world space
    // would miss the local end checked below.
    board->transform.localPosition = {100, 0, 0};
    g->SetParent(board);
    g->transform.localPosition = {2, 2, 0};
    // The landing bounce: down, up, back to rest.
    Tweens::Path(g, {{0, 0, 0}, {0, -0.2f, 0}, {0, 0.2f, 0}, {0, 0, 0}}, 0.3f, PathType::CatmullRom, Space::Local)
        .SetRelative();
    // Both start outside the expected range of 1.8 to 2.2, so the first frame replaces them.
    float lowest = 10, highest = -10;
    // 0.3 s is 18 frames, so the last pass is also the frame in which the tween ends.
    for (int i = 0; i < 18; ++i) {
        Engine::Frame();
        lowest = std::min(lowest, g->transform.localPosition.y);
        highest = std::max(highest, g->transform.localPosition.y);
    }
    EXPECT_EQ(g->transform.localPosition, (Vector3{2, 2, 0}));
    // The path offsets are added to the start height of 2, giving 2 - 0.2 = 1.8 here and 2.2
    // below. The tolerance is there because a frame need not fall exactly on a turning point.
    EXPECT_NEAR(lowest, 1.8f, 0.05f);
    EXPECT_NEAR(highest, 2.2f, 0.05f);
}

TEST_F(TweenTargets, BezierCurvesFollowTheirControlPoints) {
    struct Case {
        const char* name;
        bool cubic;
        // c2 is read for the cubic curve alone; the quadratic case leaves it at zero.
        Vector3 c1, c2, end;
        Vector3 atHalf;
    };
    const Case cases[] = {
        // (1-t)^2 P0 + 2t(1-t) C + t^2 P2 at t = 1/2
        {"quadratic", false, {1, 2, 0}, {}, {2, 0, 0}, {1, 1, 0}},
        // 1/8 P0 + 3/8 C1 + 3/8 C2 + 1/8 P3
        {"cubic", true, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}, {1, 0.75f, 0}},
    };
    for (const auto& c : cases) {
        // The curve starts where the object stands, and the expected midpoints are worked out with
        // P0 at the origin.
        g->transform.localPosition = {};
        Tween t = c.cubic ? Tweens::MoveCubic(g, c.c1, c.c2, c.end, 1.f) : Tweens::MoveQuadratic(g, c.c1, c.end, 1.f);
        // Linear ease makes frame 30 of 60 fall on t = 1/2, the point the table gives.
        t.SetEase(Ease::Linear);
        Engine::RunFrames(30);
        ExpectNear(Pos(), c.atHalf, 1e-3f, c.name);
        Engine::RunFrames(30);
        EXPECT_EQ(Pos(), c.end) << c.name;
    }
}

TEST_F(TweenTargets, PunchSwingsAwayAndSettlesExactlyOnTheStart) {
    g->transform.localScale = {1, 1, 1};
    // A start other than zero shows that the punch returns to the start value and not to zero.
    g->transform.localRotation = 5;
    Tweens::PunchScale(g, {0.4f, 0.4f, 0}, 0.5f, 6, 0.5f);
    Tweens::PunchRotation(g, 20, 0.5f);
    float maxScale = 1, minScale = 1, maxRot = 5;
    for (int i = 0; i < 30; ++i) {
        Engine::Frame();
        maxScale = std::max(maxScale, g->transform.localScale.x);
        minScale = std::min(minScale, g->transform.localScale.x);
        maxRot = std::max(maxRot, g->transform.localRotation);
    }
    // A full punch would reach 1 + 0.4 = 1.4. The largest frame must pass half of that swing yet
    // stay below all of it.
    EXPECT_GT(maxScale, 1.2f);
    EXPECT_LT(maxScale, 1.4f);
    // Elasticity 0.5: the swing back is smaller than the punch.
    EXPECT_LT(minScale, 1.f);
    EXPECT_GT(minScale, 0.84f);
    // The punch aims at 5 + 20 = 25 degrees; 15 is half of the swing.
    EXPECT_GT(maxRot, 15.f);
    EXPECT_EQ(g->transform.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(g->transform.localRotation, 5.f);
}

// A visual that is not one of the engine's renderers.
class Glow : public Component, public IColorTarget {
public:
    Color c{1, 0, 0, 1};
    Color GetColor() const override { return c; }
    // The tween knows nothing of Glow itself, so a change in c shows that the fade went through
    // IColorTarget.
    void SetColor(Color color) override { c = color; }
};

TEST_F(TweenTargets, FadeDrivesEveryVisualFromItsOwnAlpha) {
    auto* sprite = g->AddComponent<SpriteRenderer>();
    sprite->color = {0.2f, 0.4f, 0.6f, 1.f};
    auto* glow = g->AddComponent<Glow>();
    GameObject* child = GameObject::Create("label", g);
    auto* text = child->AddComponent<TextRenderer>();
    // Starting at half alpha tells a fade from each visual's own value apart from one shared
    // value: half way this text is at 0.25 while the sprite is at 0.5.
    text->color.a = 0.5f;
    GameObject* hiddenChild = GameObject::Create("hidden", g);
    auto* hiddenSprite = hiddenChild->AddComponent<SpriteRenderer>();
    hiddenChild->SetActive(false);

    // The last argument includes the children; the later call without it leaves the text alone.
    Tween t = Tweens::Fade(g, 0.f, 1.f, true).SetEase(Ease::Linear);
    Engine::RunFrames(30);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(glow->c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(text->color.a, 0.25f, 1e-3f);
    Engine::RunFrames(30);
    EXPECT_EQ(sprite->color, (Color{0.2f, 0.4f, 0.6f, 0.f}));  // colour kept, alpha exact
    EXPECT_EQ(glow->c, (Color{1, 0, 0, 0}));
    EXPECT_EQ(text->color.a, 0.f);
    EXPECT_EQ(hiddenSprite->color.a, 1.f);  // inactive children are left alone

    // Without children only the object's own visuals change.
    Tweens::Fade(g, 1.f, 0.1f);
    Engine::RunFrames(6);
    EXPECT_EQ(sprite->color.a, 1.f);
    EXPECT_EQ(text->color.a, 0.f);
}

TEST_F(TweenTargets, ColourOfOneVisualAndARemovedVisualMidFade) {
    auto* a = g->AddComponent<SpriteRenderer>();
    auto* b = g->AddComponent<SpriteRenderer>();
    // The cast hands over this one visual instead of its object, so b must keep its colour.
    Tweens::ColorTo(static_cast<Component*>(a), Color{0, 0, 0, 1}, 0.5f);
    Engine::RunFrames(30);
    EXPECT_EQ(a->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(b->color, Color::White());

    // A visual removed while its fade runs is no longer touched (ASan).
    Tween fade = Tweens::Fade(g, 0.f, 1.f);
    Tween one = Tweens::Fade(static_cast<Component*>(b), 0.f, 1.f);
    Engine::RunFrames(10);
    // From here on `one` has lost its only target, while `fade` still has a to bring to zero. Both
    // must still end.
    g->RemoveComponent(b);
    Engine::RunFrames(60);
    EXPECT_EQ(a->color.a, 0.f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(one.IsActive());
}

TEST_F(TweenTargets, UIFadesAndSlides) {
    GameObject* canvas = GameObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = CreateUIObject("panel", canvas);
    auto* image = panel->AddComponent<UIImage>();
    auto* group = panel->AddComponent<CanvasGroup>();
    UIRect* rect = UIRect::Of(panel);
    rect->anchoredPosition = {0, -1800};
    image->color.a = 0;

    // Shown from below with an overshoot, backdrop to half alpha.
    Tween slide = Tweens::AnchorPos(rect, {0, -50}, 0.5f).SetEase(Ease::OutBack);
    Tweens::Fade(static_cast<Component*>(image), 0.5f, 0.35f);
    group->alpha = 1;
    Tweens::Fade(static_cast<Component*>(group), 0.f, 0.5f);
    float highest = -1e9f;
    // The slide lasts 0.5 s, at least as long as both fades, so all three are over when the loop
    // ends.
    while (slide.IsActive()) {
        Engine::Frame();
        highest = std::max(highest, rect->anchoredPosition.y);
    }
    EXPECT_GT(highest, -50.f);  // went past the end before settling
    EXPECT_EQ(rect->anchoredPosition, (Vector2{0, -50}));
    EXPECT_EQ(image->color.a, 0.5f);
    EXPECT_EQ(group->alpha, 0.f);

    // Any 2D value through a getter and a setter, bound to its owner.
    Vector2 offset{1, 1};
    Tween custom = Tweens::AnchorPos(
        panel, [&] { return offset; }, [&](Vector2 v) { offset = v; }, {3, -1}, 0.2f);
    Engine::RunFrames(12);
    EXPECT_EQ(offset, (Vector2{3, -1}));
    Tween bound = Tweens::AnchorPos(
        panel, [&] { return offset; }, [&](Vector2 v) { offset = v; }, {0, 0}, 1.f);
    Engine::RunFrames(5);
    // The tween is 5 frames into 60 here. Switching its owner off must end it at once, without
    // another frame.
    panel->SetActive(false);
    EXPECT_FALSE(bound.IsActive());
}

TEST_F(TweenTargets, GenericValuesRunFromTheirStartToTheirEnd) {
    float f = 2;
    Vector3 v{};
    Color c{1, 1, 1, 1};
    std::vector<float> seen;
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 8.f, 0.5f).SetEase(Ease::Linear);
    Tweens::Value(Vector3{1, 2, 3}, Vector3{3, 2, 1}, 0.5f, [&](Vector3 x) { v = x; }).SetEase(Ease::Linear);
    // Keeps the default ease, so its value half way is not checked, just its end.
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{0, 0, 0, 0}, 0.5f);
    Tweens::Value(10.f, 0.f, 0.5f, [&](float x) { seen.push_back(x); })
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    Engine::RunFrames(15);
    EXPECT_NEAR(f, 5.f, 1e-3f);
    ExpectNear(v, {2, 2, 2}, 1e-3f);
    Engine::RunFrames(15);
    EXPECT_EQ(f, 8.f);
    EXPECT_EQ(v, (Vector3{3, 2, 1}));
    EXPECT_EQ(c, (Color{0, 0, 0, 0}));
    // The yoyo runs 10 to 0 and back, two loops of 30 frames, so it needs 30 frames more than the
    // others.
    Engine::RunFrames(30);
    // back() and the dereferenced min_element below need at least one entry, hence ASSERT rather
    // than EXPECT.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 10.f);  // a yoyo of two loops comes back
    EXPECT_NEAR(*std::min_element(seen.begin(), seen.end()), 0.f, 1e-3f);
}

}  // namespace
