#pragma once
// The review gallery ("tapfall --gallery"): pages for looking the game's
// pictures and motions over in one place.
//
//   - every board picture, in the order of the board catalogue's lists;
//   - the backgrounds, and every interface and map picture;
//   - the colour-coded pieces in colour next to their grey versions (can the
//     colours be told apart by lightness and shape alone?);
//   - every animation set playing on its own parts in a loop, labelled with
//     the animation, skin or trigger it shows;
//   - the particle bursts the break effects are made of.
//
// Left/right arrow keys, or a tap on the left/right half of the screen, turn
// the pages; Escape quits. With a screenshot folder every page is kept on
// screen for a number of frames (long enough for the animations to be in the
// middle of their motion), handed out as a file to save by FrameDone, and the
// run ends after the last page.
//
// Everything here is headless; only the saving of the frames is done by the
// window (SdlApp::SetFrameCapture).
#include <functional>
#include <string>
#include <vector>

#include "platform/AnimationRig.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class TextRenderer;
class Animator;
class SkeletonAnimation;

// A little timeline that keeps one gallery exhibit moving: steps fired at set
// times, repeated every `period` seconds (0: once), and an optional motion of
// the exhibit's object along the timeline.
class GalleryDemo : public Component {
public:
    struct Step {
        float at = 0;
        std::function<void()> action;
    };
    std::vector<Step> steps;  // sorted by time
    float period = 0;
    // Position of the object (added to where it was placed) at a time of the timeline.
    std::function<Vector2(float)> motion;
    // A line under the label that follows the exhibit ("state: Open").
    std::function<std::string()> status;
    TextRenderer* statusText = nullptr;
    float statusWidth = 0;  // world units the status line may take (0: any)

    float time() const { return m_Time; }
    // Runs the timeline `seconds` ahead at once (with the object's animations
    // and particles), so the exhibit is caught in mid-motion.
    void FastForward(float seconds);
    void Update() override;

private:
    void Tick(float seconds);
    float m_Time = 0;
    size_t m_Next = 0;
    bool m_Started = false;
    Vector3 m_Base{};
};

struct GalleryPage {
    std::string name;   // file-name part of its screenshot: "board-2"
    std::string title;  // shown at the top
    std::function<void(GameObject* root)> build;
};

class Gallery : public Component {
public:
    // Frames each page stays on screen before its screenshot is taken.
    static constexpr int kDefaultShotFrames = 48;

    // Builds the camera and the gallery and shows the first page. With a
    // screenshot folder the pages are shot one after the other.
    static Gallery* Build(const std::string& screenshotFolder = "", int framesPerShot = kDefaultShotFrames);

    // The board pictures in the order the board catalogue's lists name them
    // (each once), then the catalogued pictures no list names.
    static std::vector<std::string> BoardPictures();
    // The interface, map and background pictures in the catalogue's order.
    static std::vector<std::string> InterfacePictures();
    // "page-07-anim-avatar.png" for page index 6.
    static std::string ShotFileName(int index, const std::string& pageName);
    // A grey copy of a picture (lightness kept, colour dropped), written once
    // to a scratch folder; the name to draw it by, or "" when it cannot be made.
    static std::string GreyPicture(const std::string& sprite);

    int PageCount() const { return int(m_Pages.size()); }
    int CurrentPage() const { return m_Current; }
    const GalleryPage& Page(int index) const { return m_Pages.at(size_t(index)); }
    const std::vector<GalleryPage>& Pages() const { return m_Pages; }
    // The object holding what the current page shows.
    GameObject* PageRoot() const { return m_PageRoot; }

    // Shows a page (indices wrap around).
    void ShowPage(int index);
    void NextPage() { ShowPage(m_Current + 1); }
    void PreviousPage() { ShowPage(m_Current - 1); }

    // Called once after every drawn frame. In a screenshot run: the path the
    // frame just drawn should be saved to when it is a page's turn (the next
    // page is then put up at once, and after the last one the run is asked to
    // end); otherwise, and between shots, "".
    std::string FrameDone();
    const std::string& screenshotFolder() const { return m_ShotFolder; }

    void Update() override;
    void OnDestroy() override;

    // Pages that parts of the game above the gallery bring (the level
    // editor), shown after the gallery's own; add them before Build.
    static void AddPage(GalleryPage page);

private:
    static std::vector<GalleryPage>& ExtraPages();
    void MakePages();
    std::vector<GalleryPage> m_Pages;
    int m_Current = -1;
    GameObject* m_PageRoot = nullptr;
    TextRenderer* m_Title = nullptr;
    TextRenderer* m_Footer = nullptr;
    std::string m_ShotFolder;
    int m_FramesPerShot = kDefaultShotFrames;
    int m_FramesOnPage = 0;
    bool m_Finished = false;
};
