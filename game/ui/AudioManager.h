#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "game/core/Singleton.h"
#include "game/seams/GameAudio.h"

namespace eng {
class AudioSource;
}

// The game's sound for the whole run: the three channels, the clip catalogue (single clips and
// lists that are picked from at random), the rising pitch of the loop channel, and the music
// following the "Music" and "Sfx" preferences. Serves the GameAudio seam.
class AudioManager : public SingletonBindAlive<AudioManager>, public GameAudio {
 public:
  static constexpr float kTopPitch = 3.0f;
  static constexpr float kPitchStep = 0.1f;
  double plusPitchDelayTime = 0.1;

  // Designer-set clip names; a list is played one entry at a time, each equally likely.
  std::string music = "music", bossBattle = "bossBattle";
  std::map<std::string, std::vector<std::string>> lists = DefaultClipLists();

  eng::AudioSource& musicSource();
  eng::AudioSource& sfxSource();
  eng::AudioSource& sfxLoopSource();

  void SfxPlayOneShot(const std::string& clip);
  void SfxPlayRandom(const std::vector<std::string>& clips);
  void SfxLoopPlay(const std::string& clip);
  void SfxLoopStop();
  void SfxLoopPlusPitch();
  bool pitchRampRunning() const { return ramp_ != 0; }

  // The music's clip (the play scene's or the boss fight's), started unless the preference mutes it.
  void PlayMusic(const std::string& clip);
  // The preferences' switches, written through and applied at once.
  void SetMusicOn(bool on);
  void SetSfxOn(bool on);

  // GameAudio: clips by name; a list's name plays one of its entries.
  void PlaySfx(const std::string& clip) override;
  void PlaySfxRandom(const std::string& clip) override;
  void PlayLoop(const std::string& clip) override { SfxLoopPlay(clip); }
  void StopLoop() override { SfxLoopStop(); }

  void Start() override;
  void Update() override;

 protected:
  void OnSingletonCreated() override;

 private:
  eng::Sequence PitchRamp();
  void ApplyPreferences();
  eng::SequenceId ramp_ = 0;
  int lastMusicPref_ = -1, lastSfxPref_ = -1;
};
