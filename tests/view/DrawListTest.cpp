/*
 * Builds small scenes, asks for their draw list and compares the items' order, size, place and
 * colour with the expected ones. BuildWorldDrawList covers the renderers one camera sees, while
 * BuildDrawList goes through the cameras and then the canvases. The order comes from the scene
 * alone, so no frame has to run between adding objects and reading the list. Objects, resolution
 * and art folder are global to the process, so the fixture sets up one main camera before each
 * test and clears the scene afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace {

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(540, 960);
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        camObject->transform.localPosition = {0, 0, -20};
        camera = camObject->AddComponent<Camera>();
    }
    // The art folder is put back because a test may point it at the fixtures, and that setting
    // would otherwise carry over into later tests.
    void TearDown() override {
        Engine::Reset();
        Sprites::SetArtFolder(savedArt);
    }

    // The name serves both as the object's name and as its sprite, so a test can find the object
    // by it and recognise its item in the list. The fixed 1 x 1 size keeps the ordering tests
    // independent of any picture on disk.
    SpriteRenderer* AddSprite(const std::string& name, const std::string& layer, int order, float z) {
        GameObject* g = GameObject::Create(name);
        g->transform.localPosition = {0, 0, z};
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = name;
        r->size = {1, 1};
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    // Items without a sprite, such as text, are listed by their text. A sprite item with an empty
    // name would therefore still show up as an extra entry and fail the comparison.
    static std::vector<std::string> Names(const std::vector<DrawItem>& list) {
        std::vector<std::string> out;
        for (auto& d : list) out.push_back(d.sprite.empty() ? d.text : d.sprite);
        return out;
    }

    Camera* camera = nullptr;
    // The initialiser runs when the fixture is constructed, before SetUp and the test body, so it
    // holds the folder as it was before the test changed it.
    std::string savedArt = Sprites::ArtFolder();
};

// Each case adds sprites in the listed order and expects the drawing order.
struct OrderCase {
    const char* what;
    struct Added {
        const char* name;
        const char* layer;
        int order;
        float z;
    };
    std::vector<Added> added;
    std::vector<std::string> drawn;
};

TEST_F(DrawListTest, SortsByLayerThenOrderThenDepthThenCreation) {
    const std::vector<OrderCase> cases = {
        {"a later layer draws on top whatever its order",
         {{"fx", "Effect", -100, 0}, {"piece", "Default", 50, 0}},
         {"piece", "fx"}},
        {"within a layer the order decides",
         {{"high", "Default", 3, 0}, {"low", "Default", -2, 0}, {"mid", "Default", 0, 0}},
         {"low", "mid", "high"}},
        {"equal order: the one further away (larger z) draws first",
         {{"near", "Default", 0, -1}, {"far", "Default", 0, 5}, {"middle", "Default", 0, 0}},
         {"far", "middle", "near"}},
        {"all equal: creation order",
         {{"first", "Default", 0, 0}, {"second", "Default", 0, 0}, {"third", "Default", 0, 0}},
         {"first", "second", "third"}},
        {"order beats depth, layer beats order",
         {{"b", "Default", 1, 9}, {"a", "Default", 0, -9}, {"c", "Effect", 0, 9}},
         {"a", "b", "c"}},
        {"an unknown layer sorts as Default",
         {{"odd", "NoSuchLayer", 1, 0}, {"plain", "Default", 0, 0}, {"back", "Background", 5, 0}},
         {"back", "plain", "odd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& s : c.added) AddSprite(s.name, s.layer, s.order, s.z);
        EXPECT_EQ(Names(BuildWorldDrawList(*camera)), c.drawn);
        // The cases share one scene and one camera, so each must take its sprites away before the
        // next adds its own. They are looked up by name, which works because the names within a
        // case differ.
        for (auto& s : c.added) GameObject::DestroyImmediate(GameObject::FindByName(s.name));
    }
}

TEST_F(DrawListTest, LeavesOutWhatCannotBeSeen) {
    AddSprite("shown", "Default", 0, 0);
    AddSprite("hidden", "Default", 0, 0)->gameObject()->SetActive(false);
    AddSprite("disabled", "Default", 0, 0)->SetEnabled(false);
    AddSprite("", "Default", 0, 0);  // no picture
    auto* culled = AddSprite("culled", "Default", 0, 0);
    culled->gameObject()->layer = 5;
    // All bits are set but bit 5, so the camera sees every layer except the one the culled sprite
    // was just moved to.
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(Names(BuildWorldDrawList(*camera)), (std::vector<std::string>{"shown"}));
}

// The size is multiplied by the parent's scale without its sign: 1.5 * 2 = 3 and 0.5 * 1 = 0.5.
// The sign turns into a flip instead. The child's offset (0.5, 0) is scaled to (1, 0), turned by
// 30 degrees to (cos 30, sin 30) and added to the parent's (1, 2).
TEST_F(DrawListTest, SpriteSizeScaleRotationAndFlips) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {1, 2, 0};
    parent->transform.localScale = {2, -1, 1};
    parent->transform.localRotation = 30;
    auto* r = AddSprite("child", "Default", 0, 0);
    r->gameObject()->SetParent(parent);
    r->gameObject()->transform.localPosition = {0.5f, 0, 0};
    r->size = {1.5f, 0.5f};
    r->flipX = true;

    auto list = BuildWorldDrawList(*camera);
    ASSERT_EQ(list.size(), 1u);
    const DrawItem& d = list[0];
    EXPECT_FLOAT_EQ(d.size.x, 3.0f);
    EXPECT_FLOAT_EQ(d.size.y, 0.5f);
    // flipX set and the scale is positive in x: flipped; y scale negative: flipped.
    EXPECT_TRUE(d.flipX);
    EXPECT_TRUE(d.flipY);
    EXPECT_FLOAT_EQ(d.rotation, 30.f);
    EXPECT_NEAR(d.position.x, 1 + std::cos(30 * Mathf::Deg2Rad), 1e-5);
    EXPECT_NEAR(d.position.y, 2 + std::sin(30 * Mathf::Deg2Rad), 1e-5);
}

TEST_F(DrawListTest, NaturalSizeComesFromThePicture) {
    Sprites::SetArtFolder(std::string(TAPFALL_FIXTURES) + "/view");
    struct Case {
        const char* sprite;
        Vector2 units;
    };
    // viewBox wins over width/height; width/height with "px" work alone; a
    // broken or missing picture falls back to one unit square.
    // Pictures in subfolders are found by their path or by their stem alone.
    const Case cases[] = {{"wide", {2.5f, 1.2f}}, {"sized", {0.8f, 0.4f}}, {"broken", {1, 1}},
                          {"missing", {1, 1}},    {"sub/tall", {0.5f, 3}}, {"tall", {0.5f, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        auto* r = AddSprite(c.sprite, "Default", 0, 0);
        // Zero replaces the 1 x 1 given by AddSprite and lets the size come from the picture. The
        // cases that expect 1 x 1 therefore show the fallback and not a leftover size.
        r->size = {0, 0};
        EXPECT_EQ(r->BaseSize(), c.units);
    }
    EXPECT_TRUE(Sprites::Exists("wide"));
    EXPECT_TRUE(Sprites::Exists("tall"));
    EXPECT_FALSE(Sprites::Exists("missing"));
}

// Objects are created in nearly the reverse of the expected order, so creation cannot produce the
// right answer by chance. Piece, line and label follow their orders 0, 1 and 2, and the sparks
// come last because their layer is Effect.
TEST_F(DrawListTest, EveryKindOfRendererTakesPartInTheSameOrder) {
    GameObject* t = GameObject::Create("label");
    auto* text = t->AddComponent<TextRenderer>();
    text->text = "label";
    text->sortingOrder = 2;
    GameObject* l = GameObject::Create("line");
    auto* line = l->AddComponent<LineRenderer>();
    line->sprite = "line";
    line->startPoint = {0, 0, 0};
    line->endPoint = {3, 4, 0};
    line->sortingOrder = 1;
    GameObject* p = GameObject::Create("sparks");
    auto* sparks = p->AddComponent<ParticleEmitter>();
    sparks->sprite = "spark";
    sparks->burstCount = 3;
    sparks->sortingLayerName = "Effect";
    // The burst is emitted inside Play, so its three particles can be listed without running a
    // frame.
    sparks->Play();
    AddSprite("piece", "Default", 0, 0);

    auto list = BuildWorldDrawList(*camera);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"piece", "line", "label", "spark", "spark", "spark"}));
    EXPECT_EQ(list[1].kind, DrawKind::Line);
    EXPECT_EQ(list[1].end, (Vector3{3, 4, 0}));
    // Each particle is an item of its own, and subIndex counts within the emitter: the sparks at
    // 3, 4 and 5 in the list have 0, 1 and 2.
    EXPECT_EQ(list[3].subIndex, 0);
    EXPECT_EQ(list[5].subIndex, 2);
}

// The masks split the scene: the second camera sees only layer 3 and the main camera everything
// else. The map's sorting layer, Background, would put it before the world sprite in a shared
// sort. It comes second because the whole of the first camera's list goes before the camera with
// the greater depth.
TEST_F(DrawListTest, FullListPutsCamerasByDepthThenCanvasesBySortOrder) {
    AddSprite("world", "Default", 0, 0);
    GameObject* second = GameObject::Create("overlay camera");
    auto* cam2 = second->AddComponent<Camera>();
    cam2->depth = 5;
    cam2->cullingMask = 1u << 3;
    auto* mapPiece = AddSprite("map", "Background", 0, 0);
    mapPiece->gameObject()->layer = 3;
    camera->cullingMask = ~(1u << 3);

    auto makeCanvas = [](const char* name, int order) {
        GameObject* c = GameObject::Create(name);
        c->AddComponent<Canvas>()->sortingOrder = order;
        // The text is a child of the image, so the expected list also shows that a parent is drawn
        // before its child.
        GameObject* img = CreateUIObject(std::string(name) + "-image", c);
        img->AddComponent<UIImage>()->sprite = name;
        GameObject* child = CreateUIObject(std::string(name) + "-text", img);
        child->AddComponent<UIText>()->text = std::string(name) + "-text";
        return c;
    };
    // The canvas with the higher order is made first, so creation order alone would give the wrong
    // result.
    makeCanvas("top", 10);
    makeCanvas("bottom", -1);

    auto list = BuildDrawList();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world", "map", "bottom", "bottom-text", "top", "top-text"}));
    EXPECT_EQ(list[0].camera, camera);
    EXPECT_EQ(list[1].camera, cam2);
    EXPECT_EQ(list[2].kind, DrawKind::UIImage);
    EXPECT_EQ(list[3].kind, DrawKind::UIText);
}

// The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4. The panel has no graphic, so it
// adds no item and the list holds just the image.
TEST_F(DrawListTest, CanvasGroupFadesItsChildren) {
    GameObject* c = GameObject::Create("canvas");
    c->AddComponent<Canvas>();
    GameObject* panel = CreateUIObject("panel", c);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* img = CreateUIObject("img", panel)->AddComponent<UIImage>();
    img->color = {1, 0, 0, 0.8f};
    img->fillAmount = 0.25f;
    auto list = BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(list[0].fillAmount, 0.25f);
    img->fillAmount = 0;  // nothing of it shows
    EXPECT_TRUE(BuildDrawList().empty());
}

}  // namespace
