#pragma once
// The one implementation of an interface that a lower layer owns and an upper
// layer provides: the board asks for its sounds and its popups this way, the
// level loader for the level archive. The provider registers itself when it is
// created and unregisters when it goes; the owner of the interface asks Get()
// and does without when nothing is registered.
//
//   class SoundSink : public RegisteredInterface<SoundSink> { ... };
//   SoundSink::Set(this);                       // the sound manager, when created
//   if (SoundSink* s = SoundSink::Get()) ...    // the board
//
// Where the owner cannot do without (the goals must still count), the upper
// layer also leaves a fallback that makes a provider on demand, and the owner
// asks GetOrMake().
template <class Interface>
class RegisteredInterface {
public:
    // The registered implementation, or nullptr.
    static Interface* Get() { return s_Current; }
    // Registers `provider` (nullptr: none); the last one registered is used.
    static void Set(Interface* provider) { s_Current = provider; }
    // Forgets `provider` if it is the registered one.
    static void Unset(const Interface* provider) {
        if (s_Current == provider) s_Current = nullptr;
    }
    // The registered implementation; with none, the fallback is asked to make
    // and register one first. nullptr when there is neither.
    static Interface* GetOrMake() {
        if (!s_Current && s_Make) s_Make();
        return s_Current;
    }
    // The maker GetOrMake asks when nothing is registered (nullptr: none).
    static void SetFallback(Interface* (*make)()) { s_Make = make; }

protected:
    RegisteredInterface() = default;
    ~RegisteredInterface() = default;

private:
    static inline Interface* s_Current = nullptr;
    static inline Interface* (*s_Make)() = nullptr;
};
