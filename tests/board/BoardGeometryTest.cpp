// Where things are: the hit tests that turn a world point into a cell, the
// camera that frames a level's enabled cells, the screen fitting, and the
// outline pieces drawn around holes.
#include <gtest/gtest.h>

#include <optional>

#include "BoardFixture.h"
#include "board/CameraScaler.h"
#include "platform/UI.h"

// ---------------------------------------------------------------- hit tests

namespace {
// One world point and what both lookups must return for it. An empty optional means the lookup
// must return null. The two expectations differ only for a point on a blocked cell.
struct HitCase {
    const char* name;
    float tileSize;
    Vector2 point;
    std::optional<std::pair<int, int>> cell;       // GetTileByPositionWithBlock
    std::optional<std::pair<int, int>> unblocked;  // GetTileByPosition
};

// Builds no scene: each case makes its own bare Board, so the engine is reset after every one.
class HitTest : public ::testing::TestWithParam<HitCase> {
protected:
    void TearDown() override { Engine::Reset(); }
};

// Turns a null tile into an empty optional, so that "no cell" compares like any other result and
// the test never dereferences null.
std::optional<std::pair<int, int>> Where(const Tile* t) {
    if (!t) return std::nullopt;
    return std::pair{t->X, t->Y};
}
}  // namespace

TEST_P(HitTest, PointMapsToTheCellWhoseCentreIsNearest) {
    const HitCase& c = GetParam();
    Board* b = GameObject::Create("Board")->AddComponent<Board>();
    b->m_TileSize = c.tileSize;
    b->InitBoard();
    // Both cells are marked after InitBoard, and no other case points at them. At size 1, (2, 0)
    // has its centre at (-2, -4) and (6, 6) at (2, 2), the points used by the blocker and hole
    // cases.
    b->At(2, 0).IsBlock = true;    // a blocker
    b->At(6, 6).IsEnable = false;  // a hole
    EXPECT_EQ(Where(b->GetTileByPositionWithBlock(c.point)), c.cell);
    EXPECT_EQ(Where(b->GetTileByPosition(c.point)), c.unblocked);
}

using P = std::pair<int, int>;
// The edge cases at size 1 use values a float holds exactly, so they test the boundary itself. At
// size 0.8 the edge is 4.5 * 0.8 = 3.6, which a float cannot hold exactly, so those points stay
// 0.01 to either side.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    ::testing::Values(HitCase{"CentreOfTheFirstCell", 1, {-4, -4}, P{0, 0}, P{0, 0}},
                      HitCase{"LeftEdgeIsOutside", 1, {-4.5f, 0}, std::nullopt, std::nullopt},
                      HitCase{"JustInsideTheLeftEdge", 1, {-4.49f, 0}, P{0, 4}, P{0, 4}},
                      HitCase{"SharedEdgeBelongsToTheRightCell", 1, {-3.5f, 0}, P{1, 4}, P{1, 4}},
                      HitCase{"SharedEdgeBelongsToTheUpperCell", 1, {0, 0.5f}, P{4, 5}, P{4, 5}},
                      HitCase{"JustInsideTheTopRightCorner", 1, {4.49f, 4.49f}, P{8, 8}, P{8, 8}},
                      HitCase{"RightEdgeIsOutside", 1, {4.5f, 0}, std::nullopt, std::nullopt},
                      HitCase{"TopEdgeIsOutside", 1, {0, 4.5f}, std::nullopt, std::nullopt},
                      HitCase{"BottomEdgeIsOutside", 1, {0, -4.5f}, std::nullopt, std::nullopt},
                      HitCase{"BlockedCellOnlyWithBlock", 1, {-2, -4}, P{2, 0}, std::nullopt},
                      HitCase{"HoleIsNoCell", 1, {2, 2}, std::nullopt, std::nullopt},
                      HitCase{"SmallerCellsLeftOfTheEdge", 0.8f, {-3.61f, 0}, std::nullopt, std::nullopt},
                      HitCase{"SmallerCellsJustInside", 0.8f, {-3.59f, 0}, P{0, 4}, P{0, 4}},
                      HitCase{"SmallerCellsLastColumn", 0.8f, {3.59f, -3.2f}, P{8, 0}, P{8, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------- level framing

struct FramingCase {
    // The offset is the middle of the enabled area measured from the grid's middle cell (4, 4).
    // With columns 0 to 6 enabled the middle is column 3, giving -1; with rows 0 to 4 it is row 2,
    // giving -2.
    const char* fixture;
    float offsetX;  // in cells
    float offsetY;
};

// BoardSceneTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class FramingTest : public BoardSceneTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(FramingTest, CameraCentresOnTheEnabledCells) {
    Play(GetParam().fixture);
    Vector2 offset = board->EnabledAreaOffset();
    EXPECT_FLOAT_EQ(offset.x, GetParam().offsetX * board->m_TileSize);
    EXPECT_FLOAT_EQ(offset.y, GetParam().offsetY * board->m_TileSize);
    Vector3 cam = scene->m_Camera->transform().position();
    EXPECT_FLOAT_EQ(cam.x, offset.x);
    EXPECT_FLOAT_EQ(cam.y, BoardScene::kBunny - 0.2f + offset.y);
    EXPECT_FLOAT_EQ(cam.z, -20);
    // The background must share the camera's x and y but stay at z 0, or a shifted level would
    // show past its side.
    Vector3 bg = scene->m_Background->transform.position();
    EXPECT_FLOAT_EQ(bg.x, cam.x);
    EXPECT_FLOAT_EQ(bg.y, cam.y);
    EXPECT_FLOAT_EQ(bg.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, FramingTest,
                         ::testing::Values(FramingCase{"plain.json", 0, 0}, FramingCase{"columns_2_6.json", 0, 0},
                                           FramingCase{"columns_0_6.json", -1, 0}, FramingCase{"rows_0_4.json", 0, -2}),
                         [](const auto& info) {
                             // GoogleTest allows no dot in a parameter name, so the extension is
                             // cut off: "rows_0_4.json" becomes "rows_0_4".
                             std::string n = info.param.fixture;
                             return n.substr(0, n.find('.'));
                         });

// ---------------------------------------------------------- screen fitting

struct ScreenCase {
    const char* name;
    int width, height;
    // The factor is 1 up to and including a height/width ratio of 1.8, and above that it is the
    // ratio over 1.7777778. A 1080 x 2160 screen has ratio 2, so 1.125 and a size of 8.5 * 1.125 =
    // 9.5625.
    float sizeFactor;  // orthographic size over the scene's
};

class ScreenFitTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The resolution is global state, so it goes back to 540 x 960 for the tests that run
    // afterwards.
    void TearDown() override {
        Engine::Reset();
        Screen::SetResolution(540, 960);
    }
};

TEST_P(ScreenFitTest, TallerScreensSeeMoreHeightAndTheSameWidth) {
    const ScreenCase& c = GetParam();
    Screen::SetResolution(c.width, c.height);
    GameObject* camObject = GameObject::Create("Camera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 8.5f;
    GameObject* background = GameObject::Create("Background");
    background->transform.localScale = {CameraScaler::kBackgroundScale, CameraScaler::kBackgroundScale,
                                        CameraScaler::kBackgroundScale};
    auto* scaler = camObject->AddComponent<CameraScaler>();
    scaler->m_Background = background;
    scaler->FitScreen();

    EXPECT_NEAR(cam->orthographicSize, 8.5f * c.sizeFactor, 1e-4);
    EXPECT_NEAR(background->transform.localScale.x, CameraScaler::kBackgroundScale * c.sizeFactor, 1e-4);
    EXPECT_NEAR(background->transform.localScale.y, CameraScaler::kBackgroundScale * c.sizeFactor, 1e-4);
    // Only x and y grow with the view; the depth scale must stay as it was.
    EXPECT_FLOAT_EQ(background->transform.localScale.z, CameraScaler::kBackgroundScale);
    // Portrait phones at 16:9 and taller see the nine cells with their frame
    // and a small margin across the width.
    if (float(c.height) / float(c.width) >= 1.7777f) {
        // The width seen is twice the orthographic size times width over height. The reference
        // screen gives 17 * 540 / 960 = 9.5625, and so does 2:1 with its larger size. At 1.8 the
        // size has not grown yet, so the width dips to about 9.44. The tablet is left out because
        // it sees far more.
        EXPECT_GE(cam->ViewSize().x, 9.14f);
        EXPECT_LE(cam->ViewSize().x, 9.6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(ScreenCase{"Reference", 540, 960, 1},
                                           ScreenCase{"ReferenceLarge", 1080, 1920, 1},
                                           ScreenCase{"ExactlyOnePointEight", 1000, 1800, 1},
                                           ScreenCase{"TwoToOne", 1080, 2160, 2.0f / 1.7777778f},
                                           ScreenCase{"VeryTall", 1080, 2400, (2400.f / 1080.f) / 1.7777778f},
                                           ScreenCase{"Tablet", 1080, 1440, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraAnchor, CameraGoesAboveTheBoardAndTheBackgroundFollows) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->AddComponent<Camera>();
    GameObject* background = GameObject::Create("Background");
    GameObject* canvas = GameObject::Create("Canvas");
    auto* canvasScaler = canvas->AddComponent<CanvasScaler>();
    // Starts out fitting by height, so that the 0 expected at the end has to come from
    // AnchorBoard.
    canvasScaler->FitByHeight();
    auto* scaler = camObject->AddComponent<CameraScaler>();
    scaler->m_Bunny = 0.7f;
    scaler->m_Background = background;
    scaler->m_CanvasScaler = canvasScaler;
    scaler->AnchorBoard(-1, 2);
    Vector3 cam = camObject->transform.position();
    EXPECT_FLOAT_EQ(cam.x, -1);
    // The height is m_Bunny - 0.2 plus the y offset: 0.7 - 0.2 + 2 = 2.5.
    EXPECT_FLOAT_EQ(cam.y, 0.5f + 2);
    EXPECT_FLOAT_EQ(cam.z, -20);
    EXPECT_EQ(background->transform.position(), (Vector3{cam.x, cam.y, 0}));
    EXPECT_EQ(canvasScaler->matchWidthOrHeight, 0);  // fits by width
    // This test has no fixture to clean up after it. The checks above are all EXPECTs, which do
    // not return early, so the reset is reached even when one fails.
    Engine::Reset();
}

// ------------------------------------------------------- outline pieces

namespace {
// The order must match the table in Name(), which is indexed by the enumerator's value.
enum class Part { Whole, Bonus1, Bonus2, Rect1, Rect2, Rect3, Rect4 };
struct OutlineCase {
    int x, y;
    Part part;
    bool shown;
};

// Reads each object's own active flag, so a piece can count as shown while the cell holding it is
// switched off.
bool Shown(TileObject& t, Part p) {
    switch (p) {
        case Part::Whole: return t.gameObject()->activeSelf();
        case Part::Bonus1: return t.m_Bonus1->activeSelf();
        case Part::Bonus2: return t.m_Bonus2->activeSelf();
        case Part::Rect1: return t.m_Rect1->activeSelf();
        case Part::Rect2: return t.m_Rect2->activeSelf();
        case Part::Rect3: return t.m_Rect3->activeSelf();
        case Part::Rect4: return t.m_Rect4->activeSelf();
    }
    return false;
}
const char* Name(Part p) {
    static const char* names[] = {"whole", "bonus1", "bonus2", "rect1", "rect2", "rect3", "rect4"};
    return names[int(p)];
}
}  // namespace

// Bonus1 joins a cell to the one below and Bonus2 to the one on its right. Rect1 to Rect4 are the
// corners, clockwise from the upper left. A corner shows when its diagonal neighbour is a hole and
// the cell straight above or below, on that corner's side, is enabled.
TEST_F(BoardSceneTest, OutlineTurnsAroundAHole) {
    Play("hole.json");  // every cell but (4, 4)
    const OutlineCase cases[] = {
        {4, 4, Part::Whole, false},                                // the hole shows nothing
        {3, 4, Part::Bonus2, false},                               // no joint toward the hole on the right
        {3, 4, Part::Bonus1, true},  {4, 5, Part::Bonus1, false},  // nor toward the hole below
        {4, 3, Part::Bonus1, true},  {4, 3, Part::Bonus2, true},
        {5, 5, Part::Rect4, true},                                // lower-left: (4,4) hole, (5,4) enabled
        {5, 5, Part::Rect1, false},                               // upper-left: both enabled
        {3, 5, Part::Rect3, true},                                // lower-right: (4,4) hole, (3,4) enabled
        {5, 3, Part::Rect1, true},                                // upper-left: (4,4) hole, (5,4) enabled
        {5, 3, Part::Rect2, false},  {3, 3, Part::Rect2, true},   // upper-right: (4,4) hole, (3,4) enabled
        {8, 0, Part::Bonus2, false},                              // the grid's edge has no neighbour to join
        {8, 0, Part::Bonus1, false}, {8, 0, Part::Rect3, false},  // corners reaching off the grid keep their look
        {0, 8, Part::Rect1, false},
    };
    // All cases read the same loaded level, and EXPECT lets one wrong piece be reported without
    // hiding the others.
    for (const OutlineCase& c : cases)
        EXPECT_EQ(Shown(Cell(c.x, c.y), c.part), c.shown) << c.x << "," << c.y << " " << Name(c.part);

    // The next level without the hole joins everything up again.
    scene->LeaveLevel();
    Play("plain.json");
    // The same board plays both levels. The hole had set each of these four pieces the other way,
    // so they pass only if loading a level also undoes what the last one changed.
    EXPECT_TRUE(Shown(Cell(4, 4), Part::Whole));
    EXPECT_TRUE(Shown(Cell(3, 4), Part::Bonus2));
    EXPECT_TRUE(Shown(Cell(4, 5), Part::Bonus1));
    EXPECT_FALSE(Shown(Cell(5, 5), Part::Rect4));
}
