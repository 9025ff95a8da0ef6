/*
 * Finds or makes the camera and canvas that outlive scene loads. Nothing is cached here: each
 * request searches the root objects by name, so a destroyed object is simply replaced by a new
 * one.
 */
#include "scenes/SharedUI.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "scenes/PlayScene.h"
#include "ui/PopupLayout.h"

namespace {
constexpr Vector2 kReference{1080, 1920};
const char* const kCameraName = "Main Camera";
const char* const kCanvasName = "Canvas";

// The name alone is not enough: the root must also be marked as kept and carry a T, so a scene's
// own object of the same name is passed over.
template <class T>
T* KeptRoot(const char* name) {
    for (const auto& root : GameObject::Roots())
        if (root->name == name && !root->IsDestroyed() && SceneManager::IsKeptOnLoad(root.get()))
            if (T* t = root->GetComponent<T>()) return t;
    return nullptr;
}
}  // namespace

void KeepCamvas::Awake() {
    if (!canvas) canvas = gameObject()->GetComponent<Canvas>();
    SceneManager::DontDestroyOnLoad(gameObject());
}

void CoverFit::Fit() {
    GameObject* parent = gameObject()->parent();
    if (!parent) return;
    Rect area = UIRect::Of(parent)->rect();
    // The larger ratio covers both sides: a 1080 x 2400 parent gives k = 1.25 and a picture of
    // 1350 x 2400, with 135 cut off left and right.
    float k = std::max(area.width / aspect.x, area.height / aspect.y);
    auto* rect = UIRect::Of(gameObject());
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {aspect.x * k, aspect.y * k};
}

float SharedUI::HomeOrthographicSize() { return kReference.y / 2 / Sprites::kPixelsPerUnit; }

void SharedUI::FrameForHome(Camera* camera) {
    if (!camera) return;
    camera->transform().localPosition = {0, 0, -10};
    camera->orthographicSize = HomeOrthographicSize();
    camera->backgroundColor = UIColors::Hex("#6c8ff0");
}

Camera* SharedUI::MainCamera() {
    // A kept camera comes back with its present framing; only a new one is framed for home.
    if (Camera* kept = KeptRoot<Camera>(kCameraName)) return kept;
    GameObject* object = GameObject::Create(kCameraName);
    object->tag = "MainCamera";
    auto* camera = object->AddComponent<Camera>();
    FrameForHome(camera);
    SceneManager::DontDestroyOnLoad(object);
    return camera;
}

GameObject* SharedUI::MainCanvas() {
    if (KeepCamvas* kept = KeptRoot<KeepCamvas>(kCanvasName))
        if (!kept->gameObject()->GetComponent<PlayScene>()) return kept->gameObject();
    GameObject* object = GameObject::Create(kCanvasName);
    object->AddComponent<Canvas>();
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->referenceResolution = kReference;
    scaler->FitByHeight();
    // Added after the Canvas, which KeepCamvas::Awake looks up on the same object.
    object->AddComponent<KeepCamvas>();
    return object;
}
