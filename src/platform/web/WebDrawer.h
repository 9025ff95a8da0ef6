#pragma once
// Draws a frame's draw list on the page's 2D canvas. The geometry is worked
// out here (centres, rotations, text boxes; UI images, their 9-slice pieces
// and fills as platform/Render places them for the desktop drawer too), and
// goes to the page as one list of numbers per frame;
// the page's script rasterizes each SVG picture through the browser at the
// size it is drawn, tints it and lays out the text with the game's font.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

class WebDrawer {
public:
    // The operations of the list the page reads (library.js keeps the same numbers).
    enum Op : int {
        kClear = 1,    // r g b
        kPicture = 2,  // sprite px cx cy w h angle flipX flipY r g b a
        kPart = 3,     // sprite px sx sy sw sh dx dy dw dh r g b a (source in fractions of the picture)
        kRadial = 4,   // sprite px x y w h r g b a n x0 y0 ... (clip polygon)
        kLine = 5,     // sprite px ax ay bx by width r g b a
        kText = 6,  // text left top boxW boxH fontPx bold col row wrap r g b a outline or og ob oa sr sg sb sa sdx sdy
        kPlaceholder = 7  // cx cy w h angle
    };
    static constexpr int kDot = -2;    // the soft particle dot
    static constexpr int kPlain = -1;  // a plain rectangle of the colour

    // Builds the list for `items` (the canvas is Screen::width x Screen::height).
    void Build(const std::vector<DrawItem>& items);
    // Builds and hands the list to the page.
    void DrawFrame(const std::vector<DrawItem>& items);
    const std::vector<float>& commands() const { return m_Commands; }
    // The names and texts the list refers to by number.
    const std::vector<std::string>& strings() const { return m_Strings; }

private:
    int Intern(const std::string& s);
    int SpriteId(const std::string& sprite);
    void Push(std::initializer_list<float> values);
    void PushColor(Color c);
    void DrawSprite(const DrawItem& d, float ppu, Vector2 screenPos);
    void DrawLine(const DrawItem& d);
    void DrawTextBox(const DrawItem& d, float left, float top, float width, float height, float fontPx, bool wrap);
    void DrawUIImage(const DrawItem& d);
    void Placeholder(Vector2 centre, Vector2 size, float rotation, const std::string& sprite);

    std::vector<float> m_Commands;
    std::vector<std::string> m_Strings;  // everything interned so far
    std::unordered_map<std::string, int> m_Ids;
    std::unordered_map<std::string, int> m_SpriteIds;  // picture name -> its path's number
    size_t m_SentStrings = 0;                          // how many the page has
    int m_ScreenH = 0;
};
