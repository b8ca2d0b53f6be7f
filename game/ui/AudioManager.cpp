#include "game/ui/AudioManager.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Preferences.h"
#include "game/seams/PreferenceKeys.h"

namespace {
eng::AudioSystem& Channels(eng::Component& c) { return c.gameObject().world().audio(); }
// Absent preferences count as on, as on the first open of the game.
bool On(const char* key) { return eng::Preferences::GetInt(key, 1) != 0; }
}  // namespace

void AudioManager::OnSingletonCreated() { gameObject().world().services().Provide<GameAudio>(*this); }

eng::AudioSource& AudioManager::musicSource() { return Channels(*this).music(); }
eng::AudioSource& AudioManager::sfxSource() { return Channels(*this).sfx(); }
eng::AudioSource& AudioManager::sfxLoopSource() { return Channels(*this).sfxLoop(); }

void AudioManager::Start() {
  if (discarded()) return;
  musicSource().SetClip(music);
  ApplyPreferences();
  PlayMusic(music);
}

void AudioManager::Update() {
  if (discarded()) return;
  // The preferences may be switched from outside the game's own panel (the page, a tool).
  if (gameObject().world().time.frameCount % 30 == 0) ApplyPreferences();
}

void AudioManager::ApplyPreferences() {
  int musicOn = On(PreferenceKeys::MUSIC), sfxOn = On(PreferenceKeys::SFX);
  if (musicOn != lastMusicPref_) {
    lastMusicPref_ = musicOn;
    musicSource().SetMute(!musicOn);
  }
  if (sfxOn != lastSfxPref_) {
    lastSfxPref_ = sfxOn;
    Channels(*this).SetSfxMuted(!sfxOn);
  }
}

void AudioManager::PlayMusic(const std::string& clip) {
  auto& source = musicSource();
  if (source.clip() == clip && source.isPlaying()) return;
  source.SetClip(clip);
  source.SetLoop(true);
  source.Play();
}

void AudioManager::SetMusicOn(bool on) {
  eng::Preferences::SetInt(PreferenceKeys::MUSIC, on ? 1 : 0);
  ApplyPreferences();
}

void AudioManager::SetSfxOn(bool on) {
  eng::Preferences::SetInt(PreferenceKeys::SFX, on ? 1 : 0);
  ApplyPreferences();
}

void AudioManager::SfxPlayOneShot(const std::string& clip) { sfxSource().PlayOneShot(clip); }

void AudioManager::SfxPlayRandom(const std::vector<std::string>& clips) {
  if (!clips.empty()) SfxPlayOneShot(PickClip(clips));
}

void AudioManager::SfxLoopPlay(const std::string& clip) {
  // A new loop starts at pitch 1 and does not inherit a ramp.
  if (ramp_) StopSequence(ramp_);
  ramp_ = 0;
  Channels(*this).PlayLoop(clip);
}

void AudioManager::SfxLoopStop() {
  if (ramp_) StopSequence(ramp_);
  ramp_ = 0;
  Channels(*this).StopLoop();
}

void AudioManager::SfxLoopPlusPitch() {
  if (ramp_) StopSequence(ramp_);
  ramp_ = StartSequence(PitchRamp());
}

eng::Sequence AudioManager::PitchRamp() {
  // Sums of 0.1 drift; a pitch within rounding of a tenth is taken as that tenth, so twenty steps
  // from pitch 1 end on 3.0 instead of a hair below it and a twenty-first step.
  constexpr float kRounding = 1e-4f;
  while (sfxLoopSource().pitch() < kTopPitch - kRounding) {
    float p = sfxLoopSource().pitch() + kPitchStep;
    float tenth = std::round(p * 10) / 10;
    sfxLoopSource().SetPitch(std::fabs(p - tenth) < kRounding ? tenth : p);
    co_await eng::Wait(plusPitchDelayTime);
    co_await eng::NextFrame();
  }
  ramp_ = 0;
}

void AudioManager::PlaySfx(const std::string& clip) { PlaySfxRandom(clip); }

void AudioManager::PlaySfxRandom(const std::string& clip) {
  auto list = lists.find(clip);
  if (list != lists.end())
    SfxPlayRandom(list->second);
  else
    SfxPlayOneShot(clip);
}
