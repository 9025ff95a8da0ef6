#pragma once
// Draws a frame's draw list with an SDL_Renderer: SVG pictures rasterized at
// the size they are drawn (so most are copied pixel for pixel, unscaled),
// text with SDL2_ttf, lines, particles, and UI images with fill and 9-slice.
// The still backdrop that leads a frame (items marked staticLayer) is kept in
// one cached picture and redrawn only when one of its items or the window
// changes; pictures with nothing visible are never drawn.
#include <future>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/sdl/PictureCache.h"

#include <SDL_stdinc.h>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

struct FontSettings {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class SdlDrawer {
public:
    SdlDrawer(SDL_Renderer* renderer, FontSettings fonts);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Clears with the main camera's colour and draws everything in order.
    void DrawFrame(const std::vector<DrawItem>& items);
    // Rasterizations currently cached (pictures and texts).
    size_t cachedTextures() const;
    // Forget the cached backdrop (the renderer lost its target textures).
    void InvalidateBackdrop() {
        m_BackdropKeys.clear();
        DropFade();
    }
    // A picture that settles at a new size while an older rasterization
    // stands in is rasterized on another thread and shows when ready; when
    // synchronous (frames saved for review) it is made at once, so the same
    // frames come out every run.
    void SetSynchronous(bool on) { m_Synchronous = on; }
    // Times the backdrop was drawn afresh (once per change or resize).
    long long backdropRedraws() const { return m_BackdropRedraws; }
    // A picture first seen with no stored rasterization whose drawn size
    // covers more than this many pixels (the full-screen backgrounds) is
    // first shown from a rasterization a third of its size, scaled up, which
    // takes a fraction of the time; the full size is made on another thread
    // and the backdrop fades over to it. 0 switches this off. Never while
    // synchronous.
    void SetPreviewArea(long long pixels) { m_PreviewArea = pixels; }
    static constexpr long long kDefaultPreviewArea = 512 * 512;
    static constexpr int kPreviewDivisor = 3;
    // Frames over which a backdrop drawn with stand-ins fades to the
    // pictures that replace them (a fifth of a second at 60 fps).
    static constexpr int kFadeFrames = 12;
    // Whether the backdrop is fading over to better pictures right now.
    bool backdropFading() const { return m_FadeFrom != nullptr; }
    // Whether pictures are being rasterized on other threads.
    bool rasterizing() const { return !m_Pending.empty(); }

    // Pictures begun before the first frame: StartEarly starts making, on
    // other threads, the pictures `items` show (the scene as it is built,
    // before its first frame) and needs no drawer or renderer, so it may run
    // while the window is still being opened; TakeEarly hands them to the
    // drawer, whose first frame takes them in (waiting for any not ready).
    // Null when there is nothing to make.
    struct EarlyPictures;
    static std::shared_ptr<EarlyPictures> StartEarly(const std::vector<DrawItem>& items, int screenHeight,
                                                     long long previewArea = kDefaultPreviewArea);
    void TakeEarly(std::shared_ptr<EarlyPictures> early);

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
        bool empty = false;  // nothing visible: every pixel fully transparent
    };
    // Every rasterization of one picture, by the longer side in pixels.
    struct Rasters {
        std::vector<std::pair<int, Picture>> sizes;
        int wanted = 0;             // a size asked for but not rasterized yet...
        long long wantedSince = 0;  // ...and the frame it was first asked for
        bool missing = false;       // no file or unreadable (logged once)
        bool pending = false;       // a size being rasterized on another thread
        std::string svg;            // the file's bytes, read once
        uint64_t content = 0;       // their hash (the disk cache's key)
        bool read = false;
    };
    // What makes a backdrop item look the way it does.
    struct BackdropKey {
        int kind, sprite;
        float x, y, w, h, rotation;
        Uint32 color;
        int flags;
        bool operator==(const BackdropKey&) const = default;
    };
    // Texts are looked up by a view of the string, so a warm frame copies none.
    struct TextKeyView {
        std::string_view text;
        int size;
        bool bold;
        int outline;
        int wrap;
        auto Tie() const { return std::tie(text, size, bold, outline, wrap); }
    };
    struct TextKey {
        std::string text;
        int size;
        bool bold;
        int outline;
        int wrap;
        TextKeyView View() const { return {text, size, bold, outline, wrap}; }
    };
    struct TextOrder {
        using is_transparent = void;
        static TextKeyView V(const TextKey& k) { return k.View(); }
        static TextKeyView V(const TextKeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return V(a).Tie() < V(b).Tie();
        }
    };

    // A rasterization of `sprite` with its longer side `pixels` (rounded), or,
    // while that size keeps changing (a scale tween), the nearest one already
    // made. nullptr when the picture is missing or broken.
    Picture* GetPicture(const std::string& sprite, float pixels);
    Picture Rasterize(const std::string& sprite, Rasters& rasters, int pixels);
    // One picture to rasterize: MakeSurface does the part that may run on any
    // thread (reading, the disk cache, SVG), FinishRaster the rest.
    struct RasterJob {
        std::string sprite, path;
        Vector2 natural;
        int pixels = 0;
        Rasters* rasters = nullptr;
        SDL_Surface* surface = nullptr;
        std::string error;
        bool storeFailed = false;
        // With no stored copy of `pixels`, make this smaller size instead
        // (previewMade says it was) and keep nothing on disk.
        int preview = 0;
        bool previewMade = false;
    };
    static void MakeSurface(RasterJob& job, const PictureCache& cache);
    static float DrawnPixels(const DrawItem& d, int screenH);
    static void CollectJobs(const std::vector<DrawItem>& items, int screenH, long long previewArea,
                            std::unordered_map<std::string, Rasters>& pictures, std::vector<RasterJob>& jobs);
    // Makes the jobs' surfaces side by side on a few threads, the longest first.
    static void MakeSurfaces(std::vector<RasterJob>& jobs, const PictureCache& cache);
    // Their textures, with each preview's full size started on another thread.
    void FinishJobs(std::vector<RasterJob>& jobs);
    Picture FinishRaster(RasterJob& job);
    // Rasterizes `pixels` of the picture on another thread (shown once
    // CollectFinished takes it in).
    void StartRaster(const std::string& sprite, Rasters& rasters, int pixels);
    // The stand-in currently shown for a size not made yet.
    Picture* StandIn(Picture* nearest);
    void Prefetch(const std::vector<DrawItem>& items);
    // Texts seen for the first time in this frame (a new screen's worth) are
    // rendered side by side on a few threads, each font on one thread at a
    // time: CollectTexts opens their fonts, RenderTexts (on any thread)
    // renders them, FinishTexts makes their textures.
    void CollectTexts(const std::vector<DrawItem>& items);
    void RenderTexts();
    void FinishTexts();
    struct TextJob {
        TextKey key;
        TTF_Font* font = nullptr;
        SDL_Surface* surface = nullptr;
    };
    static SDL_Surface* RenderText(TTF_Font* font, const std::string& text, int align, int wrap);
    // Takes in the rasterizations other threads have finished.
    void CollectFinished(bool wait);
    // The leading run of backdrop items from the cache (redrawn when it
    // changed). Returns how many items it covered.
    size_t DrawBackdrop(const std::vector<DrawItem>& items);
    void DropFade();
    void DrawItemNow(const DrawItem& d);
    int SpriteId(const std::string& sprite);
    Picture* GetText(const std::string& text, int size, bool bold, int outline, int wrapWidth, int align);
    TTF_Font* GetFont(int size, bool bold, int outline);
    SDL_Texture* SoftDot();

    void DrawSprite(const DrawItem& d, float ppu, Vector2 screenPos);
    void DrawLine(const DrawItem& d);
    void DrawWorldText(const DrawItem& d, float ppu, Vector2 screenPos);
    void DrawUIImage(const DrawItem& d);
    void DrawUIText(const DrawItem& d);
    void DrawTextBox(const DrawItem& d, float left, float top, float width, float height, float fontPx, bool wrap);
    void DrawPlaceholder(Vector2 centre, Vector2 size, float rotation, const std::string& sprite);
    void DrawTexturedQuad(SDL_Texture* tex, const Vector2 corners[4], const Vector2 uv[4], Color c);
    void DrawRadialFill(SDL_Texture* tex, float x, float y, float w, float h, const DrawItem& d);
    void EvictOld();

    SDL_Renderer* m_Renderer;
    FontSettings m_FontPaths;
    std::unordered_map<std::string, Rasters> m_Pictures;
    std::map<TextKey, Picture, TextOrder> m_Texts;
    std::map<std::tuple<int, bool, int>, TTF_Font*> m_Fonts;
    std::set<std::string> m_Reported;  // missing pictures and fonts already logged
    SDL_Texture* m_Dot = nullptr;
    SDL_Texture* m_White = nullptr;
    long long m_Frame = 0;
    int m_ScreenH = 0;
    // The cached backdrop and the items it shows.
    SDL_Texture* m_Backdrop = nullptr;
    int m_BackdropW = 0, m_BackdropH = 0;
    std::vector<BackdropKey> m_BackdropKeys, m_FrameKeys, m_LastKeys;
    std::unordered_map<std::string, int> m_SpriteIds;
    long long m_BackdropRedraws = 0;
    // The backdrop was drawn with a stand-in for a picture still being made:
    // it is drawn again when a rasterization comes in, fading from the old.
    bool m_BackdropProvisional = false;
    bool m_StandInShown = false;
    SDL_Texture* m_FadeFrom = nullptr;
    long long m_FadeStart = 0;
    long long m_PreviewArea = kDefaultPreviewArea;
    PictureCache m_DiskCache{PictureCache::DefaultFolder()};
    std::vector<RasterJob> m_Jobs;
    std::shared_ptr<EarlyPictures> m_Early;
    std::vector<TextJob> m_TextJobs;
    // Scratch space of radial fills, kept so a warm frame allocates nothing.
    std::vector<SDL_Vertex> m_FillVertices;
    std::vector<int> m_FillIndices;
    struct PendingRaster {
        RasterJob job;
        std::future<void> done;
    };
    std::list<PendingRaster> m_Pending;
    bool m_Synchronous = false;
    bool m_TtfStarted = false;
};
