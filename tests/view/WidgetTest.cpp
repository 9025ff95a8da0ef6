/*
 * Drives buttons, sliders and the frame rate overlay as a player would, with pointer and touch
 * events, and checks what they report. The events are queued and reach the widgets when a frame
 * runs, so the helpers Press, Drag and Release each feed their events and then run one. The
 * button's listener counts into clicks and the slider's callback appends to changes, and the tests
 * read their results from these two. The overlay has a fixture of its own because it needs another
 * resolution.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace {

// A 540 x 960 screen, a canvas at one unit per pixel, a 200 x 100 button
// centred at (270, 480) and a 400-wide slider track along the bottom.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(540, 960);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* b = CreateUIObject("Button", canvas);
        // Centred on the 540 x 960 screen, the button covers x 170..370 and y 430..530. The points
        // used in the tests below are chosen from these edges.
        b->GetComponent<UIRect>()->Place({.5f, .5f}, {0, 0}, {200, 100});
        b->AddComponent<UIImage>();
        button = b->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });

        GameObject* s = CreateUIObject("Slider", canvas);
        s->GetComponent<UIRect>()->Place({.5f, 0}, {0, 100}, {400, 40});
        slider = s->AddComponent<Slider>();
        GameObject* fillArea = CreateUIObject("Fill Area", s);
        // The area matches the track exactly, so the anchors of fill and handle inside it are
        // fractions of the track's width.
        fillArea->GetComponent<UIRect>()->StretchToParent();
        GameObject* fill = CreateUIObject("Fill", fillArea);
        fill->AddComponent<UIImage>();
        slider->fillRect = fill->GetComponent<UIRect>();
        // With no extra size, the fill's width comes from its anchors alone, and the y anchors 0
        // and 1 give it the full height. The slider then only has to move the anchors in x.
        slider->fillRect->sizeDelta = {0, 0};
        slider->fillRect->anchorMin.y = 0;
        slider->fillRect->anchorMax.y = 1;
        GameObject* handle = CreateUIObject("Handle", fillArea);
        handle->AddComponent<UIImage>();
        slider->handleRect = handle->GetComponent<UIRect>();
        slider->minValue = 10;
        slider->maxValue = 20;
        slider->value = 10;
        slider->onValueChanged = [this](float v) { changes.push_back(v); };
        Engine::Frame();
    }
    void TearDown() override { Engine::Reset(); }

    // The move goes in before the press so that the press happens with the pointer already at p.
    // One frame takes both.
    static void Press(Vector2 p) {
        Input::FeedPointer(PointerEvent::Move, p);
        Input::FeedPointer(PointerEvent::Down, p);
        Engine::Frame();
    }
    static void Drag(Vector2 p) {
        Input::FeedPointer(PointerEvent::Move, p);
        Engine::Frame();
    }
    static void Release(Vector2 p) {
        Input::FeedPointer(PointerEvent::Move, p);
        Input::FeedPointer(PointerEvent::Up, p);
        Engine::Frame();
    }

    GameObject* canvas = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    int clicks = 0;
    std::vector<float> changes;
};

TEST_F(WidgetTest, ButtonFiresOnlyOnReleaseInsideAfterPressingIt) {
    struct Case {
        const char* what;
        Vector2 press, drag, release;
        int clicks;
    };
    // The first two points lie within x 170..370 and y 430..530, the second one near the lower
    // left corner. The third is above the top edge at 530.
    const Vector2 inside{300, 500}, alsoInside{190, 440}, outside{300, 700};
    const std::vector<Case> cases = {
        {"press and release inside", inside, inside, inside, 1},
        {"moved within the button", inside, alsoInside, alsoInside, 1},
        {"released outside", inside, outside, outside, 0},
        {"dragged out and back in", inside, outside, alsoInside, 1},
        {"pressed outside, released inside", outside, inside, inside, 0},
        {"pressed on the slider, released on the button", {270, 120}, inside, inside, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run on the same button, so the count starts again for each.
        clicks = 0;
        Press(c.press);
        EXPECT_EQ(clicks, 0) << "a press alone never clicks";
        Drag(c.drag);
        Release(c.release);
        EXPECT_EQ(clicks, c.clicks);
        // A further frame without events shows that the release is not handled a second time.
        Engine::Frame();
        EXPECT_EQ(clicks, c.clicks) << "one click per release";
    }
}

// Down and up are queued together and come out in two frames, so the click arrives with the second
// and not with the first.
TEST_F(WidgetTest, AFingerClicksLikeTheMouse) {
    Input::FeedTouch(PointerEvent::Down, 7, {270, 480});
    Input::FeedTouch(PointerEvent::Up, 7, {270, 480});
    Engine::Frame();
    EXPECT_EQ(clicks, 0);
    Engine::Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, BlockedButtonsDoNotClick) {
    struct Case {
        const char* what;
        std::function<void()> block;
    };
    const std::vector<Case> cases = {
        {"not interactable", [this] { button->interactable = false; }},
        {"inside a group that is not interactable",
         [this] { canvas->AddComponent<CanvasGroup>()->interactable = false; }},
        {"covered by a panel drawn above it",
         [this] {
             // Made after the button and under the same canvas, the cover is drawn later and
             // therefore gets the pointer first.
             GameObject* cover = CreateUIObject("Cover", canvas);
             cover->GetComponent<UIRect>()->StretchToParent();
             cover->AddComponent<UIImage>()->color = {0, 0, 0, 0};  // invisible, still catches the pointer
         }},
        {"disabled component", [this] { button->SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each block changes the scene for good, so every case starts from a new one. SetUp must
        // follow the reset at once, because the widget pointers refer to destroyed objects until
        // it assigns them again. The blocks read those members when they are called and so act on
        // the new widgets.
        Engine::Reset();
        SetUp();
        c.block();
        Input::FeedTap({270, 480});
        // The tap needs two frames, one for the press and one for the release; the third would
        // show a late click.
        Engine::RunFrames(3);
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(WidgetTest, ButtonShrinksWhileHeldAndComesBack) {
    Press({270, 480});
    EXPECT_TRUE(button->isPressed());
    EXPECT_NEAR(button->transform().localScale.x, button->pressedScale, 1e-6);
    // The smaller button still takes a release at its old edge as outside.
    Release({265 + 100, 480});
    // The release at x = 365 is inside the full-size button, which ends at 370, but outside the
    // shrunk one. This holds as long as pressedScale is below 0.95, since the half width is 100.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->transform().localScale, Vector3::One());
    EXPECT_FALSE(button->isPressed());

    Press({270, 480});
    button->gameObject()->SetActive(false);  // a popup closing under the finger
    // Hiding must restore the scale itself, as no release will reach the hidden button. Otherwise
    // it would come back still shrunk.
    EXPECT_EQ(button->transform().localScale, Vector3::One());
    button->gameObject()->SetActive(true);
    // The button is active again and the pointer is over it, so a click here could only come from
    // the old press.
    Release({270, 480});
    EXPECT_EQ(clicks, 0) << "the press was dropped when the button went away";
}

TEST_F(WidgetTest, ButtonDestroyedDuringItsOwnClickIsSafe) {
    // Destroys the button while its own click is still being delivered. Afterwards the button
    // member refers to an object that is gone, so only the count and the event system are looked
    // at, and the latter must have let go of the button too.
    button->AddListener([this] { GameObject::Destroy(button->gameObject()); });
    Input::FeedTap({270, 480});
    Engine::RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::pressed(), nullptr);
}

// The value is 10 + 10 * (x - 70) / 400, with the fraction kept within 0..1. At x = 170 that is 10
// + 2.5 = 12.5, and at x = 900 it stops at 20. Only x counts during a drag: the second step leaves
// the track upwards and still sets the value.
TEST_F(WidgetTest, SliderFollowsThePointerWithinItsBounds) {
    // The track spans x 70..470 on screen.
    struct Step {
        const char* what;
        Vector2 at;
        float value;
    };
    const std::vector<Step> steps = {
        {"press at a quarter", {170, 120}, 12.5f},     {"drag to the middle", {270, 300}, 15.f},
        {"drag past the right end", {900, 120}, 20.f}, {"drag past the left end", {-50, 120}, 10.f},
        {"drag to three quarters", {370, 120}, 17.5f},
    };
    Press(steps[0].at);
    EXPECT_FLOAT_EQ(slider->value, steps[0].value);
    for (size_t i = 1; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        Drag(steps[i].at);
        EXPECT_FLOAT_EQ(slider->value, steps[i].value);
    }
    // Releasing where the last drag ended leaves the value alone, so changes holds exactly one
    // entry per step.
    Release({370, 120});
    Drag({100, 120});
    EXPECT_FLOAT_EQ(slider->value, 17.5f) << "moving without a press changes nothing";
    EXPECT_EQ(changes, (std::vector<float>{12.5f, 15.f, 20.f, 10.f, 17.5f}));
    // Fill and handle follow the value.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.75f);
    // Three quarters of the 400 px track.
    EXPECT_NEAR(slider->fillRect->ScreenRect().width, 300.f, 1e-3);
}

TEST_F(WidgetTest, SliderValuesAreClampedAndRoundedAndOnlyReportedWhenChanged) {
    struct Case {
        bool whole;
        float set;
        float value;
    };
    // The range is 10..20, so 25 and -3 end up at its ends. Whole numbers round to the nearest,
    // 13.6 to 14, rather than cutting off the fraction. The last case leaves the slider at 14,
    // which the lines after the loop build on.
    const Case cases[] = {
        {false, 25, 20}, {false, -3, 10}, {false, 13.3f, 13.3f}, {true, 13.3f, 13}, {true, 13.6f, 14}};
    for (const auto& c : cases) {
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.value) << "set " << c.set;
    }
    // The cases above reported their own changes, which must not be counted here.
    changes.clear();
    slider->SetValue(14);  // already 14
    slider->SetValueWithoutNotify(11);
    EXPECT_TRUE(changes.empty());
    // The value was set even though nobody was told: (11 - 10) / (20 - 10) = 0.1.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.1f);
}

TEST_F(WidgetTest, PointerOverUIMeansOverARaycastTarget) {
    GameObject* label = CreateUIObject("Label", canvas);
    label->GetComponent<UIRect>()->Place({0, 1}, {0, 0}, {300, 100});
    // With its pivot in the top left corner, the label extends right and down from the screen's
    // corner and covers x 0..300 and y 860..960. The points (270, 900) and (50, 940) are thus over
    // the text and still not over a target.
    label->GetComponent<UIRect>()->pivot = {0, 1};
    label->AddComponent<UIText>()->text = "LEVEL 1";  // text does not catch the pointer
    struct Case {
        Vector2 at;
        bool over;
    };
    const Case cases[] = {
        {{270, 480}, true}, {{270, 900}, false}, {{50, 940}, false}, {{10, 10}, false}, {{270, 120}, true}};
    for (const auto& c : cases) {
        Drag(c.at);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over) << c.at.x << "," << c.at.y;
    }
    // A press taken by the interface keeps it focused until released, wherever the pointer goes.
    Press({270, 480});
    Drag({270, 900});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // The pointer does not move between the two checks, so the change from true to false comes
    // from the release alone.
    Release({270, 900});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

}  // namespace

namespace {

class FPSDisplayTest : public ::testing::Test {
protected:
    // The test changes the resolution, so the 540 x 960 used by the other fixtures is put back.
    void TearDown() override {
        Engine::Reset();
        Screen::SetResolution(540, 960);
    }
};

TEST_F(FPSDisplayTest, SmoothsTheFrameTimeAndShowsItAboveTheBottomEdge) {
    EXPECT_EQ(FPSDisplay::Format(1.f / 60.f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.05f), "50.0 ms (20 fps)");

    Screen::SetResolution(500, 1000);
    auto* fps = GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    Engine::Frame(0.02f);
    EXPECT_NEAR(fps->deltaTime, 0.002f, 1e-6) << "a tenth of the way from 0 to the frame time";
    Engine::Frame(0.02f);
    // Each frame closes a tenth of the remaining gap: 0.002 + (0.02 - 0.002) / 10 = 0.0038. After
    // 200 more frames the gap is far below the tolerance.
    EXPECT_NEAR(fps->deltaTime, 0.0038f, 1e-6);
    Engine::RunFrames(200, 0.02f);
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-5);
    EXPECT_EQ(fps->label()->text, "20.0 ms (50 fps)");
    // A strip of full width and a fiftieth of the height, its top 200 px above the bottom.
    Rect r = fps->label()->rectTransform()->ScreenRect();
    EXPECT_NEAR(r.x, 0, 1e-3);
    // On a 1000 px high screen the strip is 1000 / 50 = 20 px high and so spans y 180..200.
    EXPECT_NEAR(r.yMax(), 200, 1e-3);
    EXPECT_NEAR(r.width, 500, 1e-3);
    EXPECT_NEAR(r.height, 20, 1e-3);
    EXPECT_FLOAT_EQ(fps->label()->fontSize, 20);
    EXPECT_EQ(fps->label()->alignment, TextAnchor::UpperLeft);
    // The overlay draws last, above every other canvas.
    GameObject::Create("Canvas")->AddComponent<Canvas>()->sortingOrder = 100;
    // The other canvas has order 100 and was created later, so the overlay can only be last
    // through a higher order of its own.
    EXPECT_EQ(Canvas::AllCanvases().back(), fps->label()->rectTransform()->canvas());
}

}  // namespace

namespace {

// The slider points at its fill and handle, which are its own descendants. In a copy these
// pointers must lead to the copied children; if they kept their old targets, moving the twin would
// move the original's fill.
TEST_F(WidgetTest, ACopiedSliderDrivesItsOwnFillAndHandle) {
    GameObject* copy = GameObject::Instantiate(slider->gameObject(), canvas);
    auto* twin = copy->GetComponent<Slider>();
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(twin->fillRect, nullptr);
    EXPECT_NE(twin->fillRect, slider->fillRect);
    // Two steps up from the fill, past the fill area, must be the copy itself.
    EXPECT_EQ(twin->fillRect->gameObject()->parent()->parent(), copy);
    EXPECT_EQ(twin->handleRect->gameObject()->name, "Handle");
    twin->SetValue(20);
    EXPECT_FLOAT_EQ(twin->fillRect->anchorMax.x, 1.f);
    // The original is still at its minimum of 10, so its fill ends at 0 while the twin's reaches
    // 1.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.f) << "the original is untouched";
}

}  // namespace
