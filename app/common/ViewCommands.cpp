/*
 * Reports what the camera rig outputs and what the audio system is playing, as two commands whose
 * answers are built from small JSON helpers. Reading the view only queries the rig, while reading
 * audio also takes the waiting sound events unless the caller asks to peek.
 */
#include "app/common/ViewCommands.h"

#include <nlohmann/json.hpp>

#include "app/common/Session.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRig.h"

using nlohmann::json;

namespace {
json Pose(const eng::CameraPose& p) {
  return {{"position", json::array({p.position.x, p.position.y, p.position.z})},
          {"rotation", json::array({p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})},
          {"fieldOfView", p.fieldOfView}};
}

// The volume reported is the source's audibleVolume().
json Channel(const eng::AudioSource& s) {
  return {{"clip", s.clip()}, {"playing", s.isPlaying()}, {"pitch", s.pitch()}, {"volume", s.audibleVolume()}, {"mute", s.mute()}};
}
}  // namespace

void RegisterViewCommands() {
  Session::AddCommand(
      "view",
      [](Session& s, const json&) {
        const eng::CameraRig& rig = s.world().cameras();
        // Pose supplies the base object, and the shot name and blending flag are added to it.
        json out = Pose(rig.Output());
        out["camera"] = rig.ActiveCameraName();
        out["blending"] = rig.IsBlending();
        return Ok(out);
      },
      "the camera rig's output pose: 'position', 'rotation' [x, y, z, w] (looking along local +z), "
      "'fieldOfView' (vertical, degrees), the active 'camera' shot and whether it is 'blending'", {});
  Session::AddCommand(
      "audio",
      [](Session& s, const json& c) {
        eng::AudioSystem& a = s.world().audio();
        // A peek leaves the events for the shell that plays them.
        json events = c.value("peek", false) ? json(a.Events()) : json(a.DrainEvents());
        // Events were collected before the channels are described here. Since a plain call drains
        // them, two readers would each miss what the other took; a second reader should pass
        // 'peek'.
        return Ok({{"events", events},
                   {"music", Channel(a.music())},
                   {"sfx", Channel(a.sfx())},
                   {"sfxLoop", Channel(a.sfxLoop())}});
      },
      "the sound events since the last call ('time', 'channel' music/sfx/sfxLoop, 'clip', 'action', 'pitch', "
      "'volume'), drained unless 'peek':true, and each channel's clip, playing, pitch, volume and mute",
      {field::Flag("peek", "leave the events for the shell").Default(false)});
}
