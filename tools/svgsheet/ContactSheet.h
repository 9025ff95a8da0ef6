#pragma once

#include "SheetOptions.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace svgsheet {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// One SVG file rendered for the sheet.
struct Picture {
    std::string m_Path;
    std::string m_Label;    // file stem
    SurfacePtr m_Surface;   // RGBA, fitted into the picture box, aspect kept
    int m_NativeWidth = 0;  // size the document declares, in its own units
    int m_NativeHeight = 0;
    bool m_Empty = false;  // rendered, but not a single pixel is visible
    std::string m_Error;   // why it could not be rendered; empty when fine
};

// Renders a list of SVG files and lays them out on a grid.
class ContactSheet {
public:
    explicit ContactSheet(SheetOptions options);
    ~ContactSheet();
    ContactSheet(const ContactSheet&) = delete;
    ContactSheet& operator=(const ContactSheet&) = delete;

    // Renders every input. Returns the number of pictures that failed
    // (including empty ones when the options are strict).
    int RenderAll();
    // Composes the grid and writes the PNG. False (with a message) on failure.
    bool Save(std::string& error);

    const std::vector<Picture>& Pictures() const { return m_Pictures; }

    // Renders one file at a box of boxSize pixels. Public so that the rules
    // (read errors, sizing, emptiness) are the same everywhere.
    static Picture RenderPicture(const std::string& path, int boxSize);

private:
    void DrawBackground(SDL_Surface* sheet, const SDL_Rect& box) const;
    void DrawLabel(SDL_Surface* sheet, const Picture& picture, const SDL_Rect& box);
    void DrawFailure(SDL_Surface* sheet, const SDL_Rect& box) const;
    static void ToGrey(SDL_Surface* sheet);

    SheetOptions m_Options;
    std::vector<Picture> m_Pictures;
    void* m_Font = nullptr;  // TTF_Font when labels are available
    int m_LabelHeight = 0;
};

}  // namespace svgsheet
