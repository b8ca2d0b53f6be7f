// The audio manager: clip lists, the loop channel's pitch ramp, music and the preferences.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/ui/AudioManager.h"

namespace {
struct AudioManagerTest : ::testing::Test {
  eng::World world;
  std::shared_ptr<eng::RecordingAudioBackend> rec = std::make_shared<eng::RecordingAudioBackend>();
  AudioManager* audio = nullptr;
  void SetUp() override {
    eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
    world.audio().SetBackend(rec);
    audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
    world.Frame(1.0f / 60);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
  }
  float Pitch() { return audio->sfxLoopSource().pitch(); }
};
}  // namespace

TEST_F(AudioManagerTest, ThePitchRampClimbsByTenthsToThreeInTwentyStepsAndStops) {
  audio->SfxLoopPlay("unlock_pop");
  EXPECT_EQ(Pitch(), 1.0f);
  audio->SfxLoopPlusPitch();
  EXPECT_FLOAT_EQ(Pitch(), 1.1f);  // the first step is at once
  int steps = 1;
  float last = Pitch();
  for (int frame = 0; frame < 600 && audio->pitchRampRunning(); ++frame) {
    Frames(1);
    if (Pitch() != last) {
      ++steps;
      EXPECT_NEAR(Pitch() - last, 0.1f, 1e-4f);
      last = Pitch();
    }
  }
  EXPECT_EQ(steps, 20);
  EXPECT_NEAR(Pitch(), 3.0f, 1e-5f);
  Frames(60);
  EXPECT_NEAR(Pitch(), 3.0f, 1e-5f);  // and no further

  // Each step waits 0.1 s and one more frame: seven frames at 60 per second.
  audio->SfxLoopPlay("unlock_pop");
  audio->SfxLoopPlusPitch();
  Frames(7 * 5);
  EXPECT_NEAR(Pitch(), 1.6f, 1e-4f);
  // A stop puts the pitch back to 1 and ends the ramp; so does a new loop.
  audio->SfxLoopStop();
  EXPECT_EQ(Pitch(), 1.0f);
  EXPECT_FALSE(audio->pitchRampRunning());
  EXPECT_FALSE(audio->sfxLoopSource().isPlaying());
  Frames(30);
  EXPECT_EQ(Pitch(), 1.0f);
  audio->SfxLoopPlay("unlock_pop");
  audio->SfxLoopPlusPitch();
  Frames(14);
  audio->SfxLoopPlay("collectLoop");
  Frames(30);
  EXPECT_EQ(Pitch(), 1.0f);
  EXPECT_EQ(audio->sfxLoopSource().clip(), "collectLoop");
}

TEST_F(AudioManagerTest, AListPlaysOneOfItsEntriesEachEquallyLikelyAndASingleClipAsNamed) {
  rec->Clear();
  std::map<std::string, int> heard;
  for (int i = 0; i < 3000; ++i) Sounds().PlaySfxRandom("shot");
  Sounds().PlaySfx("coin");
  for (auto& e : rec->Drain()) ++heard[e.clip];
  ASSERT_EQ(heard.size(), 4u);
  for (const char* clip : {"shot1", "shot2", "shot3"}) EXPECT_NEAR(heard[clip], 1000, 150) << clip;
  EXPECT_EQ(heard["coin"], 1);
}

TEST_F(AudioManagerTest, MusicPlaysFromTheStartAndThePreferencesMuteAndUnmuteTheChannels) {
  EXPECT_EQ(audio->musicSource().clip(), "music");
  EXPECT_TRUE(audio->musicSource().isPlaying());
  EXPECT_FALSE(audio->musicSource().mute());

  audio->SetMusicOn(false);
  EXPECT_EQ(eng::Preferences::GetInt("Music", 1), 0);
  EXPECT_TRUE(audio->musicSource().mute());
  EXPECT_FALSE(audio->sfxSource().mute());
  // Written from outside (the page's switch, a tool): followed within half a second.
  eng::Preferences::SetInt("Music", 1);
  eng::Preferences::SetInt("Sfx", 0);
  Frames(30);
  EXPECT_FALSE(audio->musicSource().mute());
  EXPECT_TRUE(audio->sfxSource().mute());
  EXPECT_TRUE(audio->sfxLoopSource().mute());
  audio->SetSfxOn(true);
  EXPECT_FALSE(audio->sfxLoopSource().mute());

  audio->PlayMusic("bossBattle");
  EXPECT_EQ(audio->musicSource().clip(), "bossBattle");
  EXPECT_TRUE(audio->musicSource().isPlaying());
}

// A run that starts with music switched off starts it muted.
TEST(AudioManagerStart, MusicOffInThePreferencesStartsMuted) {
  eng::Preferences::SetBackend(std::make_shared<eng::MemoryPreferences>());
  eng::Preferences::SetInt("Music", 0);
  eng::World world;
  auto* audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
  world.Frame(1.0f / 60);
  EXPECT_TRUE(audio->musicSource().mute());
  EXPECT_EQ(audio->musicSource().audibleVolume(), 0.f);
}
