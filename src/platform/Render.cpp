/*
 * Turns the active scene into an ordered list of draw items and works out where each lands on
 * screen. Building a frame walks the components camera by camera, copies what each renderer shows
 * into self-contained items and sorts them, then appends the canvases in hierarchy order. A drawer
 * then passes single items to the placing, slicing, filling and sweeping functions, which compute
 * geometry and draw nothing. Picture sizes and paths come from a cache shared by the whole
 * process, filled on demand and kept until it is cleared. Particles are moved by their own emitter
 * each update, so building a list only reads them.
 */
#include "platform/Render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/Camera.h"
#include "platform/DataDir.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"

// ------------------------------------------------------------ sorting layers

namespace {
// The list is a local static, so it exists from the first call on, even when that call comes from
// another static's initialiser.
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{"Background", "Default", "Board", "Effect", "Foreground", "Overlay"};
    return names;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return LayerNames(); }

// Renderers store layer names and look the index up whenever a draw list is built, so a new list
// takes effect with the next one. Items already built keep their old indices.
void SortingLayers::SetNames(std::vector<std::string> names) { LayerNames() = std::move(names); }

// Linear search that remembers where "Default" is in case the name is not found. With the built-in
// list "Board" gives 2 and an unknown name gives 1.
int SortingLayers::IndexOf(const std::string& name) {
    const auto& names = LayerNames();
    int fallback = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return int(i);
        if (names[i] == "Default") fallback = int(i);
    }
    return fallback;
}

// ------------------------------------------------------------------- sprites

namespace {
// Failures are remembered as well as successes: a picture that was missing when first asked for
// stays missing here until ClearCache.
struct SpriteCache {
    std::string folder = DataDir::GameData() + "/art";
    std::map<std::string, Vector2> sizes;
    std::map<std::string, bool> exists;
    // Stem -> file for pictures kept in subfolders ("ui/icon_close.svg" is
    // found as "icon_close" too). Built on the first miss.
    std::map<std::string, std::string> byStem;
    bool indexed = false;
};
SpriteCache& Cache() {
    static SpriteCache c;
    return c;
}

// Reads attribute `name` of the first <svg ...> element.
bool SvgAttribute(const std::string& head, const std::string& name, std::string& out) {
    size_t pos = 0;
    while ((pos = head.find(name, pos)) != std::string::npos) {
        // The name must start the text or follow white space; otherwise looking for "width" would
        // stop at the end of "stroke-width".
        bool boundary = pos == 0 || std::isspace(static_cast<unsigned char>(head[pos - 1]));
        size_t eq = pos + name.size();
        while (eq < head.size() && std::isspace(static_cast<unsigned char>(head[eq]))) ++eq;
        if (boundary && eq < head.size() && head[eq] == '=') {
            size_t q = eq + 1;
            while (q < head.size() && std::isspace(static_cast<unsigned char>(head[q]))) ++q;
            if (q < head.size() && (head[q] == '"' || head[q] == '\'')) {
                // The value ends at the same kind of quote that opened it, so it may contain the
                // other kind.
                size_t end = head.find(head[q], q + 1);
                if (end == std::string::npos) return false;
                out = head.substr(q + 1, end - q - 1);
                return true;
            }
        }
        // Not an attribute of that exact name: go on searching behind this match.
        pos += name.size();
    }
    return false;
}

// A length such as "120", "120px" or "12.5"; percentages and other units are not sizes.
bool ParseLength(const std::string& s, float& out) {
    // strtof leaves `end` at the first character it could not use: "12.5px" gives 12.5 and the
    // unit "px", "50%" is refused for its unit. When `end` has not moved there was no number at
    // all. `out` is meaningful only when the result is true, since a zero or negative length is
    // written before it is refused.
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return false;
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(),
                              [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               unit.end());
    if (!unit.empty() && unit != "px") return false;
    out = v;
    return v > 0;
}

// Tries the viewBox first, then width and height together, then settles for 100 x 100. A viewBox
// of "0 0 64 32" gives (64, 32); one that does not parse or has no area falls through to the
// attributes.
Vector2 ReadSvgSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {100, 100};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = text.find("<svg");
    if (start == std::string::npos) return {100, 100};
    size_t close = text.find('>', start);
    // Cut at the end of the opening tag, so that a width on some inner element is not taken for
    // the picture's own.
    std::string head = text.substr(start, close == std::string::npos ? std::string::npos : close - start);
    std::string box;
    if (SvgAttribute(head, "viewBox", box)) {
        // SVG allows commas between the four numbers; the stream below splits on white space only.
        for (char& c : box)
            if (c == ',') c = ' ';
        std::istringstream ss(box);
        float x, y, w, h;
        if (ss >> x >> y >> w >> h && w > 0 && h > 0) return {w, h};
    }
    std::string ws, hs;
    float w = 0, h = 0;
    if (SvgAttribute(head, "width", ws) && SvgAttribute(head, "height", hs) && ParseLength(ws, w) && ParseLength(hs, h))
        return {w, h};
    return {100, 100};
}
}  // namespace

// Sizes, existence and the stem index all describe the old folder, so they must go along with it.
void Sprites::SetArtFolder(const std::string& folder) {
    Cache().folder = folder;
    ClearCache();
}
const std::string& Sprites::ArtFolder() { return Cache().folder; }
// Looks for the file directly in the folder, then by stem in its subfolders. When both fail it
// still returns the direct path, so a result does not mean that the file exists.
std::string Sprites::PathOf(const std::string& sprite) {
    auto& c = Cache();
    std::string direct = c.folder + "/" + sprite + ".svg";
    std::error_code ec;
    if (sprite.empty() || std::filesystem::is_regular_file(direct, ec)) return direct;
    if (!c.indexed) {
        // Set before the scan, so a folder that cannot be read is tried once and not again on each
        // miss.
        c.indexed = true;
        // Errors arrive through `ec` and end the walk; whatever was indexed until then stays
        // usable.
        for (auto it = std::filesystem::recursive_directory_iterator(c.folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto& path = it->path();
            // emplace keeps the first file met for a stem; with equal stems in two subfolders the
            // directory order decides which one is found.
            if (path.extension() == ".svg" && it->is_regular_file(ec))
                c.byStem.emplace(path.stem().string(), path.string());
        }
    }
    auto found = c.byStem.find(sprite);
    return found != c.byStem.end() ? found->second : direct;
}

bool Sprites::Exists(const std::string& sprite) {
    if (sprite.empty()) return false;
    auto& c = Cache();
    auto it = c.exists.find(sprite);
    if (it != c.exists.end()) return it->second;
    std::error_code ec;
    return c.exists[sprite] = std::filesystem::is_regular_file(PathOf(sprite), ec);
}

Vector2 Sprites::PixelSize(const std::string& sprite) {
    auto& c = Cache();
    auto it = c.sizes.find(sprite);
    if (it != c.sizes.end()) return it->second;
    // The fallback size is cached too, so a missing picture costs one attempt at reading and not
    // one per frame.
    Vector2 s = sprite.empty() ? Vector2{100, 100} : ReadSvgSize(PathOf(sprite));
    c.sizes[sprite] = s;
    return s;
}

Vector2 Sprites::NaturalSize(const std::string& sprite) { return PixelSize(sprite) / kPixelsPerUnit; }

void Sprites::ClearCache() {
    Cache().sizes.clear();
    Cache().exists.clear();
    Cache().byStem.clear();
    // Without this the emptied stem index would count as built, and pictures in subfolders would
    // no longer be found.
    Cache().indexed = false;
}

// ----------------------------------------------------------------- renderers

Vector2 SpriteRenderer::BaseSize() const {
    // One non-zero component is enough for `size` to be used as it stands: (2, 0) is not completed
    // from the picture, and the draw list then skips it for having no height.
    if (size.x != 0 || size.y != 0) return size;
    return Sprites::NaturalSize(sprite);
}

Vector3 LineRenderer::WorldStart() const { return useWorldSpace ? startPoint : transform().TransformPoint(startPoint); }
Vector3 LineRenderer::WorldEnd() const { return useWorldSpace ? endPoint : transform().TransformPoint(endPoint); }

// ------------------------------------------------------------------ particles

void ParticleEmitter::Play() {
    // Particles still alive from an earlier Play stay, and count against maxParticles when the
    // burst is emitted.
    m_Emitting = true;
    m_EmitTime = 0;
    m_EmitCarry = 0;
    Emit(burstCount);
    // A pure burst has finished emitting at once; IsAlive then holds only as long as its particles
    // do.
    if (rate <= 0 && !loop) m_Emitting = false;
}

void ParticleEmitter::Stop() { m_Emitting = false; }

void ParticleEmitter::Clear() {
    m_Emitting = false;
    m_Particles.clear();
}

// Each particle takes five draws from Random in a fixed order. Reordering them, or adding one,
// changes every later random result of a seeded run.
void ParticleEmitter::Emit(int count) {
    // Local particles are born around the origin and get the object's transform only when drawn,
    // so they follow the object.
    Vector3 centre = worldSpace ? transform().position() : Vector3{};
    for (int i = 0; i < count; ++i) {
        // A full emitter drops the rest of the request, without drawing random numbers for it.
        if (int(m_Particles.size()) >= maxParticles) return;
        Particle p;
        float dir = Random::Range(angle.x, angle.y) * Mathf::Deg2Rad;
        float spd = Random::Range(speed.x, speed.y);
        float r = Random::Range(spawnRadius.x, spawnRadius.y);
        // The offset uses the same direction as the velocity, so with positive ranges particles
        // start on a ring and fly outwards.
        p.position = centre + Vector3{std::cos(dir) * r, std::sin(dir) * r, 0};
        p.velocity = Vector2{std::cos(dir), std::sin(dir)} * spd;
        // The lower bound keeps age / lifetime from dividing by zero in the draw list.
        p.lifetime = std::max(0.001f, Random::Range(lifetime.x, lifetime.y));
        p.rotationSpeed = Random::Range(rotationSpeed.x, rotationSpeed.y);
        p.rotation = 0;
        m_Particles.push_back(p);
    }
}

// Living particles are moved and dead ones removed before new ones are emitted: newborns are first
// shown where they were born, and the dead have already made room under maxParticles.
void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : m_Particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // Drag 2 over 0.1 s leaves 80% of the speed. The clamp matters for long frames: drag 5
        // over 0.25 s would otherwise give a factor of -0.25 and turn the particle round.
        if (drag > 0) p.velocity = p.velocity * std::max(0.f, 1.f - drag * dt);
        p.position = p.position + Vector3{p.velocity.x * dt, p.velocity.y * dt, 0};
        p.rotation += p.rotationSpeed * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_Emitting) {
        m_EmitTime += dt;
        bool endless = loop && duration <= 0;
        float activeDt = dt;
        // Only the part of the step inside `duration` emits. With duration 1, a step of 0.1 that
        // ends at 1.05 counts as 0.05.
        if (!endless && m_EmitTime > duration) activeDt = std::max(0.f, dt - (m_EmitTime - duration));
        // The fraction is carried over so that low rates still add up: rate 25 with steps of 0.1
        // owes 2.5, emits 2 and keeps 0.5, and the next step emits 3.
        m_EmitCarry += rate * activeDt;
        int n = int(m_EmitCarry);
        m_EmitCarry -= float(n);
        Emit(n);
        if (!endless && m_EmitTime >= duration) {
            if (loop) {
                // A loop with a duration starts a new round with its burst; the time by which the
                // step overshot is dropped.
                m_EmitTime = 0;
                Emit(burstCount);
            } else {
                m_Emitting = false;
            }
        }
    }
}

Vector3 ParticleEmitter::ParticleWorldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().TransformPoint(p.position);
}

void ParticleEmitter::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() { Clear(); }

void ParticleEmitter::Update() { Simulate(Time::deltaTime); }

// ----------------------------------------------------------------- draw list

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    // Each key decides only when all before it are equal. Values are compared exactly, because a
    // tolerance would break the consistent ordering that the sort relies on.
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // further away first
    if (a.creation != b.creation) return a.creation < b.creation;
    return a.subIndex < b.subIndex;
}

namespace {
// Call this before setting anything special to a kind: lines and particles overwrite the depth,
// and particles also the position, rotation and colour filled in here.
void FillCommon(DrawItem& d, const Renderer& r, const Camera& cam) {
    d.source = &r;
    d.camera = &cam;
    d.layer = r.sortingLayerIndex();
    d.staticLayer = r.staticLayer;
    d.order = r.sortingOrder;
    d.creation = r.gameObject()->creationIndex();
    d.color = r.color;
    d.position = r.transform().position();
    d.depth = d.position.z;
    d.rotation = r.transform().rotation();
}
}  // namespace

std::vector<DrawItem> BuildWorldDrawList(const Camera& cam) {
    std::vector<DrawItem> out;
    for (Component* c : Component::All()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* r = dynamic_cast<Renderer*>(c);
        if (!r || !cam.Sees(*r->gameObject())) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(r)) {
            if (s->sprite.empty()) continue;
            DrawItem d;
            d.kind = DrawKind::Sprite;
            FillCommon(d, *s, cam);
            Vector3 scale = s->transform().lossyScale();
            Vector2 base = s->BaseSize();
            // A negative scale mirrors rather than shrinks: the size takes its absolute value and
            // the sign goes into the flip flags, where flipX together with a negative x scale
            // cancels out.
            d.size = {base.x * std::fabs(scale.x), base.y * std::fabs(scale.y)};
            d.flipX = s->flipX != (scale.x < 0);
            d.flipY = s->flipY != (scale.y < 0);
            d.sprite = s->sprite;
            if (d.size.x <= 0 || d.size.y <= 0) continue;
            out.push_back(std::move(d));
        } else if (auto* t = dynamic_cast<TextRenderer*>(r)) {
            if (t->text.empty()) continue;
            DrawItem d;
            d.kind = DrawKind::Text;
            FillCommon(d, *t, cam);
            d.text = t->text;
            // Text has a single size, so only the vertical scale counts.
            d.fontSize = t->fontSize * std::fabs(t->transform().lossyScale().y);
            d.alignment = t->alignment;
            d.bold = t->bold;
            d.outlineColor = t->outlineColor;
            out.push_back(std::move(d));
        } else if (auto* l = dynamic_cast<LineRenderer*>(r)) {
            DrawItem d;
            d.kind = DrawKind::Line;
            FillCommon(d, *l, cam);
            d.start = l->WorldStart();
            d.end = l->WorldEnd();
            d.width = l->width;
            d.sprite = l->sprite;
            // A line sorts by whichever end is further away, not by its object's position.
            d.depth = std::max(d.start.z, d.end.z);
            out.push_back(std::move(d));
        } else if (auto* e = dynamic_cast<ParticleEmitter*>(r)) {
            int k = 0;
            for (auto& p : e->particles()) {
                DrawItem d;
                d.kind = DrawKind::Particle;
                FillCommon(d, *e, cam);
                float t = Mathf::Clamp01(p.age / p.lifetime);
                d.position = e->ParticleWorldPosition(p);
                d.depth = d.position.z;
                float sz = Mathf::Lerp(e->startScale, e->endScale, t);
                d.size = {sz, sz};
                d.rotation = p.rotation;
                Color c0 = Color::Lerp(e->startColor, e->endColor, t);
                // The emitter's own colour tints the fade: a start alpha of 1 under an emitter
                // alpha of 0.5 begins at 0.5.
                d.color = {c0.r * e->color.r, c0.g * e->color.g, c0.b * e->color.b, c0.a * e->color.a};
                d.sprite = e->sprite;
                // The particle vector is appended at the end and erased in order, so this index
                // follows birth order.
                d.subIndex = k++;
                if (sz > 0) out.push_back(std::move(d));
            }
        }
    }
    // Two renderers on one object can tie on every key; a stable sort keeps them in the order they
    // were gathered, so they do not swap between frames.
    std::stable_sort(out.begin(), out.end(), DrawsBefore);
    return out;
}

namespace {
// Walks the tree depth first, an element before its children, so children draw on top. The order
// of the output is the drawing order and must not be sorted. An inactive object ends the walk for
// its whole subtree.
void AddUIItems(const GameObject& g, const Canvas& canvas, float alpha, std::vector<DrawItem>& out) {
    if (!g.activeInHierarchy()) return;
    // `alpha` is passed by value, so a group fades its own object and everything below but no
    // siblings. A group at 0.5 inside another at 0.5 gives 0.25.
    if (auto* group = g.GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
    float sf = canvas.scaleFactor();
    for (auto& comp : g.components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<UIImage*>(comp.get())) {
            Rect r = img->rectTransform()->ScreenRect();
            if (r.width <= 0 || r.height <= 0 || img->color.a * alpha <= 0) continue;
            DrawItem d;
            d.kind = DrawKind::UIImage;
            d.source = img;
            d.canvas = &canvas;
            d.creation = g.creationIndex();
            d.sprite = img->sprite;
            d.staticLayer = img->staticLayer;
            d.color = img->color;
            d.color.a *= alpha;
            d.rectX = r.x, d.rectY = r.y, d.rectW = r.width, d.rectH = r.height;
            d.position = {r.x + r.width / 2, r.y + r.height / 2, 0};
            d.size = {r.width, r.height};
            d.fillAmount = Mathf::Clamp01(img->fillAmount);
            d.fillMethod = int(img->fillMethod);
            d.fillOrigin = img->fillOrigin;
            d.fillClockwise = img->fillClockwise;
            d.preserveAspect = img->preserveAspect;
            // Borders are in picture pixels; on screen they keep the canvas scale.
            d.borderLeft = img->border.left * sf;
            d.borderRight = img->border.right * sf;
            d.borderTop = img->border.top * sf;
            d.borderBottom = img->border.bottom * sf;
            if (d.fillAmount <= 0) continue;
            out.push_back(std::move(d));
        } else if (auto* txt = dynamic_cast<UIText*>(comp.get())) {
            if (txt->text.empty() || txt->color.a * alpha <= 0) continue;
            UIRect* rt = txt->rectTransform();
            Rect r = rt->ScreenRect();
            Rect local = rt->CanvasRect();
            // The ratio of the height on the canvas to the element's own height is the scale the
            // font must follow: 60 over 30 doubles it. A zero height on either side counts as no
            // scaling.
            float scaleY = local.height != 0 && rt->rect().height != 0 ? local.height / rt->rect().height : 1.f;
            DrawItem d;
            d.kind = DrawKind::UIText;
            d.source = txt;
            d.canvas = &canvas;
            d.creation = g.creationIndex();
            d.text = txt->text;
            d.color = txt->color;
            d.color.a *= alpha;
            d.fontSize = txt->fontSize * sf * std::fabs(scaleY);
            d.alignment = txt->alignment;
            d.bold = txt->bold;
            d.wrap = txt->wrap;
            d.outlineColor = txt->outlineColor;
            // Outline and shadow have alphas of their own, so they must be faded along with the
            // text or they would stay behind when a group fades out.
            d.outlineColor.a *= alpha;
            d.shadowColor = txt->shadowColor;
            d.shadowColor.a *= alpha;
            d.shadowOffset = txt->shadowOffset * sf;
            d.rectX = r.x, d.rectY = r.y, d.rectW = r.width, d.rectH = r.height;
            d.position = {r.x + r.width / 2, r.y + r.height / 2, 0};
            d.size = {r.width, r.height};
            out.push_back(std::move(d));
        }
    }
    for (auto& ch : g.children()) AddUIItems(*ch, canvas, alpha, out);
}
}  // namespace

std::vector<DrawItem> BuildDrawList() {
    std::vector<DrawItem> out;
    for (Camera* cam : Camera::AllCameras()) {
        auto world = BuildWorldDrawList(*cam);
        // Lists are joined without sorting again: a later camera's items draw over all of an
        // earlier one's, whatever their layers.
        std::move(world.begin(), world.end(), std::back_inserter(out));
    }
    for (Canvas* canvas : Canvas::AllCanvases()) AddUIItems(*canvas->gameObject(), *canvas, 1.f, out);
    return out;
}

UIImageBox PlaceUIImage(const DrawItem& d, int screenH) {
    UIImageBox box;
    box.x = d.rectX;
    box.w = d.rectW;
    box.h = d.rectH;
    // Items measure y from the bottom, the box from the top. On a screen 1000 tall, a rectangle at
    // 100 with height 200 gets its top edge at 700.
    box.y = float(screenH) - (d.rectY + d.rectH);
    // A partly filled image is not sliced even when it has borders; it is treated as one plain
    // picture, which the fill can cut.
    box.sliced = (d.borderLeft > 0 || d.borderRight > 0 || d.borderTop > 0 || d.borderBottom > 0) && d.fillAmount >= 1;
    if (!d.sprite.empty()) box.natural = Sprites::PixelSize(d.sprite);
    const Vector2 n = box.natural;
    if (d.preserveAspect && !box.sliced && n.x > 0 && n.y > 0) {
        // The smaller ratio fits the picture inside the rectangle, and the spare room is split
        // evenly. A 50 x 50 picture in 200 x 100 gets k = 2, becomes 100 x 100 and moves right by
        // 50.
        const float k = std::min(box.w / n.x, box.h / n.y);
        const float nw = n.x * k, nh = n.y * k;
        box.x += (box.w - nw) / 2;
        box.y += (box.h - nh) / 2;
        box.w = nw;
        box.h = nh;
    }
    const float canvasScale = d.canvas ? d.canvas->scaleFactor() : 1.f;
    box.pixels = box.sliced ? std::max(n.x, n.y) * canvasScale : std::max(box.w, box.h);
    return box;
}

NineSlice SliceUIImage(const DrawItem& d, const UIImageBox& box) {
    NineSlice s;
    const float canvasScale = d.canvas ? d.canvas->scaleFactor() : 1.f;
    // The item's borders were multiplied by the canvas scale; dividing brings them back to picture
    // pixels. At scale 2 a border of 40 on screen is 20 in the picture.
    s.left = d.borderLeft / canvasScale;
    s.right = d.borderRight / canvasScale;
    s.top = d.borderTop / canvasScale;
    s.bottom = d.borderBottom / canvasScale;
    const float x = box.x, y = box.y, w = box.w, h = box.h;
    float dL = d.borderLeft, dR = d.borderRight, dT = d.borderTop, dB = d.borderBottom;
    // Borders of 30 and 10 in a width of 20 shrink by half to 15 and 5, so the inner edges meet
    // instead of crossing. The test for a positive sum also avoids dividing by zero.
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
    const float xs[4] = {std::round(x), std::round(x + dL), std::round(x + w - dR), std::round(x + w)};
    const float ys[4] = {std::round(y), std::round(y + dT), std::round(y + h - dB), std::round(y + h)};
    std::copy(std::begin(xs), std::end(xs), s.x);
    std::copy(std::begin(ys), std::end(ys), s.y);
    return s;
}

// Handles straight fills only: any method other than Horizontal is cut vertically, so radial fills
// belong in SweepUIImage.
LinearFill FillUIImage(const DrawItem& d, const UIImageBox& box) {
    LinearFill f;
    f.x = box.x;
    f.y = box.y;
    f.w = box.w;
    f.h = box.h;
    const float amount = d.fillAmount;
    if (d.fillMethod == int(UIImage::FillMethod::Horizontal)) {
        f.w = box.w * amount;
        f.srcW = amount;
        // Rectangle and picture are cut on the same side so the picture does not slide as the fill
        // changes. At 0.25 of a width of 200, the piece is 50 wide, starts 150 in, and reads the
        // picture from 0.75.
        if (d.fillOrigin == 1) {  // from the right
            f.x = box.x + box.w - f.w;
            f.srcX = 1 - amount;
        }
    } else {
        f.h = box.h * amount;
        f.srcH = amount;
        // y runs downwards here, so a fill from the bottom moves the top edge down.
        if (d.fillOrigin == 0) {  // from the bottom
            f.y = box.y + box.h - f.h;
            f.srcY = 1 - amount;
        }
    }
    return f;
}

// The offset comes from the rounded size, not from rounding srcX, so the piece ends exactly at the
// picture's edge. For a width of 100 and a fraction of 0.256 from the right, the piece is 26 wide
// and starts at 74.
void LinearFill::SourcePixels(int texW, int texH, int* px, int* py, int* pw, int* ph) const {
    *pw = srcW < 1 ? std::max(1, int(std::lround(float(texW) * srcW))) : texW;
    *ph = srcH < 1 ? std::max(1, int(std::lround(float(texH) * srcH))) : texH;
    *px = srcX > 0 ? texW - *pw : 0;
    *py = srcY > 0 ? texH - *ph : 0;
}

// Collects the start, the corners passed and the end. On a square, half a clockwise turn from the
// top gives the angles 90, 45, -45 and -90. At most four corners and two ends come out, which is
// what RadialFill has room for.
RadialFill SweepUIImage(const DrawItem& d, float w, float h) {
    const float hw = w / 2, hh = h / 2;
    const float originAngles[4] = {270.f, 0.f, 90.f, 180.f};  // bottom, right, top, left (y up)
    const float start = originAngles[std::clamp(d.fillOrigin, 0, 3)];
    const float sweep = 360.f * d.fillAmount * (d.fillClockwise ? -1.f : 1.f);
    // The corners the sweep passes, by how far along it they lie.
    float corners[4];
    int cornerCount = 0;
    const float cornerBase = std::atan2(hh, hw) * Mathf::Rad2Deg;
    for (float c : {cornerBase, 180 - cornerBase, 180 + cornerBase, 360 - cornerBase}) {
        // Adding 720 keeps the argument positive, since fmod would otherwise keep a negative sign.
        float rel = std::fmod(c - start + 720.f, 360.f);  // counter-clockwise distance from start
        float along = d.fillClockwise ? std::fmod(360.f - rel, 360.f) : rel;
        // Strict on both sides: a corner lying exactly at the start or end is already added as
        // that point.
        if (along > 0 && along < std::fabs(sweep)) corners[cornerCount++] = along;
    }
    // The corners were tried in order of angle from +x, not from the start, so they need sorting
    // for the outline to run along the sweep.
    std::sort(corners, corners + cornerCount);
    // Where a ray from the centre at `deg` degrees leaves the rectangle.
    RadialFill out;
    auto add = [&](float deg) {
        float r = deg * Mathf::Deg2Rad;
        float dx = std::cos(r), dy = std::sin(r);
        // The ray leaves through whichever side it reaches first. A direction almost parallel to a
        // pair of sides gets a huge distance for it instead of a division by nearly zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        out.points[out.count++] = Vector2{dx * t, dy * t};
    };
    add(start);
    for (int i = 0; i < cornerCount; ++i) add(start + (d.fillClockwise ? -corners[i] : corners[i]));
    add(start + sweep);
    return out;
}

// Leaves both outputs untouched when it returns false. An orthographic size is half the visible
// height, so at size 5 a screen 1000 pixels tall gives 100 pixels per unit.
bool PlaceWorldItem(const DrawItem& d, int screenH, Vector2* at, float* pixelsPerUnit) {
    if (!d.camera) return false;
    const Vector3 s = d.camera->WorldToScreenPoint(d.position);
    *pixelsPerUnit = float(Screen::height) / (2.f * d.camera->orthographicSize);
    *at = {s.x, float(screenH) - s.y};
    return true;
}
