#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"

// GetComponent and GetComponentsInChildren remember, per dynamic type, where
// the asked-for part of a component lies. These cases pin down that the answer
// is dynamic_cast's for every kind of type: parts at an offset (a second base),
// derived types met after their base, types that are not the one asked for.
namespace {

struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class Plain : public Component {};
class Derived : public Plain {};
// The interface is the second base: its part lies past the component's.
class WithTag : public Component, public Tagged {
public:
    double padding = 1;
};
class DerivedWithTag : public WithTag {};
class TagFirst : public Tagged, public Component {};

class ComponentLookupTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }
};

template <class T>
void ExpectLikeDynamicCast(const GameObject& g, const std::string& what) {
    T* expected = nullptr;
    for (const auto& c : g.components())
        if ((expected = dynamic_cast<T*>(c.get()))) break;
    // Twice: the first lookup of a type fills the table, the second reads it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(g.GetComponent<T>(), expected) << what << ", pass " << pass;
    }
}

TEST_F(ComponentLookupTest, EveryLookupGivesDynamicCastsAnswer) {
    struct Case {
        std::string what;
        GameObject* object;
    };
    std::vector<Case> cases;
    auto make = [&](const std::string& what) {
        GameObject* g = GameObject::Create(what);
        cases.push_back({what, g});
        return g;
    };
    make("plain")->AddComponent<Plain>();
    make("derived")->AddComponent<Derived>();
    make("with tag")->AddComponent<WithTag>();
    make("derived with tag")->AddComponent<DerivedWithTag>();
    make("tag first")->AddComponent<TagFirst>();
    GameObject* both = make("plain, then with tag");
    both->AddComponent<Plain>();
    both->AddComponent<WithTag>();
    make("empty");
    // Each object asked in turn and then again, so that every type is met
    // both before and after the table knows it.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            ExpectLikeDynamicCast<Tagged>(*c.object, c.what);
            ExpectLikeDynamicCast<Plain>(*c.object, c.what);
            ExpectLikeDynamicCast<Derived>(*c.object, c.what);
            ExpectLikeDynamicCast<WithTag>(*c.object, c.what);
            ExpectLikeDynamicCast<const Tagged>(*c.object, c.what);
        }
    // The part found at an offset is the real one.
    Tagged* tag = cases[3].object->GetComponent<Tagged>();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->tag, 7);
    EXPECT_EQ(static_cast<Component*>(dynamic_cast<WithTag*>(tag)), cases[3].object->components()[0].get());
}

TEST_F(ComponentLookupTest, ChildrenAreSearchedInOrderWithTheSameAnswers) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Plain>();
    GameObject* a = GameObject::Create("a", root);
    WithTag* first = a->AddComponent<WithTag>();
    GameObject* b = GameObject::Create("b", root);
    TagFirst* second = b->AddComponent<TagFirst>();
    DerivedWithTag* third = b->AddComponent<DerivedWithTag>();
    std::vector<Tagged*> found;
    root->GetComponentsInChildren<Tagged>(found);
    EXPECT_EQ(found, (std::vector<Tagged*>{first, second, third}));
    b->SetActive(false);
    found.clear();
    root->GetComponentsInChildren<Tagged>(found);
    EXPECT_EQ(found, (std::vector<Tagged*>{first}));
    EXPECT_EQ(root->GetComponentInChildren<TagFirst>(true), second);
    EXPECT_EQ(root->GetComponentInChildren<TagFirst>(), nullptr);
}

}  // namespace
