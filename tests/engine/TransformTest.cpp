/*
 * Checks two shortcuts in the transform code against the longer calculation they stand in for. The
 * first test sets a depth directly on one object and by way of world space on its twin, then
 * compares the two; the second writes out the full rotate-and-scale formula and compares
 * TransformPoint with it. Most comparisons are exact, because a shortcut that rounds differently
 * would make objects drift. There is no fixture, so each test resets the engine itself at its end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace {

// A piece sets its depth every frame; doing it without a trip through world
// space must leave x and y exactly as they were and give the z that trip gave.
TEST(TransformTest, SetsTheWorldZAloneAsTheRoundTripWould) {
    struct Case {
        Vector3 rootPos, parentPos, childPos;
        float rootTurn, parentTurn;
        Vector3 rootScale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1.5f, 2.25f, 0}, 0, 0, {1, 1, 1}},
        {{-3.1f, 4.7f, 0.3f}, {0.37f, -1.9f, -2.6f}, {0.123f, 7.77f, 1.1f}, 0, 0, {0.71f, 0.71f, 1}},
        {{10, -20, 5}, {1, 2, 3}, {0.3f, 0.6f, -0.9f}, 33, -71, {1.3f, 0.8f, 1}},
    };
    for (const Case& c : cases) {
        GameObject* root = GameObject::Create("root");
        GameObject* parent = GameObject::Create("parent", root);
        GameObject* a = GameObject::Create("a", parent);
        // Twins under the same parent with the same local position: a takes the direct way, b the
        // round trip.
        GameObject* b = GameObject::Create("b", parent);
        root->transform.localPosition = c.rootPos;
        root->transform.localRotation = c.rootTurn;
        root->transform.localScale = c.rootScale;
        parent->transform.localPosition = c.parentPos;
        parent->transform.localRotation = c.parentTurn;
        a->transform.localPosition = b->transform.localPosition = c.childPos;

        const Vector3 world = a->transform.position();
        // In the first case the world position is (1.5, 2.25), so the depth is -8.75, and with
        // both ancestors at z 0 that is the local z as well.
        const float depth = -(world.x + world.y + 5);
        a->transform.SetDepth(depth);
        b->transform.SetPosition({world.x, world.y, depth});
        EXPECT_EQ(a->transform.localPosition.x, c.childPos.x);
        EXPECT_EQ(a->transform.localPosition.y, c.childPos.y);
        EXPECT_EQ(a->transform.localPosition.z, b->transform.localPosition.z);
        // Only near: adding the ancestors' z back to the local one rounds again.
        EXPECT_NEAR(a->transform.position().z, depth, 1e-4f);
        GameObject::DestroyImmediate(root);
    }
    GameObject* loose = GameObject::Create("loose");
    loose->transform.SetDepth(-7.5f);
    EXPECT_EQ(loose->transform.localPosition.z, -7.5f);
    Engine::Reset();
}

// Turning by zero degrees skips the trigonometry; the result must be the one
// the full formula gives, signed zeros included.
TEST(TransformTest, UnturnedObjectsTransformAsTheFullFormulaWould) {
    GameObject* g = GameObject::Create("g");
    g->transform.localPosition = {0.1f, -0.f, 2};
    g->transform.localScale = {1.7f, -0.3f, 1};
    // The two zeros compare equal but sin keeps their sign. For the point (-0, 0) the full formula
    // gives y = -0 at a turn of 0, and y = +0 at a turn of -0.
    for (float turn : {0.f, -0.f}) {
        g->transform.localRotation = turn;
        for (Vector3 p : {Vector3{0.3f, 0.7f, 1}, Vector3{-0.f, 0.f, 0}, Vector3{1e-7f, -1e7f, 0}}) {
            const float rad = turn * Mathf::Deg2Rad;
            const float co = std::cos(rad), si = std::sin(rad);
            const float sx = p.x * 1.7f, sy = p.y * -0.3f;
            const Vector3 full{0.1f + sx * co - sy * si, -0.f + sx * si + sy * co, 2 + p.z};
            const Vector3 got = g->transform.TransformPoint(p);
            // EXPECT_EQ takes -0 and +0 as equal, so the signs are compared separately.
            EXPECT_EQ(std::signbit(got.x), std::signbit(full.x));
            EXPECT_EQ(std::signbit(got.y), std::signbit(full.y));
            EXPECT_EQ(got.x, full.x);
            EXPECT_EQ(got.y, full.y);
            EXPECT_EQ(got.z, full.z);
        }
    }
    Engine::Reset();
}

}  // namespace
