#include "platform/sdl/SdlDrawer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <thread>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/sdl/StartupTrace.h"

namespace {

constexpr int kMinPixels = 2;
// Limits on the longer side a picture is rasterized at. One drawn 3000 pixels long is made at 2048
// and stretched by the renderer.
constexpr int kMaxPixels = 2048;
constexpr long long kPictureKeepFrames = 600;  // ten seconds unused at 60 fps
// Much shorter than for pictures, since a changing number leaves a texture behind for each value
// it has shown.
constexpr long long kTextKeepFrames = 120;

// Rounds to the nearest step, so 0.5 becomes 128. An alpha under about 0.002 becomes 0, which the
// drawing code takes as invisible. Clamping comes first because the cast has no defined result for
// values out of range.
Uint8 ToByte(float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The tint stays on the texture, and cached textures are shared between items, so it has to be set
// again before each copy.
void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(t, ToByte(c.a));
}

// Takes over the surface: it is freed even when no texture could be made, and the caller must not
// touch it again. A null surface gives a null texture.
SDL_Texture* FromSurface(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// A picture fully opaque (a background) gets a texture without alpha: SDL's
// software renderer then copies it rows at a time, and fades it in with its
// plain surface-alpha blend, instead of blending pixel by pixel (several
// times the work for a full-screen picture). Its last column and row may be
// partly covered where its drawn size ends within a pixel; they become solid.
void DropOpaqueAlpha(SDL_Surface*& s) {
    // The scan below reads whole pixels as Uint32, which needs a four-byte format in plain memory.
    // Small pictures are left alone because skipping the last row and column would ignore too much
    // of them: in a 2 by 2 picture only one pixel would be tested.
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(s) || s->w < 8 || s->h < 8) return;
    const Uint32 amask = s->format->Amask;
    for (int y = 0; y + 1 < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x + 1 < s->w; ++x)
            if ((row[x] & amask) != amask) return;
    }
    // The new format has no alpha mask, which FinishRaster later takes as visible. If the
    // conversion fails the surface stays as it was and is merely slower to draw.
    if (SDL_Surface* opaque = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0)) {
        SDL_FreeSurface(s);
        s = opaque;
    }
}

// Both rely on the anchors being numbered row by row, three to a row: value 5 gives column 2 and
// row 1, the middle right.
int Column(TextAnchor a) { return int(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return int(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, FontSettings fonts) : m_Renderer(renderer), m_FontPaths(std::move(fonts)) {
    // SDL_ttf counts its starts: each drawer starts it and stops it once, so
    // a drawer made while another still exists keeps its fonts working.
    m_TtfStarted = TTF_Init() == 0;
    if (!m_TtfStarted) Log::Error(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
    // One white pixel, stretched and tinted, serves as the fill for lines and UI images that name
    // no picture.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (white) {
        SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
        m_White = FromSurface(m_Renderer, white);
    }
}

// Background tasks are waited for first, because they write into jobs, picture entries and the
// disk cache that go away with the drawer. Fonts are closed before SDL_ttf stops. The renderer is
// not destroyed here and must still exist, since destroying it would already have freed its
// textures.
SdlDrawer::~SdlDrawer() {
    m_Early.reset();
    for (auto& p : m_Pending) {
        // The task may set the job's surface until its future is ready, so the surface can be
        // looked at only after the wait.
        p.done.wait();
        if (p.job.surface) SDL_FreeSurface(p.job.surface);
    }
    for (auto& [name, r] : m_Pictures)
        for (auto& [size, p] : r.sizes)
            if (p.texture) SDL_DestroyTexture(p.texture);
    if (m_Backdrop) SDL_DestroyTexture(m_Backdrop);
    DropFade();
    for (auto& [k, p] : m_Texts)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [k, f] : m_Fonts)
        if (f) TTF_CloseFont(f);
    if (m_Dot) SDL_DestroyTexture(m_Dot);
    if (m_White) SDL_DestroyTexture(m_White);
    if (m_TtfStarted) TTF_Quit();
}

// Counts cache entries, so an invisible picture or a text that could not be rendered counts too,
// though neither holds a texture.
size_t SdlDrawer::cachedTextures() const {
    size_t n = m_Texts.size();
    for (const auto& [name, r] : m_Pictures) n += r.sizes.size();
    return n;
}

// Leaves either a surface or an error in the job. It runs on helper threads, so it neither logs
// nor touches the renderer; FinishRaster does both afterwards. The picture's Rasters is used
// without a lock, so two jobs for one picture must not run at the same time.
void SdlDrawer::MakeSurface(RasterJob& job, const PictureCache& cache) {
    Rasters& r = *job.rasters;
    if (!r.read) {
        // Set before the read, so a file that cannot be read is not tried again for another size.
        // The SVG text is kept, and later sizes are made from memory.
        r.read = true;
        std::ifstream in(job.path, std::ios::binary);
        r.svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        r.content = PictureCache::Hash(r.svg);
    }
    if (r.svg.empty()) {
        job.error = "the file is empty or unreadable";
        return;
    }
    // A second start copies the pixels the first one made. A big picture
    // kept only at another size (the screen was laid out differently then,
    // or the first frame lays it out differently from the scene as built)
    // shows that one, sharp, rather than a preview, and is made at its own
    // size later; a stored size no larger than the preview is no better.
    PictureCache::Image stored;
    bool found = cache.Load(job.sprite, job.pixels, r.content, stored);
    if (!found && job.preview > 0)
        for (int size : cache.StoredSizes(job.sprite, job.pixels))
            if (size != job.pixels && size > job.preview && cache.Load(job.sprite, size, r.content, stored)) {
                // The job now carries the size it really has, so the surface is filed under that.
                // GetPicture then finds it as the nearest size and has the wanted one made later.
                job.pixels = size;
                found = true;
                break;
            }
    if (found) {
        // When this surface cannot be created, control falls through and the picture is rasterized
        // from its SVG.
        job.surface = SDL_CreateRGBSurfaceWithFormat(0, stored.width, stored.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (job.surface) {
            // Copied row by row because a surface's rows may be padded (its pitch), while the
            // stored pixels are packed at four bytes each.
            for (int y = 0; y < stored.height; ++y)
                std::memcpy(static_cast<Uint8*>(job.surface->pixels) + y * job.surface->pitch,
                            stored.rgba.data() + size_t(y) * size_t(stored.width) * 4, size_t(stored.width) * 4);
            DropOpaqueAlpha(job.surface);
            return;
        }
    }
    // No stored copy: a big picture's first showing is a small one, quick to make.
    const int pixels = job.preview > 0 ? job.preview : job.pixels;
    // Tells FinishJobs to file the result under the preview size and to ask for the full one. It
    // also keeps the small version out of the disk cache.
    job.previewMade = job.preview > 0;
    // Only the longer side is given; the zero lets SDL_image work out the other from the picture's
    // proportions. A 400 by 200 picture wanted at 100 asks for width 100 and comes out 100 by 50.
    int w = job.natural.x >= job.natural.y ? pixels : 0;
    int h = job.natural.x >= job.natural.y ? 0 : pixels;
    // The stream only borrows the SVG text, and the loader does not close it, so it is closed here
    // whether or not loading worked.
    SDL_RWops* rw = SDL_RWFromConstMem(r.svg.data(), int(r.svg.size()));
    SDL_Surface* made = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    // A fixed byte order, whatever the loader returned: the stored copies and the opaque test both
    // count on it.
    job.surface = made ? SDL_ConvertSurfaceFormat(made, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (made) SDL_FreeSurface(made);
    if (!job.surface) {
        job.error = IMG_GetError();
        return;
    }
    // Stored before DropOpaqueAlpha, which may replace the surface by one without alpha. An empty
    // folder name means nothing is kept on disk. A failed store is only noted here, as logging is
    // left to the drawing thread.
    if (!cache.folder().empty() && !job.previewMade) {
        stored.width = job.surface->w;
        stored.height = job.surface->h;
        stored.rgba.resize(size_t(stored.width) * size_t(stored.height) * 4);
        for (int y = 0; y < stored.height; ++y)
            std::memcpy(stored.rgba.data() + size_t(y) * size_t(stored.width) * 4,
                        static_cast<const Uint8*>(job.surface->pixels) + y * job.surface->pitch,
                        size_t(stored.width) * 4);
        job.storeFailed = !cache.Store(job.sprite, job.pixels, r.content, stored);
    }
    DropOpaqueAlpha(job.surface);
}

// The direct way, used when a picture is needed at once: both halves run on the drawing thread,
// which is held up until the texture exists.
SdlDrawer::Picture SdlDrawer::Rasterize(const std::string& sprite, Rasters& r, int pixels) {
    RasterJob job{sprite, Sprites::PathOf(sprite), Sprites::PixelSize(sprite), pixels, &r, nullptr, {}, false};
    MakeSurface(job, m_DiskCache);
    return FinishRaster(job);
}

// With `wait` it blocks until every background raster is in; without it, it takes those that are
// ready and leaves the others for a later frame.
void SdlDrawer::CollectFinished(bool wait) {
    bool arrived = false;
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        if (!wait && it->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        it->done.wait();
        RasterJob& job = it->job;
        Rasters& r = *job.rasters;
        r.pending = false;
        Picture pic = FinishRaster(job);
        // The same size may have been added by another path while this one was being made. A
        // second copy is then destroyed, so that a size appears once in the list.
        bool have = std::any_of(r.sizes.begin(), r.sizes.end(), [&](auto& e) { return e.first == job.pixels; });
        if ((pic.texture || pic.empty) && !have) {
            pic.lastUsed = m_Frame;
            r.sizes.emplace_back(job.pixels, pic);
            // Forgets the size that was settling. No real request is 0, since sizes start at
            // kMinPixels, so the next new size has to settle afresh.
            r.wanted = 0;
            arrived = true;
        } else if (pic.texture) {
            SDL_DestroyTexture(pic.texture);
        }
        it = m_Pending.erase(it);
    }
    // A backdrop drawn with stand-ins is drawn again with what came in, and
    // fades over from the one shown so far (a fade under way goes on from
    // where it is, to the newer backdrop).
    if (arrived && m_BackdropProvisional && m_Backdrop) {
        if (!m_FadeFrom) {
            m_FadeFrom = m_Backdrop;
            m_FadeStart = m_Frame;
        } else {
            SDL_DestroyTexture(m_Backdrop);
        }
        // Without a texture DrawBackdrop has to draw a new one. m_LastKeys is left as it is, so an
        // unchanged scene still counts as stable and is redrawn in this same frame.
        m_Backdrop = nullptr;
        m_BackdropKeys.clear();
        m_BackdropProvisional = false;
    }
}

// The pixels a picture item is drawn at (its longer side), or 0 when it is
// no picture or shows nothing on screen.
float SdlDrawer::DrawnPixels(const DrawItem& d, int screenH) {
    // Has to agree with what DrawItemNow and DrawSprite skip; otherwise pictures would be prepared
    // that nobody draws, or be left to hold up the drawing.
    if (d.sprite.empty() || ToByte(d.color.a) == 0) return 0;
    Vector2 s;
    float ppu = 0;
    if (d.kind == DrawKind::Sprite && PlaceWorldItem(d, screenH, &s, &ppu)) {
        float w = d.size.x * ppu, h = d.size.y * ppu;
        // Half the diagonal, the farthest a corner gets from the centre at any rotation. An item
        // of 60 by 80 pixels has a reach of 50.
        float reach = std::sqrt(w * w + h * h) / 2;
        if ((w < 0.5f && h < 0.5f) || s.x + reach < 0 || s.y + reach < 0 || s.x - reach > Screen::width ||
            s.y - reach > screenH)
            return 0;
        return std::max(w, h);
    }
    if (d.kind == DrawKind::UIImage) return PlaceUIImage(d, screenH).pixels;
    return 0;
}

// The jobs for the pictures of `items` that `pictures` holds nothing of yet
// (one per picture), with a big picture's preview asked for when
// `previewArea` > 0.
void SdlDrawer::CollectJobs(const std::vector<DrawItem>& items, int screenH, long long previewArea,
                            std::unordered_map<std::string, Rasters>& pictures, std::vector<RasterJob>& jobs) {
    for (const DrawItem& d : items) {
        const float pixels = DrawnPixels(d, screenH);
        if (pixels <= 0) continue;
        auto it = pictures.find(d.sprite);
        // A picture held at any size is left to GetPicture, which borrows that size while the
        // right one is made.
        if (it != pictures.end() && (it->second.missing || it->second.pending || !it->second.sizes.empty())) continue;
        // The first visible item that uses a picture decides the size it is made at.
        if (std::any_of(jobs.begin(), jobs.end(), [&](const RasterJob& j) { return j.sprite == d.sprite; })) continue;
        if (!Sprites::Exists(d.sprite)) continue;  // GetPicture reports it
        // The jobs keep pointers to these entries. That works because an unordered_map does not
        // move its elements when it grows.
        if (it == pictures.end()) it = pictures.emplace(d.sprite, Rasters{}).first;
        int want = std::clamp(int(std::lround(pixels)), kMinPixels, kMaxPixels);
        Vector2 natural = Sprites::PixelSize(d.sprite);
        jobs.push_back(RasterJob{d.sprite, Sprites::PathOf(d.sprite), natural, want, &it->second, nullptr, {}, false});
        // The area it covers, from its longer side and its proportions.
        double longer = std::max(natural.x, natural.y), shorter = std::min(natural.x, natural.y);
        // The shorter side is scaled along with the longer: a 400 by 200 picture wanted at 1000
        // covers 1000 * 1000 * 200 / 400 = 500000 pixels. Only an area above the limit gets a
        // preview.
        double area = longer > 0 ? double(want) * double(want) * shorter / longer : 0;
        if (previewArea > 0 && area > double(previewArea))
            jobs.back().preview = std::max(kMinPixels, want / kPreviewDivisor);
    }
}

// Returns when every job is done, with the calling thread doing its share. The list must not be
// empty, because the helper count subtracts one from its size.
void SdlDrawer::MakeSurfaces(std::vector<RasterJob>& jobs, const PictureCache& cache) {
    // The longest first, so that no thread is left making a big picture
    // after the others are done: a preview (a big picture's parse) before
    // the rest, the rest by the area they cover.
    auto cost = [](const RasterJob& j) {
        return j.preview > 0 ? std::numeric_limits<long long>::max() : (long long)j.pixels * j.pixels;
    };
    std::stable_sort(jobs.begin(), jobs.end(),
                     [&](const RasterJob& a, const RasterJob& b) { return cost(a) > cost(b); });
    std::atomic<size_t> next{0};
    auto work = [&jobs, &next, &cache] {
        // Each index is handed out once, so a job belongs to a single thread and needs no lock.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) MakeSurface(jobs[i], cache);
    };
    // At most four threads in all, the caller included: 10 jobs on 8 processors start 3 helpers, 3
    // jobs start 2. hardware_concurrency may return 0 when it does not know; that counts as one
    // processor and starts none.
    size_t helpers = std::min<size_t>(jobs.size() - 1,
                                      std::max(1u, std::min(4u, std::thread::hardware_concurrency())) - 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

// The drawing thread's half of MakeSurfaces: surfaces become textures and are filed in the picture
// entries the jobs point to.
void SdlDrawer::FinishJobs(std::vector<RasterJob>& jobs) {
    for (RasterJob& job : jobs) {
        Picture pic = FinishRaster(job);
        if (!pic.texture && !pic.empty) {
            // From now on GetPicture answers null at once and a placeholder is drawn. An invisible
            // picture has no texture either, but counts as made.
            job.rasters->missing = true;
            continue;
        }
        pic.lastUsed = m_Frame;
        if (!job.previewMade) {
            job.rasters->sizes.emplace_back(job.pixels, pic);
            continue;
        }
        // The preview stands in while the full size is made. That size is
        // asked for from the next frame on: making it takes many times the
        // preview's time, which this frame, the first of a new screen,
        // should not have to share a busy machine's processors with.
        job.rasters->sizes.emplace_back(job.preview, pic);
        job.rasters->wanted = job.pixels;
        // GetPicture starts a size only when it was first wanted in an earlier frame, so this
        // frame draws the preview and the next one can start the full size.
        job.rasters->wantedSince = m_Frame;
    }
    jobs.clear();
}

// Pictures begun before a drawer exists. The jobs point into `pictures`, and the disk cache is its
// own, so the work needs neither a drawer nor a renderer. Prefetch moves the results over;
// whatever is left is freed here.
struct SdlDrawer::EarlyPictures {
    std::unordered_map<std::string, Rasters> pictures;
    std::vector<RasterJob> jobs;
    PictureCache cache{PictureCache::DefaultFolder()};
    std::future<void> done;
    // Never taken in (the drawer was made for review frames, or the start failed).
    ~EarlyPictures() {
        // The task works on these members through a plain pointer, so they must not go before it
        // ends. The future is not valid when no task was started.
        if (done.valid()) done.wait();
        for (RasterJob& job : jobs)
            if (job.surface) SDL_FreeSurface(job.surface);
    }
};

std::shared_ptr<SdlDrawer::EarlyPictures> SdlDrawer::StartEarly(const std::vector<DrawItem>& items, int screenH,
                                                                long long previewArea) {
    auto early = std::make_shared<EarlyPictures>();
    CollectJobs(items, screenH, previewArea, early->pictures, early->jobs);
    // With nothing to make there is no task, and TakeEarly accepts the null.
    if (early->jobs.empty()) return nullptr;
    EarlyPictures* e = early.get();
    early->done = std::async(std::launch::async, [e] { MakeSurfaces(e->jobs, e->cache); });
    return early;
}

void SdlDrawer::TakeEarly(std::shared_ptr<EarlyPictures> early) {
    if (!early) return;
    // Leaving drops this reference. When it is the last one, the destructor waits for the thread
    // and frees the surfaces.
    if (m_Synchronous) return;  // the same frames every run: made where they are drawn
    m_Early = std::move(early);
}

void SdlDrawer::Prefetch(const std::vector<DrawItem>& items) {
    // Pictures seen for the first time in this frame (every one, in the first
    // frame) are rasterized side by side on a few threads; the frame then
    // draws as usual, with all of them ready. Those begun before the first
    // frame are taken in first.
    if (m_Early) {
        m_Early->done.wait();
        for (RasterJob& job : m_Early->jobs) {
            // The entry moves into the drawer's own map, so the job must be pointed at its new
            // place before FinishJobs uses it. If the drawer already holds the picture nothing is
            // moved, and the early result is thrown away.
            auto [it, made] = m_Pictures.try_emplace(job.sprite, std::move(m_Early->pictures[job.sprite]));
            if (!made) {
                if (job.surface) SDL_FreeSurface(job.surface);
                job.surface = nullptr;
                job.error.clear();
                job.rasters = nullptr;
                continue;
            }
            job.rasters = &it->second;
        }
        std::erase_if(m_Early->jobs, [](const RasterJob& j) { return j.rasters == nullptr; });
        // The scene's first update may have laid a big picture out at
        // another size: its full size is made at the size drawn now.
        for (RasterJob& job : m_Early->jobs) {
            if (!job.previewMade) continue;
            for (const DrawItem& d : items)
                if (d.sprite == job.sprite) {
                    // Only the size to ask for later changes; the preview itself is filed under
                    // its own size. If the first item with this picture is not visible now, the
                    // earlier size stands.
                    if (float pixels = DrawnPixels(d, m_ScreenH); pixels > 0)
                        job.pixels = std::clamp(int(std::lround(pixels)), kMinPixels, kMaxPixels);
                    break;
                }
        }
        FinishJobs(m_Early->jobs);
        m_Early.reset();
    }
    m_Jobs.clear();
    CollectJobs(items, m_ScreenH, m_Synchronous ? 0 : m_PreviewArea, m_Pictures, m_Jobs);
    // One picture is made where it is drawn (unless it is to be previewed).
    if (m_Jobs.empty() || (m_Jobs.size() == 1 && m_Jobs[0].preview == 0)) {
        m_Jobs.clear();
        return;
    }
    MakeSurfaces(m_Jobs, m_DiskCache);
    FinishJobs(m_Jobs);
}

void SdlDrawer::StartRaster(const std::string& sprite, Rasters& r, int pixels) {
    // One background raster per picture at a time. A different size asked for meanwhile is not
    // queued: GetPicture asks again in later frames while the picture is shown.
    if (r.pending) return;
    r.pending = true;
    PendingRaster& p = m_Pending.emplace_back();
    p.job = RasterJob{sprite, Sprites::PathOf(sprite), Sprites::PixelSize(sprite), pixels, &r, nullptr, {}, false};
    // The task holds plain pointers to the job and the disk cache, so the job must keep its
    // address in m_Pending, also when others are added or erased, until `done` is ready.
    RasterJob* job = &p.job;
    const PictureCache* cache = &m_DiskCache;
    p.done = std::async(std::launch::async, [job, cache] { MakeSurface(*job, *cache); });
}

// Marks a borrowed size as used, so it is not evicted while it stands in, and raises the flag that
// makes DrawBackdrop treat its texture as provisional. Null passes through and ends in a
// placeholder.
SdlDrawer::Picture* SdlDrawer::StandIn(Picture* nearest) {
    if (nearest) {
        nearest->lastUsed = m_Frame;
        m_StandInShown = true;
    }
    return nearest;
}

// Has three outcomes: a texture; no texture but `empty` set, for a picture with nothing to see; or
// neither, when the picture could not be made. Callers have to tell the last two apart. Runs on
// the drawing thread.
SdlDrawer::Picture SdlDrawer::FinishRaster(RasterJob& job) {
    Picture pic;
    // The insertion succeeds only the first time, so each message is logged once however often the
    // trouble recurs.
    if (job.storeFailed && m_Reported.insert("picture cache").second)
        Log::Info("draw: cannot keep rasterized pictures in " + m_DiskCache.folder() +
                  "; every start rasterizes them again");
    SDL_Surface* surface = job.surface;
    // The surface is taken out of the job, so that no destructor frees it a second time.
    job.surface = nullptr;
    if (!surface) {
        if (m_Reported.insert("picture:" + job.sprite).second)
            Log::Warning("draw: cannot read picture '" + job.sprite + "' from " + job.path + ": " + job.error +
                         "; drawing a placeholder");
        return pic;
    }
    pic.w = surface->w;
    pic.h = surface->h;
    // A picture with nothing visible (the `blank` under a candy) is never drawn.
    const SDL_PixelFormat* f = surface->format;
    // Only a surface with an alpha channel can be invisible; one made opaque by DropOpaqueAlpha
    // skips the scan. The scan stops at the first pixel with any alpha, so ordinary pictures cost
    // little.
    if (f->BytesPerPixel == 4 && f->Amask != 0 && SDL_LockSurface(surface) == 0) {
        bool visible = false;
        for (int y = 0; y < surface->h && !visible; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              y * surface->pitch);
            for (int x = 0; x < surface->w; ++x)
                if (row[x] & f->Amask) {
                    visible = true;
                    break;
                }
        }
        SDL_UnlockSurface(surface);
        pic.empty = !visible;
    }
    if (pic.empty) {
        SDL_FreeSurface(surface);
        return pic;
    }
    pic.texture = FromSurface(m_Renderer, surface);
    return pic;
}

SdlDrawer::Picture* SdlDrawer::GetPicture(const std::string& sprite, float pixels) {
    const int want = std::clamp(int(std::lround(pixels)), kMinPixels, kMaxPixels);
    auto it = m_Pictures.find(sprite);
    if (it == m_Pictures.end()) it = m_Pictures.emplace(sprite, Rasters{}).first;
    Rasters& r = it->second;
    if (r.missing) return nullptr;
    // The exact size, else the nearest made: the smallest larger one (drawn
    // a little smaller), else the largest.
    Picture* nearest = nullptr;
    int nearestSize = 0;
    for (auto& [size, pic] : r.sizes) {
        if (size == want) {
            pic.lastUsed = m_Frame;
            return &pic;
        }
        // Wanting 100 with 40, 80, 150 and 300 made: 80 beats 40, 150 beats 80 because it is large
        // enough, and 300 loses to 150. Shrinking a little looks better than stretching.
        bool better = !nearest || (size > want ? (nearestSize < want || size < nearestSize)
                                               : (nearestSize < want && size > nearestSize));
        if (better) {
            nearest = &pic;
            nearestSize = size;
        }
    }
    // A size asked for in two frames running has settled: rasterize it. One
    // that changes every frame (a scale tween) borrows the nearest meanwhile.
    bool settled = !nearest || (r.wanted == want && r.wantedSince < m_Frame);
    if (!settled) {
        if (r.wanted != want) {
            r.wanted = want;
            r.wantedSince = m_Frame;
        }
        return StandIn(nearest);
    }
    if (!Sprites::Exists(sprite)) {
        if (m_Reported.insert("picture:" + sprite).second)
            Log::Warning("draw: missing picture '" + sprite + "' (" + Sprites::PathOf(sprite) +
                         " not found); drawing a placeholder");
        // Remembered, so the file is not looked for in every frame.
        r.missing = true;
        return nullptr;
    }
    // As long as something can be shown, the new size is made in the background and the frame is
    // not held up. In synchronous mode it is made right here, so that what is drawn does not
    // depend on thread timing.
    if (nearest && !m_Synchronous) {
        StartRaster(sprite, r, want);
        return StandIn(nearest);
    }
    Picture pic = Rasterize(sprite, r, want);
    if (!pic.texture && !pic.empty) {
        // A picture that failed at this size but exists at another goes on being shown at that
        // one; only a picture with no size at all becomes missing.
        if (!nearest) r.missing = true;
        return StandIn(nearest);
    }
    pic.lastUsed = m_Frame;
    r.wanted = 0;
    r.sizes.emplace_back(want, pic);
    return &r.sizes.back().second;
}

// The outline is a setting of the opened font, so each combination of size, weight and outline
// width has a font of its own.
TTF_Font* SdlDrawer::GetFont(int size, bool bold, int outline) {
    auto key = std::make_tuple(size, bold, outline);
    if (auto it = m_Fonts.find(key); it != m_Fonts.end()) return it->second;
    const std::string& path = bold ? m_FontPaths.bold : m_FontPaths.regular;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    // A bold font that will not open is replaced by the regular one, so the text still appears.
    if (!f && bold) f = TTF_OpenFont(m_FontPaths.regular.c_str(), size);
    if (!f) {
        if (m_Reported.insert("font:" + path).second)
            Log::Error("text: cannot open font " + path + ": " + TTF_GetError() + "; text is not drawn");
    } else if (outline > 0) {
        TTF_SetFontOutline(f, outline);
    }
    // A failure is stored as null too, and is not tried again for every text in every frame.
    m_Fonts[key] = f;
    return f;
}

// Rendered in white, so that Tint can give one texture any colour. The alignment stays set on the
// font, so two threads must not render with one font at once. A wrap of 0 breaks lines only at
// line ends in the text.
SDL_Surface* SdlDrawer::RenderText(TTF_Font* f, const std::string& text, int align, int wrap) {
    TTF_SetFontWrappedAlign(f, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                            : TTF_WRAPPED_ALIGN_RIGHT);
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(std::max(0, wrap)));
}

SdlDrawer::Picture* SdlDrawer::GetText(const std::string& text, int size, bool bold, int outline, int wrap, int align) {
    // The view finds the text without copying the string; a key that owns its text is built only
    // on a miss. Wrap width and alignment share a number: 300 and 1 give 1201, which RenderTexts
    // splits again with % 4 and / 4.
    TextKeyView view{text, size, bold, outline, wrap * 4 + align};
    auto it = m_Texts.find(view);
    if (it == m_Texts.end()) {
        TextKey key{text, size, bold, outline, wrap * 4 + align};
        Picture pic;
        if (TTF_Font* f = GetFont(size, bold, outline)) {
            SDL_Surface* s = RenderText(f, text, align, wrap);
            if (s) {
                pic.w = s->w;
                pic.h = s->h;
            }
            pic.texture = FromSurface(m_Renderer, s);
        }
        // Stored even without a texture, so a text that cannot be rendered is not tried anew each
        // frame while it is being asked for.
        it = m_Texts.emplace(std::move(key), pic).first;
    }
    it->second.lastUsed = m_Frame;
    return it->second.texture ? &it->second : nullptr;
}

// Lists the texts this frame needs that are not cached. Fonts are opened here, on the drawing
// thread, because m_Fonts has no lock. The keys must match those GetText builds, or a text would
// be rendered here and then again when drawn.
void SdlDrawer::CollectTexts(const std::vector<DrawItem>& items) {
    // The same sizes, wrapping and outlines DrawTextBox asks for.
    m_TextJobs.clear();
    for (const DrawItem& d : items) {
        float fontPx = 0, width = 0;
        bool wrap = false;
        if (d.kind == DrawKind::UIText) {
            fontPx = d.fontSize;
            width = d.rectW;
            wrap = d.wrap;
        } else if (d.kind == DrawKind::Text && d.camera) {
            // Converts world units to pixels: with a screen 1080 high and an orthographic size of
            // 5, one unit is 108 pixels, and a font size of 0.5 becomes 54.
            fontPx = d.fontSize * float(Screen::height) / (2.f * d.camera->orthographicSize);
        } else {
            continue;
        }
        int size = int(std::lround(fontPx));
        if (size < 1 || d.text.empty()) continue;
        size = std::min(size, 512);
        const int wrapWidth = wrap && width > 1 ? int(width) : 0;
        const int layout = wrapWidth * 4 + Column(d.alignment);
        auto want = [&](int outline) {
            // Texts already cached or already listed are passed over, so two items with the same
            // text share one job.
            if (m_Texts.find(TextKeyView{d.text, size, d.bold, outline, layout}) != m_Texts.end()) return;
            for (const TextJob& j : m_TextJobs)
                if (j.key.View().Tie() == TextKeyView{d.text, size, d.bold, outline, layout}.Tie()) return;
            if (TTF_Font* f = GetFont(size, d.bold, outline))
                m_TextJobs.push_back(TextJob{TextKey{d.text, size, d.bold, outline, layout}, f, nullptr});
        };
        want(0);
        if (d.outlineColor.a > 0) want(std::max(1, size / 12));
    }
    // A text or two (a counting score and its outline) is made where it is
    // drawn; a new screen's worth is worth the threads.
    if (m_TextJobs.size() < 4) m_TextJobs.clear();
}

// Runs beside the drawing thread while that one prepares pictures. It touches only m_TextJobs and
// the fonts named in it, and both must be left alone until it has finished.
void SdlDrawer::RenderTexts() {
    if (m_TextJobs.empty()) return;
    // A font keeps its glyphs and its wrapping alignment to itself: each
    // thread takes the texts of whole fonts.
    std::stable_sort(m_TextJobs.begin(), m_TextJobs.end(),
                     [](const TextJob& a, const TextJob& b) { return std::less<TTF_Font*>()(a.font, b.font); });
    std::vector<size_t> groups;
    // Records where each font's run begins. Fonts A A B C C C give 0, 2, 3, and the total 6 added
    // after the loop closes the last run, so group g spans groups[g] to groups[g + 1].
    for (size_t i = 0; i < m_TextJobs.size(); ++i)
        if (i == 0 || m_TextJobs[i].font != m_TextJobs[i - 1].font) groups.push_back(i);
    groups.push_back(m_TextJobs.size());
    const size_t fonts = groups.size() - 1;
    std::atomic<size_t> next{0};
    auto work = [this, &next, &groups, fonts] {
        for (size_t g; (g = next.fetch_add(1)) < fonts;)
            for (size_t i = groups[g]; i < groups[g + 1]; ++i) {
                TextJob& j = m_TextJobs[i];
                j.surface = RenderText(j.font, j.key.text, j.key.wrap % 4, j.key.wrap / 4);
            }
    };
    // No more threads than fonts, and at most four including this one. The list is not empty here,
    // so there is at least one font and the subtraction cannot wrap.
    size_t helpers = std::min<size_t>(fonts - 1, std::max(1u, std::min(4u, std::thread::hardware_concurrency())) - 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

// Makes the textures on the drawing thread once the rendering is done. A text that failed gets an
// entry without a texture, just as GetText would store it.
void SdlDrawer::FinishTexts() {
    for (TextJob& j : m_TextJobs) {
        Picture pic;
        if (j.surface) {
            pic.w = j.surface->w;
            pic.h = j.surface->h;
        }
        pic.texture = FromSurface(m_Renderer, j.surface);
        pic.lastUsed = m_Frame;
        m_Texts.emplace(std::move(j.key), pic);
    }
    m_TextJobs.clear();
}

// A white dot that fades towards its rim, made on first use and tinted for each particle.
SDL_Texture* SdlDrawer::SoftDot() {
    if (m_Dot) return m_Dot;
    constexpr int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // 1 at the centre, 0 at the rim and in the corners. It is squared below for a softer
            // edge: halfway out, 0.5 gives an alpha of 63.
            float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, Uint8(a * a * 255));
        }
    m_Dot = FromSurface(m_Renderer, s);
    return m_Dot;
}

// The corners must go round the quad in order, as it is split into triangles 0-1-2 and 0-2-3.
// SDL_RenderGeometry ignores the texture's own tint, so the colour goes into the vertices. A null
// texture gives a plain fill.
void SdlDrawer::DrawTexturedQuad(SDL_Texture* tex, const Vector2 corners[4], const Vector2 uv[4], Color c) {
    SDL_Vertex v[4];
    SDL_Color col = ToSdl(c);
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{corners[i].x, corners[i].y}, col, {uv[i].x, uv[i].y}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_Renderer, tex, v, 4, idx, 6);
}

void SdlDrawer::DrawPlaceholder(Vector2 c, Vector2 size, float rotation, const std::string& sprite) {
    // Uses the same key as GetPicture and FinishRaster, so one picture gets one warning, whichever
    // of them finds the trouble.
    if (m_Reported.insert("picture:" + sprite).second)
        Log::Warning("draw: missing picture '" + sprite + "'; drawing a placeholder");
    // Positive rotation is anticlockwise, but with y pointing down this formula turns clockwise,
    // hence the minus. At 90 degrees the middle of the right edge ends up at the top.
    float rad = -rotation * Mathf::Deg2Rad;  // screen y points down
    float cs = std::cos(rad), sn = std::sin(rad);
    Vector2 half = size / 2;
    const Vector2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    Vector2 pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = {c.x + local[i].x * cs - local[i].y * sn, c.y + local[i].x * sn + local[i].y * cs};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    DrawTexturedQuad(nullptr, pts, uv, Color{1, 0, 1, 1});
}

// `s` is the item's centre in screen pixels with y down, and `ppu` the pixels per world unit.
void SdlDrawer::DrawSprite(const DrawItem& d, float ppu, Vector2 s) {
    float w = d.size.x * ppu, h = d.size.y * ppu;
    // Skipped only when both sides are under half a pixel; a long thin item is still drawn.
    if (w < 0.5f && h < 0.5f) return;
    float reach = std::sqrt(w * w + h * h) / 2;
    if (s.x + reach < 0 || s.y + reach < 0 || s.x - reach > Screen::width || s.y - reach > m_ScreenH) return;
    SDL_Texture* tex = nullptr;
    Picture* p = nullptr;
    if (d.sprite.empty()) {
        // A particle without a picture is a soft dot. A sprite without one leaves the texture null
        // and gets the placeholder.
        tex = d.kind == DrawKind::Particle ? SoftDot() : nullptr;
    } else if ((p = GetPicture(d.sprite, std::max(w, h)))) {
        if (p->empty) return;
        tex = p->texture;
    }
    if (!tex) {
        DrawPlaceholder(s, {w, h}, d.rotation, d.sprite);
        return;
    }
    Tint(tex, d.color);
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    // Whole turns are taken off, so a rotation of 720 counts as upright.
    float turn = std::fmod(d.rotation, 360.f);
    // Drawn at its own size and upright: a plain copy, pixel for pixel.
    if (p && flip == 0 && std::fabs(turn) < 0.01f && std::fabs(float(p->w) - w) <= 1.f &&
        std::fabs(float(p->h) - h) <= 1.f) {
        // Whole-pixel positions keep the copy from being filtered: a picture 100 wide centred at
        // 250.3 starts at 200, not at 200.3.
        SDL_Rect dst{int(std::lround(s.x - float(p->w) / 2)), int(std::lround(s.y - float(p->h) / 2)), p->w, p->h};
        SDL_RenderCopy(m_Renderer, tex, nullptr, &dst);
        return;
    }
    SDL_FRect dst{s.x - w / 2, s.y - h / 2, w, h};
    // SDL turns clockwise, so the sign changes. Without a given centre it turns about the middle
    // of the target.
    SDL_RenderCopyExF(m_Renderer, tex, nullptr, &dst, -d.rotation, nullptr, SDL_RendererFlip(flip));
}

void SdlDrawer::DrawLine(const DrawItem& d) {
    const Camera* cam = d.camera;
    Vector3 a3 = cam->WorldToScreenPoint(d.start), b3 = cam->WorldToScreenPoint(d.end);
    // The camera counts y from the bottom of the screen, SDL from the top.
    Vector2 a{a3.x, float(m_ScreenH) - a3.y}, b{b3.x, float(m_ScreenH) - b3.y};
    float ppu = float(Screen::height) / (2.f * cam->orthographicSize);
    float width = d.width * ppu;
    Vector2 dir = b - a;
    float len = dir.Length();
    // Also keeps the division by the length below away from zero.
    if (len < 0.01f || width <= 0) return;
    // Half the width at right angles to the line. From (0, 0) to (10, 0) with width 4 it is (0,
    // 2), which puts the corners 2 pixels to either side.
    Vector2 n{-dir.y / len * width / 2, dir.x / len * width / 2};
    const Vector2 pts[4] = {a + n, b + n, b - n, a - n};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Texture* tex = m_White;
    if (!d.sprite.empty()) {
        Picture* p = GetPicture(d.sprite, std::max(len, width));
        if (!p) {
            DrawPlaceholder((a + b) / 2, {len, width}, std::atan2(-dir.y, dir.x) * Mathf::Rad2Deg, d.sprite);
            return;
        }
        if (p->empty) return;
        tex = p->texture;
    }
    DrawTexturedQuad(tex, pts, uv, d.color);
}

void SdlDrawer::DrawTextBox(const DrawItem& d, float left, float top, float width, float height, float fontPx,
                            bool wrap) {
    int size = int(std::lround(fontPx));
    if (size < 1) return;
    size = std::min(size, 512);
    int col = Column(d.alignment), row = Row(d.alignment);
    int wrapWidth = wrap && width > 1 ? int(width) : 0;
    Picture* main = GetText(d.text, size, d.bold, 0, wrapWidth, col);
    if (!main) return;
    // Shares out the free space by column: a text 80 wide in a box 200 wide moves right by 0, 60
    // or 120. World text passes a box of size 0, so the same sum moves it by 0, half or all of its
    // own width and hangs it on its anchor.
    float x = left + (width - float(main->w)) * float(col) / 2;
    float y = top + (height - float(main->h)) * float(row) / 2;
    if (d.shadowColor.a > 0) {
        Tint(main->texture, d.shadowColor);
        // The shadow's offset has y pointing up, so it is subtracted. Shadow, outline and face are
        // drawn in that order, each covering the one before.
        SDL_FRect dst{x + d.shadowOffset.x, y - d.shadowOffset.y, float(main->w), float(main->h)};
        SDL_RenderCopyF(m_Renderer, main->texture, nullptr, &dst);
    }
    if (d.outlineColor.a > 0) {
        int outline = std::max(1, size / 12);
        // `main` is used again after this call may have added an entry, so m_Texts must not move
        // its entries when it grows.
        if (Picture* o = GetText(d.text, size, d.bold, outline, wrapWidth, col)) {
            Tint(o->texture, d.outlineColor);
            // The outlined text is larger by the outline on each side, so it starts that much
            // further up and left, and the face lands in its middle.
            SDL_FRect dst{x - float(outline), y - float(outline), float(o->w), float(o->h)};
            SDL_RenderCopyF(m_Renderer, o->texture, nullptr, &dst);
        }
    }
    Tint(main->texture, d.color);
    SDL_FRect dst{x, y, float(main->w), float(main->h)};
    SDL_RenderCopyF(m_Renderer, main->texture, nullptr, &dst);
}

void SdlDrawer::DrawWorldText(const DrawItem& d, float ppu, Vector2 s) {
    // The anchor point is the text's corner, edge or centre named by the alignment.
    DrawTextBox(d, s.x, s.y, 0, 0, d.fontSize * ppu, false);
}

void SdlDrawer::DrawUIText(const DrawItem& d) {
    // UI boxes are measured from the bottom of the screen: at a height of 1080, a box at 100 that
    // is 50 high has its top at 930.
    float top = float(m_ScreenH) - (d.rectY + d.rectH);
    DrawTextBox(d, d.rectX, top, d.rectW, d.rectH, d.fontSize, d.wrap);
}

// Draws the swept part as a fan of triangles round the centre. The vertex and index lists are
// members, so their memory is reused from frame to frame.
void SdlDrawer::DrawRadialFill(SDL_Texture* tex, float x, float y, float w, float h, const DrawItem& d) {
    const float hw = w / 2, hh = h / 2;
    const float cx = x + hw, cy = y + hh;
    const RadialFill fill = SweepUIImage(d, w, h);
    SDL_Color col = ToSdl(d.color);
    std::vector<SDL_Vertex>& v = m_FillVertices;
    v.clear();
    v.push_back(SDL_Vertex{{cx, cy}, col, {0.5f, 0.5f}});
    for (int i = 0; i < fill.count; ++i) {
        const Vector2 p = fill.points[i];
        // The points are relative to the centre with y up, so y is flipped for both screen and
        // texture. In a box of 200 by 100 the point (100, 50) is the upper right corner, with
        // texture coordinates (1, 0).
        v.push_back(SDL_Vertex{{cx + p.x, cy - p.y}, col, {(p.x + hw) / w, (hh - p.y) / h}});
    }
    std::vector<int>& idx = m_FillIndices;
    idx.clear();
    // Each pair of neighbouring rim points makes a triangle with the centre: three points after it
    // give 0-1-2 and 0-2-3.
    for (int i = 1; i + 1 < int(v.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    SDL_RenderGeometry(m_Renderer, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

// Draws a UI image in one of four ways, tried in this order: a radial fill, a linear fill, one
// plain copy, or nine pieces. A partly filled image therefore never reaches the slicing.
void SdlDrawer::DrawUIImage(const DrawItem& d) {
    const UIImageBox box = PlaceUIImage(d, m_ScreenH);
    const float x = box.x, y = box.y, w = box.w, h = box.h;
    SDL_Texture* tex = m_White;
    int tw = 1, th = 1;
    if (!d.sprite.empty()) {
        Picture* p = GetPicture(d.sprite, box.pixels);
        if (!p) {
            DrawPlaceholder({x + w / 2, y + h / 2}, {w, h}, 0, d.sprite);
            return;
        }
        if (p->empty) return;
        tex = p->texture;
        tw = p->w;
        th = p->h;
    }
    Tint(tex, d.color);
    if (d.fillAmount < 1) {
        if (d.fillMethod == int(UIImage::FillMethod::Radial360)) {
            DrawRadialFill(tex, x, y, w, h, d);
            return;
        }
        const LinearFill fill = FillUIImage(d, box);
        SDL_Rect src;
        fill.SourcePixels(tw, th, &src.x, &src.y, &src.w, &src.h);
        SDL_FRect dst{fill.x, fill.y, fill.w, fill.h};
        SDL_RenderCopyF(m_Renderer, tex, &src, &dst);
        return;
    }
    if (!box.sliced || d.sprite.empty()) {
        if (!d.sprite.empty() && std::fabs(float(tw) - w) <= 1.f && std::fabs(float(th) - h) <= 1.f) {
            // At its own size: a plain copy, pixel for pixel.
            SDL_Rect dst{int(std::lround(x + (w - float(tw)) / 2)), int(std::lround(y + (h - float(th)) / 2)), tw, th};
            SDL_RenderCopy(m_Renderer, tex, nullptr, &dst);
            return;
        }
        SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(m_Renderer, tex, nullptr, &dst);
        return;
    }
    // Nine pieces; the picture's borders in texture pixels, the texture being
    // the picture rasterized at its size on the canvas.
    const NineSlice slice = SliceUIImage(d, box);
    // Borders are given in the picture's natural pixels: with a natural width of 200 and a texture
    // 100 wide, a border of 20 becomes 10. One factor serves both directions because rasterizing
    // keeps the proportions.
    const float toTex = box.natural.x > 0 ? float(tw) / box.natural.x : 1.f;
    const float sL = slice.left * toTex, sR = slice.right * toTex;
    const float sT = slice.top * toTex, sB = slice.bottom * toTex;
    // The cuts along each side of the texture: 100 wide with borders of 10 gives 0, 10, 90, 100.
    const int ix[4] = {0, int(std::lround(sL)), int(std::lround(float(tw) - sR)), tw};
    const int iy[4] = {0, int(std::lround(sT)), int(std::lround(float(th) - sB)), th};
    int dx[4], dy[4];
    for (int i = 0; i < 4; ++i) {
        // Whole-pixel edges shared by neighbouring pieces, so there is neither a gap nor an
        // overlap between them.
        dx[i] = int(slice.x[i]);
        dy[i] = int(slice.y[i]);
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            SDL_Rect src{ix[c], iy[r], ix[c + 1] - ix[c], iy[r + 1] - iy[r]};
            SDL_Rect dst{dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r]};
            // A missing border, or borders wider than the box, leaves pieces with no size or a
            // negative one.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopy(m_Renderer, tex, &src, &dst);
        }
}

// Called every 60 frames, so entries can outlive their limit a little: a picture last used in
// frame 100 is still kept at 660 and goes at 720.
void SdlDrawer::EvictOld() {
    for (auto it = m_Pictures.begin(); it != m_Pictures.end();) {
        auto& sizes = it->second.sizes;
        std::erase_if(sizes, [this](auto& entry) {
            if (m_Frame - entry.second.lastUsed <= kPictureKeepFrames) return false;
            if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
            return true;
        });
        // A missing picture keeps its entry so that it is not searched for again, and a pending
        // one because its background job writes into it. Any other loses its SVG text as well and
        // is read afresh next time.
        if (sizes.empty() && !it->second.missing && !it->second.pending)
            it = m_Pictures.erase(it);
        else
            ++it;
    }
    for (auto it = m_Texts.begin(); it != m_Texts.end();) {
        if (m_Frame - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_Texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Numbers names in the order they first appear, so backdrop keys can compare integers. A number
// has to keep its meaning while keys from earlier frames are still compared.
int SdlDrawer::SpriteId(const std::string& sprite) {
    auto it = m_SpriteIds.find(sprite);
    if (it == m_SpriteIds.end()) it = m_SpriteIds.emplace(sprite, int(m_SpriteIds.size())).first;
    return it->second;
}

// Returns how many leading items it has put on screen. 0 means it drew nothing, and the caller has
// to clear the screen and draw every item itself.
size_t SdlDrawer::DrawBackdrop(const std::vector<DrawItem>& items) {
    size_t n = 0;
    // Only the unbroken run at the front qualifies: a static item behind a moving one in the list
    // has to be painted over it.
    while (n < items.size() && items[n].staticLayer &&
           ((items[n].kind == DrawKind::Sprite && items[n].camera) || items[n].kind == DrawKind::UIImage))
        ++n;
    if (n == 0) return 0;
    Color bg = Camera::main && Camera::main->clearColor ? Camera::main->backgroundColor : Color{0, 0, 0, 1};
    m_FrameKeys.clear();
    // The first key stands for the screen size and the clear colour, so a change of either redraws
    // the backdrop. No item is compared with it by mistake, as its kind is -1.
    m_FrameKeys.push_back({-1, 0, 0, 0, float(Screen::width), float(m_ScreenH), 0, 0, 0});
    m_FrameKeys.back().color = (Uint32(ToByte(bg.r)) << 16) | (Uint32(ToByte(bg.g)) << 8) | ToByte(bg.b);
    for (size_t i = 0; i < n; ++i) {
        const DrawItem& d = items[i];
        BackdropKey k{int(d.kind),
                      SpriteId(d.sprite),
                      0,
                      0,
                      0,
                      0,
                      d.rotation,
                      0,
                      (d.flipX ? 1 : 0) | (d.flipY ? 2 : 0) | (d.preserveAspect ? 4 : 0)};
        SDL_Color c = ToSdl(d.color);
        k.color = (Uint32(c.r) << 24) | (Uint32(c.g) << 16) | (Uint32(c.b) << 8) | c.a;
        if (d.kind == DrawKind::Sprite) {
            // World items are keyed by where they land on screen, so a camera that moves or zooms
            // counts as a change.
            Vector3 s = d.camera->WorldToScreenPoint(d.position);
            float ppu = float(Screen::height) / (2.f * d.camera->orthographicSize);
            k.x = s.x, k.y = s.y, k.w = d.size.x * ppu, k.h = d.size.y * ppu;
        } else {
            k.x = d.rectX, k.y = d.rectY, k.w = d.rectW, k.h = d.rectH;
            // UI images are drawn without rotation, so that field carries their fill: method 1,
            // origin 1, clockwise and half full give (8 + 2 + 1) * 10 + 0.5 = 110.5.
            k.rotation = d.fillAmount + float(d.fillMethod * 8 + d.fillOrigin * 2 + (d.fillClockwise ? 1 : 0)) * 10.f;
            // Shifted past the three bits that hold the flips and the kept aspect.
            k.flags |= int(d.borderLeft + d.borderRight * 3 + d.borderTop * 7 + d.borderBottom * 11) << 3;
        }
        m_FrameKeys.push_back(k);
    }
    const bool cached = m_Backdrop && m_FrameKeys == m_BackdropKeys;
    if (!cached) {
        // A backdrop that changes every frame (a fade, a slide) is drawn
        // directly; it is cached once it holds still for two frames. While
        // pictures are still being made it is cached at once: what it shows
        // now with stand-ins is what the sharp one fades over from, however
        // soon that arrives.
        bool stable = m_FrameKeys == m_LastKeys;
        // m_LastKeys now holds this frame's keys, and the old list's memory is reused for the next
        // frame.
        std::swap(m_LastKeys, m_FrameKeys);
        if (!stable && m_Pending.empty()) {
            DropFade();  // the items themselves change: drawn as they are
            return 0;
        }
        int w = Screen::width, h = m_ScreenH;
        // The picture being faded from has the old screen size and would be stretched, so the fade
        // ends.
        if (m_FadeFrom && (w != m_BackdropW || h != m_BackdropH)) DropFade();
        if (!m_Backdrop || w != m_BackdropW || h != m_BackdropH) {
            if (m_Backdrop) SDL_DestroyTexture(m_Backdrop);
            m_Backdrop = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            m_BackdropW = w;
            m_BackdropH = h;
            m_BackdropKeys.clear();
        }
        if (!m_Backdrop || SDL_SetRenderTarget(m_Renderer, m_Backdrop) != 0) {
            if (m_Reported.insert("backdrop").second)
                Log::Info(std::string("draw: no cached backdrop on this renderer (") + SDL_GetError() + ")");
            // Returning 0 here makes DrawFrame draw the items directly, so a renderer without
            // target textures still shows everything, only without the cache.
            DropFade();
            return 0;
        }
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_Renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
        SDL_RenderClear(m_Renderer);
        m_StandInShown = false;
        for (size_t i = 0; i < n; ++i) DrawItemNow(items[i]);
        m_BackdropProvisional = m_StandInShown;
        // Drawing has to go back to the screen before the backdrop is copied there.
        SDL_SetRenderTarget(m_Renderer, nullptr);
        m_BackdropKeys = m_LastKeys;
        ++m_BackdropRedraws;
    }
    // The backdrop is opaque and covers the screen, so it is copied without blending. Set every
    // frame, because a fade leaves both settings changed.
    SDL_SetTextureBlendMode(m_Backdrop, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(m_Backdrop, 255);
    if (m_FadeFrom) {
        // The backdrop drawn with stand-ins shows through the new one, less each frame.
        long long step = m_Frame - m_FadeStart;
        if (step >= kFadeFrames) {
            DropFade();
        } else {
            SDL_SetTextureBlendMode(m_FadeFrom, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(m_Renderer, m_FadeFrom, nullptr, nullptr);
            SDL_SetTextureBlendMode(m_Backdrop, SDL_BLENDMODE_BLEND);
            // Rises with each frame: 1 at the first step, so the old backdrop still shows, about
            // 127 halfway, and full once the old one is dropped.
            SDL_SetTextureAlphaMod(m_Backdrop, Uint8(std::max<long long>(1, step * 255 / kFadeFrames)));
        }
    }
    SDL_RenderCopy(m_Renderer, m_Backdrop, nullptr, nullptr);
    return n;
}

void SdlDrawer::DropFade() {
    if (m_FadeFrom) SDL_DestroyTexture(m_FadeFrom);
    // The null pointer is what ends the fade; DrawBackdrop and CollectFinished go by it.
    m_FadeFrom = nullptr;
}

// Draws to whatever target is set, which is the backdrop texture when called from DrawBackdrop and
// the screen when called from DrawFrame.
void SdlDrawer::DrawItemNow(const DrawItem& d) {
    // Fully transparent: nothing to draw (text may still show its outline).
    if (d.kind != DrawKind::UIText && d.kind != DrawKind::Text && ToByte(d.color.a) == 0) return;
    switch (d.kind) {
        case DrawKind::Sprite:
        case DrawKind::Particle:
        case DrawKind::Text: {
            Vector2 at;
            float ppu = 0;
            // False means the item has no place on screen, and it is left out.
            if (!PlaceWorldItem(d, m_ScreenH, &at, &ppu)) break;
            if (d.kind == DrawKind::Text)
                DrawWorldText(d, ppu, at);
            else
                DrawSprite(d, ppu, at);
            break;
        }
        case DrawKind::Line:
            if (d.camera) DrawLine(d);
            break;
        case DrawKind::UIImage: DrawUIImage(d); break;
        case DrawKind::UIText: DrawUIText(d); break;
    }
}

// Draws one frame in a fixed order but does not present it; that is left to the caller. The steps
// depend on each other: finished rasters first, then texts and pictures made ready, then the
// backdrop, then the items above it.
void SdlDrawer::DrawFrame(const std::vector<DrawItem>& items) {
    ++m_Frame;
    m_ScreenH = Screen::height;
    // Comes before all drawing, so that a picture just finished is used in this frame and a
    // provisional backdrop is replaced in it.
    CollectFinished(false);
    const bool firstFrame = m_Frame == 1;
    // A new screen's texts are rendered on threads of their own while its
    // pictures are made.
    CollectTexts(items);
    std::future<void> texts;
    // From here to the wait below, the drawing thread must not touch m_TextJobs or any font;
    // Prefetch deals only with pictures.
    if (!m_TextJobs.empty()) texts = std::async(std::launch::async, [this] { RenderTexts(); });
    Prefetch(items);
    if (firstFrame) StartupTrace::Mark("first frame: pictures made");
    if (texts.valid()) texts.wait();
    // Has to follow the wait, as it reads the surfaces that thread made, and come before the
    // drawing, which then finds these texts cached.
    FinishTexts();
    if (firstFrame) StartupTrace::Mark("first frame: texts made");
    size_t first = DrawBackdrop(items);
    if (first == 0) {
        Color bg = Camera::main && Camera::main->clearColor ? Camera::main->backgroundColor : Color{0, 0, 0, 1};
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_Renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
        SDL_RenderClear(m_Renderer);
    }
    // The backdrop already holds the items before `first`; with 0 the whole list is drawn over the
    // cleared screen.
    for (size_t i = first; i < items.size(); ++i) DrawItemNow(items[i]);
    if (firstFrame) StartupTrace::Mark("first frame: drawn");
    if (m_Frame % 60 == 0) EvictOld();
}
