/*
 * Turns a frame's draw list into one flat run of floats for the page, in the order of the items.
 * DrawFrame drops the string table if it has grown too large, Build fills m_Commands while Intern
 * numbers the picture paths and texts, and strings the page lacks are sent before the commands
 * that name them. Positions go out in canvas pixels with y down, while items come with y up, so
 * heights are turned over and angles change sign. Nothing separates one operation from the next: a
 * change to what is pushed has to be made in the Op list and library.js too. Outside the browser
 * only the lists are built.
 */
#include "platform/web/WebDrawer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/UI.h"

#if defined(__EMSCRIPTEN__)
extern "C" {
// library.js
void tapfall_web_strings(const char* const* strings, int first, int count);
void tapfall_web_draw(const float* commands, int count);
void tapfall_web_forget_strings();
}
#endif

namespace {
// Checked between frames, so one frame may go past it. Numbers travel as floats, which hold whole
// numbers exactly up to 16777216, far above this.
constexpr size_t kMaxStrings = 20000;  // texts change (scores, timers): start afresh now and then
}

// The number is the string's index in m_Strings, so entries may not be removed or reordered one by
// one: the page holds the same numbers.
int WebDrawer::Intern(const std::string& s) {
    auto it = m_Ids.find(s);
    if (it != m_Ids.end()) return it->second;
    int id = int(m_Strings.size());
    m_Strings.push_back(s);
    m_Ids.emplace(s, id);
    return id;
}

// Remembers the number by picture name, which saves working out the path at every draw. The
// numbers belong to the table of Intern, so both maps have to be cleared together.
int WebDrawer::SpriteId(const std::string& sprite) {
    // The page reads the picture's file itself: it is named by its path.
    auto it = m_SpriteIds.find(sprite);
    if (it != m_SpriteIds.end()) return it->second;
    int id = Intern(Sprites::PathOf(sprite));
    m_SpriteIds.emplace(sprite, id);
    return id;
}

void WebDrawer::Push(std::initializer_list<float> values) { m_Commands.insert(m_Commands.end(), values); }

void WebDrawer::PushColor(Color c) {
    Push({std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)});
}

void WebDrawer::Placeholder(Vector2 c, Vector2 size, float rotation, const std::string& sprite) {
    // Shared by the whole run: a missing picture is logged once, though its placeholder is drawn
    // every frame.
    static std::set<std::string> reported;
    if (reported.insert(sprite).second) Log::Warning("draw: missing picture '" + sprite + "'; drawing a placeholder");
    Push({float(kPlaceholder), c.x, c.y, size.x, size.y, -rotation * Mathf::Deg2Rad});
}

void WebDrawer::DrawSprite(const DrawItem& d, float ppu, Vector2 s) {
    float w = d.size.x * ppu, h = d.size.y * ppu;
    // Both sides must be under half a pixel; a long thin picture is still drawn.
    if (w < 0.5f && h < 0.5f) return;
    // Half the diagonal covers the picture at any rotation, so the test below needs no angle: 30
    // by 40 reaches 25 pixels from its centre.
    float reach = std::sqrt(w * w + h * h) / 2;
    if (s.x + reach < 0 || s.y + reach < 0 || s.x - reach > Screen::width || s.y - reach > m_ScreenH) return;
    // Without a picture name the item is a plain shape. These numbers are negative so that they
    // cannot meet an index from Intern.
    int sprite = d.kind == DrawKind::Particle ? kDot : kPlain;
    if (!d.sprite.empty()) {
        if (!Sprites::Exists(d.sprite)) return Placeholder(s, {w, h}, d.rotation, d.sprite);
        sprite = SpriteId(d.sprite);
    }
    Push({float(kPicture), float(sprite), std::max(w, h), s.x, s.y, w, h, -d.rotation * Mathf::Deg2Rad,
          d.flipX ? 1.f : 0.f, d.flipY ? 1.f : 0.f});
    PushColor(d.color);
}

void WebDrawer::DrawLine(const DrawItem& d) {
    const Camera* cam = d.camera;
    Vector3 a3 = cam->WorldToScreenPoint(d.start), b3 = cam->WorldToScreenPoint(d.end);
    Vector2 a{a3.x, float(m_ScreenH) - a3.y}, b{b3.x, float(m_ScreenH) - b3.y};
    // orthographicSize is half the height of the view in world units: 1080 pixels at size 5 give
    // 108 pixels to a unit.
    float ppu = float(Screen::height) / (2.f * cam->orthographicSize);
    float width = d.width * ppu;
    float len = (b - a).Length();
    if (len < 0.01f || width <= 0) return;
    int sprite = kPlain;
    if (!d.sprite.empty()) {
        // The ends are already in y-down pixels, so a.y - b.y gives the angle with y up again, the
        // form Placeholder expects before it turns the sign.
        if (!Sprites::Exists(d.sprite))
            return Placeholder((a + b) / 2, {len, width}, std::atan2(a.y - b.y, b.x - a.x) * Mathf::Rad2Deg, d.sprite);
        sprite = SpriteId(d.sprite);
    }
    Push({float(kLine), float(sprite), std::max(len, width), a.x, a.y, b.x, b.y, width});
    PushColor(d.color);
}

void WebDrawer::DrawTextBox(const DrawItem& d, float left, float top, float width, float height, float fontPx,
                            bool wrap) {
    // Whole pixels, at most 512. A size of 0.4 rounds to 0 and the text is skipped.
    float size = std::min(std::round(fontPx), 512.f);
    if (size < 1 || d.text.empty()) return;
    // The alignment counts through three rows of three: 5 gives column 2 of row 1.
    int col = int(d.alignment) % 3, row = int(d.alignment) / 3;
    // 0 tells the page not to wrap, which is also what world texts get, as they have no box.
    float wrapWidth = wrap && width > 1 ? std::floor(width) : 0;
    // A twelfth of the font size but at least one pixel: size 30 gives 2, size 20 gives 1. A fully
    // transparent outline gives 0.
    float outline = d.outlineColor.a > 0 ? std::max(1.f, std::floor(size / 12)) : 0;
    Push({float(kText), float(Intern(d.text)), left, top, width, height, size, d.bold ? 1.f : 0.f, float(col),
          float(row), wrapWidth});
    PushColor(d.color);
    Push({outline});
    PushColor(d.outlineColor);
    PushColor(d.shadowColor);
    Push({d.shadowOffset.x, d.shadowOffset.y});
}

void WebDrawer::DrawUIImage(const DrawItem& d) {
    const UIImageBox box = PlaceUIImage(d, m_ScreenH);
    const float x = box.x, y = box.y, w = box.w, h = box.h;
    if (w <= 0 || h <= 0) return;
    int sprite = kPlain;
    if (!d.sprite.empty()) {
        if (!Sprites::Exists(d.sprite)) return Placeholder({x + w / 2, y + h / 2}, {w, h}, 0, d.sprite);
        sprite = SpriteId(d.sprite);
    }
    const float px = box.pixels;
    // Source in fractions of the picture, target in pixels. Empty pieces are dropped here, so the
    // nine-slice loop need not treat a border of zero width as a special case.
    auto part = [&](float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh) {
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
        Push({float(kPart), float(sprite), px, sx, sy, sw, sh, dx, dy, dw, dh});
        PushColor(d.color);
    };
    // A partial fill is settled before slicing is looked at, so a sliced image that is partly
    // filled is not cut into nine pieces.
    if (d.fillAmount < 1) {
        if (d.fillAmount <= 0) return;
        if (d.fillMethod == int(UIImage::FillMethod::Radial360)) {
            // The clip polygon: the centre, then the outline of the sweep.
            const float cx = x + w / 2, cy = y + h / 2;
            const RadialFill fill = SweepUIImage(d, w, h);
            Push({float(kRadial), float(sprite), px, x, y, w, h});
            PushColor(d.color);
            // The count includes the centre, so a sweep of 5 points says 6. The page needs it to
            // find where the next operation begins.
            Push({float(fill.count + 1), cx, cy});
            // The sweep's points are relative to the centre with y up, hence the minus.
            for (int i = 0; i < fill.count; ++i) Push({cx + fill.points[i].x, cy - fill.points[i].y});
            return;
        }
        const LinearFill fill = FillUIImage(d, box);
        part(fill.srcX, fill.srcY, fill.srcW, fill.srcH, fill.x, fill.y, fill.w, fill.h);
        return;
    }
    if (!box.sliced || d.sprite.empty()) return part(0, 0, 1, 1, x, y, w, h);
    // Nine pieces; the picture's borders in fractions of its size.
    const NineSlice slice = SliceUIImage(d, box);
    // A picture 100 wide with borders of 20 and 30 is cut at 0, 0.2, 0.7 and 1.
    const float sL = slice.left / box.natural.x, sR = slice.right / box.natural.x;
    const float sT = slice.top / box.natural.y, sB = slice.bottom / box.natural.y;
    const float sx[4] = {0, sL, 1 - sR, 1};
    const float sy[4] = {0, sT, 1 - sB, 1};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            part(sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r], slice.x[c], slice.y[r],
                 slice.x[c + 1] - slice.x[c], slice.y[r + 1] - slice.y[r]);
}

void WebDrawer::Build(const std::vector<DrawItem>& items) {
    m_Commands.clear();
    m_ScreenH = Screen::height;
    // Without a main camera, or with one that does not clear to a colour, the frame starts from
    // opaque black.
    Color bg = Camera::main && Camera::main->clearColor ? Camera::main->backgroundColor : Color{0, 0, 0, 1};
    Push({float(kClear), bg.r, bg.g, bg.b});
    for (const DrawItem& d : items) {
        // Fully transparent: nothing to draw (text may still show its outline).
        if (d.kind != DrawKind::UIText && d.kind != DrawKind::Text && d.color.a * 255.f < 0.5f) continue;
        switch (d.kind) {
            case DrawKind::Sprite:
            case DrawKind::Particle:
            case DrawKind::Text: {
                Vector2 at;
                float ppu = 0;
                // An item that cannot be placed is left out; the break leaves the switch and the
                // loop goes on with the next one.
                if (!PlaceWorldItem(d, m_ScreenH, &at, &ppu)) break;
                if (d.kind == DrawKind::Text)
                    DrawTextBox(d, at.x, at.y, 0, 0, d.fontSize * ppu, false);
                else
                    DrawSprite(d, ppu, at);
                break;
            }
            case DrawKind::Line:
                if (d.camera) DrawLine(d);
                break;
            case DrawKind::UIImage: DrawUIImage(d); break;
            case DrawKind::UIText:
                // rectY is the lower edge with y up. On a screen 800 high, a box at 100 that is 50
                // high has its top at 650.
                DrawTextBox(d, d.rectX, float(m_ScreenH) - (d.rectY + d.rectH), d.rectW, d.rectH, d.fontSize, d.wrap);
                break;
        }
    }
}

void WebDrawer::DrawFrame(const std::vector<DrawItem>& items) {
    // This has to happen before Build, since commands already built would name numbers that no
    // longer exist. The page forgets its copy in the same step, or old and new numbers would mix.
    if (m_Strings.size() > kMaxStrings) {
        m_Strings.clear();
        m_Ids.clear();
        m_SpriteIds.clear();
        m_SentStrings = 0;
#if defined(__EMSCRIPTEN__)
        tapfall_web_forget_strings();
#endif
    }
    Build(items);
#if defined(__EMSCRIPTEN__)
    // Only the new tail is sent: with 3 sent and 5 known, strings 3 and 4 go out with 3 as the
    // first number. The pointers are taken after Build, when m_Strings no longer grows.
    if (m_SentStrings < m_Strings.size()) {
        std::vector<const char*> fresh;
        for (size_t i = m_SentStrings; i < m_Strings.size(); ++i) fresh.push_back(m_Strings[i].c_str());
        tapfall_web_strings(fresh.data(), int(m_SentStrings), int(fresh.size()));
        m_SentStrings = m_Strings.size();
    }
    tapfall_web_draw(m_Commands.data(), int(m_Commands.size()));
#endif
}
