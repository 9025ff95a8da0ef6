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

protected:
    RegisteredInterface() = default;
    ~RegisteredInterface() = default;

private:
    static inline Interface* s_Current = nullptr;
};
