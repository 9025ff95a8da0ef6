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
constexpr size_t kMaxStrings = 20000;  // texts change (scores, timers): start afresh now and then
}

int WebDrawer::Intern(const std::string& s) {
    auto it = m_Ids.find(s);
    if (it != m_Ids.end()) return it->second;
    int id = int(m_Strings.size());
    m_Strings.push_back(s);
    m_Ids.emplace(s, id);
    return id;
}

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
    static std::set<std::string> reported;
    if (reported.insert(sprite).second) Log::Warning("draw: missing picture '" + sprite + "'; drawing a placeholder");
    Push({float(kPlaceholder), c.x, c.y, size.x, size.y, -rotation * Mathf::Deg2Rad});
}

void WebDrawer::DrawSprite(const DrawItem& d, float ppu, Vector2 s) {
    float w = d.size.x * ppu, h = d.size.y * ppu;
    if (w < 0.5f && h < 0.5f) return;
    float reach = std::sqrt(w * w + h * h) / 2;
    if (s.x + reach < 0 || s.y + reach < 0 || s.x - reach > Screen::width || s.y - reach > m_ScreenH) return;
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
    float ppu = float(Screen::height) / (2.f * cam->orthographicSize);
    float width = d.width * ppu;
    float len = (b - a).Length();
    if (len < 0.01f || width <= 0) return;
    int sprite = kPlain;
    if (!d.sprite.empty()) {
        if (!Sprites::Exists(d.sprite))
            return Placeholder((a + b) / 2, {len, width}, std::atan2(a.y - b.y, b.x - a.x) * Mathf::Rad2Deg, d.sprite);
        sprite = SpriteId(d.sprite);
    }
    Push({float(kLine), float(sprite), std::max(len, width), a.x, a.y, b.x, b.y, width});
    PushColor(d.color);
}

void WebDrawer::DrawTextBox(const DrawItem& d, float left, float top, float width, float height, float fontPx,
                            bool wrap) {
    float size = std::min(std::round(fontPx), 512.f);
    if (size < 1 || d.text.empty()) return;
    int col = int(d.alignment) % 3, row = int(d.alignment) / 3;
    float wrapWidth = wrap && width > 1 ? std::floor(width) : 0;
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
    const bool sliced = box.sliced;
    const Vector2 natural = box.natural;
    if (w <= 0 || h <= 0) return;
    float canvasScale = d.canvas ? d.canvas->scaleFactor() : 1.f;
    int sprite = kPlain;
    if (!d.sprite.empty()) {
        if (!Sprites::Exists(d.sprite)) return Placeholder({x + w / 2, y + h / 2}, {w, h}, 0, d.sprite);
        sprite = SpriteId(d.sprite);
    }
    float px = sliced ? std::max(natural.x, natural.y) * canvasScale : std::max(w, h);
    auto part = [&](float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh) {
        if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
        Push({float(kPart), float(sprite), px, sx, sy, sw, sh, dx, dy, dw, dh});
        PushColor(d.color);
    };
    float f = d.fillAmount;
    if (f < 1) {
        if (f <= 0) return;
        if (d.fillMethod == int(UIImage::FillMethod::Radial360)) {
            // The clip polygon: the centre, the start, every corner inside the sweep, the end.
            float hw = w / 2, hh = h / 2, cx = x + hw, cy = y + hh;
            const float originAngles[4] = {270.f, 0.f, 90.f, 180.f};  // bottom, right, top, left (y up)
            float start = originAngles[std::clamp(d.fillOrigin, 0, 3)];
            float sweep = 360.f * f * (d.fillClockwise ? -1.f : 1.f);
            std::vector<float> angles{start}, corners;
            float cornerBase = std::atan2(hh, hw) * Mathf::Rad2Deg;
            for (float c : {cornerBase, 180 - cornerBase, 180 + cornerBase, 360 - cornerBase}) {
                float rel = std::fmod(c - start + 720.f, 360.f);
                float along = d.fillClockwise ? std::fmod(360.f - rel, 360.f) : rel;
                if (along > 0 && along < std::fabs(sweep)) corners.push_back(along);
            }
            std::sort(corners.begin(), corners.end());
            for (float a : corners) angles.push_back(start + (d.fillClockwise ? -a : a));
            angles.push_back(start + sweep);
            Push({float(kRadial), float(sprite), px, x, y, w, h});
            PushColor(d.color);
            Push({float(angles.size() + 1), cx, cy});
            for (float deg : angles) {
                float r = deg * Mathf::Deg2Rad, dx = std::cos(r), dy = std::sin(r);
                float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                                   std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
                Push({cx + dx * t, cy - dy * t});
            }
            return;
        }
        if (d.fillMethod == int(UIImage::FillMethod::Horizontal)) {
            float dw = w * f;
            if (d.fillOrigin == 1)
                part(1 - f, 0, f, 1, x + w - dw, y, dw, h);
            else
                part(0, 0, f, 1, x, y, dw, h);
        } else {
            float dh = h * f;
            if (d.fillOrigin == 0)  // from the bottom
                part(0, 1 - f, 1, f, x, y + h - dh, w, dh);
            else
                part(0, 0, 1, f, x, y, w, dh);
        }
        return;
    }
    if (!sliced || d.sprite.empty()) return part(0, 0, 1, 1, x, y, w, h);
    // Nine pieces: corners keep their size, edges stretch one way, the middle
    // both. The borders are canvas pixels; in the picture they are natural
    // pixels (borders / canvas scale).
    float sL = d.borderLeft / canvasScale / natural.x, sR = d.borderRight / canvasScale / natural.x;
    float sT = d.borderTop / canvasScale / natural.y, sB = d.borderBottom / canvasScale / natural.y;
    float dL = d.borderLeft, dR = d.borderRight, dT = d.borderTop, dB = d.borderBottom;
    if (dL + dR > w && dL + dR > 0) {
        float k = w / (dL + dR);
        dL *= k;
        dR *= k;
    }
    if (dT + dB > h && dT + dB > 0) {
        float k = h / (dT + dB);
        dT *= k;
        dB *= k;
    }
    const float sx[4] = {0, sL, 1 - sR, 1};
    const float sy[4] = {0, sT, 1 - sB, 1};
    // Whole-pixel edges shared by neighbouring pieces: no seams between them.
    const float dx[4] = {std::round(x), std::round(x + dL), std::round(x + w - dR), std::round(x + w)};
    const float dy[4] = {std::round(y), std::round(y + dT), std::round(y + h - dB), std::round(y + h)};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            part(sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r], dx[c], dy[r], dx[c + 1] - dx[c],
                 dy[r + 1] - dy[r]);
}

void WebDrawer::Build(const std::vector<DrawItem>& items) {
    m_Commands.clear();
    m_ScreenH = Screen::height;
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
                DrawTextBox(d, d.rectX, float(m_ScreenH) - (d.rectY + d.rectH), d.rectW, d.rectH, d.fontSize, d.wrap);
                break;
        }
    }
}

void WebDrawer::DrawFrame(const std::vector<DrawItem>& items) {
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
    if (m_SentStrings < m_Strings.size()) {
        std::vector<const char*> fresh;
        for (size_t i = m_SentStrings; i < m_Strings.size(); ++i) fresh.push_back(m_Strings[i].c_str());
        tapfall_web_strings(fresh.data(), int(m_SentStrings), int(fresh.size()));
        m_SentStrings = m_Strings.size();
    }
    tapfall_web_draw(m_Commands.data(), int(m_Commands.size()));
#endif
}
