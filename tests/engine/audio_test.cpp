/*
 * Checks what the audio system sends out for music, the single effect loop and one-shots,
 * including mute, volume and pitch. Each test makes calls on the world's AudioSystem and compares
 * the lines from a recording backend, which hold the clip, pitch and audible volume of every
 * event. The last test covers the system's own event queue, which is kept apart from the recorder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  World world;
  // Bound to a part of world, which therefore has to be declared first.
  AudioSystem& audio = world.audio();
  std::shared_ptr<RecordingAudioBackend> rec = std::make_shared<RecordingAudioBackend>();

  AudioTest() { audio.SetBackend(rec); }

  // "channel action clip pitch volume" per event, for compact expectations.
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    // Draining empties the recorder, so each call returns what happened since the last one; a bare
    // Log() throws the setup events away.
    for (auto& e : rec->Drain()) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s %s %s %.2f %.2f", AudioChannelName(e.channel), AudioActionName(e.action),
                    e.clip.c_str(), e.pitch, e.volume);
      out.push_back(buf);
    }
    return out;
  }
};

using Lines = std::vector<std::string>;

TEST_F(AudioTest, OneShotsOverlapWithoutTouchingTheOtherChannels) {
  audio.PlayMusic("music");
  audio.PlayLoop("collectLoop");
  Log();
  audio.PlayOneShot("collectPop");
  audio.PlayOneShot("coin", 0.5f);
  audio.PlayOneShot("");  // no clip, no sound
  EXPECT_EQ(Log(), (Lines{"sfx playOneShot collectPop 1.00 1.00", "sfx playOneShot coin 1.00 0.50"}));
  // Two, not three: the call with no clip starts nothing, and the second sound does not cut off
  // the first.
  EXPECT_EQ(audio.sfx().oneShotCount(), 2);
  EXPECT_TRUE(audio.music().isPlaying());
  EXPECT_TRUE(audio.sfxLoop().isPlaying());
}

TEST_F(AudioTest, LoopChannelHoldsOneClipAndReturnsToPitchOne) {
  audio.PlayLoop("unlock_pop");
  audio.SetLoopPitch(1.5f);
  // Sends a stop that still carries the old pitch of 1.5, then a play at 1.00.
  audio.PlayLoop("collectLoop");  // replaces the first, at pitch 1 again
  audio.SetLoopPitch(2);
  audio.StopLoop();
  audio.SetLoopPitch(3);  // stopped: nothing to hear
  audio.StopLoop();       // already stopped
  EXPECT_EQ(Log(), (Lines{
                       "sfxLoop play unlock_pop 1.00 1.00",
                       "sfxLoop pitch unlock_pop 1.50 1.00",
                       "sfxLoop stop unlock_pop 1.50 1.00",
                       "sfxLoop play collectLoop 1.00 1.00",
                       "sfxLoop pitch collectLoop 2.00 1.00",
                       "sfxLoop stop collectLoop 2.00 1.00",
                   }));
  EXPECT_FALSE(audio.sfxLoop().isPlaying());
  // StopLoop put the pitch back to 1, and the 3 set while stopped was not kept.
  EXPECT_EQ(audio.sfxLoop().pitch(), 1.f);
}

TEST_F(AudioTest, MutedMusicKeepsPlayingSilently) {
  audio.PlayMusic("music");
  audio.SetMusicMuted(true);
  // The event reports the volume heard, 0.00 while muted, but 0.4 is remembered: unmuting brings
  // it back, and the next clip starts with it.
  audio.SetMusicVolume(0.4f);
  EXPECT_TRUE(audio.music().isPlaying());
  audio.SetMusicMuted(false);
  audio.PlayMusic("bossBattle");
  EXPECT_EQ(Log(), (Lines{
                       "music play music 1.00 1.00",
                       "music mute music 1.00 0.00",
                       "music volume music 1.00 0.00",
                       "music unmute music 1.00 0.40",
                       "music play bossBattle 1.00 0.40",
                   }));
  EXPECT_TRUE(audio.music().loop());
}

TEST_F(AudioTest, SfxMuteSilencesBothEffectChannelsButNotMusic) {
  audio.PlayMusic("music");
  audio.PlayLoop("underWater");
  Log();
  audio.SetSfxMuted(true);
  // A one-shot while muted leaves no event at all, but the loop below does start, at volume 0, so
  // that unmuting can make it heard.
  audio.PlayOneShot("sell");
  audio.PlayLoop("collectLoop");
  EXPECT_TRUE(audio.sfxMuted());
  EXPECT_FALSE(audio.musicMuted());
  // No clip is set on the sfx channel, so its name is blank and two spaces stand in a row.
  EXPECT_EQ(Log(), (Lines{
                       "sfx mute  1.00 0.00",
                       "sfxLoop mute underWater 1.00 0.00",
                       "sfxLoop stop underWater 1.00 0.00",
                       "sfxLoop play collectLoop 1.00 0.00",
                   }));
  audio.SetSfxMuted(false);
  audio.PlayOneShot("sell");
  EXPECT_EQ(Log(), (Lines{"sfx unmute  1.00 1.00", "sfxLoop unmute collectLoop 1.00 1.00",
                          "sfx playOneShot sell 1.00 1.00"}));
}

TEST_F(AudioTest, ShellQueueIsStampedDrainedAndBounded) {
  // Moves the clock off zero, so a stamp that was never filled in could not pass for 0.5.
  world.Frame(0.5f);
  audio.PlayOneShot("coin");
  ASSERT_EQ(audio.Events().size(), 1u);
  EXPECT_DOUBLE_EQ(audio.Events()[0].time, 0.5);
  // Channel and action are written as names, not as numbers.
  nlohmann::json j = audio.Events()[0];
  EXPECT_EQ(j["channel"], "sfx");
  EXPECT_EQ(j["action"], "playOneShot");
  EXPECT_EQ(j["clip"], "coin");
  // Events only looks at the queue, while DrainEvents takes its content and empties it.
  EXPECT_EQ(audio.DrainEvents().size(), 1u);
  EXPECT_TRUE(audio.Events().empty());

  // A shell that never reads: the queue stays bounded and keeps the newest.
  audio.SetBackend(nullptr);  // back to silence
  // Far more than the limit of 1024, so the oldest are dropped and c4999 stays last.
  for (int i = 0; i < 5000; ++i) audio.PlayOneShot("c" + std::to_string(i));
  EXPECT_LE(audio.Events().size(), 1024u);
  EXPECT_EQ(audio.Events().back().clip, "c4999");
  // The one event is the coin from before the switch; reading the system's queue did not touch the
  // recorder's.
  EXPECT_EQ(rec->Events().size(), 1u);  // the recorder no longer hears
}

}  // namespace
