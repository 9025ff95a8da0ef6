// A piece's depth follows its place on screen: lower and further left is in
// front, by -(x + y + 5) in world units, however the objects above it are
// moved, turned or scaled.
#include <gtest/gtest.h>

#include <vector>

#include "pieces/BoardObject.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

// A piece of no particular kind: only its place and depth matter here.
class PlainPiece : public BoardObject {
public:
    const char* PoolName() const override { return "PlainPiece"; }
};

class PieceDepth : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

TEST_F(PieceDepth, TheWorldDepthFollowsTheWorldPlaceUnderTurnedAndScaledParents) {
    GameObject* top = GameObject::Create("Top");
    top->transform.localPosition = {1.5f, -0.25f, 2};
    top->transform.localRotation = 30;
    top->transform.localScale = {1.5f, 0.5f, 1};
    GameObject* middle = GameObject::Create("Middle", top);
    middle->transform.localPosition = {-0.75f, 2, 0.5f};
    middle->transform.localRotation = -15;
    GameObject* holder = GameObject::Create("Piece", middle);
    holder->transform.localPosition = {0.3f, 1.1f, 7};
    holder->AddComponent<PlainPiece>();
    Engine::RunFrames(2);
    const Vector3 p = holder->transform.position();
    EXPECT_NEAR(p.z, -(p.x + p.y + 5), 1e-4f);

    holder->transform.localPosition.x += 0.8f;
    top->transform.localRotation = 0;
    Engine::Frame();
    const Vector3 q = holder->transform.position();
    EXPECT_NEAR(q.z, -(q.x + q.y + 5), 1e-4f);
    EXPECT_NE(q.z, p.z);
}

// However many objects stand above a piece, and whether they are turned or
// not, the depth it gets is to the last bit the one Transform::SetDepth gives
// for -(x + y + 5) of its world place (hit tests and drawing both compare
// depths exactly).
TEST_F(PieceDepth, TheDepthIsExactlyTheOneTheTransformGivesForEveryShapeOfParents) {
    struct Parent {
        Vector3 position;
        float rotation;
        Vector3 scale;
    };
    struct Case {
        const char* name;
        std::vector<Parent> parents;  // outermost first
    };
    const Case cases[] = {
        {"a root piece", {}},
        {"under one plain parent", {{{0.37f, -1.9f, 0.25f}, 0, {1, 1, 1}}}},
        {"under one scaled parent", {{{-2.3f, 0.7f, -1.5f}, 0, {0.83f, 1.21f, 1}}}},
        {"under one turned parent", {{{0.1f, 0.2f, 0.3f}, 12.5f, {1.1f, 0.9f, 1}}}},
        {"under a turned parent, -0 rotation below", {{{1, 1, 1}, -33, {1, 1, 1}}, {{0.5f, 0.5f, 2}, -0.f, {2, 2, 1}}}},
        {"three deep",
         {{{1.5f, -0.25f, 2}, 30, {1.5f, 0.5f, 1}},
          {{-0.75f, 2, 0.5f}, -15, {1, 1, 1}},
          {{0.2f, 0.4f, 0.1f}, 0, {0.7f, 0.7f, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* above = nullptr;
        for (const Parent& p : c.parents) {
            above = GameObject::Create("Above", above);
            above->transform.localPosition = p.position;
            above->transform.localRotation = p.rotation;
            above->transform.localScale = p.scale;
        }
        GameObject* holder = GameObject::Create("Piece", above);
        holder->transform.localPosition = {0.3f, 1.1f, 7};
        holder->AddComponent<PlainPiece>();
        for (const Vector2 at : {Vector2{0.3f, 1.1f}, Vector2{-3.7f, 0.013f}, Vector2{2.9f, -4.4f}}) {
            holder->transform.localPosition.x = at.x;
            holder->transform.localPosition.y = at.y;
            Engine::Frame();
            const Vector3 world = holder->transform.position();
            holder->transform.SetDepth(-(world.x + world.y + 5));
            const float want = holder->transform.localPosition.z;
            holder->transform.localPosition.z = 123;  // the next frame must put it back
            Engine::Frame();
            EXPECT_EQ(holder->transform.localPosition.z, want) << at.x << ", " << at.y;
        }
        Engine::Reset();
    }
}

}  // namespace
