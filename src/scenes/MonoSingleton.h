#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/GameObject.h"
#include "platform/Log.h"

// Base of the components that exist once for the whole run (the UI manager,
// the sound manager). `Instance()` finds the one in the scene, or makes a
// temporary one when there is none; a second copy created later destroys
// itself and the first stays the instance.
//
//   class SoundManager : public MonoSingleton<SoundManager> { void Init() override; ... };
//
// Derived classes put their set-up in Init (called once, when the instance is
// settled) rather than in Awake, which this base uses.
template <class T>
class MonoSingleton : public Component {
public:
    // True for an instance that Instance() had to make because the scene had none.
    bool isTemporaryInstance = false;

    static T* Instance() {
        if (!s_Instance) {
            s_Instance = GameObject::FindObjectOfType<T>();
            if (s_Instance && s_Instance->gameObject()->IsDestroyed()) s_Instance = nullptr;
            if (!s_Instance) {
                Log::Warning("No instance of " + TypeName() + ", a temporary one is created.");
                T* made = GameObject::Create("Temp Instance of " + TypeName())->template AddComponent<T>();
                s_Instance = made;
                if (s_Instance) s_Instance->isTemporaryInstance = true;
                if (!s_Instance) Log::Error("Problem during the creation of " + TypeName());
            }
            if (s_Instance && !s_Initialized) {
                s_Initialized = true;
                s_Instance->Init();
            }
        }
        return s_Instance;
    }
    // The instance when there is one, without searching or creating.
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

    // Set-up of the instance; runs once.
    virtual void Init() {}

    void Awake() final {
        T* self = static_cast<T*>(this);
        if (!s_Instance) {
            s_Instance = self;
        } else if (s_Instance != self) {
            Log::Error("Another instance of " + TypeName() + " is already exist! Destroying self...");
            // Deactivated now (it never updates), freed at the end of the frame.
            GameObject::Destroy(gameObject());
            return;
        }
        // The engine has a single scene, so surviving scene loads needs nothing here.
        if (!s_Initialized) {
            s_Initialized = true;
            self->Init();
        }
    }

    // The instance going away ends its run: the next one is initialised afresh.
    void OnDestroy() override {
        if (s_Instance == static_cast<T*>(this)) {
            s_Instance = nullptr;
            s_Initialized = false;
        }
    }

private:
    static inline T* s_Instance = nullptr;
    static inline bool s_Initialized = false;
};
