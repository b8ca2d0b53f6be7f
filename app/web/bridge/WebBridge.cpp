// The C entry points the page calls. One session per page; answers are JSON text that stays
// valid until the next call.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WebStorage.h"
#include "app/common/FrameLayout.h"
#include "app/common/ScreenPieces.h"
#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "app/common/UiChanges.h"
#include "app/common/replay/Recorder.h"
#include "app/common/replay/Replayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraRig.h"
#include "engine/platform/FetchHttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebDevice.h"
#include "engine/ui/UiSystem.h"

namespace {
std::unique_ptr<Session> gSession;
// A recording played back in place of the game (mirelot_replay); the page then draws its session.
std::shared_ptr<replay::Replayer> gReplay;
std::string gAnswer;

Session* Active() { return gReplay ? &gReplay->session() : gSession.get(); }

// What the page reads every frame without JSON (see mirelot_frame).
struct FrameExchange {
  RenderStream stream;
  std::vector<int32_t> words;
  std::string looks;
  uint64_t uiHash = 0;
  int32_t uiSerial = 0;
  std::string camera;
  int32_t cameraSerial = 0;
  UiChanges ui;
  std::string uiText;
};
std::unique_ptr<FrameExchange> gFrame;

using namespace frame_layout;

void PutFloat(int32_t* at, float v) { std::memcpy(at, &v, sizeof v); }

EM_JS(void, mirelot_console, (int level, const char* text), {
  const t = UTF8ToString(text);
  if (level === 2) console.error(t); else if (level === 1) console.warn(t); else console.log(t);
});

// The service host on the page's own origin; "?services=off" in the page's address starts offline.
EM_JS(char*, mirelot_services_base, (), {
  let s = "";
  if (globalThis.location && /^https?:$/.test(location.protocol) && new URLSearchParams(location.search).get('services') !== 'off')
    s = location.origin + '/services';
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

std::string ServicesBase() {
  char* p = mirelot_services_base();
  std::string s = p ? p : "";
  free(p);
  return s;
}

const char* Answer(const nlohmann::json& j) {
  gAnswer = j.dump();
  return gAnswer.c_str();
}
}  // namespace

extern "C" {

// Creates the session (or a new one in place of the old). seed 0 keeps the default seed.
EMSCRIPTEN_KEEPALIVE const char* mirelot_create(double seed) {
  try {
    eng::Log::SetEcho([](const eng::LogLine& l) { mirelot_console(static_cast<int>(l.level), l.text.c_str()); });
    eng::Storage::Set(std::make_shared<web::LocalStorageFiles>());
    eng::Preferences::SetBackend(std::make_shared<web::LocalStoragePreferences>());
    Session::Options options;
    options.useStorage = false;
    options.servicesUrl = ServicesBase();
    options.installPlatform = [](eng::World& world) {
      auto& services = world.services();
      services.Provide<eng::HttpClient>(std::make_shared<eng::FetchHttpClient>(world.mainThreadShared()));
      services.Provide<eng::DeviceServices>(std::make_shared<eng::WebDevice>());
    };
    if (seed > 0) options.seed = static_cast<uint64_t>(seed);
    // Every session records its input, so "Send a report" can hand over a game that replays.
    options.record = true;
    options.shell = "web";
    // A page's frames are as long as the display's, often a tenth of a second on a busy phone: a
    // digest every 600 of them still comes every minute or so of play.
    options.checkpointFrames = 600;
    gReplay.reset();
    gSession.reset();
    gFrame.reset();
    gSession = std::make_unique<Session>(options);
    gFrame = std::make_unique<FrameExchange>();
    return Answer(Ok());
  } catch (const std::exception& e) {
    gSession.reset();
    return Answer(Fail(std::string("the game could not start: ") + e.what()));
  }
}

// One frame of real time. Returns 0 once the game has quit or failed.
EMSCRIPTEN_KEEPALIVE int mirelot_step(float dt) {
  try {
    if (gReplay) {
      // A recorded frame, whatever the display's: the recording says how long each was.
      gReplay->RunUntil(gReplay->session().world().time.frameCount + 1, false);
      return 1;
    }
    if (!gSession || gSession->quitRequested()) return 0;
    gSession->Step(dt);
    return 1;
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("frame failed: ") + e.what());
    return 0;
  }
}

EMSCRIPTEN_KEEPALIVE const char* mirelot_exec(const char* command) {
  Session* s = Active();
  if (!s) return Answer(Fail("the game is not running"));
  if (gReplay) {
    // The recording plays the game: the page's touches would make it another one.
    nlohmann::json c = nlohmann::json::parse(command ? command : "", nullptr, false);
    const CommandTable::Command* known = c.is_object() && c.value("cmd", nlohmann::json()).is_string()
                                             ? CommandTable::Get().Find(c["cmd"].get<std::string>())
                                             : nullptr;
    std::string error;
    auto checked = known ? CommandTable::Check(*known, c, error) : std::nullopt;
    if (checked && !replay::Recorder::IsQuery(*checked)) return Answer(Fail("a recording is playing: only reads are answered"));
  }
  return Answer(s->ExecText(command ? command : ""));
}

// The drawing buffer's size in pixels: the space of pointer positions.
EMSCRIPTEN_KEEPALIVE void mirelot_resize(float width, float height) {
  if (gSession && !gReplay && width > 0 && height > 0) gSession->SetScreenSize({width, height});
}

// Plays the recording `text` (JSON lines) in place of the game, one recorded frame per step.
EMSCRIPTEN_KEEPALIVE const char* mirelot_replay(const char* text) {
  try {
    replay::Recording recording;
    std::string error;
    if (!replay::ReadRecording(text ? text : "", recording, error)) return Answer(Fail(error));
    const int64_t frames = recording.frames;
    // The game's own session ends first: its storage backends are the page's, the replay's are its own.
    gReplay.reset();
    gSession.reset();
    gFrame.reset();
    auto r = replay::Replayer::Start(std::move(recording), error);
    if (!r) return Answer(Fail(error));
    gReplay = std::move(r);
    gFrame = std::make_unique<FrameExchange>();
    return Answer(Ok({{"frames", frames}}));
  } catch (const std::exception& e) {
    return Answer(Fail(std::string("the recording could not be played: ") + e.what()));
  }
}

// Where the playback stands: frame, frames recorded, each checkpoint's digests, what went another way.
EMSCRIPTEN_KEEPALIVE const char* mirelot_replay_state() {
  if (!gReplay) return Answer(Ok({{"playing", false}}));
  nlohmann::json checks = nlohmann::json::array();
  for (auto& c : gReplay->checks())
    checks.push_back({{"frame", c.frame}, {"recorded", c.recorded}, {"replayed", c.replayed}, {"same", c.same()}, {"end", c.end}});
  return Answer(Ok({{"playing", !gReplay->finished()},
                    {"frame", gReplay->session().world().time.frameCount},
                    {"frames", gReplay->totalFrames()},
                    {"checks", checks},
                    {"problems", gReplay->Problems()}}));
}

// The page's per-frame read, 32-bit words at the returned address (valid until the next call):
//   [0] objects drawn, [1] of them new or changed in look, [2] a serial that moves whenever the
//   `ui` dump would change, [3] sound events waiting for `audio`, [4] a serial that moves when
//   the active camera shot changes (its name is in `view`), [5..7] camera position, [8..11]
//   camera rotation x y z w, [12] vertical field of view (floats), [13] currency pieces flying
//   across the screen; from word 16 one record per object: id, look serial (ints), position xyz,
//   rotation xyzw, scale xyz (floats), the animator's state (int: its place among the states the
//   look's "anim" names, -1 without one) and the seconds in it (float); after the records one 4-word entry per piece: kind (int,
//   0 coin, 1 gem), x, y in the `ui` dump's screen pixels, scale (floats).
// Descriptions of the new and changed objects are in mirelot_looks(). The page needs the heavy
// commands (`scene`, `ui`, `audio`, `view`) only when these numbers say something changed.
EMSCRIPTEN_KEEPALIVE const int32_t* mirelot_frame() {
  Session* s = Active();
  if (!s || !gFrame) return nullptr;
  FrameExchange& f = *gFrame;
  eng::World& world = s->world();
  f.stream.Update(world);
  const auto& records = f.stream.records();
  const std::vector<ScreenPiece> pieces = ScreenPieces(world);
  const size_t piecesAt = kHeaderWords + records.size() * kRecordWords;
  f.words.assign(piecesAt + pieces.size() * kPieceWords, 0);
  if (!records.empty()) std::memcpy(f.words.data() + kHeaderWords, records.data(), records.size() * sizeof(records[0]));
  if (!pieces.empty()) std::memcpy(f.words.data() + piecesAt, pieces.data(), pieces.size() * sizeof(pieces[0]));
  f.words[kCount] = int32_t(records.size());
  f.words[kScreenPieces] = int32_t(pieces.size());
  f.words[kLookChanges] = int32_t(f.stream.changedLooks().size());
  f.looks.clear();
  uint64_t ui = world.ui().DumpHash();
  if (ui != f.uiHash || f.uiSerial == 0) {
    f.uiHash = ui;
    ++f.uiSerial;
  }
  f.words[kUiSerial] = f.uiSerial;
  f.words[kAudioEvents] = int32_t(world.audio().Events().size());
  const eng::CameraRig& rig = world.cameras();
  std::string camera = rig.ActiveCameraName();
  if (camera != f.camera || f.cameraSerial == 0) {
    f.camera = std::move(camera);
    ++f.cameraSerial;
  }
  f.words[kCameraSerial] = f.cameraSerial;
  const eng::CameraPose& pose = rig.Output();
  int32_t* w = f.words.data();
  PutFloat(w + kCameraPosition, pose.position.x);
  PutFloat(w + kCameraPosition + 1, pose.position.y);
  PutFloat(w + kCameraPosition + 2, pose.position.z);
  PutFloat(w + kCameraRotation, pose.rotation.x);
  PutFloat(w + kCameraRotation + 1, pose.rotation.y);
  PutFloat(w + kCameraRotation + 2, pose.rotation.z);
  PutFloat(w + kCameraRotation + 3, pose.rotation.w);
  PutFloat(w + kFieldOfView, pose.fieldOfView);
  return w;
}

// JSON array of the scene list's entries for the objects mirelot_frame found new or changed.
EMSCRIPTEN_KEEPALIVE const char* mirelot_looks() {
  if (!gFrame) return "[]";
  if (gFrame->looks.empty()) gFrame->looks = gFrame->stream.changedLooks().dump();
  return gFrame->looks.c_str();
}

// What changed in the `ui` dump since the last call (see UiChanges.h): the page keeps the widget
// tree and takes only this when the frame's ui serial moves. The first answer is the whole dump.
EMSCRIPTEN_KEEPALIVE const char* mirelot_ui_changes() {
  Session* s = Active();
  if (!s || !gFrame) return "{\"ok\":false}";
  gFrame->uiText = gFrame->ui.Next(s->world().ui().Dump()).dump();
  return gFrame->uiText.c_str();
}

EMSCRIPTEN_KEEPALIVE void mirelot_destroy() {
  gReplay.reset();
  gSession.reset();
  gFrame.reset();
}
}
