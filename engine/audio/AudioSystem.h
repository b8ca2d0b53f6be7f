#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class AudioSystem;

// The three channels of the game: one music clip, overlapping one-shot effects, one looping effect.
enum class AudioChannel { Music, Sfx, SfxLoop };
enum class AudioAction { Play, PlayOneShot, Stop, Volume, Pitch, Mute, Unmute };
const char* AudioChannelName(AudioChannel channel);
const char* AudioActionName(AudioAction action);

// What the player should hear change. `volume` is the audible volume (0 while muted); `time` is
// real seconds since start.
struct AudioEvent {
  double time = 0;
  AudioChannel channel = AudioChannel::Sfx;
  std::string clip;
  AudioAction action = AudioAction::Play;
  float pitch = 1;
  float volume = 1;
};
void to_json(nlohmann::json& j, const AudioEvent& e);

// Where the sound goes: silent in headless runs, recording in tests, the browser's own later.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void OnEvent(const AudioEvent& event) = 0;
};

class SilentAudioBackend final : public AudioBackend {
 public:
  void OnEvent(const AudioEvent&) override {}
};

class RecordingAudioBackend final : public AudioBackend {
 public:
  void OnEvent(const AudioEvent& event) override { events_.push_back(event); }
  const std::vector<AudioEvent>& Events() const { return events_; }
  std::vector<AudioEvent> Drain();
  void Clear() { events_.clear(); }

 private:
  std::vector<AudioEvent> events_;
};

// One channel's state. The music and loop sources play one clip at a time; the effect source only
// fires one-shots, which overlap and are not tracked once started.
class AudioSource {
 public:
  AudioSource(AudioSystem& system, AudioChannel channel, bool loop) : system_(system), channel_(channel), loop_(loop) {}
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  AudioChannel channel() const { return channel_; }
  const std::string& clip() const { return clip_; }
  void SetClip(std::string clip) { clip_ = std::move(clip); }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool mute() const { return mute_; }
  // A muted source keeps playing, silently, so unmuting brings it back where it would be.
  void SetMute(bool mute);
  bool isPlaying() const { return playing_; }
  float audibleVolume() const { return mute_ ? 0.f : volume_; }

  // Plays the source's clip from the start (nothing without a clip).
  void Play();
  void Stop();
  // Fires a clip once over whatever is playing; silent sources skip it.
  void PlayOneShot(const std::string& clip, float volumeScale = 1);
  int oneShotCount() const { return oneShots_; }

 private:
  void Emit(AudioAction action, const std::string& clip, float volume);

  AudioSystem& system_;
  AudioChannel channel_;
  std::string clip_;
  bool loop_;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  bool playing_ = false;
  int oneShots_ = 0;
};

// The game's sound: three sources, the mute flags, and the events the shells play.
class AudioSystem {
 public:
  AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void SetBackend(std::shared_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  AudioSource& music() { return music_; }
  AudioSource& sfx() { return sfx_; }
  AudioSource& sfxLoop() { return sfxLoop_; }

  void PlayMusic(const std::string& clip, bool loop = true);
  void StopMusic() { music_.Stop(); }
  void SetMusicVolume(float volume) { music_.SetVolume(volume); }
  void PlayOneShot(const std::string& clip, float volume = 1) { sfx_.PlayOneShot(clip, volume); }
  // The loop source takes the clip and starts at pitch 1.
  void PlayLoop(const std::string& clip);
  void SetLoopPitch(float pitch) { sfxLoop_.SetPitch(pitch); }
  // Stops the loop and puts its pitch back to 1.
  void StopLoop();

  void SetMusicMuted(bool muted) { music_.SetMute(muted); }
  bool musicMuted() const { return music_.mute(); }
  // Mutes both effect sources.
  void SetSfxMuted(bool muted);
  bool sfxMuted() const { return sfx_.mute(); }

  // Events since the last drain, for the shell to play; the oldest are dropped past a bound, so a
  // shell that never reads costs nothing.
  const std::vector<AudioEvent>& Events() const { return pending_; }
  std::vector<AudioEvent> DrainEvents();

  // Used by the sources.
  void Emit(AudioEvent event);

 private:
  std::shared_ptr<AudioBackend> backend_;
  AudioSource music_;
  AudioSource sfx_;
  AudioSource sfxLoop_;
  std::vector<AudioEvent> pending_;
};

}  // namespace eng
