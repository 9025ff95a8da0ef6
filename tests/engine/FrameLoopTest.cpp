#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"

// The frame loop walks only the components that are active and have the hook;
// these cases pin down that it still meets them exactly as a walk over every
// component in the order they were added would.
namespace {

std::vector<std::string> g_Trace;

// Writes "<name>.<hook>" for each hook it gets; `onUpdate` runs inside Update.
class Probe : public Component {
public:
    explicit Probe(std::string n) : name(std::move(n)) {}
    void Start() override { g_Trace.push_back(name + ".start"); }
    void Update() override {
        g_Trace.push_back(name + ".update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_Trace.push_back(name + ".late"); }
    std::string name;
    std::function<void()> onUpdate;
};

// Has none of the per-frame hooks: the loop stops asking after its first frame.
class Quiet : public Component {};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override { g_Trace.clear(); }
    void TearDown() override {
        Engine::Reset();
        g_Trace.clear();
    }
    static Probe* Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Probe>(name);
    }
    static std::vector<std::string> Frame() {
        g_Trace.clear();
        Engine::Frame();
        return g_Trace;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(FrameLoopTest, StartThenUpdateThenLateUpdateInTheOrderAdded) {
    Make("a");
    Probe* b = Make("b");
    Make("c");
    EXPECT_EQ(Frame(), (Lines{"a.start", "b.start", "c.start", "a.update", "b.update", "c.update", "a.late", "b.late",
                              "c.late"}));
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Frame(), (Lines{"a.update", "c.update", "a.late", "c.late"}));
    b->SetEnabled(false);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"a.update", "c.update", "a.late", "c.late"}));
    b->SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"a.update", "b.update", "c.update", "a.late", "b.late", "c.late"}));
}

TEST_F(FrameLoopTest, ChangesDuringTheWalkAreMetWhereAFullWalkWouldMeetThem) {
    Probe* early = Make("early");
    Probe* a = Make("a");
    Probe* b = Make("b");
    Probe* c = Make("c");
    Engine::Frame();
    early->gameObject()->SetActive(false);
    c->gameObject()->SetActive(false);
    // During a's Update: b goes away before its turn, c comes back after a
    // (so it is met this frame), early comes back before a (met next frame),
    // and a new object is made (started next frame).
    bool done = false;
    a->onUpdate = [&] {
        if (done) return;
        done = true;
        b->gameObject()->SetActive(false);
        c->gameObject()->SetActive(true);
        early->gameObject()->SetActive(true);
        Make("new");
    };
    EXPECT_EQ(Frame(), (Lines{"a.update", "c.update", "early.late", "a.late", "c.late"}));
    EXPECT_EQ(Frame(), (Lines{"new.start", "early.update", "a.update", "c.update", "new.update", "early.late", "a.late",
                              "c.late", "new.late"}));
}

TEST_F(FrameLoopTest, ChildrenFollowTheirParentAndDestroyedOnesLeaveTheWalk) {
    Probe* parent = Make("parent");
    Make("child", parent->gameObject());
    Probe* other = Make("other");
    Engine::Frame();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(Frame(), (Lines{"other.update", "other.late"}));
    parent->gameObject()->SetActive(true);
    GameObject::Destroy(other->gameObject());
    EXPECT_EQ(Frame(), (Lines{"parent.update", "child.update", "parent.late", "child.late"}));
    EXPECT_EQ(Frame(), (Lines{"parent.update", "child.update", "parent.late", "child.late"}));
}

TEST_F(FrameLoopTest, OrderHoldsOverManyShelvedObjectsAndTheRegistryTidyUp) {
    // Hundreds of inactive objects between the active ones, as pooled pieces
    // lie on their shelves; then most of them destroyed, which tidies the
    // registry up at the end of the frame.
    std::vector<GameObject*> shelf;
    Lines expected;
    for (int i = 0; i < 12; ++i) {
        for (int k = 0; k < 70; ++k) {
            GameObject* g = GameObject::Create("shelved");
            g->AddComponent<Quiet>();
            g->AddComponent<Probe>("shelved");
            g->SetActive(false);
            shelf.push_back(g);
        }
        Make("p" + std::to_string(i));
        expected.push_back("p" + std::to_string(i) + ".update");
    }
    Engine::Frame();
    Lines updates;
    for (const std::string& line : Frame())
        if (line.ends_with(".update")) updates.push_back(line);
    EXPECT_EQ(updates, expected);

    for (size_t i = 0; i < shelf.size(); ++i)
        if (i % 10 != 0) GameObject::Destroy(shelf[i]);
    Engine::Frame();
    shelf[0]->SetActive(true);
    updates.clear();
    for (const std::string& line : Frame())
        if (line.ends_with(".update")) updates.push_back(line);
    expected.insert(expected.begin(), "shelved.update");
    EXPECT_EQ(updates, expected);
}

TEST_F(FrameLoopTest, ChangesFarAlongTheRegistryAreMetAsNearOnes) {
    // More than 64 words of slots (over 4,096 components, as a board scene
    // with its pools holds), nearly all shelved: the walk finds its way to
    // the few active ones by the words' own bits, and components switched on
    // or off during the walk, many words ahead or behind, are met or not just
    // as a walk over every slot would.
    std::vector<Probe*> far;
    for (int i = 0; i < 5; ++i) {
        for (int k = 0; k < 1100; ++k) {
            GameObject* g = GameObject::Create("shelved");
            g->AddComponent<Probe>("shelved");
            g->SetActive(false);
        }
        far.push_back(Make("far" + std::to_string(i)));
    }
    ASSERT_GT(Component::All().size(), size_t(64 * 64));
    Engine::Frame();
    for (Probe* p : {far[1], far[4]}) p->gameObject()->SetActive(false);
    bool done = false;
    far[2]->onUpdate = [&] {
        if (done) return;
        done = true;
        far[4]->gameObject()->SetActive(true);  // thousands of slots ahead: met now
        far[1]->gameObject()->SetActive(true);  // behind: from its LateUpdate on
        far[3]->SetEnabled(false);              // ahead: skipped at once
    };
    EXPECT_EQ(Frame(),
              (Lines{"far0.update", "far2.update", "far4.update", "far0.late", "far1.late", "far2.late", "far4.late"}));
    far[3]->SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"far0.update", "far1.update", "far2.update", "far3.update", "far4.update", "far0.late",
                              "far1.late", "far2.late", "far3.late", "far4.late"}));
}

TEST_F(FrameLoopTest, ComponentsWithoutHooksStillStartAndStayQuiet) {
    GameObject* g = GameObject::Create("quiet");
    Quiet* q = g->AddComponent<Quiet>();
    EXPECT_FALSE(q->started());
    Engine::Frame();
    EXPECT_TRUE(q->started());
    // Off and on again: nothing to call, nothing breaks.
    g->SetActive(false);
    g->SetActive(true);
    Engine::RunFrames(3);
    EXPECT_TRUE(q->isActiveAndEnabled());
}

TEST_F(FrameLoopTest, HooksAddedOrRemovedWhileTheirPhaseRuns) {
    Lines trace;
    int late = 0;
    int second = 0;
    int first = Engine::AddHook(FramePhase::AfterUpdate, [&] {
        trace.push_back("first");
        Engine::RemoveHook(first);   // itself: still finishes this call
        Engine::RemoveHook(second);  // one later in the same phase: skipped now
        late = Engine::AddHook(FramePhase::AfterUpdate, [&] { trace.push_back("late"); });
    });
    second = Engine::AddHook(FramePhase::AfterUpdate, [&] { trace.push_back("second"); });
    const int third = Engine::AddHook(FramePhase::AfterUpdate, [&] { trace.push_back("third"); });
    Engine::Frame();
    EXPECT_EQ(trace, (Lines{"first", "third"}));
    trace.clear();
    Engine::Frame();
    EXPECT_EQ(trace, (Lines{"third", "late"}));
    Engine::RemoveHook(late);
    trace.clear();
    Engine::Frame();
    EXPECT_EQ(trace, (Lines{"third"}));
    Engine::RemoveHook(third);  // hooks outlive Engine::Reset
}

}  // namespace
