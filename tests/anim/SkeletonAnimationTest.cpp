/*
 * Plays the clips of a small character on numbered tracks and checks queueing, callbacks, skins
 * and the way back to the setup pose. SetAnimation replaces what a track plays, AddAnimation
 * queues behind it, and the frames run by the Engine move the tracks on and write to the objects
 * named by the clip paths. Skins supply the pictures of the slots and also fill the {skin} part of
 * picture names in clips. The fixture's completed list records finished passes as "track:name",
 * which lets the tests check order and count together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"

namespace {

// A small character: a body and a face, "appear" once, "idle" looping,
// "cheer" once; skins colour the body.
std::shared_ptr<AnimationSet> HeroSet() {
    // Each call builds a new set, so a test may change its own without touching the one another
    // skeleton plays.
    auto set = std::make_shared<AnimationSet>();
    set->name = "hero";
    set->AddClip("appear").Scale("", 0, {0, 0}).Scale("", 0.5f, {1, 1});
    set->AddClip("idle").Offset("Body", 0, {0, 0}).Offset("Body", 0.2f, {0, 0.1f}).Offset("Body", 0.4f, {0, 0});
    set->AddClip("cheer")
        .Rotation("Body/Face", 0, 0)
        .Rotation("Body/Face", 0.3f, 20)
        .Sprite("Body", 0, "body_{skin}_happy");
    set->AddClip("fade").Alpha("Body", 0, 1).Alpha("Body", 0.5f, 0);
    set->AddSkin("default").Attach("Body", "body_red").Attach("Body/Face", "face_plain");
    set->AddSkin("blue").Attach("Body", "body_blue");
    return set;
}

class SkeletonAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("Hero");
        body = GameObject::Create("Body", root);
        face = GameObject::Create("Face", body);
        bodySprite = body->AddComponent<SpriteRenderer>();
        faceSprite = face->AddComponent<SpriteRenderer>();
        skel = root->AddComponent<SkeletonAnimation>();
        // The objects and their renderers have to exist by now, because the default skin is put on
        // at once and not in the next frame.
        skel->SetSkeletonData(HeroSet());
        skel->onComplete = [this](int track, const std::string& name) {
            completed.push_back(std::to_string(track) + ":" + name);
        };
    }
    void TearDown() override { Engine::Reset(); }
    void Seconds(float s) { Engine::RunFrames(int(s * 60 + 0.5f)); }

    GameObject *root, *body, *face;
    SpriteRenderer *bodySprite, *faceSprite;
    SkeletonAnimation* skel;
    std::vector<std::string> completed;
};

TEST_F(SkeletonAnimationTest, TheDefaultSkinDressesTheSlotsWhenTheDataArrives) {
    EXPECT_EQ(skel->GetSkin(), "default");
    EXPECT_EQ(bodySprite->sprite, "body_red");
    EXPECT_EQ(faceSprite->sprite, "face_plain");
    skel->SetSkin("blue");
    EXPECT_EQ(bodySprite->sprite, "body_blue");
    // A skin changes only the slots it lists, so "blue" leaves the face picture that the default
    // skin gave.
    EXPECT_EQ(faceSprite->sprite, "face_plain");  // the skin says nothing about the face
}

TEST_F(SkeletonAnimationTest, AQueuedAnimationStartsItsDelayAfterThePreviousEnds) {
    skel->SetAnimation(0, "appear", false);
    skel->AddAnimation(0, "idle", true, 0.1f);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "appear");
    // "appear" lasts 0.5 s and the delay adds 0.1, so "idle" is due at 0.6. The checks fall on
    // both sides, at 33 frames (0.55 s) and 39 frames (0.65 s).
    Seconds(0.55f);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "appear");
    EXPECT_EQ(root->transform.localScale, Vector3(1, 1, 1));  // held at its end meanwhile
    Seconds(0.1f);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "idle");
    EXPECT_TRUE(skel->GetCurrent(0)->loop);
    EXPECT_EQ(completed, std::vector<std::string>{"0:appear"});
}

TEST_F(SkeletonAnimationTest, AfterALoopingAnimationTheQueueWaitsForTheEndOfTheCurrentPass) {
    skel->SetAnimation(0, "idle", true);
    Seconds(1.0f);  // two and a half passes
    skel->AddAnimation(0, "cheer", false, 0);
    // A pass lasts 0.4 s, so the third one ends at 1.2 s. At 1.15 s "idle" still plays, at 1.25 s
    // "cheer" has taken over, and three passes have been reported.
    Seconds(0.15f);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "idle");
    Seconds(0.1f);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "cheer");
    EXPECT_EQ(completed, (std::vector<std::string>{"0:idle", "0:idle", "0:idle"}));
}

TEST_F(SkeletonAnimationTest, SettingAnAnimationDropsWhatWasQueued) {
    skel->SetAnimation(0, "appear", false);
    skel->AddAnimation(0, "idle", true, 0);
    skel->SetAnimation(0, "cheer", false);
    Seconds(1);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "cheer");  // kept after its end
    // "appear" was replaced before any frame ran, so it never completes, and neither does the
    // queued "idle" that was dropped with it.
    EXPECT_EQ(completed, std::vector<std::string>{"0:cheer"});
}

TEST_F(SkeletonAnimationTest, AnEntrysOwnCallbackHearsEachOfItsCompletions) {
    int ends = 0;
    skel->SetAnimation(0, "idle", true)->complete = [&] { ++ends; };
    Seconds(1.3f);
    // 1.3 s hold three whole passes of 0.4 s and a quarter of a fourth, which is not reported.
    EXPECT_EQ(ends, 3);
}

TEST_F(SkeletonAnimationTest, ACallbackMayStartTheNextAnimationItself) {
    // The callback replaces the very entry whose completion is being reported, so the update must
    // cope with a track that changes under it.
    skel->SetAnimation(0, "appear", false)->complete = [&] { skel->SetAnimation(0, "idle", true); };
    Seconds(0.6f);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "idle");
    // This takes the place of the fixture's recorder. "idle" started at about 0.5 s and finishes
    // its first pass near 0.9 s, inside the 0.5 s run below, and the handler then empties the
    // tracks.
    skel->onComplete = [&](int, const std::string&) { skel->ClearTracks(); };
    Seconds(0.5f);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "");
}

TEST_F(SkeletonAnimationTest, PicturesFollowTheSkinAndTheSetupPoseUndoesEverything) {
    skel->SetSkin("blue");
    skel->SetAnimation(0, "cheer", false);
    skel->SetSlotColor("Body/Face", Color{1, 1, 1, 0});
    // Longer than the 0.3 s of "cheer", so the face rests at its last key of 20 degrees. The slot
    // colour set by hand has to survive these frames, as the clip has no alpha curve.
    Seconds(0.4f);
    EXPECT_EQ(bodySprite->sprite, "body_blue_happy");
    EXPECT_NEAR(face->transform.localRotation, 20, 1e-3);
    EXPECT_FLOAT_EQ(faceSprite->color.a, 0);
    EXPECT_EQ(skel->GetSlotColor("Body/Face"), (Color{1, 1, 1, 0}));

    skel->SetToSetupPose();
    EXPECT_EQ(bodySprite->sprite, "body_blue");  // the current skin's pictures
    EXPECT_FLOAT_EQ(face->transform.localRotation, 0);
    // The setup pose also undoes the colour set through SetSlotColor, not only what the clip
    // changed.
    EXPECT_FLOAT_EQ(faceSprite->color.a, 1);
}

TEST_F(SkeletonAnimationTest, ReInitialisingClearsTheTracksAndRestoresThePose) {
    root->transform.localPosition = {3, 0, 0};
    skel->SetAnimation(0, "idle", true);
    skel->SetAnimation(1, "appear", false);
    Seconds(0.3f);
    skel->Initialize();
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "");
    EXPECT_EQ(skel->GetCurrentAnimationName(1), "");
    EXPECT_NEAR(body->transform.localPosition.y, 0, 1e-5);
    EXPECT_EQ(root->transform.localScale, Vector3(1, 1, 1));
    // The root's position was set by the test and not by a clip, so restoring the pose must leave
    // it alone, although track 1 was scaling that same object.
    EXPECT_EQ(root->transform.localPosition, Vector3(3, 0, 0));
}

TEST_F(SkeletonAnimationTest, AHigherTrackWinsWhereBothSetTheSameThing) {
    skel->SetAnimation(0, "fade", false);
    skel->SetAnimation(1, "fade", false);
    Seconds(0.1f);
    skel->SetAnimation(1, "fade", false);  // track 1 starts over at full
    Engine::Frame();
    // Track 0 is seven frames into its fade, at about 0.77, while the restarted track 1 is one
    // frame in, at about 0.97. Only the higher track's value passes the bound.
    EXPECT_GT(bodySprite->color.a, 0.9f);
}

TEST_F(SkeletonAnimationTest, MissingAnimationsAndSkinsAreReportedOnceAndPlayAsEmpty) {
    LogCapture log;
    skel->SetAnimation(0, "dance", false);
    skel->AddAnimation(0, "idle", true, 0);
    skel->SetAnimation(1, "dance", true);
    skel->SetSkin("gold");
    skel->SetSkin("gold");
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "dance");
    EXPECT_EQ(skel->GetSkin(), "default");
    // Two tracks ask for "dance" and "gold" is asked for twice, yet each name is logged once. The
    // failed skin change leaves the skin as it was.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Skeleton hero has no animation \"dance\"",
                                                   "Skeleton hero has no skin \"gold\""}));
    Engine::Frame();
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "idle");  // an empty animation ends at once
    // The looping empty animation stays on its track and reports no passes. With no length to
    // fill, counting passes would have no end.
    EXPECT_EQ(skel->GetCurrentAnimationName(1), "dance");
    EXPECT_EQ(completed, std::vector<std::string>{"0:dance"});
}

TEST_F(SkeletonAnimationTest, DataCanComeFromTheLibraryByName) {
    auto set = HeroSet();
    set->name = "hero_lib";
    AnimationLibrary::Register(set);
    GameObject* other = GameObject::Create("Other");
    GameObject* otherBody = GameObject::Create("Body", other);
    auto* sprite = otherBody->AddComponent<SpriteRenderer>();
    auto* s = other->AddComponent<SkeletonAnimation>();
    s->skeletonDataName = "hero_lib";
    s->initialSkin = "blue";
    // Neither the set nor the skin has been applied by hand. The first use fetches the data by
    // name and puts on the initial skin, with no frame in between.
    s->SetAnimation(0, "appear", false);
    EXPECT_EQ(s->skeletonData(), set);
    EXPECT_EQ(sprite->sprite, "body_blue");
}

// A slot swapped for another between frames: the animation goes on with
// whatever object the path names now, and leaves the one it named before.
TEST_F(SkeletonAnimationTest, ASlotReplacedBetweenFramesIsTheOneAnimatedNext) {
    struct Change {
        const char* what;
        bool makesNewBody;
        // A plain function pointer is enough because the lambdas capture nothing; the objects come
        // in as arguments.
        void (*apply)(GameObject* root, GameObject* body);
    };
    const Change changes[] = {
        {"destroyed", true, [](GameObject*, GameObject* body) { GameObject::Destroy(body); }},
        {"moved out", true, [](GameObject*, GameObject* body) { body->SetParent(nullptr); }},
        {"renamed", true, [](GameObject*, GameObject* body) { body->name = "OldBody"; }},
        {"renamed, then named back", false,
         [](GameObject*, GameObject* body) {
             body->name = "OldBody";
             Engine::Frame();
             body->name = "Body";
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The fixture has already prepared the first round. Later rounds compare their address
        // with the start of the array and rebuild the scene, so that no change carries over.
        if (&change != changes) {
            Engine::Reset();
            SetUp();
        }
        skel->SetAnimation(0, "fade", false);
        Seconds(0.1f);
        change.apply(root, body);
        Engine::Frame();  // destructions happen at the end of the frame
        SpriteRenderer* fresh = bodySprite;
        if (change.makesNewBody) {
            GameObject* newBody = GameObject::Create("Body", root);
            fresh = newBody->AddComponent<SpriteRenderer>();
            fresh->color.a = 1;
        }
        // The old renderer may be read only if its object still exists. After a destruction the
        // pointer is dead, so -1 stands for "nothing to compare", as it does when the body was
        // kept.
        float left = change.makesNewBody && std::string(change.what) != "destroyed" ? bodySprite->color.a : -1;
        Seconds(0.2f);
        // The fade runs from 1 to 0 in 0.5 s, so the alpha follows from the entry's own time:
        // after 19 frames, 1 - 0.317 / 0.5 = 0.367. A replaced slot joins the running fade at this
        // point and does not start it again.
        EXPECT_NEAR(fresh->color.a, 1 - skel->GetCurrent(0)->time / 0.5f, 1e-4);
        if (left >= 0) {
            EXPECT_EQ(bodySprite->color.a, left);  // the old body is no longer touched
        }
    }
}

TEST_F(SkeletonAnimationTest, ASkinChangedWhilePlayingShowsInTheNextFrame) {
    skel->SetAnimation(0, "cheer", false);
    Seconds(0.1f);
    // Under the default skin {skin} becomes "default", its name, although that skin's own body
    // picture is "body_red".
    EXPECT_EQ(bodySprite->sprite, "body_default_happy");
    skel->SetSkin("blue");
    Engine::Frame();
    EXPECT_EQ(bodySprite->sprite, "body_blue_happy");
    // Other data: the clips of the new set are played, not those of the old one.
    auto other = HeroSet();
    // The new "cheer" has the old name but touches only the face. If curves of the old set were
    // still in use, the body would show a "happy" picture.
    other->clips.erase("cheer");
    other->AddClip("cheer").Sprite("Body/Face", 0, "face_{skin}");
    skel->SetSkeletonData(other);
    skel->SetAnimation(0, "cheer", false);
    Engine::Frame();
    EXPECT_EQ(faceSprite->sprite, "face_default");
    // New data also brings back its default skin, which replaces "blue" and the picture left by
    // the old clip.
    EXPECT_EQ(bodySprite->sprite, "body_red");
}

TEST_F(SkeletonAnimationTest, ACopyPlaysOnItsOwn) {
    skel->SetAnimation(0, "appear", false);
    // Copied while "appear" is set on the original. The copy then gets its own animation, which
    // must not disturb the original's track.
    GameObject* copy = GameObject::Instantiate(root);
    auto* copySkel = copy->GetComponent<SkeletonAnimation>();
    ASSERT_NE(copySkel, nullptr);
    copySkel->SetAnimation(0, "idle", true);
    Seconds(0.2f);
    EXPECT_EQ(skel->GetCurrentAnimationName(0), "appear");
    EXPECT_EQ(copySkel->GetCurrentAnimationName(0), "idle");
    // 0.2 s into "appear" the original is at a scale of about 0.4, so it has gone on playing.
    EXPECT_LT(root->transform.localScale.x, 1);
    EXPECT_EQ(copy->transform.localScale, Vector3(1, 1, 1));  // idle does not scale
}

}  // namespace
