/*
 * Places colliders in an otherwise empty scene, asks Physics2D which of them a point, ray or
 * circle meets, and compares the answer with positions worked out by hand. The queries are made
 * straight after a transform or a flag changes, with no frame in between. Trigger notices are
 * different: those tests move an object, step Engine::Frame and then read the log that the
 * listeners wrote. The scene is shared by everything in a test, so an object left over from one
 * table row would be hit in the next, and the loops clear up after each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Render.h"

// Hit areas: what a tap lands on, and which areas touch.
namespace {

class HitTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

// One collider under one transform, with a world point just inside its edge and another outside
// it.
struct PointCase {
    const char* name;
    ColliderShape shape;
    Vector2 size;  // box size, or (radius, -)
    Vector2 offset;
    Vector3 position, scale;
    float rotation;
    Vector2 inside, outside;
};

TEST_F(HitTest, AreasFollowPositionOffsetScaleAndRotation) {
    // In "scaled offset" the offset is scaled too: the centre lands at x = 2 and the half width is
    // 1, so the box spans 1 to 3, taking in 2.9 but not 0.9. In "rotated box" the long side turns
    // upright, so (0, 0.9) is inside and (0.9, 0) is not. A negative scale still gives a box of
    // positive size. "scaled circle" stays round and takes the larger scale: 0.5 * 3 = 1.5, even
    // along y where the scale is 1.
    const PointCase cases[] = {
        {"unit box", ColliderShape::Box, {1, 1}, {}, {0, 0, 0}, {1, 1, 1}, 0, {0.49f, -0.49f}, {0.51f, 0}},
        {"moved box", ColliderShape::Box, {1, 1}, {}, {3, 2, 5}, {1, 1, 1}, 0, {3.4f, 2.4f}, {2.4f, 2}},
        {"offset box", ColliderShape::Box, {1, 1}, {2, 0}, {0, 0, 0}, {1, 1, 1}, 0, {2.4f, 0}, {0, 0}},
        {"scaled box", ColliderShape::Box, {1, 1}, {}, {0, 0, 0}, {4, 0.5f, 1}, 0, {1.9f, 0.2f}, {0, 0.3f}},
        {"scaled offset", ColliderShape::Box, {1, 1}, {1, 0}, {0, 0, 0}, {2, 2, 1}, 0, {2.9f, 0}, {0.9f, 0}},
        {"rotated box", ColliderShape::Box, {2, 0.2f}, {}, {0, 0, 0}, {1, 1, 1}, 90, {0, 0.9f}, {0.9f, 0}},
        {"mirrored box", ColliderShape::Box, {1, 1}, {}, {0, 0, 0}, {-2, 1, 1}, 0, {-0.9f, 0}, {1.1f, 0}},
        {"circle", ColliderShape::Circle, {1, 0}, {}, {1, 1, 0}, {1, 1, 1}, 0, {1.7f, 1.7f}, {1.75f, 1.75f}},
        {"scaled circle", ColliderShape::Circle, {0.5f, 0}, {}, {0, 0, 0}, {3, 1, 1}, 0, {0, 1.4f}, {0, 1.6f}},
    };
    for (const auto& c : cases) {
        GameObject* g = GameObject::Create(c.name);
        g->transform.localPosition = c.position;
        g->transform.localScale = c.scale;
        g->transform.localRotation = c.rotation;
        Collider2D* col = c.shape == ColliderShape::Box ? Collider2D::Box(g, c.size, c.offset)
                                                        : Collider2D::Circle(g, c.size.x, c.offset);
        EXPECT_TRUE(col->OverlapPoint(c.inside)) << c.name;
        EXPECT_FALSE(col->OverlapPoint(c.outside)) << c.name;
        EXPECT_EQ(Physics2D::OverlapPoint(c.inside), col) << c.name;
        EXPECT_EQ(Physics2D::OverlapPoint(c.outside), nullptr) << c.name;
        // Removed at once, so that the next row's query outside its area cannot hit this one.
        GameObject::DestroyImmediate(g);
    }
}

// The child's place is 10 + 0.5 * 4 = 12 and its half width 0.5, so its right edge is at 12.5,
// between the two probes at 12.45 and 12.55. The probe at 14 is where the cell would be if the
// parent's scale were not applied to the child's position.
TEST_F(HitTest, ParentsCarryTheirAreas) {
    GameObject* board = GameObject::Create("board");
    board->transform.localPosition = {10, 0, 0};
    board->transform.localScale = {0.5f, 0.5f, 1};
    GameObject* cell = GameObject::Create("cell", board);
    cell->transform.localPosition = {4, 0, 0};  // world x = 12
    Collider2D::Box(cell, {2, 2});              // world 1 x 1
    EXPECT_NE(Physics2D::OverlapPoint({12.45f, 0.45f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({12.55f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({14, 0}), nullptr);
}

TEST_F(HitTest, LayerMasksPickWhichAreasAnswer) {
    GameObject* tile = GameObject::Create("tile");
    tile->layer = 8;
    Collider2D* t = Collider2D::Box(tile, {1, 1});
    GameObject* ui = GameObject::Create("button");
    ui->layer = 5;
    Collider2D* u = Collider2D::Box(ui, {1, 1});
    // With no mask given, both layers answer. A mask narrows the search to the layers whose bits
    // are set, and bits can be combined with |.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::LayerBit(8)), t);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::LayerBit(5)), u);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::LayerBit(3)), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, Physics2D::LayerBit(5) | Physics2D::LayerBit(8)).size(), 2u);
    // A layer number too large for the mask gives no bit at all.
    EXPECT_EQ(Physics2D::LayerBit(40), 0u);
}

struct Stack {
    const char* name;
    // Two overlapping areas: sorting layer, order, depth of each; `creationLast`
    // says which one was made second.
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    // True when a must come out in front. The test makes b after a, so false in the fully tied row
    // means that the later one wins.
    bool expectATop;
};

TEST_F(HitTest, TheTopmostHitComesFirstInDrawingOrder) {
    // Each row gives b the advantage in the rules further down, to show which rule is asked first:
    // b's order of 50 and depth of -5 lose to a's layer, and depth -5 loses to a higher order. On
    // equal order the smaller z is nearer, so -2 beats 1.
    const Stack cases[] = {
        {"higher layer wins", "Effect", 0, 0, "Default", 50, -5, true},
        {"same layer, higher order", "Default", 3, 0, "Default", 2, -5, true},
        {"same order, nearer depth", "Default", 0, -2, "Default", 0, 1, true},
        {"all equal: made later", "Default", 0, 0, "Default", 0, 0, false},
    };
    for (const auto& c : cases) {
        GameObject* a = GameObject::Create("a");
        a->transform.localPosition = {0, 0, c.zA};
        auto* ra = a->AddComponent<SpriteRenderer>();
        ra->sortingLayerName = c.layerA;
        ra->sortingOrder = c.orderA;
        Collider2D::Box(a, {1, 1});
        GameObject* b = GameObject::Create("b");
        b->transform.localPosition = {0, 0, c.zB};
        auto* rb = b->AddComponent<SpriteRenderer>();
        rb->sortingLayerName = c.layerB;
        rb->sortingOrder = c.orderB;
        Collider2D::Box(b, {1, 1});

        auto hits = Physics2D::RaycastAll({0.1f, 0.1f});
        ASSERT_EQ(hits.size(), 2u) << c.name;
        EXPECT_EQ(hits[0].gameObject(), c.expectATop ? a : b) << c.name;
        EXPECT_EQ(hits[1].gameObject(), c.expectATop ? b : a) << c.name;
        EXPECT_EQ(hits[0].point, (Vector2{0.1f, 0.1f}));
        // The single ray must agree with the front entry of the full list.
        EXPECT_EQ(Physics2D::Raycast({0.1f, 0.1f}).gameObject(), hits[0].gameObject()) << c.name;
        Engine::Reset();
    }
}

TEST_F(HitTest, AreasWithoutAPictureSortByDepthThenCreationAndARendererBelowCounts) {
    GameObject* far = GameObject::Create("far");
    far->transform.localPosition = {0, 0, 3};
    Collider2D::Box(far, {1, 1});
    GameObject* near = GameObject::Create("near");
    near->transform.localPosition = {0, 0, -3};
    Collider2D::Box(near, {1, 1});
    GameObject* button = GameObject::Create("button");
    Collider2D::Box(button, {1, 1});
    GameObject* picture = GameObject::Create("picture", button);
    // By depth alone the button at z = 0 would come between near at -3 and far at 3. The renderer
    // on its child lends it the "Overlay" layer, which puts it in front of both.
    picture->AddComponent<SpriteRenderer>()->sortingLayerName = "Overlay";
    auto hits = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0]->gameObject(), button);
    EXPECT_EQ(hits[1]->gameObject(), near);
    EXPECT_EQ(hits[2]->gameObject(), far);
}

TEST_F(HitTest, InactiveOrDisabledAreasAreNotHit) {
    GameObject* g = GameObject::Create("g");
    Collider2D* c = Collider2D::Box(g, {1, 1});
    // The collider's own switch and the object's active flag are tried separately, each with the
    // other left on, since either one alone must take the area out of the search.
    c->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    c->SetEnabled(true);
    g->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    g->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
    // A copy brings its own area along.
    GameObject* copy = GameObject::Instantiate(g);
    // Moved away from the original so that a hit here can only be the copy's collider, which has
    // an id of its own.
    copy->transform.localPosition = {5, 0, 0};
    Collider2D* cc = Physics2D::OverlapPoint({5, 0});
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->gameObject(), copy);
    EXPECT_NE(cc->id(), c->id());
}

// The turned box has its corner at x = 1.414, which is 0.486 from the centre at 1.9: a radius of
// 0.5 reaches it and 0.45 does not. From 3.2 the corner is 1.786 away and the ball's edge at x = 4
// is 0.8 away, so 1.85 touches both and 0.7 neither.
TEST_F(HitTest, CircleQueriesTouchBoxesAndCircles) {
    GameObject* box = GameObject::Create("box");
    box->transform.localRotation = 45;
    Collider2D::Box(box, {2, 2});  // corner at (sqrt2, 0)
    GameObject* ball = GameObject::Create("ball");
    ball->transform.localPosition = {5, 0, 0};
    Collider2D::Circle(ball, 1);
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.9f, 0}, 0.5f).size(), 1u);  // reaches the corner at 1.414
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.9f, 0}, 0.45f).size(), 0u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.2f, 0}, 1.85f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3.2f, 0}, 0.7f).size(), 0u);
}

// Writes what its object's trigger area notices.
class Notices : public Component, public ITriggerListener2D {
public:
    // Belongs to the test and must be set before a frame in which the areas touch, because both
    // handlers write through it unchecked.
    std::vector<std::string>* log = nullptr;
    bool destroyOtherOnEnter = false;
    void OnTriggerEnter2D(Collider2D* other) override {
        // The line is written first because it needs the other object's name, and the call below
        // may destroy that object.
        log->push_back(gameObject()->name + "+" + other->gameObject()->name);
        if (destroyOtherOnEnter) GameObject::DestroyImmediate(other->gameObject());
    }
    void OnTriggerExit2D(Collider2D* other) override {
        log->push_back(gameObject()->name + "-" + other->gameObject()->name);
    }
};

TEST_F(HitTest, TriggerAreasHearWhenOthersComeAndGo) {
    std::vector<std::string> log;
    GameObject* avatar = GameObject::Create("avatar");
    Collider2D::Circle(avatar, 0.5f)->isTrigger = true;
    avatar->AddComponent<Notices>()->log = &log;
    GameObject* node = GameObject::Create("node");
    node->transform.localPosition = {3, 0, 0};
    Collider2D::Box(node, {1, 1});
    node->AddComponent<Notices>()->log = &log;
    GameObject* rock = GameObject::Create("rock");  // no listener
    rock->transform.localPosition = {3, 0.2f, 0};
    Collider2D::Box(rock, {0.2f, 0.2f});

    Engine::Frame();
    EXPECT_TRUE(log.empty());
    // The circle of radius 0.5 now reaches x = 2.7, past the node's edge at 2.5 but short of the
    // rock's at 2.9. Only the avatar's area is a trigger, yet the listeners on both sides are
    // told.
    avatar->transform.localPosition = {2.2f, 0, 0};
    Engine::Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"avatar+node", "node+avatar"}));
    log.clear();
    Engine::RunFrames(5);  // still touching: nothing new
    EXPECT_TRUE(log.empty());
    // The rock's nearest corner (2.9, 0.1) is now about 0.32 away, so the two touch. The rock has
    // no listener, so a single line appears, and the contact with the node, which goes on, adds
    // none.
    avatar->transform.localPosition = {2.6f, 0, 0};
    Engine::Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"avatar+rock"}));
    log.clear();
    // Switching an object off ends its contacts, but only the side still active hears of it.
    // Switching it back on in the same place counts as a new contact for both.
    node->SetActive(false);
    Engine::Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"avatar-node"}));
    log.clear();
    node->SetActive(true);
    Engine::Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"avatar+node", "node+avatar"}));
    log.clear();
    avatar->transform.localPosition = {-5, 0, 0};
    Engine::Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"avatar-node", "node-avatar", "avatar-rock"}));

    // Two plain areas never notice each other.
    log.clear();
    // The rock lies wholly inside the node here, and the node does have a listener. Nothing is
    // logged because neither area is a trigger: a pair needs at least one.
    rock->transform.localPosition = {3, 0, 0};
    Engine::RunFrames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(HitTest, ANoticeMayDestroyTheOtherArea) {
    std::vector<std::string> log;
    GameObject* eater = GameObject::Create("eater");
    Collider2D::Box(eater, {1, 1})->isTrigger = true;
    auto* n = eater->AddComponent<Notices>();
    n->log = &log;
    n->destroyOtherOnEnter = true;
    // The crumbs lie 0.1 apart with radius 0.1, so they overlap one another as well as the eater.
    // Being triggers with listeners, they would have notices of their own to log if they were not
    // destroyed first.
    for (int i = 0; i < 3; ++i) {
        GameObject* crumb = GameObject::Create("crumb" + std::to_string(i));
        crumb->transform.localPosition = {0.1f * float(i), 0, 0};
        Collider2D::Circle(crumb, 0.1f)->isTrigger = true;
        crumb->AddComponent<Notices>()->log = &log;
    }
    Engine::Frame();  // under ASan: later notices for a destroyed crumb are dropped
    EXPECT_EQ(GameObject::FindByName("crumb0"), nullptr);
    EXPECT_EQ(GameObject::FindByName("crumb2"), nullptr);
    Engine::RunFrames(2);
    // rfind with position 0 tests whether the line begins with "eater+". So no crumb got to report
    // a contact, and the eater logged no exit for the crumbs it destroyed, even after two more
    // frames.
    for (auto& line : log) EXPECT_EQ(line.rfind("eater+", 0), 0u) << line;
}

}  // namespace
