// The list of numbers the browser page draws from: the geometry worked out
// for 9-slice panels, fills and missing pictures, read back as the page's
// script reads it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "platform/web/WebDrawer.h"

namespace {

// Source numbers are fractions of the picture, 0 to 1; drawn ones are page pixels, with y growing
// downwards from the top.
struct Part {
    float sx, sy, sw, sh, dx, dy, dw, dh;
};

// The operations of a list, each with its numbers (the op code first).
std::vector<std::vector<float>> Ops(const std::vector<float>& c) {
    std::vector<std::vector<float>> ops;
    size_t i = 0;
    // The list has no separators, so the length of an operation must follow from its code; one
    // wrong length would make everything after it misread.
    while (i < c.size()) {
        size_t n = 0;
        switch (int(c[i])) {
            case WebDrawer::kClear: n = 4; break;
            case WebDrawer::kPicture: n = 14; break;
            case WebDrawer::kPart: n = 15; break;
            // A radial fill varies in length: its twelfth number counts the points of its outline,
            // two numbers each, so four points make 12 + 8 = 20.
            case WebDrawer::kRadial: n = 12 + size_t(c[i + 11]) * 2; break;
            case WebDrawer::kLine: n = 12; break;
            case WebDrawer::kText: n = 26; break;
            case WebDrawer::kPlaceholder: n = 6; break;
            // Without a known length the next operation cannot be found, so the walk stops here
            // with what it has.
            default: ADD_FAILURE() << "unknown operation " << c[i] << " at " << i; return ops;
        }
        EXPECT_LE(i + n, c.size()) << "operation " << c[i] << " runs past the end";
        ops.emplace_back(c.begin() + long(i), c.begin() + long(std::min(i + n, c.size())));
        i += n;
    }
    return ops;
}

class WebDrawerTest : public ::testing::Test {
protected:
    // The expected positions below rest on this height: an item's y counts up from the bottom, so
    // y 200 with height 100 puts its top at 1920 - 300 = 1620.
    void SetUp() override { Screen::SetResolution(1080, 1920); }
    DrawItem Image(const std::string& sprite, float x, float y, float w, float h) {
        DrawItem d;
        d.kind = DrawKind::UIImage;
        d.sprite = sprite;
        d.rectX = x, d.rectY = y, d.rectW = w, d.rectH = h;
        return d;
    }
    // Checks that the list starts by clearing the page and drops that operation, so a test indexes
    // only what its own items made and an empty result means nothing was drawn.
    std::vector<std::vector<float>> Draw(std::vector<DrawItem> items) {
        drawer.Build(items);
        auto ops = Ops(drawer.commands());
        EXPECT_FALSE(ops.empty());
        if (!ops.empty()) {
            EXPECT_EQ(ops[0][0], WebDrawer::kClear);
            ops.erase(ops.begin());
        }
        return ops;
    }
    std::vector<Part> Parts(const std::vector<std::vector<float>>& ops) {
        std::vector<Part> parts;
        for (auto& o : ops) {
            EXPECT_EQ(o[0], WebDrawer::kPart);
            parts.push_back({o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10]});
        }
        return parts;
    }
    // A test may build with it repeatedly: the fills test does so four times and expects one part
    // each time, so Build must begin a fresh list.
    WebDrawer drawer;
};

TEST_F(WebDrawerTest, NineSlicePiecesTileThePanelWithSharedWholePixelEdges) {
    // Fractions make the rounding visible: 10.3 becomes 10 and the right edge 510.7 becomes 511, a
    // width of 501. Rounding the width 500.4 by itself would end the panel at 510.
    DrawItem d = Image("button_green", 10.3f, 100.6f, 500.4f, 180.2f);
    d.borderLeft = d.borderRight = 60;
    d.borderTop = d.borderBottom = 50;
    auto parts = Parts(Draw({d}));
    ASSERT_EQ(parts.size(), 9u);
    const float top = 1920 - (100.6f + 180.2f);
    for (int r = 0; r < 3; ++r) {
        float srcAcross = 0;
        for (int c = 0; c < 3; ++c) {
            const Part& p = parts[size_t(r * 3 + c)];
            srcAcross += p.sw;
            EXPECT_EQ(p.dx, std::round(p.dx));
            EXPECT_EQ(p.dw, std::round(p.dw));
            if (c > 0) {
                const Part& left = parts[size_t(r * 3 + c - 1)];
                EXPECT_EQ(left.dx + left.dw, p.dx) << r << "," << c;
            }
            if (r > 0) {
                const Part& above = parts[size_t((r - 1) * 3 + c)];
                EXPECT_EQ(above.dy + above.dh, p.dy) << r << "," << c;
            }
        }
        EXPECT_NEAR(srcAcross, 1.f, 1e-5);
    }
    // The whole panel, rounded, and the corners at their border size.
    EXPECT_EQ(parts[0].dx, std::round(10.3f));
    EXPECT_EQ(parts[2].dx + parts[2].dw, std::round(10.3f + 500.4f));
    EXPECT_EQ(parts[0].dy, std::round(top));
    EXPECT_EQ(parts[8].dy + parts[8].dh, std::round(top + 180.2f));
    // Each edge is rounded by itself, which can move it by up to half a pixel, so a corner may
    // differ from its border by one.
    EXPECT_NEAR(parts[0].dw, 60, 1);
    EXPECT_NEAR(parts[0].dh, 50, 1);
}

TEST_F(WebDrawerTest, BordersWiderThanThePanelShrinkToFitIt) {
    DrawItem d = Image("button_green", 0, 0, 80, 40);
    d.borderLeft = d.borderRight = 60;
    d.borderTop = d.borderBottom = 30;
    auto parts = Parts(Draw({d}));
    // Pieces squeezed to nothing are left out; the rest cover the panel once.
    ASSERT_FALSE(parts.empty());
    float area = 0;
    for (const Part& p : parts) {
        EXPECT_GT(p.dw, 0);
        EXPECT_GT(p.dh, 0);
        EXPECT_GE(p.dx, 0);
        EXPECT_LE(p.dx + p.dw, 80);
        EXPECT_GE(p.dy, 1920 - 40);
        EXPECT_LE(p.dy + p.dh, 1920);
        area += p.dw * p.dh;
    }
    // A gap alone would bring the sum below 3200 and an overlap alone above it; sizes in whole
    // pixels let the comparison be exact.
    EXPECT_EQ(area, 80 * 40);
}

TEST_F(WebDrawerTest, FillsCutThePictureFromTheirOrigin) {
    struct Case {
        const char* what;
        UIImage::FillMethod method;
        int origin;
        Part want;  // source fractions and the drawn rectangle
    };
    // A 200 x 100 image at (100, 1920 - 300) from the top-left, 30% filled.
    const Case cases[] = {
        {"horizontal from the left", UIImage::FillMethod::Horizontal, 0, {0, 0, 0.3f, 1, 100, 1620, 60, 100}},
        {"horizontal from the right", UIImage::FillMethod::Horizontal, 1, {0.7f, 0, 0.3f, 1, 240, 1620, 60, 100}},
        {"vertical from the bottom", UIImage::FillMethod::Vertical, 0, {0, 0.7f, 1, 0.3f, 100, 1690, 200, 30}},
        {"vertical from the top", UIImage::FillMethod::Vertical, 1, {0, 0, 1, 0.3f, 100, 1620, 200, 30}},
    };
    // From the right, 30% of 200 is 60 wide and starts at 100 + 140 = 240, with the source
    // starting at 0.7. Cutting both by the same share keeps the picture from being stretched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawItem d = Image("button_green", 100, 200, 200, 100);
        d.fillAmount = 0.3f;
        d.fillMethod = int(c.method);
        d.fillOrigin = c.origin;
        auto parts = Parts(Draw({d}));
        ASSERT_EQ(parts.size(), 1u);
        const Part& p = parts[0];
        const float got[8] = {p.sx, p.sy, p.sw, p.sh, p.dx, p.dy, p.dw, p.dh};
        const float want[8] = {c.want.sx, c.want.sy, c.want.sw, c.want.sh, c.want.dx, c.want.dy, c.want.dw, c.want.dh};
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << "number " << i;
    }
}

TEST_F(WebDrawerTest, ARadialFillClipsToThePartSweptFromItsOrigin) {
    DrawItem d = Image("button_green", 100, 200, 200, 100);
    d.fillMethod = int(UIImage::FillMethod::Radial360);
    d.fillOrigin = 2;  // the top
    d.fillClockwise = true;
    d.fillAmount = 0.25f;
    auto ops = Draw({d});
    ASSERT_EQ(ops.size(), 1u);
    const auto& o = ops[0];
    ASSERT_EQ(o[0], WebDrawer::kRadial);
    const int n = int(o[11]);
    ASSERT_GE(n, 3);
    // The centre, the top middle, then clockwise to the right edge's middle,
    // passing the top-right corner.
    EXPECT_NEAR(o[12], 200, 1e-3);
    EXPECT_NEAR(o[13], 1670, 1e-3);
    EXPECT_NEAR(o[14], 200, 1e-3);
    EXPECT_NEAR(o[15], 1620, 1e-3);
    // The last point, wherever the count puts it: with four points its numbers are at 18 and 19.
    EXPECT_NEAR(o[12 + (n - 1) * 2], 300, 1e-3);
    EXPECT_NEAR(o[13 + (n - 1) * 2], 1670, 1e-3);
    // Without the corner the outline would cut straight from the top to the right and lose a
    // triangle of the swept quarter.
    bool corner = false;
    for (int k = 0; k < n; ++k) {
        float x = o[12 + k * 2], y = o[13 + k * 2];
        EXPECT_GE(x, 100 - 1e-3);
        EXPECT_LE(x, 300 + 1e-3);
        EXPECT_GE(y, 1620 - 1e-3);
        EXPECT_LE(y, 1720 + 1e-3);
        corner |= std::fabs(x - 300) < 1e-3 && std::fabs(y - 1620) < 1e-3;
    }
    EXPECT_TRUE(corner);
}

TEST_F(WebDrawerTest, PicturesAreNamedByTheirFileAndAMissingOneIsAPlaceholder) {
    // The missing picture sits between two good ones to show that it holds its place in the order
    // and does not disturb the next.
    auto ops = Draw({Image("button_green", 0, 0, 50, 50), Image("no_such_picture", 0, 0, 50, 50),
                     Image("button_green", 60, 0, 50, 50)});
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0][0], WebDrawer::kPart);
    EXPECT_EQ(ops[1][0], WebDrawer::kPlaceholder);
    EXPECT_EQ(ops[2][0], WebDrawer::kPart);
    // One string for both uses, the picture's path (the page reads the file).
    EXPECT_EQ(ops[0][1], ops[2][1]);
    const std::string& name = drawer.strings().at(size_t(ops[0][1]));
    EXPECT_EQ(name, Sprites::PathOf("button_green"));
    // Comparing with PathOf alone would also pass if both gave the same wrong path.
    EXPECT_NE(name.find("/ui/button_green.svg"), std::string::npos) << name;
}

TEST_F(WebDrawerTest, TransparentItemsAreLeftOut) {
    DrawItem d = Image("button_green", 0, 0, 50, 50);
    d.color.a = 0;
    // Draw still requires the clear, so an item with no opacity must leave a list of that
    // operation alone.
    EXPECT_TRUE(Draw({d}).empty());
}

}  // namespace
