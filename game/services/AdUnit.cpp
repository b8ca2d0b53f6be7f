/*
 * Fetches an ad description over HTTP and holds one at a time until it is taken. Load fills the
 * shared state when the answer arrives; Take hands the ad out and empties the slot, so Load can
 * fetch again.
 */
#include "game/services/AdUnit.h"

#include "engine/platform/Http.h"

void AdUnit::Load(eng::World& world, std::function<void(bool, const std::string&)> done) {
  // In this case `done` is not called.
  if (state_->loading || state_->loaded) return;
  auto& address = world.services().Get<eng::ServiceAddress>();
  if (!address.online()) {
    if (done) done(false, "no ad server (offline)");
    return;
  }
  state_->loading = true;
  ++state_->requests;
  eng::HttpRequest request;
  request.url = address.Url("ads/vast") + "?network=" + network_ + "&format=" + format_ + "&placement=" + placement_;
  request.timeoutSeconds = 8;
  request.headers = {{"Accept", "application/xml"}};
  // The answer may arrive after the unit is gone; the weak pointer then fails to lock and the
  // callback ends without calling `done`.
  std::weak_ptr<State> weak = state_;
  world.services().Get<eng::HttpClient>().Send(std::move(request), [weak, done](const eng::HttpResponse& r) {
    auto s = weak.lock();
    if (!s) return;
    s->loading = false;
    std::string why;
    if (!r.answered()) {
      why = "no answer: " + r.error;
    } else if (!r.ok()) {
      why = "ad server answered " + std::to_string(r.status);
    } else {
      VastAnswer a = ParseVast(r.body);
      if (a.kind == VastAnswer::Kind::Ad) {
        s->ad = std::move(a.ad);
        s->loaded = true;
      } else {
        why = a.kind == VastAnswer::Kind::NoAd ? "no fill" : a.error;
      }
    }
    if (done) done(s->loaded, why);
  });
}

VastAd AdUnit::Take() {
  VastAd out = std::move(state_->ad);
  // Moving leaves the old value unspecified, so it is reset.
  state_->ad = {};
  state_->loaded = false;
  return out;
}
