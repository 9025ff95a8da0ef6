// Where the pieces of a UI image land, worked out once for both drawers: the
// nine pieces of a bordered picture, the part a horizontal or vertical fill
// shows, and the outline of a radial fill.
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace {

// A bare image item with its rectangle in screen pixels, y up. Borders, fill and canvas keep their
// defaults until a test sets them.
DrawItem Image(float x, float y, float w, float h) {
    DrawItem d;
    d.kind = DrawKind::UIImage;
    d.rectX = x;
    d.rectY = y;
    d.rectW = w;
    d.rectH = h;
    return d;
}

// The screen is fixed at 200 x 100 because the expected values depend on it: PlaceUIImage is given
// its height to turn y-up rectangles into y-down ones, and ScaledCanvas derives its scale from it.
class UIImageGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(200, 100); }
    void TearDown() override { Engine::Reset(); }
    // A canvas drawn at `scale` screen pixels per canvas pixel.
    const Canvas* ScaledCanvas(float scale) {
        // The scale comes from the ratio of screen to reference resolution: for 2 the reference is
        // 100 x 50 on a 200 x 100 screen. Both axes have the same ratio, so it makes no difference
        // which one the scaler follows. The canvas belongs to the engine's object and is good
        // until the reset in TearDown.
        GameObject* g = GameObject::Create("Canvas");
        auto* canvas = g->AddComponent<Canvas>();
        auto* scaler = g->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {200.f / scale, 100.f / scale};
        return canvas;
    }
};

TEST_F(UIImageGeometryTest, NineSliceCornersKeepTheirSizeAndPiecesShareWholePixelEdges) {
    struct Case {
        const char* what;
        float x, y, w, h;                // the rectangle, y up from the bottom of a 100 px screen
        float left, right, top, bottom;  // screen pixels
        float scale;                     // of the canvas
        // Four edges bound three columns or rows, and neighbours share an edge, so no gap or
        // overlap can open between them. In the first case the top edge is 100 - 20 - 40 = 40, and
        // the top border of 6 puts the next one at 46.
        float xs[4], ys[4];              // expected column and row edges, y down
        float picture[4];                // expected borders in the picture's own pixels
    };
    // Edges are rounded from their exact positions, not from rounded sizes: x 10.4 and width 50.2
    // end at 60.6, giving 61, and the right border starts at 55.6, giving 56. Where borders of 30
    // and 10 meet a width of 30, both shrink by 30/40 to 22.5 and 7.5, so the two inner edges fall
    // together at 22.5, giving 23, and the middle column is empty. The picture's own borders stay
    // unshrunk at 30 and 10.
    const Case cases[] = {
        {"borders fit", 10, 20, 80, 40, 8, 12, 6, 4, 1, {10, 18, 78, 90}, {40, 46, 76, 80}, {8, 12, 6, 4}},
        {"fractional rectangle: shared rounded edges",
         10.4f,
         20.3f,
         50.2f,
         30.4f,
         5,
         5,
         5,
         5,
         1,
         {10, 15, 56, 61},
         {49, 54, 75, 80},
         {5, 5, 5, 5}},
        {"narrower than both borders: they shrink in proportion",
         0,
         0,
         30,
         10,
         30,
         10,
         4,
         16,
         1,
         {0, 23, 23, 30},
         {90, 92, 92, 100},
         {30, 10, 4, 16}},
        {"a canvas at twice the size: the picture's borders are half",
         0,
         0,
         100,
         50,
         20,
         20,
         10,
         10,
         2,
         {0, 20, 80, 100},
         {50, 60, 90, 100},
         {10, 10, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem d = Image(c.x, c.y, c.w, c.h);
        d.borderLeft = c.left;
        d.borderRight = c.right;
        d.borderTop = c.top;
        d.borderBottom = c.bottom;
        // At scale 1 the item is left without a canvas, so these cases also cover an item that has
        // none.
        if (c.scale != 1) d.canvas = ScaledCanvas(c.scale);
        const UIImageBox box = PlaceUIImage(d, Screen::height);
        EXPECT_TRUE(box.sliced);
        const NineSlice s = SliceUIImage(d, box);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(s.x[i], c.xs[i]) << "column edge " << i;
            EXPECT_FLOAT_EQ(s.y[i], c.ys[i]) << "row edge " << i;
        }
        EXPECT_FLOAT_EQ(s.left, c.picture[0]);
        EXPECT_FLOAT_EQ(s.right, c.picture[1]);
        EXPECT_FLOAT_EQ(s.top, c.picture[2]);
        EXPECT_FLOAT_EQ(s.bottom, c.picture[3]);
    }
}

TEST_F(UIImageGeometryTest, APartlyFilledImageIsNotSlicedAndItsPictureIsMadeAtItsDrawnSize) {
    // A 9-slice's picture is made at its own size on the canvas (its corners
    // are drawn unscaled); anything else at the size it is drawn.
    DrawItem d = Image(0, 0, 120, 30);
    // One border is enough to make the image sliced.
    d.borderLeft = 10;
    d.canvas = ScaledCanvas(2);
    UIImageBox box = PlaceUIImage(d, Screen::height);
    EXPECT_TRUE(box.sliced);
    EXPECT_FLOAT_EQ(box.pixels, 2.f);  // no picture: a one-pixel square, doubled

    d.fillAmount = 0.5f;
    // Slicing is decided when the box is placed, so a change of fill needs a new box. The 120 is
    // the rectangle's width, already in screen pixels and so not doubled by the canvas.
    box = PlaceUIImage(d, Screen::height);
    EXPECT_FALSE(box.sliced) << "a fill shows the whole picture's part, not nine pieces";
    EXPECT_FLOAT_EQ(box.pixels, 120.f);
}

TEST_F(UIImageGeometryTest, ALinearFillShowsTheSamePartOfRectangleAndPictureFromItsOrigin) {
    using FM = UIImage::FillMethod;
    struct Case {
        const char* what;
        FM method;
        int origin;
        float amount;
        float rect[4];  // x y w h on screen, y down
        float src[4];   // fractions of the picture
        int pixels[4];  // of a 50 x 20 picture
    };
    // The rectangle's top lies at 100 - 10 - 40 = 50. A quarter from the right starts at 10 + 75 =
    // 85 and shows the picture from 0.75 on. In whole pixels the part widens outwards: 37.5 to 50
    // becomes 37 to 50, which is 13 wide. The sliver covers 49.95 to 50 and so still gets pixel
    // 49.
    const Case cases[] = {
        {"horizontal from the left", FM::Horizontal, 0, 0.25f, {10, 50, 25, 40}, {0, 0, 0.25f, 1}, {0, 0, 13, 20}},
        {"horizontal from the right",
         FM::Horizontal,
         1,
         0.25f,
         {85, 50, 25, 40},
         {0.75f, 0, 0.25f, 1},
         {37, 0, 13, 20}},
        {"vertical from the bottom", FM::Vertical, 0, 0.75f, {10, 60, 100, 30}, {0, 0.25f, 1, 0.75f}, {0, 5, 50, 15}},
        {"vertical from the top", FM::Vertical, 1, 0.75f, {10, 50, 100, 30}, {0, 0, 1, 0.75f}, {0, 0, 50, 15}},
        {"a sliver still shows a pixel of the picture",
         FM::Horizontal,
         1,
         0.001f,
         {109.9f, 50, 0.1f, 40},
         {0.999f, 0, 0.001f, 1},
         {49, 0, 1, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem d = Image(10, 10, 100, 40);
        d.fillMethod = int(c.method);
        d.fillOrigin = c.origin;
        d.fillAmount = c.amount;
        const LinearFill f = FillUIImage(d, PlaceUIImage(d, Screen::height));
        const float rect[4] = {f.x, f.y, f.w, f.h}, src[4] = {f.srcX, f.srcY, f.srcW, f.srcH};
        int px[4];
        f.SourcePixels(50, 20, &px[0], &px[1], &px[2], &px[3]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(rect[i], c.rect[i], 1e-4f) << "rectangle " << i;
            EXPECT_NEAR(src[i], c.src[i], 1e-6f) << "picture " << i;
            EXPECT_EQ(px[i], c.pixels[i]) << "picture pixels " << i;
        }
    }
}

// The outline runs along the rectangle's edge from the middle of the origin's side to where the
// sweep ends; the centre is not among the points. Origins 0 to 3 are bottom, right, top and left.
TEST_F(UIImageGeometryTest, ARadialFillOutlinesItsSweepThroughEveryCornerItPasses) {
    struct Case {
        const char* what;
        int origin;
        bool clockwise;
        float amount;
        float w, h;
        std::vector<Vector2> outline;  // offsets from the centre, y up
    };
    // The amount is a share of the angle, not of the edge's length. An eighth is 45 degrees, and
    // in the 200 x 40 rectangle that ray leaves through the top at (20, 20), after passing the
    // corner (100, 20), which lies at about 11 degrees. A full turn comes back to its first point,
    // so that point is listed twice; an empty fill gives the same point as start and end.
    const Case cases[] = {
        {"a quarter clockwise from the top", 2, true, 0.25f, 40, 40, {{0, 20}, {20, 20}, {20, 0}}},
        {"a half counter-clockwise from the left", 3, false, 0.5f, 40, 40, {{-20, 0}, {-20, -20}, {20, -20}, {20, 0}}},
        {"all the way round from the bottom",
         0,
         true,
         1.f,
         40,
         40,
         {{0, -20}, {-20, -20}, {-20, 20}, {20, 20}, {20, -20}, {0, -20}}},
        {"a wide rectangle: an eighth from the right ends on the long side",
         1,
         false,
         0.125f,
         200,
         40,
         {{100, 0}, {100, 20}, {20, 20}}},
        {"an empty fill has no area", 1, true, 0.f, 40, 40, {{20, 0}, {20, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem d = Image(0, 0, c.w, c.h);
        d.fillMethod = int(UIImage::FillMethod::Radial360);
        d.fillOrigin = c.origin;
        d.fillClockwise = c.clockwise;
        d.fillAmount = c.amount;
        const RadialFill fill = SweepUIImage(d, c.w, c.h);
        // This has to stop the test on a mismatch, since the loop below indexes the expected
        // outline by the fill's own count.
        ASSERT_EQ(fill.count, int(c.outline.size()));
        for (int i = 0; i < fill.count; ++i) {
            EXPECT_NEAR(fill.points[i].x, c.outline[size_t(i)].x, 1e-3f) << "point " << i;
            EXPECT_NEAR(fill.points[i].y, c.outline[size_t(i)].y, 1e-3f) << "point " << i;
        }
    }
}

}  // namespace
