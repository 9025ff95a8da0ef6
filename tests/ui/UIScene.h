#pragma once
// A small play-scene stand-in for the UI tests: the two managers, headless
// audio that records what sounds, and a canvas with whichever popups a test asks for.
#include <map>
#include <memory>
#include <vector>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "ui/SoundManager.h"
#include "ui/UICanvas.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

struct UIScene {
    HeadlessAudio* audio = nullptr;
    UIManager* ui = nullptr;
    SoundManager* sound = nullptr;
    GameObject* canvasObject = nullptr;
    UICanvas* canvas = nullptr;
    std::map<PopupName, UIPopup*> popups;

    UIScene() {
        PlayerPrefs::Set(nullptr);
        auto a = std::make_unique<HeadlessAudio>();
        audio = a.get();
        Audio::Set(std::move(a));
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<UICanvas>();
    }
    ~UIScene() { Engine::Reset(); }

    // A popup as a scene has it: an inactive direct child of the canvas, with
    // the stock open/close animations unless `animated` is false.
    UIPopup* AddPopup(PopupName name, bool animated = true) {
        GameObject* go = GameObject::Create(ToString(name), canvasObject);
        go->SetActive(false);
        if (animated) go->AddComponent<Animator>()->SetController(UIPopup::DefaultAnimationSet());
        UIPopup* popup = go->AddComponent<UIPopup>();
        popup->m_PopUpName = name;
        popups[name] = popup;
        return popup;
    }
    // Popups first, then the canvas registers (as the play scene does).
    void Register() {
        canvas->Init();
        Engine::Frame();  // the managers start
    }

    std::vector<PopupName> Open() const {
        std::vector<PopupName> names;
        for (UIPopup* p : canvas->m_ListPopupOpening) names.push_back(p->m_PopUpName);
        return names;
    }
    bool Active(PopupName name) const { return popups.at(name)->gameObject()->activeSelf(); }

    // The back key pressed and released, then time for the animations to end.
    void PressBack() {
        Input::FeedKey(KeyCode::Escape, true);
        Input::FeedKey(KeyCode::Escape, false);
        Engine::RunFrames(2);
        Settle();
    }
    void Settle() { Engine::RunFrames(60); }
};
