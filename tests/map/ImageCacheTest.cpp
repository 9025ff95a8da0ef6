// The shared picture cache and its loaders: users of one picture share one
// entry, counted; the last to go removes it; a missing picture is never
// cached and leaves a loader's picture as it was.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/GameManager.h"
#include "scenes/MyImageLoader.h"

namespace {

// Checks reference counting in MyImageLoader's static picture cache by watching an entry's
// refCount while loaders load, refresh, clear and are destroyed. Each test builds its objects,
// runs a frame so that the loaders act, then compares the cache with what the renderer or
// interface image shows. The cache and GameManager's preload list are static, so the tests depend
// on the teardown between them.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override {
        Engine::Reset();
        // The list is static and outlives the engine's objects; left filled, it would reach any
        // GameManager created by a later test.
        GameManager::preloadAssets.clear();
        Log::SetStderr(true);
    }
    static MyImageLoader* SpriteLoader(const std::string& path) {
        GameObject* g = GameObject::Create("Picture");
        // "before" is a marker: a test can tell a picture left alone from one replaced or emptied.
        g->AddComponent<SpriteRenderer>()->sprite = "before";
        auto* loader = g->AddComponent<MyImageLoader>();
        // Set after AddComponent, so the path is only in place for the load that happens in the
        // next Engine::Frame.
        loader->m_Path = path;
        return loader;
    }
};

TEST_F(ImageCacheTest, LoadersOfOnePictureShareItUntilTheLastGoes) {
    MyImageLoader* a = SpriteLoader("map/level_star_full.svg");
    MyImageLoader* b = SpriteLoader("map/level_star_full.svg");
    Engine::Frame();
    // The sprite gets the bare name, without folder or extension, while the cache entry is looked
    // up by the full path.
    EXPECT_EQ(a->gameObject()->GetComponent<SpriteRenderer>()->sprite, "level_star_full");
    ASSERT_TRUE(MyImageLoader::Entry("map/level_star_full.svg"));
    EXPECT_EQ(MyImageLoader::Entry("map/level_star_full.svg")->refCount, 2);
    EXPECT_EQ(MyImageLoader::m_TextureList.size(), 1u);
    // A refresh lets go before it loads again: still two users.
    a->Refresh();
    EXPECT_EQ(MyImageLoader::Entry("map/level_star_full.svg")->refCount, 2);
    // Immediate destruction gives the loader's share back at once, so the counts 2, 1 and then no
    // entry can be checked without running a frame.
    GameObject::DestroyImmediate(a->gameObject());
    ASSERT_TRUE(MyImageLoader::Entry("map/level_star_full.svg"));
    EXPECT_EQ(MyImageLoader::Entry("map/level_star_full.svg")->refCount, 1);
    GameObject::DestroyImmediate(b->gameObject());
    EXPECT_FALSE(MyImageLoader::Entry("map/level_star_full.svg"));
    // Letting go of what is not cached does nothing.
    MyImageLoader::RemoveTexture("map/level_star_full.svg");
    EXPECT_TRUE(MyImageLoader::m_TextureList.empty());
}

TEST_F(ImageCacheTest, AMissingPictureIsNotCachedAndLeavesThePictureShown) {
    MyImageLoader* loader = SpriteLoader("map/no_such_picture.png");
    Engine::Frame();
    EXPECT_FALSE(loader->m_Loaded);
    EXPECT_EQ(loader->gameObject()->GetComponent<SpriteRenderer>()->sprite, "before");
    EXPECT_TRUE(MyImageLoader::m_TextureList.empty());
    EXPECT_FALSE(MyImageLoader::GetTextureFromCache(""));
}

TEST_F(ImageCacheTest, InterfaceImagesTakeThePictureAndItsSizeAndClearLeavesTheCache) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* g = CreateUIObject("Image", canvas);
    auto* image = g->AddComponent<UIImage>();
    auto* loader = g->AddComponent<MyImageLoader>();
    loader->m_Type = LoaderType::IMAGE;
    loader->m_NativeSize = true;
    loader->m_NeedCall = true;  // waits to be told
    loader->m_Path = "level_button_locked";
    Engine::Frame();
    EXPECT_TRUE(image->sprite.empty());
    loader->Refresh();
    EXPECT_EQ(image->sprite, "level_button_locked");
    EXPECT_EQ(UIRect::Of(g)->sizeDelta, Sprites::PixelSize("level_button_locked"));
    // Clear empties the image but keeps the loader's share, so the count stays at 1.
    loader->Clear();
    EXPECT_TRUE(image->sprite.empty());
    EXPECT_EQ(MyImageLoader::Entry("level_button_locked")->refCount, 1);
}

TEST_F(ImageCacheTest, PicturesPreloadedByTheGameManagerStayForTheRun) {
    // Must be filled before the GameManager is added, since the entries are checked straight
    // after, with no frame between.
    GameManager::preloadAssets = {"map/map_segment_0.svg", "map/missing.svg"};
    GameObject::Create("GameManager")->AddComponent<GameManager>();
    ASSERT_TRUE(MyImageLoader::Entry("map/map_segment_0.svg"));
    EXPECT_FALSE(MyImageLoader::Entry("map/missing.svg"));
    MyImageLoader* loader = SpriteLoader("map/map_segment_0.svg");
    Engine::Frame();
    // The only loader goes here, yet the entry remains: a preloaded picture doesn't depend on
    // having a loader.
    GameObject::DestroyImmediate(loader->gameObject());
    EXPECT_TRUE(MyImageLoader::Entry("map/map_segment_0.svg"));
}

}  // namespace
