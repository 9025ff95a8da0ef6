// The desktop sound: the sound library is loaded and the device opened on a
// thread of its own after the first frame, frames go on meanwhile, and music
// asked for before the device is open starts once it is. SDL's "dummy" sound
// driver stands in for a sound card.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "TempFolder.h"
#include "WaitFor.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/sdl/SdlAudio.h"

namespace fs = std::filesystem;

namespace {
// Half a second of a quiet square wave, 16-bit stereo at 44100 Hz.
void WriteWav(const fs::path& file) {
    const uint32_t rate = 44100, frames = rate / 2, bytes = frames * 4;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
    out.write("fmt ", 4), u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
    out.write("data", 4), u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t v = (i / 50) % 2 ? 1000 : -1000;
        u16(uint16_t(v)), u16(uint16_t(v));
    }
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folder = MakeTempFolder("tapfall-audio");
        WriteWav(m_Folder / "Music.wav");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlAudio::Install(m_Folder.string());
        m_Audio = dynamic_cast<SdlAudio*>(&Audio::Get());
        ASSERT_NE(m_Audio, nullptr);
    }
    void TearDown() override {
        Audio::Set(nullptr);
        Engine::Reset();
        ::unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(m_Folder);
    }
    static void Frame() { Engine::Frame(1.f / 60); }

    fs::path m_Folder;
    SdlAudio* m_Audio = nullptr;
};
}  // namespace

TEST_F(SdlAudioTest, TheDeviceOpensAfterTheFirstFrameAndStartsTheMusicAskedForMeanwhile) {
    AudioClipRef music = m_Audio->LoadClip("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->length, 0.5f, 0.01f);

    Frame();
    EXPECT_FALSE(m_Audio->DeviceOpen()) << "nothing of the sound may delay the first frame";
    Frame();  // starts opening
    m_Audio->PlayMusic(music, true, 0.5f);
    ASSERT_TRUE(WaitFor([&] { return m_Audio->DeviceOpen(); }, Frame)) << "the dummy sound device never opened";
    EXPECT_TRUE(m_Audio->MusicPlaying()) << "the music asked for while the device opened was dropped";
    m_Audio->StopMusic();
    EXPECT_FALSE(m_Audio->MusicPlaying());

    // Effects play on the open device; one that cannot be read says so once.
    m_Audio->PlayOneShot(music, 1.f);
    EXPECT_EQ(m_Audio->LoadClip("NoSuchSound"), nullptr);
}

TEST_F(SdlAudioTest, QuittingWhileTheDeviceOpensWaitsForItAndClosesIt) {
    Frame();
    Frame();  // the opening is under way on its thread
    Audio::Set(nullptr);
    m_Audio = nullptr;
    // A second game in the same process opens it again from the start.
    SdlAudio::Install(m_Folder.string());
    auto* again = dynamic_cast<SdlAudio*>(&Audio::Get());
    ASSERT_NE(again, nullptr);
    std::string error;
    EXPECT_TRUE(again->OpenDevice(&error)) << error;
    EXPECT_TRUE(again->DeviceOpen());
}
