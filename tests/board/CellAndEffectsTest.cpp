// A cell's layers and their pictures, and the effect pools the board draws
// its break effects from.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/BoardEffects.h"
#include "board/TileObject.h"
#include "pieces/PictureLists.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace {
// Each test gets a fresh, initialised Board and one loose cell from TileObject::MakeTemplate, so
// layers can be set on it directly without playing a level. Resetting the engine afterwards ends
// the life of both pointers.
class CellTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = GameObject::Create("Board")->AddComponent<Board>();
        board->InitBoard();
        cell = TileObject::MakeTemplate(1)->GetComponent<TileObject>();
    }
    void TearDown() override { Engine::Reset(); }
    Board* board = nullptr;
    TileObject* cell = nullptr;
};

// One marking with the picture it should show. At most one flag is true in a row, and NONE has no
// flag set.
struct BottomCase {
    OBJECT_BOTTOM_TYPE type;
    bool finish, entry, exit;
};
}  // namespace

TEST_F(CellTest, BottomMarkingShowsExactlyItsPicture) {
    const BottomCase cases[] = {
        {OBJECT_BOTTOM_TYPE::DTB_FINISH, true, false, false},
        {OBJECT_BOTTOM_TYPE::PORTAL_IN, false, true, false},
        {OBJECT_BOTTOM_TYPE::PORTAL_OUT, false, false, true},
        {OBJECT_BOTTOM_TYPE::NONE, false, false, false},
    };
    // The same cell runs through all the rows without a reset in between, so each step also proves
    // that the previous picture went off: PORTAL_IN comes right after DTB_FINISH and must hide
    // m_Bottom again.
    for (const BottomCase& c : cases) {
        cell->SetupBottom(c.type);
        SCOPED_TRACE(EnumText(c.type));
        EXPECT_EQ(cell->m_BottomType, c.type);
        EXPECT_EQ(cell->m_Bottom->enabled(), c.finish);
        EXPECT_EQ(cell->m_PortalIn->activeSelf(), c.entry);
        EXPECT_EQ(cell->m_PortalOut->activeSelf(), c.exit);
    }
    // A cleared marking is only remembered: what shows stays.
    cell->SetupBottom(OBJECT_BOTTOM_TYPE::PORTAL_IN);
    // PORTAL_IN has to be set first, because the loop ended on NONE and left no picture that could
    // stay.
    cell->SetupBottom(OBJECT_BOTTOM_TYPE::CLEAR);
    EXPECT_EQ(cell->m_BottomType, OBJECT_BOTTOM_TYPE::CLEAR);
    EXPECT_TRUE(cell->m_PortalIn->activeSelf());
}

// The sprite comes from a shared list, with the bubble at index 0 and the basket at index 1.
// Setting the basket first means the bubble has to replace a sprite that is already there, not
// just fill an empty one.
TEST_F(CellTest, UpperLayerPictureFollowsItsType) {
    cell->SetupUpper(OBJECT_UPPER_TYPE::BASKET);
    EXPECT_TRUE(cell->m_Upper->enabled());
    EXPECT_EQ(cell->m_Upper->sprite, PictureLists::Get().At("m_ListUpperSprite", 1));
    cell->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_EQ(cell->m_Upper->sprite, PictureLists::Get().At("m_ListUpperSprite", 0));
    cell->SetupUpper(OBJECT_UPPER_TYPE::NONE);
    EXPECT_FALSE(cell->m_Upper->enabled());
    EXPECT_EQ(cell->m_UpperType, OBJECT_UPPER_TYPE::NONE);
}

// The third argument is a delay in seconds. Until it runs out the type field still holds the old
// value, so code that reads m_UpperType during the wait sees no layer.
TEST_F(CellTest, DelayedUpperLayerWaitsItsDelay) {
    cell->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE, true, 0.5f);
    EXPECT_EQ(cell->m_UpperType, OBJECT_UPPER_TYPE::NONE);
    Engine::RunFrames(27);  // 0.45 s
    EXPECT_EQ(cell->m_UpperType, OBJECT_UPPER_TYPE::NONE);
    // 27 + 6 = 33 frames, or 0.55 s. The two checks sit 0.05 s either side of the 0.5 s delay, so
    // a frame of rounding cannot flip them.
    Engine::RunFrames(6);
    EXPECT_EQ(cell->m_UpperType, OBJECT_UPPER_TYPE::BUBBLE);
    EXPECT_TRUE(cell->m_Upper->enabled());
}

// Reset writes NONE into both type fields but leaves the renderers alone, unlike SetupUpper(NONE),
// which also hides the picture. After a Reset, what is visible therefore says nothing about the
// type.
TEST_F(CellTest, ResetForgetsTheTypesButKeepsThePictures) {
    cell->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);
    cell->SetupBottom(OBJECT_BOTTOM_TYPE::DTB_FINISH);
    cell->SetupUpper(OBJECT_UPPER_TYPE::BASKET, true, 0.2f);  // pending: dropped by the reset
    cell->Reset();
    EXPECT_EQ(cell->m_UpperType, OBJECT_UPPER_TYPE::NONE);
    EXPECT_EQ(cell->m_BottomType, OBJECT_BOTTOM_TYPE::NONE);
    EXPECT_TRUE(cell->m_Upper->enabled());
    EXPECT_TRUE(cell->m_Bottom->enabled());
    // 20 frames are about 0.33 s, past the 0.2 s delay. Had the pending basket outlived the reset,
    // the type would read BASKET by now.
    Engine::RunFrames(20);
    EXPECT_EQ(cell->m_UpperType, OBJECT_UPPER_TYPE::NONE);
}

// The bubble widens to 1.15 and flattens to 0.85 in 0.2 s, then takes as long to return. Half way
// back, the width is 1 + 0.15 / 2 = 1.075.
TEST_F(CellTest, BubbleSquashesAndComesBack) {
    cell->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);
    cell->BubbleAnim(false);
    Transform& upper = cell->m_Upper->transform();
    Engine::RunFrames(12);  // 0.2 s: fully squashed
    // The width changes by 0.15 over 12 frames, about 0.0125 a frame, so the tolerance of 0.02
    // forgives an error of one frame but not of two.
    EXPECT_NEAR(upper.localScale.x, 1.15f, 0.02f);
    EXPECT_NEAR(upper.localScale.y, 0.85f, 0.02f);
    Engine::RunFrames(6);  // half way back
    EXPECT_NEAR(upper.localScale.x, 1.075f, 0.02f);
    Engine::RunFrames(8);
    // After 26 frames in all, past the 24 of the full movement, the scale must be back at 1 and
    // not merely near it, or repeated squashes could add up.
    EXPECT_FLOAT_EQ(upper.localScale.x, 1);
    EXPECT_FLOAT_EQ(upper.localScale.y, 1);
}

TEST_F(CellTest, BubbleWithWaitStartsWithinASecond) {
    cell->SetupUpper(OBJECT_UPPER_TYPE::BUBBLE);
    cell->BubbleAnim(true);
    Transform& upper = cell->m_Upper->transform();
    bool squashed = false;
    // The start is not fixed, so the loop polls. A wait of up to 1 s plus 0.2 s of squashing needs
    // 72 frames, and 90 leaves some room.
    for (int frame = 0; frame < 90 && !squashed; ++frame) {
        Engine::Frame();
        squashed = upper.localScale.x > 1.1f;
    }
    EXPECT_TRUE(squashed);
}

// ------------------------------------------------------------------ effects

namespace {
class EffectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareEffectPools(); }
    void TearDown() override { Engine::Reset(); }
};
}  // namespace

// The counts are read before anything is spawned, so what is available equals what was prepared. A
// change to a pool's size has to be made in this table too; a pool missing from the table goes
// unnoticed.
TEST_F(EffectPoolTest, EveryEffectPoolIsPreparedWithItsSize) {
    const std::pair<const char*, int> expected[] = {
        {"CANDY_BLUE", 10},
        {"CANDY_GREEN", 10},
        {"CANDY_ORANGE", 10},
        {"CANDY_PURPLE", 10},
        {"CANDY_RED", 10},
        {"CANDY_YELLOW", 10},
        {"EffectBomb", 10},
        {"EffectBombxBomb", 10},
        {"EffectRainbow", 2},
        {"EffectRainbowxRainbow", 2},
        {"EffectRainbowBreak", 2},
        {"EffectRainbowLine", 20},
        {"EffectCloudBreak", 10},
        {"EffectCreateCloud", 1},
        {"EffectBalloonBreak", 20},
        {"EffectIronBoxBreak", 5},
        {"EffectWoodboxBreak", 10},
        {"EffectWoodboxWithIronBreak", 10},
        {"EffectWoodboxBreakBLUE", 5},
        {"EffectWoodboxBreakGREEN", 5},
        {"EffectWoodboxBreakORANGE", 5},
        {"EffectWoodboxBreakPURPLE", 5},
        {"EffectWoodboxBreakRED", 5},
        {"EffectWoodboxBreakYELLOW", 5},
        {"EffectV", 10},
        {"EffectH", 10},
        {"EffectBubble", 20},
        {"EffectBasket", 10},
        {"EffectBeerBox", 10},
        {"EffectTransform", 5},
        {"EffectTransform1", 2},
        {"EffectOwl", 2},
        {"EffectNoMove", 1},
        {"RainbowCombine", 3},
        {"StarCollect", 6},
        {"StarCollectEffect", 6},
        {"EffectCandleBreak", 5},
    };
    for (auto [name, count] : expected) {
        EXPECT_TRUE(Pools::Has(name)) << name;
        EXPECT_EQ(Pools::CountAvailable(name), count) << name;
    }
}

TEST_F(EffectPoolTest, BreakEffectGoesBackToItsPoolWhenItsBurstIsOver) {
    GameObject* parent = GameObject::Create("Board");
    for (const char* name : {"CANDY_RED", "EffectBomb", "EffectV", "EffectWoodboxBreakGREEN", "EffectNoMove"}) {
        SCOPED_TRACE(name);
        GameObject* effect = Pools::Spawn(name, Vector3{1, 2, 0}, parent);
        ASSERT_NE(effect, nullptr);
        std::vector<ParticleEmitter*> emitters;
        effect->GetComponentsInChildren<ParticleEmitter>(emitters);
        // The emitters must already run when Spawn returns, before any frame has passed. An effect
        // without emitters simply skips this loop.
        for (auto* e : emitters) EXPECT_TRUE(e->IsAlive());
        Engine::RunFrames(6);
        EXPECT_TRUE(Pools::IsSpawned(effect));  // still bursting
        // The limit turns an effect that never gives itself back into a failed check instead of an
        // endless run.
        EXPECT_TRUE(Engine::RunUntil([&] { return !Pools::IsSpawned(effect); }, 200));
        EXPECT_EQ(Pools::CountSpawned(name), 0);
        // Lent out again it plays again.
        GameObject* again = Pools::Spawn(name, Vector3{0, 0, 0}, parent);
        // One frame is enough to expose state left from the first loan: an effect that still
        // counted as finished would go straight back to its pool.
        Engine::Frame();
        EXPECT_TRUE(Pools::IsSpawned(again));
        Pools::Despawn(again);
    }
}

// These two have no end of their own, so whoever spawns them must also despawn them. 300 frames
// are 5 s.
TEST_F(EffectPoolTest, SequenceDrivenObjectsStayUntilGivenBack) {
    GameObject* line = Pools::Spawn("EffectRainbowLine", Vector3{0, 0, 0});
    GameObject* burst = Pools::Spawn("RainbowCombine", Vector3{0, 0, 0});
    ASSERT_NE(line, nullptr);
    ASSERT_NE(burst, nullptr);
    EXPECT_NE(line->GetComponent<LineRenderer>(), nullptr);
    Engine::RunFrames(300);
    EXPECT_TRUE(Pools::IsSpawned(line));
    EXPECT_TRUE(Pools::IsSpawned(burst));
}

TEST_F(EffectPoolTest, RainbowBurstHasAColourSkinForEveryCandyColour) {
    GameObject* burst = Pools::Spawn("RainbowCombine", Vector3{0, 0, 0});
    auto* anim = burst->GetComponent<SkeletonAnimation>();
    ASSERT_NE(anim, nullptr);
    // Skins are looked up by name, so these lower-case names must match the skeleton data exactly.
    for (const char* skin : {"blue", "green", "orange", "purple", "red", "yellow", "rainbow"})
        EXPECT_NE(anim->skeletonData()->FindSkin(skin), nullptr) << skin;
    ASSERT_NE(anim->skeletonData()->FindClip("explode"), nullptr);
    // The skin is chosen before the setup pose is applied, so that the pose takes its attachments
    // from the new skin; only then does the clip start on track 0.
    anim->SetSkin("green");
    anim->SetToSetupPose();
    anim->SetAnimation(0, "explode", false);
    Engine::RunFrames(10);
    EXPECT_EQ(anim->GetCurrentAnimationName(0), "explode");
}
