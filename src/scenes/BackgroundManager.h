#pragma once
// The picture behind the home screen and the board. Every ten levels share a
// background, five backgrounds in turn: levels 1-9 show the first, 10-19 the
// second, ... 40-49 the fifth, and 50-59 the first again. Each background may
// bring a decoration object of its own (m_ListChar); only the one that belongs
// to the shown background is visible.
//
// Also here: BGCloud, a cloud that drifts across the home screen's sky.
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/MonoSingleton.h"

class SpriteRenderer;
class UIImage;

class BackgroundManager : public MonoSingleton<BackgroundManager> {
public:
    // How many backgrounds take turns.
    static constexpr int kBackgroundCount = 5;

    std::string m_CurrentBg;                      // the picture shown now ("" before the first load)
    std::vector<std::string> m_ListTextAssetsBG;  // picture per background, in turn order
    std::vector<GameObject*> m_ListChar;          // decoration per background (entries may be null)
    SpriteRenderer* m_BGIngame = nullptr;         // behind the board (optional)
    UIImage* m_BGProg = nullptr;                  // behind the home screen and the map (optional)
    int savedNumLoad = -1;                        // background last loaded; -1 before any

    // The background of a level: (level / 10) mod 5.
    static int IndexForLevel(int level);

    // Shows the background of the stored current level, unless it already shows.
    void LoadBG();

    // A picture resource as a sprite: its name when it exists, else none.
    // Type 0 (the background itself) also keeps it as m_CurrentBg.
    std::optional<std::string> LoadSpriteFromBytesFile(const std::string& path, int type);
    // A picture resource: its name when it exists, else none.
    std::optional<std::string> LoadTextureFromBytesFile(const std::string& path);
};

// A cloud sailing to the right across the sky at m_Speed units a second. Past
// the right edge (x = kEdgeX) it comes back in from the left (x = -kEdgeX) at
// the same height. On a UI element it moves the anchored position, elsewhere
// the local position; the drift starts again each time the cloud shows.
class BGCloud : public Component {
public:
    static constexpr float kEdgeX = 1306.f;

    float m_Speed = 40;

    void OnEnable() override;

    // Where the cloud is in its parent, and placing it there (z becomes 0).
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 p);

private:
    Co coDrift();
};
