/*
 * Builds a paged showcase of the game's pictures, animation sets, map, popups and particle bursts,
 * to leaf through by hand or to walk through once for screenshots. Build sets up the camera, the
 * title and footer bars and the page list; ShowPage throws away the old page's object tree and
 * runs the next page's builder. Animated exhibits carry a GalleryDemo, a timeline of timed actions
 * that can be run ahead before the page is seen. How far ahead comes from g_ShotTime, so Build
 * sets that value before the first page is made. In a screenshot run FrameDone counts frames,
 * names each shot and turns the page; otherwise Update turns pages on keys and taps.
 */
#include "gallery/Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/TextFile.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "scenes/LevelPopups.h"
#include "scenes/LevelSelectButton.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/LevelSelectController.h"
#include "scenes/LevelSelectMap.h"

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

namespace {}  // namespace

// ================================================================= demo timeline

void GalleryDemo::Tick(float seconds) {
    // The first tick remembers where the object stands, and the motion offsets are added to that
    // place. The object must therefore be positioned before its timeline starts, whether through
    // Update or FastForward.
    if (!m_Started) {
        m_Started = true;
        m_Base = transform().localPosition;
    }
    m_Time += seconds;
    // A period of 0 or less means the timeline runs once and never wraps. Otherwise the overshoot
    // is kept: with a period of 2.6, a time of 2.61 becomes 0.01 and the steps start over from the
    // first.
    if (period > 0 && m_Time >= period) {
        m_Time = std::fmod(m_Time, period);
        m_Next = 0;
    }
    // Stops at the first step that is still in the future, so the steps must be sorted by time. A
    // long tick can run several steps, in list order.
    while (m_Next < steps.size() && steps[m_Next].at <= m_Time) {
        if (steps[m_Next].action) steps[m_Next].action();
        ++m_Next;
    }
    if (motion) {
        // The offset is taken from the remembered base and not from the current position, so it
        // does not add up from tick to tick.
        Vector2 d = motion(m_Time);
        transform().localPosition = m_Base + Vector3{d.x, d.y, 0};
    }
    // The status text is asked for again on each tick, and its size is worked out anew because its
    // length changes with the animation's name. With a width of 1.7 and 40 letters the size is 1.7
    // / (0.56 * 40), about 0.076; short texts stay at 0.105. An empty text counts as one letter,
    // which avoids dividing by zero.
    if (status && statusText) {
        statusText->text = status();
        // Regular text is a little over half its height wide per letter.
        if (statusWidth > 0)
            statusText->fontSize = std::min(0.105f, statusWidth /
                                                        (0.56f * float(std::max<size_t>(1, statusText->text.size()))));
    }
}

// The first update passes zero time, so that the steps at time 0 run without part of the timeline
// being skipped. If FastForward has already started the timeline, the frame time counts from the
// first update on.
void GalleryDemo::Update() { Tick(m_Started ? Time::deltaTime : 0.f); }

// Runs the timeline, the animation players and the particle emitters of this object and its
// children ahead together, as if that many seconds had been played. With zero or negative seconds
// it still starts the timeline, so the steps at time 0 have run when it returns.
void GalleryDemo::FastForward(float seconds) {
    std::vector<AnimationPlayer*> players;
    gameObject()->GetComponentsInChildren<AnimationPlayer>(players);
    std::vector<ParticleEmitter*> emitters;
    gameObject()->GetComponentsInChildren<ParticleEmitter>(emitters);
    if (!m_Started) Tick(0);
    // Small steps of a sixtieth of a second let actions fire close to their time, with the
    // animations then advancing from there. 0.04 seconds is run as 0.0167, 0.0167 and 0.0067. The
    // small tolerance in the loop keeps rounding from adding a nearly empty last step.
    const float step = 1.f / 60.f;
    for (float done = 0; done + 1e-4f < seconds; done += step) {
        float dt = std::min(step, seconds - done);
        // The timeline goes first, so an animation or burst started by a step already advances
        // within the same slice.
        Tick(dt);
        for (auto* p : players) p->Advance(dt);
        for (auto* e : emitters) e->Simulate(dt);
    }
}

// ================================================================= layout

namespace {

// Sizes in world units. The view reaches from -5 to 5, the title bar covers 4.36 to 5 and the
// footer bar -5 to -4.6, so page content between -4.5 and 4.25 stays clear of both. Build gives
// the camera the same half height; the layout fits the window only while the two agree.
constexpr float kViewHalfHeight = 5.f;
constexpr float kContentTop = 4.25f;
constexpr float kContentBottom = -4.5f;
const Color kInk{0.10f, 0.08f, 0.22f, 0.95f};
const Color kLabel{0.93f, 0.94f, 1.f, 1};
const Color kDim{0.70f, 0.74f, 0.86f, 1};
const Color kPanel{0.23f, 0.26f, 0.36f, 1};
const Color kPanelAlt{0.27f, 0.30f, 0.41f, 1};

// The width of the view in world units for the window's present shape: a 1080 x 1920 window gives
// 10 * 1080 / 1920 = 5.625. Pages ask for it while they are being built, so a resized window is
// laid out anew when a page is next shown. A height of zero is treated as 1.
float ViewWidth() { return 2.f * kViewHalfHeight * float(Screen::width) / float(std::max(1, Screen::height)); }

// The position is local to the parent. The renderer is returned so that callers can change the
// text later, as the status lines, the title and the footer do.
TextRenderer* AddText(GameObject* parent, const std::string& text, Vector2 at, float size, Color color,
                      bool bold = false, TextAnchor anchor = TextAnchor::MiddleCenter) {
    GameObject* g = GameObject::Create("Text", parent);
    g->transform.localPosition = {at.x, at.y, 0};
    auto* t = g->AddComponent<TextRenderer>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->alignment = anchor;
    t->outlineColor = kInk;
    t->sortingLayerName = "Foreground";
    return t;
}

// A flat rectangle behind an exhibit.
void AddPanel(GameObject* parent, Vector2 centre, Vector2 size, Color color, const std::string& layer = "Background",
              int order = 0) {
    GameObject* g = GameObject::Create("Panel", parent);
    // The rectangle is one thick horizontal line: it runs from the left edge to the right edge
    // through the centre, and the line's width is the rectangle's height. The place is held in the
    // two end points, not in the object's transform.
    auto* l = g->AddComponent<LineRenderer>();
    l->startPoint = {centre.x - size.x / 2, centre.y, 0};
    l->endPoint = {centre.x + size.x / 2, centre.y, 0};
    l->width = size.y;
    l->color = color;
    l->sortingLayerName = layer;
    l->sortingOrder = order;
}

// Scales the picture so that its longer side equals `box` and its shape is kept. A picture of
// natural size 2 x 1 with a box of 1.2 gets k = 0.6 and is drawn 1.2 x 0.6. The lower limit of
// 0.01 guards against a natural size of zero.
SpriteRenderer* AddPicture(GameObject* parent, const std::string& sprite, Vector2 at, float box, int order = 0,
                           const std::string& layer = "Default") {
    GameObject* g = GameObject::Create(sprite, parent);
    g->transform.localPosition = {at.x, at.y, 0};
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    r->sortingLayerName = layer;
    Vector2 n = Sprites::NaturalSize(sprite);
    float k = box / std::max(0.01f, std::max(n.x, n.y));
    r->size = n * k;
    return r;
}

// Long picture names break at the underscore nearest their middle.
std::string TwoLines(const std::string& name, size_t width) {
    // The underscore stays at the end of the first line, and on a tie the earlier one wins.
    // "special_rainbow_purple" has 22 letters and underscores at 7 and 15, both 4 away from the
    // middle at 11, so it breaks after "special_". A long name without an underscore stays on one
    // line.
    if (name.size() <= width) return name;
    size_t best = std::string::npos;
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] == '_' && (best == std::string::npos ||
                               std::abs(int(i) - int(name.size() / 2)) < std::abs(int(best) - int(name.size() / 2))))
            best = i;
    if (best == std::string::npos) return name;
    return name.substr(0, best + 1) + "\n" + name.substr(best + 1);
}

// Cells are numbered from 0, row by row from the top left. `left` and `top` are the outer edges of
// the grid, and y falls from row to row.
struct Grid {
    int columns = 1, rows = 1;
    float left = 0, top = 0, cellW = 1, cellH = 1;
    // In a grid of 3 columns, index 4 is column 1 of row 1, so its centre lies 1.5 cells right of
    // `left` and 1.5 cells below `top`. The index is not checked against the number of rows.
    Vector2 Centre(int i) const {
        int c = i % columns, r = i / columns;
        return {left + cellW * (float(c) + 0.5f), top - cellH * (float(r) + 0.5f)};
    }
};

// Spreads the cells over the view's width, less a margin of 0.1 on each side, and over the band
// between `top` and `bottom`. The default band is 8.75 high, so 7 rows are 1.25 high each. Counts
// below 1 are raised to 1, which keeps the divisions valid.
Grid MakeGrid(int columns, int rows, float top = kContentTop, float bottom = kContentBottom) {
    Grid g;
    g.columns = std::max(1, columns);
    g.rows = std::max(1, rows);
    float width = ViewWidth() - 0.2f;
    g.left = -width / 2;
    g.top = top;
    g.cellW = width / float(g.columns);
    g.cellH = (top - bottom) / float(g.rows);
    return g;
}

// A labelled picture cell: panel, picture fitted into the cell, name below.
void PictureCell(GameObject* page, const Grid& grid, int index, const std::string& sprite, const std::string& label,
                 Color tint = Color::White()) {
    Vector2 c = grid.Centre(index);
    AddPanel(page, c, {grid.cellW - 0.06f, grid.cellH - 0.06f}, index % 2 ? kPanelAlt : kPanel);
    // The lowest 0.27 of the cell is kept for the name. The picture gets 84 percent of what
    // remains and its centre moves up by half the label's height; in a cell 1.25 high that leaves
    // (1.25 - 0.27) * 0.84, about 0.82, for the picture's height.
    float labelH = 0.27f;
    Vector2 room{grid.cellW * 0.84f, (grid.cellH - labelH) * 0.84f};
    Vector2 at{c.x, c.y + labelH / 2};
    if (Sprites::Exists(sprite)) {
        // As large as fits the cell, keeping the picture's shape.
        Vector2 n = Sprites::NaturalSize(sprite);
        float k = std::min(room.x / std::max(0.01f, n.x), room.y / std::max(0.01f, n.y));
        // The box of 1 passed here has no lasting effect: the next line replaces the size with the
        // one fitted to both the width and the height of the free room.
        SpriteRenderer* r = AddPicture(page, sprite, at, 1);
        r->size = n * k;
        r->color = tint;
    } else {
        // A missing picture keeps its cell and its name and is marked in red, so the other
        // pictures do not move up and the gap can be seen in a screenshot as well as in the log.
        Log::Warning("gallery: the picture '" + sprite + "' has no file under " + Sprites::ArtFolder());
        AddText(page, "missing", at, 0.16f, {1, 0.45f, 0.4f, 1}, true);
    }
    AddText(page, TwoLines(label, 15), {c.x, c.y - grid.cellH / 2 + 0.05f}, 0.105f, kLabel, false,
            TextAnchor::LowerCenter);
}

// ================================================================= catalogues

std::vector<std::string> CatalogueOrder(const std::string& file, bool listsFirst) {
    // Reads picture names from a JSON catalogue, each name once, in the order of their first
    // appearance. When asked to, it takes the names in "lists" first and then the keys of
    // "pictures". A file that cannot be read or parsed gives a warning and an empty list, from
    // which MakePages makes no pages.
    std::vector<std::string> out;
    std::set<std::string> seen;
    bool ok = false;
    std::string text = ReadTextFile(file, &ok);
    if (!ok) {
        Log::Warning("gallery: cannot read the catalogue " + file);
        return out;
    }
    // The ordered kind of JSON object keeps its keys as they stand in the file. The plain kind
    // would sort them by name and so change the order of the pages.
    ojson doc;
    try {
        doc = ojson::parse(text);
    } catch (const ojson::parse_error& e) {
        Log::Warning("gallery: the catalogue " + file + " is not valid JSON (" + e.what() + ")");
        return out;
    }
    // Takes non-empty strings only. The set's insert reports whether a name is new, so a repeated
    // name keeps its first place.
    auto add = [&](const ojson& v) {
        if (v.is_string() && !v.get<std::string>().empty() && seen.insert(v.get<std::string>()).second)
            out.push_back(v.get<std::string>());
    };
    // A missing section, or one that is not an object, is passed over and not treated as an error,
    // so a catalogue may have only one of the two.
    if (listsFirst && doc.contains("lists") && doc["lists"].is_object())
        for (auto& [name, list] : doc["lists"].items()) {
            (void)name;
            if (!list.is_array()) continue;
            // A list may hold names and, one level down, arrays of names. A list such as ["a",
            // ["b", "a"], "c"] yields a, b, c.
            for (auto& e : list) {
                if (e.is_array())
                    for (auto& inner : e) add(inner);
                else
                    add(e);
            }
        }
    if (doc.contains("pictures") && doc["pictures"].is_object())
        for (auto& [name, info] : doc["pictures"].items()) {
            (void)info;
            // The key is wrapped as a JSON value so that it goes through the same test for empty
            // and repeated names; a picture already named in a list is not added again.
            add(ojson(name));
        }
    return out;
}

bool IsBackground(const std::string& sprite) {
    // Either sign is enough: a file path through a "bg" folder, or a name that starts with "bg_".
    // Searching backwards from position 0 can match only at the very start, which makes it a
    // prefix test.
    return Sprites::PathOf(sprite).find("/bg/") != std::string::npos || sprite.rfind("bg_", 0) == 0;
}

// ================================================================= grey pictures

std::string& ScratchFolder() {
    // The one shared path of the folder for grey copies. GreyPicture fills it on first use, and
    // Gallery::OnDestroy deletes the folder and empties the path, so a later gallery starts with a
    // new one.
    static std::string folder;
    return folder;
}

// Replaces each hexadecimal colour in the SVG text with the grey of the same lightness and copies
// the rest unchanged. Colours written in another way, for example by name, are left as they are.
std::string ToGrey(const std::string& svg) {
    // The check at the end refuses a match that is followed by another hexadecimal digit. Without
    // it, the first three digits of a run of four, or the first six of a run of eight, would be
    // taken for a whole colour. The pattern is built once, since it is used for each picture.
    static const std::regex hex("#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![0-9a-fA-F])");
    std::string out;
    auto begin = std::sregex_iterator(svg.begin(), svg.end(), hex);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // Copies the text between the previous match and this one; `last` is the position just
        // after the previous match.
        out.append(svg, last, size_t(m.position(0)) - last);
        std::string h = m[1].str();
        // The short form doubles each digit, so f80 means ff8800.
        if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
        // Worked through for ff8800: red 255, green 136 and blue 0 give 76.2 + 79.8 + 0, rounded
        // to 156, which is written as #9c9c9c.
        int r = std::stoi(h.substr(0, 2), nullptr, 16), g = std::stoi(h.substr(2, 2), nullptr, 16),
            b = std::stoi(h.substr(4, 2), nullptr, 16);
        // Perceived lightness of the sRGB colour (the usual luma weights).
        int y = std::clamp(int(std::lround(0.299 * r + 0.587 * g + 0.114 * b)), 0, 255);
        // Room for the sign, six digits and the closing zero.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", y, y, y);
        out += buf;
        last = size_t(m.position(0) + m.length(0));
    }
    // Adds what follows the last colour. When nothing matched, `last` is still 0 and this copies
    // the whole text.
    out.append(svg, last, std::string::npos);
    return out;
}

}  // namespace

// Returns a name under which the grey copy can be drawn like any other picture, or an empty string
// when the picture does not exist or the copy cannot be made. The copy is written once and reused
// when the page is shown again. Callers must check for the empty string before drawing.
std::string Gallery::GreyPicture(const std::string& sprite) {
    if (!Sprites::Exists(sprite)) return "";
    std::error_code ec;
    std::string& folder = ScratchFolder();
    if (folder.empty()) {
        // The process number in the name keeps two galleries running at the same time from
        // sharing, and later deleting, one folder.
        folder = (fs::temp_directory_path(ec) / ("tapfall-gallery-" + std::to_string(::getpid()))).string();
        if (ec) return "";
    }
    // Does nothing when the folder is already there. A failure is not tested here; it shows up
    // below, when the file cannot be written and the empty string is returned.
    fs::create_directories(folder, ec);
    std::string target = folder + "/grey_" + sprite + ".svg";
    if (!fs::exists(target, ec)) {
        bool ok = false;
        std::string svg = ReadTextFile(Sprites::PathOf(sprite), &ok);
        if (!ok) return "";
        std::ofstream out(target, std::ios::binary);
        out << ToGrey(svg);
        if (!out) {
            Log::Warning("gallery: cannot write the grey picture " + target);
            return "";
        }
    }
    // Pictures are named relative to the art folder; the scratch copy is found
    // through a relative path from there.
    fs::path rel = fs::relative(fs::path(target).replace_extension(), fs::path(Sprites::ArtFolder()), ec);
    // The extension was dropped because picture names carry none. With the art in /game/art, a
    // copy at /tmp/x/grey_candy_red.svg gets the name ../../tmp/x/grey_candy_red.
    if (ec || rel.empty()) return "";
    return rel.generic_string();
}

// The names grouped in the catalogue's lists come first, in list order, followed by the pictures
// that no list mentions. The file is read again on each call.
std::vector<std::string> Gallery::BoardPictures() {
    return CatalogueOrder(Sprites::ArtFolder() + "/catalogue.json", true);
}

// Follows the order of the "pictures" section alone; lists in this catalogue are ignored.
std::vector<std::string> Gallery::InterfacePictures() {
    return CatalogueOrder(Sprites::ArtFolder() + "/ui_catalogue.json", false);
}

// Page numbers in file names start at 1 and are padded to two digits, so the files sort in page
// order up to page 99. Index 0 with the name "board-1" gives page-01-board-1.png.
std::string Gallery::ShotFileName(int index, const std::string& pageName) {
    std::string number = std::to_string(index + 1);
    if (number.size() < 2) number = "0" + number;
    return "page-" + number + "-" + pageName + ".png";
}

// ================================================================= animation exhibits

namespace {

// Pointers to the parts of one exhibit. It owns nothing: the objects belong to the page's tree, so
// an Exhibit may be copied or dropped freely while the page stays up. `skeleton` and `animator`
// may be null, and the helpers below check the one they need and return early without it.
struct Exhibit {
    GameObject* root = nullptr;
    GalleryDemo* demo = nullptr;
    SkeletonAnimation* skeleton = nullptr;
    Animator* animator = nullptr;
    TextRenderer* status = nullptr;
    // The length of a clip in seconds, looked up in whichever player the exhibit has. When the
    // clip or the player is missing it answers 1, so a timeline can still be laid out around it.
    float Length(const std::string& clip) const {
        const AnimationClip* c = nullptr;
        if (skeleton && skeleton->skeletonData()) c = skeleton->skeletonData()->FindClip(clip);
        if (animator && animator->controller()) c = animator->controller()->FindClip(clip);
        return c ? c->length : 1.f;
    }
};

// Seconds an exhibit has been running when its page is shot.
float g_ShotTime = float(Gallery::kDefaultShotFrames) / 60.f;

// An exhibit cell: a panel, the set's rig at `scale`, a two-line label.
Exhibit MakeExhibit(GameObject* page, const Grid& grid, int index, const std::string& set, const std::string& title,
                    float scale, Vector2 nudge = {0, 0}) {
    Exhibit e;
    Vector2 c = grid.Centre(index);
    AddPanel(page, c, {grid.cellW - 0.06f, grid.cellH - 0.06f}, index % 2 ? kPanelAlt : kPanel);
    // Bold letters are taken as 0.62 of their height wide, and the title shrinks to fit the cell.
    // In a 5.625 wide view a cell of three columns is about 1.81 wide, so the 21 letters of
    // "explode (line + bomb)" come out at about 0.127 instead of 0.15.
    float fit = (grid.cellW - 0.15f) / (0.62f * float(std::max<size_t>(1, title.size())));
    AddText(page, title, {c.x, c.y - grid.cellH / 2 + 0.26f}, std::min(0.15f, fit), kLabel, true,
            TextAnchor::LowerCenter);
    e.status = AddText(page, set + ".json", {c.x, c.y - grid.cellH / 2 + 0.07f}, 0.105f, kDim, false,
                       TextAnchor::LowerCenter);
    std::string error;
    // Each exhibit's drawing order starts 20 above that of the one before, which keeps the parts
    // of neighbouring rigs apart. Code that puts pictures just behind a rig, as the booster and
    // avatar pages do, counts on this spacing.
    e.root = AnimationRig::Build(set, page, index * 20, &error);
    if (!e.root) {
        Log::Warning("gallery: " + error);
        AddText(page, "cannot load", {c.x, c.y + 0.2f}, 0.16f, {1, 0.45f, 0.4f, 1}, true);
        // An empty object takes the place of a rig that failed to load, so `root` and `demo` are
        // valid for callers in either case, while the players stay null.
        e.root = GameObject::Create("missing", page);
    }
    // The lift of 0.22 leaves room for the two lines of text below. This must come before the
    // timeline's first tick, which records the position as the base for motion.
    e.root->transform.localPosition = {c.x + nudge.x, c.y + 0.22f + nudge.y, 0};
    e.root->transform.localScale = {scale, scale, 1};
    e.demo = e.root->AddComponent<GalleryDemo>();
    e.demo->statusWidth = grid.cellW - 0.12f;
    e.skeleton = e.root->GetComponent<SkeletonAnimation>();
    e.animator = e.root->GetComponent<Animator>();
    if (SkeletonAnimation* s = e.skeleton) {
        // Skeletons show what plays on their first track.
        e.demo->statusText = e.status;
        // The timeline asks for this text on each tick, so the line follows the animation as it
        // changes, for example "ghost.json  playing: owl_1". With nothing on the track only the
        // file name is shown. Sets with an Animator get their status from ShowAnimatorState
        // instead.
        e.demo->status = [s, set] {
            std::string now = s->GetCurrentAnimationName(0);
            return set + ".json" + (now.empty() ? std::string() : "  playing: " + now);
        };
    }
    return e;
}

// The exhibit's timeline starts `lead` seconds in, chosen so that at the
// moment of the screenshot it stands at `fraction` of the span from `from`
// to `to` seconds of its timeline.
void CatchAt(Exhibit& e, float from, float to, float fraction = 0.45f) {
    // The steps and the period must be in place before this call, because running ahead performs
    // them. Example with a shot after 1 second: from 0.5, to 1.4 and fraction 0.35 give want =
    // 0.815 and lead = -0.185. With a period of 2.6 that wraps to 2.415, and one second later the
    // timeline stands at 3.415 - 2.6 = 0.815.
    float want = from + (to - from) * fraction;
    float lead = want - g_ShotTime;
    float period = e.demo->period;
    // fmod keeps the sign of its first argument, so a negative lead needs the period added and a
    // second fmod. Without a period a negative lead cannot be wrapped: the exhibit then starts
    // from 0 at its first update and is past the wanted moment when the shot is taken.
    if (period > 0) lead = std::fmod(std::fmod(lead, period) + period, period);
    if (lead > 0) e.demo->FastForward(lead);
}

// The timeline has no period, so its single step runs once and the clip does the looping itself.
// `phase` only shifts the start; at 0 FastForward still runs the step, so the clip is already set
// when the page first appears.
void LoopAnimation(Exhibit& e, const std::string& clip, const std::string& skin = "", float phase = 0) {
    SkeletonAnimation* s = e.skeleton;
    if (!s) return;
    e.demo->steps.push_back({0, [s, clip, skin] {
                                 if (!skin.empty()) s->SetSkin(skin);
                                 s->SetAnimation(0, clip, true);
                             }});
    e.demo->FastForward(phase);
}

// Plays one animation, rests, and starts again.
void RepeatAnimation(Exhibit& e, const std::string& clip, float rest, const std::string& skin = "",
                     float catchFraction = 0.45f) {
    SkeletonAnimation* s = e.skeleton;
    if (!s) return;
    float length = e.Length(clip);
    // The rest is added after the clip, so the exhibit stays on the clip's end for that time
    // before the next round begins.
    e.demo->period = length + rest;
    e.demo->steps.push_back({0, [s, clip, skin] {
                                 // Each round sets the skeleton up again before choosing the skin
                                 // and the clip, so it does not carry on from the state in which
                                 // the last round ended.
                                 s->Initialize();
                                 if (!skin.empty()) s->SetSkin(skin);
                                 s->SetAnimation(0, clip, false);
                             }});
    CatchAt(e, 0, length, catchFraction);
}

void ShowAnimatorState(Exhibit& e, const std::string& setName) {
    Animator* a = e.animator;
    TextRenderer* t = e.status;
    if (!a || !t) return;
    e.demo->statusText = t;
    // A fallback for exhibits whose cell width was not handed over; a width already set is kept.
    if (e.demo->statusWidth <= 0) e.demo->statusWidth = 1.7f;
    e.demo->status = [a, setName] { return setName + ".json  state: " + a->GetCurrentStateName(); };
}

// Fires triggers along a repeating timeline.
void TriggerTimeline(Exhibit& e, std::vector<std::pair<float, std::string>> triggers, float period, float catchFrom,
                     float catchTo, float fraction = 0.45f, const std::string& setName = "") {
    Animator* a = e.animator;
    if (!a) return;
    // A period of 0 fires the triggers once and then leaves the animator in the state it has
    // reached.
    e.demo->period = period;
    for (auto& [at, trigger] : triggers) {
        // A plain copy is needed because a name from a structured binding cannot be captured by a
        // lambda in C++17.
        std::string tr = trigger;
        e.demo->steps.push_back({at, [a, tr] {
                                     // "*rebind" is a marker of these tables and not a trigger: it
                                     // calls Rebind on the animator, which the tables place at
                                     // time 0, before the trigger to be shown.
                                     if (tr == "*rebind")
                                         a->Rebind();
                                     else
                                         a->SetTrigger(tr);
                                 }});
    }
    // Tick needs the steps in rising order. std::sort promises no order between equal times, so
    // actions that must follow one another need different times, as the tables here do with a
    // rebind at 0 and a trigger at 0.05.
    std::sort(e.demo->steps.begin(), e.demo->steps.end(),
              [](const GalleryDemo::Step& x, const GalleryDemo::Step& y) { return x.at < y.at; });
    if (!setName.empty()) ShowAnimatorState(e, setName);
    CatchAt(e, catchFrom, catchTo, fraction);
}

// ----------------------------------------------------------------- pages

void ExplodePage(GameObject* page) {
    // Seven skins and the two bomb explosions fill the nine cells.
    Grid g = MakeGrid(3, 3);
    const char* skins[] = {"blue", "green", "orange", "purple", "red", "yellow", "rainbow"};
    int i = 0;
    for (const char* skin : skins) {
        Exhibit e = MakeExhibit(page, g, i, "explode", std::string("explode, skin ") + skin, 0.78f);
        // Each skin is caught a tenth of the clip later than the one before, from 0.2 for blue to
        // 0.8 for rainbow, so one screenshot shows the explosion in seven stages.
        RepeatAnimation(e, "explode", 0.5f, skin, 0.2f + 0.1f * float(i));
        ++i;
    }
    Exhibit b = MakeExhibit(page, g, i++, "explode_bomb", "explode (bomb + bomb)", 0.9f);
    RepeatAnimation(b, "explode", 0.5f, "", 0.55f);
    Exhibit l = MakeExhibit(page, g, i++, "explode_line_bomb", "explode (line + bomb)", 0.9f);
    RepeatAnimation(l, "explode", 0.5f, "", 0.7f);
}

void GhostPage(GameObject* page) {
    Grid g = MakeGrid(3, 3);
    int i = 0;
    for (const char* clip : {"owl_1", "owl_3", "owl_2"}) {
        Exhibit e = MakeExhibit(page, g, i, "ghost", clip, 1.35f);
        // Start phases of 0.3, 0.7 and 1.1 seconds keep the three owls from moving in step.
        LoopAnimation(e, clip, "", 0.4f * float(i) + 0.3f);
        ++i;
    }
    Exhibit m = MakeExhibit(page, g, i++, "mushroom", "idle", 1.35f);
    LoopAnimation(m, "idle", "", 0.5f);

    Exhibit s = MakeExhibit(page, g, i++, "snow", "appear", 1.35f);
    // The rebind at the start of each 1.6 second round lets "appear" be seen again and again. The
    // shot falls at 0.3 + 0.5 * 0.4 = 0.5 seconds, a fifth of a second after the trigger.
    TriggerTimeline(s, {{0, "*rebind"}, {0.3f, "appear"}}, 1.6f, 0.3f, 0.8f, 0.4f, "snow");

    Exhibit sm = MakeExhibit(page, g, i++, "snowman", "Idle  /  special", 1.35f);
    TriggerTimeline(sm, {{0.6f, "special"}}, 3.2f, 0.6f, 2.0f, 0.3f, "snowman");

    Exhibit o1 = MakeExhibit(page, g, i++, "octopus", "Idle  /  idle2", 1.35f);
    TriggerTimeline(o1, {{0.5f, "idle2"}}, 2.6f, 0.5f, 1.5f, 0.3f, "octopus");
    Exhibit o2 = MakeExhibit(page, g, i++, "octopus", "Idle  /  idle3", 1.35f);
    TriggerTimeline(o2, {{0.5f, "idle3"}}, 2.6f, 0.5f, 1.4f, 0.35f, "octopus");
    Exhibit sm2 = MakeExhibit(page, g, i++, "snowman", "Idle", 1.35f);
    // No trigger is fired here: the animator stays in the state it starts in, the status line
    // names that state, and the timeline only serves to run it 1.1 seconds ahead.
    ShowAnimatorState(sm2, "snowman");
    sm2.demo->FastForward(1.1f);
}

void BlockerPage(GameObject* page) {
    // Three candles, seven cages and two trees fill the twelve cells.
    Grid g = MakeGrid(3, 4);
    int i = 0;
    Exhibit c1 = MakeExhibit(page, g, i++, "candle", "hp2", 1.3f);
    TriggerTimeline(c1, {{0, "hp2"}}, 0, 0, 1.2f, 0.4f, "candle");
    Exhibit c2 = MakeExhibit(page, g, i++, "candle", "hp2  then  hp1", 1.3f);
    // The change from hp2 to hp1 is what matters here: hp1 fires at 1.4 and the shot falls at 1.4
    // + 0.65 * 0.3 = 1.595, about 0.2 seconds into the change.
    TriggerTimeline(c2, {{0, "*rebind"}, {0.05f, "hp2"}, {1.4f, "hp1"}}, 3.4f, 1.4f, 2.05f, 0.3f, "candle");
    Exhibit c3 = MakeExhibit(page, g, i++, "candle", "hp1", 1.3f);
    TriggerTimeline(c3, {{0, "*rebind"}, {0.02f, "hp1"}}, 0, 0, 1.2f, 0.7f, "candle");
    for (int n = 1; n <= 7; ++n) {
        std::string trigger = "idle" + std::to_string(n);
        Exhibit b = MakeExhibit(page, g, i++, "birdcage", trigger, 1.25f);
        // With a start and a fraction of 0 the wanted moment is 0, so CatchAt does not run the
        // cage ahead. The call below alone decides its phase, from 0.25 to 1.75 seconds.
        TriggerTimeline(b, {{0, trigger}}, 0, 0, 3.0f, 0.0f, "birdcage");
        // Stagger the cages so the page shows hops, rattles and rests at once.
        b.demo->FastForward(0.25f * float(n));
    }
    Exhibit t = MakeExhibit(page, g, i++, "bubble_tree", "Idle", 1.25f);
    ShowAnimatorState(t, "bubble_tree");
    t.demo->FastForward(0.9f);
    Exhibit t2 = MakeExhibit(page, g, i++, "bubble_tree", "idle2", 1.25f);
    TriggerTimeline(t2, {{0.3f, "idle2"}}, 2.6f, 0.3f, 1.9f, 0.35f, "bubble_tree");
}

void TreePage(GameObject* page) {
    // Four animations again at a larger scale, two rows of two, so that small parts can be judged.
    Grid g = MakeGrid(2, 2);
    int i = 0;
    Exhibit a = MakeExhibit(page, g, i++, "bubble_tree", "idle3", 1.9f);
    TriggerTimeline(a, {{0.3f, "idle3"}}, 2.4f, 0.3f, 1.3f, 0.3f, "bubble_tree");
    Exhibit b = MakeExhibit(page, g, i++, "bubble_tree", "action", 1.9f);
    TriggerTimeline(b, {{0.3f, "action"}}, 1.8f, 0.3f, 1.1f, 0.25f, "bubble_tree");
    Exhibit c = MakeExhibit(page, g, i++, "ghost", "owl_2  (moving)", 1.9f);
    LoopAnimation(c, "owl_2", "", 0.2f);
    Exhibit d = MakeExhibit(page, g, i++, "candle", "hp2  then  hp1", 1.9f);
    TriggerTimeline(d, {{0, "*rebind"}, {0.05f, "hp2"}, {1.2f, "hp1"}}, 3.0f, 1.2f, 1.85f, 0.2f, "candle");
}

// The boosters as they play over a board of 9 x 9 cells, one cell per unit in
// the board's own coordinates, at the places and scales the boosters use.
void BoosterBoardPage(GameObject* page) {
    // The size of one board cell in world units. The 9.6 allows for nine cells and a little edge;
    // in a 5.625 wide view this gives 5.325 / 9.6, about 0.555, and wider views stop at 0.56.
    const float k = std::min(0.56f, (ViewWidth() - 0.3f) / 9.6f);
    GameObject* board = GameObject::Create("Board", page);
    board->transform.localPosition = {0, 0.55f, 0};
    // The scale sits on the parent, so cells, candies and rigs below are all placed in units of
    // one cell, with the middle cell at the origin.
    board->transform.localScale = {k, k, 1};
    static const char* kCandies[] = {"candy_blue",   "candy_green", "candy_orange",
                                     "candy_purple", "candy_red",   "candy_yellow"};
    // The fixed seed gives the same candies on each run, so that screenshots can be compared. The
    // generator's output is fixed by the C++ standard, and taking the remainder avoids the
    // library's distributions, whose results may differ between implementations.
    std::mt19937 rng(11);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            // Cell numbers 0 to 8 become the positions -4 to 4. The cell backgrounds are drawn at
            // order -100 and the candies at 0, which leaves the orders between them for the line
            // boosters.
            Vector2 at{float(x) - 4.f, float(y) - 4.f};
            AddPicture(board, "board_cell", at, 1.2f, -100);
            AddPicture(board, kCandies[rng() % 6], at, 0.92f, 0);
        }
    struct Use {
        const char* set;
        const char* clip;
        Vector2 at;
        float scale;
        float period;
        float phase;
        bool behindPieces;
    };
    // Where the booster table puts each animation (the line boosters draw
    // behind the pieces, between the cells and the candies): V at (cell x, 5), H at
    // (-4.8, cell y), the cross on the cell, the hammer at cell + (3.2, 0.5),
    // the bomb at cell - (0, 1.25).
    const Use uses[] = {
        {"boosters", "end_V", {3, 5}, 0.5f, 2.6f, 1.05f, true},
        {"boosters", "end_H", {-4.8f, -2}, 0.5f, 2.6f, 1.15f, true},
        {"boosters", "end", {-2, 2}, 0.5f, 2.4f, 0.8f, true},
        {"booster_pop", "end", {-3 + 3.2f, -3 + 0.5f}, 1.f, 2.6f, 0.5f, false},
        {"booster_bomb", "end", {1, 1 - 1.25f}, 0.75f, 2.0f, 0.3f, false},
    };
    int n = 0;
    for (const Use& u : uses) {
        std::string error;
        // By their place in the table the three line boosters get the orders -50, -40 and -30,
        // above the cells and below the candies. The other two get 160 and 180, above everything
        // on the board.
        GameObject* rig = AnimationRig::Build(u.set, board, u.behindPieces ? -50 + 10 * n : 100 + 20 * n, &error);
        // Counted before the check, so a set that fails to load does not change the orders of
        // those after it.
        ++n;
        if (!rig) {
            Log::Warning("gallery: " + error);
            continue;
        }
        rig->transform.localPosition = {u.at.x, u.at.y, 0};
        rig->transform.localScale = {u.scale, u.scale, 1};
        auto* demo = rig->AddComponent<GalleryDemo>();
        auto* s = rig->GetComponent<SkeletonAnimation>();
        std::string clip = u.clip;
        demo->period = u.period;
        demo->steps.push_back({0, [s, clip] {
                                   s->Initialize();
                                   s->SetAnimation(0, clip, false);
                               }});
        // Makes the shot fall `phase` seconds into a round. The ten extra periods keep the value
        // positive for shot times of up to ten rounds. With phase 0.3, period 2 and a shot after 1
        // second it is 19.3, which leaves a lead of 1.3; the shot then stands at 2.3, that is 0.3
        // into the next round.
        float lead = std::fmod(u.phase - g_ShotTime + 10 * u.period, u.period);
        demo->FastForward(lead);
    }
    // Starts the captions 0.22 below the lower edge of the board, which lies four and a half cells
    // under its centre.
    float y = 0.55f - 4.5f * k - 0.22f;
    // Cells are counted from the bottom-left, from 0.
    auto cell = [](float v) { return std::to_string(int(std::lround(v + 4))); };
    AddText(page,
            "end_V down column " + cell(uses[0].at.x) + ",  end_H along row " + cell(uses[1].at.y) + ",  end on (" +
                cell(uses[2].at.x) + ", " + cell(uses[2].at.y) + ")",
            {0, y}, 0.13f, kLabel, false, TextAnchor::UpperCenter);
    // The offsets added in the table are taken off again, so that the caption names the cell hit
    // and not the point where the rig stands: (0.2, -2.5) less (3.2, 0.5) is (-3, -3), which is
    // cell (1, 1). If an offset in the table changes, it must change here too.
    AddText(page,
            "booster_pop end on (" + cell(uses[3].at.x - 3.2f) + ", " + cell(uses[3].at.y - 0.5f) +
                "),  booster_bomb end on (" + cell(uses[4].at.x) + ", " + cell(uses[4].at.y + 1.25f) + ")",
            {0, y - 0.2f}, 0.13f, kLabel, false, TextAnchor::UpperCenter);
    AddText(page, "(the line boosters play behind the pieces)", {0, y - 0.4f}, 0.12f, kDim, false,
            TextAnchor::UpperCenter);
    // The looping pictures of the line boosters, as on their buttons.
    Grid g = MakeGrid(3, 1, y - 0.66f, kContentBottom);
    int i = 0;
    for (const char* clip : {"idle", "idle_V", "idle_H"}) {
        Exhibit e = MakeExhibit(page, g, i, "boosters", clip, 0.62f);
        // Order i * 20 - 5 lies just below the first order of this exhibit's rig, and the 0.22
        // matches the lift in MakeExhibit, so the frame sits centred behind the picture.
        AddPicture(page, "booster_button_frame", {g.Centre(i).x, g.Centre(i).y + 0.22f}, 1.25f, i * 20 - 5);
        LoopAnimation(e, clip, "", 0.3f * float(i));
        ++i;
    }
}

void ChestPage(GameObject* page) {
    Grid g = MakeGrid(2, 2);
    Exhibit a = MakeExhibit(page, g, 0, "chest", "idle", 0.85f);
    TriggerTimeline(a, {{0, "idle"}}, 0, 0, 2.4f, 0.68f, "chest");
    Exhibit b = MakeExhibit(page, g, 1, "chest", "open", 0.85f);
    // Each round of the repeating chests begins with the "idle" trigger, so that the chest is
    // asked back to rest after "open" or "moveup".
    TriggerTimeline(b, {{0, "idle"}, {0.5f, "open"}}, 2.6f, 0.5f, 1.4f, 0.35f, "chest");
    Exhibit c = MakeExhibit(page, g, 2, "chest", "moveup", 0.85f);
    TriggerTimeline(c, {{0, "idle"}, {0.4f, "open"}, {1.4f, "moveup"}}, 4.0f, 1.4f, 2.2f, 0.45f, "chest");
    Exhibit d = MakeExhibit(page, g, 3, "chest", "idle, open, moveup", 0.85f);
    // This cell runs the whole sequence. The shot falls at 3.4 + 1.6 * 0.3 = 3.88, well after
    // "moveup" fired at 2.6, and so shows a later moment than the cell before it.
    TriggerTimeline(d, {{0, "idle"}, {1.6f, "open"}, {2.6f, "moveup"}}, 5.6f, 3.4f, 5.0f, 0.3f, "chest");
}

void AvatarPage(GameObject* page) {
    Grid g = MakeGrid(3, 2);
    int i = 0;
    Exhibit idle = MakeExhibit(page, g, i++, "avatar", "idle", 0.68f);
    LoopAnimation(idle, "idle", "", 0.7f);
    Exhibit mv = MakeExhibit(page, g, i++, "avatar", "movee", 0.68f);
    RepeatAnimation(mv, "movee", 0.4f, "", 0.72f);
    Exhibit br = MakeExhibit(page, g, i++, "avatar", "brake", 0.68f);
    RepeatAnimation(br, "brake", 0.6f, "", 0.3f);
    Exhibit wt = MakeExhibit(page, g, i++, "avatar", "win_and_touch", 0.68f);
    RepeatAnimation(wt, "win_and_touch", 0.5f, "", 0.45f);
    Exhibit ap = MakeExhibit(page, g, i++, "avatar", "appear + idle", 0.68f);
    if (SkeletonAnimation* s = ap.skeleton) {
        // Here "idle" is queued behind "appear" on the same track and not started by a second
        // step, so the change-over follows the clip's own length. The shot is taken 40 percent
        // into "appear".
        ap.demo->period = 2.4f;
        ap.demo->steps.push_back({0, [s] {
                                      s->Initialize();
                                      s->SetAnimation(0, "appear", false);
                                      s->AddAnimation(0, "idle", true, 0.1f);
                                  }});
        CatchAt(ap, 0, ap.Length("appear"), 0.4f);
    }
    // The walk between two level buttons: movee while it slides (after 0.5 s,
    // for 1 s), then brake, win_and_touch and idle one after another.
    Exhibit walk = MakeExhibit(page, g, i++, "avatar", "the walk", 0.68f);
    // `i` has already moved on, so the cell of this exhibit is i - 1.
    Vector2 c = g.Centre(i - 1);
    // Order 90 keeps the two level buttons under the avatar, whose rig starts at order 100 as
    // exhibit 5. They stand at 0.6 to either side of the centre, the two ends of the slide.
    AddPicture(page, "level_button_unlocked", {c.x + 0.6f, c.y - 0.72f}, 0.42f, 90);
    AddPicture(page, "level_button_current", {c.x - 0.6f, c.y - 0.72f}, 0.42f, 90);
    if (SkeletonAnimation* s = walk.skeleton) {
        walk.demo->period = 4.6f;
        walk.demo->steps.push_back({0, [s] {
                                        s->Initialize();
                                        s->SetAnimation(0, "movee", false);
                                    }});
        // Queued at the moment the slide ends. The three clips are added to the track together and
        // play one after another, with "idle" looping until the round ends at 4.6.
        walk.demo->steps.push_back({1.5f, [s] {
                                        s->AddAnimation(0, "brake", false, 0);
                                        s->AddAnimation(0, "win_and_touch", false, 0);
                                        s->AddAnimation(0, "idle", true, 0);
                                    }});
        // The offset from the cell's centre: 0.6 until 0.5 seconds, then an eased slide to -0.6 at
        // 1.5 seconds, where it stays. At t = 1 half of the slide is done and the offset is 0. The
        // clamp holds the two ends, and a new round puts the avatar back on the right.
        walk.demo->motion = [](float t) {
            float u = std::clamp((t - 0.5f) / 1.f, 0.f, 1.f);
            float e = Easing::Evaluate(Ease::InOutQuad, u);
            return Vector2{0.6f - 1.2f * e, 0};
        };
        CatchAt(walk, 0.5f, 1.5f, 0.55f);
    }
}

// Walks the map's avatar to its level again and again, so that the shot
// catches it `walkAt` seconds into a walk.
class MapWalkLoop : public Component {
public:
    LevelSelectButtonSpawner* spawner = nullptr;
    int level = 1;
    float period = 3.5f;
    // Seconds until the next walk. MapPage sets it from the shot time, so the walk in the picture
    // is at the wanted point.
    float untilNext = 0;

    void Update() override {
        untilNext -= Time::deltaTime;
        if (untilNext > 0 || !spawner) return;
        // Adding the period, instead of setting it, carries a frame's overshoot over: at -0.01 the
        // next wait is 3.49, so the walks do not drift later over time.
        untilNext += period;
        spawner->MoveCameraToLevel(level, true);
    }
};

// The level-select map as a player on level `current` sees it, with stars on
// the levels before it (read from nowhere: the player's own progress is left
// alone). walkAt < 0: the avatar stands on its level; else the shot is taken
// that many seconds into its walk there from the level below.
void MapPage(GameObject* page, int current, float walkAt) {
    GameObject* holder = GameObject::Create("Map", page);
    // The map is put together while switched off, so its objects do not start before the progress,
    // the level callback and the walk setting below are in place. Switching it on at the end shows
    // it with these values.
    holder->SetActive(false);
    // Off to the side, where the map camera sees nothing of the gallery's own.
    holder->transform.localPosition = {1000, 0, 0};
    LevelSelectMap map = BuildLevelSelectMap(holder);
    if (!map.error.empty()) AddText(page, "cannot load: " + map.error, {0, 0}, 0.14f, {1, 0.45f, 0.4f, 1}, true);
    // The stars are made up from the level number, and the test for seven comes first: level 21
    // gets 1 star, level 9 gets 2 and level 8 gets 3.
    map.spawner->m_ShownProgress = LevelSelectButtonSpawner::ShownProgress{current, current, [](int level) {
                                                                               return level % 7 == 0   ? 1
                                                                                      : level % 3 == 0 ? 2
                                                                                                       : 3;
                                                                           }};
    // Choosing a level does nothing here, since the gallery has no game to start.
    map.spawner->m_OfferLevel = [](int) {};
    map.clicks->SetEnabled(false);  // a tap turns the page here
    map.spawner->walkOnShow = walkAt >= 0;
    if (walkAt >= 0) {
        auto* loop = holder->AddComponent<MapWalkLoop>();
        loop->spawner = map.spawner;
        loop->level = current;
        // Times a walk to begin `walkAt` seconds before the shot. With walkAt 1 and a shot after 5
        // seconds, 4 mod 3.5 leaves 0.5: walks begin at 0.5 and at 4, and the shot is 1 second
        // into the second one.
        loop->untilNext = std::fmod(std::max(0.f, g_ShotTime - walkAt), loop->period);
        // When the shot comes no later than `walkAt`, nothing is left to wait for. The loop then
        // holds back for a full period and leaves the first walk to walkOnShow, which was set
        // above.
        if (loop->untilNext <= 0) loop->untilNext = loop->period;
    }
    holder->SetActive(true);
}

// Popups are interface: they are shown on a canvas, as the game shows them,
// fading as a whole through a CanvasGroup.
GameObject* MakeUIPopup(GameObject* canvas, Vector2 screenCentre, float height, const std::string& title,
                        bool warning) {
    // The centre and the height arrive in screen pixels and are divided by the canvas scale to
    // give canvas units: at a scale of 0.5, a height of 200 pixels is 400 units. Without a Canvas
    // the scale counts as 1.
    Canvas* cv = canvas->GetComponent<Canvas>();
    float sf = cv ? cv->scaleFactor() : 1.f;
    Vector2 at = screenCentre / sf;
    float h = height / sf;
    GameObject* root = CreateUIObject(warning ? "PopupWarning" : "Popup", canvas);
    root->AddComponent<CanvasGroup>();
    auto* frame = root->AddComponent<UIImage>();
    // The warning is a single picture of shape 640 x 440 with no title or parts of its own, so it
    // is finished here and the title is not used.
    if (warning) {
        frame->sprite = "warning_five";
        UIRect::Of(root)->Place({0, 0}, at, {h * 640.f / 440.f, h});
        UIRect::Of(root)->pivot = {0.5f, 0.5f};
        return root;
    }
    frame->sprite = "popup_frame";
    frame->border = {90, 90, 90, 90};
    UIRect::Of(root)->Place({0, 0}, at, {h * 0.92f, h});
    UIRect::Of(root)->pivot = {0.5f, 0.5f};
    // Positions and sizes of the parts are fractions of the popup's height, for the width too, and
    // are measured from its centre. The popup can therefore be drawn at a different size without
    // touching the numbers below.
    auto add = [&](const char* name, const char* sprite, Vector2 pos, Vector2 size) {
        GameObject* g = CreateUIObject(name, root);
        auto* img = g->AddComponent<UIImage>();
        img->sprite = sprite;
        img->preserveAspect = true;
        UIRect::Of(g)->Place({0.5f, 0.5f}, pos * h, size * h);
        return g;
    };
    GameObject* ribbon = add("Ribbon", "popup_title_ribbon", {0, 0.47f}, {0.95f, 0.27f});
    GameObject* label = CreateUIObject("Title", ribbon);
    UIRect::Of(label)->StretchToParent();
    // The label fills the ribbon except for a strip of 0.09 of the popup's height, which makes the
    // area for the text shorter than the picture.
    UIRect::Of(label)->sizeDelta = {0, -h * 0.09f};
    auto* text = label->AddComponent<UIText>();
    text->text = title;
    text->fontSize = h * 0.075f;
    text->bold = true;
    text->color = {1, 1, 0.95f, 1};
    text->outlineColor = {0.4f, 0.15f, 0.05f, 0.8f};
    add("Panel", "popup_inner_panel", {0, 0.02f}, {0.74f, 0.5f});
    add("Star", "rate_star_full", {0, 0.04f}, {0.32f, 0.32f});
    add("Button", "button_green", {0, -0.36f}, {0.5f, 0.21f});
    return root;
}

// One popup of a level, as the game builds it, over a dimmed page.
void LevelPopupPage(GameObject* page, const std::string& which) {
    // The canvas hangs under the page's root, so it goes away with the page when ShowPage destroys
    // that root.
    GameObject* canvas = GameObject::Create("GalleryCanvas", page);
    canvas->AddComponent<Canvas>()->sortingOrder = 5;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->FitByWidth();
    ShowcaseLevelPopup(canvas, which);
}

void PopupPage(GameObject* page) {
    Grid g = MakeGrid(3, 3);
    GameObject* canvas = GameObject::Create("GalleryCanvas", page);
    canvas->AddComponent<Canvas>()->sortingOrder = 5;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->FitByWidth();
    auto* cam = Camera::main;
    // Popups live on the canvas in screen pixels while the grid is in world units, so each cell's
    // centre goes through the camera. Without a camera the world values are passed on as they are.
    auto screenOf = [cam](Vector2 world) {
        if (!cam) return world;
        Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return Vector2{s.x, s.y};
    };
    // The height of a grid cell in pixels. In a window 1920 high, a cell of 8.75 / 3 units is 560
    // pixels, and an ordinary popup takes half of that, 280.
    float cellPx = cam ? g.cellH / cam->UnitsPerPixel() : 100.f;
    // One popup's timeline: the triggers and the period, then the span from `from` to `to` and the
    // fraction of it at which CatchAt places the shot. For the first entry that is 0.1 + 0.36 *
    // 0.4 = 0.244 seconds.
    struct PopupDemo {
        const char* label;
        const char* set;
        std::vector<std::pair<float, std::string>> triggers;
        float period, from, to, fraction;
        bool warning;
    };
    const PopupDemo demos[] = {
        {"Show", "popup", {{0.1f, "Show"}, {1.5f, "Hide"}}, 2.2f, 0.1f, 0.46f, 0.4f, false},
        {"ShowWin", "popup", {{0.1f, "ShowWin"}, {1.8f, "Hide"}}, 2.5f, 0.1f, 1.0f, 0.33f, false},
        {"Hide, ends in End", "popup", {{0.1f, "Show"}, {0.9f, "Hide"}}, 1.8f, 0.9f, 1.16f, 0.5f, false},
        {"warning  show", "warning", {{0.1f, "show"}, {1.9f, "hide"}}, 2.6f, 0.1f, 0.55f, 0.35f, true},
        {"warning  hide", "warning", {{0.1f, "show"}, {1.2f, "hide"}}, 2.0f, 1.2f, 1.5f, 0.5f, true},
    };
    int i = 0;
    for (const PopupDemo& d : demos) {
        Vector2 c = g.Centre(i);
        AddPanel(page, c, {g.cellW - 0.06f, g.cellH - 0.06f}, i % 2 ? kPanelAlt : kPanel);
        AddText(page, d.label, {c.x, c.y - g.cellH / 2 + 0.26f}, 0.15f, kLabel, true, TextAnchor::LowerCenter);
        TextRenderer* status = AddText(page, std::string(d.set) + ".json", {c.x, c.y - g.cellH / 2 + 0.07f}, 0.105f,
                                       kDim, false, TextAnchor::LowerCenter);
        GameObject* popup = MakeUIPopup(canvas, screenOf({c.x, c.y + 0.2f}), cellPx * (d.warning ? 0.34f : 0.5f),
                                        "LEVEL " + std::to_string(12 + i), d.warning);
        auto* animator = popup->AddComponent<Animator>();
        if (!animator->Load(d.set))
            Log::Warning(std::string("gallery: the animation set \"") + d.set + "\" is missing");
        // A popup is built on the canvas and not from a rig, so its Exhibit is filled in by hand
        // with the parts TriggerTimeline works on. The skeleton stays null.
        Exhibit e;
        e.root = popup;
        e.animator = animator;
        e.status = status;
        e.demo = popup->AddComponent<GalleryDemo>();
        e.demo->statusWidth = g.cellW - 0.12f;
        TriggerTimeline(e, d.triggers, d.period, d.from, d.to, d.fraction, d.set);
        ++i;
    }
    Exhibit h1 = MakeExhibit(page, g, i++, "heart", "heart  idle", 0.5f);
    LoopAnimation(h1, "idle", "", 0.3f);
    Exhibit h2 = MakeExhibit(page, g, i++, "heart", "heart  end (tapped)", 0.5f);
    if (SkeletonAnimation* s = h2.skeleton) {
        h2.demo->period = 2.6f;
        h2.demo->steps.push_back({0, [s] {
                                      s->Initialize();
                                      s->SetAnimation(0, "idle", true);
                                  }});
        // The tap is played by replacing "idle" at 1 second. The shot falls at 1 + 0.9 * 0.3 =
        // 1.27 seconds, shortly after the change.
        h2.demo->steps.push_back({1.0f, [s] { s->SetAnimation(0, "end", true); }});
        CatchAt(h2, 1.0f, 1.9f, 0.3f);
    }
}

// ----------------------------------------------------------------- particles

struct Burst {
    // The settings of one particle burst. The pairs for speed, lifetime, angle and spin are the
    // lower and upper ends of a range. Null in `label` and `sprite` marks a shard burst, whose
    // names ParticlePage fills in.
    const char* label;
    const char* sprite;
    int count;
    Vector2 speed, lifetime, angle;
    float gravity, drag, startScale, endScale;
    Vector2 spin;
    Color from, to;
    float radius;
};

void ParticlePage(GameObject* page) {
    std::vector<Burst> bursts = {
        {"sparks",
         "fx_spark",
         14,
         {1.5f, 3.2f},
         {0.35f, 0.6f},
         {0, 360},
         0,
         2.5f,
         0.34f,
         0.04f,
         {-200, 200},
         {1, 1, 0.9f, 1},
         {1, 0.75f, 0.3f, 0},
         0.05f},
    };
    // The six shard bursts share one set of numbers and differ only in their picture, which is
    // chosen further down from the list of colours.
    for (int k = 0; k < 6; ++k)
        bursts.push_back({nullptr,
                          nullptr,
                          10,
                          {1.6f, 3.0f},
                          {0.55f, 0.85f},
                          {20, 160},
                          6.5f,
                          0.4f,
                          0.3f,
                          0.16f,
                          {-540, 540},
                          {1, 1, 1, 1},
                          {1, 1, 1, 0},
                          0.1f});
    const char* colours[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    // A Burst holds bare character pointers, which cannot keep a composed name alive, so these
    // names are stored as strings of their own, in the same order as the colours.
    std::vector<std::string> shardLabels, shardSprites;
    for (const char* c : colours) {
        shardLabels.push_back(std::string("shards ") + c);
        shardSprites.push_back(std::string("fx_shard_") + c);
    }
    bursts.push_back({"wood splinters",
                      "fx_wood_splinter",
                      10,
                      {1.6f, 3.0f},
                      {0.55f, 0.85f},
                      {25, 155},
                      7,
                      0.3f,
                      0.36f,
                      0.22f,
                      {-600, 600},
                      {1, 1, 1, 1},
                      {1, 1, 1, 0},
                      0.12f});
    bursts.push_back({"iron bits",
                      "fx_iron_bit",
                      10,
                      {1.4f, 2.6f},
                      {0.5f, 0.8f},
                      {30, 150},
                      8,
                      0.2f,
                      0.3f,
                      0.2f,
                      {-420, 420},
                      {1, 1, 1, 1},
                      {1, 1, 1, 0},
                      0.12f});
    bursts.push_back({"balloon bits",
                      "fx_balloon_bit",
                      12,
                      {1.2f, 2.6f},
                      {0.6f, 1.0f},
                      {0, 360},
                      2.2f,
                      1.6f,
                      0.3f,
                      0.18f,
                      {-360, 360},
                      {1, 1, 1, 1},
                      {1, 1, 1, 0},
                      0.1f});
    bursts.push_back({"snow flakes",
                      "fx_snowflake",
                      12,
                      {0.6f, 1.6f},
                      {0.9f, 1.3f},
                      {0, 360},
                      0.6f,
                      1.2f,
                      0.26f,
                      0.12f,
                      {-120, 120},
                      {1, 1, 1, 1},
                      {1, 1, 1, 0},
                      0.15f});
    bursts.push_back({"droplets",
                      "fx_droplet",
                      12,
                      {1.6f, 3.0f},
                      {0.5f, 0.8f},
                      {40, 140},
                      7,
                      0.2f,
                      0.24f,
                      0.12f,
                      {0, 0},
                      {1, 1, 1, 1},
                      {1, 1, 1, 0},
                      0.1f});
    // The glow and the shockwave after it are not sprays: a single particle that stands still,
    // grows over its life and fades out.
    bursts.push_back({"glow",
                      "fx_glow",
                      1,
                      {0, 0},
                      {0.55f, 0.55f},
                      {0, 0},
                      0,
                      0,
                      0.6f,
                      1.7f,
                      {0, 0},
                      {1, 1, 0.85f, 0.95f},
                      {1, 1, 1, 0},
                      0});
    bursts.push_back({"shockwave",
                      "fx_shockwave",
                      1,
                      {0, 0},
                      {0.6f, 0.6f},
                      {0, 0},
                      0,
                      0,
                      0.3f,
                      1.9f,
                      {0, 0},
                      {1, 1, 1, 1},
                      {1, 1, 1, 0},
                      0});
    bursts.push_back({"cloud puffs",
                      "fx_cloud_puff",
                      8,
                      {0.6f, 1.3f},
                      {0.6f, 0.9f},
                      {0, 360},
                      0,
                      1.6f,
                      0.36f,
                      0.6f,
                      {-60, 60},
                      {1, 1, 1, 0.95f},
                      {1, 1, 1, 0},
                      0.15f});
    bursts.push_back({"stars",
                      "fx_star",
                      8,
                      {1.2f, 2.2f},
                      {0.6f, 0.9f},
                      {0, 360},
                      1.2f,
                      1.0f,
                      0.32f,
                      0.1f,
                      {-240, 240},
                      {1, 1, 1, 1},
                      {1, 0.9f, 0.5f, 0},
                      0.1f});
    bursts.push_back({"wax drops",
                      "fx_wax_drop",
                      10,
                      {1.4f, 2.6f},
                      {0.5f, 0.8f},
                      {35, 145},
                      6,
                      0.2f,
                      0.24f,
                      0.14f,
                      {-200, 200},
                      {1, 1, 1, 1},
                      {1, 1, 1, 0},
                      0.1f});
    // The sparks, the six shards and the ten other bursts make 17, which fit the 18 cells.
    Grid g = MakeGrid(3, 6);
    int shard = 0;
    for (size_t i = 0; i < bursts.size(); ++i) {
        Burst b = bursts[i];
        // The nth burst without a label takes the nth colour. The counter must move on only after
        // both the label and the picture have been looked up, or the two would not match.
        std::string label = b.label ? b.label : shardLabels[size_t(shard)];
        std::string sprite = b.sprite ? b.sprite : shardSprites[size_t(shard)];
        if (!b.label) ++shard;
        Vector2 c = g.Centre(int(i));
        AddPanel(page, c, {g.cellW - 0.06f, g.cellH - 0.06f}, i % 2 ? kPanelAlt : kPanel);
        AddText(page, label, {c.x, c.y - g.cellH / 2 + 0.2f}, 0.15f, kLabel, true, TextAnchor::LowerCenter);
        AddText(page, sprite, {c.x, c.y - g.cellH / 2 + 0.05f}, 0.1f, kDim, false, TextAnchor::LowerCenter);
        if (!Sprites::Exists(sprite)) Log::Warning("gallery: the picture '" + sprite + "' has no file");
        GameObject* o = GameObject::Create(label, page);
        o->transform.localPosition = {c.x, c.y + 0.12f, 0};
        auto* e = o->AddComponent<ParticleEmitter>();
        e->sprite = sprite;
        e->burstCount = b.count;
        e->speed = b.speed;
        e->lifetime = b.lifetime;
        e->angle = b.angle;
        e->gravity = b.gravity;
        e->drag = b.drag;
        e->startScale = b.startScale;
        e->endScale = b.endScale;
        e->rotationSpeed = b.spin;
        e->startColor = b.from;
        e->endColor = b.to;
        // Pieces start anywhere from the centre out to this radius.
        e->spawnRadius = {0, b.radius};
        e->sortingLayerName = "Effect";
        auto* demo = o->AddComponent<GalleryDemo>();
        demo->period = 1.3f;
        demo->steps.push_back({0.05f, [e] { e->Play(); }});
        // Shot a little after each burst, with the pieces in flight.
        float want = 0.05f + 0.26f + 0.03f * float(i % 3);
        // As on the booster page, the 13 seconds are ten periods and keep the value positive. The
        // first column is caught at 0.31, which is 0.26 seconds after its burst, and the next two
        // 0.03 and 0.06 later. For a shot after 1 second, 12.31 mod 1.3 gives a lead of 0.61.
        demo->FastForward(std::fmod(want - g_ShotTime + 13.f, 1.3f));
    }
}

// ----------------------------------------------------------------- picture pages

void PicturesPage(GameObject* page, const std::vector<std::string>& pictures, size_t from, size_t count, int columns,
                  int rows) {
    // Shows `count` names starting at index `from` and stops early at the end of the list, so the
    // last page of a series may be partly empty. With 80 names and 35 to a page, the third page
    // shows numbers 70 to 79.
    Grid g = MakeGrid(columns, rows);
    for (size_t i = 0; i < count && from + i < pictures.size(); ++i)
        PictureCell(page, g, int(i), pictures[from + i], pictures[from + i]);
}

void ColourCheckPage(GameObject* page) {
    // Each kind of piece is shown in its six colours with grey copies right below, so that colours
    // which differ in hue but hardly in lightness can be spotted.
    struct Row {
        const char* label;
        const char* prefix;  // the picture is the prefix and the colour
    };
    const Row rows[] = {
        {"candies", "candy_"},
        {"colour-changing candies", "candy_change_"},
        {"rainbow candies", "special_rainbow_"},
        {"balloons", "balloon_"},
        {"mushrooms", "mushroom_"},
        {"wooden boxes", "wood_box_"},
    };
    const char* colours[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    float top = kContentTop - 0.05f;
    float width = ViewWidth() - 0.3f;
    float cell = width / 6.f;
    int r = 0;
    for (const Row& row : rows) {
        // The first row gets larger pictures, and it alone carries the names of the colours, which
        // hold for the columns below as well.
        bool big = r == 0;
        float box = big ? cell * 0.82f : cell * 0.58f;
        float header = 0.2f;
        AddText(page, row.label, {-width / 2, top - 0.02f}, 0.13f, kDim, true, TextAnchor::UpperLeft);
        // y1 is the centre line of the coloured pictures and y2 that of the grey ones, one box and
        // a small gap lower. The panel is centred between the two and covers both.
        float y1 = top - header - box / 2 - 0.02f;
        float y2 = y1 - box - 0.04f;
        AddPanel(page, {0, (y1 + y2) / 2}, {width + 0.1f, 2 * box + 0.12f}, r % 2 ? kPanelAlt : kPanel);
        for (int c = 0; c < 6; ++c) {
            std::string name = std::string(row.prefix) + colours[c];
            float x = -width / 2 + cell * (float(c) + 0.5f);
            if (!Sprites::Exists(name)) {
                Log::Warning("gallery: the picture '" + name + "' has no file");
                // The column stays empty. Positions come from the colour's index, so the other
                // pictures keep to their columns.
                continue;
            }
            AddPicture(page, name, {x, y1}, box);
            std::string grey = Gallery::GreyPicture(name);
            // An empty name means that no grey copy could be made; the coloured picture is still
            // shown, with nothing below it.
            if (!grey.empty()) AddPicture(page, grey, {x, y2}, box);
            if (big)
                AddText(page, colours[c], {x, y2 - box / 2 - 0.02f}, 0.11f, kLabel, false, TextAnchor::UpperCenter);
        }
        // The next row starts below the grey pictures, with more room after the first row for its
        // colour names.
        top = y2 - box / 2 - (big ? 0.2f : 0.08f);
        ++r;
    }
}

}  // namespace

// ================================================================= the gallery

void Gallery::MakePages() {
    // Fills the list with names, titles and builders; nothing is drawn until ShowPage calls a
    // builder. The order here sets the page numbers, and the names go into the screenshot file
    // names, so moving or renaming a page renames its shot.
    m_Pages.clear();
    std::vector<std::string> board = BoardPictures();
    // 35 is the 5 x 7 grid passed to PicturesPage, and the three numbers must change together. The
    // page count rounds up: 80 pictures give 114 / 35 = 3 pages, and none give 0.
    const size_t perPage = 35;
    int boardPages = int((board.size() + perPage - 1) / perPage);
    // Each builder keeps its own copy of the name list, because it runs long after this function's
    // variables are gone.
    for (int p = 0; p < boardPages; ++p)
        m_Pages.push_back({"board-" + std::to_string(p + 1),
                           "Board pictures " + std::to_string(p + 1) + " / " + std::to_string(boardPages),
                           [board, p, perPage](GameObject* root) {
                               PicturesPage(root, board, size_t(p) * perPage, perPage, 5, 7);
                           }});
    std::vector<std::string> ui = InterfacePictures();
    std::vector<std::string> backgrounds, rest;
    // Backgrounds go to a page of their own with larger cells; both halves keep the catalogue's
    // order.
    for (auto& s : ui) (IsBackground(s) ? backgrounds : rest).push_back(s);
    if (!backgrounds.empty())
        m_Pages.push_back({"backgrounds", "Backgrounds", [backgrounds](GameObject* root) {
                               PicturesPage(root, backgrounds, 0, backgrounds.size(), 3, 2);
                           }});
    int uiPages = int((rest.size() + perPage - 1) / perPage);
    for (int p = 0; p < uiPages; ++p)
        m_Pages.push_back({"interface-" + std::to_string(p + 1),
                           "Interface and map pictures " + std::to_string(p + 1) + " / " + std::to_string(uiPages),
                           [rest, p, perPage](GameObject* root) {
                               PicturesPage(root, rest, size_t(p) * perPage, perPage, 5, 7);
                           }});
    m_Pages.push_back({"colour-check", "Colours, and the same in grey", ColourCheckPage});
    m_Pages.push_back({"anim-explode", "Animation: explode and its skins", ExplodePage});
    m_Pages.push_back({"anim-ghost-and-friends", "Animation: ghost, mushroom, snow, octopus", GhostPage});
    m_Pages.push_back({"anim-candle-and-cages", "Animation: candle and bird cages", BlockerPage});
    m_Pages.push_back({"anim-close-up", "Animation: close-up", TreePage});
    m_Pages.push_back({"anim-boosters", "Animation: boosters on the board", BoosterBoardPage});
    m_Pages.push_back({"anim-chest", "Animation: the pre-boost chest", ChestPage});
    m_Pages.push_back({"anim-avatar", "Animation: the map character", AvatarPage});
    m_Pages.push_back({"map-start", "Map: the first chapter, on level 8",
                       [](GameObject* root) { MapPage(root, 8, -1); }});
    m_Pages.push_back({"map-walk", "Map: the avatar walking from level 7 to 8",
                       [](GameObject* root) { MapPage(root, 8, 1.0f); }});
    m_Pages.push_back({"map-middle", "Map: the middle of the campaign, level 800",
                       [](GameObject* root) { MapPage(root, 800, -1); }});
    m_Pages.push_back({"map-top", "Map: the top, level 1600", [](GameObject* root) { MapPage(root, 1600, -1); }});
    m_Pages.push_back({"anim-popups", "Animation: popups and the heart", PopupPage});
    m_Pages.push_back({"particles", "Particle bursts", ParticlePage});
    // The first word of each pair is handed to ShowcaseLevelPopup to pick the popup, and with
    // "popup-" in front it becomes the page's name.
    const std::pair<const char*, const char*> levelPopups[] = {{"level-info", "Level info: goals, chest, play"},
                                                               {"level-info-10",
                                                                "Level info at level 10: the free chest"},
                                                               {"preplay", "Pre-play: the goals reminder"},
                                                               {"pause", "Pause"},
                                                               {"lose-life", "Leaving a level: the life it costs"},
                                                               {"celebration", "The win celebration"},
                                                               {"result-win", "Result: won, three stars"},
                                                               {"result-lose", "Result: lost, the continue offer"},
                                                               {"free-life", "The free life"},
                                                               {"no-internet", "The no-internet notice"}};
    for (const auto& [name, title] : levelPopups)
        m_Pages.push_back({std::string("popup-") + name, title,
                           [which = std::string(name)](GameObject* root) { LevelPopupPage(root, which); }});
    // Pages added from elsewhere come last. The list is read at this point, so AddPage has to be
    // called before Build to have an effect on that gallery.
    for (const GalleryPage& page : ExtraPages()) m_Pages.push_back(page);
}

std::vector<GalleryPage>& Gallery::ExtraPages() {
    // Being local to the function, the list is created on first use, so pages can be added even
    // while other files' global objects are still being set up.
    static std::vector<GalleryPage> pages;
    return pages;
}

void Gallery::AddPage(GalleryPage page) { ExtraPages().push_back(std::move(page)); }

// The camera comes first because the popup page converts positions through it. An empty folder
// means browsing by hand; otherwise one shot is made for each page. The component returned belongs
// to its object in the scene.
Gallery* Gallery::Build(const std::string& screenshotFolder, int framesPerShot) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform.localPosition = {0, 0, -20};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = kViewHalfHeight;
    cam->backgroundColor = {0.13f, 0.14f, 0.21f, 1};
    Camera::RefreshMain();

    GameObject* root = GameObject::Create("Gallery");
    auto* gallery = root->AddComponent<Gallery>();
    gallery->m_ShotFolder = screenshotFolder;
    gallery->m_FramesPerShot = std::max(1, framesPerShot);
    // Must be set before ShowPage below, since builders run their timelines ahead by an amount
    // that depends on it. At 60 frames to a shot it is 1 second.
    g_ShotTime = float(gallery->m_FramesPerShot) / 60.f;

    float w = ViewWidth();
    // The two bars reach 0.1 beyond the view on each side, and order -10 puts them behind the
    // texts of the same layer.
    AddPanel(root, {0, 4.68f}, {w + 0.2f, 0.64f}, {0.30f, 0.22f, 0.52f, 1}, "Foreground", -10);
    AddPanel(root, {0, -4.8f}, {w + 0.2f, 0.4f}, {0.09f, 0.09f, 0.15f, 1}, "Foreground", -10);
    gallery->m_Title = AddText(root, "", {0, 4.68f}, 0.3f, {1, 0.97f, 0.85f, 1}, true);
    gallery->m_Footer = AddText(root, "", {0, -4.8f}, 0.13f, kDim);
    gallery->MakePages();
    gallery->ShowPage(0);
    return gallery;
}

// Replaces the current page with the one at `index`, which may lie outside the list and wraps
// round: with 40 pages, -1 is the last page and 40 the first. Does nothing when there are no
// pages.
void Gallery::ShowPage(int index) {
    if (m_Pages.empty()) return;
    int n = int(m_Pages.size());
    index = ((index % n) + n) % n;
    if (m_PageRoot) GameObject::Destroy(m_PageRoot);
    m_Current = index;
    // Starts the frame count for the new page's screenshot, so each page gets the full number of
    // frames to run.
    m_FramesOnPage = 0;
    m_PageRoot = GameObject::Create("Page " + m_Pages[size_t(index)].name, gameObject());
    if (m_Title) {
        // Bold text is about 0.62 of its height wide per letter: long titles get smaller.
        const std::string& title = m_Pages[size_t(index)].title;
        m_Title->text = title;
        // In a 5.625 wide view the title has 5.225 units, so titles of 29 letters or more drop
        // below the size of 0.3.
        m_Title->fontSize = std::min(0.3f, (ViewWidth() - 0.4f) / (0.62f * float(std::max<size_t>(1, title.size()))));
    }
    if (m_Footer)
        m_Footer->text = "<  left arrow or tap left        page " + std::to_string(index + 1) + " of " +
                         std::to_string(n) + "        tap right or right arrow  >";
    m_Pages[size_t(index)].build(m_PageRoot);
}

// Meant to be called once after each drawn frame. Returns the path under which that frame should
// be saved, or an empty string when no shot is due; writing the file is left to the caller.
std::string Gallery::FrameDone() {
    if (m_ShotFolder.empty() || m_Finished || m_Pages.empty()) return "";
    if (++m_FramesOnPage < m_FramesPerShot) return "";
    // The path is worked out before the page turns, because ShowPage changes m_Current. The frame
    // to be saved is the one already drawn, not the page that is built next.
    std::string path = (fs::path(m_ShotFolder) / ShotFileName(m_Current, m_Pages[size_t(m_Current)].name)).string();
    if (m_Current + 1 < int(m_Pages.size())) {
        ShowPage(m_Current + 1);
    } else {
        // After the last page the program is asked to quit, and this flag makes further calls
        // return nothing, so the last shot is not taken twice.
        m_Finished = true;
        Engine::quitRequested = true;
    }
    return path;
}

void Gallery::Update() {
    // Checked ahead of the screenshot test, so a running series of shots can be stopped as well.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Engine::quitRequested = true;
        return;
    }
    if (!m_ShotFolder.empty()) return;  // a screenshot run turns its own pages
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        NextPage();
    } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        PreviousPage();
    } else if (Input::GetMouseButtonDown(0)) {
        // A tap on the left half of the window goes back and one on the right half goes forward,
        // as the footer says.
        if (Input::mousePosition.x < float(Screen::width) / 2)
            PreviousPage();
        else
            NextPage();
    }
}

void Gallery::OnDestroy() {
    std::string& folder = ScratchFolder();
    if (!folder.empty()) {
        std::error_code ec;
        // Deletes the grey copies together with their folder. A failure is ignored; the path is
        // emptied either way, so the next grey picture sets up its folder again.
        fs::remove_all(folder, ec);
        folder.clear();
    }
}
