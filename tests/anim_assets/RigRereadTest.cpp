// A part list read again after its file has changed gives the new parts, and
// one gone bad since gives the problem, not the parts read before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/Animation.h"
#include "platform/AnimationRig.h"

namespace fs = std::filesystem;

namespace {

class RigReread : public ::testing::Test {
protected:
    // The library is pointed at a temporary folder, where the test can rewrite a set's file
    // between reads.
    void SetUp() override {
        folder = MakeTempFolder("tapfall-rig-reread");
        previous = AnimationLibrary::Folder();
        AnimationLibrary::SetFolder(folder.string());
    }
    // The library is turned back to its old folder before the temporary one is deleted.
    void TearDown() override {
        AnimationLibrary::SetFolder(previous);
        fs::remove_all(folder);
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is written out before the next Read.
    void Write(const std::string& text) { std::ofstream(folder / "lamp.json", std::ios::binary) << text; }

    fs::path folder;
    std::string previous;
};

TEST_F(RigReread, AChangedFileIsReadAfresh) {
    Write(R"({"layer": "UI", "slots": [{"name": "Body", "sprite": "lamp_body", "order": 1}]})");
    AnimationRig first;
    std::string error;
    ASSERT_TRUE(AnimationRig::Read("lamp", &first, &error)) << error;
    ASSERT_EQ(first.slots.size(), 1u);

    // The file has not changed here, so a second read must give the same parts, whether or not
    // they were kept from the first.
    AnimationRig again;
    ASSERT_TRUE(AnimationRig::Read("lamp", &again, &error)) << error;
    ASSERT_EQ(again.slots.size(), 1u);
    EXPECT_EQ(again.slots[0].sprite, "lamp_body");
    EXPECT_EQ(again.layer, "UI");

    Write(R"({"layer": "Game", "slots": [{"name": "Body", "sprite": "lamp_lit"}, {"name": "Body/Glow", "order": 2}]})");
    AnimationRig changed;
    ASSERT_TRUE(AnimationRig::Read("lamp", &changed, &error)) << error;
    EXPECT_EQ(changed.layer, "Game");
    ASSERT_EQ(changed.slots.size(), 2u);
    EXPECT_EQ(changed.slots[0].sprite, "lamp_lit");
    EXPECT_EQ(changed.slots[1].name, "Body/Glow");

    // Two good reads of this set have gone before, so parts kept from either of them would show up
    // as a success here.
    Write(R"({"slots": [{"name": "Body"}, {"name": "Body"}]})");
    AnimationRig broken;
    EXPECT_FALSE(AnimationRig::Read("lamp", &broken, &error));
    EXPECT_NE(error.find("named twice"), std::string::npos) << error;
}

}  // namespace
