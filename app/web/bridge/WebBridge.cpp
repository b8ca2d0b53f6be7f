// The C entry points the page calls. One session per page; answers are JSON text that stays
// valid until the next call.
#include <emscripten.h>

#include <memory>
#include <string>

#include "WebStorage.h"
#include "app/common/Session.h"
#include "engine/platform/Log.h"

namespace {
std::unique_ptr<Session> gSession;
std::string gAnswer;

EM_JS(void, mirelot_console, (int level, const char* text), {
  const t = UTF8ToString(text);
  if (level === 2) console.error(t); else if (level === 1) console.warn(t); else console.log(t);
});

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
    if (seed > 0) options.seed = static_cast<uint64_t>(seed);
    gSession.reset();
    gSession = std::make_unique<Session>(options);
    return Answer(Ok());
  } catch (const std::exception& e) {
    gSession.reset();
    return Answer(Fail(std::string("the game could not start: ") + e.what()));
  }
}

// One frame of real time. Returns 0 once the game has quit or failed.
EMSCRIPTEN_KEEPALIVE int mirelot_step(float dt) {
  if (!gSession || gSession->quitRequested()) return 0;
  try {
    gSession->Step(dt);
    return 1;
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("frame failed: ") + e.what());
    return 0;
  }
}

EMSCRIPTEN_KEEPALIVE const char* mirelot_exec(const char* command) {
  if (!gSession) return Answer(Fail("the game is not running"));
  return Answer(gSession->ExecText(command ? command : ""));
}

// The drawing buffer's size in pixels: the space of pointer positions.
EMSCRIPTEN_KEEPALIVE void mirelot_resize(float width, float height) {
  if (gSession && width > 0 && height > 0) gSession->world().input.SetScreenSize({width, height});
}

EMSCRIPTEN_KEEPALIVE void mirelot_destroy() { gSession.reset(); }
}
