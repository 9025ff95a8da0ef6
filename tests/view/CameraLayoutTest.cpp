/*
 * Checks the geometry between world, screen and canvas: an orthographic camera's conversions, the
 * canvas scaler's factor, and the rectangles of UI elements. Positions are measured from the
 * bottom left, and one canvas unit is the scale factor in screen pixels. The screen size is shared
 * by the whole program, so tests that change it depend on the fixture to put back 540 x 960.
 * Expected values are worked out from the anchors and sizes and compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {

// The default tolerance suits canvas units; comparisons against large screens pass a looser one,
// since float errors grow with the numbers.
void ExpectRect(const Rect& got, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

class CameraLayoutTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::Reset();
        // The layout tests that set no resolution count on this size, where the scale factor is
        // 0.5.
        Screen::SetResolution(540, 960);
    }
    // The size is half the height of the view in world units, so 5 shows ten units from bottom to
    // top.
    Camera* MakeCamera(Vector3 at, float size) {
        GameObject* g = GameObject::Create("Main Camera");
        g->transform.localPosition = at;
        auto* c = g->AddComponent<Camera>();
        c->orthographicSize = size;
        return c;
    }
    // A match of 0 fits the reference width to the screen, 1 fits the height, and values between
    // blend the two.
    GameObject* MakeCanvas(float match) {
        GameObject* g = GameObject::Create("Canvas");
        g->AddComponent<Canvas>();
        auto* s = g->AddComponent<CanvasScaler>();
        s->matchWidthOrHeight = match;
        return g;
    }
};

struct ScreenCase {
    int w, h;
};
// Tall, wide, odd and single-pixel screens, to bring out mix-ups of width and height and rounding
// to whole pixels.
const ScreenCase kScreens[] = {{540, 960}, {1080, 2400}, {800, 600}, {1, 1}, {333, 777}};

TEST_F(CameraLayoutTest, ScreenAndWorldConvertBothWaysAtAnySize) {
    for (const auto& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::SetResolution(s.w, s.h);
        // At 540 x 960 the half width is 6.4 * 540 / 960 = 3.6, so the right edge lies at 1.5 +
        // 3.6 = 5.1, the top at 4.4 and the bottom at -8.4.
        Camera* cam = MakeCamera({1.5f, -2.f, -20}, 6.4f);

        // The screen centre is the camera's position; the top edge is
        // orthographicSize above it, the right edge half the view width right of it.
        Vector3 centre = cam->ScreenToWorldPoint({s.w / 2.f, s.h / 2.f, 20});
        EXPECT_NEAR(centre.x, 1.5f, 1e-4);
        EXPECT_NEAR(centre.y, -2.f, 1e-4);
        // The third screen coordinate is the distance from the camera: 20 in front of z = -20
        // gives 0.
        EXPECT_NEAR(centre.z, 0.f, 1e-4);
        Vector3 topRight = cam->ScreenToWorldPoint({float(s.w), float(s.h), 0});
        EXPECT_NEAR(topRight.y, -2.f + 6.4f, 1e-4);
        EXPECT_NEAR(topRight.x, 1.5f + 6.4f * float(s.w) / float(s.h), 1e-4);
        Vector3 origin = cam->ScreenToWorldPoint({0, 0, 0});
        EXPECT_NEAR(origin.y, -2.f - 6.4f, 1e-4);

        // The point at y = -10 lies below the view at each of these sizes, so the conversion must
        // not clamp to the screen.
        for (Vector3 world : {Vector3{0, 0, 0}, Vector3{-3.25f, 4.5f, 2}, Vector3{10, -10, -1}}) {
            Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world));
            EXPECT_NEAR(back.x, world.x, 1e-3);
            EXPECT_NEAR(back.y, world.y, 1e-3);
            EXPECT_NEAR(back.z, world.z, 1e-3);
        }
        // Removes this camera before the next size makes its own, so they do not pile up.
        GameObject::DestroyImmediate(cam->gameObject());
    }
}

// A UI element pinned to a canvas point is found again in the world and back,
// with either fit of the canvas; the canvas always covers the whole screen.
TEST_F(CameraLayoutTest, CanvasPointsMapToTheWorldInBothFitModes) {
    for (float match : {0.f, 1.f}) {
        for (const auto& s : kScreens) {
            SCOPED_TRACE("match " + std::to_string(match) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
            Screen::SetResolution(s.w, s.h);
            Camera* cam = MakeCamera({0, 0.3f, -20}, 5);
            GameObject* canvas = MakeCanvas(match);
            // Turns canvas units into pixels. At 800 x 600 it is 800 / 1080, about 0.741, when
            // fitting the width and 600 / 1920 = 0.3125 when fitting the height.
            float sf = canvas->GetComponent<Canvas>()->scaleFactor();
            // Fit by width: the reference width spans the screen; by height: the height does.
            if (match == 0)
                EXPECT_NEAR(canvas->GetComponent<Canvas>()->rect().width, 1080.f, 1e-2);
            else
                EXPECT_NEAR(canvas->GetComponent<Canvas>()->rect().height, 1920.f, 1e-2);
            ExpectRect(UIRect::Of(canvas)->ScreenRect(), Rect(0, 0, float(s.w), float(s.h)), 1e-2f);

            GameObject* marker = CreateUIObject("marker", canvas);
            auto* r = marker->GetComponent<UIRect>();
            r->Place({0.25f, 0.75f}, {40, -20}, {10, 10});
            // With the pivot in the middle, the rectangle's centre is exactly the anchor plus the
            // offset, as the checks below assume. At 540 x 960 that is 135 + 20 = 155 across and
            // 720 - 10 = 710 up.
            r->pivot = {0.5f, 0.5f};
            Vector2 centre = r->ScreenRect().center();
            EXPECT_NEAR(centre.x, 0.25f * float(s.w) + 40 * sf, 1e-2);
            EXPECT_NEAR(centre.y, 0.75f * float(s.h) - 20 * sf, 1e-2);
            Vector3 world = cam->ScreenToWorldPoint({centre.x, centre.y, 20});
            Vector3 screen = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.x, centre.x, 1e-2);
            EXPECT_NEAR(screen.y, centre.y, 1e-2);
            // Clears the camera and canvas so that the next combination starts with an empty
            // scene.
            Engine::Reset();
        }
    }
}

TEST_F(CameraLayoutTest, ScaleFactorBlendsWidthAndHeightFits) {
    // Used on its own without a canvas, as the factor depends only on the reference size, the
    // match and the screen passed in.
    CanvasScaler s;
    s.referenceResolution = {1080, 1920};
    struct Case {
        Vector2 screen;
        float match;
        float factor;
    };
    // On a square 1080 screen the width fits at 1080 / 1080 = 1 and the height at 1080 / 1920 =
    // 0.5625. Half way between is sqrt(1 * 0.5625) = 0.75; a plain average would give about 0.781
    // and fail.
    const Case cases[] = {
        {{540, 960}, 0, 0.5f},       {{540, 960}, 1, 0.5f},  // same aspect: both fits agree
        {{1080, 1080}, 0, 1.f},      {{1080, 1080}, 1, 0.5625f},
        {{1080, 1080}, 0.5f, 0.75f},  // geometric mean of 1 and 0.5625
        {{2160, 1920}, 0, 2.f},      {{2160, 1920}, 1, 1.f},
    };
    for (const auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.factor, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(CameraLayoutTest, MainCameraPrefersTheTaggedOneAndMovesOnWhenItGoes) {
    Camera* a = MakeCamera({}, 5);
    EXPECT_EQ(Camera::main, a);
    GameObject* g = GameObject::Create("tagged");
    g->tag = "MainCamera";
    // Switched off before the camera is added, so that the camera first becomes active when the
    // object is switched on, with the tag already in place.
    g->SetActive(false);
    Camera* b = g->AddComponent<Camera>();
    g->SetActive(true);
    EXPECT_EQ(Camera::main, b);
    g->SetActive(false);
    EXPECT_EQ(Camera::main, a);
    GameObject::DestroyImmediate(a->gameObject());
    // The tagged camera still exists but is inactive, so it does not count as the main one.
    EXPECT_EQ(Camera::main, nullptr);
}

// Anchors, pivots and offsets on a 540 x 960 screen with the 1080 x 1920
// reference (canvas units are two screen pixels).
TEST_F(CameraLayoutTest, RectanglesFollowAnchorsPivotsAndOffsets) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect canvasRect;
    };
    // The size is added to the span between the anchors. The stretched case spans 1080 x 1920 and
    // -40 leaves 1040 x 1880, starting at 20, 20. For the top bar the pivot is the upper edge, at
    // 1920 - 50 = 1870, so a height of 200 puts the bottom at 1670.
    const std::vector<Case> cases = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {970, 1810, 100, 100}},
        {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -50}, {0, 200}, {0, 1670, 1080, 200}},
        {"pivot off-centre on a centre anchor",
         {.5f, .5f},
         {.5f, .5f},
         {0, 1},
         {0, 0},
         {300, 100},
         {540, 860, 300, 100}},
    };
    GameObject* canvas = MakeCanvas(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = CreateUIObject(c.what, canvas);
        auto* r = g->GetComponent<UIRect>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        ExpectRect(r->CanvasRect(), c.canvasRect);
        ExpectRect(r->ScreenRect(),
                   {c.canvasRect.x / 2, c.canvasRect.y / 2, c.canvasRect.width / 2, c.canvasRect.height / 2});
    }
}

TEST_F(CameraLayoutTest, ChildrenLayOutInsideTheirScaledParent) {
    GameObject* canvas = MakeCanvas(0);
    GameObject* panel = CreateUIObject("panel", canvas);
    panel->GetComponent<UIRect>()->Place({.5f, .5f}, {0, 0}, {400, 400});
    // Shrinks the panel about its pivot in the centre: 400 units become 200, from 440 to 640
    // across and from 860 to 1060 up.
    panel->transform.localScale = {0.5f, 0.5f, 1};
    GameObject* badge = CreateUIObject("badge", panel);
    // The badge's top right corner meets the panel's at 640, 1060. Its 100 units are halved by the
    // parent's scale, so it starts at 590, 1010.
    badge->GetComponent<UIRect>()->Place({1, 1}, {0, 0}, {100, 100});
    // A plain object in between passes the layout through.
    GameObject* plain = GameObject::Create("plain", panel);
    GameObject* inner = CreateUIObject("inner", plain);
    inner->GetComponent<UIRect>()->StretchToParent();

    ExpectRect(panel->GetComponent<UIRect>()->CanvasRect(), {440, 860, 200, 200});
    ExpectRect(badge->GetComponent<UIRect>()->CanvasRect(), {590, 1010, 50, 50});
    ExpectRect(inner->GetComponent<UIRect>()->CanvasRect(), {440, 860, 200, 200});
    // Resizing the screen moves everything with it.
    Screen::SetResolution(1080, 1920);
    // At the reference size the factor is 1, so pixels equal canvas units. At 540 x 960 the same
    // badge would be at 295, 505 and 25 wide.
    ExpectRect(badge->GetComponent<UIRect>()->ScreenRect(), {590, 1010, 50, 50});
}

}  // namespace
