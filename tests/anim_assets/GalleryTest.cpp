// The review gallery: its pages, its screenshot run, the picture order it
// reads from the catalogues, the grey copies of the colour check, and the
// rigs it builds from the animation sets' part lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gallery/Gallery.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(TAPFALL_FIXTURES) + "/anim_assets";

// Reads in binary so that two reads can be compared byte for byte. A file that cannot be opened
// gives an empty string rather than an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every warning and error written while it lives.
struct Complaints {
    // Lines arrive in the order they were logged. What was logged before the object was made is
    // not here, so it has to be declared ahead of the calls it watches.
    std::vector<std::string> lines;
    int id;
    Complaints() {
        // The listener holds this object's address, so the object must stay where it was made, and
        // the destructor must take the listener out before the address goes stale.
        id = Log::AddListener([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) lines.push_back(line);
        });
    }
    ~Complaints() { Log::RemoveListener(id); }
    std::string All() const {
        std::string out;
        for (auto& l : lines) out += l + "\n";
        return out;
    }
};

// The art folder and the animation folder are settings shared by the whole process, and tests here
// point them at fixtures. Both are noted before a test and put back after it, so a test may change
// them freely, even if an ASSERT ends it early.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Art = Sprites::ArtFolder();
        m_Anim = AnimationLibrary::Folder();
    }
    void TearDown() override {
        Engine::Reset();
        // Left true, this flag would stop the loop of a later screenshot run before its first
        // frame.
        Engine::quitRequested = false;
        Sprites::SetArtFolder(m_Art);
        AnimationLibrary::SetFolder(m_Anim);
    }
    std::string m_Art, m_Anim;
};

TEST_F(GalleryTest, AScreenshotRunHandsOutEveryPageInTurnAndThenEnds) {
    // Listening starts before Build, so complaints made while the gallery is put together count as
    // well as those made while pages are shown.
    Complaints complaints;
    const std::string folder = "/tmp/shots";
    Gallery* gallery = Gallery::Build(folder, 3);
    // A gallery with no pages would give two empty lists that match, so a fair number of pages is
    // demanded first.
    ASSERT_GT(gallery->PageCount(), 10);
    std::vector<std::string> expected;
    for (int i = 0; i < gallery->PageCount(); ++i)
        expected.push_back(folder + "/" + Gallery::ShotFileName(i, gallery->Page(i).name));
    std::vector<std::string> saved;
    std::vector<int> shownWhenSaved;
    // The cap of 1000 frames turns a run that never asks to quit into a failed expectation instead
    // of a hang.
    for (int frame = 0; frame < 1000 && !Engine::quitRequested; ++frame) {
        // The page is noted before the frame and before FrameDone, so that a page turn in either
        // cannot hide which page the saved shot belongs to.
        int page = gallery->CurrentPage();
        Engine::Frame();
        // FrameDone is asked once after each frame and answers with the path to save to, or with
        // an empty string when this frame is not to be saved.
        if (std::string path = gallery->FrameDone(); !path.empty()) {
            saved.push_back(path);
            shownWhenSaved.push_back(page);
        }
    }
    EXPECT_TRUE(Engine::quitRequested) << "the run ends after the last page";
    EXPECT_EQ(saved, expected);
    for (size_t i = 0; i < shownWhenSaved.size(); ++i) EXPECT_EQ(shownWhenSaved[i], int(i)) << "frame of page " << i;
    EXPECT_EQ(gallery->FrameDone(), "") << "nothing more once finished";
    // Every page found its pictures, animation sets and parts.
    EXPECT_TRUE(complaints.lines.empty()) << complaints.All();
}

// The page index counts from 0 and the name from 1, so index 11 gives 12. Numbers are padded to
// two digits and simply grow past that: index 99 gives 100.
TEST_F(GalleryTest, ShotNamesAreNumberedFromOneWithTheirPage) {
    EXPECT_EQ(Gallery::ShotFileName(0, "board-1"), "page-01-board-1.png");
    EXPECT_EQ(Gallery::ShotFileName(11, "anim-avatar"), "page-12-anim-avatar.png");
    EXPECT_EQ(Gallery::ShotFileName(99, "particles"), "page-100-particles.png");
}

TEST_F(GalleryTest, ArrowKeysAndTapsTurnThePagesBothWays) {
    Gallery* gallery = Gallery::Build();
    Engine::Frame();
    const int last = gallery->PageCount() - 1;
    const float left = float(Screen::width) * 0.2f, right = float(Screen::width) * 0.8f;
    const float y = float(Screen::height) * 0.5f;
    // The page is the one expected after the input, and the steps build on each other: from page 0
    // they go 1, 2, 1, 0, then round to the last page, back to 0, and stay there for a key that
    // turns nothing.
    struct Step {
        const char* what;
        std::function<void()> input;
        int page;
    };
    // A frame runs while the key is down, so the press is seen before the release is fed. The
    // returned function copies the key, because the parameter is gone by the time a step runs.
    auto key = [](KeyCode k) {
        return [k] {
            Input::FeedKey(k, true);
            Engine::Frame();
            Input::FeedKey(k, false);
        };
    };
    auto tap = [y](float x) { return [x, y] { Input::FeedTap({x, y}); }; };
    const Step steps[] = {
        {"right arrow", key(KeyCode::RightArrow), 1},
        {"right arrow", key(KeyCode::RightArrow), 2},
        {"left arrow", key(KeyCode::LeftArrow), 1},
        {"tap on the left half", tap(left), 0},
        {"tap on the left half of the first page", tap(left), last},
        {"tap on the right half of the last page", tap(right), 0},
        {"up arrow", key(KeyCode::UpArrow), 0},
    };
    for (const Step& s : steps) {
        s.input();
        // The extra frames let a tap take effect, and show that one input turns one page and does
        // not go on turning.
        Engine::RunFrames(3);
        EXPECT_EQ(gallery->CurrentPage(), s.page) << s.what;
    }
    EXPECT_EQ(gallery->PageRoot()->name, "Page " + gallery->Page(0).name);
    EXPECT_FALSE(Engine::quitRequested);
    // The first call makes the input function, the second pair of brackets runs it.
    key(KeyCode::Escape)();
    EXPECT_TRUE(Engine::quitRequested) << "Escape leaves the gallery";
}

// The same inputs turn pages in a gallery built without a folder. Here the key is held and the tap
// falls well into the right half, yet after five frames the first page must still be on show.
TEST_F(GalleryTest, AScreenshotRunIgnoresThePlayer) {
    Gallery* gallery = Gallery::Build("/tmp/shots", 50);
    Input::FeedKey(KeyCode::RightArrow, true);
    Engine::Frame();
    Input::FeedTap({float(Screen::width) * 0.9f, 100});
    Engine::RunFrames(4);
    EXPECT_EQ(gallery->CurrentPage(), 0);
}

TEST_F(GalleryTest, BoardPicturesComeInTheOrderTheCatalogueListsThem) {
    Sprites::SetArtFolder(kFixtures + "/art");
    // Lists in the file's order (not sorted), lists of lists flattened, each
    // picture once, then the catalogued pictures no list names.
    EXPECT_EQ(Gallery::BoardPictures(),
              (std::vector<std::string>{"tile_b", "tile_a", "tile_c", "tile_d", "tile_0", "tile_e"}));
    // Listening starts after the board catalogue has been read, so what is collected comes from
    // the interface catalogue alone.
    Complaints complaints;
    EXPECT_TRUE(Gallery::InterfacePictures().empty());
    EXPECT_NE(complaints.All().find(kFixtures + "/art/ui_catalogue.json"), std::string::npos)
        << "a missing catalogue is named in the log: " << complaints.All();
}

TEST_F(GalleryTest, TheBoardPagesShowEachPictureOnceInCatalogueOrder) {
    Gallery* gallery = Gallery::Build();
    std::vector<std::string> shown;
    for (int i = 0; i < gallery->PageCount(); ++i) {
        // Finding the prefix at position 0 means the name starts with it; other pages are passed
        // over.
        if (gallery->Page(i).name.rfind("board-", 0) != 0) continue;
        gallery->ShowPage(i);
        std::vector<SpriteRenderer*> pictures;
        // The page's root is asked for after ShowPage, since it belongs to the page on show. Any
        // SpriteRenderer below it counts as a catalogue picture, so a decoration added to a board
        // page as one would break the comparison.
        gallery->PageRoot()->GetComponentsInChildren<SpriteRenderer>(pictures);
        for (SpriteRenderer* r : pictures) shown.push_back(r->sprite);
    }
    EXPECT_EQ(shown, Gallery::BoardPictures());
}

TEST_F(GalleryTest, GreyCopiesKeepTheLightnessAndLoseTheColour) {
    Sprites::SetArtFolder(kFixtures + "/art");
    const std::string original = ReadFile(kFixtures + "/art/tile_a.svg");
    Gallery* gallery = Gallery::Build();
    std::string grey = Gallery::GreyPicture("tile_a");
    ASSERT_FALSE(grey.empty());
    ASSERT_TRUE(Sprites::Exists(grey)) << Sprites::PathOf(grey);
    EXPECT_EQ(Sprites::PixelSize(grey), Sprites::PixelSize("tile_a"));
    // The greys looked for below follow from the usual lightness weights 0.299, 0.587 and 0.114.
    // Red gives 255 * 0.299 = 76, which is 4c; green gives 150, which is 96; blue gives 29, which
    // is 1d; white stays 255.
    std::string svg = ReadFile(Sprites::PathOf(grey));
    // Red, green (short form), blue and white by their perceived lightness.
    for (const char* c : {"#4c4c4c", "#969696", "#1d1d1d", "#ffffff"})
        EXPECT_NE(svg.find(c), std::string::npos) << c << " in\n" << svg;
    // Captures the three channels of a six-digit colour; the colour is grey exactly when all three
    // are equal.
    std::regex colour("#([0-9a-fA-F]{2})([0-9a-fA-F]{2})([0-9a-fA-F]{2})");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), colour); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE((*it)[1] == (*it)[2] && (*it)[2] == (*it)[3]) << it->str() << " is not grey";
    EXPECT_EQ(ReadFile(kFixtures + "/art/tile_a.svg"), original) << "the picture itself is left alone";
    EXPECT_EQ(Gallery::GreyPicture("no_such_picture"), "");
    // The scratch copies go when the gallery does.
    std::string scratch = fs::path(Sprites::PathOf(grey)).parent_path().string();
    // Destroyed at once and not at the end of a frame, because the next line already looks for the
    // folder. Its path had to be worked out while the grey copy could still be looked up.
    GameObject::DestroyImmediate(gallery->gameObject());
    EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(GalleryTest, RigsAreBuiltFromTheSetsPartLists) {
    AnimationLibrary::SetFolder(kFixtures + "/rigs");
    Sprites::SetArtFolder(kFixtures + "/art");
    std::string error;
    GameObject* puppet = AnimationRig::Build("puppet", nullptr, 10, &error);
    ASSERT_TRUE(puppet) << error;
    auto* body = puppet->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(body) << "the slot \"\" is the object itself";
    EXPECT_EQ(body->sprite, "tile_0");
    EXPECT_EQ(body->size, (Vector2{2, 1}));
    EXPECT_EQ(body->sortingLayerName, "Effect");
    GameObject* arm = puppet->Find("Arm");
    ASSERT_TRUE(arm);
    EXPECT_FALSE(arm->GetComponent<SpriteRenderer>()) << "a part without a picture is a pivot";
    EXPECT_FLOAT_EQ(arm->transform.localRotation, 30);
    EXPECT_EQ(arm->transform.localPosition, (Vector3{0.5f, 0.25f, 0}));
    // Find takes a path of names from the object down, the same form the slots use for their
    // names.
    GameObject* hand = puppet->Find("Arm/Hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->parent(), arm);
    auto* r = hand->GetComponent<SpriteRenderer>();
    EXPECT_EQ(r->sortingOrder, 12);
    EXPECT_EQ(r->color, (Color{1, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(r->size, (Vector2{0, 0})) << "no size: the picture's natural size";
    ASSERT_TRUE(puppet->GetComponent<SkeletonAnimation>()) << "a set without a state machine plays as a skeleton";
    puppet->GetComponent<SkeletonAnimation>()->SetAnimation(0, "wave", false);
    // The arm rests at 30 degrees and the clip's turn comes on top of that, so 45 means 15 degrees
    // added. A clip that replaced the rest pose would lose the 30.
    Engine::RunFrames(30);
    EXPECT_NEAR(arm->transform.localRotation, 45, 0.5f) << "the clip turns the part from its rest pose";

    GameObject* candle = AnimationRig::Build("candle", nullptr, 0, &error);
    EXPECT_FALSE(candle) << "the shipped sets are not in this folder";
    EXPECT_NE(error.find(kFixtures + "/rigs/candle.json"), std::string::npos) << error;
}

TEST_F(GalleryTest, BrokenPartListsAreReportedWithTheFileAndTheProblem) {
    AnimationLibrary::SetFolder(kFixtures + "/rigs");
    struct Case {
        const char* set;
        const char* problem;
    };
    // The problems range from a slot list that breaks a rule, through a missing list, to a file
    // that does not parse and one that is not there.
    const Case cases[] = {
        {"orphan", "slot \"Arm/Hand\" comes before its parent \"Arm\""},
        {"flat", "slot \"Body\": \"size\" must be [width, height], both above 0"},
        {"twice", "slot \"Body\" is named twice"},
        {"bare", "has no \"slots\""},
        {"cut", "not valid JSON"},
        {"absent", "cannot be opened"},
    };
    for (const Case& c : cases) {
        // A fresh rig and error for each case, so the message of one case cannot satisfy the
        // checks of the next.
        AnimationRig rig;
        std::string error;
        EXPECT_FALSE(AnimationRig::Read(c.set, &rig, &error)) << c.set;
        EXPECT_NE(error.find(kFixtures + "/rigs/" + c.set + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

}  // namespace
