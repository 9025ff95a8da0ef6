// The in-game top panel built in code: a closed popup of the play scene with
// the goal slots, the moves and level labels and the star bar.
#include <gtest/gtest.h>

#include "../pieces/PieceWorld.h"
#include "board/BoardEffects.h"
#include "play/IngamePanel.h"
#include "play/StarCollect.h"
#include "play/UIStarBar.h"
#include "platform/Camera.h"
#include "platform/UI.h"
#include "ui/UIPopup.h"

namespace {

using ID = OBJECT_ID;
using Col = OBJECT_COLOR;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->FitByWidth();
    }
    void TearDown() override { Engine::Reset(); }
    GameObject* canvas = nullptr;
};

TEST_F(PanelTest, ThePanelIsAClosedIngamePopupWithOneSlotPerGoal) {
    UIOrder* order = BuildIngamePanel(canvas);
    ASSERT_NE(order, nullptr);
    GameObject* root = order->gameObject();
    EXPECT_EQ(root->parent(), canvas);
    UIPopup* popup = root->GetComponent<UIPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_PopUpName, PopupName::PopupIngame);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(UIOrder::Instance(), order);
    ASSERT_EQ(order->m_ListUIOrderItem.size(), size_t(kMaxGoals));
    for (UIOrderItem* item : order->m_ListUIOrderItem) {
        EXPECT_NE(item->m_Image, nullptr);
        EXPECT_NE(item->m_Icon, nullptr);
        EXPECT_NE(item->m_LabelQuantity, nullptr);
        EXPECT_NE(item->m_Tick, nullptr);
        EXPECT_NE(item->m_EffectCollect, nullptr);
    }
    UIStarBar* bar = StarBarOf(order);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_StarBar.size(), 3u);
    EXPECT_NE(bar->m_ImageProg, nullptr);
    EXPECT_EQ(bar->m_ImageProg->fillMethod, UIImage::FillMethod::Horizontal);
}

TEST_F(PanelTest, SetupFillsTheSlotsWithGoalPicturesAndCounts) {
    UIOrder* order = BuildIngamePanel(canvas);
    order->gameObject()->SetActive(true);
    MapTarget t;
    t.m_TypeNeed = {PieceWorld::Goal(ID::CANDY, Col::RED), PieceWorld::Goal(ID::WOOD_BOX)};
    t.m_Quantity = {12, 0};
    order->Setup(t);
    order->SetLevel(7);
    order->SetMoves(30);

    UIOrderItem* candy = order->ItemAt(1);
    EXPECT_TRUE(candy->gameObject()->parent()->activeSelf());
    EXPECT_EQ(candy->m_Image->sprite, "candy_red");
    EXPECT_EQ(candy->m_Image->rectTransform()->sizeDelta, (Vector2{100, 100}));  // native size
    EXPECT_TRUE(candy->m_Icon->gameObject()->activeSelf());
    EXPECT_EQ(candy->m_LabelQuantity->text, "12");
    EXPECT_TRUE(candy->m_LabelQuantity->gameObject()->activeSelf());
    EXPECT_FALSE(candy->m_Tick->activeSelf());

    UIOrderItem* box = order->ItemAt(2);
    EXPECT_EQ(box->m_Image->sprite, "wood_box");
    EXPECT_FALSE(box->m_Icon->gameObject()->activeSelf());
    EXPECT_TRUE(box->m_Tick->activeSelf());  // nothing to collect: met from the start
    EXPECT_FALSE(box->m_LabelQuantity->gameObject()->activeSelf());
    EXPECT_FALSE(order->ItemAt(3)->gameObject()->parent()->activeSelf());

    EXPECT_EQ(order->m_TextLevel->text, "LV. 7");
    EXPECT_EQ(order->m_TextMoves->text, "30");
}

TEST_F(PanelTest, TheSlotFlashSwitchesItselfOffSoTheNextLandingSoundsAgain) {
    PieceWorld w;  // sound, board and a bare panel standing in until the real one is built
    w.order->isTemporaryInstance = true;
    UIOrder* order = BuildIngamePanel(canvas);
    EXPECT_EQ(UIOrder::Instance(), order);
    order->gameObject()->SetActive(true);
    w.order = order;
    w.SetGoals({{PieceWorld::Goal(ID::CANDY, Col::BLUE), 5}});
    UIOrderItem* slot = order->ItemAt(1);
    SoundCapture sounds;
    slot->EatText();
    EXPECT_TRUE(slot->m_EffectCollect->activeSelf());
    Engine::RunFrames(60);
    EXPECT_FALSE(slot->m_EffectCollect->activeSelf());
    slot->EatText();
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), SoundName::Collect), 2);
}

TEST_F(PanelTest, FlightsAimAtTheSlotThroughTheMainCamera) {
    Screen::SetResolution(540, 960);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition(Vector3{0, 0, -20});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 8.5f;
    Camera::RefreshMain();
    UIOrder* order = BuildIngamePanel(canvas);
    order->gameObject()->SetActive(true);
    const Vector3 first = order->ItemAt(1)->TargetPosition();
    const Vector3 second = order->ItemAt(2)->TargetPosition();
    // The panel is at the top of the screen, the slots left to right, on z = 0.
    EXPECT_GT(first.y, 6.f);
    EXPECT_LT(first.y, 8.5f);
    EXPECT_LT(first.x, second.x);
    EXPECT_FLOAT_EQ(first.z, 0.f);
    // 145 reference units apart on a 1080-wide canvas seen 17 * 9 / 16 units wide.
    EXPECT_NEAR(second.x - first.x, 145.f / 1080.f * (17.f * 540.f / 960.f), 1e-3f);
}

// The flights that end on the panel are the panel's own objects, handed to
// the board's pools: every copy the pools make flies as its kind does.
TEST_F(PanelTest, ThePanelsFlightsFillTheBoardsPoolsWithTheirOwnCopies) {
    PrepareBoardPools();
    struct Row {
        const char* pool;
        bool star;  // a star of the win, else a collection flight
        int copies;
    };
    const Row rows[] = {{"OrderCollect", false, 15}, {"OrderCollectFireFly", false, 5}, {"StarCollect", true, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pool);
        ASSERT_TRUE(Pools::Has(row.pool));
        EXPECT_EQ(Pools::CountAvailable(row.pool), row.copies);
        GameObject* copy = Pools::Spawn(row.pool, Vector3{0, 0, 0});
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name, row.pool);
        EXPECT_EQ(copy->GetComponent<StarCollect>() != nullptr, row.star);
        EXPECT_EQ(copy->GetComponent<OrderCollect>() != nullptr, !row.star);
        Pools::Despawn(copy);
    }
}

}  // namespace
