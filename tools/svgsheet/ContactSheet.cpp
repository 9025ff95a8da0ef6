/*
 * Turns SVG files into pictures fitted into square boxes and composes them on one PNG grid.
 * RenderAll has to run before Save, because Save works from the picture list that RenderAll fills
 * and gives up when it is empty. A picture that failed stays in the list without a surface, so it
 * keeps its cell and is drawn as a red box. The constructor opens the font and sets the label
 * height; Save adds that height to each cell, so a sheet without a font gets no label row.
 */
#include "ContactSheet.h"

#include <SDL_image.h>
#ifdef SVGSHEET_HAVE_TTF
#include <SDL_ttf.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace svgsheet {

namespace {

constexpr int kPadding = 6;

// RGBA32 fixes the byte order in memory as R, G, B, A on any platform, and ToGrey depends on that
// when it indexes bytes.
SurfacePtr MakeRgba(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // The error_code overload returns false on a failed lookup instead of throwing, so such a path
    // ends up reported as missing.
    if (!std::filesystem::exists(path, ec)) {
        error = "no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file for reading";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    // Only a text search: malformed markup that contains the tag passes here and is left for the
    // rasterizer to reject.
    if (text.find("<svg") == std::string::npos) {
        error = "not an SVG document (no <svg> element)";
        return false;
    }
    return true;
}

// The stream reads text in place without copying it, so text has to stay alive during the call.
// The loader leaves the stream open, hence the explicit close. Returns null when the document
// cannot be rasterized.
SurfacePtr RasterizeSvg(const std::string& text, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) {
        return nullptr;
    }
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    return s;
}

// After the conversion alpha is byte 3 of each pixel, and the first nonzero alpha ends both loops.
// A failed conversion answers false, so the picture is not reported as empty.
bool IsFullyTransparent(SDL_Surface* s) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return false;
    }
    SDL_LockSurface(rgba.get());
    bool empty = true;
    for (int y = 0; y < rgba->h && empty; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                empty = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(rgba.get());
    return empty;
}

}  // namespace

ContactSheet::ContactSheet(SheetOptions options) : m_Options(std::move(options)) {
#ifdef SVGSHEET_HAVE_TTF
    if (m_Options.m_Labels && TTF_Init() == 0) {
        // Size 96 gives 12 points; 40 would give 5 and is raised to 9, 200 would give 25 and is
        // cut to 14.
        const int points = std::clamp(m_Options.m_Size / 8, 9, 14);
        m_Font = TTF_OpenFont(m_Options.m_FontPath.c_str(), points);
        if (m_Font) {
            // The 2 extra pixels make room for the one-pixel gap DrawLabel leaves above the text.
            m_LabelHeight = TTF_FontHeight(static_cast<TTF_Font*>(m_Font)) + 2;
        } else {
            std::fprintf(stderr, "tapfall-svgsheet: %s: cannot open the font, labels left out\n",
                         m_Options.m_FontPath.c_str());
        }
    }
#endif
}

ContactSheet::~ContactSheet() {
#ifdef SVGSHEET_HAVE_TTF
    if (m_Font) {
        TTF_CloseFont(static_cast<TTF_Font*>(m_Font));
    }
    // The font has to be closed before the library shuts down. This test stands apart from m_Font
    // because the library may have started although the font did not open.
    if (TTF_WasInit()) {
        TTF_Quit();
    }
#endif
}

// Failures return early with m_Error set and m_Surface null; success leaves m_Error empty and
// m_Surface set. RenderAll and DrawLabel test the error while Save tests the surface, so the two
// must stay in step.
Picture ContactSheet::RenderPicture(const std::string& path, int boxSize) {
    Picture p;
    p.m_Path = path;
    p.m_Label = std::filesystem::path(path).stem().string();

    std::string text;
    if (!ReadWholeFile(path, text, p.m_Error)) {
        return p;
    }
    // The declared size first (scale 1), then the fitted render with the
    // aspect ratio of the document kept.
    SurfacePtr native = RasterizeSvg(text, 0, 0);
    if (!native || native->w <= 0 || native->h <= 0) {
        const char* why = SDL_GetError();
        p.m_Error = std::string("the SVG rasterizer cannot read it") +
                    (why && *why ? std::string(" (") + why + ")" : std::string());
        return p;
    }
    p.m_NativeWidth = native->w;
    p.m_NativeHeight = native->h;
    // The smaller ratio wins so both edges fit: 200x100 in a box of 96 gives min(0.48, 0.96) =
    // 0.48, hence 96x48. A very flat 1000x2 picture would round to height 0, which the max below
    // raises to 1.
    const double scale = std::min(static_cast<double>(boxSize) / native->w, static_cast<double>(boxSize) / native->h);
    const int w = std::max(1, static_cast<int>(std::lround(native->w * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(native->h * scale)));
    p.m_Surface = RasterizeSvg(text, w, h);
    if (!p.m_Surface) {
        p.m_Error = std::string("rendering at ") + std::to_string(w) + "x" + std::to_string(h) + " failed (" +
                    SDL_GetError() + ")";
        return p;
    }
    p.m_Empty = IsFullyTransparent(p.m_Surface.get());
    return p;
}

// Failed pictures are stored too, so list order matches input order. An empty picture always gets
// a message but counts as a failure only in strict mode.
int ContactSheet::RenderAll() {
    int failures = 0;
    m_Pictures.clear();
    for (const std::string& path : m_Options.m_Inputs) {
        Picture p = RenderPicture(path, m_Options.m_Size);
        if (!p.m_Error.empty()) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), p.m_Error.c_str());
            ++failures;
        } else if (p.m_Empty) {
            std::fprintf(stderr, "%s: renders nothing (every pixel is transparent)\n", path.c_str());
            if (m_Options.m_Strict) {
                ++failures;
            }
        }
        m_Pictures.push_back(std::move(p));
    }
    return failures;
}

void ContactSheet::DrawBackground(SDL_Surface* sheet, const SDL_Rect& box) const {
    if (m_Options.m_Background != Background::Checker) {
        return;  // the sheet is already filled with the flat colour
    }
    // Size 96 gives squares of 8 pixels. Size 100 also gives 8, so a thirteenth square is needed
    // and the min below trims it to 4 pixels, keeping the pattern inside the box.
    const int square = std::max(4, m_Options.m_Size / 12);
    const Uint32 a = SDL_MapRGB(sheet->format, 0xc8, 0xc8, 0xc8);
    const Uint32 b = SDL_MapRGB(sheet->format, 0x98, 0x98, 0x98);
    for (int y = 0; y < box.h; y += square) {
        for (int x = 0; x < box.w; x += square) {
            SDL_Rect r{box.x + x, box.y + y, std::min(square, box.w - x), std::min(square, box.h - y)};
            SDL_FillRect(sheet, &r, ((x / square + y / square) % 2) ? a : b);
        }
    }
}

void ContactSheet::DrawFailure(SDL_Surface* sheet, const SDL_Rect& box) const {
    // A red box with a cross, so a broken picture cannot be missed.
    const Uint32 red = SDL_MapRGB(sheet->format, 0xd0, 0x20, 0x20);
    SDL_Rect r = box;
    SDL_FillRect(sheet, &r, SDL_MapRGB(sheet->format, 0x40, 0x08, 0x08));
    for (int i = 0; i < box.w; ++i) {
        // Maps the column to a row on the diagonal; d2 mirrors it vertically for the other stroke.
        // The division needs a nonzero box width.
        const int j = i * box.h / box.w;
        SDL_Rect d1{box.x + i, box.y + j, 2, 2};
        SDL_Rect d2{box.x + i, box.y + box.h - 1 - j, 2, 2};
        SDL_FillRect(sheet, &d1, red);
        SDL_FillRect(sheet, &d2, red);
    }
}

void ContactSheet::DrawLabel(SDL_Surface* sheet, const Picture& picture, const SDL_Rect& box) {
#ifdef SVGSHEET_HAVE_TTF
    if (!m_Font) {
        return;
    }
    auto* font = static_cast<TTF_Font*>(m_Font);
    const bool darkText = m_Options.m_Background == Background::Light;
    SDL_Color colour = darkText ? SDL_Color{0x20, 0x20, 0x28, 0xff} : SDL_Color{0xf0, 0xf0, 0xf4, 0xff};
    if (!picture.m_Error.empty()) {
        colour = SDL_Color{0xff, 0x50, 0x50, 0xff};
    }
    std::string text = picture.m_Label;
    int w = 0;
    int h = 0;
    // Shorten long names from the left: the end of a name tells them apart.
    while (text.size() > 3 && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w > box.w) {
        // The first pass swaps three bytes for two dots, later passes drop the old dots and one
        // more byte, so each pass shortens the text by one: "abcdef", "..def", "..ef". It stops at
        // three bytes even if that is still too wide.
        text = ".." + text.substr(3);
    }
    SurfacePtr label(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (!label) {
        return;
    }
    SDL_Rect dst{box.x + (box.w - label->w) / 2, box.y + box.h + 1, label->w, label->h};
    SDL_SetSurfaceBlendMode(label.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(label.get(), nullptr, sheet, &dst);
#else
    (void)sheet;
    (void)picture;
    (void)box;
#endif
}

// Expects four bytes per pixel in R, G, B, A order, as MakeRgba creates. The weights add up to
// 1000 and the 500 rounds to nearest: pure red gives 76745 / 1000 = 76, and white stays 255, so
// the cast cannot overflow.
void ContactSheet::ToGrey(SDL_Surface* sheet) {
    SDL_LockSurface(sheet);
    for (int y = 0; y < sheet->h; ++y) {
        auto* row = static_cast<Uint8*>(sheet->pixels) + y * sheet->pitch;
        for (int x = 0; x < sheet->w; ++x) {
            Uint8* px = row + x * 4;
            // Perceived brightness (Rec. 601 weights), alpha untouched.
            const int g = (299 * px[0] + 587 * px[1] + 114 * px[2] + 500) / 1000;
            px[0] = px[1] = px[2] = static_cast<Uint8>(g);
        }
    }
    SDL_UnlockSurface(sheet);
}

bool ContactSheet::Save(std::string& error) {
    const int count = static_cast<int>(m_Pictures.size());
    if (count == 0) {
        error = "nothing to draw";
        return false;
    }
    int cols = m_Options.m_Columns;
    if (cols <= 0) {
        // Ten pictures give sqrt(14) = 3.74, so 4 columns and, rounding up below, 3 rows.
        cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 1.4))));
    }
    // Avoids blank columns: a single picture computes 2 columns above and is cut to 1.
    cols = std::min(cols, count);
    const int rows = (count + cols - 1) / cols;
    const int cellW = m_Options.m_Size + kPadding * 2;
    const int cellH = m_Options.m_Size + m_LabelHeight + kPadding * 2;

    SurfacePtr sheet = MakeRgba(cols * cellW, rows * cellH);
    if (!sheet) {
        error = std::string("cannot make a ") + std::to_string(cols * cellW) + "x" + std::to_string(rows * cellH) +
                " sheet (" + SDL_GetError() + ")";
        return false;
    }
    // This default serves the checker mode, where it shows in the padding and label rows around
    // the boxes.
    Uint32 fill = SDL_MapRGB(sheet->format, 0x30, 0x30, 0x36);
    if (m_Options.m_Background == Background::Dark) {
        fill = SDL_MapRGB(sheet->format, 0x1c, 0x20, 0x33);
    } else if (m_Options.m_Background == Background::Light) {
        fill = SDL_MapRGB(sheet->format, 0xf2, 0xf0, 0xea);
    }
    SDL_FillRect(sheet.get(), nullptr, fill);

    for (int i = 0; i < count; ++i) {
        const Picture& p = m_Pictures[i];
        // With size 96, 4 columns and no labels, picture 5 is in column 1, row 1, and its box
        // starts at 108 + 6 = 114 both ways.
        const SDL_Rect box{(i % cols) * cellW + kPadding, (i / cols) * cellH + kPadding, m_Options.m_Size,
                           m_Options.m_Size};
        DrawBackground(sheet.get(), box);
        if (p.m_Surface) {
            SDL_Rect dst{box.x + (box.w - p.m_Surface->w) / 2, box.y + (box.h - p.m_Surface->h) / 2, p.m_Surface->w,
                         p.m_Surface->h};
            // Blending lets the background drawn just before show through transparent parts.
            SDL_SetSurfaceBlendMode(p.m_Surface.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(p.m_Surface.get(), nullptr, sheet.get(), &dst);
        } else {
            DrawFailure(sheet.get(), box);
        }
        DrawLabel(sheet.get(), p, box);
    }
    // Runs after all drawing so that backgrounds, failure boxes and labels turn grey as well.
    if (m_Options.m_Grey) {
        ToGrey(sheet.get());
    }
    if (IMG_SavePNG(sheet.get(), m_Options.m_Output.c_str()) != 0) {
        error = m_Options.m_Output + ": cannot write the PNG (" + SDL_GetError() + ")";
        return false;
    }
    return true;
}

}  // namespace svgsheet
