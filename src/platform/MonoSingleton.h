#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/GameObject.h"
#include "platform/Log.h"

// Base of the components that exist once for the whole run: the board, the
// global game object, the play scene, the goals panel, the UI and sound
// managers, the remote settings and the background manager.
//
//   class SoundManager : public MonoSingleton<SoundManager> {
//       void InitInstance() override;   // set-up of the one instance
//   };
//   SoundManager::Instance()->PlaySoundFx(SoundName::Star);
//
// The rules, the same for every such class:
//   - A T registers itself as the instance when it is created (added to its
//     object). Its InitInstance runs then, once, on the registered one only.
//   - Instance() asking before one exists creates an empty one on an object of
//     its own ("Temp Instance of T", or what T::MakeTemporaryInstance makes),
//     with the log line "No instance of T, a temporary one is created.", and
//     marks it isTemporaryInstance.
//   - A second T created while the instance exists logs "Another instance of
//     T is already exist! Destroying self..." and destroys its own object at
//     once; the first stays the instance. Only a temporary instance gives way:
//     the real one built later by the scene takes its place and the stand-in
//     is destroyed.
//   - When the instance is destroyed the class has none; the next T created
//     becomes the instance and is set up afresh.
//
// `Base` is the component class T builds on (the play scene is a canvas).
template <class T, class Base = Component>
class MonoSingleton : public Base {
public:
    // True for an instance that Instance() had to make because none existed.
    bool isTemporaryInstance = false;

    static T* Instance() {
        if (!s_Instance) {
            Log::Warning("No instance of " + TypeName() + ", a temporary one is created.");
            T* made = T::MakeTemporaryInstance();
            if (made && made == s_Instance) made->isTemporaryInstance = true;
            if (!s_Instance) Log::Error("Problem during the creation of " + TypeName());
        }
        return s_Instance;
    }
    // The instance when there is one, without creating any.
    static T* Existing() { return s_Instance; }
    static bool HasInstance() { return s_Instance != nullptr; }

    // The plain class name used in the log lines ("UIManager").
    static std::string TypeName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        auto colons = name.rfind("::");
        if (colons != std::string::npos) name = name.substr(colons + 2);
        return name;
    }

    // Registration happens here; derived classes put their creation-time
    // set-up in InitInstance instead.
    void Awake() final {
        T* self = static_cast<T*>(this);
        if (s_Instance && s_Instance != self) {
            if (!s_Instance->isTemporaryInstance) {
                Log::Error("Another instance of " + TypeName() + " is already exist! Destroying self...");
                // Deactivated now (it never updates), freed at the end of the frame.
                GameObject::Destroy(this->gameObject());
                return;
            }
            GameObject::Destroy(s_Instance->gameObject());
        }
        s_Instance = self;
        s_Registered = this;
        // The engine has a single scene, so surviving scene loads needs nothing here.
        self->InitInstance();
    }

    ~MonoSingleton() override {
        // By now the derived part is gone: compare addresses, never cast to T.
        if (s_Registered == this) {
            s_Instance = nullptr;
            s_Registered = nullptr;
        }
    }

protected:
    MonoSingleton() = default;

    // Set-up of the registered instance, run once when it is created.
    virtual void InitInstance() {}

    // The empty instance Instance() makes when there is none. A class hides
    // this with its own when an empty one needs more than a bare object.
    static T* MakeTemporaryInstance() {
        return GameObject::Create("Temp Instance of " + TypeName())->template AddComponent<T>();
    }

private:
    static inline T* s_Instance = nullptr;
    static inline const MonoSingleton* s_Registered = nullptr;  // s_Instance as this base
};
