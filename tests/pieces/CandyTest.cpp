// The tappable pieces: pictures, the special preview, the hint, the colour
// change, the count-down, the special candies' marker and the cards.
#include <gtest/gtest.h>

#include "PieceWorld.h"
#include "pieces/Candy.h"
#include "pieces/CandyChangeColor.h"
#include "pieces/CandyCooldown.h"
#include "pieces/Card.h"
#include "pieces/ScoreText.h"
#include "pieces/SpecialCandy.h"
#include "platform/Render.h"
#include "platform/Tween.h"

namespace {

using ID = OBJECT_ID;
using Col = OBJECT_COLOR;
using Sp = OBJECT_SPECIAL_TYPE;

class CandyTest : public ::testing::Test {
protected:
    // Runs after the test body has ended and its local PieceWorld is destroyed, also when a failed
    // ASSERT leaves the body early.
    void TearDown() override { Engine::Reset(); }
};

// The preview icon for each special type; a colour-changing candy keeps its
// change mark whatever its group would make.
TEST_F(CandyTest, PreviewIconFollowsTheSpecialTypeExceptOnAColourChangingCandy) {
    struct Row {
        Sp type;
        const char* icon;
    };
    // The same two candies go through all the rows, so a row also proves that the icon from the
    // row before was replaced. NONE comes first and expects "blank" rather than a hidden icon.
    const Row rows[] = {{Sp::NONE, "blank"},
                        {Sp::RAINBOW, "candy_icon_rainbow_red"},
                        {Sp::VERTICAL, "candy_icon_vertical_red"},
                        {Sp::HORIZONTAL, "candy_icon_horizontal_red"},
                        {Sp::BOMB, "candy_icon_bomb_red"}};
    PieceWorld w;
    auto* candy = w.Place<Candy>(PieceWorld::Record(ID::CANDY, 0, 0, 1, Col::RED));
    auto* changing = w.Place<CandyChangeColor>(PieceWorld::Record(ID::CANDY_CHANGE_COLOR, 1, 0, 1, Col::RED));
    ASSERT_TRUE(candy && changing);
    EXPECT_EQ(candy->m_Sprite->sprite, "candy_red");
    EXPECT_EQ(changing->m_Icon->sprite, "candy_change_red");
    for (const Row& row : rows) {
        SCOPED_TRACE(EnumText(row.type));
        candy->UpdateCandyIcon(row.type);
        changing->UpdateCandyIcon(row.type);
        EXPECT_EQ(candy->m_Icon->sprite, row.icon);
        EXPECT_EQ(candy->GetNextSpecial(), row.type);
        EXPECT_EQ(changing->m_Icon->sprite, "candy_change_red");
        EXPECT_EQ(changing->GetNextSpecial(), row.type);
    }
    // A type without an icon is remembered but leaves the icon alone.
    candy->UpdateCandyIcon(Sp::BOMB);
    // Nine is none of the types in the table. BOMB is set just before so that the icon has a known
    // picture, and an unwanted change to blank or to another icon would show.
    candy->UpdateCandyIcon(Sp(9));
    EXPECT_EQ(candy->m_Icon->sprite, "candy_icon_bomb_red");
    EXPECT_EQ(candy->GetNextSpecial(), Sp(9));
}

TEST_F(CandyTest, HintFlashShowsTheHighlightTwice) {
    PieceWorld w;
    auto* candy = w.Place<Candy>(PieceWorld::Record(ID::CANDY, 0, 0, 1, Col::BLUE));
    candy->SuggestAnim();
    std::vector<bool> shown;
    // The state is stored before the frame runs, so shown[0] is the highlight directly after
    // SuggestAnim and the loop covers 40 frames, about 0.67 s at 60 frames a second.
    for (int i = 0; i < 40; ++i) {
        shown.push_back(candy->m_Overlay->activeSelf());
        Engine::Frame();
    }
    // On for 0.2 s, off for 0.1 s, on for 0.2 s, then off for good.
    int flashes = 0;
    // Counts changes from off to on. The first flash is already on at index 0 and has no earlier
    // entry to compare with, so two flashes give a count of 1.
    for (size_t i = 1; i < shown.size(); ++i) flashes += shown[i] && !shown[i - 1];
    EXPECT_TRUE(shown.front());
    EXPECT_EQ(flashes, 1);
    // Two flashes of 0.2 s are 12 frames each, 24 together; the tolerance of 2 allows for a frame
    // gained or lost at the edges.
    EXPECT_NEAR(std::count(shown.begin(), shown.end(), true), 24, 2);
    EXPECT_FALSE(shown.back());
}

TEST_F(CandyTest, ColourChangeTakesAnotherSpawnColourAndHoldsItsTaskForTheFade) {
    PieceWorld w;
    // RED stands twice in the list, but BLUE is the only entry that differs from the candy's own
    // colour, so the outcome is fixed however the pick is made.
    w.board->m_ListSpawnCandyColor = {Col::RED, Col::BLUE, Col::RED};
    auto* candy = w.Place<CandyChangeColor>(PieceWorld::Record(ID::CANDY_CHANGE_COLOR, 2, 2, 1, Col::RED));
    RoutineWaiter& endMove = w.board->m_EndMoveRW;
    // The task is opened by the caller and closed by the candy, so it has to exist before
    // ActionEndMove is called.
    endMove.AddTask();
    candy->ActionEndMove();
    EXPECT_EQ(candy->m_MapObject->m_Color, Col::BLUE);
    EXPECT_EQ(candy->m_Sprite->sprite, "candy_blue");
    EXPECT_EQ(candy->m_Icon->sprite, "candy_change_blue");
    // The new colour is on the main sprite at once. The old pictures move to the two changing
    // renderers, which lie over the change only until they have faded out.
    EXPECT_TRUE(candy->m_ChangingSprite->enabled());
    EXPECT_EQ(candy->m_ChangingSprite->sprite, "candy_red");
    EXPECT_EQ(candy->m_ChangingIcon->sprite, "candy_change_red");

    Engine::RunFrames(6);  // 0.1 s: half faded, task still open
    EXPECT_NEAR(candy->m_ChangingSprite->color.a, 0.5f, 0.05f);
    EXPECT_FALSE(endMove.IsCompleted());
    // Six and eight frames make 14, about 0.23 s, which is just past the end of the 0.2 s fade.
    Engine::RunFrames(8);
    EXPECT_TRUE(endMove.IsCompleted());
    EXPECT_FALSE(candy->m_ChangingSprite->enabled());
    EXPECT_FALSE(candy->m_ChangingIcon->enabled());
    // More frames after the end would reveal a second completion of the same task; the count has
    // to stay at 1.
    Engine::RunFrames(20);
    EXPECT_EQ(endMove.GetTaskFinished(), 1);
}

TEST_F(CandyTest, ColourChangeWithNoOtherColourStillEndsItsTask) {
    PieceWorld w;
    // The candy's own colour is the only one on offer, so there is nothing to change to. The end
    // of the move waits on this task, and leaving it open would hold up the turn.
    w.board->m_ListSpawnCandyColor = {Col::GREEN};
    auto* candy = w.Place<CandyChangeColor>(PieceWorld::Record(ID::CANDY_CHANGE_COLOR, 2, 2, 1, Col::GREEN));
    w.board->m_EndMoveRW.AddTask();
    candy->ActionEndMove();
    ASSERT_TRUE(Engine::RunUntil([&] { return w.board->m_EndMoveRW.IsCompleted(); }, 30));
    EXPECT_EQ(candy->m_MapObject->m_Color, Col::GREEN);
}

// A count-down candy shows 30 when placed, 1 after 29 moves (shaking each
// time), and goes off on the 30th, each move closing one end-of-move task.
TEST_F(CandyTest, CountDownShowsThirtyShakesDownToOneAndGoesOffOnTheThirtiethMove) {
    PieceWorld w;
    auto* candy = w.Place<CandyCooldown>(PieceWorld::Record(ID::CANDY_COOLDOWN, 4, 4, 1, Col::ORANGE));
    ASSERT_NE(candy, nullptr);
    // Reads the number as the player sees it: the last character of the sprite name of every
    // enabled renderer, in order. Disabled renderers are skipped, so a single figure reads "1" and
    // not "01".
    auto digits = [&] {
        std::string s;
        for (SpriteRenderer* r : candy->m_ScoreText->m_Characters)
            if (r->enabled()) s += r->sprite.substr(r->sprite.size() - 1);
        return s;
    };
    EXPECT_EQ(candy->m_Cooldown, 30);
    EXPECT_EQ(digits(), "30");
    RoutineWaiter& endMove = w.board->m_EndMoveRW;
    for (int move = 1; move <= 29; ++move) {
        endMove.AddTask();
        candy->ActionEndMove();
        // Two frames in, the shake must have turned the candy. The twelve frames after the check
        // let time pass before the next move, so moves start 14 frames apart.
        Engine::RunFrames(2);
        EXPECT_NE(candy->transform().localRotation, 0.f) << "move " << move;
        Engine::RunFrames(12);
    }
    // 30 less 29 moves leaves 1, and the candy must not have gone off yet.
    EXPECT_EQ(digits(), "1");
    EXPECT_EQ(endMove.GetTaskFinished(), 29);
    EXPECT_FALSE(w.board->m_CooldownBoom);

    endMove.AddTask();
    candy->ActionEndMove();
    // The board's flag, the lost map object and the emptied cell are checked before any frame
    // runs, so they must be done inside ActionEndMove. Only the task is given two frames to close.
    EXPECT_TRUE(w.board->m_CooldownBoom);
    EXPECT_FALSE(candy->m_MapObject.has_value());
    EXPECT_EQ(w.board->At(4, 4).boardObject, nullptr);
    Engine::RunFrames(2);
    EXPECT_TRUE(endMove.IsCompleted());
    EXPECT_EQ(endMove.GetTaskFinished(), 30);
}

TEST_F(CandyTest, AReusedCountDownCandyStartsAgainAtThirty) {
    PieceWorld w;
    auto* first = w.Place<CandyCooldown>(PieceWorld::Record(ID::CANDY_COOLDOWN, 0, 0, 1, Col::RED));
    // Five moves take the count from 30 to 25, so a value left over from the first use could not
    // pass for a fresh start.
    for (int i = 0; i < 5; ++i) {
        w.board->m_EndMoveRW.AddTask();
        first->ActionEndMove();
    }
    Pools::Despawn(first->gameObject());
    // Returning the object to the pool and emptying its cell are separate steps here; the cell is
    // cleared by hand before the second candy is placed on it.
    w.board->At(0, 0).boardObject = nullptr;
    auto* again = w.Place<CandyCooldown>(PieceWorld::Record(ID::CANDY_COOLDOWN, 0, 0, 1, Col::RED));
    ASSERT_EQ(again, first);  // the pool lends the same copy out again
    EXPECT_EQ(again->m_Cooldown, 30);
}

TEST_F(CandyTest, SpecialCandyPicturesAndMarkerPlaces) {
    struct Row {
        Sp type;
        Col color;
        const char* picture;
        // Here drawn is whether the piece's own sprite renderer is enabled, while vh and bomb are
        // whether those child objects are active. The value of vhTurn is compared only in rows
        // where vh is true.
        bool drawn, vh;
        float vhTurn;
        bool bomb;
        float markerX, markerY;
    };
    // The lines and the bomb get a picture name although their own renderer is off, because a
    // child object shows them instead. Both lines share m_VH, turned by 90 for the vertical one.
    // Only the rainbow draws its own sprite.
    const Row rows[] = {
        {Sp::VERTICAL, Col::NONE, "special_line_v", false, true, 90.f, false, 0, -0.596f},
        {Sp::HORIZONTAL, Col::NONE, "special_line_h", false, true, 0.f, false, 0, -0.596f},
        {Sp::BOMB, Col::NONE, "special_bomb", false, false, 0.f, true, -0.04f, -0.73f},
        {Sp::RAINBOW, Col::RED, "special_rainbow_red", true, false, 0.f, false, 0, -0.596f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(EnumText(row.type));
        PieceWorld w;
        auto* special = w.Place<SpecialCandy>(PieceWorld::Record(ID::SPECIAL_CANDY, 1, 1, 1, row.color, row.type));
        EXPECT_EQ(special->m_Sprite->sprite, row.picture);
        EXPECT_EQ(special->m_Sprite->enabled(), row.drawn);
        EXPECT_EQ(special->m_VH->activeSelf(), row.vh);
        if (row.vh) {
            EXPECT_EQ(special->m_VH->transform.localRotation, row.vhTurn);
        }
        EXPECT_EQ(special->m_Bomb->activeSelf(), row.bomb);
        EXPECT_FALSE(special->m_ComboAlert->activeSelf());
        EXPECT_FLOAT_EQ(special->m_ComboAlert->transform.localPosition.x, row.markerX);
        EXPECT_FLOAT_EQ(special->m_ComboAlert->transform.localPosition.y, row.markerY);
        // The marker rests at a scale of 0.1 while inactive, which is where its growth to 1
        // starts.
        EXPECT_FLOAT_EQ(special->m_ComboAlert->transform.localScale.x, 0.1f);
    }
}

TEST_F(CandyTest, ComboMarkerAnimatesOnlyOnAChange) {
    PieceWorld w;
    auto* special = w.Place<SpecialCandy>(PieceWorld::Record(ID::SPECIAL_CANDY, 1, 1, 1, Col::NONE, Sp::BOMB));
    GameObject* marker = special->m_ComboAlert;
    special->ComboAlert(true);
    // Nine frames are 0.15 s, so the marker is larger than 0.1 but still growing.
    Engine::RunFrames(9);  // part way through the 0.25 s growth
    const float grown = marker->transform.localScale.x;
    EXPECT_GT(grown, 0.1f);
    special->ComboAlert(true);  // no change: the growth goes on, not again from 0.1
    // A restarted growth would fall back close to 0.1 in this frame and drop below the size noted
    // in grown.
    Engine::Frame();
    EXPECT_GE(marker->transform.localScale.x, grown);
    Engine::RunFrames(20);
    EXPECT_FLOAT_EQ(marker->transform.localScale.x, 1.f);
    EXPECT_TRUE(special->currentAlert);

    special->ComboAlert(false);
    // Switching off does not hide the marker at once; it stays active while its closing animation
    // runs and is inactive 20 frames later.
    EXPECT_TRUE(marker->activeSelf());
    Engine::RunFrames(20);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(special->currentAlert);
    // Repeating false on a hidden marker must not bring it back for another closing animation.
    special->ComboAlert(false);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(CandyTest, ACardHitOnceShowsTheNextLowerFaceAndStays) {
    PieceWorld w;
    auto* card = w.Place<Card>(PieceWorld::Record(ID::CARD, 3, 3, 3));
    EXPECT_EQ(card->m_Sprite->sprite, "card_3");
    // Set by hand as if removal had already begun. A card that survives its hit, here going from 3
    // to 2, must have the flag cleared again.
    card->m_DestroyCalled = true;
    w.Hit(3, 3);
    EXPECT_EQ(card->m_MapObject->m_HP, 2);
    EXPECT_EQ(card->m_Sprite->sprite, "card_2");
    EXPECT_FALSE(card->m_DestroyCalled);
    EXPECT_EQ(w.board->At(3, 3).boardObject, card);
}

TEST_F(CandyTest, EveryPiecePoolIsPreparedWithItsSizeAndLendsItsOwnClass) {
    PieceWorld w;
    struct Row {
        const char* pool;
        int size;
    };
    const Row rows[] = {{"Candy", 162},
                        {"SpecialCandy", 20},
                        {"Balloon", 20},
                        {"WoodBox", 20},
                        {"DropIron", 10},
                        {"IronBox", 5},
                        {"Ghost", 5},
                        {"CandyCooldown", 20},
                        {"Snow", 10},
                        {"Card", 10},
                        {"DropToBot", 3},
                        {"SnowMan", 10},
                        {"BirdCage", 10},
                        {"MushroomColor", 10},
                        {"CandyChangeColor", 20},
                        {"BalloonTree", 2},
                        {"BubbleTree", 2},
                        {"RickShaw", 2},
                        {"Octopus", 2},
                        {"Candle", 5},
                        {"OrderCollect", 15},
                        {"OrderCollectFireFly", 5},
                        {"Flyer", 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pool);
        // Available and lent-out copies are added together, so the total holds whether or not some
        // copies are already in use.
        EXPECT_EQ(Pools::CountAvailable(row.pool) + Pools::CountSpawned(row.pool), row.size);
        GameObject* g = Pools::Spawn(row.pool, Vector3{}, w.board->gameObject());
        ASSERT_NE(g, nullptr);
        // Not every pool need hold a board piece, so the class name is compared only where a
        // BoardObject is found.
        if (auto* piece = g->GetComponent<BoardObject>()) {
            EXPECT_STREQ(piece->PoolName(), row.pool);
        }
        Pools::Despawn(g);
    }
}

}  // namespace
