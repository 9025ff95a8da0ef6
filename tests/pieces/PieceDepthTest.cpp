// A piece's depth follows its place on screen: lower and further left is in
// front, by -(x + y + 5) in world units, however the objects above it are
// moved, turned or scaled.
#include <gtest/gtest.h>

#include <vector>

#include "pieces/Balloon.h"
#include "pieces/BoardObject.h"
#include "pieces/Candle.h"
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

// The depth a piece should have where it stands now.
float DepthAt(GameObject* piece) {
    const Vector3 world = piece->transform.position();
    const float kept = piece->transform.localPosition.z;
    piece->transform.SetDepth(-(world.x + world.y + 5));
    const float want = piece->transform.localPosition.z;
    piece->transform.localPosition.z = kept;
    return want;
}

// One of the shown pieces places them all; whichever it is, and whichever
// pieces leave or come back, every shown piece is placed in every frame.
TEST_F(PieceDepth, EveryShownPieceIsPlacedWhicheverPiecesLeaveOrComeBack) {
    GameObject* board = GameObject::Create("Board");
    board->transform.localPosition = {-4, -3.5f, 0.5f};
    board->transform.localScale = {0.9f, 0.9f, 1};
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 4; ++i) {
        pieces.push_back(GameObject::Create("Piece", board));
        pieces.back()->AddComponent<PlainPiece>();
    }
    float step = 0;
    auto moveAllAndCheck = [&](const char* when) {
        SCOPED_TRACE(when);
        step += 0.37f;
        for (GameObject* g : pieces) g->transform.localPosition = {step, 2 * step, 40};
        Engine::Frame();
        for (GameObject* g : pieces)
            if (g->GetComponent<PlainPiece>()->isActiveAndEnabled()) {
                EXPECT_EQ(g->transform.localPosition.z, DepthAt(g));
            } else {
                EXPECT_EQ(g->transform.localPosition.z, 40);  // switched off: left alone
            }
    };
    Engine::Frame();
    moveAllAndCheck("all shown");
    pieces[0]->SetActive(false);  // the first shown leads: it goes
    moveAllAndCheck("the first put away");
    pieces[2]->GetComponent<PlainPiece>()->SetEnabled(false);
    moveAllAndCheck("one switched off");
    GameObject::DestroyImmediate(pieces[1]);
    pieces.erase(pieces.begin() + 1);
    moveAllAndCheck("one destroyed");
    pieces[0]->SetActive(true);
    pieces[1]->GetComponent<PlainPiece>()->SetEnabled(true);
    moveAllAndCheck("both back");
    GameObject* late = GameObject::Create("Piece", board);
    late->AddComponent<PlainPiece>();
    pieces.push_back(late);
    Engine::Frame();
    moveAllAndCheck("one more made");
    for (GameObject* g : pieces) g->SetActive(false);
    pieces[2]->SetActive(true);
    moveAllAndCheck("only one left");
}

// Kinds with their own waking-up join the pass too: put away and shown again,
// they are placed (a kind that skipped it would keep the depth it left with).
template <class Kind>
void CheckShownAgain(const char* kind) {
    SCOPED_TRACE(kind);
    GameObject* board = GameObject::Create("Board");
    board->transform.localPosition = {-4, -3.5f, 0.5f};
    GameObject* a = GameObject::Create("Piece", board);
    a->AddComponent<Kind>();
    GameObject* b = GameObject::Create("Piece", board);
    b->AddComponent<Kind>();
    Engine::RunFrames(2);
    // The first one leads; the other is put away and shown again.
    b->SetActive(false);
    Engine::Frame();
    b->SetActive(true);
    Engine::Frame();
    for (GameObject* g : {a, b}) g->transform.localPosition = {1.25f, 2.5f, 40};
    Engine::Frame();
    for (GameObject* g : {a, b}) EXPECT_EQ(g->transform.localPosition.z, DepthAt(g));
    // And the same for the one that led.
    a->SetActive(false);
    Engine::Frame();
    a->SetActive(true);
    for (GameObject* g : {a, b}) g->transform.localPosition = {-0.5f, 3.5f, 40};
    Engine::Frame();
    for (GameObject* g : {a, b}) EXPECT_EQ(g->transform.localPosition.z, DepthAt(g));
    Engine::Reset();
}

TEST_F(PieceDepth, KindsThatWakeUpTheirOwnWayArePlacedWhenShownAgain) {
    CheckShownAgain<PlainPiece>("plain");
    CheckShownAgain<Candle>("candle");
    CheckShownAgain<Balloon>("balloon");
}

// Shows objects in the middle of a frame (after the frame's starts), as the
// board's sequences lend pieces out.
class ShowInUpdate : public Component {
public:
    std::vector<GameObject*> show;
    void Update() override {
        for (GameObject* g : show) g->SetActive(true);
        show.clear();
    }
};

// A piece made just now cannot be called before its first frame; a piece
// shown in the same frame that has been on the board before is placed at once.
TEST_F(PieceDepth, APieceShownAgainIsPlacedInTheFrameOfANewOne) {
    GameObject* board = GameObject::Create("Board");
    board->transform.localPosition = {-4, -3.5f, 0.5f};
    GameObject* old = GameObject::Create("Old", board);
    old->AddComponent<PlainPiece>();
    Engine::RunFrames(2);
    old->SetActive(false);
    GameObject* fresh = GameObject::Create("Fresh", board);
    fresh->SetActive(false);
    fresh->AddComponent<PlainPiece>();
    auto* shower = GameObject::Create("Shower")->AddComponent<ShowInUpdate>();
    Engine::Frame();
    shower->show = {fresh, old};
    old->transform.localPosition = {1.5f, 0.25f, 40};
    Engine::Frame();
    EXPECT_EQ(old->transform.localPosition.z, DepthAt(old));
    fresh->transform.localPosition = {2.5f, 0.75f, 40};
    Engine::Frame();
    EXPECT_EQ(fresh->transform.localPosition.z, DepthAt(fresh));
    EXPECT_EQ(old->transform.localPosition.z, DepthAt(old));
}

}  // namespace
