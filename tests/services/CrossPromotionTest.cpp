// The panel of the publisher's other games and its local promotion service.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "services/Analytics.h"
#include "services/CrossPromotion.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/CrossPromotionPanel.h"
#include "ui/UIHooks.h"

namespace {
using ::testing::HasSubstr;

// Follows the promotion list from its delayed arrival to an open panel, and feeds the parser good
// and broken lists. The controller decides whether showing is allowed, the panel draws that state,
// and the back key reaches the panel through a global hook. The list comes in after some frames,
// so tests that need it run 30 frames first. The engine is reset on both sides of each test
// because settings, controller and hook are found through global state.
class CrossPromotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        settings = GameObject::Create("Settings")->AddComponent<RemoteSettingsHandler>();
        controller = GameObject::Create("Promotion")->AddComponent<CrossPromotion>();
        controller->m_AppId = "com.tapfall.game";
    }
    void TearDown() override { Engine::Reset(); }
    RemoteSettingsHandler* settings = nullptr;
    CrossPromotion* controller = nullptr;
};

TEST_F(CrossPromotionTest, ThePanelOpensOnlyOnceTheListHasArrivedAndTheSettingsAllow) {
    AnalyticsCapture events;
    Engine::Frame();
    EXPECT_FALSE(controller->CanShow()) << "the answer takes a moment";
    EXPECT_FALSE(controller->Show());
    Engine::RunFrames(30);
    // Asserted before the list is read, since it is an optional that stays empty until the answer
    // is in.
    ASSERT_TRUE(controller->List().has_value());
    EXPECT_EQ(controller->List()->small.size(), 3u);
    // The remote switch is read at each call: turning it off blocks Show even with the list
    // present, and turning it on again works at once.
    settings->display_home_ads = false;
    EXPECT_FALSE(controller->Show());
    settings->display_home_ads = true;
    EXPECT_TRUE(controller->Show());
    EXPECT_FALSE(controller->Show()) << "already open";
    EXPECT_TRUE(UIHooks::Get().CloseCrossPromotion() == false) << "no panel built: the back key has nothing to close";
    EXPECT_TRUE(controller->Close());
    EXPECT_FALSE(controller->Close());
    // Four calls to Show and two to Close were made, but one of each succeeded, and refused calls
    // must not be logged.
    EXPECT_EQ(events.Count("show_more_app"), 1);
    EXPECT_EQ(events.Count("close_more_app"), 1);
}

TEST_F(CrossPromotionTest, TheBackKeyClosesThePanelThroughItsHook) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* home = GameObject::Create("Home", canvas);
    CrossPromotionPanel* panel = CrossPromotionPanel::Build(canvas, home, controller);
    Engine::RunFrames(30);
    // The button that opens the panel is on view once the list has arrived.
    EXPECT_TRUE(panel->m_OpenButton->gameObject()->activeSelf());
    panel->m_OpenButton->Click();
    // The click changes the controller's state; the panel is looked at one frame later, when it
    // has had the chance to follow.
    Engine::Frame();
    EXPECT_TRUE(panel->m_Panel->activeSelf());
    EXPECT_EQ(panel->m_LargeName->text, "Bubble Harbour");
    EXPECT_TRUE(UIHooks::Get().CloseCrossPromotion());
    Engine::Frame();
    EXPECT_FALSE(panel->m_Panel->activeSelf());
    // The hook reports whether it closed something, so with the panel already gone a second press
    // gets false.
    EXPECT_FALSE(UIHooks::Get().CloseCrossPromotion());
}

TEST_F(CrossPromotionTest, TheListLeavesOutTheGameItselfAndABrokenOneIsRefused) {
    const std::string app =
        R"({"id": "com.tapfall.game", "name": "Tapfall", "picture": "candy_red", "link": "https://tapfall.example/"})";
    const std::string
        other = R"({"id": "x", "name": "X", "picture": "candy_blue", "link": "https://tapfall.example/x"})";
    std::string problem;
    // The small list holds the game itself and one other. The game's own id is passed along, so
    // its entry is dropped and just "x" remains.
    auto list = CrossPromotion::Parse(R"({"large": )" + other + R"(, "more": )" + other + R"(, "small": [)" + app +
                                          "," + other + "]}",
                                      "com.tapfall.game", &problem);
    ASSERT_TRUE(list.has_value()) << problem;
    ASSERT_EQ(list->small.size(), 1u);
    EXPECT_EQ(list->small[0].id, "x");

    struct Case {
        std::string text;
        const char* why;
    };
    // Each text must be refused with a message that contains the given words. In the second one
    // the large and more entries are empty too, yet the complaint is about small, so the kind of
    // the list is checked before the fields of the entries.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"large": {}, "more": {}, "small": {}})", "\"small\" (a list)"},
        {R"({"large": {"name": "A", "picture": "p"}, "more": )" + other + R"(, "small": []})", "\"link\""},
        {R"({"large": {"name": "A", "picture": "p", "link": "file:///etc/passwd"}, "more": )" + other +
             R"(, "small": []})",
         "not an http or https address"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CrossPromotion::Parse(c.text, "", &problem).has_value()) << c.text;
        EXPECT_THAT(problem, HasSubstr(c.why));
    }

    const TempFolder folder("tapfall-promotions");
    const std::string path = folder / "promotions.json";
    // The unnamed stream is destroyed at the end of this statement, which writes the text out
    // before Answer opens the file.
    std::ofstream(path) << "not a list";
    LogCapture log;
    // A file that exists but cannot be parsed gives no list and one log line naming it. It does
    // not fall back to the shipped list, which is used when the file is absent.
    EXPECT_FALSE(CrossPromotion::Answer("com.tapfall.game", path).has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], HasSubstr(path));
    std::filesystem::remove(path);
    EXPECT_TRUE(CrossPromotion::Answer("com.tapfall.game", path).has_value()) << "no file: the shipped list";
}
}  // namespace
