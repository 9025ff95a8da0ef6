// The on-disk cache of rasterized pictures: what a second start reads back
// instead of rasterizing again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "TempFolder.h"
#include "platform/sdl/PictureCache.h"

namespace fs = std::filesystem;

namespace {
class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache makes its folder itself: it starts out missing.
        m_Root = MakeTempFolder("tapfall-picture-cache");
        m_Folder = m_Root / "cache";
    }
    void TearDown() override { fs::remove_all(m_Root); }

    static PictureCache::Image Checker(int w, int h) {
        PictureCache::Image img;
        img.width = w;
        img.height = h;
        for (int i = 0; i < w * h; ++i)
            for (int c = 0; c < 4; ++c) img.rgba.push_back(uint8_t((i * 7 + c * 31) & 0xff));
        return img;
    }
    fs::path m_Root, m_Folder;
};
}  // namespace

TEST_F(PictureCacheTest, StoredPixelsComeBackForTheSamePictureSizeAndContent) {
    PictureCache cache(m_Folder.string());
    const uint64_t content = PictureCache::Hash("<svg>red</svg>");
    const auto img = Checker(5, 3);
    ASSERT_TRUE(cache.Store("candy_red", 68, content, img));  // makes the folder

    PictureCache::Image back;
    ASSERT_TRUE(cache.Load("candy_red", 68, content, back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, img.rgba);

    // Another size, another picture, or an edited file: not in the cache.
    EXPECT_FALSE(cache.Load("candy_red", 69, content, back));
    EXPECT_FALSE(cache.Load("candy_blue", 68, content, back));
    EXPECT_FALSE(cache.Load("candy_red", 68, PictureCache::Hash("<svg>red!</svg>"), back));
    // Nothing is left half-written beside the entry.
    int files = 0;
    for (auto& e : fs::directory_iterator(m_Folder)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(PictureCacheTest, DamagedOrForeignFilesAreMisses) {
    PictureCache cache(m_Folder.string());
    const uint64_t content = PictureCache::Hash("x");
    ASSERT_TRUE(cache.Store("bg_meadow", 960, content, Checker(4, 4)));
    const std::string path = cache.PathOf("bg_meadow", 960);
    PictureCache::Image back;

    fs::resize_file(path, fs::file_size(path) - 5);  // cut short
    EXPECT_FALSE(cache.Load("bg_meadow", 960, content, back));

    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a picture at all";
    EXPECT_FALSE(cache.Load("bg_meadow", 960, content, back));

    // Storing again mends it.
    ASSERT_TRUE(cache.Store("bg_meadow", 960, content, Checker(4, 4)));
    EXPECT_TRUE(cache.Load("bg_meadow", 960, content, back));
}

TEST_F(PictureCacheTest, NamesCannotLeaveTheFolderAndAnOffCacheStoresNothing) {
    PictureCache cache(m_Folder.string());
    EXPECT_EQ(fs::path(cache.PathOf("../../etc/passwd", 10)).parent_path(), m_Folder);
    EXPECT_EQ(fs::path(cache.PathOf("ui/icon_close", 10)).parent_path(), m_Folder);

    PictureCache off("");
    EXPECT_FALSE(off.Store("candy_red", 68, 1, Checker(2, 2)));
    PictureCache::Image back;
    EXPECT_FALSE(off.Load("candy_red", 68, 1, back));

    // A folder that cannot be made (a file stands in its way): a plain failure.
    fs::create_directories(m_Folder);
    std::ofstream(m_Folder / "blocker") << "file";
    PictureCache blocked((m_Folder / "blocker" / "pictures").string());
    EXPECT_FALSE(blocked.Store("candy_red", 68, 1, Checker(2, 2)));
}

// The sizes kept of one picture, nearest the one asked for first (the larger
// on a tie); another picture whose name starts the same is not one of them.
TEST_F(PictureCacheTest, StoredSizesAreThePicturesOwnNearestFirst) {
    PictureCache cache(m_Folder.string());
    const uint64_t content = PictureCache::Hash("<svg/>");
    for (int size : {960, 1014, 900, 1080}) ASSERT_TRUE(cache.Store("bg_meadow", size, content, Checker(2, 2)));
    ASSERT_TRUE(cache.Store("bg_meadow_night", 1000, content, Checker(2, 2)));
    std::ofstream(m_Folder / "bg_meadow@big.px") << "not a size";
    EXPECT_EQ(cache.StoredSizes("bg_meadow", 990), (std::vector<int>{1014, 960, 1080, 900}));
    EXPECT_EQ(cache.StoredSizes("bg_meadow", 930), (std::vector<int>{960, 900, 1014, 1080}));
    EXPECT_TRUE(cache.StoredSizes("cloud_1", 100).empty());
    EXPECT_TRUE(PictureCache("").StoredSizes("bg_meadow", 990).empty());
}
