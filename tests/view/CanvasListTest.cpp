#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

// Canvases are found through their own list rather than by looking through
// every component; the answer must be the same: the active top-level
// canvases, by sorting order, then by creation.
namespace {

class CanvasListTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    static Canvas* Make(int order, GameObject* parent = nullptr) {
        Canvas* c = GameObject::Create("canvas", parent)->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
};

TEST_F(CanvasListTest, ActiveTopLevelCanvasesBySortingOrderThenCreation) {
    Canvas* front = Make(10);
    Canvas* backA = Make(-5);
    Canvas* mid = Make(0);
    Canvas* backB = Make(-5);
    Canvas* nested = Make(100, mid->gameObject());  // drawn as part of its parent's
    Canvas* hidden = Make(3);
    hidden->gameObject()->SetActive(false);
    Canvas* off = Make(4);
    off->SetEnabled(false);
    EXPECT_EQ(Canvas::AllCanvases(), (std::vector<Canvas*>{backA, backB, mid, front}));
    (void)nested;

    hidden->gameObject()->SetActive(true);
    off->SetEnabled(true);
    EXPECT_EQ(Canvas::AllCanvases(), (std::vector<Canvas*>{backA, backB, mid, hidden, off, front}));
}

TEST_F(CanvasListTest, CopiesAreListedAndDestroyedOnesLeave) {
    Canvas* original = Make(2);
    GameObject* copy = GameObject::Instantiate(original->gameObject());
    Canvas* copied = copy->GetComponent<Canvas>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sortingOrder, 2);
    EXPECT_EQ(Canvas::AllCanvases(), (std::vector<Canvas*>{original, copied}));

    GameObject::Destroy(original->gameObject());
    EXPECT_EQ(Canvas::AllCanvases(), (std::vector<Canvas*>{copied}));  // inactive at once
    Engine::Frame();                                                   // and gone at the frame's end
    EXPECT_EQ(Canvas::AllCanvases(), (std::vector<Canvas*>{copied}));
    copy->RemoveComponent(copied);
    EXPECT_TRUE(Canvas::AllCanvases().empty());
}

}  // namespace
