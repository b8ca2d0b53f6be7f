#if defined(__EMSCRIPTEN__)
#include "engine/platform/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace eng {

namespace {
EM_JS(char*, mirelot_device_text, (int which), {
  const nav = globalThis.navigator || {};
  const ua = nav.userAgent || "";
  let s = 'unknown';
  if (which === 0) {
    let browser = 'browser';
    for (const name of ['Firefox', 'Edg', 'Chrome', 'Safari']) {
      const at = ua.indexOf(name + '/');
      if (at >= 0) {
        browser = name + ' ' + parseInt(ua.slice(at + name.length + 1), 10);
        break;
      }
    }
    s = browser + ' on ' + (nav.platform || 'unknown');
  } else {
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
    location.href = url;
    return 1;
  }
  const w = window.open(url, '_blank');
  if (!w) return 0;
  w.opener = null;
  return 1;
});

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

bool WebDevice::RequestStoreReview() {
  Log::Info("No store to rate in: the review request is not shown in a browser");
  return false;
}

}  // namespace eng
#endif
