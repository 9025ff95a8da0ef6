// The hand-over between the main scene and the level editor: the editor
// button opens it with the main scene put aside, a play-test plays the saved
// level on the real board and comes back to the editor when the level ends or
// on the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "board/Board.h"
#include "editor/EditorScene.h"
#include "editor/MapEditor.h"
#include "level/MapInfo.h"
#include "platform/Archive.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progress/KeyString.h"
#include "scenes/BoardScene.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/PlayScene.h"
#include "ui/UIButton.h"
#include "ui/UIHooks.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFps = 60;

// A small level: every cell a candy of any colour, red candies to collect.
std::string Level(int moves) {
    std::string cells;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            cells += (cells.empty() ? "" : ",") + std::string("{\"a\":") + std::to_string(x) +
                     ",\"b\":" + std::to_string(y) + ",\"c\":1,\"d\":1,\"j\":1}";
    return "{\"a\":[" + cells + "],\"b\":{\"a\":[{\"c\":1,\"d\":1,\"f\":5}],\"b\":[10],\"c\":" + std::to_string(moves) +
           ",\"d\":100,\"e\":200,\"f\":300}}";
}

class EditorSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        PlayerPrefs::Set(nullptr);
        Audio::Set(std::make_unique<HeadlessAudio>());
        GameManager::mapsArchivePath = std::string(TAPFALL_BIN_DIR) + "/no-such-folder/maps.sqlar";
        m_Folder = MakeTempFolder("tapfall-editor-scene");
        MapInfo::SetLevelFolder(m_Folder.string());
        scene = BuildGameScene(LaunchOptions{});
        GameManager::Instance()->bundle = AssetArchive::FromMemory({{"base", Level(30)}, {"5", Level(15)}});
        EditorScene::Install();
        Engine::Frame();
    }
    void TearDown() override {
        Engine::Reset();
        MapInfo::SetLevelFolder("");
        fs::remove_all(m_Folder);
        GameManager::mapsArchivePath.clear();
        Audio::Set(nullptr);
        PlayerPrefs::Set(nullptr);
        Log::SetStderr(true);
    }
    static void PressBack() {
        Input::FeedKey(KeyCode::Escape, true);
        Input::FeedKey(KeyCode::Escape, false);
        Engine::RunFrames(2);
    }
    GameScene scene;
    fs::path m_Folder;
};

}  // namespace

TEST_F(EditorSceneTest, EditorButtonOpensTheEditorAndPutsTheMainSceneAside) {
    UIButton* button = scene.canvas->AddComponent<UIButton>();
    button->m_ButtonName = ButtonName::ButtonAdsPreboost;
    button->OnClick();
    ASSERT_TRUE(EditorScene::EditorOpen());
    EXPECT_FALSE(scene.canvas->activeSelf());
    EXPECT_FALSE(scene.globalObject->activeSelf());
    MapEditor* editor = MapEditor::Instance();
    EXPECT_EQ(editor->m_CurrentMapName, 1);
    EXPECT_EQ(editor->m_Moves, "30");  // level 1 reads "base"

    // Back to the main scene without a play-test: the home screen as it was.
    UIHooks::Get().LoadScene("PlayScene");
    EXPECT_FALSE(EditorScene::EditorOpen());
    EXPECT_TRUE(scene.canvas->activeSelf());
    EXPECT_FALSE(EditorScene::PlayTesting());
    EXPECT_FALSE(scene.playScene->m_Playing);
}

TEST_F(EditorSceneTest, PlayTestPlaysTheSavedLevelAndComesBack) {
    MapEditor* editor = EditorScene::OpenEditor(5);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->m_Moves, "15");
    editor->SetMovesText("22");
    ASSERT_TRUE(editor->OnSave()) << editor->m_Message;
    editor->OnPlayTest();
    Engine::RunFrames(2);

    ASSERT_TRUE(EditorScene::PlayTesting());
    EXPECT_FALSE(EditorScene::EditorOpen());
    BoardScene* board = BoardScene::Current();
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->playing());
    EXPECT_EQ(board->m_Board->m_Moves, 22);  // the saved level, not the archive's
    EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_PLAY_TEST, -1), 0);

    // The back key ends the play-test and the editor opens on the same level.
    PressBack();
    ASSERT_TRUE(EditorScene::EditorOpen());
    EXPECT_FALSE(EditorScene::PlayTesting());
    EXPECT_FALSE(board->playing());
    EXPECT_EQ(MapEditor::Instance()->m_CurrentMapName, 5);
    EXPECT_EQ(MapEditor::Instance()->m_Moves, "22");

    // A play-test that ends with the level comes back by itself.
    MapEditor::Instance()->OnPlayTest();
    Engine::RunFrames(2);
    ASSERT_TRUE(EditorScene::PlayTesting());
    BoardScene::Current()->m_Board->EndLevel(false);
    Engine::RunFrames(int(EditorScene::kPlayTestEndDelay * kFps) / 2);
    EXPECT_TRUE(EditorScene::PlayTesting());
    Engine::RunFrames(int(EditorScene::kPlayTestEndDelay * kFps));
    EXPECT_TRUE(EditorScene::EditorOpen());
}
