// The blockers as pieces: their pictures and animations for each HP and
// colour, how many hits each takes, their idle loops and their drawing
// layer during a reshuffle. Hits are delivered with the board's DestroyTile,
// the way every clear and blast reaches a piece.
#include <set>

#include "BlockerBoard.h"
#include "pieces/Balloon.h"
#include "pieces/BirdCage.h"
#include "pieces/BubbleTree.h"
#include "pieces/Candle.h"
#include "pieces/DropToBot.h"
#include "pieces/Ghost.h"
#include "pieces/MushroomColor.h"
#include "pieces/Octopus.h"
#include "pieces/Snow.h"
#include "pieces/SnowMan.h"
#include "pieces/WoodBox.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Render.h"

using namespace blockers;

namespace {

// Tests here place a single piece, hit it without playing a turn, and compare its sprites,
// animation states and effects. A test that places several pieces drops the scenario between them.
class BlockerPiecesTest : public BlockerBoard {
protected:
    // Stands one piece on (0, 0) of an otherwise plain little board.
    template <class T>
    T* Place(const std::string& word) {
        // The piece stands bottom left, since the last row is y = 0. The other three cells hold
        // candies of three different colours.
        Play(LevelFromPicture({"G  B", word + "  O"}));
        // Null when the word gave another class; the EXPECT lets the test go on, so callers assert
        // the pointer before they use it.
        T* piece = dynamic_cast<T*>(Piece(0, 0));
        EXPECT_TRUE(piece) << word;
        return piece;
    }
    // No frame runs here, so checks right after a hit see what the hit itself changed, before any
    // animation has moved on.
    void Hit() { board()->DestroyTile(Cell(0, 0)); }
    // Inside this fixture the name means this function and hides the `Picture` type of the
    // namespace.
    static std::string Picture(SpriteRenderer* r) { return r ? r->sprite : "(none)"; }
};

// The iron layers shown are the hits left minus one: 3 hits show 2 layers, 2 show 1, and the last
// hit finds bare wood.
TEST_F(BlockerPiecesTest, APlainWoodBoxShedsAnIronLayerPerHitAndLeavesWithTheLast) {
    WoodBox* box = Place<WoodBox>("box3");
    ASSERT_TRUE(box);
    auto layers = [&] {
        int n = 0;
        for (GameObject* layer : box->m_ListIron) n += layer->activeSelf();
        return n;
    };
    EXPECT_EQ(layers(), 2);
    EXPECT_EQ(Picture(box->m_Sprite), "wood_box");
    Hit();
    EXPECT_EQ(layers(), 1);
    EXPECT_GE(Pools::CountSpawned("EffectWoodboxWithIronBreak"), 1);
    EXPECT_FALSE(box->m_DestroyCalled);
    Hit();
    EXPECT_EQ(layers(), 0);
    // With no iron left the box still stands; it takes one more hit to remove it.
    EXPECT_EQ(Id(0, 0), OBJECT_ID::WOOD_BOX);
    Hit();
    EXPECT_EQ(Id(0, 0), OBJECT_ID::NONE);
    EXPECT_FALSE(Cell(0, 0).IsBlock) << "the cell opens for a piece to fall in";
    EXPECT_TRUE(Cell(0, 0).IsNeedFill);
    EXPECT_TRUE(Has(Sounds(), "WoodBoxBreak"));
}

TEST_F(BlockerPiecesTest, AColouredWoodBoxShowsItsColourAndNoIron) {
    WoodBox* box = Place<WoodBox>("boxG3");
    ASSERT_TRUE(box);
    EXPECT_EQ(Picture(box->m_Sprite), "wood_box_green");
    // Three hits are needed here as well, but no iron tells how many are left. The break effect
    // carries the colour in its name.
    for (GameObject* layer : box->m_ListIron) EXPECT_FALSE(layer->activeSelf());
    Hit();
    Hit();
    Hit();
    EXPECT_GE(Pools::CountSpawned("EffectWoodboxBreakGREEN"), 1);
}

TEST_F(BlockerPiecesTest, ACandleLeavesAfterExactlyTwoHitsBurningDownBetween) {
    Candle* candle = Place<Candle>("candle");
    ASSERT_TRUE(candle && candle->m_Anim);
    EXPECT_EQ(Hp(0, 0), 2) << "lit with two hits left";
    // Twelve frames for the animator to enter its state and put the matching picture on the
    // sprite.
    RunSeconds(0.2f);
    EXPECT_EQ(candle->m_Anim->GetCurrentStateName(), "hp2");
    EXPECT_EQ(Picture(candle->m_Sprite), "candle_hp2");
    Hit();
    // A candle's record carries the BALLOON ID, so Id alone cannot tell the two apart; the class
    // does.
    EXPECT_EQ(Id(0, 0), OBJECT_ID::BALLOON);
    // The change from hp2 to hp1 is animated, so the new state is read after 90 frames and not
    // right after the hit.
    RunSeconds(1.5f);
    EXPECT_EQ(candle->m_Anim->GetCurrentStateName(), "hp1");
    EXPECT_EQ(Picture(candle->m_Sprite), "candle_hp1");
    Hit();
    EXPECT_EQ(Id(0, 0), OBJECT_ID::NONE);
    EXPECT_GE(Pools::CountSpawned("EffectCandleBreak"), 1);
}

// A balloon's skin is decided by how it was placed and kept through its hits.
struct SkinCase {
    const char* word;
    bool mushroom;
    const char* picture;      // the plain picture when not a mushroom
    const char* afterOneHit;  // "" when one hit clears it
};

TEST_F(BlockerPiecesTest, BalloonsWearTheSkinTheyWerePlacedWith) {
    const SkinCase cases[] = {
        {"mball", true, "", ""},
        {"ball", false, "balloon_2", "balloon_1"},
        {"ballR", false, "balloon_red", ""},
        {"ballY", false, "balloon_yellow", ""},
    };
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.word);
        Balloon* balloon = Place<Balloon>(c.word);
        ASSERT_TRUE(balloon);
        EXPECT_EQ(balloon->isMusroom, c.mushroom);
        // The mushroom skeleton and the flat sprite exclude each other: exactly one of them is on,
        // whichever skin was chosen.
        EXPECT_EQ(balloon->m_MusroomSkeleton->activeSelf(), c.mushroom);
        EXPECT_EQ(balloon->m_Sprite->enabled(), !c.mushroom);
        if (c.mushroom) {
            // 126 frames, slightly more than the two seconds the idle may take to begin.
            RunSeconds(2.1f);
            EXPECT_EQ(balloon->m_MusroomSkeletonAnim->GetCurrentAnimationName(0), "idle")
                << "the mushroom idles within two seconds";
        } else {
            EXPECT_EQ(Picture(balloon->m_Sprite), c.picture);
        }
        if (*c.afterOneHit) {
            Hit();
            // The skin belongs to the placement, not to the hits left: "ball" goes from balloon_2
            // to balloon_1 and must still show its flat sprite.
            EXPECT_FALSE(balloon->isMusroom) << "a hit never turns a balloon into a mushroom";
            EXPECT_FALSE(balloon->m_MusroomSkeleton->activeSelf());
            EXPECT_EQ(Picture(balloon->m_Sprite), c.afterOneHit);
            EXPECT_EQ(balloon->GoalKind(), 2);
        }
        m_Scenario.reset();
    }
}

TEST_F(BlockerPiecesTest, ATwoHitGhostSwitchesToItsOneHitLookAtOnceAndNewGhostsStartOutOfStep) {
    Ghost* ghost = Place<Ghost>("ghost2");
    ASSERT_TRUE(ghost && ghost->m_SkeletonObject);
    EXPECT_EQ(ghost->m_SkeletonObject->GetCurrentAnimationName(0), "owl_3");
    Hit();
    EXPECT_EQ(ghost->m_SkeletonObject->GetCurrentAnimationName(0), "owl_1") << "no wait after a hit";
    Hit();
    EXPECT_EQ(Id(0, 0), OBJECT_ID::NONE);
    EXPECT_TRUE(Has(Sounds(), "GhostBreak"));
    m_Scenario.reset();

    // New one-hit ghosts each wait up to two seconds before they start.
    std::set<int> startFrames;
    // Each seed plays a fresh level and notes the frame on which the ghost's first animation
    // begins.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        Play(LevelFromPicture({"G  B", "ghost  O"}), seed);
        auto* g = dynamic_cast<Ghost*>(Piece(0, 0));
        ASSERT_TRUE(g);
        int frame = 0;
        // An empty name means the ghost is still waiting. The cap of 200 lies above the 122 frames
        // allowed below, so a late ghost fails the check instead of looping on.
        while (g->m_SkeletonObject->GetCurrentAnimationName(0).empty() && frame < 200) {
            Engine::Frame();
            ++frame;
        }
        EXPECT_EQ(g->m_SkeletonObject->GetCurrentAnimationName(0), "owl_1");
        EXPECT_LE(frame, 2 * 60 + 2);
        startFrames.insert(frame);
        m_Scenario.reset();
    }
    // Two different start frames among the six seeds are enough; some may coincide.
    EXPECT_GT(startFrames.size(), 1u) << "they do not all start together";
}

TEST_F(BlockerPiecesTest, AWalkingGhostPlaysItsWalk) {
    Ghost* ghost = Place<Ghost>("walker");
    ASSERT_TRUE(ghost);
    // Read without running further frames: unlike a one-hit ghost, a walker does not wait before
    // it starts.
    EXPECT_EQ(ghost->m_SkeletonObject->GetCurrentAnimationName(0), "owl_2");
}

TEST_F(BlockerPiecesTest, SnowPuffsInWhenPlacedAndTakesOneHit) {
    Snow* snow = Place<Snow>("snow");
    ASSERT_TRUE(snow && snow->m_Anim);
    Engine::Frame();
    // Placed again, as snow spreading does.
    Clear(0, 0);
    board()->CreateBoardObject(*RecordOf("snow", 0, 0), false, 0, 0, false);
    // The old pointer belongs to the piece Clear has sent back to its pool, so the new piece is
    // looked up again.
    snow = dynamic_cast<Snow*>(Piece(0, 0));
    ASSERT_TRUE(snow);
    Engine::Frame();
    EXPECT_EQ(snow->m_Anim->GetCurrentStateName(), "Appear");
    Hit();
    EXPECT_EQ(Id(0, 0), OBJECT_ID::NONE);
    // The hit itself must set this mark, since no turn is played here.
    EXPECT_TRUE(board()->m_DestroySnowThisMove);
    EXPECT_TRUE(Has(Sounds(), "SnowBreak"));
}

// The cage's colour picks the bird shown.
TEST_F(BlockerPiecesTest, EachBirdCageColourShowsItsOwnBird) {
    const std::pair<const char*, const char*> cases[] = {
        {"cage", "idle1"},  {"cageB", "idle4"}, {"cageG", "idle2"}, {"cageO", "idle6"},
        {"cageP", "idle7"}, {"cageR", "idle5"}, {"cageY", "idle3"},
    };
    for (auto [word, state] : cases) {
        SCOPED_TRACE(word);
        BirdCage* cage = Place<BirdCage>(word);
        ASSERT_TRUE(cage && cage->m_Anim);
        RunSeconds(0.1f);
        EXPECT_EQ(cage->m_Anim->GetCurrentStateName(), state);
        // Cutting the four letters of "idle" leaves the number the sprite shares with the state:
        // "idle4" becomes "bird_cage_4".
        EXPECT_EQ(Picture(cage->m_Sprite), std::string("bird_cage_") + std::string(state).substr(4));
        Hit();
        EXPECT_EQ(Id(0, 0), OBJECT_ID::BIRD_CAGE) << "indestructible";
        m_Scenario.reset();
    }
}

TEST_F(BlockerPiecesTest, ColouredPiecesShowTheirColour) {
    auto* mushroom = Place<MushroomColor>("mushP");
    ASSERT_TRUE(mushroom);
    EXPECT_EQ(Picture(mushroom->m_Sprite), "mushroom_purple");
    Hit();
    EXPECT_GE(Pools::CountSpawned("CANDY_PURPLE"), 1) << "a mushroom breaks like a candy of its colour";
    m_Scenario.reset();

    auto* drop = Place<DropToBot>("dtbO");
    ASSERT_TRUE(drop);
    // Colour value k switches on entry k - 1, and the other entries must be off.
    for (size_t i = 0; i < drop->m_Anims.size(); ++i)
        EXPECT_EQ(drop->m_Anims[i]->activeSelf(), int(i) == EnumValue(OBJECT_COLOR::ORANGE) - 1) << i;
    Hit();
    EXPECT_EQ(Id(0, 0), OBJECT_ID::DROP_TO_BOT) << "it never loses HP";
    EXPECT_EQ(Hp(0, 0), 1);
}

TEST_F(BlockerPiecesTest, IdlersKeepTriggeringTheirIdlesAtRandomPauses) {
    struct Idler {
        const char* word;
        std::set<std::string> triggers;
        // Seconds within which at least one idle must have started.
        float within;
    };
    const Idler idlers[] = {
        {"octo", {"Idle2", "Idle3"}, 10.5f},
        {"btree", {"Idle2", "Idle3"}, 10.5f},
        {"sman", {"Special"}, 15.5f},
    };
    for (const Idler& idler : idlers) {
        SCOPED_TRACE(idler.word);
        Play(LevelFromPicture({"G  B", std::string(idler.word) + "  O"}));
        // The three classes each have an m_Anim of their own, so the piece is tried against each;
        // the cast that fits sets the pointer.
        Animator* anim = nullptr;
        if (auto* o = dynamic_cast<Octopus*>(Piece(0, 0))) anim = o->m_Anim;
        if (auto* t = dynamic_cast<BubbleTree*>(Piece(0, 0))) anim = t->m_Anim;
        if (auto* s = dynamic_cast<SnowMan*>(Piece(0, 0))) anim = s->m_Anim;
        ASSERT_TRUE(anim);
        std::vector<std::string> entered;
        anim->onStateEnter = [&](const std::string& state) {
            if (idler.triggers.count(state)) entered.push_back(state);
        };
        RunSeconds(idler.within);
        EXPECT_GE(entered.size(), 1u) << "one idle at least in the longest pause";
        // Three more windows make four in all, and three idles are asked for. For "octo" that is
        // 10.5 s and then 31.5 s, 42 s together.
        RunSeconds(3 * idler.within);
        EXPECT_GE(entered.size(), 3u);
        // The callback holds references to `entered` and `idler`, which end with this round, so it
        // must not stay on the animator.
        anim->onStateEnter = nullptr;
        m_Scenario.reset();
    }
}

TEST_F(BlockerPiecesTest, AReshuffleDrawsTheWholeAnimatedPieceInFrontUntilItArrives) {
    for (const char* word : {"mball", "candle", "ghost"}) {
        SCOPED_TRACE(word);
        Play(LevelFromPicture({"G  B", std::string(word) + "  O"}));
        BoardObject* piece = Piece(0, 0);
        std::vector<SpriteRenderer*> parts;
        piece->gameObject()->GetComponentsInChildren<SpriteRenderer>(parts);
        ASSERT_FALSE(parts.empty());
        // Scramble is called directly, so the test registers the task itself; the piece reports it
        // on arrival, which the last check of the round confirms.
        board()->m_NoMoveRW.AddTask();
        piece->Scramble(Cell(1, 1).Position);
        // Two frames in, the piece is still on its way. Only parts that are really shown are
        // checked now, but after the flight every part must be back on "Default".
        Engine::RunFrames(2);
        for (SpriteRenderer* r : parts) {
            if (r->enabled() && r->gameObject()->activeInHierarchy()) {
                EXPECT_EQ(r->sortingLayerName, "Effect") << r->gameObject()->name;
            }
        }
        RunSeconds(1.f);
        for (SpriteRenderer* r : parts) EXPECT_EQ(r->sortingLayerName, "Default") << r->gameObject()->name;
        EXPECT_TRUE(board()->m_NoMoveRW.IsCompleted());
        m_Scenario.reset();
    }
}

}  // namespace
