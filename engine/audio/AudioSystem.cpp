/*
 * Turns changes to three sound sources into a stream of AudioEvents. Each source holds its own
 * clip, volume, pitch and flags and builds the events; AudioSystem::Emit stamps them with the
 * time, passes them to the backend at once and also queues them for DrainEvents. Backend and queue
 * get the same events, so whoever plays from both would play them twice.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace eng {
namespace {
constexpr size_t kMaxPending = 1024;
}

const char* AudioChannelName(AudioChannel channel) {
  switch (channel) {
    case AudioChannel::Music: return "music";
    case AudioChannel::Sfx: return "sfx";
    case AudioChannel::SfxLoop: return "sfxLoop";
  }
  return "?";
}

const char* AudioActionName(AudioAction action) {
  switch (action) {
    case AudioAction::Play: return "play";
    case AudioAction::PlayOneShot: return "playOneShot";
    case AudioAction::Stop: return "stop";
    case AudioAction::Volume: return "volume";
    case AudioAction::Pitch: return "pitch";
    case AudioAction::Mute: return "mute";
    case AudioAction::Unmute: return "unmute";
  }
  return "?";
}

void to_json(nlohmann::json& j, const AudioEvent& e) {
  j = nlohmann::json{{"time", e.time},   {"channel", AudioChannelName(e.channel)}, {"clip", e.clip},
                     {"action", AudioActionName(e.action)}, {"pitch", e.pitch}, {"volume", e.volume}};
}

std::vector<AudioEvent> RecordingAudioBackend::Drain() {
  std::vector<AudioEvent> out;
  out.swap(events_);
  return out;
}

// ---------------------------------------------------------------- source

void AudioSource::Emit(AudioAction action, const std::string& clip, float volume) {
  AudioEvent e;
  e.channel = channel_;
  e.clip = clip;
  e.action = action;
  e.pitch = pitch_;
  e.volume = volume;
  system_.Emit(std::move(e));
}

void AudioSource::SetVolume(float volume) {
  // Clamped before the comparison, so asking for 1.5 at full volume makes no event.
  volume = Clamp01(volume);
  if (volume == volume_) return;
  volume_ = volume;
  // While stopped the new value is just stored; the next Play carries it.
  if (playing_) Emit(AudioAction::Volume, clip_, audibleVolume());
}

void AudioSource::SetPitch(float pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  if (playing_) Emit(AudioAction::Pitch, clip_, audibleVolume());
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  // Sent even when nothing is playing, because one-shots never set playing_ and the effect channel
  // must still report its muting.
  Emit(mute ? AudioAction::Mute : AudioAction::Unmute, clip_, audibleVolume());
}

// Calling it during playback sends another Play, which starts the clip again.
void AudioSource::Play() {
  if (clip_.empty()) return;
  playing_ = true;
  Emit(AudioAction::Play, clip_, audibleVolume());
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  Emit(AudioAction::Stop, clip_, audibleVolume());
}

// A one-shot during mute is dropped, not kept for later, and isn't counted. Volume 0.5 with scale
// 0.5 goes out as 0.25.
void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
  if (clip.empty() || mute_) return;
  ++oneShots_;
  Emit(AudioAction::PlayOneShot, clip, volume_ * Clamp01(volumeScale));
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem()
    : backend_(std::make_shared<SilentAudioBackend>()),
      music_(*this, AudioChannel::Music, true),
      sfx_(*this, AudioChannel::Sfx, false),
      sfxLoop_(*this, AudioChannel::SfxLoop, true) {}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  // Null becomes the silent backend, so Emit can use backend_ without a check.
  backend_ = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
}

void AudioSystem::PlayMusic(const std::string& clip, bool loop) {
  music_.SetClip(clip);
  music_.SetLoop(loop);
  music_.Play();
}

void AudioSystem::PlayLoop(const std::string& clip) {
  // Stopped before the clip changes, so the Stop event names the old clip and the pitch reset
  // makes no event.
  sfxLoop_.Stop();
  sfxLoop_.SetClip(clip);
  sfxLoop_.SetPitch(1);
  sfxLoop_.Play();
}

void AudioSystem::StopLoop() {
  // Stopped first, so putting the pitch back makes no event of its own.
  sfxLoop_.Stop();
  sfxLoop_.SetPitch(1);
}

void AudioSystem::SetSfxMuted(bool muted) {
  sfx_.SetMute(muted);
  sfxLoop_.SetMute(muted);
}

void AudioSystem::Emit(AudioEvent event) {
  event.time = World::HasCurrent() ? World::Current().time.unscaledTime : 0;
  // The backend comes first, since the event is moved into the queue below.
  backend_->OnEvent(event);
  // At 1024 events the oldest 256 go together, so the costly shift of the vector happens once in
  // 256 events and not for each one.
  if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin(), pending_.begin() + kMaxPending / 4);
  pending_.push_back(std::move(event));
}

std::vector<AudioEvent> AudioSystem::DrainEvents() {
  std::vector<AudioEvent> out;
  out.swap(pending_);
  return out;
}

}  // namespace eng
