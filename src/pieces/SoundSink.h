#pragma once
// Where the board and its pieces send their sound effects. The game's sound
// manager plays them; it registers itself here when it is created and leaves
// when it goes. With no one registered (a bare board in a tool or a test) the
// board plays silently.
//
//   SoundSink::Play(SoundName::Bomb);
#include "pieces/SoundName.h"
#include "platform/RegisteredInterface.h"

class SoundSink : public RegisteredInterface<SoundSink> {
public:
    virtual ~SoundSink() = default;

    virtual void PlaySoundFx(SoundName name) = 0;
    // The effects volume, 0-1 (effects that sound on their own follow it).
    virtual float GetSoundVolume() const = 0;

    // Plays through the registered sink; nothing when there is none.
    static void Play(SoundName name) {
        if (SoundSink* sink = Get()) sink->PlaySoundFx(name);
    }
    // The effects volume, or full volume when no one plays the sounds.
    static float Volume() { return Get() ? Get()->GetSoundVolume() : 1.f; }
};
