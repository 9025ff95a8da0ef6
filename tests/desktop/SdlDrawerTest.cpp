// The drawer on SDL's software renderer, drawing into a plain surface (no
// display needed): the cached backdrop shows exactly what drawing each item
// would, follows every change of its items, pictures are drawn at their own
// size, and rasterized pictures come back from the disk cache.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "TempFolder.h"
#include "WaitFor.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/sdl/SdlDrawer.h"

namespace fs = std::filesystem;

namespace {
constexpr int kSize = 64;  // the frame, in pixels; the camera shows 4 x 4 units (16 px each)

void WriteSquare(const fs::path& file, const char* fill) {
    std::ofstream(file)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
        << (fill ? std::string("<rect width=\"100\" height=\"100\" fill=\"") + fill + "\"/>" : "") << "</svg>";
}

class SdlDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folder = MakeTempFolder("tapfall-drawer");
        fs::create_directories(m_Folder / "art");
        WriteSquare(m_Folder / "art" / "red.svg", "#ff0000");
        WriteSquare(m_Folder / "art" / "blue.svg", "#0000ff");
        WriteSquare(m_Folder / "art" / "green.svg", "#00ff00");
        WriteSquare(m_Folder / "art" / "empty.svg", nullptr);
        ::setenv("XDG_CACHE_HOME", (m_Folder / "cache").c_str(), 1);
        m_SavedArt = Sprites::ArtFolder();
        Sprites::SetArtFolder((m_Folder / "art").string());

        Screen::SetResolution(kSize, kSize);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 0, -20};
        m_Camera = cam->AddComponent<Camera>();
        m_Camera->orthographicSize = 2;
        Camera::RefreshMain();

        m_Surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_Surface, nullptr);
        m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
        ASSERT_NE(m_Renderer, nullptr) << SDL_GetError();
        m_Drawer = std::make_unique<SdlDrawer>(m_Renderer, FontSettings{});
    }
    void TearDown() override {
        m_Drawer.reset();
        if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
        if (m_Surface) SDL_FreeSurface(m_Surface);
        Engine::Reset();
        Sprites::SetArtFolder(m_SavedArt);
        ::unsetenv("XDG_CACHE_HOME");
        fs::remove_all(m_Folder);
    }

    SpriteRenderer* Add(const char* sprite, Vector2 at, Vector2 size, int order, bool still) {
        GameObject* g = GameObject::Create(sprite);
        g->transform.localPosition = {at.x, at.y, 0};
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->size = size;
        r->sortingOrder = order;
        r->staticLayer = still;
        return r;
    }
    // Draws a frame and returns its pixels as 0xRRGGBB, row by row from the top.
    std::vector<uint32_t> Frame() {
        m_Drawer->DrawFrame(BuildDrawList());
        std::vector<uint32_t> px(kSize * kSize);
        EXPECT_EQ(SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), kSize * 4), 0);
        for (auto& p : px) p &= 0xffffff;
        return px;
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[size_t(y * kSize + x)]; }

    fs::path m_Folder;
    std::string m_SavedArt;
    Camera* m_Camera = nullptr;
    SDL_Surface* m_Surface = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<SdlDrawer> m_Drawer;
};
}  // namespace

TEST_F(SdlDrawerTest, CachedBackdropMatchesDirectDrawingAndFollowsChanges) {
    Add("red", {0, 0}, {4, 4}, 0, true);                          // the whole frame
    SpriteRenderer* cell = Add("blue", {0, 0}, {1, 1}, 1, true);  // pixels 24..39 both ways
    Add("empty", {0, 0}, {1, 1}, 2, true);
    Add("green", {1.5f, 1.5f}, {1, 1}, 3, false);  // a candy over it, top right

    auto first = Frame();  // drawn item by item
    EXPECT_EQ(At(first, 2, 60), 0xff0000u);
    EXPECT_EQ(At(first, 32, 32), 0x0000ffu);
    EXPECT_EQ(At(first, 56, 8), 0x00ff00u);
    // Drawn at its own size: hard edges, nothing blended across them.
    EXPECT_EQ(At(first, 24, 24), 0x0000ffu);
    EXPECT_EQ(At(first, 39, 39), 0x0000ffu);
    EXPECT_EQ(At(first, 23, 32), 0xff0000u);
    EXPECT_EQ(At(first, 40, 32), 0xff0000u);

    auto second = Frame();  // the backdrop held still: cached now
    EXPECT_EQ(m_Drawer->backdropRedraws(), 1);
    EXPECT_EQ(second, first);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), first);
    EXPECT_EQ(m_Drawer->backdropRedraws(), 1) << "an unchanged backdrop is not drawn again";

    // A cell of the backdrop moves: the very next frame shows it moved, and
    // the cache is made again once it holds still.
    cell->transform().localPosition = {-1, -1, 0};
    auto moved = Frame();
    EXPECT_EQ(At(moved, 32, 32), 0xff0000u);
    EXPECT_EQ(At(moved, 16, 48), 0x0000ffu);
    EXPECT_EQ(Frame(), moved);
    EXPECT_EQ(m_Drawer->backdropRedraws(), 2);

    cell->color = {0, 1, 0, 1};  // tinted: blue times green is black
    auto tinted = Frame();
    EXPECT_EQ(At(tinted, 16, 48), 0x000000u);
    EXPECT_EQ(Frame(), tinted);

    // The candy over the backdrop moves every frame without touching it.
    long long redraws = m_Drawer->backdropRedraws();
    GameObject* candy = nullptr;
    for (Component* c : Component::All())
        if (auto* s = dynamic_cast<SpriteRenderer*>(c); s && s->sprite == "green") candy = s->gameObject();
    ASSERT_NE(candy, nullptr);
    for (int i = 0; i < 4; ++i) {
        candy->transform.localPosition = {-1.5f + 0.25f * float(i), 1.5f, 0};
        auto f = Frame();
        EXPECT_EQ(At(f, 8 + 4 * i, 8), 0x00ff00u);
    }
    EXPECT_EQ(m_Drawer->backdropRedraws(), redraws);
}

TEST_F(SdlDrawerTest, RasterizedPicturesComeBackFromTheDiskCache) {
    Add("red", {0, 0}, {4, 4}, 0, true);
    Add("blue", {0, 0}, {1, 1}, 1, false);
    auto fresh = Frame();
    ASSERT_TRUE(fs::exists(m_Folder / "cache" / "tapfall" / "pictures" / "blue@16.px"));

    // A second drawer (a second start) shows the same frame from the cache;
    // an edited picture is made afresh.
    m_Drawer = std::make_unique<SdlDrawer>(m_Renderer, FontSettings{});
    EXPECT_EQ(Frame(), fresh);

    WriteSquare(m_Folder / "art" / "blue.svg", "#ffffff");
    m_Drawer = std::make_unique<SdlDrawer>(m_Renderer, FontSettings{});
    auto edited = Frame();
    EXPECT_EQ(At(edited, 32, 32), 0xffffffu);
}

TEST_F(SdlDrawerTest, ASpriteThatSettlesAtANewSizeGetsItsOwnRasterization) {
    Add("red", {0, 0}, {4, 4}, 0, true);
    SpriteRenderer* candy = Add("blue", {0, 0}, {1, 1}, 1, false);  // 16 px
    Frame();
    const size_t before = m_Drawer->cachedTextures();

    // Grown to 2 x 2 units (32 px): meanwhile the 16 px picture stands in,
    // scaled; the exact one is made on another thread and shows when ready.
    candy->size = {2, 2};
    auto stand_in = Frame();
    EXPECT_EQ(At(stand_in, 32, 32), 0x0000ffu);
    ASSERT_TRUE(WaitFor([&] { return m_Drawer->cachedTextures() > before; }, [&] { Frame(); }))
        << "the settled size was never rasterized";
    auto f = Frame();
    EXPECT_EQ(At(f, 16, 16), 0x0000ffu);
    EXPECT_EQ(At(f, 47, 47), 0x0000ffu);
    EXPECT_EQ(At(f, 15, 32), 0xff0000u);
    EXPECT_EQ(At(f, 48, 32), 0xff0000u);
}

TEST_F(SdlDrawerTest, TextsRenderedSideBySideMatchTextsRenderedOneByOne) {
    // A new screen's texts (sizes, bold, outlines, anchors) are rendered on
    // several threads in its first frame; a drawer that meets them one per
    // frame renders each where it is drawn. Both frames come out the same.
    struct Line {
        const char* text;
        Vector2 at;
        float size;
        TextAnchor anchor;
        bool bold, outline;
    };
    const Line lines[] = {
        {"Level 12", {0, 1.5f}, 0.6f, TextAnchor::MiddleCenter, true, true},
        {"PLAY", {0, 0.5f}, 0.9f, TextAnchor::MiddleCenter, true, false},
        {"5", {-1.5f, -0.5f}, 0.5f, TextAnchor::MiddleLeft, false, true},
        {"FULL", {1.9f, -0.5f}, 0.5f, TextAnchor::MiddleRight, false, false},
        {"Tap!", {0, -1.5f}, 0.7f, TextAnchor::LowerCenter, false, true},
        {"x3", {-1.9f, 1.9f}, 0.4f, TextAnchor::UpperLeft, true, false},
    };
    Add("red", {0, 0}, {4, 4}, 0, true);
    std::vector<GameObject*> texts;
    for (const Line& l : lines) {
        GameObject* g = GameObject::Create(l.text);
        g->transform.localPosition = {l.at.x, l.at.y, 0};
        auto* t = g->AddComponent<TextRenderer>();
        t->text = l.text;
        t->fontSize = l.size;
        t->alignment = l.anchor;
        t->bold = l.bold;
        t->color = {1, 1, 1, 1};
        t->sortingOrder = 5;
        if (l.outline) t->outlineColor = {0, 0, 0, 1};
        texts.push_back(g);
    }
    auto together = Frame();
    EXPECT_EQ(Frame(), together);
    size_t white = 0, black = 0;
    for (uint32_t p : together) {
        white += p == 0xffffffu;
        black += p == 0x000000u;
    }
    EXPECT_GT(white, 40u) << "the texts were not drawn";
    EXPECT_GT(black, 20u) << "the outlines were not drawn";

    // (The new drawer is made while the old one still exists, as when the
    // game's window is made again: both keep their text.)
    m_Drawer = std::make_unique<SdlDrawer>(m_Renderer, FontSettings{});
    for (GameObject* g : texts) g->SetActive(false);
    for (GameObject* g : texts) {
        g->SetActive(true);
        Frame();
    }
    EXPECT_EQ(Frame(), together);
}

TEST_F(SdlDrawerTest, OpaqueAndTransparentPicturesBlendAsTheirPixelsSay) {
    // A fully opaque picture is kept without alpha (it is copied, not blended
    // pixel by pixel): faded, it still mixes with what is under it; a picture
    // with transparent parts keeps them.
    std::ofstream(m_Folder / "art" / "dot.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
        << "<circle cx=\"50\" cy=\"50\" r=\"40\" fill=\"#ff0000\"/></svg>";
    struct Case {
        const char* sprite;
        float alpha;
        int x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        {"red", 1.f, 32, 32, 0xff0000u},  {"red", 1.f, 16, 16, 0xff0000u}, {"red", 0.5f, 32, 32, 0x7f0080u},
        {"dot", 1.f, 32, 32, 0xff0000u},  {"dot", 1.f, 17, 17, 0x0000ffu}, {"dot", 0.5f, 32, 32, 0x7f0080u},
        {"dot", 0.5f, 17, 17, 0x0000ffu},
    };
    Add("blue", {0, 0}, {4, 4}, 0, true);
    SpriteRenderer* top = Add("red", {0, 0}, {2, 2}, 1, false);  // pixels 16..47
    for (const Case& c : cases) {
        top->sprite = c.sprite;
        top->color = {1, 1, 1, c.alpha};
        uint32_t got = At(Frame(), c.x, c.y);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((got >> shift) & 0xff), int((c.expected >> shift) & 0xff), 2)
                << c.sprite << " at alpha " << c.alpha << ", pixel " << c.x << "," << c.y << std::hex << ": 0x" << got;
    }
}

namespace {
// Two-pixel red and blue columns across a 64-pixel picture: crisp when made
// at 64 pixels or 32, a purple blur when made smaller and scaled up.
void WriteStripes(const fs::path& file) {
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
        << "<rect width=\"64\" height=\"64\" fill=\"#0000ff\"/>";
    for (int x = 0; x < 64; x += 4) out << "<rect x=\"" << x << "\" width=\"2\" height=\"64\" fill=\"#ff0000\"/>";
    out << "</svg>";
}
uint32_t Red(uint32_t rgb) { return rgb >> 16; }
}  // namespace

class SdlDrawerPreviewTest : public SdlDrawerTest {
protected:
    void SetUp() override {
        SdlDrawerTest::SetUp();
        WriteStripes(m_Folder / "art" / "stripes.svg");
        m_Drawer->SetPreviewArea(32 * 32);  // the whole 64 x 64 frame counts as big here
    }
    // Frames until no rasterization is outstanding and the backdrop has
    // stopped fading, with the red of one pixel in each.
    std::vector<uint32_t> Settle(int x, int y, std::vector<uint32_t>* reds) {
        std::vector<uint32_t> f;
        int idle = 0;
        WaitFor([&] { return idle >= 3; },
                [&] {
                    f = Frame();
                    if (reds) reds->push_back(Red(At(f, x, y)));
                    idle = m_Drawer->rasterizing() || m_Drawer->backdropFading() ? 0 : idle + 1;
                },
                std::chrono::milliseconds(2));
        return f;
    }
    // The same scene drawn by a drawer that makes every picture at once.
    std::vector<uint32_t> Exact() {
        m_Drawer = std::make_unique<SdlDrawer>(m_Renderer, FontSettings{});
        m_Drawer->SetSynchronous(true);
        ::setenv("XDG_CACHE_HOME", (m_Folder / "other-cache").c_str(), 1);
        auto f = Frame();
        f = Frame();
        return f;
    }
};

TEST_F(SdlDrawerPreviewTest, ABigPictureShowsAQuickPreviewFirstThenFadesToItsFullSize) {
    Add("stripes", {0, 0}, {4, 4}, 0, true);
    const fs::path pictures = m_Folder / "cache" / "tapfall" / "pictures";

    // The first frame: a third-size rasterization scaled up, a blur of both
    // colours where the full picture has pure red.
    auto first = Frame();
    EXPECT_GT(Red(At(first, 0, 32)), 0u);
    EXPECT_LT(Red(At(first, 0, 32)), 0xf0u) << "the first frame should show the quick preview";

    // The full size comes from another thread; the backdrop fades over to it
    // a little more each frame, never back.
    std::vector<uint32_t> reds;
    auto settled = Settle(0, 32, &reds);
    ASSERT_EQ(Red(At(settled, 0, 32)), 0xffu) << "the full-size picture never replaced the preview";
    EXPECT_EQ(Red(At(settled, 2, 32)), 0u);
    EXPECT_FALSE(m_Drawer->backdropFading());
    size_t fading = 0;
    for (size_t i = 1; i < reds.size(); ++i) {
        EXPECT_GE(reds[i], reds[i - 1]) << "frame " << i;
        if (reds[i] > reds[i - 1] && reds[i] < 0xff) ++fading;
    }
    EXPECT_GE(fading, size_t(SdlDrawer::kFadeFrames / 2)) << "the sharp picture should fade in, not pop";

    // Only the full size is kept on disk, and a second start shows it in its
    // first frame, no preview.
    EXPECT_TRUE(fs::exists(pictures / "stripes@64.px"));
    EXPECT_FALSE(fs::exists(pictures / ("stripes@" + std::to_string(64 / SdlDrawer::kPreviewDivisor) + ".px")));
    m_Drawer = std::make_unique<SdlDrawer>(m_Renderer, FontSettings{});
    m_Drawer->SetPreviewArea(32 * 32);
    EXPECT_EQ(Frame(), settled);
    EXPECT_EQ(Settle(0, 32, nullptr), settled);
    EXPECT_EQ(Exact(), settled);
}

// The pictures of a scene just built are begun before the drawer's first
// frame (while the window opens): that frame shows what they made without
// making it again, and a big picture laid out at another size by then ends
// sharp at the size drawn.
TEST_F(SdlDrawerPreviewTest, PicturesBegunBeforeTheFirstFrameAreTakenInAndEndAtTheSizeDrawn) {
    SpriteRenderer* back = Add("stripes", {0, 0}, {3, 3}, 0, true);
    Add("blue", {0, 0}, {1, 1}, 1, false);
    m_Drawer->TakeEarly(SdlDrawer::StartEarly(BuildDrawList(), kSize, 32 * 32));
    const fs::path pictures = m_Folder / "cache" / "tapfall" / "pictures";
    for (int i = 0; i < 2000 && !fs::exists(pictures / "blue@16.px"); ++i) SDL_Delay(1);
    ASSERT_TRUE(fs::exists(pictures / "blue@16.px")) << "the early rasterization never finished";
    // Made again, blue would now be a placeholder.
    fs::remove(m_Folder / "art" / "blue.svg");
    fs::remove(pictures / "blue@16.px");
    back->size = {4, 4};

    auto first = Frame();
    EXPECT_EQ(At(first, 32, 32), 0x0000ffu);
    EXPECT_LT(Red(At(first, 0, 32)), 0xf0u) << "the first frame should show the quick preview";
    auto settled = Settle(0, 32, nullptr);
    EXPECT_EQ(Red(At(settled, 0, 32)), 0xffu);
    EXPECT_EQ(Red(At(settled, 2, 32)), 0u);
    EXPECT_TRUE(fs::exists(pictures / "stripes@64.px"));
    EXPECT_FALSE(fs::exists(pictures / "stripes@48.px")) << "the size laid out before the first frame is not made";
}

// A second start whose scene, as built, lays the big picture out at another
// size than its first frame draws it: the size kept from the first start is
// shown at once, sharp, not a preview.
TEST_F(SdlDrawerPreviewTest, ASecondStartShowsTheKeptSizeSharpInItsFirstFrame) {
    SpriteRenderer* back = Add("stripes", {0, 0}, {4, 4}, 0, true);
    auto settled = Settle(0, 32, nullptr);
    ASSERT_TRUE(fs::exists(m_Folder / "cache" / "tapfall" / "pictures" / "stripes@64.px"));

    m_Drawer = std::make_unique<SdlDrawer>(m_Renderer, FontSettings{});
    m_Drawer->SetPreviewArea(32 * 32);
    back->size = {3, 3};
    m_Drawer->TakeEarly(SdlDrawer::StartEarly(BuildDrawList(), kSize, 32 * 32));
    back->size = {4, 4};
    EXPECT_EQ(Frame(), settled);
}

TEST_F(SdlDrawerPreviewTest, ABackdropThatSettlesAtANewSizeEndsSharpNotWithItsStandIn) {
    // The backdrop picture doubles (a larger window shows it at 64 pixels):
    // the 32 px rasterization stands in, scaled up and blurred, until the
    // 64 px one is made; the cached backdrop then takes that one.
    m_Drawer->SetPreviewArea(0);
    SpriteRenderer* bg = Add("stripes", {0, 0}, {2, 2}, 0, true);
    Settle(32, 32, nullptr);
    bg->size = {4, 4};
    std::vector<uint32_t> reds;
    auto settled = Settle(1, 32, &reds);
    EXPECT_LT(reds.front(), 0xf0u) << "the stand-in should have been scaled up";
    EXPECT_EQ(Red(At(settled, 1, 32)), 0xffu) << "the backdrop kept the scaled stand-in";
    EXPECT_EQ(Red(At(settled, 2, 32)), 0u);
    EXPECT_EQ(Exact(), settled);
}
