#pragma once
// Draws a frame's draw list with an SDL_Renderer: SVG pictures rasterized at
// their on-screen size (cached per picture and size bucket), text with
// SDL2_ttf, lines, particles, and UI images with fill and 9-slice.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"

struct SDL_Renderer;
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
    size_t cachedTextures() const { return m_Pictures.size() + m_Texts.size(); }
    // The size bucket a picture of `pixels` is rasterized at.
    static int Bucket(float pixels);

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };
    struct TextKey {
        std::string text;
        int size;
        bool bold;
        int outline;
        int wrap;
        bool operator<(const TextKey& o) const {
            return std::tie(text, size, bold, outline, wrap) < std::tie(o.text, o.size, o.bold, o.outline, o.wrap);
        }
    };

    // A rasterization of `sprite` whose longer side is at least `pixels`
    // (nullptr when the picture is missing or broken).
    Picture* GetPicture(const std::string& sprite, float pixels);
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
    std::map<std::pair<std::string, int>, Picture> m_Pictures;
    std::map<TextKey, Picture> m_Texts;
    std::map<std::tuple<int, bool, int>, TTF_Font*> m_Fonts;
    std::set<std::string> m_Reported;  // missing pictures and fonts already logged
    SDL_Texture* m_Dot = nullptr;
    SDL_Texture* m_White = nullptr;
    long long m_Frame = 0;
    int m_ScreenH = 0;
};
