/*
 * Switches the game between the level editor and the main scene, with the level play-test as a
 * detour between them. OpenEditor puts the active roots to sleep and notes them in State();
 * OpenMainScene destroys the editor, wakes those roots and, when the preferences hold a play-test
 * request, starts that level and adds a PlayTestWatch. The watch calls EndPlayTest, which resets
 * the main scene's popups and returns to OpenEditor. The tool and level carried over the switch
 * live in State(), because the editor object does not outlive it.
 */
#include "editor/EditorScene.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "board/Board.h"
#include "editor/MapEditor.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "progress/KeyString.h"
#include "scenes/BoardScene.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/PlayScene.h"
#include "ui/UIHooks.h"

namespace {

struct SceneState {
    GameObject* editorRoot = nullptr;
    std::vector<GameObject*> hidden;  // the main scene's roots put aside
    int lastLevel = 0;
    GameObject* playTest = nullptr;
    int playTestLevel = 0;
    std::optional<MEObject> tool;  // the tool in hand when the editor was left
};

// The flag is set before the hook is registered, so the hook is added once. On an engine reset the
// hook replaces the whole record, which drops object pointers, the last level and the remembered
// tool together.
SceneState& State() {
    static SceneState state;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { State() = SceneState{}; });
    }
    return state;
}

// The pointer is compared with the live roots before anything is read through it, so one left over
// from an object that is gone and matches no root gives false.
bool IsRoot(GameObject* object) {
    for (const auto& root : GameObject::Roots())
        if (root.get() == object) return !object->IsDestroyed();
    return false;
}

// Watches a play-test: back to the editor when the level has ended (after a
// moment to see how) or on the back key.
class PlayTestWatch : public Component {
public:
    // Seconds since the level was first seen to have ended; negative while it is still being
    // played.
    float m_EndedFor = -1;

    void Update() override {
        if (Input::GetKeyUp(KeyCode::Escape)) {
            EditorScene::EndPlayTest();
            return;
        }
        BoardScene* scene = BoardScene::Current();
        // A missing scene or board counts as ended too, so the watch does not wait for an outcome
        // that cannot come.
        bool ended = !scene || !scene->m_Board || scene->m_Board->m_Outcome != Board::LevelOutcome::Playing;
        if (!ended) return;
        if (m_EndedFor < 0) m_EndedFor = 0;
        // The frame that notices the end already counts: at 0.5 s a frame, the fifth ended frame
        // reaches 2.5 and closes the play-test.
        m_EndedFor += Time::deltaTime;
        if (m_EndedFor >= EditorScene::kPlayTestEndDelay) EditorScene::EndPlayTest();
    }
};

void ShowMainScene() {
    SceneState& s = State();
    for (GameObject* root : s.hidden)
        if (IsRoot(root)) root->SetActive(true);
    s.hidden.clear();
}

}  // namespace

void EditorScene::Install() {
    UIHooks::Get().loadScene = [](const std::string& scene) {
        if (scene == "LevelEditor")
            OpenEditor();
        else if (scene == "PlayScene")
            OpenMainScene();
        else
            Log::Warning("No scene named \"" + scene + "\"");
    };
}

bool EditorScene::EditorOpen() {
    // Asked first because MapEditor::Instance() would create an editor just to answer the
    // question.
    if (!MapEditor::HasInstance()) return false;
    GameObject* object = MapEditor::Instance()->gameObject();
    return object && !object->IsDestroyed() && object->activeInHierarchy();
}

// Nothing is noted in State(), so no root is put aside for this editor and OpenMainScene does not
// destroy it. The level is used as given, without OpenEditor's fallback for 0.
MapEditor* EditorScene::ShowInGallery(GameObject* parent, int level) {
    GameObject* object = GameObject::Create("LevelEditor", parent);
    MapEditor* editor = object->AddComponent<MapEditor>();
    editor->m_CurrentMapName = level;
    editor->m_PanelOrder = true;
    editor->CreateTileMap();
    editor->ReadMap();
    return editor;
}

bool EditorScene::PlayTesting() {
    SceneState& s = State();
    return s.playTest && IsRoot(s.playTest);
}

MapEditor* EditorScene::OpenEditor(int level) {
    SceneState& s = State();
    if (level <= 0) level = s.lastLevel > 0 ? s.lastLevel : 1;
    if (s.editorRoot && IsRoot(s.editorRoot)) {
        MapEditor* editor = MapEditor::Instance();
        if (editor->m_CurrentMapName != level) {
            // ReadMap overwrites just what the new level defines, so the old cells and slots are
            // emptied first. When the level is already open this branch is skipped and unsaved
            // edits stay.
            editor->ResetBoard();
            editor->m_CurrentMapName = level;
            editor->ReadMap();
        }
        return editor;
    }
    // The main scene steps aside: every active root is put to sleep as it is.
    for (const auto& root : GameObject::Roots())
        if (root->activeSelf() && !root->IsDestroyed()) s.hidden.push_back(root.get());
    // Roots that were already inactive are not in the list, so ShowMainScene leaves them inactive.
    // This must come before the editor root is created, or the editor would be put to sleep as
    // well.
    for (GameObject* root : s.hidden) root->SetActive(false);

    s.editorRoot = GameObject::Create("LevelEditor");
    MapEditor* editor = s.editorRoot->AddComponent<MapEditor>();
    editor->m_CurrentMapName = level;
    editor->m_PanelOrder = true;
    // Set after AddComponent, because Awake selects the first palette tool and would overwrite it.
    if (s.tool) editor->m_SelectedObject = *s.tool;
    editor->CreateTileMap();
    editor->ReadMap();
    s.lastLevel = level;
    Log::Info("Level editor opened on level " + std::to_string(level));
    return editor;
}

void EditorScene::OpenMainScene() {
    SceneState& s = State();
    if (s.editorRoot && IsRoot(s.editorRoot)) {
        s.lastLevel = MapEditor::Instance()->m_CurrentMapName;
        s.tool = MapEditor::Instance()->m_SelectedObject;
        // Immediate, because a new editor becomes the instance only if the old one's OnDestroy has
        // cleared it, and a failed play-test below opens a new editor within this same call.
        GameObject::DestroyImmediate(s.editorRoot);
    }
    s.editorRoot = nullptr;
    ShowMainScene();
    // A main scene is there unless the game started in the editor alone.
    if (!PlayScene::HasInstance()) BuildGameScene(LaunchOptions());
    if (PlayerPrefs::GetInt(KeyString::KEY_PLAY_TEST, 0) != 1) return;

    // The play-test request is used up here, whether or not the level starts.
    PlayerPrefs::SetInt(KeyString::KEY_PLAY_TEST, 0);
    const int level = PlayerPrefs::GetInt(KeyString::KEY_PLAY_TEST_LEVEL, s.lastLevel > 0 ? s.lastLevel : 1);
    PlayScene* play = PlayScene::Instance();
    std::string error;
    if (!play->PlayDirect(level, &error)) {
        Log::Error("Play-test of level " + std::to_string(level) +
                   " cannot start: " + (error.empty() ? std::string("there is no board in this scene") : error));
        // Opened before the message is set, since ReadMap clears m_Message.
        OpenEditor(level);
        if (MapEditor::HasInstance()) MapEditor::Instance()->m_Message = "The play-test could not start: " + error;
        return;
    }
    play->HidePopup(PopupName::PopupMainMenu);
    play->m_Playing = true;
    s.playTestLevel = level;
    s.playTest = GameObject::Create("PlayTest");
    s.playTest->AddComponent<PlayTestWatch>();
    Log::Info("Play-test of level " + std::to_string(level) + " started");
}

// Clearing playTest early makes a second call return at the check. The popups are put back to the
// main menu before OpenEditor sends the main scene to sleep, so that is what it shows when it
// wakes.
void EditorScene::EndPlayTest() {
    SceneState& s = State();
    if (!PlayTesting()) return;
    GameObject::Destroy(s.playTest);
    s.playTest = nullptr;
    PlayScene* play = PlayScene::Instance();
    if (play->m_LeaveLevel) play->m_LeaveLevel();
    play->m_Playing = false;
    play->HidePopup(PopupName::PopupPause);
    play->HidePopup(PopupName::PopupIngame);
    play->ShowPopup(PopupName::PopupMainMenu);
    Log::Info("Play-test of level " + std::to_string(s.playTestLevel) + " ended");
    OpenEditor(s.playTestLevel);
}
