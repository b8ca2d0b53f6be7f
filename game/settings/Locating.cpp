/*
 * Looks up the device's place each time the panel opens and writes either the three place names or
 * an error into its text widgets.
 */
#include "game/settings/Locating.h"

#include "engine/core/World.h"
#include "engine/platform/Http.h"
#include "game/settings/Country.h"

using eng::ui::SetText;

void Locating::Start() { SetText(textState, ""); }

void Locating::Open() {
  SetOpen(true);
  Locate();
}

void Locating::Locate() {
  for (auto* t : {textContinent.get(), textCountry.get(), textCity.get()}) SetText(t, "");
  // Shown while the lookup is under way: an answer replaces it.
  SetText(textState, "Locating...");
  auto& services = gameObject().world().services();
  auto& address = services.Get<eng::ServiceAddress>();
  // Counted before the offline check, so this is the number of attempts, not of requests sent.
  ++lookups;
  eng::HttpRequest request;
  request.url = address.Url("geoip");
  request.timeoutSeconds = 5;
  request.maxBodyBytes = 64 << 10;
  request.headers = {{"Accept", "application/json"}};
  // A handle, because the panel may be destroyed before the answer arrives.
  eng::Handle<Locating> self(this);
  auto done = [self](const eng::HttpResponse& r) {
    Locating* me = self.get();
    if (!me) return;
    Country c;
    if (!r.answered()) return SetText(me->textState, "error : " + r.error);
    // The body is parsed only when the status is ok; a 200 whose body is not a JSON object
    // therefore shows "error : HTTP 200".
    if (!r.ok() || !c.FromJson(r.body)) return SetText(me->textState, "error : HTTP " + std::to_string(r.status));
    SetText(me->textState, "");
    SetText(me->textContinent, c.continent);
    SetText(me->textCountry, c.country);
    SetText(me->textCity, c.city);
  };
  // Replaces "Locating..." at once, since no answer would come to do it.
  if (!address.online()) return SetText(textState, "error : offline");
  services.Get<eng::HttpClient>().Send(std::move(request), done);
}
