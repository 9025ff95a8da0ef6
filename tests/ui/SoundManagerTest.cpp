/*
 * Checks which effect requests SoundManager lets through, at what volume, and how the start-up
 * tune hands over to the music. The fixture installs a headless audio player whose record the
 * tests read, and time moves only when a test runs engine frames. Clip lengths, stored volumes and
 * a hand-made sound table have to be in place before the first frame, because that is when the
 * manager starts. Tests that look at requests from the manager's side add a SoundCapture before
 * making them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Time.h"
#include "progress/KeyString.h"
#include "ui/SoundManager.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Set(nullptr);
        auto a = std::make_unique<HeadlessAudio>();
        // The raw pointer has to be taken before the move, since Audio owns the player from then
        // on and the tests only look into it.
        audio = a.get();
        Audio::Set(std::move(a));
    }
    void TearDown() override {
        // The scene goes first, while the audio player its components may use is still installed.
        Engine::Reset();
        Audio::Set(nullptr);
    }
    // A manager as the scene has it, started.
    SoundManager* Start() {
        SoundManager* s = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        // One frame lets the manager run its start, so whatever it reads there must be set before
        // this method is called.
        Engine::Frame();
        return s;
    }
    int Count(const std::string& clip) const {
        int n = 0;
        // The comparison adds 1 or 0. The list keeps effects that have already ended, so this
        // counts starts and not what is sounding now.
        for (auto& e : audio->effects) n += e.clip == clip;
        return n;
    }

    HeadlessAudio* audio = nullptr;
};

TEST_F(SoundManagerTest, ASecondWinWhileTheFirstSoundsIsDropped) {
    // Two seconds are 120 frames at 60 a second. The second request comes at frame 30 and is
    // dropped; the third comes at 30 + 95 = 125, after the clip has ended, and sounds.
    audio->lengths = {{"Win", 2.0f}};
    SoundManager* s = Start();
    s->PlaySoundFx(SoundName::Win);
    Engine::RunFrames(30);  // half a second
    s->PlaySoundFx(SoundName::Win);
    EXPECT_EQ(Count("Win"), 1);
    Engine::RunFrames(95);  // the clip is over
    s->PlaySoundFx(SoundName::Win);
    EXPECT_EQ(Count("Win"), 2);
}

TEST_F(SoundManagerTest, TenCollectsInOneFrameAllSound) {
    SoundManager* s = Start();
    // Records the names the manager really plays, independently of the audio player's own list, so
    // both sides can be compared.
    SoundCapture played;
    for (int i = 0; i < 10; ++i) s->PlaySoundFx(SoundName::Collect);
    EXPECT_EQ(Count("Collect"), 10);
    EXPECT_EQ(played.played, std::vector<SoundName>(10, SoundName::Collect));
}

// Every name requested twice at once: the frequent ones overlap, the rest sound once.
TEST_F(SoundManagerTest, OnlyTheFrequentEffectsMayOverlapThemselves) {
    SoundManager* s = Start();
    const std::vector<SoundName> overlapping = {SoundName::VH,      SoundName::Bomb, SoundName::Lighting,
                                                SoundName::Collect, SoundName::Star, SoundName::NoMatch,
                                                SoundName::VH_BOMB};
    // No frame runs inside the loop, so earlier sounds are still playing when the next name is
    // asked for. The expected count of 1 or 2 therefore also shows that one name does not block
    // another.
    for (int i = 0; i < kSoundNameCount; ++i) {
        SoundName sn = SoundName(i);
        SCOPED_TRACE(ToString(sn));
        s->PlaySoundFx(sn);
        s->PlaySoundFx(sn);
        bool overlaps = std::find(overlapping.begin(), overlapping.end(), sn) != overlapping.end();
        EXPECT_EQ(Count(ToString(sn)), overlaps ? 2 : 1);
    }
}

TEST_F(SoundManagerTest, TheFirstEntryOfANameWinsEvenWithoutAClip) {
    SoundManager* s = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    AudioClipRef loud = audio->LoadClip("Loud");
    AudioClipRef soft = audio->LoadClip("Soft");
    // The table is filled before the first frame, which is why Start() is not used here. Win finds
    // its first entry, which has no clip, and stays silent instead of falling through to "Loud".
    // Lose plays "Soft" at its entry's 0.5, so exactly one effect is recorded.
    s->m_ListSound = {
        SoundModel{"first win", SoundName::Win, nullptr, 1},
        SoundModel{"second win", SoundName::Win, loud, 1},
        SoundModel{"first lose", SoundName::Lose, soft, 0.5f},
        SoundModel{"second lose", SoundName::Lose, loud, 1},
    };
    Engine::Frame();
    EXPECT_EQ(s->GetClip(SoundName::Win), nullptr);
    s->PlaySoundFx(SoundName::Win);
    s->PlaySoundFx(SoundName::Lose);
    s->PlaySoundFx(SoundName::Bomb);  // no entry at all
    ASSERT_EQ(audio->effects.size(), 1u);
    EXPECT_EQ(audio->effects[0].clip, "Soft");
    EXPECT_FLOAT_EQ(audio->effects[0].volume, 0.5f);
}

TEST_F(SoundManagerTest, TheMusicSliderSetsThePlayingVolumeWithoutTheMusicFactor) {
    SoundManager* s = Start();
    // 542 frames take the scene just past the nine seconds after which the music replaces the
    // start-up tune.
    Engine::RunFrames(9 * 60 + 2);
    ASSERT_EQ(audio->music, "BGMusic");
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.5f);
    s->SettingMusic(0.8f);
    // The slider value reaches the player as it is, 0.8, while starting the music multiplies it by
    // 0.5: 1 gives the 0.5 above and 0.8 gives the 0.4 below.
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.8f);
    // The default of -1 cannot be a volume, so a missing key would show up here.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(KeyString::KEY_SETTING_MUSIC, -1), 0.8f);
    // The next start of the music applies the factor again.
    s->PlayBGMusic();
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.4f);
}

TEST_F(SoundManagerTest, EffectsAreStartedAtTheEffectsVolumeEvenZero) {
    SoundManager* s = Start();
    s->SettingSound(0);
    s->PlaySoundFx(SoundName::CandyBreak);
    s->SettingSound(0.25f);
    s->PlaySoundFx(SoundName::Bomb);
    // An effect at volume 0 is still started and recorded, so muting does not drop requests. Each
    // effect keeps the volume that held when it began.
    ASSERT_EQ(audio->effects.size(), 2u);
    EXPECT_FLOAT_EQ(audio->effects[0].volume, 0);
    EXPECT_FLOAT_EQ(audio->effects[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(KeyString::KEY_SETTING_SOUND, -1), 0.25f);
}

TEST_F(SoundManagerTest, StoredVolumesApplyFromTheStartAndTheTuneLeadsIntoTheMusic) {
    PlayerPrefs::SetFloat(KeyString::KEY_SETTING_MUSIC, 0.6f);
    PlayerPrefs::SetFloat(KeyString::KEY_SETTING_SOUND, 0.3f);
    SoundManager* s = Start();
    EXPECT_FLOAT_EQ(s->GetMusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(s->GetSoundVolume(), 0.3f);
    EXPECT_EQ(audio->music, "StartUp");
    EXPECT_FALSE(audio->musicLoop);
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.6f);
    // About 534 frames stop just short of nine seconds, and the 12 that follow pass it. The music
    // then starts looped at 0.6 * 0.5 = 0.3, while the tune before it played once at the full 0.6.
    Engine::RunFrames(int(8.9f * 60));
    EXPECT_EQ(audio->music, "StartUp");
    Engine::RunFrames(12);
    EXPECT_EQ(audio->music, "BGMusic");
    EXPECT_TRUE(audio->musicLoop);
    EXPECT_FLOAT_EQ(audio->musicVolume, 0.3f);
}

TEST_F(SoundManagerTest, MissingClipsAndPlayersAreSilent) {
    audio->defaultLength = 0;  // the sounds folder is empty
    // A length given by name overrides the default of 0, so Win is the one clip that can be found.
    audio->lengths = {{"Win", 1.0f}};
    SoundManager* s = Start();
    EXPECT_EQ(s->m_BGMusic, nullptr);
    EXPECT_EQ(audio->music, "");
    SoundCapture played;
    s->PlaySoundFx(SoundName::Lose);
    s->PlaySoundFx(SoundName::Win);
    s->source = nullptr;  // no effects player
    s->PlaySoundFx(SoundName::Collect);
    s->sourceBG = nullptr;
    s->SettingMusic(0.1f);
    s->PlayBGMusic();
    // The capture lists only what was played: Lose had no clip and Collect no player, so neither
    // appears. The calls without a music player only have to return.
    EXPECT_EQ(played.Names(), std::vector<std::string>{"Win"});
    EXPECT_EQ(audio->effects.size(), 1u);
}

TEST_F(SoundManagerTest, TheSoundTableIsBuiltFromTheNamesAndTheDuplicateDestroysItself) {
    SoundManager* s = Start();
    // Stops the test on a wrong size, because the loop below indexes the table by sound number.
    ASSERT_EQ(int(s->m_ListSound.size()), kSoundNameCount);
    for (int i = 0; i < kSoundNameCount; ++i) {
        EXPECT_EQ(s->m_ListSound[size_t(i)].soundName, SoundName(i));
        ASSERT_NE(s->m_ListSound[size_t(i)].clip, nullptr);
        EXPECT_EQ(s->m_ListSound[size_t(i)].clip->name, ToString(SoundName(i)));
    }
    GameObject* second = GameObject::Create("SoundManager");
    second->AddComponent<SoundManager>();
    // The duplicate removes itself when it starts, so a frame has to pass before the roots are
    // counted.
    Engine::Frame();
    EXPECT_EQ(SoundManager::Instance(), s);
    int named = 0;
    for (auto& root : GameObject::Roots()) named += root->name == "SoundManager";
    EXPECT_EQ(named, 1);
}

}  // namespace
