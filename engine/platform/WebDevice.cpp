/*
 * Answers device requests in the browser build by pairing each C++ method with a small JavaScript
 * function that reaches the page. Text coming back from JavaScript is placed on the C++ heap and
 * freed once copied. Most calls finish on the spot, but a file pick ends later: its callback waits
 * in a table under a number, JavaScript hands that number back to the exported function at the
 * end, and the callback is then posted to the current world's main thread queue.
 */
#if defined(__EMSCRIPTEN__)
#include "engine/platform/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace eng {

namespace {
// Returns a buffer from `_malloc` that the caller must free, which `Take` does. The extra byte in
// `n` is for the terminator, which `lengthBytesUTF8` does not count.
EM_JS(char*, mirelot_device_text, (int which), {
  const nav = globalThis.navigator || {};
  const ua = nav.userAgent || "";
  let s = 'unknown';
  if (which === 0) {
    let browser = 'browser';
    // The order matters: Edge also names Chrome and Safari in its user agent, and Chrome also
    // names Safari, so the more specific name has to be tried first.
    for (const name of ['Firefox', 'Edg', 'Chrome', 'Safari']) {
      const at = ua.indexOf(name + '/');
      if (at >= 0) {
        browser = name + ' ' + parseInt(ua.slice(at + name.length + 1), 10);
        break;
      }
    }
    s = browser + ' on ' + (nav.platform || 'unknown');
  } else {
    // Takes the first bracketed part of the user agent: "Mozilla/5.0 (X11; Linux x86_64) ..."
    // gives "X11; Linux x86_64". Without a bracketed pair the platform name stands in.
    const open = ua.indexOf('('), close = ua.indexOf(')', open + 1);
    s = open >= 0 && close > open ? ua.slice(open + 1, close) : (nav.platform || 'unknown');
  }
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

EM_JS(void, mirelot_clipboard_write, (const char* text), {
  const t = UTF8ToString(text);
  const clip = globalThis.navigator && navigator.clipboard;
  if (!clip) return console.warn('No clipboard in this page');
  clip.writeText(t).catch((e) => console.warn('The clipboard refused the text: ' + e));
});

EM_JS(int, mirelot_open_url, (const char* text), {
  const url = UTF8ToString(text);
  if (url.toLowerCase().startsWith('mailto:')) {
    // A mail address goes to the mail program through the page's own location, so no empty tab is
    // left behind.
    location.href = url;
    return 1;
  }
  const w = window.open(url, '_blank');
  if (!w) return 0;
  w.opener = null;
  return 1;
});

// A name ending in ".gz" is handed over gzip-compressed by the browser's own stream.
EM_JS(int, mirelot_offer_file, (const char* nameText, const char* body, int length), {
  if (!globalThis.document) return 0;
  const name = UTF8ToString(nameText);
  const plain = new Blob([HEAPU8.slice(body, body + length)], { type: 'application/octet-stream' });
  const hand = (blob) => {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  };
  if (name.endsWith(".gz") && globalThis.CompressionStream) {
    new Response(plain.stream().pipeThrough(new CompressionStream('gzip'))).blob().then(hand, () => hand(plain));
  } else {
    hand(plain);
  }
  return 1;
});

// Opens the browser's file picker; its end calls mirelot_file_picked with `id`.
EM_JS(int, mirelot_pick_file, (int id, int maxBytes), {
  if (!globalThis.document) return 0;
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = '.dat,.json,application/json,application/octet-stream';
  input.style.display = 'none';
  document.body.appendChild(input);
  let ended = false;
  const done = (text, error) => {
    if (ended) return;
    ended = true;
    input.remove();
    const t = [text, error].map((s) => {
      const n = lengthBytesUTF8(s) + 1;
      const p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    });
    try {
      // The C++ side copies both strings before it returns, so they can be freed right after, even
      // when the call throws.
      _mirelot_file_picked(id, t[0], t[1]);
    } finally {
      t.forEach((p) => _free(p));
    }
  };
  input.addEventListener('change', () => {
    const file = input.files && input.files[0];
    if (!file) return done("", 'no file was chosen');
    // Sized before it is read: a file past the limit is never a save.
    if (file.size > maxBytes) return done("", 'The file was refused: it is ' + file.size + ' bytes, more than a save can be (' + maxBytes + ')');
    file.text().then((t) => done(t, ""), (e) => done("", 'the file could not be read: ' + e));
  });
  input.addEventListener('cancel', () => done("", 'no file was chosen'));
  input.click();
  return 1;
});

// Callbacks of picks still open, by id. JavaScript can carry a number but not a `std::function`,
// so the function stays here until its pick ends.
std::map<int, std::function<void(const std::string&, const std::string&)>>& Picks() {
  static std::map<int, std::function<void(const std::string&, const std::string&)>> picks;
  return picks;
}
int g_nextPick = 1;

// Takes ownership of `p`: copies the text, then frees the buffer. Null gives an empty string.
std::string Take(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}
}  // namespace

std::string WebDevice::DeviceId() {
  if (id_.empty()) id_ = LoadOrCreateDeviceId(Storage::Get());
  return id_;
}

std::string WebDevice::Model() const { return Take(mirelot_device_text(0)); }
std::string WebDevice::OperatingSystem() const { return Take(mirelot_device_text(1)); }

// The browser's write ends later and may be refused, so `clipboard_` keeps the text for
// `Clipboard()`, which therefore returns what was last set here and not what another program
// copied.
void WebDevice::SetClipboard(const std::string& text) {
  clipboard_ = text;
  mirelot_clipboard_write(text.c_str());
}

bool WebDevice::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Refused to open an address that is not a web or mail address");
    return false;
  }
  if (mirelot_open_url(url.c_str())) return true;
  Log::Warning("The browser did not open " + url);
  return false;
}

// A page the Play Store installed (a trusted web activity) is opened by the store's app, which
// names itself as the referrer; any other page has no store that would show a rating page.
EM_JS(int, mirelot_installed_from_store, (), {
  const ref = (globalThis.document && document.referrer) || "";
  return ref.startsWith('android-app://com.android.vending') ? 1 : 0;
});

bool WebDevice::HasStorePage() { return mirelot_installed_from_store() != 0; }

bool WebDevice::RequestStoreReview() {
  Log::Info("No store to rate in: the review request is not shown in a browser");
  return false;
}

// Passed as pointer and length, so zero bytes inside the contents survive. True means the download
// was handed to the browser, not that a file was saved.
bool WebDevice::OfferFile(const std::string& fileName, const std::string& contents) {
  return mirelot_offer_file(fileName.c_str(), contents.data(), int(contents.size())) != 0;
}

bool WebDevice::PickFile(size_t maxBytes, std::function<void(const std::string&, const std::string&)> done) {
  const int id = g_nextPick++;
  // Stored before the picker opens, so the entry is there whenever the pick ends. If no picker
  // could be opened it is erased again, and `done` is never called.
  Picks()[id] = std::move(done);
  if (mirelot_pick_file(id, int(maxBytes))) return true;
  Picks().erase(id);
  return false;
}

}  // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE void mirelot_file_picked(int id, const char* text, const char* error) {
  auto it = eng::Picks().find(id);
  if (it == eng::Picks().end()) return;
  // Moved out and erased first, so each id is answered at most once.
  auto done = std::move(it->second);
  eng::Picks().erase(it);
  if (!eng::World::HasCurrent()) return;
  // Game objects are touched only at the frame's delivery step.
  eng::World::Current().mainThread().Post(
      [done = std::move(done), t = std::string(text ? text : ""), e = std::string(error ? error : "")] { done(t, e); });
}
#endif
