// The star bar the win's stars fly to is the one a search of the whole scene
// finds first, whether the game holds one star bar, several or none.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "play/UIStarBar.h"

namespace {

class StarBarLookup : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

TEST_F(StarBarLookup, NoneInTheGameFindsNone) {
    // An object without a star bar, so the search has something to pass over.
    GameObject::Create("Panel");
    EXPECT_EQ(UIStarBar::FindInScene(), nullptr);
}

TEST_F(StarBarLookup, TheOnlyOneIsFoundEvenHidden) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* holder = GameObject::Create("Bar", panel);
    auto* bar = holder->AddComponent<UIStarBar>();
    // Hides the bar through its parent; the lookup must still return it, since inactive objects
    // are searched too.
    panel->SetActive(false);
    EXPECT_EQ(UIStarBar::FindInScene(), bar);
    EXPECT_EQ(UIStarBar::FindInScene(), GameObject::FindObjectOfType<UIStarBar>());
}

TEST_F(StarBarLookup, OfSeveralTheFirstInTheSceneIsFound) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    // This bar is made first but sits under the second root object. The other one wins because
    // scene order decides, not the order in which the components were added.
    auto* late = second->AddComponent<UIStarBar>();
    auto* early = GameObject::Create("Bar", first)->AddComponent<UIStarBar>();
    EXPECT_EQ(UIStarBar::FindInScene(), early);
    GameObject::DestroyImmediate(first);
    EXPECT_EQ(UIStarBar::FindInScene(), late) << "the one left";
    GameObject::DestroyImmediate(second);
    EXPECT_EQ(UIStarBar::FindInScene(), nullptr);
}

TEST_F(StarBarLookup, OneWhoseObjectIsOnItsWayOutIsNotFound) {
    GameObject* panel = GameObject::Create("Panel");
    auto* bar = panel->AddComponent<UIStarBar>();
    ASSERT_EQ(UIStarBar::FindInScene(), bar);
    GameObject::Destroy(panel);
    // Destroy takes effect with the frame, unlike DestroyImmediate. Until then the test asks only
    // that the lookup agree with FindObjectOfType; after the frame it must find nothing.
    EXPECT_EQ(UIStarBar::FindInScene(), GameObject::FindObjectOfType<UIStarBar>()) << "until the end of the frame";
    Engine::Frame();
    EXPECT_EQ(UIStarBar::FindInScene(), nullptr) << "gone with its object";
}

}  // namespace
