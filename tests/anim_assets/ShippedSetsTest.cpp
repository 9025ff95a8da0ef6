// The animation sets the game ships (assets/anim/*.json): that they load, that
// they offer every animation, skin and trigger the game asks for by name, that
// they only name pictures and parts that exist, and that they fit the timings
// and the object reuse of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/AnimationRig.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "ui/UIPopup.h"

namespace fs = std::filesystem;

namespace {

// The names are file names without their extension, so candle.json gives "candle". A directory is
// listed in no fixed order, so they are sorted to keep the tests' output steady.
std::vector<std::string> ShippedSetNames() {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(AnimationLibrary::Folder()))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the set by its path and puts the loader's message into the test's output. A failure is
// recorded without ending the test and null is returned, so callers test the result and either
// skip the set or stop.
std::shared_ptr<const AnimationSet> Load(const std::string& name) {
    std::string error;
    auto set = AnimationSet::LoadFile(AnimationLibrary::Folder() + "/" + name + ".json", &error);
    EXPECT_TRUE(set) << error;
    return set;
}

// A failed read is recorded as a failure, and the rig is returned all the same, so the caller
// carries on with whatever it holds.
AnimationRig Rig(const std::string& name) {
    AnimationRig rig;
    std::string error;
    EXPECT_TRUE(AnimationRig::Read(name, &rig, &error)) << error;
    return rig;
}

// Gives null when no slot has the name. The pointer leads into the rig's own list, so it is good
// only while that rig lives and its list is left alone.
const AnimationRigSlot* FindSlot(const AnimationRig& rig, const std::string& name) {
    for (auto& s : rig.slots)
        if (s.name == name) return &s;
    return nullptr;
}

class ShippedSetsTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
    // Runs whole frames at 60 to the second: 0.1 gives 6 frames, 1.25 gives 75. Rounding to the
    // nearest keeps a product just under a whole number from losing a frame.
    void Seconds(float s) { Engine::RunFrames(int(std::lround(s * 60))); }
};

TEST_F(ShippedSetsTest, EverySetLoadsAndDescribesItsParts) {
    std::vector<std::string> names = ShippedSetNames();
    // The sets the pieces, boosters, popups and the map character load by name.
    for (const char* needed : {"explode", "explode_bomb", "explode_line_bomb", "ghost", "mushroom", "candle",
                               "birdcage", "snow", "snowman", "octopus", "bubble_tree", "boosters", "booster_pop",
                               "booster_bomb", "chest", "avatar", "popup", "warning", "heart"})
        EXPECT_TRUE(std::count(names.begin(), names.end(), needed)) << needed << ".json is missing";
    // Goes by the files found, not by the list above, so a newly added set is checked without
    // being named here.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto set = Load(name);
        // Load has already recorded the failure; the remaining sets are still checked.
        if (!set) continue;
        EXPECT_FALSE(set->clips.empty());
        for (auto& [clipName, clip] : set->clips) EXPECT_GT(clip.length, 0.f) << "clip " << clipName;
        AnimationRig rig = Rig(name);
        EXPECT_FALSE(rig.slots.empty());
        EXPECT_FALSE(rig.about.empty()) << "say what the set is for";
        // Load went by path; this goes through the library's own search by name.
        EXPECT_TRUE(AnimationLibrary::Get(name)) << "the library cannot find it by name";
    }
}

// The kinds of name that can be asked of a set. Each is looked up in a different place, so the
// same word can exist as one kind and be missing as another.
enum class Kind { Animation, Skin, Trigger, State };

bool Has(const AnimationSet& set, Kind kind, const std::string& name) {
    switch (kind) {
        case Kind::Animation: return set.FindClip(name) != nullptr;
        case Kind::Skin: return set.FindSkin(name) != nullptr;
        case Kind::State: return set.controller.FindState(name) != nullptr;
        // Triggers have no list of their own here. One counts as offered when at least one
        // transition waits for it.
        case Kind::Trigger:
            for (auto& t : set.controller.transitions)
                if (t.trigger == name) return true;
            return false;
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return false;
}

TEST_F(ShippedSetsTest, OffersEveryNameTheGameAsksFor) {
    struct Need {
        const char* set;
        Kind kind;
        const char* name;
    };
    // Spelling and case matter: popup has the trigger "Show" while warning has "show". A name
    // changed in a set's file must be changed in this table too.
    const Need needs[] = {
        // The rainbow burst and the two combination wind-ups.
        {"explode", Kind::Animation, "explode"},
        {"explode", Kind::Skin, "blue"},
        {"explode", Kind::Skin, "green"},
        {"explode", Kind::Skin, "orange"},
        {"explode", Kind::Skin, "purple"},
        {"explode", Kind::Skin, "red"},
        {"explode", Kind::Skin, "yellow"},
        {"explode", Kind::Skin, "rainbow"},
        {"explode_bomb", Kind::Animation, "explode"},
        {"explode_line_bomb", Kind::Animation, "explode"},
        // Blockers.
        {"ghost", Kind::Animation, "owl_1"},
        {"ghost", Kind::Animation, "owl_2"},
        {"ghost", Kind::Animation, "owl_3"},
        {"mushroom", Kind::Animation, "idle"},
        {"candle", Kind::Trigger, "hp2"},
        {"candle", Kind::Trigger, "hp1"},
        {"birdcage", Kind::Trigger, "idle1"},
        {"birdcage", Kind::Trigger, "idle2"},
        {"birdcage", Kind::Trigger, "idle3"},
        {"birdcage", Kind::Trigger, "idle4"},
        {"birdcage", Kind::Trigger, "idle5"},
        {"birdcage", Kind::Trigger, "idle6"},
        {"birdcage", Kind::Trigger, "idle7"},
        {"snow", Kind::Trigger, "appear"},
        {"snowman", Kind::Trigger, "special"},
        {"octopus", Kind::Trigger, "idle2"},
        {"octopus", Kind::Trigger, "idle3"},
        {"bubble_tree", Kind::Trigger, "idle2"},
        {"bubble_tree", Kind::Trigger, "idle3"},
        {"bubble_tree", Kind::Trigger, "action"},
        // Boosters.
        {"boosters", Kind::Animation, "idle"},
        {"boosters", Kind::Animation, "idle_V"},
        {"boosters", Kind::Animation, "idle_H"},
        {"boosters", Kind::Animation, "end"},
        {"boosters", Kind::Animation, "end_V"},
        {"boosters", Kind::Animation, "end_H"},
        {"booster_pop", Kind::Animation, "end"},
        {"booster_bomb", Kind::Animation, "end"},
        {"chest", Kind::Trigger, "idle"},
        {"chest", Kind::Trigger, "open"},
        {"chest", Kind::Trigger, "moveup"},
        // The map character (also the result popup's winner).
        {"avatar", Kind::Animation, "movee"},
        {"avatar", Kind::Animation, "brake"},
        {"avatar", Kind::Animation, "win_and_touch"},
        {"avatar", Kind::Animation, "idle"},
        {"avatar", Kind::Animation, "appear"},
        // Popups.
        {"popup", Kind::Trigger, "Show"},
        {"popup", Kind::Trigger, "ShowWin"},
        {"popup", Kind::Trigger, "Hide"},
        {"popup", Kind::State, "End"},
        {"warning", Kind::Trigger, "show"},
        {"warning", Kind::Trigger, "hide"},
        {"heart", Kind::Animation, "idle"},
        {"heart", Kind::Animation, "end"},
    };
    std::map<std::string, std::shared_ptr<const AnimationSet>> sets;
    for (const Need& n : needs) {
        // The lookup makes an empty entry the first time a set is named, and the reference lets
        // the next line fill it. Later rows for the same set then reuse it instead of loading it
        // again.
        auto& set = sets[n.set];
        if (!set) set = Load(n.set);
        ASSERT_TRUE(set) << n.set;
        EXPECT_TRUE(Has(*set, n.kind, n.name)) << n.set << " lacks \"" << n.name << "\"";
    }
    // The chest's light behind the lid is the slot the level-info popup hides.
    EXPECT_TRUE(FindSlot(Rig("chest"), "chest_up_3"));
}

TEST_F(ShippedSetsTest, NamesOnlyPicturesAndPartsThatExist) {
    for (const std::string& name : ShippedSetNames()) {
        SCOPED_TRACE(name);
        auto set = Load(name);
        if (!set) continue;
        AnimationRig rig = Rig(name);
        // All slot names are gathered before skins and clips are looked at, since both refer to
        // parts by these names.
        std::set<std::string> parts;
        for (auto& s : rig.slots) {
            parts.insert(s.name);
            // A slot without a picture is a pivot and has nothing to look up.
            if (!s.sprite.empty()) {
                EXPECT_TRUE(Sprites::Exists(s.sprite)) << "slot " << s.name << ": " << s.sprite;
            }
        }
        // Skin names are kept for the sprite keys further down, whose picture names may depend on
        // the skin.
        std::vector<std::string> skins;
        for (auto& [skinName, skin] : set->skins) {
            skins.push_back(skinName);
            for (auto& [slot, picture] : skin.attachments) {
                EXPECT_TRUE(parts.count(slot)) << "skin " << skinName << " dresses the unknown part " << slot;
                EXPECT_TRUE(Sprites::Exists(picture)) << "skin " << skinName << ": " << picture;
            }
        }
        for (auto& [clipName, clip] : set->clips)
            for (const AnimCurve& curve : clip.curves) {
                EXPECT_TRUE(parts.count(curve.target))
                    << clipName << " moves the unknown part '" << curve.target << "'";
                // Keys of the other properties hold numbers, so they name no picture.
                if (curve.property != AnimProperty::Sprite) continue;
                for (const AnimKey& k : curve.keys) {
                    bool templated = k.sprite.find("{skin}") != std::string::npos;
                    // A key with a placeholder is tried with each skin of the set: "x_{skin}" with
                    // the skins red and blue needs both x_red and x_blue. A plain key uses a list
                    // of one empty string, so that the body runs once with its name unchanged.
                    for (const std::string& skin : templated ? skins : std::vector<std::string>{""}) {
                        std::string picture = k.sprite;
                        // The 6 is the length of "{skin}". The first placeholder in the name is
                        // the one filled in.
                        if (templated) picture.replace(picture.find("{skin}"), 6, skin);
                        EXPECT_TRUE(Sprites::Exists(picture)) << clipName << " shows " << picture;
                    }
                }
            }
    }
}

// The looping animations of the game: where a loop starts again it must
// carry on from where it ended, or the picture jumps once a loop.
TEST_F(ShippedSetsTest, LoopsJoinUpWithoutAJump) {
    // These clips are started by name as animations, so they are listed by hand. The loop below
    // adds those that a state machine marks as looping, which it can read from the sets
    // themselves.
    std::vector<std::pair<std::string, std::string>> loops = {
        {"ghost", "owl_1"},     {"ghost", "owl_2"},     {"ghost", "owl_3"}, {"mushroom", "idle"}, {"boosters", "idle"},
        {"boosters", "idle_V"}, {"boosters", "idle_H"}, {"avatar", "idle"}, {"heart", "idle"},
    };
    for (const std::string& name : ShippedSetNames()) {
        auto set = Load(name);
        if (!set) continue;
        for (auto& st : set->controller.states) {
            // A looping state without a clip moves nothing, so it has no ends to compare.
            if (st.loop && !st.clip.empty()) loops.emplace_back(name, st.clip);
        }
    }
    for (auto& [setName, clipName] : loops) {
        SCOPED_TRACE(setName + " / " + clipName);
        auto set = Load(setName);
        const AnimationClip* clip = set ? set->FindClip(clipName) : nullptr;
        ASSERT_TRUE(clip);
        for (const AnimCurve& curve : clip->curves) {
            // Pictures cannot be compared within a tolerance; the name shown at the start must be
            // the very one shown at the end.
            if (curve.property == AnimProperty::Sprite) {
                EXPECT_EQ(curve.SpriteAt(0), curve.SpriteAt(clip->length)) << curve.target;
                continue;
            }
            // Values are compared as plain numbers. A rotation that ends at 360 does not match a
            // start at 0, although the two look the same.
            Vector2 a = curve.Evaluate(0), b = curve.Evaluate(clip->length);
            EXPECT_NEAR(a.x, b.x, 1e-3f) << "part '" << curve.target << "' property " << int(curve.property);
            EXPECT_NEAR(a.y, b.y, 1e-3f) << "part '" << curve.target << "' property " << int(curve.property);
        }
    }
}

// A state machine whose opening clip hands over to a resting state without a
// clip leaves its parts as they were at the end: that must be the rest pose,
// or an opened popup stays a little too big or too faint.
TEST_F(ShippedSetsTest, OpeningClipsEndInTheRestPose) {
    // Hiding also leads to a state without a clip, but the object is meant to be gone by then, so
    // its last pose need not be the rest pose. The hide of a popup ends in End, for instance.
    const std::set<std::string> endStates = {"End", "Hidden"};
    // Counts the clips that pass the filter below. Without it, renamed states or a changed
    // hand-over could leave the test with nothing to check and still passing.
    int checked = 0;
    for (const std::string& name : ShippedSetNames()) {
        auto set = Load(name);
        if (!set || set->controller.empty()) continue;
        AnimationRig rig = Rig(name);
        for (auto& st : set->controller.states) {
            const AnimatorStateDef* next = st.next.empty() ? nullptr : set->controller.FindState(st.next);
            // The null test comes first because the others read from next. What remains is a state
            // that plays a clip and then hands over to a clipless state where the object stays in
            // view, as Show does; a hand-over to End is passed over.
            if (!next || !next->clip.empty() || endStates.count(next->name) || st.clip.empty()) continue;
            const AnimationClip* clip = set->FindClip(st.clip);
            ASSERT_TRUE(clip);
            ++checked;
            for (const AnimCurve& curve : clip->curves) {
                SCOPED_TRACE(name + " / " + st.clip + " / part '" + curve.target + "'");
                Vector2 v = curve.Evaluate(clip->length);
                // Null when the rig has no such part; the alpha check then expects 1.
                const AnimationRigSlot* slot = FindSlot(rig, curve.target);
                // Scale, offset and rotation are relative to the rest pose, so resting means 1, 0
                // and 0 whatever the part's own placing. Alpha is the value itself, so it must
                // return to the slot's own: a part drawn at 0.4 has to end at 0.4, not at 1.
                switch (curve.property) {
                    case AnimProperty::Scale:
                        EXPECT_NEAR(v.x, 1, 1e-4f);
                        EXPECT_NEAR(v.y, 1, 1e-4f);
                        break;
                    case AnimProperty::Offset:
                        EXPECT_NEAR(v.x, 0, 1e-4f);
                        EXPECT_NEAR(v.y, 0, 1e-4f);
                        break;
                    case AnimProperty::Rotation: EXPECT_NEAR(v.x, 0, 1e-4f); break;
                    case AnimProperty::Alpha: EXPECT_NEAR(v.x, slot ? slot->color.a : 1.f, 1e-4f); break;
                    case AnimProperty::Sprite: break;
                }
            }
        }
    }
    EXPECT_GE(checked, 3) << "Show, ShowWin and the snow's appear hand over to a resting state";
}

// A pooled piece or a reopened popup starts again in the default state; when
// that state plays a clip, the clip must set everything the other clips move,
// or the piece keeps the last cell's look (a melted candle, an open chest).
TEST_F(ShippedSetsTest, DefaultStatesSetEverythingTheOtherClipsMove) {
    for (const std::string& name : ShippedSetNames()) {
        auto set = Load(name);
        if (!set || set->controller.empty()) continue;
        const AnimatorStateDef* def = set->controller.FindState(set->controller.defaultState);
        ASSERT_TRUE(def) << name;
        // A default state without a clip sets nothing, so this rule does not apply to it.
        if (def->clip.empty()) continue;
        const AnimationClip* rest = set->FindClip(def->clip);
        ASSERT_TRUE(rest) << name;
        for (auto& [clipName, clip] : set->clips)
            for (const AnimCurve& curve : clip.curves)
                EXPECT_TRUE(rest->FindCurve(curve.target, curve.property))
                    << name << ": \"" << clipName << "\" moves part '" << curve.target << "' (property "
                    << int(curve.property) << ") but the default state \"" << def->name << "\" never sets it back";
    }
}

// How long the game keeps each animated object before it moves on.
TEST_F(ShippedSetsTest, AnimationsFitTheTimesTheGameGivesThem) {
    // Both limits are in seconds and count as allowed. As a rule the lower one is the moment the
    // effect strikes, so the picture is still moving then, and the upper one is when the object is
    // taken away, so the clip is not cut off.
    struct Budget {
        const char* set;
        const char* clip;
        float atLeast, atMost;
        const char* why;
    };
    // The walk has to match 0.5 + 1 = 1.5 s closely, hence 0.05 s either way. For the heart only
    // the lower limit bites: the clip loops, so one shorter than the popup's closing would start
    // again while still in view.
    const Budget budgets[] = {
        {"explode", "explode", 1.8f, 2.4f, "the rainbow burst is given back to its pool after 2.4 s"},
        {"explode_bomb", "explode", 1.3f, 1.5f, "hidden 1.5 s after it starts, when the blast fires"},
        {"explode_line_bomb", "explode", 1.3f, 1.5f, "hidden 1.5 s after it starts, when the blast fires"},
        {"boosters", "end", 1.3f, 2.1f, "the cross booster lives 2.1 s and blasts at 1.3 s"},
        {"boosters", "end_V", 1.3f, 2.0f, "the column booster lives 2 s and blasts at 1.3 s"},
        {"boosters", "end_H", 1.3f, 2.0f, "the row booster lives 2 s and blasts at 1.3 s"},
        {"booster_pop", "end", 0.5f, 2.6f, "the hammer lives 2.6 s and strikes at 0.5 s"},
        {"booster_bomb", "end", 0.5f, 2.0f, "the bomb booster lives 2 s and bursts at 0.5 s"},
        {"avatar", "movee", 1.45f, 1.55f, "the walk waits 0.5 s and moves for 1 s; the brake is queued after it"},
        {"heart", "end", 1.8f, 10.f, "played looping; the popup closes 1.5 s in (and then fades out)"},
    };
    for (const Budget& b : budgets) {
        auto set = Load(b.set);
        const AnimationClip* clip = set ? set->FindClip(b.clip) : nullptr;
        // Stops at the first missing clip, because its length is read next.
        ASSERT_TRUE(clip) << b.set << " / " << b.clip;
        EXPECT_GE(clip->length, b.atLeast) << b.set << " / " << b.clip << ": " << b.why;
        EXPECT_LE(clip->length, b.atMost) << b.set << " / " << b.clip << ": " << b.why;
    }
}

// --------------------------------------------------------------- played for real

TEST_F(ShippedSetsTest, PopupsOpenToFullSizeAndSwitchThemselvesOffAfterHide) {
    for (const char* trigger : {"Show", "ShowWin"}) {
        SCOPED_TRACE(trigger);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = CreateUIObject("Popup", canvas);
        auto* group = go->AddComponent<CanvasGroup>();
        go->AddComponent<UIImage>()->sprite = "popup_frame";
        // A scale other than 1 shows whether the clip multiplies the popup's own size. A clip that
        // wrote its value straight in would leave the popup at 1 instead of 2.
        go->transform.localScale = {2, 2, 1};  // the popup's own size in its scene
        auto* animator = go->AddComponent<Animator>();
        ASSERT_TRUE(animator->Load("popup"));
        auto* popup = go->AddComponent<UIPopup>();
        popup->m_PopUpName = PopupName::PopupSetting;
        Engine::Frame();
        animator->SetTrigger(trigger);
        Seconds(0.1f);
        EXPECT_LT(group->alpha, 1.f) << "fades in";
        // With the 0.1 s before, this is 1.3 s after the trigger; the opening clip must be over
        // and the machine resting in Open by then.
        Seconds(1.2f);
        EXPECT_EQ(animator->GetCurrentStateName(), "Open");
        EXPECT_FLOAT_EQ(go->transform.localScale.x, 2);
        EXPECT_FLOAT_EQ(go->transform.localScale.y, 2);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        // Hiding goes through the popup and not through a trigger set here, so the link between
        // the popup and its animator is tested as well.
        popup->OnHide();
        Seconds(0.6f);
        EXPECT_FALSE(go->activeSelf()) << "the hide animation must end in the state End";
        // Clears the objects of this pass, so the second trigger starts from a new popup and not
        // from a hidden one.
        Engine::Reset();
    }
}

TEST_F(ShippedSetsTest, TheCandleMeltsToItsShortPictureAndLooksNewWhenReused) {
    GameObject* candle = AnimationRig::Build("candle", nullptr);
    ASSERT_TRUE(candle);
    auto* animator = candle->GetComponent<Animator>();
    auto* body = candle->Find("Body")->GetComponent<SpriteRenderer>();
    GameObject* halo = candle->Find("Halo");
    // Read before any trigger is set, as the height that later positions are measured against.
    const float haloRest = halo->transform.localPosition.y;
    // One candle goes through both hits in turn, so the melt starts from the picture the first
    // trigger left.
    animator->SetTrigger("hp2");
    Seconds(0.5f);
    EXPECT_EQ(body->sprite, "candle_hp2");
    animator->SetTrigger("hp1");
    Seconds(1.0f);
    EXPECT_EQ(animator->GetCurrentStateName(), "hp1");
    EXPECT_EQ(body->sprite, "candle_hp1");
    EXPECT_LT(halo->transform.localPosition.y, haloRest - 0.1f) << "the flame's glow sits on the short candle";
    // Back to the pool and out again for a new cell with two hits.
    candle->SetActive(false);
    // Switching off and on stands for the trip through the pool. The same object and animator are
    // used again, so anything the melting moved and nothing set back would show in the checks
    // below.
    candle->SetActive(true);
    animator->SetTrigger("hp2");
    Seconds(0.5f);
    EXPECT_EQ(body->sprite, "candle_hp2");
    // The halo had sunk by more than 0.1, so being back within 0.001 shows that its offset was set
    // again and did not just stay as it was.
    EXPECT_NEAR(halo->transform.localPosition.y, haloRest, 1e-3f);
    EXPECT_NEAR(candle->Find("Flare")->transform.localRotation, 0, 1e-3f);
}

TEST_F(ShippedSetsTest, EachBirdCageTriggerShowsItsBird) {
    // The cage's colour picks the digit; the digit picks the bird.
    const std::pair<const char*, const char*> cases[] = {
        {"idle1", "bird_cage_1"}, {"idle2", "bird_cage_2"}, {"idle3", "bird_cage_3"}, {"idle4", "bird_cage_4"},
        {"idle5", "bird_cage_5"}, {"idle6", "bird_cage_6"}, {"idle7", "bird_cage_7"},
    };
    GameObject* cage = AnimationRig::Build("birdcage", nullptr);
    ASSERT_TRUE(cage);
    auto* animator = cage->GetComponent<Animator>();
    auto* picture = cage->Find("Cage")->GetComponent<SpriteRenderer>();
    // The same cage takes all seven triggers one after another, so each has to work from the state
    // the one before left behind. The states carry the names of their triggers, which is why one
    // string serves for both.
    for (auto [trigger, sprite] : cases) {
        animator->SetTrigger(trigger);
        Seconds(0.4f);
        EXPECT_EQ(animator->GetCurrentStateName(), trigger);
        EXPECT_EQ(picture->sprite, sprite) << trigger;
    }
}

TEST_F(ShippedSetsTest, TheTakenHeartStaysGoneUntilThePopupHasClosed) {
    GameObject* heart = AnimationRig::Build("heart", nullptr);
    ASSERT_TRUE(heart);
    auto* skeleton = heart->GetComponent<SkeletonAnimation>();
    std::vector<SpriteRenderer*> parts;
    // Collects the parts once; the renderers stay the same while clips play, so their alpha can be
    // read again at each step.
    heart->GetComponentsInChildren<SpriteRenderer>(parts);
    ASSERT_FALSE(parts.empty());
    skeleton->SetAnimation(0, "idle", true);
    // Lets the idle run first, so that "end" has to take over from a heart that is already moving.
    Seconds(0.7f);
    skeleton->SetAnimation(0, "end", true);  // as the popup does when tapped
    Seconds(1.0f);
    // The popup hides 1.5 s after the tap and fades out for a moment more.
    for (int step = 0; step < 8; ++step) {
        for (SpriteRenderer* r : parts) EXPECT_FLOAT_EQ(r->color.a, 0) << r->gameObject()->name << " at step " << step;
        Seconds(0.1f);
    }
}

TEST_F(ShippedSetsTest, TheMapCharacterBrakesOnArrival) {
    GameObject* avatar = AnimationRig::Build("avatar", nullptr);
    ASSERT_TRUE(avatar);
    auto* skeleton = avatar->GetComponent<SkeletonAnimation>();
    auto* body = avatar->Find("Body")->GetComponent<SpriteRenderer>();
    // The walk: movee at the start; 1.5 s later (0.5 s wait, 1 s move) the
    // character arrives and brake, win_and_touch and idle are queued.
    skeleton->Initialize();
    // Not looping, so the animations queued behind it get their turn when it ends.
    skeleton->SetAnimation(0, "movee", false);
    Seconds(0.25f);
    EXPECT_EQ(body->sprite, "avatar_movee");
    // Brings the total to 0.25 + 1.25 = 1.5 s, the moment of arrival, before anything is queued.
    Seconds(1.25f);
    skeleton->AddAnimation(0, "brake", false, 0);
    skeleton->AddAnimation(0, "win_and_touch", false, 0);
    // The idle loops and therefore goes last in the queue; it is the one left playing.
    skeleton->AddAnimation(0, "idle", true, 0);
    // This makes 1.6 s since the start. The walk may last 1.55 s at most, so the brake must have
    // taken over by now; a longer walk clip would still be showing.
    Seconds(0.1f);
    EXPECT_EQ(skeleton->GetCurrentAnimationName(0), "brake") << "the brake starts when the character arrives";
    EXPECT_EQ(body->sprite, "avatar_brake");
    // Brake and win_and_touch must both have run out within this time for the idle to be playing.
    Seconds(2.5f);
    EXPECT_EQ(skeleton->GetCurrentAnimationName(0), "idle");
    EXPECT_EQ(body->sprite, "avatar_idle");
    EXPECT_NEAR(avatar->Find("Body")->transform.localRotation, 0, 0.5f) << "back upright after the spin";
}

}  // namespace
