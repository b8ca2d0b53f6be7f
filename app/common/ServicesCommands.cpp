// State roots and commands of the platform services: remote configuration, the loader, the
// service address, the frame's work queue and the device.
#include "app/common/Session.h"
#include "app/common/StatePaths.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/ui/Widgets.h"
#include "game/services/AdvertismentSynthetic.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/HouseAdPlayer.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/RemoteFlagsManager.h"
#include "game/ui/Intro.h"

using nlohmann::json;

namespace {
// HasInstance is asked first, so a dump calls Instance() only when there is one. With no manager
// the root reads as JSON null; the flags and the intro below follow the same pattern.
json RemoteConfigJson() {
  auto* rc = RemoteConfigManager::HasInstance() ? RemoteConfigManager::Instance() : nullptr;
  return rc ? rc->ToJson() : json();
}
json RemoteFlagsJson() {
  auto* rf = RemoteFlagsManager::HasInstance() ? RemoteFlagsManager::Instance() : nullptr;
  return rf ? rf->ToJson() : json();
}
json IntroJson() {
  auto* intro = Intro::HasInstance() ? Intro::Instance() : nullptr;
  if (!intro) return json();
  // The text widget is optional even when the intro exists, hence the second null test.
  return {{"loadingText", intro->loadingText ? intro->loadingText->text : ""}, {"loadStarted", intro->loadStarted()}};
}
// Takes the address by reference from the world's services. The other three values come from the
// world's main-thread queue, so they describe the moment of the dump and may differ a frame later.
json ServicesJson(eng::World& world) {
  auto& address = world.services().Get<eng::ServiceAddress>();
  return {{"servicesUrl", address.base},
          {"online", address.online()},
          {"queued", world.mainThread().pending()},
          {"underWay", world.mainThread().outside()},
          {"lockstep", world.mainThread().lockstep()}};
}

// The four identity fields are gathered first, whatever the op, so every successful answer carries
// them and "info" needs no branch of its own. An unknown op falls to the last branch and fails
// before the clipboard is read.
json Device(Session& s, const json& c) {
  eng::DeviceServices& d = s.world().services().Get<eng::DeviceServices>();
  const std::string op = c["op"].get<std::string>();
  json out = {{"DeviceID", d.DeviceId()}, {"DeviceModel", d.Model()}, {"OperatingSystem", d.OperatingSystem()},
              {"Version", d.AppVersion()}};
  if (op == "copy") {
    // Only one op uses each of 'text' and 'url', so the command table cannot require them; the
    // branch that needs the field checks it before get<std::string>() reads it.
    if (!c.contains("text")) return Fail("missing text 'text'");
    d.SetClipboard(c["text"].get<std::string>());
  } else if (op == "open") {
    if (!c.contains("url")) return Fail("missing text 'url'");
    out["opened"] = d.OpenUrl(c["url"].get<std::string>());
  } else if (op == "review") {
    out["shown"] = d.RequestStoreReview();
  } else if (op != "info") {
    return Fail("'op' is info, copy, open or review");
  }
  // Read after the branches, so a "copy" answers with the clipboard as it stands after the write.
  out["clipboard"] = d.Clipboard();
  // Only the recording device keeps these lists. With a platform's own device the cast gives null
  // and both keys are absent.
  if (auto* rec = dynamic_cast<eng::RecordingDevice*>(&d)) {
    out["openedUrls"] = rec->openedUrls();
    out["reviewRequests"] = rec->reviewRequests();
  }
  return Ok(out);
}

// JSON null until an ad layer exists. It serves the "ads" root and also the answer of the "ads"
// command, so both have the same shape.
json AdsJson() {
  auto* ads = AdvertismentSynthetic::Existing();
  return ads ? ads->ToJson() : json();
}

// A rewarded video asked for the way a panel asks (its outcome lands in `requests`), or the
// ad card's close button pressed.
json Ads(Session&, const json& c) {
  const std::string op = c["op"].get<std::string>();
  if (op == "show") {
    // placement and network are read without a presence check because their registration below
    // gives them defaults: a bare "show" asks for placement "Test" by rotation.
    const std::string placement = c["placement"].get<std::string>();
    const std::string network = c["network"].get<std::string>();
    auto& ads = eng::Service<AdService>();
    // Rotation leaves the choice of network to the ad service; the other two words name the one to
    // use through ShowRewardedOn.
    if (network == "rotation") ads.ShowRewarded(placement, nullptr);
    else if (network == "primary") ads.ShowRewardedOn(TypeAds::Primary, placement, nullptr);
    else if (network == "video") ads.ShowRewardedOn(TypeAds::Video, placement, nullptr);
    else return Fail("'network' is rotation, primary or video");
  } else if (op == "close") {
    auto* player = HouseAdPlayer::Existing();
    // Two separate refusals: nothing is on screen, or an ad is showing but may not be closed yet.
    // A caller meeting the second can run more frames and try again.
    if (!player || !player->showing()) return Fail("no full-screen ad is showing");
    if (!player->closable()) return Fail("the ad cannot be closed yet");
    player->Close();
  } else if (op != "state") {
    return Fail("'op' is state, show or close");
  }
  // "state" changes nothing and comes straight here; after show or close this is the layer as the
  // op left it.
  return Ok({{"ads", AdsJson()}});
}
}  // namespace

void RegisterServicesCommands() {
  // A root's reader receives the world. These functions don't need it, so small lambdas take the
  // argument and drop it.
  StatePaths::AddRoot("RemoteConfigManager", {[](eng::World&) { return RemoteConfigJson(); }, nullptr});
  StatePaths::AddRoot("RemoteFlagsManager", {[](eng::World&) { return RemoteFlagsJson(); }, nullptr});
  StatePaths::AddRoot("Intro", {[](eng::World&) { return IntroJson(); }, nullptr});
  StatePaths::AddRoot("analytics", {[](eng::World&) {
                        auto* u = AnalyticsUploader::Existing();
                        return u ? u->ToJson() : json();
                      }, nullptr});
  StatePaths::AddRoot("ads", {[](eng::World&) { return AdsJson(); }, nullptr});
  // The name "ads" is used twice without a clash: state roots live in StatePaths and commands in
  // the command table.
  Session::AddCommand("ads", Ads,
                      "the ad layer: 'op' state (default), show (a rewarded video for 'placement', on 'network' "
                      "rotation (the HUD's), primary or video first; its outcome lands in ads.requests), close (the "
                      "ad card's close button); the networks, the player and every request with its result",
                      {field::Text("op", "state, show or close").Default("state"),
                       field::Text("placement", "the offer's name, for show").Default("Test"),
                       field::Text("network", "rotation, primary or video").Default("rotation")});
  StatePaths::AddRoot("services", {[](eng::World& w) { return ServicesJson(w); }, nullptr});
  Session::AddCommand("device", Device,
                      "the device: 'op' info (default), copy ('text' to the clipboard), open ('url', web or mailto "
                      "only), review (the store's rating flow); id, model, system, version, clipboard",
                      {field::Text("op", "info, copy, open or review").Default("info"),
                       field::Text("text", "for copy"), field::Text("url", "for open")});
}
