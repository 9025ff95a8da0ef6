// A piece's depth follows its place on screen: lower and further left is in
// front, by -(x + y + 5) in world units, however the objects above it are
// moved, turned or scaled.
#include <gtest/gtest.h>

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

}  // namespace
